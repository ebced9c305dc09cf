/*
 * Tests the settings window's number reading, its checks on the entries, and its conversion
 * between the stored SettingsRecord and the window's text entries. leadingNumber reads the number
 * at the start of a box's text, and storedNumber rounds it into the count range. entryProblems
 * turns the entries and the bank's count per type into an ordered list of refusals and yes/no
 * questions. Each case starts from entries that pass every check and changes boxes through
 * "TextN=value" strings. entriesFromRecord and recordFromEntries are tested one way and the other,
 * including fields the record lacks.
 */
#include "init/LeadingNumber.h"
#include "init/SettingsChecks.h"
#include "init/SettingsMapping.h"

#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::init;

using CountField = std::optional<std::int64_t> korv::store::SettingsRecord::*;
// These metatypes let addColumn and QFETCH carry optionals, the bank counts and a pointer to a
// record member.
Q_DECLARE_METATYPE(std::optional<std::int16_t>)
Q_DECLARE_METATYPE(std::optional<std::int64_t>)
Q_DECLARE_METATYPE(CountField)

using BankCount = std::array<int, 4>;
// The counts in the bank, in the order single choice, multiple choice, true/false, fill-in. That
// order matches the boxes Text3 to Text6 as the cases use them.
Q_DECLARE_METATYPE(BankCount)

namespace korv {

// QTest finds this overload through the korv namespace and uses it to print both sides when a
// QCOMPARE of problems fails.
char* toString(const EntryProblem& problem)
{
    const QString shown = u"%1 [%2] %3 %4"_s.arg(problem.text, problem.title, problem.box,
                                                 problem.question ? u"Yes/No"_s : u"OK"_s);
    return QTest::toString(shown);
}

} // namespace korv

namespace {

// A bank no count checked here comes near, so only the bank's own cases meet it.
constexpr BankCount kAmpleBank{32767, 32767, 32767, 32767};

// Entries that pass every check without a question.
SettingsEntries validEntries()
{
    // The base values: 90 minutes, 3 papers, and 20, 10, 10 and 5 questions per paper by type.
    SettingsEntries entries;
    entries.minutes = u"90"_s;
    entries.papers = u"3"_s;
    entries.perPaper = {u"20"_s, u"10"_s, u"10"_s, u"5"_s};
    entries.title = u"期末考试"_s;
    return entries;
}

// "Text1=0" sets the box Text1 to "0".
SettingsEntries validEntriesWith(const QStringList& changes, bool examMode = false)
{
    SettingsEntries entries = validEntries();
    // Exam mode also fills in a password and a result folder, so exam entries start out valid as
    // well.
    entries.examMode = examMode;
    if (examMode) {
        entries.password = u"ks2026"_s;
        entries.resultFolder = u"C:\\考试结果\\"_s;
    }
    for (const QString& change : changes) {
        // Splits at the first '=' only. "Text1=" gives an empty text, and any later '=' stays part
        // of the text.
        const QString box = change.section(u'=', 0, 0);
        const QString text = change.section(u'=', 1);
        // Boxes Text3 to Text6 map to perPaper[0] to [3] by number minus 3. For example, "Text5"
        // gives 5 − 3 = 2, the true/false count.
        QString* field = box == u"Text1"   ? &entries.minutes
                         : box == u"Text2" ? &entries.papers
                         : box == u"Text7" ? &entries.title
                         : box == u"Text8" ? &entries.password
                         : box == u"Text9" ? &entries.resultFolder
                                           : &entries.perPaper[box.mid(4).toInt() - 3];
        *field = text;
    }
    return entries;
}

EntryProblem refusal(const QString& text, const QString& title, const QString& box)
{
    // The member order is text, title, question flag, box. A refusal has the flag false and a
    // question has it true.
    return {text, title, false, box};
}

EntryProblem question(const QString& text, const QString& title, const QString& box)
{
    return {text, title, true, box};
}

} // namespace

class TestSettingsChecks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leadingNumber_data();
    void leadingNumber();
    void storedNumber_data();
    void storedNumber();

    void problemsInOrder_data();
    void problemsInOrder();
    void countsBeyondTheBank_data();
    void countsBeyondTheBank();
    void acceptedTextsAreStoredByTheirNumber_data();
    void acceptedTextsAreStoredByTheirNumber();

    void recordLoadsIntoEntries();
    void fieldsWithoutValueLeaveTheStartingState();
    void marksLoadAndSaveAsOneOrTwo_data();
    void marksLoadAndSaveAsOneOrTwo();
    void entriesMakeTheWholeRecord();
};

