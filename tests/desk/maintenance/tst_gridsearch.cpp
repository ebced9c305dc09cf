/*
 * Checks the grid search and replace helpers against small in-memory item models. firstMatch finds
 * a match inside one string, and findInGrid walks the cells of a model. replaceAndFindNext and
 * replaceAll write replacements back through setData and report what they changed. Grids are built
 * by gridOf and read back by cellsOf, so a test compares whole tables of cell text before and
 * after. GridCell rows and columns count from 1 over the model's rows and columns; column 0 stands
 * for a whole row chosen by its serial, and a default GridCell means nothing is current.
 */
#include "desk/maintenance/GridSearch.h"

#include <QStandardItemModel>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::desk;

using Direction = GridSearchOptions::Direction;
using Rows = QList<QStringList>;

namespace {

// The grid's data cells, row by row; the header and the serials are not in the model.
// A grid without questions still has the columns of its type.
std::unique_ptr<QStandardItemModel> gridOf(const Rows& rows)
{
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()),
                                                      rows.isEmpty() ? 7 : int(rows[0].size()));
    // Each cell gets its own item, which the model owns. A row shorter than the first leaves its
    // remaining cells without items, and cellsOf then reads those cells as empty strings.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            model->setItem(r, c, new QStandardItem(rows[r][c]));
    return model;
}

// Reads back the display text of every cell, row by row, so one QCOMPARE can check the whole model
// against an expected Rows value. A cell with no data reads as an empty string.
Rows cellsOf(const QAbstractItemModel& model)
{
    Rows rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model.columnCount(); ++c)
            row << model.data(model.index(r, c)).toString();
        rows << row;
    }
    return rows;
}

// Builds the options in one expression. By default the search covers the whole grid, matches any
// substring and tells capitals apart, so only cases that differ pass more arguments.
GridSearchOptions search(const QString& text, Direction direction = Direction::All,
                         bool wholeWord = false, bool matchCase = true)
{
    GridSearchOptions options;
    options.text = text;
    options.direction = direction;
    options.wholeWord = wholeWord;
    options.matchCase = matchCase;
    return options;
}

// A grid as the editor stores it, refusing every write from the row given on.
class RefusingModel : public QStandardItemModel
{
public:
    RefusingModel(int rows, int columns, int refusedFromRow)
        : QStandardItemModel(rows, columns), m_refusedFromRow(refusedFromRow)
    {
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        // refusedFromRow counts rows from 1. With 2, model row index 1 and every row after it
        // refuse the write, while index 0 gives 1 >= 2, which is false, so the write goes through.
        if (index.row() + 1 >= m_refusedFromRow)
            return false;
        return QStandardItemModel::setData(index, value, role);
    }

private:
    // First refused row, counted from 1 like GridCell rows.
    int m_refusedFromRow;
};

// Rows of a single-choice grid: 章节, 题目, 答案, 选项A.
const Rows kBank = {
    {u"1"_s, u"ABC 是什么"_s, u"A"_s, u"abc"_s},
    {u"2"_s, u"abc_def"_s, u"B"_s, u"x abc"_s},
    {u"3"_s, u"计算机abc网络"_s, u"C"_s, u"Abc"_s},
};

} // namespace

namespace korv {

// Found by QCOMPARE through argument-dependent lookup, so a failure names the cells.
char* toString(const std::optional<GridCell>& cell)
{
    if (!cell)
        return qstrdup("not found");
    // Prints the cell as (row, column). qstrdup hands back a new[] copy, which QTest frees once it
    // has printed the failure.
    return qstrdup(QByteArray("(" + QByteArray::number(cell->row) + ", " +
                              QByteArray::number(cell->column) + ")")
                       .constData());
}

} // namespace korv

// Lets QTest::addColumn and QFETCH carry a grid of cell texts and an optional cell as data-driven
// values.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(std::optional<GridCell>)

class TestGridSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstMatch_data();
    void firstMatch();
    void find_data();
    void find();
    void findTwiceFromTheStartFindsTheSameCell();
    void replaceAndFindNext_data();
    void replaceAndFindNext();
    void replaceAll_data();
    void replaceAll();
    void refusedStoreStops();
};

