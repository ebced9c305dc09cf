/*
 * Checks the exact strings the answering screens show for a question, its options and hints, its
 * key, and a paper's summary. Expected texts use carriage returns as line breaks, and the
 * data-driven cases pin down spacing that depends on the question type and on whether the text is
 * shown from the answer sheet.
 */
#include "core/PaperSettings.h"
#include "desk/answering/QuestionTexts.h"
#include "tests/support/PaperCounts.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::desk;

// These declarations let QuestionType and PaperSettings serve as QTest data columns below.
Q_DECLARE_METATYPE(korv::store::QuestionType)
Q_DECLARE_METATYPE(korv::core::PaperSettings)

class TestQuestionTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void questionTexts();
    void keyText_data();
    void keyText();
    void paperSummary_data();
    void paperSummary();
};

void TestQuestionTexts::questionTexts()
{
    // The question number is followed by two carriage returns and then the question text, which
    // may be empty.
    QCOMPARE(subjectText(12, u"下列哪个是输入设备？"_s), u"第12题：\r\r下列哪个是输入设备？"_s);
    QCOMPARE(subjectText(1, QString()), u"第1题：\r\r"_s);
    QCOMPARE(subjectText(100, u"x"_s), u"第100题：\r\rx"_s);
    QCOMPARE(unreadableQuestionText(u"disk I/O error"_s),
             u"（无法从题库读取本题：disk I/O error。请与监考老师联系。）"_s);
    // The option index picks the letter from A upward, followed by two spaces and the option's
    // text; index 4 gives E even with no text.
    QCOMPARE(optionCaption(0, u"键盘"_s), u"A.  键盘"_s);
    QCOMPARE(optionCaption(3, u"显示器"_s), u"D.  显示器"_s);
    QCOMPARE(optionCaption(4, QString()), u"E.  "_s);
    QCOMPARE(hintText(QuestionType::SingleChoice), u"\r  单项选择题选项："_s);
    QCOMPARE(hintText(QuestionType::MultipleChoice), u"\r  多项选择题选项："_s);
    QCOMPARE(hintText(QuestionType::TrueFalse), u"\r  判断题选项："_s);
    // The fill-in hint alone opens with two carriage returns instead of one.
    QCOMPARE(hintText(QuestionType::FillIn), u"\r\r  请输入填空项："_s);
    QCOMPARE(trueFalseCaption(0, false), u"正确"_s);
    QCOMPARE(trueFalseCaption(1, false), u"错误"_s);
    // The second argument puts a space between the two characters of each caption.
    QCOMPARE(trueFalseCaption(0, true), u"正 确"_s);
    QCOMPARE(trueFalseCaption(1, true), u"错 误"_s);
}

void TestQuestionTexts::keyText_data()
{
    QTest::addColumn<QuestionType>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fromAnswerSheet");
    QTest::addColumn<QString>("expected");

    // Choice and true/false keys are indented by seven spaces whether or not they come from the
    // answer sheet.
    QTest::newRow("single") << QuestionType::SingleChoice << u"B"_s << false
                            << u"正确答案：\r\r       B"_s;
    QTest::newRow("single from the sheet")
        << QuestionType::SingleChoice << u"B"_s << true << u"正确答案：\r\r       B"_s;
    QTest::newRow("multiple") << QuestionType::MultipleChoice << u"ACD"_s << false
                              << u"正确答案：\r\r       ACD"_s;
    QTest::newRow("true/false from the sheet")
        << QuestionType::TrueFalse << u"Y"_s << true << u"正确答案：\r\r       Y"_s;
    // A fill-in key is not indented on the question screen.
    QTest::newRow("fill-in") << QuestionType::FillIn << u"北京"_s << false
                             << u"正确答案：\r\r北京"_s;
    // From the answer sheet the same fill-in key gets one leading space.
    QTest::newRow("fill-in from the sheet")
        << QuestionType::FillIn << u"北京"_s << true << u"正确答案：\r\r 北京"_s;
    // A fill-in key holding several accepted answers on separate lines shows them joined by a
    // slash with a space on each side.
    QTest::newRow("fill-in accepting two") << QuestionType::FillIn << u"CPU\n中央处理器"_s << false
                                           << u"正确答案：\r\rCPU / 中央处理器"_s;
}

void TestQuestionTexts::keyText()
{
    QFETCH(QuestionType, type);
    QFETCH(QString, key);
    QFETCH(bool, fromAnswerSheet);
    QFETCH(QString, expected);
    QCOMPARE(korv::desk::keyText(type, key, fromAnswerSheet), expected);
}

void TestQuestionTexts::paperSummary_data()
{
    QTest::addColumn<PaperSettings>("paper");
    QTest::addColumn<QString>("expected");

    // The total is the sum of the four counts, 12 + 5 + 10 + 100 = 127, and each count follows its
    // type label after two spaces.
    QTest::newRow("all types")
        << test::paperCounts(12, 5, 10, 100)
        << u"\r   共 127 题\r\r  单选题:  12\r\r  多选题:  5\r\r  是非题:  10\r\r  填空题:  100"_s;
    QTest::newRow("singles only")
        << test::paperCounts(5, 0, 0, 0)
        << u"\r   共 5 题\r\r  单选题:  5\r\r  多选题:  0\r\r  是非题:  0\r\r  填空题:  0"_s;
}

void TestQuestionTexts::paperSummary()
{
    QFETCH(PaperSettings, paper);
    QFETCH(QString, expected);
    QCOMPARE(paperSummaryText(paper), expected);
}

QTEST_GUILESS_MAIN(TestQuestionTexts)
#include "tst_questiontexts.moc"
