#include "core/AnswerRules.h"
#include "desk/flow/PaperAssembly.h"
#include "desk/maintenance/Frm_Print.h"
#include "desk/maintenance/PaperPrint.h"
#include "desk/state/DeskState.h"
#include "desk/state/QuestionBank.h"
#include "store/QuestionTable.h"
#include "store/SettingsRecord.h"
#include "tests/support/BankFixture.h"
#include "tests/support/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>

using namespace Qt::Literals::StringLiterals;
using namespace korv;
using namespace korv::store;
using namespace korv::core;
using namespace korv::transfer;
using namespace korv::desk;
using namespace korv::bank;
using namespace korv::test;

namespace {

// The 18 mm side margins are 35 pixels at the 50 dpi the pages are rendered at; a
// little less, for the smoothing of glyph edges.
constexpr int kMarginPixels = 30;

// What a PDF shows, read back by poppler's tools as a reader of the printout would.
struct Rendered
{
    int pageCount = 0;    // as pdfinfo reports it
    QStringList pages;    // pdftotext -layout, one text per page
    QList<QImage> images; // pdftoppm at 50 dpi, one per page
};

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << "failed:" << process.readAllStandardError();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

Rendered render(const QString& pdf)
{
    Rendered rendered;
    const QRegularExpressionMatch pages =
        QRegularExpression(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption)
            .match(run(u"pdfinfo"_s, {pdf}));
    rendered.pageCount = pages.hasMatch() ? pages.captured(1).toInt() : -1;

    // Every page ends in a form feed, so the text after the last one is empty.
    rendered.pages = run(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}).split(u'\f');
    if (!rendered.pages.isEmpty() && rendered.pages.constLast().trimmed().isEmpty())
        rendered.pages.removeLast();

    const QString prefix = pdf + u"-page"_s;
    run(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"50"_s, pdf, prefix});
    const QFileInfo prefixInfo(prefix);
    const QDir folder = prefixInfo.dir();
    for (const QString& png :
         folder.entryList({prefixInfo.fileName() + u"-*.png"_s}, QDir::Files, QDir::Name))
        rendered.images.append(QImage(folder.filePath(png)));
    return rendered;
}

QString withoutBlanks(QString text)
{
    // The full-width blank of "（　）" too, which pdftotext gives back as plain ones.
    static const QRegularExpression blanks(u"\\s+"_s,
                                           QRegularExpression::UseUnicodePropertiesOption);
    return text.remove(blanks);
}

// A question number that begins a line at the left margin; the lines a question's
// text wraps onto are indented, and so are its options.
const QRegularExpression& questionStart()
{
    static const QRegularExpression start(u"^(\\d+)\\. "_s, QRegularExpression::MultilineOption);
    return start;
}

// The question numbers, in reading order.
QList<int> questionNumbers(const QString& page)
{
    QList<int> numbers;
    for (const QRegularExpressionMatch& match : questionStart().globalMatch(page))
        numbers.append(match.captured(1).toInt());
    return numbers;
}

// Each question as printed, blanks taken out, by its number: from the number that
// begins its first line to the next such number.
QMap<int, QString> questionBlocks(const QString& pages)
{
    QMap<int, QString> blocks;
    QList<QRegularExpressionMatch> starts;
    for (const QRegularExpressionMatch& match : questionStart().globalMatch(pages))
        starts.append(match);
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype from = starts[i].capturedEnd();
        const qsizetype to = i + 1 < starts.size() ? starts[i + 1].capturedStart() : pages.size();
        blocks.insert(starts[i].captured(1).toInt(), withoutBlanks(pages.mid(from, to - from)));
    }
    return blocks;
}

QList<int> oneTo(int n)
{
    QList<int> numbers(n);
    std::iota(numbers.begin(), numbers.end(), 1);
    return numbers;
}

// The keys of the answer page, by question number.
QMap<int, QString> keysOn(const QString& page)
{
    QMap<int, QString> keys;
    static const QRegularExpression entry(u"(\\d+)\\.\\s+(\\S+)"_s);
    for (const QRegularExpressionMatch& match : entry.globalMatch(page))
        keys.insert(match.captured(1).toInt(), match.captured(2));
    return keys;
}

