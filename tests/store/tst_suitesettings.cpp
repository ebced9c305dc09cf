/*
 * Tests how the suite's settings file, found in a program folder under SuiteSettings::fileName(),
 * is checked and read. checkSettingsFile classifies the file as Missing, Readable or Unreadable
 * and gives a reason. SuiteSettings reads the file once at construction, throws FileError when it
 * is unreadable, and otherwise fills each value from the file or from its default. The tests build
 * files byte by byte in several encodings and line endings, and compare the values with what
 * QSettings in IniFormat reads. They also show that later changes to the file are not seen, and
 * check how the monitor time limits are validated.
 */
#include "store/SettingsFileCheck.h"
#include "store/SuiteSettings.h"
#include "tests/support/Bytes.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using State = SettingsFileCheck::State;

namespace {

// UTF-8 byte-order mark, put in front of files to show that it is skipped.
const QByteArray kBom = "\xef\xbb\xbf";

// What a teacher writes in Notepad: a comment, Chinese values, a path with Chinese in it.
const QByteArray kTeachersFile = "; 本校的设置\n"
                                 "[database]\n"
                                 "password=学校2026\n"
                                 "[desk]\n"
                                 "resultFolder=/home/teacher/考试结果\n"
                                 "institution=第一中学信息技术组\n"_ba;

// Turns every LF into CRLF. Taking the array by value lets replace() change the copy.
QByteArray withCrlf(QByteArray bytes)
{
    return bytes.replace("\n", "\r\n");
}

// Encodes text as UTF-16 one code unit at a time in the given byte order, with the matching
// byte-order mark first if bom is set. For the unit 0x0041, high is 0x00 and low is 0x41, so
// LittleEndian appends 41 00. ASCII text in UTF-16 is therefore full of NUL bytes.
QByteArray utf16(const QString& text, QSysInfo::Endian order, bool bom)
{
    QByteArray bytes;
    if (bom)
        bytes += order == QSysInfo::LittleEndian ? "\xff\xfe"_ba : "\xfe\xff"_ba;
    for (const QChar unit : text) {
        const char high = static_cast<char>(unit.unicode() >> 8);
        const char low = static_cast<char>(unit.unicode() & 0xff);
        if (order == QSysInfo::LittleEndian)
            bytes.append(low).append(high);
        else
            bytes.append(high).append(low);
    }
    return bytes;
}

// A valid settings file of exactly `size` bytes: the password, then comment lines.
QByteArray settingsOfSize(qsizetype size)
{
    QByteArray bytes = "[database]\npassword=padded\n"_ba;
    while (bytes.size() < size) {
        // Each comment line is at most 80 bytes: a ';', line - 2 filler bytes and a newline.
        // truncate() trims any overshoot so the result is exactly size bytes. For example, a
        // remaining gap of 2 gives the line ";\n".
        const qsizetype line = std::min<qsizetype>(size - bytes.size(), 80);
        bytes += ';' + QByteArray(line - 2, 'x') + '\n';
    }
    bytes.truncate(size);
    return bytes;
}

} // namespace

class TestSuiteSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileIsSettingsOrSaysWhyNot_data();
    void fileIsSettingsOrSaysWhyNot();
    void readsTeachersFiles_data();
    void readsTeachersFiles();
    void readsWhatQSettingsReads_data();
    void readsWhatQSettingsReads();
    void readsTheFileOnce();
    void monitorLimits_data();
    void monitorLimits();
};

