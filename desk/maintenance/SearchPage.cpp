/*
 * Builds the find and replace page with fixed geometry in twips and turns its buttons into signals
 * that carry the options and the scope tab as they are at the click. The owner runs the search and
 * answers through the report methods. prepare resets the page each time it opens. The replace
 * controls stay hidden until the reveal button is pressed, which then gives its place to the
 * replace button. Both replace actions refuse an empty query with a warning before any signal is
 * sent.
 */
#include "SearchPage.h"

#include "desk/maintenance/EditorTabs.h"
#include "exchange/QuestionRules.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace korv::store;
using namespace korv::ui;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// Page size in twips, turned into pixels by twipsSize.
constexpr int kPageWidth = 6000;
constexpr int kPageHeight = 2600;

// Parents the widget, so the page owns it, and returns it with its own type, so a member can be
// assigned in the same expression.
template <typename W> W* placed(W* widget, QWidget* parent, const QString& name, QRect geometry)
{
    widget->setParent(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

} // namespace

SearchPage::SearchPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"Pic2"_s);
    setFont(interfaceFont(9));
    setFixedSize(twipsSize(kPageWidth, kPageHeight));
    buildControls();

    // Enter in the query only moves the focus to the find button; pressing that button starts the
    // search.
    connect(m_query, &QLineEdit::returnPressed, m_find, qOverload<>(&QWidget::setFocus));
    connect(m_find, &QPushButton::clicked, this,
            [this] { Q_EMIT findRequested(options(), scopeTab()); });
    connect(m_back, &QPushButton::clicked, this, &SearchPage::cancelRequested);
    // Once the page is revealed, focus goes to the replacement box, which showReplaceControls has
    // just made visible.
    connect(m_revealReplace, &QPushButton::clicked, this, [this] {
        showReplaceControls(true);
        m_replacement->setFocus();
    });
    connect(m_replace, &QPushButton::clicked, this, [this] {
        if (!refuseEmptyReplace())
            Q_EMIT replaceRequested(options(), scopeTab(), m_replacement->text());
    });
    connect(m_replaceAll, &QPushButton::clicked, this, [this] {
        if (!refuseEmptyReplace())
            Q_EMIT replaceAllRequested(options(), scopeTab(), m_replacement->text());
    });

    // At construction the scope is tab 0 and the replace controls are folded.
    prepare(0);
}

void SearchPage::buildControls()
{
    placed(new QLabel(u"查找内容："_s), this, u"LblQuery1"_s, twipsRect(120, 195, 1000, 255));
    m_query = placed(new QLineEdit, this, u"TxtQuery"_s, twipsRect(1140, 150, 3000, 315));
    m_replaceLabel =
        placed(new QLabel(u"替换值："_s), this, u"LblQuery2"_s, twipsRect(120, 615, 1000, 255));
    m_replacement = placed(new QLineEdit, this, u"TxtReplace"_s, twipsRect(1140, 570, 3000, 315));

    // One scope per tab of the editor, in the order of its tabs.
    auto* frame =
        placed(new QGroupBox(u"搜索范围"_s), this, u"FrmQuery"_s, twipsRect(120, 1020, 1800, 1560));
    m_scope = new QButtonGroup(this);
    // The button id is the editor tab index, so checkedId maps straight back to a tab. The radios
    // stand 300 twips apart: tab 2 sits at y = 900.
    for (int k = 0; k < kEditorTabCount; ++k) {
        auto* option =
            placed(new QRadioButton(questionTypeName(editorTabs()[k].type)), frame,
                   u"OptS_"_s + QString::number(k), twipsRect(240, 300 + 300 * k, 1400, 300));
        m_scope->addButton(option, k);
    }

    placed(new QLabel(u"方向"_s), this, u"LblQuery3"_s, twipsRect(2100, 1140, 500, 255));
    m_direction = placed(new QComboBox, this, u"CboQuery"_s, twipsRect(2640, 1080, 1500, 315));
    // Indices 0, 1 and 2 are the all, down and up choices that options() maps to directions.
    m_direction->addItems({u"所有"_s, u"向下"_s, u"向上"_s});
    m_wholeWord = placed(new QCheckBox(u"全字匹配"_s), this, u"ChkQuery1"_s,
                         twipsRect(2100, 1620, 2000, 300));
    m_matchCase = placed(new QCheckBox(u"区分大小写"_s), this, u"CheckQuery2"_s,
                         twipsRect(2100, 2040, 2000, 300));

    m_find = placed(new QPushButton(u"查找下一个(&N)"_s), this, u"CmdFind"_s,
                    twipsRect(4320, 120, 1560, 375));
    m_back =
        placed(new QPushButton(u"取消"_s), this, u"CmdBack"_s, twipsRect(4320, 570, 1560, 375));
    // "替换(&R)..." unfolds the replace controls and gives its place to "替换(&R)".
    m_revealReplace = placed(new QPushButton(u"替换(&R)..."_s), this, u"CmdReplace1"_s,
                             twipsRect(4320, 1020, 1560, 375));
    // Same rectangle as the reveal button; showReplaceControls keeps only one of the two visible.
    m_replace = placed(new QPushButton(u"替换(&R)"_s), this, u"CmdReplace2"_s,
                       twipsRect(4320, 1020, 1560, 375));
    m_replaceAll = placed(new QPushButton(u"全部替换(&A)"_s), this, u"CmdReplace3"_s,
                          twipsRect(4320, 1470, 1560, 375));

    // The scope radios enter the chain as buttons 0 to 3, after the command buttons and before the
    // direction box.
    QWidget* order[] = {m_query,
                        m_replacement,
                        m_find,
                        m_back,
                        m_revealReplace,
                        m_replace,
                        m_replaceAll,
                        m_scope->button(0),
                        m_scope->button(1),
                        m_scope->button(2),
                        m_scope->button(3),
                        m_direction,
                        m_wholeWord,
                        m_matchCase};
    // Starts at 1 so each widget is tied to the one before it.
    for (std::size_t k = 1; k < std::size(order); ++k)
        setTabOrder(order[k - 1], order[k]);
}

