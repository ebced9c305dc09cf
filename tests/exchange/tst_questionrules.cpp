/*
 * Checks the rules that read names and answers and that settle imported questions.
 * questionTypeNamed and typeDigit map type names to the digits 1 to 4, and normalisedLetters and
 * trueFalseKey turn answers into keys. settleQuestion trims a question and either rewrites its key
 * or returns the text refusing it, and fieldLengthRefusal bounds question texts at 10000
 * characters. formatNamed and formatOfPath find file formats, and decodedText turns file bytes
 * into text across encodings. Each case is a data row whose expected text must match exactly.
 */
#include "exchange/QuestionFile.h"
#include "exchange/QuestionRules.h"
#include "exchange/TextDecoding.h"

#include <QStringEncoder>
#include <QTest>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv {

class TestQuestionRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeNames_data();
    void typeNames();
    void letters_data();
    void letters();
    void trueFalse_data();
    void trueFalse();
    void settling_data();
    void settling();
    void overlongTexts_data();
    void overlongTexts();
    void formatsByNameAndExtension();
    void textEncodings_data();
    void textEncodings();
};

void TestQuestionRules::typeNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digit"); // 0: not a type

    QTest::newRow("单选题") << u"单选题"_s << 1;
    QTest::newRow("单选 with blanks") << u" 单选 "_s << 1;
    QTest::newRow("单项选择题") << u"单项选择题"_s << 1;
    QTest::newRow("多选") << u"多选"_s << 2;
    QTest::newRow("不定项选择题") << u"不定项选择题"_s << 2;
    QTest::newRow("是非题") << u"是非题"_s << 3;
    QTest::newRow("判断") << u"判断"_s << 3;
    QTest::newRow("填空题") << u"填空题"_s << 4;
    // Digits name types too, but only 1 to 4.
    QTest::newRow("digit 4") << u"4"_s << 4;
    QTest::newRow("digit 5") << u"5"_s << 0;
    QTest::newRow("选择题 is ambiguous") << u"选择题"_s << 0;
    QTest::newRow("empty") << QString() << 0;
}

void TestQuestionRules::typeNames()
{
    QFETCH(QString, text);
    QFETCH(int, digit);
    const auto type = questionTypeNamed(text);
    // A missing type compares as digit 0, and a found type's name must read back to the same type.
    QCOMPARE(type ? typeDigit(*type) : 0, digit);
    if (type)
        QCOMPARE(questionTypeNamed(questionTypeName(*type)), type);
}

void TestQuestionRules::letters_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("letters");

    // Letters come back uppercase, sorted and without repeats, with separators, blanks and
    // full-width forms dropped. Any other character, as in a word or a digit, gives an empty
    // result.
    QTest::newRow("comma") << u"A,C"_s << u"AC"_s;
    QTest::newRow("reversed") << u"CA"_s << u"AC"_s;
    QTest::newRow("lower with blank") << u"a c"_s << u"AC"_s;
    QTest::newRow("Chinese separators") << u"B、D，A"_s << u"ABD"_s;
    QTest::newRow("full-width letters") << u"ＢＣ"_s << u"BC"_s;
    QTest::newRow("repeated") << u"AAB"_s << u"AB"_s;
    // Letters past E are kept here; settleQuestion is what refuses them.
    QTest::newRow("beyond E kept") << u"AF"_s << u"AF"_s;
    QTest::newRow("a word") << u"A和C"_s << QString();
    QTest::newRow("digit") << u"1"_s << QString();
}

void TestQuestionRules::letters()
{
    QFETCH(QString, answer);
    QFETCH(QString, letters);
    QCOMPARE(normalisedLetters(answer), letters);
}

void TestQuestionRules::trueFalse_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("key");

    // Words for true give Y and words for false give N, whatever their case or surrounding blanks.
    // A choice letter counts as neither.
    for (const QString& yes : {u"对"_s, u"正确"_s, u"√"_s, u"T"_s, u"y"_s, u"True"_s, u" 是 "_s})
        QTest::addRow("yes %s", qPrintable(yes)) << yes << u"Y"_s;
    for (const QString& no : {u"错"_s, u"错误"_s, u"×"_s, u"f"_s, u"N"_s, u"false"_s, u"否"_s})
        QTest::addRow("no %s", qPrintable(no)) << no << u"N"_s;
    QTest::newRow("unknown") << u"也许"_s << QString();
    QTest::newRow("letter A") << u"A"_s << QString();
}

void TestQuestionRules::trueFalse()
{
    QFETCH(QString, answer);
    QFETCH(QString, key);
    QCOMPARE(trueFalseKey(answer), key);
}