void TestSuiteSettings::fileIsSettingsOrSaysWhyNot_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<bool>("folder");        // korv.ini is a folder
    QTest::addColumn<State>("state");
    QTest::addColumn<QString>("reason"); // a part of it

    const QByteArray none;
    // Missing and empty files carry no reason. Every Unreadable row names a fragment that the
    // reason must contain.
    QTest::newRow("missing") << none << false << State::Missing << QString();
    QTest::newRow("empty") << ""_ba << false << State::Readable << QString();
    QTest::newRow("UTF-8") << kTeachersFile << false << State::Readable << QString();
    QTest::newRow("UTF-8 with BOM")
        << kBom + kTeachersFile << false << State::Readable << QString();
    QTest::newRow("CRLF") << withCrlf(kTeachersFile) << false << State::Readable << QString();
    // A file of exactly kMaxSettingsFileSize bytes is still accepted, while the "64 KB + 1" row,
    // one byte longer, is refused.
    QTest::newRow("64 KB exactly")
        << settingsOfSize(kMaxSettingsFileSize) << false << State::Readable << QString();

    const QString text = QString::fromUtf8(kTeachersFile);
    // The same teacher's text in UTF-16 is refused with or without a byte-order mark, and in
    // either byte order.
    QTest::newRow("UTF-16LE with BOM")
        << utf16(text, QSysInfo::LittleEndian, true) << false << State::Unreadable << u"UTF-16"_s;
    QTest::newRow("UTF-16BE without BOM")
        << utf16(text, QSysInfo::BigEndian, false) << false << State::Unreadable << u"UTF-16"_s;
    QTest::newRow("UTF-16LE without BOM")
        << utf16(text, QSysInfo::LittleEndian, false) << false << State::Unreadable << u"UTF-16"_s;
    // The _ba literal takes the literal's full length, so the embedded NUL and the bytes after it
    // are kept.
    QTest::newRow("NUL bytes") << "[database]\npassword=ab\0cd\n"_ba << false << State::Unreadable
                               << u"零字节"_s;
    // Files whose bytes are not valid UTF-8, including the legacy encoding below, are refused with
    // a reason that mentions UTF-8.
    QTest::newRow("invalid UTF-8")
        << "[desk]\ninstitution=caf\xe9\n"_ba << false << State::Unreadable << u"UTF-8"_s;
    // Notepad's "ANSI" on a Chinese Windows.
    QTest::newRow("GBK") << "[desk]\ninstitution=\xb5\xda\xd2\xbb\xd6\xd0\xd1\xa7\n"_ba << false
                         << State::Unreadable << u"UTF-8"_s;
    QTest::newRow("64 KB + 1") << settingsOfSize(kMaxSettingsFileSize + 1) << false
                               << State::Unreadable << u"64 KB"_s;
    // A folder at the file's path is Unreadable, not Missing.
    QTest::newRow("folder named korv.ini") << none << true << State::Unreadable << u"文件夹"_s;
}

void TestSuiteSettings::fileIsSettingsOrSaysWhyNot()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, folder);
    QFETCH(State, state);
    QFETCH(QString, reason);

    const QTemporaryDir programFolder;
    const QString path = QDir(programFolder.path()).filePath(SuiteSettings::fileName());
    // Exactly one of these holds: a folder at the path, a file with the row's bytes, or nothing at
    // all.
    if (folder)
        QVERIFY(QDir().mkdir(path));
    else if (!content.isNull())
        QVERIFY(test::writeFile(path, content));

    // The check must report the expected state. Its reason must be empty, or contain the row's
    // fragment. A failure prints the actual reason.
    const SettingsFileCheck check = checkSettingsFile(path);
    QCOMPARE(check.state, state);
    QVERIFY2(reason.isEmpty() ? check.reason.isEmpty() : check.reason.contains(reason),
             qPrintable(check.reason));

    // The programs never get settings from a file that is not settings.
    try {
        // Constructing SuiteSettings must agree with the check. For Missing and Readable it
        // succeeds, and with no file the password is the default. For Unreadable it throws
        // FileError, carrying the same reason and a message that embeds the native path and that
        // reason.
        const SuiteSettings settings(programFolder.path());
        QVERIFY2(state != State::Unreadable, "settings from a file that is not settings");
        if (state == State::Missing)
            QCOMPARE(settings.databasePassword(), SuiteSettings::defaultDatabasePassword());
    } catch (const SuiteSettings::FileError& error) {
        QCOMPARE(state, State::Unreadable);
        QCOMPARE(error.reason(), check.reason);
        QCOMPARE(error.message(), u"无法读取设置文件“%1”：%2。请改正或删除该文件后再试。"_s.arg(
                                      QDir::toNativeSeparators(path), check.reason));
    }
}