void TestSettingsChecks::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Leading blanks are skipped, and reading stops at the first character that cannot continue
    // the number. Text with no number gives 0.
    QTest::newRow("digits") << u"30"_s << 30.0;
    QTest::newRow("blanks around") << u"  45 "_s << 45.0;
    QTest::newRow("digits then words") << u"12套"_s << 12.0;
    QTest::newRow("blank inside ends it") << u"1 2"_s << 1.0;
    QTest::newRow("letters") << u"abc"_s << 0.0;
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("leading zeros") << u"007"_s << 7.0;
    QTest::newRow("negative") << u"-5"_s << -5.0;
    QTest::newRow("plus") << u"+8"_s << 8.0;
    QTest::newRow("sign alone") << u"-"_s << 0.0;
    QTest::newRow("fraction") << u"2.5分"_s << 2.5;
    QTest::newRow("fraction without whole part") << u".5"_s << 0.5;
    QTest::newRow("point alone") << u"."_s << 0.0;
    // An exponent is read when digits follow it. A bare trailing "e" is ignored.
    QTest::newRow("exponent") << u"1e3"_s << 1000.0;
    QTest::newRow("exponent without digits") << u"5e"_s << 5.0;
    // A Chinese input method in full-width mode types these.
    QTest::newRow("full-width digits") << u"３０"_s << 30.0;
    // Full-width digits, sign, point and the ideographic space count like their ASCII forms. A
    // circled digit does not.
    QTest::newRow("full-width digits then words") << u"　４５分钟"_s << 45.0;
    QTest::newRow("full-width sign and point") << u"－１．５"_s << -1.5;
    QTest::newRow("circled digit is no digit") << u"⑳"_s << 0.0;
}

void TestSettingsChecks::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(korv::init::leadingNumber(text), value);
}

void TestSettingsChecks::storedNumber_data()
{
    using Stored = std::optional<std::int16_t>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Stored>("stored");
    // The leading number is rounded half to even and must then lie in 0..32767. So -0.4 rounds to
    // 0 and is stored, while 32767.5 rounds to 32768 and is not. 1e400 is beyond a double and is
    // not stored either.
    QTest::newRow("largest") << u"32767"_s << Stored(32767);
    QTest::newRow("one too many") << u"32768"_s << Stored();
    QTest::newRow("negative") << u"-1"_s << Stored();
    QTest::newRow("letters are 0") << u"abc"_s << Stored(0);
    QTest::newRow("half rounds to even, down") << u"2.5"_s << Stored(2);
    QTest::newRow("half rounds to even, up") << u"3.5"_s << Stored(4);
    QTest::newRow("small negative rounds to 0") << u"-0.4"_s << Stored(0);
    QTest::newRow("rounds over the top") << u"32767.5"_s << Stored();
    QTest::newRow("beyond a double") << u"1e400"_s << Stored();
}

void TestSettingsChecks::storedNumber()
{
    QFETCH(QString, text);
    QFETCH(std::optional<std::int16_t>, stored);
    QCOMPARE(korv::init::storedNumber(text), stored);
}