// firstMatch returns the index where the first match at or after from begins, or -1 when there is
// none. An empty search text matches at from itself, even in an empty text. For whole words, a
// letter, digit or underscore beside the match blocks it, accented letters included; punctuation
// and Chinese characters do not.
void TestGridSearch::firstMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<GridSearchOptions>("options");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("expected");

    QTest::newRow("empty search text matches at once")
        << u"xyz"_s << search({}) << qsizetype(0) << qsizetype(0);
    QTest::newRow("empty search text in an empty cell")
        << QString() << search({}) << qsizetype(0) << qsizetype(0);
    QTest::newRow("capitals told apart")
        << u"ABC abc"_s << search(u"abc"_s) << qsizetype(0) << qsizetype(4);
    QTest::newRow("capitals not told apart")
        << u"ABC abc"_s << search(u"abc"_s, Direction::All, false, false) << qsizetype(0)
        << qsizetype(0);
    // from is an index into the text, so starting at 1 passes over the abc at 0 and finds the one
    // at 3.
    QTest::newRow("search starts at from")
        << u"abcabc"_s << search(u"abc"_s) << qsizetype(1) << qsizetype(3);
    // In xabcx abc the first abc has x on both sides, so the match is the second one, at index 6.
    QTest::newRow("whole word: letters on both sides block")
        << u"xabcx abc"_s << search(u"abc"_s, Direction::All, true) << qsizetype(0) << qsizetype(6);
    QTest::newRow("whole word: underscore and digit block")
        << u"abc_ 1abc"_s << search(u"abc"_s, Direction::All, true) << qsizetype(0)
        << qsizetype(-1);
    QTest::newRow("whole word: punctuation does not block")
        << u"(abc),"_s << search(u"abc"_s, Direction::All, true) << qsizetype(0) << qsizetype(1);
    QTest::newRow("whole word: Chinese beside a word does not block")
        << u"计算机abc网络"_s << search(u"abc"_s, Direction::All, true) << qsizetype(0)
        << qsizetype(3);
    QTest::newRow("whole word: a Chinese word inside a sentence")
        << u"计算机网络"_s << search(u"网络"_s, Direction::All, true) << qsizetype(0)
        << qsizetype(3);
    // U+20000 lies outside the basic plane and takes two UTF-16 code units, so abc starts at index
    // 2. The character before it still does not block the match.
    QTest::newRow("whole word: Chinese beyond the basic plane")
        << u"\U00020000abc"_s << search(u"abc"_s, Direction::All, true) << qsizetype(0)
        << qsizetype(2);
    QTest::newRow("whole word: accented letter blocks")
        << u"éabc"_s << search(u"abc"_s, Direction::All, true) << qsizetype(0) << qsizetype(-1);
    QTest::newRow("whole word with capitals not told apart")
        << u"x ABC"_s << search(u"abc"_s, Direction::All, true, false) << qsizetype(0)
        << qsizetype(2);
    QTest::newRow("no match") << u"abd"_s << search(u"abc"_s) << qsizetype(0) << qsizetype(-1);
}

void TestGridSearch::firstMatch()
{
    QFETCH(QString, text);
    QFETCH(GridSearchOptions, options);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, expected);
    QCOMPARE(korv::desk::firstMatch(text, options, from), expected);
}