// The key the answer pages give question `number` of a paper of the demo's counts
// (10, 5, 5, 5): a true/false key in the words of the paper's boxes.
QString printedKeyOf(int number, const QString& bankKey)
{
    if (number < 16 || number > 20)
        return bankKey;
    if (bankKey == u"Y"_s)
        return u"正确"_s;
    return bankKey == u"N"_s ? u"错误"_s : bankKey;
}

// No ink in the side margins of any page: whatever is printed stays within its lines.
bool marginsBlank(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < kMarginPixels; ++x) {
            if (qGray(image.pixel(x, y)) < 250 ||
                qGray(image.pixel(image.width() - 1 - x, y)) < 250)
                return false;
        }
    }
    return true;
}

QString fixedText(const QString& seed, int length)
{
    QString text;
    while (text.size() < length)
        text += seed;
    return text.left(length);
}

// A paper of `count` single-choice questions; question n ends in 第n题完 and its
// last option reads 第n题选项D.
PrintedPaper singleChoicePaper(int count, const std::function<QString(int)>& content)
{
    PrintedPaper paper{u"分页测试"_s, u"第1套试卷"_s, {count, 0, 0, 0}, {2, 0, 0, 0}, {}};
    for (int n = 1; n <= count; ++n) {
        Question question;
        question.Content = content(n) + u"第%1题完"_s.arg(n);
        question.SubjectKey = u"A"_s;
        for (int k = 0; k < 4; ++k)
            question.select[k] = u"第%1题选项%2"_s.arg(n).arg(QChar(u'A' + k));
        paper.questions.append(question);
    }
    return paper;
}

} // namespace

class TestPaperPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void teachersCopyOfTheDemoPaper();
    void bothCopiesComeFromOneDraw_data();
    void bothCopiesComeFromOneDraw();
    void trueFalseKeysInTheWordsOfTheBoxes_data();
    void trueFalseKeysInTheWordsOfTheBoxes();
    void copiesAreNamedAsAPair_data();
    void copiesAreNamedAsAPair();
    void shuffledOptionsPrintWithKeysInTheirLetters();
    void longTextsWrapWithinTheMargins();
    void optionsWithoutTextAreLeftOut();
    void noQuestionRunsOverAPageEnd();
    void questionLongerThanAPageLosesNoLine();
    void randomPaperLeavesTheBankAsItWas();
    void refusalsWriteNoFile_data();
    void refusalsWriteNoFile();
    void unwritableKeysLeaveThePaperAsItWas();

    void choiceWindowSaysWhatWasChosen_data();
    void choiceWindowSaysWhatWasChosen();
    void choiceWindowCancelledChoosesNothing();

private:
    // The demo bank, opened as the desk opens it.
    void openDemoBank();
    QString writePdf(const PrintedPaper& paper, bool withKeys, const QString& name);
    // Prints `paper` of the demo bank once, to a pair named after 试卷.pdf.
    PrintFiles printDemo(int paper);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QuestionBank> m_bank;
    DeskState m_opened;
};

void TestPaperPrint::init()
{
    m_bank.reset();
    m_opened = {};
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestPaperPrint::openDemoBank()
{
    const QString path =
        writeBank(m_folder->path(), demoBankContent(QString(), m_folder->path(), QString()));
    m_bank = std::make_unique<QuestionBank>(openQuestionBank(path, suiteKey(), m_opened));
}

PrintFiles TestPaperPrint::printDemo(int paper)
{
    const PrintFiles files = printFilesFor(m_folder->filePath(u"计算机-试卷.pdf"_s));
    if (const std::optional<QString> failure =
            printPaper(*m_bank, m_opened.bankCount, {paper}, files))
        qWarning() << *failure;
    return files;
}

QString TestPaperPrint::writePdf(const PrintedPaper& paper, bool withKeys, const QString& name)
{
    const QString path = m_folder->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(paperPdf(paper, withKeys)) <= 0)
        return {};
    return path;
}