void TestSettingsChecks::problemsInOrder_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<bool>("examMode");
    QTest::addColumn<QList<EntryProblem>>("problems");

    // The expected strings must match exactly, including trailing spaces. The single-choice title
    // lacks the space its text has.
    const EntryProblem minutes =
        refusal(u"计时时间不能为空或为0！ "_s, u"计时时间不能为空或为0！ "_s, u"Text1"_s);
    const EntryProblem papers =
        refusal(u"套数不能为空或为0！ "_s, u"套数不能为空或为0！ "_s, u"Text2"_s);
    const EntryProblem single =
        refusal(u"单选题不能为空或为0！ "_s, u"单选题不能为空或为0！"_s, u"Text3"_s);
    const EntryProblem noMultiple =
        question(u"没有多选题,是吗？ "_s, u"确认是否没有多选题？"_s, u"Text4"_s);
    const EntryProblem noTrueFalse =
        question(u"没有是非题,是吗？ "_s, u"确认是否没有是非题？"_s, u"Text5"_s);
    const EntryProblem noFillIn =
        question(u"没有填空题,是吗？ "_s, u"确认是否没有填空题？"_s, u"Text6"_s);
    // Negative counts get this same "must be between 0 and 32767" refusal, with the title equal to
    // the text.
    const auto tooLarge = [](const QString& name, const QString& box) {
        const QString text = name + u"必须在 0～32767 之间！"_s;
        return refusal(text, text, box);
    };

    QTest::newRow("valid") << QStringList() << false << QList<EntryProblem>();
    QTest::newRow("valid exam") << QStringList() << true << QList<EntryProblem>();
    // What counts is the number the box holds, not how it is written.
    for (const QString& zero :
         {u"0"_s, u" 0 "_s, QString(), u"   "_s, u"00"_s, u"0.0"_s, u"0.4"_s, u"abc"_s, u"０"_s}) {
        QTest::addRow("minutes '%s'", qPrintable(zero))
            << QStringList{u"Text1="_s + zero} << false << QList{minutes};
        QTest::addRow("papers '%s'", qPrintable(zero))
            << QStringList{u"Text2="_s + zero} << false << QList{papers};
        QTest::addRow("single choice '%s'", qPrintable(zero))
            << QStringList{u"Text3="_s + zero} << false << QList{single};
    }
    // Both minutes and title are empty, yet only the minutes refusal is listed: the first refusal
    // ends the list.
    QTest::newRow("minutes before title")
        << QStringList{u"Text1="_s, u"Text7="_s} << false << QList{minutes};
    QTest::newRow("title of blanks")
        << QStringList{u"Text7=   "_s} << false
        << QList{refusal(u"标题不能为空！ "_s, u"标题不能为空！ "_s, u"Text7"_s)};
    QTest::newRow("title before papers")
        << QStringList{u"Text7="_s, u"Text2=0"_s} << false
        << QList{refusal(u"标题不能为空！ "_s, u"标题不能为空！ "_s, u"Text7"_s)};
    // A password of only a blank counts as empty.
    QTest::newRow("exam without password, with folder")
        << QStringList{u"Text8= "_s} << true
        << QList{refusal(u"考试模式下密码不能为空！"_s, u"考试模式下密码不能为空！"_s, u"Text8"_s)};
    QTest::newRow("exam: password before folder")
        << QStringList{u"Text8="_s, u"Text9="_s} << true
        << QList{refusal(u"考试模式下密码不能为空！"_s, u"考试模式下密码不能为空！"_s, u"Text8"_s)};
    QTest::newRow("exam without folder")
        << QStringList{u"Text9="_s} << true
        << QList{refusal(u"考试模式下'考试结果目录'不能为空！"_s,
                         u"考试模式下'考试结果目录'不能为空！"_s, u"Text9"_s)};
    // In practice mode, neither a password nor a folder is required.
    QTest::newRow("practice without password and folder")
        << QStringList{u"Text8="_s, u"Text9="_s} << false << QList<EntryProblem>();
    QTest::newRow("folder before single choice")
        << QStringList{u"Text9="_s, u"Text3=0"_s} << true
        << QList{refusal(u"考试模式下'考试结果目录'不能为空！"_s,
                         u"考试模式下'考试结果目录'不能为空！"_s, u"Text9"_s)};
    // A zero count of multiple choice, true/false or fill-in asks a yes/no question instead of
    // refusing.
    QTest::newRow("no multiple choice") << QStringList{u"Text4=0"_s} << false << QList{noMultiple};
    QTest::newRow("no true/false") << QStringList{u"Text5= 0"_s} << false << QList{noTrueFalse};
    QTest::newRow("no fill-in") << QStringList{u"Text6="_s} << false << QList{noFillIn};
    QTest::newRow("no multiple choice, written 00")
        << QStringList{u"Text4=00"_s} << false << QList{noMultiple};
    QTest::newRow("no true/false, written in letters")
        << QStringList{u"Text5=x"_s} << false << QList{noTrueFalse};
    QTest::newRow("no fill-in, in full-width")
        << QStringList{u"Text6=０"_s} << false << QList{noFillIn};
    // Questions do not end the list, so all three appear in box order.
    QTest::newRow("none of the three") << QStringList{u"Text4="_s, u"Text5="_s, u"Text6="_s}
                                       << false << QList{noMultiple, noTrueFalse, noFillIn};
    QTest::newRow("minutes too large")
        << QStringList{u"Text1=40000"_s} << false << QList{tooLarge(u"计时时间"_s, u"Text1"_s)};
    QTest::newRow("negative papers")
        << QStringList{u"Text2=-2"_s} << false << QList{tooLarge(u"套数"_s, u"Text2"_s)};
    QTest::newRow("single choice too large")
        << QStringList{u"Text3=32768"_s} << false << QList{tooLarge(u"单选题数目"_s, u"Text3"_s)};
    // A refusal still ends the list after a question. Text6 is empty here, yet no fill-in question
    // follows the Text5 refusal.
    QTest::newRow("too large after a question")
        << QStringList{u"Text4="_s, u"Text5=99999"_s, u"Text6="_s} << false
        << QList{noMultiple, tooLarge(u"是非题数目"_s, u"Text5"_s)};
    QTest::newRow("fill-in too large")
        << QStringList{u"Text6=-1"_s} << false << QList{tooLarge(u"填充题数目"_s, u"Text6"_s)};
}