// findInGrid scans row by row, left to right within a row, and returns the first matching cell or
// nothing. With All the current cell plays no part. Down starts after the current cell and Up
// before it, and neither wraps round at the end of the grid.
void TestGridSearch::find_data()
{
    QTest::addColumn<Rows>("grid");
    QTest::addColumn<GridSearchOptions>("options");
    QTest::addColumn<GridCell>("current");
    QTest::addColumn<std::optional<GridCell>>("expected");

    const std::optional<GridCell> none;
    QTest::newRow("empty text finds row 1 column 1")
        << kBank << search({}) << GridCell{3, 2} << std::optional(GridCell{1, 1});
    QTest::newRow("abc does not find ABC")
        << Rows{{u"ABC"_s}} << search(u"abc"_s) << GridCell{} << none;
    QTest::newRow("abc finds ABC when capitals are not told apart")
        << Rows{{u"ABC"_s}} << search(u"abc"_s, Direction::All, false, false) << GridCell{}
        << std::optional(GridCell{1, 1});
    QTest::newRow("rows before columns")
        << Rows{{u"-"_s, u"-"_s, u"-"_s}, {u"x"_s, u"-"_s, u"-"_s}, {u"-"_s, u"x"_s, u"-"_s}}
        << search(u"x"_s) << GridCell{} << std::optional(GridCell{2, 1});
    QTest::newRow("all starts at the first cell whatever is current")
        << kBank << search(u"abc"_s) << GridCell{3, 4} << std::optional(GridCell{1, 4});
    // With no rows, gridOf still makes seven columns, so there are columns but no cells to look
    // at. Even an empty text then finds nothing.
    QTest::newRow("empty grid") << Rows{} << search({}) << GridCell{} << none;
    QTest::newRow("grid without data rows") << Rows{} << search(u"abc"_s) << GridCell{1, 1} << none;

    // With capitals told apart, kBank's abc matches lie at (1, 4), (2, 2), (2, 4) and (3, 2). The
    // Down and Up rows below step through this list.
    QTest::newRow("down skips the current cell") << kBank << search(u"abc"_s, Direction::Down)
                                                 << GridCell{1, 4} << std::optional(GridCell{2, 2});
    QTest::newRow("down continues on the next row")
        << kBank << search(u"abc"_s, Direction::Down) << GridCell{2, 4}
        << std::optional(GridCell{3, 2});
    QTest::newRow("down does not wrap around")
        << kBank << search(u"abc"_s, Direction::Down) << GridCell{3, 2} << none;
    // Column 0 names a whole row, so Down from (2, 0) tests (2, 1) first, where the text 2 sits.
    QTest::newRow("down from a whole row chosen by its serial includes its first cell")
        << kBank << search(u"2"_s, Direction::Down) << GridCell{2, 0}
        << std::optional(GridCell{2, 1});
    QTest::newRow("down with nothing current searches from the first cell")
        << kBank << search(u"1"_s, Direction::Down) << GridCell{} << std::optional(GridCell{1, 1});
    QTest::newRow("up skips the current cell") << kBank << search(u"abc"_s, Direction::Up)
                                               << GridCell{2, 4} << std::optional(GridCell{2, 2});
    QTest::newRow("up continues on the row above from its last column")
        << kBank << search(u"abc"_s, Direction::Up) << GridCell{2, 2}
        << std::optional(GridCell{1, 4});
    QTest::newRow("up does not wrap around")
        << kBank << search(u"3"_s, Direction::Up) << GridCell{2, 1} << none;
    // Up from (3, 0) leaves all of row 3 out and finds x abc at (2, 4).
    QTest::newRow("up from a whole row chosen by its serial starts on the row above")
        << kBank << search(u"x"_s, Direction::Up) << GridCell{3, 0}
        << std::optional(GridCell{2, 4});
    // Row 9 is past the three rows of kBank, so Up begins at the last cell, (3, 4). Its Abc
    // matches A once capitals are not told apart.
    QTest::newRow("up from below the grid starts at the last cell")
        << kBank << search(u"A"_s, Direction::Up, false, false) << GridCell{9, 1}
        << std::optional(GridCell{3, 4});

    // The underscore joins abc_def at (2, 2) into one word, so the next whole-word abc is x abc at
    // (2, 4).
    QTest::newRow("whole word skips abc_def") << kBank << search(u"abc"_s, Direction::Down, true)
                                              << GridCell{1, 4} << std::optional(GridCell{2, 4});
    QTest::newRow("whole word finds abc between Chinese")
        << kBank << search(u"abc"_s, Direction::Down, true) << GridCell{2, 4}
        << std::optional(GridCell{3, 2});
}

void TestGridSearch::find()
{
    QFETCH(Rows, grid);
    QFETCH(GridSearchOptions, options);
    QFETCH(GridCell, current);
    QFETCH(std::optional<GridCell>, expected);
    const auto model = gridOf(grid);
    QCOMPARE(findInGrid(*model, options, current), expected);
}

// With All the current cell plays no part, so passing back the cell just found returns that same
// cell again. Moving on to a later match needs Down or Up.
void TestGridSearch::findTwiceFromTheStartFindsTheSameCell()
{
    const auto model = gridOf(kBank);
    const GridSearchOptions options = search(u"abc"_s);
    const std::optional<GridCell> first = findInGrid(*model, options, GridCell{});
    QVERIFY(first);
    QCOMPARE(findInGrid(*model, options, *first), first);
}

