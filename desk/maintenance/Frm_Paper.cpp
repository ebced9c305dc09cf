/*
 * The paper-settings window edits the three per-type question counts and five choices held in the
 * bank's settings row. The constructor builds fixed-position controls in twips, folds the list,
 * places the window and fills the controls from the row. 确认 works in a fixed order: it asks the
 * refusal callback, counts the bank's questions per type, checks the typed counts against those
 * totals, and then stores the counts with the choices. A refusal emits closed with nothing stored.
 * Any other failure shows a message and keeps the window open. 返回 emits closed directly, and the
 * list button switches between the folded and unfolded heights.
 */
#include "Frm_Paper.h"

#include "desk/state/QuestionBank.h"
#include "store/PaperFit.h"
#include "store/SettingsRecord.h"
#include "store/StoreError.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Placement.h"
#include "ui/Twips.h"
#include "ui/WindowStyle.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// Client width in twips, shared by every row of the layout; the two button tops are where 确认 and
// 返回 sit with the list folded and unfolded.
constexpr int kClientWidth = 5280;
constexpr int kFoldedButtonTop = 5980;
constexpr int kUnfoldedButtonTop = 7440;
constexpr int kButtonWidth = 1440;
constexpr int kButtonHeight = 420;

// Parents the widget to the window, so Qt deletes it with the window, and returns it as its own
// type so callers can keep a typed pointer.
template <typename W> W* placed(W* widget, QWidget* window, const QString& name, QRect geometry)
{
    widget->setParent(window);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// Takes the title bar and borders off a whole-window height, since Qt's fixed size covers the
// client area only: folded, 7515 - 420 gives 7095 twips by 5280.
QSize clientSize(int windowHeight)
{
    return twipsSize(kClientWidth, windowHeight - Frm_Paper::kNonClientHeight);
}

// A count the row lacks becomes no text, so its box is left empty rather than showing 0.
std::optional<QString> countText(const std::optional<std::int64_t>& count)
{
    return count ? std::optional(QString::number(*count)) : std::nullopt;
}

} // namespace

Frm_Paper::Frm_Paper(QuestionBank& bank, const QString& caption, StoreRefusal storeRefusal,
                     QWidget* parent)
    : QWidget(parent), m_bank(bank), m_storeRefusal(std::move(storeRefusal))
{
    setObjectName(u"Frm_Paper"_s);
    setWindowTitle(caption);
    setWindowIcon(QIcon());
    setFont(interfaceFont());
    buildControls();
    // Sets the fixed size and the button positions, so it needs the controls built and has to run
    // before the window is styled and placed.
    setListShown(false);
    applyFixedWindowStyle(this);
    placeAtScreenQuarter(this);
    // Runs after the controls exist, because it writes into every box and check box.
    loadSettings();
    m_counts[0]->setFocus();
}

void Frm_Paper::buildControls()
{
    // The hint spans the client width less a 240-twip margin on each side.
    auto* hint = placed(new QLabel(u"注意事项：套卷总试题数在20~100范围之内"_s), this, u"LblHint"_s,
                        twipsRect(240, 240, kClientWidth - 480, 300));
    hint->setAlignment(Qt::AlignCenter);
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);

    const std::array<QString, 3> boxes{u"TxtSNo"_s, u"TxtMNo"_s, u"TxtJNo"_s};
    for (int i = 0; i < 3; ++i) {
        // Rows are 600 twips apart, at tops 840, 1440 and 2040. Each box is raised 45 twips and is
        // 375 high, so it sits around its 300-twip label.
        const int top = 840 + 600 * i;
        // The loop index doubles as a CountBox. confirm relies on the same order when a refusal's
        // box indexes m_counts.
        placed(new QLabel(countLabel(static_cast<CountBox>(i)) + u"："_s), this,
               u"LblSNo_%1"_s.arg(i), twipsRect(840, top, 1500, 300));
        m_counts[i] = placed(new QLineEdit, this, boxes[i], twipsRect(2400, top - 45, 1200, 375));
    }
    m_showAnswers = placed(new QCheckBox(u"考试中是否显示答案"_s), this, u"ChkAnswer"_s,
                           twipsRect(840, 2640, 3600, 300));
    m_shuffleQuestions = placed(new QCheckBox(u"题目乱序"_s), this, u"ChkShuffle"_s,
                                twipsRect(840, 3060, 3600, 300));
    m_shuffleOptions = placed(new QCheckBox(u"选项乱序"_s), this, u"ChkShuffleOptions"_s,
                              twipsRect(840, 3480, 3600, 300));
    m_allowRetake =
        placed(new QCheckBox(u"允许重考"_s), this, u"ChkRetake"_s, twipsRect(840, 3900, 3600, 300));
    m_handInAtEnd = placed(new QCheckBox(u"到时自动交卷"_s), this, u"ChkHandInAtEnd"_s,
                           twipsRect(840, 4320, 3600, 300));
    // The list starts at 5520 twips, below the folded button row at 5980, so the buttons move down
    // whenever the list is shown.
    m_listButton = placed(new QPushButton, this, u"CmdMarkDisp"_s, twipsRect(840, 4920, 2760, 420));
    m_list = placed(new QListWidget, this, u"LstMark"_s, twipsRect(840, 5520, 3600, 1680));
    m_confirm = placed(new QPushButton(u"确认"_s), this, u"CmdSNo"_s,
                       twipsRect(840, kFoldedButtonTop, kButtonWidth, kButtonHeight));
    // Mirrors 确认's 840-twip left margin on the right: 5280 - 840 - 1440 puts 返回 at 3000.
    m_back = placed(new QPushButton(u"返回"_s), this, u"CmdBack"_s,
                    twipsRect(kClientWidth - 840 - kButtonWidth, kFoldedButtonTop, kButtonWidth,
                              kButtonHeight));
    // Enter on a focused button presses it, as on the Windows desktop.
    m_confirm->setAutoDefault(true);
    m_back->setAutoDefault(true);
    m_listButton->setAutoDefault(true);

    // Enter walks the boxes in reading order and ends on 确认.
    for (int i = 0; i < 3; ++i) {
        // The cast gives both branches of the conditional one type. The third box hands focus to
        // 确认.
        QWidget* next = i < 2 ? static_cast<QWidget*>(m_counts[i + 1]) : m_confirm;
        connect(m_counts[i], &QLineEdit::returnPressed, next,
                [next] { next->setFocus(Qt::TabFocusReason); });
    }
    connect(m_confirm, &QPushButton::clicked, this, &Frm_Paper::confirm);
    connect(m_back, &QPushButton::clicked, this, &Frm_Paper::closed);
    connect(m_listButton, &QPushButton::clicked, this, &Frm_Paper::toggleList);
}