void TestSuiteSettings::readsTeachersFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    // Null: the default.
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("resultFolder");
    QTest::addColumn<QString>("institution");
    // Every column but content holds an expected value for one getter.
    QTest::addColumn<QString>("word");

    const QString none;
    const std::pair<const char*, QByteArray> teachersFiles[]{
        {"UTF-8", kTeachersFile},
        {"UTF-8 with BOM", kBom + kTeachersFile},
        {"CRLF", withCrlf(kTeachersFile)},
        {"BOM and CRLF", kBom + withCrlf(kTeachersFile)},
    };
    // The same four values must come out of the file whatever BOM or line endings surround them,
    // and no tasks value is set, so word stays the default.
    for (const auto& [name, content] : teachersFiles) {
        QTest::newRow(name) << content << u"学校2026"_s << u"/home/teacher/考试结果"_s
                            << u"第一中学信息技术组"_s << none;
    }
    QTest::newRow("empty") << ""_ba << none << none << none << none;
    // A ';' after a value starts a comment, so the password is only "abc".
    QTest::newRow("comment after a value")
        << "[database]\npassword=abc ; the old one was 618370\n"_ba << u"abc"_s << none << none
        << none;
    // Under CRLF, a command with spaces, slashes and Chinese text must come back whole.
    QTest::newRow("task command") << "[tasks]\r\nword=soffice --writer /srv/作业/word\r\n"_ba
                                  << none << none << none << u"soffice --writer /srv/作业/word"_s;
}

void TestSuiteSettings::readsTeachersFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, password);
    QFETCH(QString, resultFolder);
    QFETCH(QString, institution);
    QFETCH(QString, word);

    const QTemporaryDir programFolder;
    QVERIFY(
        test::writeFile(QDir(programFolder.path()).filePath(SuiteSettings::fileName()), content));
    const SuiteSettings settings(programFolder.path());
    QCOMPARE(settings.databasePassword(),
             password.isNull() ? SuiteSettings::defaultDatabasePassword() : password);
    QCOMPARE(settings.resultFolder(),
             resultFolder.isNull() ? SuiteSettings::defaultResultFolder() : resultFolder);
    // The institution has no default other than an empty string.
    QCOMPARE(settings.institutionName(), institution.isNull() ? QString() : institution);
    QCOMPARE(settings.wordTaskCommand(),
             word.isNull() ? SuiteSettings::defaultWordTaskCommand() : word);
    // No row sets an excel command, so it is always the default.
    QCOMPARE(settings.excelTaskCommand(), SuiteSettings::defaultExcelTaskCommand());
}

void TestSuiteSettings::readsWhatQSettingsReads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("teacher's file") << kBom + withCrlf(kTeachersFile);
    // QSettings' own ways, which every existing korv.ini has been read with.
    QTest::newRow("backslashes and quotes")
        << "[desk]\nresultFolder=C:\\考试结果\n"
           "[tasks]\nword=\"C:\\Program Files\\Office\\winword.exe\" c:\\work\\word\n"_ba;
    QTest::newRow("comma") << "[desk]\ninstitution=一中, 二组\n"_ba;
    QTest::newRow("key outside its section") << "database/password=abc\n[tasks]\nword=x\n"_ba;
    QTest::newRow("section never closed") << "[desk\ninstitution=一中\n"_ba;
    QTest::newRow("continued line") << "[desk]\ninstitution=第一\\\n中学\n"_ba;
}

void TestSuiteSettings::readsWhatQSettingsReads()
{
    QFETCH(QByteArray, content);
    const QTemporaryDir programFolder;
    const QString path = QDir(programFolder.path()).filePath(SuiteSettings::fileName());
    QVERIFY(test::writeFile(path, content));

    // One QSettings per value, as the settings were read before they were kept.
    const auto byQSettings = [&path](const QString& key, const QString& fallback) {
        return QSettings(path, QSettings::IniFormat).value(key, fallback).toString();
    };
    // The expected values use the same defaults that SuiteSettings falls back to, so a key missing
    // from the file compares default against default.
    const QString expected[]{
        byQSettings(u"database/password"_s, SuiteSettings::defaultDatabasePassword()),
        byQSettings(u"desk/resultFolder"_s, SuiteSettings::defaultResultFolder()),
        byQSettings(u"desk/institution"_s, QString()),
        byQSettings(u"tasks/word"_s, SuiteSettings::defaultWordTaskCommand()),
        byQSettings(u"tasks/excel"_s, SuiteSettings::defaultExcelTaskCommand()),
    };
    // SuiteSettings must match QSettings value for value, defaults included.
    const SuiteSettings settings(programFolder.path());
    QCOMPARE(settings.databasePassword(), expected[0]);
    QCOMPARE(settings.resultFolder(), expected[1]);
    QCOMPARE(settings.institutionName(), expected[2]);
    QCOMPARE(settings.wordTaskCommand(), expected[3]);
    QCOMPARE(settings.excelTaskCommand(), expected[4]);
}

