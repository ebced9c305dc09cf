/*
 * Tests readPaperSettings, which copies a SettingsRecord's optional fields into a PaperSettings or
 * else returns a message when a number falls outside the range the desk accepts. One test checks
 * that each field lands in its own setting, together with the flag predicates that follow from
 * them. Another checks that fields without a value read as empty texts and give fixed predicate
 * results. A data-driven test sets single counts through member pointers at the edges of their
 * ranges, and also checks that a refused read leaves the target untouched.
 */
#include "core/PaperSettings.h"
#include "core/ReadPaperSettings.h"
#include "store/SettingsRecord.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;

namespace {

using Count = std::optional<std::int64_t> SettingsRecord::*;
using Setting = std::int16_t PaperSettings::*;

// A row a desk can run on, every number different so that one read into the wrong
// setting shows.
SettingsRecord distinctRecord()
{
    // The flags are left without a value here; each test either sets them or leaves them so.
    SettingsRecord record;
    record.Biaoti = u"期中"_s;
    record.ZNo = 2;
    record.SCNo = 11;
    record.SMNo = 12;
    record.SJNo = 13;
    record.STNo = 14;
    record.SCfs = 21;
    record.SMfs = 22;
    record.SJfs = 23;
    record.STfs = 24;
    // 45 stays within the 0 to 32767 range that JSsj must keep.
    record.JSsj = 45;
    record.mima = u"pw"_s;
    return record;
}

} // namespace

// Registered so pointers to a record field and to a settings field can be data columns; each row
// names which field to set and which setting should receive it.
Q_DECLARE_METATYPE(Count)
Q_DECLARE_METATYPE(Setting)

class TestReadPaperSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyFieldReachesItsSetting();
    void flagsWithoutAValue();
    void numbersTheDeskCanHold_data();
    void numbersTheDeskCanHold();
};

void TestReadPaperSettings::everyFieldReachesItsSetting()
{
    SettingsRecord record = distinctRecord();
    // Every flag is given a value, with YxCk the only false one, so a flag read into another
    // setting would show as a mismatch in the comparison below.
    record.ZFjs = true;
    record.LxKs = true;
    record.TmLx = true;
    record.XxLx = true;
    record.YxCk = false;
    record.DsJj = true;
    PaperSettings read;
    // An empty optional means the record was accepted; QVERIFY2 prints the message if one comes
    // back.
    const std::optional<QString> problem = readPaperSettings(record, read);
    QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
    PaperSettings expected;
    expected.Biaoti = u"期中"_s;
    expected.ZNo = 2;
    expected.SCNo = 11;
    expected.SMNo = 12;
    expected.SJNo = 13;
    expected.STNo = 14;
    expected.SCfs = 21;
    expected.SMfs = 22;
    expected.SJfs = 23;
    expected.STfs = 24;
    expected.JSsj = 45;
    expected.mima = u"pw"_s;
    expected.ZFjs = true;
    expected.LxKs = true;
    expected.TmLx = true;
    expected.XxLx = true;
    expected.YxCk = false;
    expected.DsJj = true;
    // QCOMPARE uses PaperSettings' equality operator, so every field is compared in one step.
    QCOMPARE(read, expected);
    // These flag values make five predicates true and allowsRetake false.
    QVERIFY(read.countsUp() && read.isExamination() && read.shufflesQuestions());
    QVERIFY(read.shufflesOptions() && !read.allowsRetake() && read.handsInAtEnd());
}

// The desk starts on a row whose flags and texts have no value, as in a bank made
// before some of them existed.
void TestReadPaperSettings::flagsWithoutAValue()
{
    SettingsRecord record = distinctRecord();
    // Only the two texts are reset, because the flags already have no value from distinctRecord.
    record.Biaoti.reset();
    record.mima.reset();
    PaperSettings read;
    const std::optional<QString> problem = readPaperSettings(record, read);
    QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
    // A text without a value reads as an empty QString.
    QCOMPARE(read.Biaoti, QString());
    QCOMPARE(read.mima, QString());
    QVERIFY(!read.countsUp());
    QVERIFY(!read.isExamination());
    QVERIFY(!read.shufflesQuestions());
    QVERIFY(!read.shufflesOptions());
    // With no flag values every predicate is false except allowsRetake, the reverse of the first
    // test's result for that predicate.
    QVERIFY(read.allowsRetake());
    QVERIFY(!read.handsInAtEnd());
}