void Frm_Paper::loadSettings()
{
    // Stays empty when the read fails. After the message, a default-constructed record fills the
    // controls, so the window still opens.
    std::optional<SettingsRecord> record;
    try {
        record = readSettingsRecord(m_bank.database());
    } catch (const StoreError& error) {
        MessageBox::show(this, paperSettingsUnreadableText(error.cause()), u"注意事项"_s,
                         QMessageBox::Critical);
    }
    const SettingsRecord settings = record.value_or(SettingsRecord{});
    m_counts[0]->setText(countText(settings.SCNo).value_or(QString()));
    m_counts[1]->setText(countText(settings.SMNo).value_or(QString()));
    m_counts[2]->setText(countText(settings.SJNo).value_or(QString()));
    m_showAnswers->setChecked(settings.showsKey());
    m_shuffleQuestions->setChecked(settings.shufflesQuestions());
    m_shuffleOptions->setChecked(settings.shufflesOptions());
    m_allowRetake->setChecked(settings.allowsRetake());
    m_handInAtEnd->setChecked(settings.handsInAtEnd());
}

void Frm_Paper::confirm()
{
    // Asked here rather than at construction, so it reflects whoever is signed in at the moment of
    // 确认.
    if (const auto refusal = m_storeRefusal()) {
        // Nothing this window holds can be stored by whoever is signed in now.
        MessageBox::show(this, *refusal, u"注意事项"_s, QMessageBox::Warning);
        Q_EMIT closed();
        return;
    }
    std::array<int, 4> bankCount{};
    try {
        // Counted now: the editor may have added or deleted questions since the window
        // opened.
        bankCount = countQuestionsPerType(m_bank.database());
    } catch (const StoreError& error) {
        MessageBox::show(this, paperSettingsNotSavedText(error.cause()), u"注意事项"_s,
                         QMessageBox::Critical);
        return;
    }
    // The check yields either a refusal naming the offending box or the parsed counts. On refusal,
    // that box is focused and its text selected for retyping.
    const auto checked = checkPaperCounts(
        {m_counts[0]->text(), m_counts[1]->text(), m_counts[2]->text()}, bankCount);
    if (const auto* refusal = std::get_if<CountsRefusal>(&checked)) {
        MessageBox::show(this, refusal->message, u"注意事项"_s, QMessageBox::Critical);
        QLineEdit* box = m_counts[static_cast<int>(refusal->box)];
        box->setFocus();
        box->selectAll();
        return;
    }
    const PaperChoices choices{m_showAnswers->isChecked(), m_shuffleQuestions->isChecked(),
                               m_shuffleOptions->isChecked(), m_allowRetake->isChecked(),
                               m_handInAtEnd->isChecked()};
    // Reached only when the check gave no refusal. A store failure keeps the window open with
    // everything typed still in place.
    if (const auto failure =
            storePaperCounts(m_bank.database(), std::get<PaperCounts>(checked), choices)) {
        MessageBox::show(this, paperSettingsNotSavedText(*failure), u"注意事项"_s,
                         QMessageBox::Critical);
        return;
    }
    // closed follows only a successful store here; the other early returns leave the window up.
    Q_EMIT closed();
}

void Frm_Paper::closeEvent(QCloseEvent* event)
{
    // Like its missing close box: the window is left only through 确认 or 返回.
    ignoreWindowSystemClose(event);
}

void Frm_Paper::toggleList()
{
    setListShown(!m_listShown);
}

void Frm_Paper::setListShown(bool shown)
{
    m_list->setVisible(shown);
    if (shown) {
        // Emptied first, so unfolding again does not repeat the entries.
        m_list->clear();
        m_list->addItems({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    }
    // Button tops move between 5980 and 7440 twips, converted to pixels, while their x positions
    // are kept.
    const int top = twips(shown ? kUnfoldedButtonTop : kFoldedButtonTop);
    m_confirm->move(m_confirm->x(), top);
    m_back->move(m_back->x(), top);
    setFixedSize(clientSize(shown ? kUnfoldedHeight : kFoldedHeight));
    m_listButton->setText(shown ? u"显示最近考试成绩 <<"_s : u"显示最近考试成绩 >>"_s);
    // Set last, since toggleList reads it to decide the next state.
    m_listShown = shown;
}

} // namespace korv::desk
