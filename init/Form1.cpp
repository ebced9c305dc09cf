/*
 * Builds korvinit's settings window in code and gives each control a numbered object name (Text…,
 * Option…, Frame…). showEntries fills the controls from a SettingsEntries record and entries reads
 * them back, unchecked. On 确定, confirm runs entryProblems on the entries against the bank's counts
 * and shows the problems in turn; it emits entriesConfirmed only when none of them stops it. 取消
 * and the close box both emit cancelled. The four per-type arrays share one order: 单选题, 多选题, 是非题,
 * 填充题.
 */
#include "Form1.h"

#include "init/SettingsChecks.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::init {

namespace {

// Wide enough for five digits; counts never need more.
constexpr int kNumberWidth = 64;

// These helpers make parentless widgets; each gets its parent once its layout is installed on a
// widget.
QLabel* label(const QString& name, const QString& caption)
{
    auto* widget = new QLabel(caption);
    widget->setObjectName(name);
    return widget;
}

QLineEdit* box(const QString& name, const QString& text = {})
{
    auto* widget = new QLineEdit(text);
    widget->setObjectName(name);
    return widget;
}

QLineEdit* numberBox(const QString& name, const QString& text = {})
{
    QLineEdit* widget = box(name, text);
    widget->setFixedWidth(kNumberWidth);
    return widget;
}

// Radio buttons exclude one another only among siblings of one parent, so each pair is the only
// pair in its frame.
QRadioButton* option(const QString& name, const QString& caption, bool selected = false)
{
    auto* widget = new QRadioButton(caption);
    widget->setObjectName(name);
    widget->setChecked(selected);
    return widget;
}

// Names of the numbered controls: "Text3", "Option5", "Frame3_4".
QString name(const QString& base, int index)
{
    // name(u"Option"_s, 5) gives "Option5"; name(u"Frame3_"_s, 4) gives "Frame3_4".
    return base + QString::number(index);
}

QCheckBox* checkBox(const QString& name, const QString& caption)
{
    auto* widget = new QCheckBox(caption);
    widget->setObjectName(name);
    return widget;
}

QGroupBox* frame(const QString& name, const QString& caption = {})
{
    auto* widget = new QGroupBox(caption);
    widget->setObjectName(name);
    return widget;
}

// Option pairs sit side by side with a fixed gap, so both frames line them up alike.
QHBoxLayout* optionPair(QRadioButton* first, QRadioButton* second)
{
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addSpacing(24);
    row->addWidget(second);
    // The stretch keeps the pair at the left instead of spreading it across the row.
    row->addStretch();
    return row;
}

} // namespace