void TestSettingsChecks::problemsInOrder()
{
    QFETCH(QStringList, changes);
    QFETCH(bool, examMode);
    QFETCH(QList<EntryProblem>, problems);
    QCOMPARE(entryProblems(validEntriesWith(changes, examMode), kAmpleBank), problems);
}

void TestSettingsChecks::countsBeyondTheBank_data()
{
    QTest::addColumn<BankCount>("bank");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QList<EntryProblem>>("problems");

    // The message gives the bank's count first, then the count asked for per paper.
    const auto beyond = [](const QString& type, int inBank, int perPaper, const QString& box) {
        const QString text =
            u"题库中的%1只有 %2 道，少于每套试卷要求的 %3 道，请重新输入！"_s.arg(type)
                .arg(inBank)
                .arg(perPaper);
        return refusal(text, text, box);
    };
    const EntryProblem noMultiple =
        question(u"没有多选题,是吗？ "_s, u"确认是否没有多选题？"_s, u"Text4"_s);

    // The valid entries ask for 20, 10, 10 and 5.
    QTest::newRow("exactly the bank")
        << BankCount{20, 10, 10, 5} << QStringList() << QList<EntryProblem>();
    // A count equal to the bank's passes. 50 asked against 9 is refused.
    QTest::newRow("50 single choice from 9")
        << BankCount{9, 10, 10, 5} << QStringList{u"Text3=50"_s}
        << QList{beyond(u"单选题"_s, 9, 50, u"Text3"_s)};
    QTest::newRow("one more than the bank")
        << BankCount{20, 10, 10, 5} << QStringList{u"Text4=11"_s}
        << QList{beyond(u"多选题"_s, 10, 11, u"Text4"_s)};
    QTest::newRow("true/false") << BankCount{20, 10, 9, 5} << QStringList()
                                << QList{beyond(u"是非题"_s, 9, 10, u"Text5"_s)};
    QTest::newRow("fill-in the bank has none of") << BankCount{20, 10, 10, 0} << QStringList()
                                                  << QList{beyond(u"填空题"_s, 0, 5, u"Text6"_s)};
    // Judged by the number stored: 19.6 is stored as 20.
    QTest::newRow("rounded past the bank")
        << BankCount{19, 10, 10, 5} << QStringList{u"Text3=19.6"_s}
        << QList{beyond(u"单选题"_s, 19, 20, u"Text3"_s)};
    // 0 asked of a type the bank has 0 of passes the bank check, leaving only the question.
    QTest::newRow("none of a type the bank lacks")
        << BankCount{20, 0, 10, 5} << QStringList{u"Text4=0"_s} << QList{noMultiple};
    // The bank check comes after the question for Text4: true/false then asks 10 of 3.
    QTest::newRow("after a question") << BankCount{20, 0, 3, 5} << QStringList{u"Text4="_s}
                                      << QList{noMultiple, beyond(u"是非题"_s, 3, 10, u"Text5"_s)};
    // Both multiple choice and true/false are short, but the first refusal ends the list.
    QTest::newRow("first of two types beyond")
        << BankCount{20, 1, 1, 5} << QStringList() << QList{beyond(u"多选题"_s, 1, 10, u"Text4"_s)};
    // The zero papers box is reported, even though 20 single choice against 1 would also fail.
    QTest::newRow("earlier boxes first")
        << BankCount{1, 10, 10, 5} << QStringList{u"Text2=0"_s}
        << QList{refusal(u"套数不能为空或为0！ "_s, u"套数不能为空或为0！ "_s, u"Text2"_s)};
}