void TestPaperPrint::teachersCopyOfTheDemoPaper()
{
    openDemoBank();
    const QString pdf = printDemo(1).answers;
    // The questions the desk gives as paper 1.
    const CandidatePaper expected = assembleFixedPaper(m_bank->database(), 1, m_opened.bankCount,
                                                       m_opened.paperSettings.perType());
    const QList<Question> bank = listQuestions(m_bank->database());
    QList<Question> questions;
    for (const std::int32_t locator : expected.slotLocator)
        questions.append(bank.at(bankPosition(locator, m_opened.bankCount) - 1));
    QCOMPARE(questions.size(), 25);

    const Rendered rendered = render(pdf);
    QVERIFY(rendered.pageCount >= 2);
    QCOMPARE(rendered.pages.size(), rendered.pageCount);
    QCOMPARE(rendered.images.size(), rendered.pageCount);
    for (int page = 0; page < rendered.pageCount; ++page) {
        // pdftotext closes up the blanks between the foot's words.
        QVERIFY2(withoutBlanks(rendered.pages[page])
                     .endsWith(withoutBlanks(pageFootText(page + 1, rendered.pageCount))),
                 qPrintable(rendered.pages[page]));
        // A4 portrait, 210 × 297 mm, at 50 dpi.
        QVERIFY(qAbs(rendered.images[page].width() - 210 / 25.4 * 50) <= 1);
        QVERIFY(qAbs(rendered.images[page].height() - 297 / 25.4 * 50) <= 1);
    }

    QVERIFY(rendered.pages.first().contains(u"计算机基础模拟考试"_s));
    QVERIFY(rendered.pages.first().contains(u"第1套试卷"_s));
    QVERIFY(rendered.pages.first().contains(u"姓名："_s));
    QVERIFY(rendered.pages.first().contains(u"学号："_s));

    // The answer keys stand alone on the last page.
    const QString keyPage = rendered.pages.constLast();
    QVERIFY(keyPage.contains(u"参考答案"_s));
    QString questionPages;
    for (int page = 0; page + 1 < rendered.pageCount; ++page) {
        QVERIFY(!rendered.pages[page].contains(u"参考答案"_s));
        questionPages += rendered.pages[page];
    }

    QCOMPARE(questionNumbers(questionPages), oneTo(25));
    // Each type's heading with its count and marks, in the order of the paper.
    qsizetype from = 0;
    for (const QString& heading : {u"一、单选题（共 10 题，每题 2 分，共 20 分）"_s,
                                   u"二、多选题（共 5 题，每题 2 分，共 10 分）"_s,
                                   u"三、是非题（共 5 题，每题 2 分，共 10 分）"_s,
                                   u"四、填空题（共 5 题，每题 2 分，共 10 分）"_s}) {
        const qsizetype at = questionPages.indexOf(heading, from);
        QVERIFY2(at >= 0, qPrintable(heading));
        from = at;
    }
    // Under its number each question's whole text, then its options.
    const QMap<int, QString> blocks = questionBlocks(questionPages);
    for (int n = 0; n < questions.size(); ++n) {
        const QString& block = blocks[n + 1];
        QVERIFY2(block.startsWith(withoutBlanks(questions[n].Content)), qPrintable(block));
        qsizetype at = 0;
        for (const QString& option : questions[n].select) {
            at = block.indexOf(withoutBlanks(option), at);
            QVERIFY2(at >= 0, qPrintable(option));
        }
    }

    const QMap<int, QString> keys = keysOn(keyPage);
    QCOMPARE(keys.size(), questions.size());
    for (int n = 0; n < questions.size(); ++n)
        QCOMPARE(keys.value(n + 1), printedKeyOf(n + 1, questions[n].SubjectKey));
}

void TestPaperPrint::bothCopiesComeFromOneDraw_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("shuffled");
    // The demo bank has three fixed papers; the fourth entry is the random one.
    QTest::newRow("fixed paper") << 2 << false;
    QTest::newRow("fixed paper, questions and options shuffled") << 2 << true;
    QTest::newRow("random paper") << 4 << false;
    QTest::newRow("random paper, questions and options shuffled") << 4 << true;
}