Form1::Form1(const std::array<int, 4>& bankCount, QWidget* parent)
    : QWidget(parent), m_title(box(u"Text7"_s)), m_papers(numberBox(u"Text2"_s)),
      m_minutes(numberBox(u"Text1"_s, u"30"_s)), m_password(box(u"Text8"_s)),
      m_resultFolder(box(u"Text9"_s)), m_countUp(option(u"Option1"_s, u"正计时"_s, true)),
      m_countDown(option(u"Option2"_s, u"倒计时"_s)),
      m_practice(option(u"Option3"_s, u"练习模式"_s, true)),
      m_exam(option(u"Option4"_s, u"考试模式"_s)),
      m_shuffleQuestions(checkBox(u"Check1"_s, u"题目乱序"_s)),
      m_shuffleOptions(checkBox(u"Check2"_s, u"选项乱序"_s)),
      m_allowRetake(checkBox(u"Check3"_s, u"允许重考"_s)),
      m_handInAtEnd(checkBox(u"Check4"_s, u"到时自动交卷"_s)), m_bankCount(bankCount)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"korvinit"_s);
    // Until showEntries runs, 允许重考 starts at the record's default rather than unchecked.
    m_allowRetake->setChecked(SettingsEntries().allowRetake);

    auto* top = new QHBoxLayout;
    top->addWidget(label(u"Label4"_s, u"标题"_s));
    top->addWidget(m_title, 1);
    top->addSpacing(16);
    top->addWidget(label(u"Label3"_s, u"总共套数"_s));
    top->addWidget(m_papers);

    QGroupBox* clock = frame(u"Frame1"_s, u"计时"_s);
    auto* clockLayout = new QVBoxLayout(clock);
    clockLayout->addLayout(optionPair(m_countUp, m_countDown));
    auto* minutes = new QHBoxLayout;
    minutes->addWidget(label(u"Label1"_s, u"计时时间（分钟）"_s));
    minutes->addWidget(m_minutes);
    minutes->addStretch();
    clockLayout->addLayout(minutes);

    QGroupBox* mode = frame(u"Frame2"_s, u"运行模式"_s);
    auto* modeLayout = new QGridLayout(mode);
    modeLayout->addLayout(optionPair(m_practice, m_exam), 0, 0, 1, 2);
    modeLayout->addWidget(label(u"Label5"_s, u"开考密码："_s), 1, 0);
    modeLayout->addWidget(m_password, 1, 1);
    modeLayout->addWidget(label(u"Label6"_s, u"考试结果目录："_s), 2, 0);
    modeLayout->addWidget(m_resultFolder, 2, 1);
    modeLayout->setColumnStretch(1, 1);
    // Room for a folder path such as C:\考试结果\ without scrolling.
    m_resultFolder->setMinimumWidth(180);

    auto* left = new QVBoxLayout;
    left->addWidget(clock);
    left->addWidget(mode);
    left->addStretch();

    // One frame per question type; the gap in the indexes is the frames' own.
    const int frameIndex[] = {0, 1, 2, 4};
    const QString typeLabel[] = {u"单选题数目"_s, u"多选题数目"_s, u"是非题数目"_s,
                                 u"填充题数目"_s};
    auto* right = new QVBoxLayout;
    for (std::size_t type = 0; type < 4; ++type) {
        // Two options per type from Option5 on: type 0 gets Option5 and Option6, type 3 gets
        // Option11 and Option12; the boxes are Text3 to Text6.
        const int firstOption = 5 + 2 * static_cast<int>(type);
        m_perPaper[type] = numberBox(name(u"Text"_s, 3 + static_cast<int>(type)));
        m_oneMark[type] = option(name(u"Option"_s, firstOption), u"1分"_s, true);
        m_twoMarks[type] = option(name(u"Option"_s, firstOption + 1), u"2分"_s);

        // Its own frame keeps this type's 1分/2分 pair apart from the other types' pairs.
        QGroupBox* typeFrame = frame(name(u"Frame3_"_s, frameIndex[type]));
        auto* row = new QHBoxLayout(typeFrame);
        row->addWidget(label(name(u"Label2_"_s, frameIndex[type]), typeLabel[type]));
        row->addWidget(m_perPaper[type]);
        row->addSpacing(24);
        row->addLayout(optionPair(m_oneMark[type], m_twoMarks[type]), 1);
        right->addWidget(typeFrame);
    }
    // The order of the paper, whether it may be sat again and whether it is handed in when
    // its time is up, below what it holds. The desk's paper settings window holds these
    // too, but takes only papers of 20 to 100 questions; a short quiz is set from here.
    QGroupBox* shuffle = frame(u"Frame4"_s);
    auto* choices = new QVBoxLayout(shuffle);
    auto* shuffleRow = new QHBoxLayout;
    choices->addLayout(shuffleRow);
    shuffleRow->addWidget(m_shuffleQuestions);
    shuffleRow->addSpacing(24);
    shuffleRow->addWidget(m_shuffleOptions);
    shuffleRow->addSpacing(24);
    shuffleRow->addWidget(m_allowRetake);
    shuffleRow->addStretch();
    // A row of its own: beside the others it does not fit on a small screen at 200%.
    choices->addWidget(m_handInAtEnd);
    right->addWidget(shuffle);
    right->addStretch();

    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addSpacing(8);
    middle->addLayout(right);

    auto* ok = new QPushButton(u"确定"_s);
    ok->setObjectName(u"Command1"_s);
    auto* cancel = new QPushButton(u"取消"_s);
    cancel->setObjectName(u"Command2"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addSpacing(12);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    // Reading order: the top line, the left frames, the type frames, the buttons.
    QList<QWidget*> order{m_title,    m_papers, m_countUp,  m_countDown,   m_minutes,
                          m_practice, m_exam,   m_password, m_resultFolder};
    for (std::size_t type = 0; type < 4; ++type)
        order << m_perPaper[type] << m_oneMark[type] << m_twoMarks[type];
    order << m_shuffleQuestions << m_shuffleOptions << m_allowRetake << m_handInAtEnd << ok
          << cancel;
    // Each setTabOrder links one widget to the next, so the chain follows `order` from the title
    // to 取消.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(ok, &QPushButton::clicked, this, &Form1::confirm);
    connect(cancel, &QPushButton::clicked, this, &Form1::cancelled);
    m_title->setFocus();
    // Opens at the size the layouts ask for.
    resize(sizeHint());
}