void TestSettingsChecks::countsBeyondTheBank()
{
    QFETCH(BankCount, bank);
    QFETCH(QStringList, changes);
    QFETCH(QList<EntryProblem>, problems);
    QCOMPARE(entryProblems(validEntriesWith(changes), bank), problems);
}

void TestSettingsChecks::acceptedTextsAreStoredByTheirNumber_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<CountField>("field");
    QTest::addColumn<std::int64_t>("stored");
    // Pointers to the record members that the minutes, papers and single-choice boxes are stored
    // in, as these cases show. The test reads the member each row names.
    const auto JSsj = &SettingsRecord::JSsj;
    const auto ZNo = &SettingsRecord::ZNo;
    const auto SCNo = &SettingsRecord::SCNo;
    QTest::newRow("minutes with unit") << u"Text1= 45分钟"_s << JSsj << std::int64_t{45};
    QTest::newRow("minutes in full-width") << u"Text1=９０"_s << JSsj << std::int64_t{90};
    QTest::newRow("papers 01") << u"Text2=01"_s << ZNo << std::int64_t{1};
    QTest::newRow("papers in full-width") << u"Text2=　３　"_s << ZNo << std::int64_t{3};
    // 0.6 rounds to 1, so it passes the zero check and is stored as 1.
    QTest::newRow("single choice rounds up to 1") << u"Text3=0.6"_s << SCNo << std::int64_t{1};
    QTest::newRow("single choice in full-width") << u"Text3=３０"_s << SCNo << std::int64_t{30};
    QTest::newRow("single choice largest") << u"Text3=32767"_s << SCNo << std::int64_t{32767};
}

void TestSettingsChecks::acceptedTextsAreStoredByTheirNumber()
{
    QFETCH(QString, change);
    QFETCH(CountField, field);
    QFETCH(std::int64_t, stored);
    const SettingsEntries entries = validEntriesWith({change});
    QCOMPARE(entryProblems(entries, kAmpleBank), QList<EntryProblem>());
    // The record is made with an empty previous record and holds the rounded number, not the text.
    QCOMPARE(recordFromEntries(entries, {}).*field, std::optional(stored));
}

void TestSettingsChecks::recordLoadsIntoEntries()
{
    SettingsRecord record;
    record.Biaoti = u"期中考试"_s;
    record.JSsj = 45;
    record.ZNo = 2;
    record.SCNo = 20;
    record.SMNo = 0;
    record.SJNo = 10;
    record.STNo = 5;
    // Marks of 1 load as false and 2 as true in twoMarks, so only the true/false entry becomes
    // true below.
    record.SCfs = record.SMfs = record.STfs = 1;
    record.SJfs = 2;
    record.ZFjs = false;
    record.LxKs = true;
    record.mima = u"ks"_s;
    record.jgml = u"D:\\成绩\\"_s;
    record.TmLx = true;
    record.XxLx = false;
    record.YxCk = false;
    record.DsJj = true;

    SettingsEntries expected;
    expected.minutes = u"45"_s;
    expected.papers = u"2"_s;
    expected.perPaper = {u"20"_s, u"0"_s, u"10"_s, u"5"_s};
    expected.title = u"期中考试"_s;
    expected.password = u"ks"_s;
    expected.resultFolder = u"D:\\成绩\\"_s;
    expected.countUp = false;
    expected.examMode = true;
    expected.twoMarks = {false, false, true, false};
    expected.shuffleQuestions = true;
    expected.shuffleOptions = false;
    expected.allowRetake = false;
    expected.handInAtEnd = true;
    QCOMPARE(entriesFromRecord(record), expected);
    // A record without YxCk or DsJj loads with allowRetake true and handInAtEnd false.
    record.TmLx = false;
    record.XxLx = true;
    record.YxCk.reset(); // a bank from before: a second attempt stays allowed
    record.DsJj.reset(); // and the time runs over as it did
    expected.shuffleQuestions = false;
    expected.shuffleOptions = true;
    expected.allowRetake = true;
    expected.handInAtEnd = false;
    QCOMPARE(entriesFromRecord(record), expected);
}