// When the current cell holds a match, only its first match is replaced with XY, and the search
// then goes on in the given direction. When the cell holds none, or nothing is current, the call
// is a plain find and the grid stays as it was. after is the whole grid expected once the call
// returns.
void TestGridSearch::replaceAndFindNext_data()
{
    QTest::addColumn<GridSearchOptions>("options");
    QTest::addColumn<GridCell>("current");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<std::optional<GridCell>>("next");
    QTest::addColumn<Rows>("after");

    const std::optional<GridCell> none;
    Rows firstReplaced = kBank;
    firstReplaced[0][3] = u"XY"_s;
    // Under All the next match is looked for from the first cell. After the replacement (1, 4) no
    // longer holds abc, so the search reaches abc_def at (2, 2).
    QTest::newRow("match in the current cell: replaced, next found after it")
        << search(u"abc"_s) << GridCell{1, 4} << true << std::optional(GridCell{2, 2})
        << firstReplaced;

    Rows upReplaced = kBank;
    upReplaced[1][1] = u"XY_def"_s;
    QTest::newRow("going up the next is found before it")
        << search(u"abc"_s, Direction::Up) << GridCell{2, 2} << true
        << std::optional(GridCell{1, 4}) << upReplaced;

    Rows lastReplaced = kBank;
    lastReplaced[2][1] = u"计算机XY网络"_s;
    QTest::newRow("the last match: replaced, nothing further")
        << search(u"abc"_s, Direction::Down, true) << GridCell{3, 2} << true << none
        << lastReplaced;

    Rows onlyFirst = kBank;
    onlyFirst[0][1] = u"XY 是什么"_s;
    // With capitals not told apart, (1, 2) holds ABC and becomes XY. All then finds abc at (1, 4),
    // since the replaced cell no longer matches.
    QTest::newRow("only the first match of the cell is replaced")
        << search(u"abc"_s, Direction::All, false, false) << GridCell{1, 2} << true
        << std::optional(GridCell{1, 4}) << onlyFirst;

    QTest::newRow("no match in the current cell: a plain find")
        << search(u"abc"_s) << GridCell{1, 1} << false << std::optional(GridCell{1, 4}) << kBank;
    QTest::newRow("whole word: abc_def holds no match, nothing replaced")
        << search(u"abc"_s, Direction::Down, true) << GridCell{2, 2} << false
        << std::optional(GridCell{2, 4}) << kBank;
    QTest::newRow("nothing current: a plain find")
        << search(u"abc"_s) << GridCell{} << false << std::optional(GridCell{1, 4}) << kBank;
    // An empty search text neither replaces nor finds, even though findInGrid with an empty text
    // finds (1, 1).
    QTest::newRow("empty search text replaces and finds nothing")
        << search({}) << GridCell{1, 1} << false << none << kBank;
}

void TestGridSearch::replaceAndFindNext()
{
    QFETCH(GridSearchOptions, options);
    QFETCH(GridCell, current);
    QFETCH(bool, replaced);
    QFETCH(std::optional<GridCell>, next);
    QFETCH(Rows, after);

    // Each case starts from a fresh copy of kBank, so no case sees another's replacements.
    const auto model = gridOf(kBank);
    const ReplaceOutcome outcome =
        korv::desk::replaceAndFindNext(*model, options, current, u"XY"_s);
    QCOMPARE(outcome.replaced, replaced);
    QCOMPARE(outcome.next, next);
    QVERIFY(!outcome.notStored);
    QCOMPARE(cellsOf(*model), after);
}