void SearchPage::prepare(int editorTab)
{
    showReplaceControls(false);
    // button() gives null for an id with no radio, and then the previous choice stays checked.
    if (QAbstractButton* scope = m_scope->button(editorTab))
        scope->setChecked(true);
    m_direction->setCurrentIndex(0);
    m_wholeWord->setChecked(false);
    // The plain search tells capitals apart, so the box shows it ticked.
    m_matchCase->setChecked(true);
    // Selecting the old query lets typing replace it.
    m_query->selectAll();
    m_query->setFocus();
}

void SearchPage::setReplaceAllowed(bool allowed)
{
    // Only the replace actions follow the maintainer's rights; the find and cancel buttons stay
    // enabled.
    m_revealReplace->setEnabled(allowed);
    m_replace->setEnabled(allowed);
    m_replaceAll->setEnabled(allowed);
}

GridSearchOptions SearchPage::options() const
{
    GridSearchOptions options;
    options.text = m_query->text();
    options.wholeWord = m_wholeWord->isChecked();
    options.matchCase = m_matchCase->isChecked();
    switch (m_direction->currentIndex()) {
    case 1:
        options.direction = GridSearchOptions::Direction::Down;
        break;
    case 2:
        options.direction = GridSearchOptions::Direction::Up;
        break;
    // Covers index 0 and the -1 of an empty combo box.
    default:
        options.direction = GridSearchOptions::Direction::All;
        break;
    }
    return options;
}

int SearchPage::scopeTab() const
{
    // checkedId is -1 when no radio is checked, which falls back to tab 0.
    return qMax(0, m_scope->checkedId());
}

void SearchPage::reportNotFound()
{
    MessageBox::show(this, u"没找到相关内容！"_s, QString(), QMessageBox::NoIcon);
    focusQuery();
}

void SearchPage::reportReplaced(int count)
{
    // No replacement is reported like a failed search, which also puts the focus back on the
    // query.
    if (count <= 0) {
        reportNotFound();
        return;
    }
    MessageBox::information(this, replacedCountText(count));
}

void SearchPage::reportNotStored(GridCell cell, int replacedBefore)
{
    MessageBox::critical(this, notStoredText(cell, replacedBefore));
}

void SearchPage::showReplaceControls(bool shown)
{
    m_revealReplace->setVisible(!shown);
    m_replace->setVisible(shown);
    m_replaceAll->setVisible(shown);
    m_replaceLabel->setVisible(shown);
    m_replacement->setVisible(shown);
}

bool SearchPage::refuseEmptyReplace()
{
    // Only the query is checked; an empty replacement is passed on as it is.
    if (!m_query->text().isEmpty())
        return false;
    MessageBox::warning(this, u"请先输入查找内容，空的查找内容无法替换！"_s);
    focusQuery();
    return true;
}

void SearchPage::focusQuery()
{
    m_query->setFocus();
}

} // namespace korv::desk