// One print writes the candidates' copy and the teacher's, and the teacher's is the
// same paper page for page, followed by its keys. Each draw of a random or shuffled
// paper differs, so only one draw for both keeps the keys those of the paper handed out.
void TestPaperPrint::bothCopiesComeFromOneDraw()
{
    QFETCH(int, paper);
    QFETCH(bool, shuffled);
    openDemoBank();
    QVERIFY(writePaperCounts(m_bank->database(), 10, 5, 5, {false, shuffled, shuffled}));
    const PrintFiles files = printDemo(paper);
    const Rendered candidates = render(files.paper);
    const Rendered teachers = render(files.answers);

    QVERIFY(candidates.pageCount >= 1);
    QCOMPARE(candidates.pageCount, teachers.pageCount - 1);
    // Page for page the same questions; only the count of pages at the foot differs.
    for (int page = 0; page < candidates.pageCount; ++page) {
        const QString expected =
            withoutBlanks(teachers.pages[page])
                .replace(withoutBlanks(pageFootText(page + 1, teachers.pageCount)),
                         withoutBlanks(pageFootText(page + 1, candidates.pageCount)));
        QCOMPARE(withoutBlanks(candidates.pages[page]), expected);
    }
    for (const QString& page : candidates.pages)
        QVERIFY(!page.contains(u"参考答案"_s));
    QVERIFY(teachers.pages.constLast().contains(u"参考答案"_s));

    // The true/false keys are those of the questions printed under their numbers.
    const QList<Question> bank = listQuestions(m_bank->database());
    const QMap<int, QString> blocks = questionBlocks(candidates.pages.join(QString()));
    const QMap<int, QString> keys = keysOn(teachers.pages.constLast());
    QCOMPARE(blocks.keys(), oneTo(25));
    QCOMPARE(keys.keys(), oneTo(25));
    for (int n = 16; n <= 20; ++n) {
        const auto question = std::find_if(bank.cbegin(), bank.cend(), [&](const Question& q) {
            return q.subjectid.startsWith(u'3') && blocks[n].startsWith(withoutBlanks(q.Content));
        });
        QVERIFY2(question != bank.cend(), qPrintable(blocks[n]));
        QCOMPARE(keys.value(n), printedKeyOf(n, question->SubjectKey));
    }
}

void TestPaperPrint::trueFalseKeysInTheWordsOfTheBoxes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("printed");
    QTest::newRow("true") << 3 << u"Y"_s << u"正确"_s;
    QTest::newRow("false") << 3 << u"N"_s << u"错误"_s;
    // Read as the scoring reads a key: case and outer blanks do not count.
    QTest::newRow("true in lower case") << 3 << u"y"_s << u"正确"_s;
    QTest::newRow("false with blanks") << 3 << u" N "_s << u"错误"_s;
    // A key no answer can match is shown as it is, so the teacher sees it is wrong.
    QTest::newRow("true/false key of neither") << 3 << u"T"_s << u"T"_s;
    QTest::newRow("single choice") << 1 << u"N"_s << u"N"_s;
    QTest::newRow("multiple choice") << 2 << u"ACD"_s << u"ACD"_s;
    QTest::newRow("fill-in Y stays") << 4 << u"Y"_s << u"Y"_s;
    QTest::newRow("fill-in, accepted answers joined")
        << 4 << u"CPU\n中央处理器\n处理器"_s << u"CPU / 中央处理器 / 处理器"_s;
    QTest::newRow("fill-in of a bank made before, as it is")
        << 4 << u"CPU / 中央处理器"_s << u"CPU / 中央处理器"_s;
}

void TestPaperPrint::trueFalseKeysInTheWordsOfTheBoxes()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(QString, printed);
    QCOMPARE(printedKey(static_cast<QuestionType>(type), key), printed);
}

void TestPaperPrint::copiesAreNamedAsAPair_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("answers");
    QTest::newRow("as proposed") << u"/卷/计算机-试卷.pdf"_s << u"/卷/计算机-试卷.pdf"_s
                                 << u"/卷/计算机-答案.pdf"_s;
    QTest::newRow("no extension") << u"/卷/计算机-试卷"_s << u"/卷/计算机-试卷.pdf"_s
                                  << u"/卷/计算机-答案.pdf"_s;
    QTest::newRow("a name of one's own")
        << u"/卷/期中.pdf"_s << u"/卷/期中.pdf"_s << u"/卷/期中-答案.pdf"_s;
    QTest::newRow("a dot in the name")
        << u"/卷/2024.1-试卷.PDF"_s << u"/卷/2024.1-试卷.PDF"_s << u"/卷/2024.1-答案.PDF"_s;
    // Never the same file as the paper, whatever it is called.
    QTest::newRow("named like the keys")
        << u"/卷/期中-答案.pdf"_s << u"/卷/期中-答案.pdf"_s << u"/卷/期中-答案-答案.pdf"_s;
}