// replaceAll replaces every match in every cell whatever the direction, and returns how many it
// replaced.
void TestGridSearch::replaceAll_data()
{
    QTest::addColumn<Rows>("grid");
    QTest::addColumn<GridSearchOptions>("options");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("count");
    QTest::addColumn<Rows>("after");

    // With capitals told apart, the four matches are (1, 4), (2, 2), (2, 4) and (3, 2); ABC and
    // Abc stay as they are.
    QTest::newRow("capitals told apart") << kBank << search(u"abc"_s) << u"码"_s << 4
                                         << Rows{{u"1"_s, u"ABC 是什么"_s, u"A"_s, u"码"_s},
                                                 {u"2"_s, u"码_def"_s, u"B"_s, u"x 码"_s},
                                                 {u"3"_s, u"计算机码网络"_s, u"C"_s, u"Abc"_s}};
    // Ignoring case and with whole words only, five cells match and abc_def does not. The empty
    // replacement leaves each matched cell empty or holding only the text around the match.
    QTest::newRow("capitals not told apart, whole words only, direction ignored")
        << kBank << search(u"abc"_s, Direction::Up, true, false) << QString() << 5
        << Rows{{u"1"_s, u" 是什么"_s, u"A"_s, QString()},
                {u"2"_s, u"abc_def"_s, u"B"_s, u"x "_s},
                {u"3"_s, u"计算机网络"_s, u"C"_s, QString()}};
    // Whole-word ab matches ab ab,abab twice, at 0 and 3, but not inside abab. The replacement ab
    // x holds ab itself yet is not searched again, giving 2 + 1 = 3 replacements.
    QTest::newRow("every match of a cell, judged on the text before replacing")
        << Rows{{u"ab ab,abab"_s, u"ab"_s}} << search(u"ab"_s, Direction::All, true) << u"ab x"_s
        << 3 << Rows{{u"ab x ab x,abab"_s, u"ab x"_s}};
    QTest::newRow("nothing found") << kBank << search(u"zzz"_s) << u"x"_s << 0 << kBank;
    QTest::newRow("empty search text replaces nothing")
        << kBank << search({}) << u"x"_s << 0 << kBank;
}

void TestGridSearch::replaceAll()
{
    QFETCH(Rows, grid);
    QFETCH(GridSearchOptions, options);
    QFETCH(QString, replacement);
    QFETCH(int, count);
    QFETCH(Rows, after);

    const auto model = gridOf(grid);
    const ReplaceAllOutcome outcome = korv::desk::replaceAll(*model, options, replacement);
    QCOMPARE(outcome.replaced, count);
    QVERIFY(!outcome.notStored);
    QCOMPARE(cellsOf(*model), after);
}

void TestGridSearch::refusedStoreStops()
{
    // Three rows of two cells, where rows 2 and 3 refuse writes.
    RefusingModel model(3, 2, 2);
    const QStringList texts = {u"abc"_s, u"-"_s, u"-"_s, u"abc"_s, u"abc"_s, u"abc"_s};
    // Texts go in two to a row through setItem, which the setData override does not see. Row 1
    // gets abc and -, row 2 gets - and abc, and row 3 gets abc and abc.
    for (int k = 0; k < texts.size(); ++k)
        model.setItem(k / 2, k % 2, new QStandardItem(texts[k]));

    // replaceAll stores x at (1, 1), then meets abc at (2, 2), whose write is refused. It stops
    // there, reports that cell, counts only the one stored replacement and leaves row 3 untouched.
    const ReplaceAllOutcome all = korv::desk::replaceAll(model, search(u"abc"_s), u"x"_s);
    QCOMPARE(all.replaced, 1);
    QCOMPARE(all.notStored, std::optional(GridCell{2, 2}));
    QCOMPARE(cellsOf(model), (Rows{{u"x"_s, u"-"_s}, {u"-"_s, u"abc"_s}, {u"abc"_s, u"abc"_s}}));

    // On the refused cell, replaceAndFindNext reports the cell as not stored, replaces nothing and
    // does not search on, though row 3 still holds abc.
    const ReplaceOutcome one =
        korv::desk::replaceAndFindNext(model, search(u"abc"_s, Direction::Down), {2, 2}, u"x"_s);
    QVERIFY(!one.replaced);
    QCOMPARE(one.notStored, std::optional(GridCell{2, 2}));
    QVERIFY(!one.next);
    QCOMPARE(model.data(model.index(1, 1)).toString(), u"abc"_s);

    // notStoredText names the cell by row and column. It adds the count of replacements already
    // stored, and leaves that sentence out when the count is 0.
    QCOMPARE(notStoredText({2, 2}, 1),
             u"第 2 行第 2 列替换后的内容未能存入题库，替换已停止。此前已替换并存入 1 处。"_s);
    QCOMPARE(notStoredText({5, 3}, 0), u"第 5 行第 3 列替换后的内容未能存入题库，替换已停止。"_s);
}

// Runs without a GUI application, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestGridSearch)
#include "tst_gridsearch.moc"