void TestQuestionRules::settling_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("settledKey"); // empty when refused
    QTest::addColumn<QString>("refusal");    // empty when settled

    const QStringList four = {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s};
    // Keys are trimmed and uppercased, and refusals quote the answer or name the option at fault.
    QTest::newRow("single") << 1 << four << u" b "_s << u"B"_s << QString();
    QTest::newRow("single two letters")
        << 1 << four << u"AB"_s << QString()
        << u"单选题的答案必须是A、B、C、D中的一个字母，而不是“AB”"_s;
    // E is not a letter single choice allows, so it gets the letter message rather than the
    // empty-option one.
    QTest::newRow("single E") << 1 << four << u"E"_s << QString()
                              << u"单选题的答案必须是A、B、C、D中的一个字母，而不是“E”"_s;
    QTest::newRow("single five options") << 1 << (four + QStringList{u"戊"_s}) << u"A"_s
                                         << QString() << u"单选题最多四个选项（A～D）"_s;
    // C is a letter single choice allows, but this question has only two options.
    QTest::newRow("single empty option named")
        << 1 << QStringList{u"甲"_s, u"乙"_s} << u"C"_s << QString() << u"答案“C”含有空选项C"_s;
    QTest::newRow("no answer") << 1 << four << u"  "_s << QString() << u"没有答案"_s;
    QTest::newRow("not letters") << 1 << four << u"第二个"_s << QString()
                                 << u"答案“第二个”不是选项字母"_s;
    QTest::newRow("one option") << 1 << QStringList{u"甲"_s} << u"A"_s << QString()
                                << u"选择题至少需要两个选项"_s;
    // An empty option before a filled one is refused even though the key doesn't use it.
    QTest::newRow("gap in options") << 2 << QStringList{u"甲"_s, QString(), u"丙"_s} << u"AC"_s
                                    << QString() << u"选项B为空，其后的选项却有内容"_s;
    QTest::newRow("multiple") << 2 << four << u"d,a"_s << u"AD"_s << QString();
    QTest::newRow("multiple empty option")
        << 2 << four << u"AE"_s << QString() << u"答案“AE”含有空选项E"_s;
    // AE names an empty slot, while G lies past the five slots, so each gets its own message.
    QTest::newRow("multiple beyond E")
        << 2 << four << u"AG"_s << QString() << u"答案中的字母G超出了A～E"_s;
    QTest::newRow("true/false") << 3 << QStringList() << u"√"_s << u"Y"_s << QString();
    QTest::newRow("true/false unknown") << 3 << QStringList() << u"A"_s << QString()
                                        << u"判断题的答案“A”无法识别，应为“对”或“错”"_s;
    QTest::newRow("fill-in trimmed")
        << 4 << QStringList() << u"  中央处理器 "_s << u"中央处理器"_s << QString();
}

void TestQuestionRules::settling()
{
    QFETCH(int, digit);
    QFETCH(QStringList, options);
    QFETCH(QString, key);
    QFETCH(QString, settledKey);
    QFETCH(QString, refusal);

    ImportedQuestion question;
    question.type = static_cast<QuestionType>(digit);
    question.content = u" 题目 "_s;
    question.key = key;
    // Options fill the slots from A, and slots past the list stay empty.
    for (int i = 0; i < options.size(); ++i)
        question.options[static_cast<std::size_t>(i)] = options[i];

    const std::optional<QString> reason = settleQuestion(question);
    QCOMPARE(reason.value_or(QString()), refusal);
    // Only a settled question is checked for its rewritten key and trimmed content.
    if (refusal.isEmpty()) {
        QCOMPARE(question.key, settledKey);
        QCOMPARE(question.content, u"题目"_s);
    }
}

void TestQuestionRules::overlongTexts_data()
{
    QTest::addColumn<int>("digit");
    QTest::addColumn<int>("contentLength");
    QTest::addColumn<int>("optionBLength");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("refusal"); // empty when settled

    // 10000 characters is the limit for the content and for each option; one more is refused, with
    // the length stated.
    QTest::newRow("text at the limit") << 1 << 10'000 << 1 << u"A"_s << QString();
    QTest::newRow("text one over")
        << 1 << 10'001 << 1 << u"A"_s << u"题目文字有10001个字符，超过了10000个字符的上限"_s;
    QTest::newRow("option at the limit") << 2 << 1 << 10'000 << u"AB"_s << QString();
    QTest::newRow("option one over")
        << 2 << 1 << 10'001 << u"AB"_s << u"选项B有10001个字符，超过了10000个字符的上限"_s;
    // Told before the missing key, so the question shown as refused is cut to the limit.
    QTest::newRow("option one over, no key")
        << 2 << 1 << 10'001 << QString() << u"选项B有10001个字符，超过了10000个字符的上限"_s;
    // A fill-in question drops its options.
    QTest::newRow("fill-in, long option column") << 4 << 1 << 10'001 << u"答案"_s << QString();
    // A 15000000-character text is refused by its length just the same.
    QTest::newRow("15 MB of text") << 4 << 15'000'000 << 0 << u"答案"_s
                                   << u"题目文字有15000000个字符，超过了10000个字符的上限"_s;
}