void TestPaperPrint::copiesAreNamedAsAPair()
{
    QFETCH(QString, chosen);
    QFETCH(QString, paper);
    QFETCH(QString, answers);
    QCOMPARE(printFilesFor(chosen), (PrintFiles{paper, answers}));
    QCOMPARE(proposedPaperFileName(u"计算机基础模拟考试"_s), u"计算机基础模拟考试-试卷.pdf"_s);
    QCOMPARE(proposedPaperFileName(u"期中/期末: A*B?"_s), u"期中_期末_ A_B_-试卷.pdf"_s);
}

void TestPaperPrint::shuffledOptionsPrintWithKeysInTheirLetters()
{
    openDemoBank();
    QVERIFY(writePaperCounts(m_bank->database(), 10, 5, 5, {false, false, true}));
    const QString pdf = printDemo(1).answers;
    const CandidatePaper paper = assembleFixedPaper(m_bank->database(), 1, m_opened.bankCount,
                                                    m_opened.paperSettings.perType());
    const QList<Question> bank = listQuestions(m_bank->database());

    const Rendered rendered = render(pdf);
    QString questionPages;
    for (int page = 0; page + 1 < rendered.pageCount; ++page)
        questionPages += rendered.pages[page];
    const QMap<int, QString> blocks = questionBlocks(questionPages);
    const QMap<int, QString> keys = keysOn(rendered.pages.constLast());
    int reordered = 0;
    for (int n = 1; n <= 15; ++n) { // the single- and multiple-choice questions
        const Question& question =
            bank.at(bankPosition(paper.slotLocator[n - 1], m_opened.bankCount) - 1);
        // Which of the bank's options each printed letter stands before, read off the
        // page; the longest text that fits, should one option begin another.
        QString printed;
        for (int place = 0; place < 5 && !question.select[place].isEmpty(); ++place) {
            int option = -1;
            for (int k = 0; k < 5; ++k) {
                const QString text = withoutBlanks(question.select[k]);
                if (!text.isEmpty() && blocks[n].contains(QChar(u'A' + place) + u"."_s + text) &&
                    (option < 0 || text.size() > question.select[option].size()))
                    option = k;
            }
            QVERIFY2(option >= 0, qPrintable(blocks[n]));
            printed += QChar(u'A' + option);
        }
        QString sortedPrinted = printed;
        std::sort(sortedPrinted.begin(), sortedPrinted.end());
        QCOMPARE(sortedPrinted, u"ABCDE"_s.left(printed.size()));
        if (printed != sortedPrinted)
            ++reordered;
        // The key names the printed letters where the bank's right options stand.
        QString expectedKey;
        for (const QChar letter : question.SubjectKey)
            expectedKey += QChar(char16_t(u'A' + printed.indexOf(letter)));
        std::sort(expectedKey.begin(), expectedKey.end());
        QCOMPARE(keys.value(n), expectedKey);
    }
    QVERIFY(reordered > 0);
    // True/false and fill-in keys are as the bank has them.
    for (int n = 16; n <= 25; ++n)
        QCOMPARE(
            keys.value(n),
            printedKeyOf(n, bank.at(bankPosition(paper.slotLocator[n - 1], m_opened.bankCount) - 1)
                                .SubjectKey));
}

void TestPaperPrint::longTextsWrapWithinTheMargins()
{
    PrintedPaper paper = singleChoicePaper(2, [](int n) {
        return n == 1 ? fixedText(u"汉字排版时每一行都必须在页边距以内自动换行，"_s, 400)
                      : u"网址"_s + fixedText(u"abcdefghij"_s, 300) + u"。"_s;
    });
    paper.title = fixedText(u"一个很长的试卷标题"_s, 90);
    paper.questions[0].select[2] = fixedText(u"很长的选项文字"_s, 150);
    const QString pdf = writePdf(paper, true, u"长文本.pdf"_s);
    QVERIFY(!pdf.isEmpty());

    const Rendered rendered = render(pdf);
    QVERIFY(rendered.pageCount >= 1);
    QCOMPARE(rendered.images.size(), rendered.pageCount);
    for (const QImage& image : rendered.images)
        QVERIFY(marginsBlank(image));
    const QString flat = withoutBlanks(rendered.pages.join(QString()));
    QVERIFY(flat.contains(withoutBlanks(paper.title)));
    for (const Question& question : paper.questions) {
        QVERIFY2(flat.contains(question.Content), qPrintable(question.Content));
        QVERIFY(flat.contains(question.select[2]));
    }
}

