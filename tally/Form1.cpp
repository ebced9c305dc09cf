#include "Form1.h"

#include "tally/SummaryRun.h"
#include "tally/TallyTexts.h"
#include "ui/CrText.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

QMessageBox::Icon iconOf(SummaryMessage::Kind kind)
{
    switch (kind) {
    case SummaryMessage::Kind::Warning:
        return QMessageBox::Warning;
    case SummaryMessage::Kind::Critical:
        return QMessageBox::Critical;
    case SummaryMessage::Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

tally::Form1::Form1(const QString& jgml, const QString& programFolder, const DatabaseKey& key,
                    QHash<QString, QString> questionTexts, QWidget* parent)
    : QWidget(parent), m_jgml(jgml), m_programFolder(programFolder), m_key(key),
      m_questionTexts(std::move(questionTexts)), m_label(new QLabel),
      m_button(new QPushButton(u"成绩汇总"_s)), m_progress(new QProgressBar)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Form1"_s);

    m_label->setObjectName(u"Label1"_s);
    m_label->setFont(interfaceFont(12));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCrText(m_label, introductionText(jgml));

    m_button->setObjectName(u"Command1"_s);
    m_button->setFont(interfaceFont(12));
    m_button->setDefault(true);
    m_button->setMinimumSize(140, 36);

    m_progress->setObjectName(u"ProgressBar1"_s);
    m_progress->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_button, 0, Qt::AlignHCenter);
    resize(480, 320);

    connect(m_button, &QPushButton::clicked, this, &tally::Form1::tally);
}

void tally::Form1::showProgress(qsizetype done, qsizetype total)
{
    // A repaint per few hundred files keeps the bar moving without slowing the work.
    if (done != total && done % 200 != 0)
        return;
    m_progress->setMaximum(static_cast<int>(total));
    m_progress->setValue(static_cast<int>(done));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void tally::Form1::tally()
{
    m_button->setEnabled(false);
    if (m_jgml.trimmed().isEmpty()) {
        MessageBox::show(this, noResultFolderText(), u"korvtally"_s, QMessageBox::Warning,
                         QMessageBox::Ok);
        Q_EMIT finished();
        return;
    }
    m_progress->setVisible(true);
    const SummaryRunReport report =
        runSummary({m_jgml, m_programFolder, m_questionTexts}, m_key,
                   [this](qsizetype done, qsizetype total) { showProgress(done, total); });
    for (const SummaryMessage& message : report.messages)
        MessageBox::show(this, message.text, message.title, iconOf(message.kind), QMessageBox::Ok);
    Q_EMIT finished();
}

} // namespace korv