void TestQuestionRules::overlongTexts()
{
    QFETCH(int, digit);
    QFETCH(int, contentLength);
    QFETCH(int, optionBLength);
    QFETCH(QString, key);
    QFETCH(QString, refusal);

    ImportedQuestion question;
    question.type = static_cast<QuestionType>(digit);
    // Blanks around a text are not counted: they are trimmed before it is stored.
    question.content = u"  "_s + QString(contentLength, u'题') + u"\n"_s;
    question.options = {u"甲"_s, QString(optionBLength, u'乙'), u"丙"_s, {}, {}};
    question.key = key;

    const std::optional<QString> reason = settleQuestion(question);
    QCOMPARE(reason.value_or(QString()), refusal);
    // Whether the question is settled or refused, its content and option B end no longer than the
    // limit.
    QVERIFY(question.content.size() <= 10'000);
    QVERIFY(question.options[1].size() <= 10'000);
    // On its own, fieldLengthRefusal must refuse exactly the lengths above 10000, for the content
    // and for option B.
    for (QuestionField field : {QuestionField::Content, QuestionField::SelectB}) {
        const int length = field == QuestionField::Content ? contentLength : optionBLength;
        QCOMPARE(fieldLengthRefusal(field, QString(length, u'x')).has_value(), length > 10'000);
    }
    // The chapter and the key are not question texts.
    QVERIFY(!fieldLengthRefusal(QuestionField::Section, QString(10'001, u'x')));
}

void TestQuestionRules::formatsByNameAndExtension()
{
    // Format names match regardless of case, and doc names no format.
    QCOMPARE(formatNamed(u"XLSX"), QuestionFileFormat::Xlsx);
    QCOMPARE(formatNamed(u"aiken"), QuestionFileFormat::Aiken);
    QCOMPARE(formatNamed(u"doc"), std::nullopt);
    QCOMPARE(formatOfPath(u"/tmp/题库.CSV"_s), QuestionFileFormat::Csv);
    // Extensions match regardless of case. .txt means WordText, Aiken has a name but no extension,
    // and a path without an extension gives no format.
    QCOMPARE(formatOfPath(u"questions.txt"_s), QuestionFileFormat::WordText);
    QCOMPARE(formatOfPath(u"questions.gift"_s), QuestionFileFormat::Gift);
    QCOMPARE(formatOfPath(u"questions.aiken"_s), std::nullopt);
    QCOMPARE(formatOfPath(u"questions"_s), std::nullopt);
    // The name of each of these six formats must read back to the same format.
    for (QuestionFileFormat format :
         {QuestionFileFormat::Xlsx, QuestionFileFormat::Xls, QuestionFileFormat::Csv,
          QuestionFileFormat::WordText, QuestionFileFormat::Gift, QuestionFileFormat::Aiken})
        QCOMPARE(formatNamed(formatName(format)), format);
}

void TestQuestionRules::textEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");

    // One text, with full-width punctuation, a full-width blank and CRLF, is encoded several ways.
    // Each readable form must decode to exactly this text, with any BOM removed.
    const QString text = u"1、下列设备中，属于输入设备的是（　）。\r\n答案：D"_s;
    QStringEncoder gb18030("GB18030");
    // GB18030 depends on the encodings Qt supports, so the test fails here rather than build a row
    // with an invalid encoder.
    QVERIFY(gb18030.isValid());
    QStringEncoder utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-8") << text.toUtf8() << true;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF" + text.toUtf8()) << true;
    QTest::newRow("GB18030") << QByteArray(gb18030(text)) << true;
    QTest::newRow("UTF-16 with BOM") << QByteArray("\xFF\xFE" + QByteArray(utf16(text))) << true;
    // The length is given because the bytes hold zeros, which would otherwise end the array early.
    QTest::newRow("binary") << QByteArray("PK\x03\x04\0\0", 6) << false;
    QTest::newRow("broken GB18030") << QByteArray("\x81\x30\x81") << false;
}

void TestQuestionRules::textEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    // Bytes that aren't text in any accepted encoding give no value at all rather than garbled
    // text.
    const std::optional<QString> text = decodedText(bytes);
    QCOMPARE(text.has_value(), readable);
    if (readable)
        QCOMPARE(*text, u"1、下列设备中，属于输入设备的是（　）。\r\n答案：D"_s);
}

} // namespace korv

QTEST_GUILESS_MAIN(korv::TestQuestionRules)
#include "tst_questionrules.moc"