void Form1::showEntries(const SettingsEntries& entries)
{
    m_minutes->setText(entries.minutes);
    m_papers->setText(entries.papers);
    for (std::size_t type = 0; type < 4; ++type) {
        m_perPaper[type]->setText(entries.perPaper[type]);
        (entries.twoMarks[type] ? m_twoMarks : m_oneMark)[type]->setChecked(true);
    }
    m_title->setText(entries.title);
    m_password->setText(entries.password);
    m_resultFolder->setText(entries.resultFolder);
    (entries.countUp ? m_countUp : m_countDown)->setChecked(true);
    (entries.examMode ? m_exam : m_practice)->setChecked(true);
    m_shuffleQuestions->setChecked(entries.shuffleQuestions);
    m_shuffleOptions->setChecked(entries.shuffleOptions);
    m_allowRetake->setChecked(entries.allowRetake);
    m_handInAtEnd->setChecked(entries.handInAtEnd);
}

// Only one button of each pair is read; the other's state follows from exclusivity.
SettingsEntries Form1::entries() const
{
    SettingsEntries entries;
    entries.minutes = m_minutes->text();
    entries.papers = m_papers->text();
    for (std::size_t type = 0; type < 4; ++type) {
        entries.perPaper[type] = m_perPaper[type]->text();
        entries.twoMarks[type] = m_twoMarks[type]->isChecked();
    }
    entries.title = m_title->text();
    entries.password = m_password->text();
    entries.resultFolder = m_resultFolder->text();
    entries.countUp = m_countUp->isChecked();
    entries.examMode = m_exam->isChecked();
    entries.shuffleQuestions = m_shuffleQuestions->isChecked();
    entries.shuffleOptions = m_shuffleOptions->isChecked();
    entries.allowRetake = m_allowRetake->isChecked();
    entries.handInAtEnd = m_handInAtEnd->isChecked();
    return entries;
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Closing is always allowed; cancelled makes the close box end the same way as 取消.
    event->accept();
    Q_EMIT cancelled();
}

void Form1::confirm()
{
    const SettingsEntries current = entries();
    // Problems come in the order entryProblems returns them; a question answered Yes moves on to
    // the next one.
    for (const EntryProblem& problem : entryProblems(current, m_bankCount)) {
        const QMessageBox::StandardButton answer = MessageBox::show(
            this, problem.text, problem.title, QMessageBox::NoIcon,
            problem.question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
        if (!problem.question || answer != QMessageBox::Yes) {
            // The box is found by object name, which is why the boxes carry names such as "Text3";
            // if none matches, the focus stays where it is.
            if (auto* faulty = findChild<QLineEdit*>(problem.box))
                faulty->setFocus();
            return;
        }
    }
    // Reached only when every problem was a question answered Yes, or there were none.
    Q_EMIT entriesConfirmed(current);
}

} // namespace korv::init