// As on the candidate's screen: a blank option is not printed, the later ones keep their
// letters.
void TestPaperPrint::optionsWithoutTextAreLeftOut()
{
    PrintedPaper paper = singleChoicePaper(1, [](int) { return u"空选项"_s; });
    paper.questions[0].select[1].clear();
    const QString pdf = writePdf(paper, false, u"空选项.pdf"_s);
    QVERIFY(!pdf.isEmpty());
    const QString flat = withoutBlanks(render(pdf).pages.join(QString()));
    QVERIFY2(flat.contains(u"A.第1题选项A"_s), qPrintable(flat));
    QVERIFY2(!flat.contains(u"B."_s), qPrintable(flat));
    QVERIFY2(flat.contains(u"C.第1题选项C"_s) && flat.contains(u"D.第1题选项D"_s),
             qPrintable(flat));
}

void TestPaperPrint::noQuestionRunsOverAPageEnd()
{
    // Lengths that vary from a line to several, so page ends fall inside questions
    // unless each one is moved whole.
    const PrintedPaper paper = singleChoicePaper(
        40, [](int n) { return fixedText(u"分页时题目不可被拆开。"_s, 20 + (n * 37) % 260); });
    const QString pdf = writePdf(paper, false, u"多页.pdf"_s);
    QVERIFY(!pdf.isEmpty());

    const Rendered rendered = render(pdf);
    QVERIFY(rendered.pageCount >= 3);
    QList<int> numbers;
    for (const QString& page : rendered.pages) {
        const QString flat = withoutBlanks(page);
        for (const int n : questionNumbers(page)) {
            numbers.append(n);
            QVERIFY2(flat.contains(u"第%1题完"_s.arg(n)), qPrintable(page));
            QVERIFY2(flat.contains(u"第%1题选项D"_s.arg(n)), qPrintable(page));
        }
    }
    QCOMPARE(numbers, oneTo(40));
    for (const QImage& image : rendered.images)
        QVERIFY(marginsBlank(image));
}

void TestPaperPrint::questionLongerThanAPageLosesNoLine()
{
    // Numbered sentences, so a line dropped at a page end shows as a missing number.
    const PrintedPaper paper = singleChoicePaper(3, [](int n) {
        QString text;
        if (n == 2)
            for (int sentence = 1; sentence <= 1000; ++sentence)
                text += u"句%1，"_s.arg(sentence);
        return text;
    });
    const QString pdf = writePdf(paper, false, u"超长.pdf"_s);
    QVERIFY(!pdf.isEmpty());

    const Rendered rendered = render(pdf);
    QVERIFY(rendered.pageCount >= 3);
    const QString flat = withoutBlanks(rendered.pages.join(QString()))
                             .remove(QRegularExpression(u"第\\d+页共\\d+页"_s));
    for (const Question& question : paper.questions)
        QVERIFY2(flat.contains(question.Content), qPrintable(question.Content.left(80)));
    for (const QImage& image : rendered.images)
        QVERIFY(marginsBlank(image));
}

void TestPaperPrint::randomPaperLeavesTheBankAsItWas()
{
    openDemoBank();
    const QList<Question> before = listQuestions(m_bank->database());
    const QString pdf = printDemo(m_opened.paperSettings.ZNo + 1).answers;
    QCOMPARE(listQuestions(m_bank->database()), before);

    const Rendered rendered = render(pdf);
    QVERIFY(rendered.pageCount >= 2);
    QVERIFY(rendered.pages.first().contains(u"随机组卷"_s));
    // Whatever was drawn, each key printed is that of the question printed under its number.
    const QMap<int, QString> blocks =
        questionBlocks(rendered.pages.mid(0, rendered.pageCount - 1).join(QString()));
    const QMap<int, QString> keys = keysOn(rendered.pages.constLast());
    QCOMPARE(blocks.keys(), oneTo(25));
    QCOMPARE(keys.keys(), oneTo(25));
    for (int n = 1; n <= 25; ++n) {
        const auto question = std::find_if(before.cbegin(), before.cend(), [&](const Question& q) {
            return blocks[n].startsWith(withoutBlanks(q.Content));
        });
        QVERIFY2(question != before.cend(), qPrintable(blocks[n]));
        QCOMPARE(keys.value(n), printedKeyOf(n, question->SubjectKey));
    }
}