void TestReadPaperSettings::numbersTheDeskCanHold_data()
{
    QTest::addColumn<Count>("field");
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("refusal"); // empty: read into `setting`

    // read adds a row expected to succeed, together with the setting that should receive the
    // value.
    const auto read = [](const char* name, Count field, Setting setting, qint64 value) {
        QTest::newRow(name) << field << setting << value << QString();
    };
    const auto refused = [](const char* name, Count field, qint64 value, const QString& refusal) {
        // A refused row carries a null Setting, which the test never dereferences because it takes
        // the refusal branch.
        QTest::newRow(name) << field << Setting{} << value << refusal;
    };
    // SCNo alone has a floor of 1, so 0 is refused, while 0 is read for SMNo, SJNo, STNo and ZNo.
    refused("no single choice", &SettingsRecord::SCNo, 0,
            u"设置记录中“单选题数（SCNo）”的值 0 超出了 1～32767 的范围"_s);
    read("one single choice", &SettingsRecord::SCNo, &PaperSettings::SCNo, 1);
    // 32767 is the largest value an int16 setting holds, and 32768 is refused rather than stored.
    read("single choice at most", &SettingsRecord::SCNo, &PaperSettings::SCNo, 32767);
    refused("single choice beyond 16 bits", &SettingsRecord::SCNo, 32768,
            u"设置记录中“单选题数（SCNo）”的值 32768 超出了 1～32767 的范围"_s);
    read("no multiple choice", &SettingsRecord::SMNo, &PaperSettings::SMNo, 0);
    read("no true/false", &SettingsRecord::SJNo, &PaperSettings::SJNo, 0);
    read("no fill-in", &SettingsRecord::STNo, &PaperSettings::STNo, 0);
    read("only the random paper", &SettingsRecord::ZNo, &PaperSettings::ZNo, 0);
    refused("negative papers", &SettingsRecord::ZNo, -1,
            u"设置记录中“总共套数（ZNo）”的值 -1 超出了 0～32767 的范围"_s);
    read("marks at most", &SettingsRecord::SMfs, &PaperSettings::SMfs, 32767);
    refused("marks beyond 16 bits", &SettingsRecord::STfs, 40000,
            u"设置记录中“填空题分值（STfs）”的值 40000 超出了 0～32767 的范围"_s);
    refused("negative minutes", &SettingsRecord::JSsj, -5,
            u"设置记录中“计时时间（JSsj）”的值 -5 超出了 0～32767 的范围"_s);
}

void TestReadPaperSettings::numbersTheDeskCanHold()
{
    QFETCH(Count, field);
    QFETCH(Setting, setting);
    QFETCH(qint64, value);
    QFETCH(QString, refusal);
    SettingsRecord record = distinctRecord();
    // Assigning through the member pointer overwrites one field of a record that would otherwise
    // be accepted.
    record.*field = value;
    PaperSettings read;
    // A text set beforehand shows whether a refused read wrote anything into read.
    read.Biaoti = u"之前"_s;
    const std::optional<QString> problem = readPaperSettings(record, read);
    if (refusal.isEmpty()) {
        QVERIFY2(!problem, qPrintable(problem.value_or(QString())));
        // The int16 setting is widened to qint64 so it can be compared with the value written.
        QCOMPARE(qint64{read.*setting}, value);
    } else {
        // The message must match word for word, naming the field, the value and the allowed range.
        QCOMPARE(problem, std::optional(refusal));
        // A refused row changes nothing the desk holds.
        QCOMPARE(read.Biaoti, u"之前"_s);
    }
}

QTEST_APPLESS_MAIN(TestReadPaperSettings)
#include "tst_readpapersettings.moc"