void TestSuiteSettings::readsTheFileOnce()
{
    const QTemporaryDir programFolder;
    const QString path = QDir(programFolder.path()).filePath(SuiteSettings::fileName());
    QVERIFY(test::writeFile(path, "[database]\npassword=first\n[desk]\ninstitution=一中\n"));
    // settings is built from the first content before the file is rewritten.
    const SuiteSettings settings(programFolder.path());

    QVERIFY(test::writeFile(path, "[database]\npassword=second\n[desk]\ninstitution=二中\n"));
    // A new SuiteSettings sees the rewrite, which shows that the second content itself is
    // readable.
    QCOMPARE(SuiteSettings(programFolder.path()).databasePassword(), u"second"_s);
    // Kept from the start, not read again: a changed or broken file no longer matters.
    QVERIFY(test::writeFile(
        path, utf16(u"[database]\npassword=third\n"_s, QSysInfo::LittleEndian, true)));
    // The earlier object still reports the first values, even though the file now holds UTF-16
    // that checkSettingsFile refuses.
    QCOMPARE(settings.databasePassword(), u"first"_s);
    QCOMPARE(settings.institutionName(), u"一中"_s);
}

void TestSuiteSettings::monitorLimits_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("silent");
    QTest::addColumn<int>("idle");
    // The defaults come from the class's constants, so each row needs only the values it
    // overrides.
    const int silent = SuiteSettings::kDefaultMonitorSilentSeconds;
    const int idle = SuiteSettings::kDefaultMonitorIdleSeconds;
    QTest::newRow("not set") << "[desk]\ninstitution=一中\n"_ba << silent << idle;
    // Each limit is read on its own: setting one leaves the other at its default, and the order of
    // keys in the section does not matter.
    QTest::newRow("silent set") << "[monitor]\nsilentSeconds=20\n"_ba << 20 << idle;
    QTest::newRow("idle set") << "[monitor]\nidleSeconds=600\n"_ba << silent << 600;
    QTest::newRow("both set") << "[monitor]\nidleSeconds=90\nsilentSeconds=45\n"_ba << 45 << 90;
    // Spaces around a number are ignored.
    QTest::newRow("blanks around")
        << "[monitor]\nsilentSeconds= 300 \nidleSeconds= 120 \n"_ba << 300 << 120;
    // Zero, negative numbers, numbers with units and fractions all fall back to the default,
    // rather than being clamped or rounded.
    QTest::newRow("zero") << "[monitor]\nsilentSeconds=0\nidleSeconds=0\n"_ba << silent << idle;
    QTest::newRow("negative") << "[monitor]\nsilentSeconds=-5\nidleSeconds=-5\n"_ba << silent
                              << idle;
    QTest::newRow("minutes in words")
        << "[monitor]\nsilentSeconds=3分钟\nidleSeconds=5分钟\n"_ba << silent << idle;
    QTest::newRow("fraction") << "[monitor]\nsilentSeconds=1.5\nidleSeconds=2.5\n"_ba << silent
                              << idle;
}

void TestSuiteSettings::monitorLimits()
{
    QFETCH(QByteArray, content);
    QFETCH(int, silent);
    QFETCH(int, idle);
    const QTemporaryDir programFolder;
    QVERIFY(
        test::writeFile(QDir(programFolder.path()).filePath(SuiteSettings::fileName()), content));
    const SuiteSettings settings(programFolder.path());
    QCOMPARE(settings.monitorSilentSeconds(), silent);
    QCOMPARE(settings.monitorIdleSeconds(), idle);
}

QTEST_MAIN(TestSuiteSettings)
#include "tst_suitesettings.moc"