void TestPaperPrint::refusalsWriteNoFile_data()
{
    QTest::addColumn<int>("singleChoiceInBank");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("refusal");
    // The paper takes 10 single-choice questions.
    QTest::newRow("too few questions") << 3 << u"试卷.pdf"_s << u"题库中的单选题只有 3 道"_s;
    QTest::newRow("no such folder") << 10 << u"没有的文件夹/试卷.pdf"_s << u"无法写入"_s;
}

void TestPaperPrint::refusalsWriteNoFile()
{
    QFETCH(int, singleChoiceInBank);
    QFETCH(QString, fileName);
    QFETCH(QString, refusal);
    openDemoBank();
    const PrintFiles files = printFilesFor(m_folder->filePath(fileName));
    std::array<int, 4> bankCount = m_opened.bankCount;
    bankCount[0] = singleChoiceInBank;
    const std::optional<QString> outcome = printPaper(*m_bank, bankCount, {1}, files);
    QVERIFY(outcome);
    QVERIFY2(outcome->startsWith(refusal), qPrintable(*outcome));
    QVERIFY(!QFile::exists(files.paper));
    QVERIFY(!QFile::exists(files.answers));
}

// A paper whose keys cannot be written is not written either: an older answer file
// beside it would be taken for its keys.
void TestPaperPrint::unwritableKeysLeaveThePaperAsItWas()
{
    openDemoBank();
    const PrintFiles files = printFilesFor(m_folder->filePath(u"计算机-试卷.pdf"_s));
    QFile older(files.paper);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older paper");
    older.close();
    // A folder where the keys should go.
    QVERIFY(QDir(m_folder->path()).mkdir(QFileInfo(files.answers).fileName()));

    const std::optional<QString> outcome = printPaper(*m_bank, m_opened.bankCount, {1}, files);
    QVERIFY(outcome);
    QVERIFY2(outcome->startsWith(u"无法写入“%1”"_s.arg(QDir::toNativeSeparators(files.answers))),
             qPrintable(*outcome));
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older paper"));
    QCOMPARE(QDir(m_folder->path()).entryList({u"*.pdf*"_s}, QDir::Files),
             QStringList{u"计算机-试卷.pdf"_s});
}

void TestPaperPrint::choiceWindowSaysWhatWasChosen_data()
{
    QTest::addColumn<int>("entry");
    QTest::newRow("first fixed paper") << 0;
    QTest::newRow("third fixed paper") << 2;
    QTest::newRow("random paper") << 3;
}

void TestPaperPrint::choiceWindowSaysWhatWasChosen()
{
    QFETCH(int, entry);
    Frm_Print window({u"第01套试卷"_s, u"第02套试卷"_s, u"第03套试卷"_s, u"随机组卷"_s});
    window.show();
    QList<PrintChoice> chosen;
    connect(&window, &Frm_Print::printChosen, this,
            [&](const PrintChoice& choice) { chosen.append(choice); });
    auto* papers = child<QComboBox>(&window, u"CboPaper"_s);
    QVERIFY(papers);
    QCOMPARE(papers->currentIndex(), 0);
    // Both copies come of every print, so there is no choice of copy to make.
    QVERIFY(!window.findChild<QCheckBox*>());
    papers->setCurrentIndex(entry);
    click(&window, u"CmdOK"_s);
    QCOMPARE(chosen, (QList<PrintChoice>{PrintChoice{entry + 1}}));
    QVERIFY(!window.isVisible());
}

void TestPaperPrint::choiceWindowCancelledChoosesNothing()
{
    Frm_Print window({u"第01套试卷"_s, u"随机组卷"_s});
    window.show();
    bool chosen = false;
    connect(&window, &Frm_Print::printChosen, this, [&] { chosen = true; });
    child<QComboBox>(&window, u"CboPaper"_s)->setCurrentIndex(1);
    click(&window, u"CmdCancel"_s);
    QVERIFY(!chosen);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestPaperPrint)
#include "tst_paperprint.moc"