void TestSettingsChecks::fieldsWithoutValueLeaveTheStartingState()
{
    SettingsEntries expected;
    // An empty record loads as the default entries, except that minutes is empty.
    expected.minutes.clear();
    QCOMPARE(entriesFromRecord(SettingsRecord{}), expected);
}

void TestSettingsChecks::marksLoadAndSaveAsOneOrTwo_data()
{
    QTest::addColumn<std::optional<std::int64_t>>("marks");
    QTest::addColumn<bool>("twoMarks");
    QTest::addColumn<std::int64_t>("written");
    // Only 1 loads as one mark. Any other value (0, 2, 5) loads as two marks and is written back
    // as 2. A missing value loads as one mark and is written as 1.
    QTest::newRow("1") << std::optional<std::int64_t>(1) << false << std::int64_t{1};
    QTest::newRow("2") << std::optional<std::int64_t>(2) << true << std::int64_t{2};
    QTest::newRow("0") << std::optional<std::int64_t>(0) << true << std::int64_t{2};
    QTest::newRow("5") << std::optional<std::int64_t>(5) << true << std::int64_t{2};
    QTest::newRow("without value") << std::optional<std::int64_t>() << false << std::int64_t{1};
}

void TestSettingsChecks::marksLoadAndSaveAsOneOrTwo()
{
    QFETCH(std::optional<std::int64_t>, marks);
    QFETCH(bool, twoMarks);
    QFETCH(std::int64_t, written);
    SettingsRecord record;
    record.SMfs = marks;
    const SettingsEntries entries = entriesFromRecord(record);
    QCOMPARE(entries.twoMarks, (std::array<bool, 4>{false, twoMarks, false, false}));
    // The loaded record serves as the previous record. Its untouched SCfs, which had no value, is
    // written as 1.
    const SettingsRecord saved = recordFromEntries(entries, record);
    QCOMPARE(saved.SMfs, std::optional(written));
    QCOMPARE(saved.SCfs, std::optional<std::int64_t>(1));
}

void TestSettingsChecks::entriesMakeTheWholeRecord()
{
    SettingsEntries entries = validEntries();
    // Texts are trimmed at both ends but keep their inner spaces, so "  期末 考试 " is stored as "期末
    // 考试".
    entries.title = u"  期末 考试 "_s;
    entries.password = u" ks2026 "_s;
    entries.resultFolder = u" C:\\考试结果\\ "_s;
    entries.perPaper[1] = u"0"_s;
    entries.countUp = false;
    entries.examMode = true;
    entries.twoMarks = {true, false, true, false};
    entries.shuffleQuestions = false;
    entries.shuffleOptions = true;
    entries.allowRetake = false;
    entries.handInAtEnd = true;
    SettingsRecord previous;
    previous.YxCk = true;
    previous.KeyDisp = true; // the desk's own setting survives
    previous.TmLx = true;    // what the window shows wins
    previous.XxLx = false;
    previous.Biaoti = u"旧标题"_s;

    SettingsRecord expected;
    // UserID is set to "1" whatever the previous record holds.
    expected.UserID = u"1"_s;
    expected.JSsj = 90;
    expected.ZNo = 3;
    expected.SCNo = 20;
    expected.SMNo = 0;
    expected.SJNo = 10;
    expected.STNo = 5;
    expected.Biaoti = u"期末 考试"_s;
    expected.mima = u"ks2026"_s;
    expected.jgml = u"C:\\考试结果\\"_s;
    expected.ZFjs = false;
    expected.LxKs = true;
    expected.SCfs = 2;
    expected.SMfs = 1;
    expected.SJfs = 2;
    expected.STfs = 1;
    expected.KeyDisp = true;
    expected.TmLx = false;
    expected.XxLx = true;
    expected.YxCk = false;
    expected.DsJj = true;
    QCOMPARE(recordFromEntries(entries, previous), expected);
    // A record without KeyDisp gets it, off.
    QCOMPARE(recordFromEntries(entries, {}).KeyDisp, std::optional(false));
}

// QTEST_APPLESS_MAIN creates no application object. The tests here call plain functions only.
QTEST_APPLESS_MAIN(TestSettingsChecks)
#include "tst_settingschecks.moc"
