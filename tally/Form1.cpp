#include "Form1.h"

#include "store/StoreError.h"
#include "tally/ResultCollection.h"
#include "tally/SummaryExport.h"
#include "tally/SummaryOutputs.h"
#include "tally/TallyTexts.h"
#include "ui/CrText.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

const QString kTitle = u"korvtally"_s;

// Writes every file the closing message names to `path`, which the message then points
// to; it may have room for only some of them.
FileListNote writeFileList(const QString& path, const Collection& collection)
{
    const QString text = fileListText(collection.skipped, collection.uncollected);
    if (text.isEmpty()) {
        // A list from an earlier run would name files that are now collected.
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
            QFile::remove(path);
        return {};
    }
    return {path, writeNotepadText(path, text)};
}

} // namespace

tally::Form1::Form1(const QString& jgml, const QString& programFolder, const DatabaseKey& key,
                    QWidget* parent)
    : QWidget(parent), m_jgml(jgml), m_programFolder(programFolder), m_key(key),
      m_label(new QLabel), m_button(new QPushButton(u"成绩汇总"_s)), m_progress(new QProgressBar)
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
    const QDir programFolder(m_programFolder);
    const auto end = [this](const QString& text, QMessageBox::Icon icon,
                            const QString& title = kTitle) {
        MessageBox::show(this, text, title, icon, QMessageBox::Ok);
        Q_EMIT finished();
    };

    if (m_jgml.trimmed().isEmpty())
        return end(noResultFolderText(), QMessageBox::Warning);
    const QString folder = resultFolderPath(m_jgml);
    const QStringList names = resultFileNames(folder);
    if (names.isEmpty())
        return end(folderMissingText(m_jgml), QMessageBox::NoIcon);

    const QString summaryPath = programFolder.filePath(u"成绩汇总.mdb"_s);
    const QString spreadsheetPath = programFolder.filePath(u"成绩汇总.xls"_s);
    if (const auto blocked = firstLinkOrFolder({summaryPath, spreadsheetPath}))
        return end(linkOrFolderOutputText(*blocked), QMessageBox::Critical);

    Collection collection;
    m_progress->setVisible(true);
    try {
        collection =
            collectResults(folder, names, summaryPath, m_key,
                           [this](qsizetype done, qsizetype total) { showProgress(done, total); });
    } catch (const StoreError& error) {
        return end(summaryFailedText(summaryPath, error.cause()), QMessageBox::Critical);
    }
    const FileListNote list =
        writeFileList(programFolder.filePath(u"成绩汇总-跳过的文件.txt"_s), collection);

    switch (exportSummary(spreadsheetPath, collection.records)) {
    case ExportOutcome::NothingToExport: {
        MessageBox::show(this, nothingToExportText(), nothingToExportTitle(), QMessageBox::Critical,
                         QMessageBox::Ok);
        // A folder of later or unfinished attempts alone still has files to name.
        const QString notCollected =
            skippedFilesText(collection.skipped, collection.uncollected, list);
        if (!notCollected.isEmpty())
            return end(notCollected, QMessageBox::Warning);
        Q_EMIT finished();
        return;
    }
    case ExportOutcome::CannotReplace:
        return end(cannotReplaceText(collection.skipped, collection.uncollected, list),
                   QMessageBox::Critical);
    case ExportOutcome::TooLarge:
        return end(tooLargeText(collection.uncollected, list), QMessageBox::Critical);
    case ExportOutcome::Written:
        break;
    }
    end(finishedText(collection.skipped, collection.uncollected, list), QMessageBox::NoIcon);
}

} // namespace korv
