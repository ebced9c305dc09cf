/*
 * Checks the built-in demo questions and pictures against what the programs expect. Questions are
 * checked for per-type minimum counts, ordering by type, and per-type key and option rules taken
 * from the typeRules table. Their texts must be unique, and single-choice and true-or-false keys
 * must each use every possible answer. Pictures must decode from their bytes alone. The fifth must
 * be a 24-bit BMP of at least 400×280, and the last an ICO whose square frames all mix clear and
 * opaque pixels, one of them 32 or 48 wide. Two calls to demoPictures must give identical bytes.
 */
#include "bank/DemoPictures.h"
#include "bank/DemoQuestions.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace korv::bank;

using namespace Qt::Literals::StringLiterals;

namespace {

// What the question pages and the marking expect of each question type.
struct TypeRule
{
    int minimum; // enough for the demo exam papers to draw from
    // The whole key must match this pattern for a question of the type to be well formed.
    QRegularExpression key;
    // fewestOptions and mostOptions bound how many leading options are filled. For true-or-false
    // and fill-in both are 0, so those questions may have no options at all.
    int fewestOptions;
    int mostOptions;
};

// Keys are question types 1 to 4, and the table is built once on first use. value() on a missing
// type would give a default TypeRule, so questionIsWellFormed checks contains() first.
const QHash<int, TypeRule>& typeRules()
{
    static const QHash<int, TypeRule> rules{
        {1, {40, QRegularExpression(u"^[A-D]$"_s), 4, 4}},
        // Marking compares the ticked letters as one string, so order matters.
        {2, {20, QRegularExpression(u"^(?=..)A?B?C?D?E?$"_s), 4, 5}},
        {3, {20, QRegularExpression(u"^[YN]$"_s), 0, 0}},
        // The answer box holds 14 characters; blanks at either end could never be typed back.
        {4, {20, QRegularExpression(u"^\\S(.{0,12}\\S)?$"_s), 0, 0}},
    };
    return rules;
}

// Decodes with an explicit format when one is given; a null image means the bytes did not decode.
QImage decode(const QByteArray& bytes, const char* format = nullptr)
{
    QImage image;
    image.loadFromData(bytes, format);
    return image;
}

} // namespace

class TestDemoContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeHasEnoughQuestions_data();
    void typeHasEnoughQuestions();
    void questionsFollowBankOrder();
    void questionIsWellFormed_data();
    void questionIsWellFormed();
    void questionTextsAreUnique();
    void answersAreSpread_data();
    void answersAreSpread();

    void pictureDecodes_data();
    void pictureDecodes();
    void signInBackgroundIsBmp();
    void windowIconIsIco();
    void picturesAreReproducible();
};

void TestDemoContent::typeHasEnoughQuestions_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("single choice") << 1;
    QTest::newRow("multiple choice") << 2;
    QTest::newRow("true or false") << 3;
    QTest::newRow("fill in") << 4;
}

void TestDemoContent::typeHasEnoughQuestions()
{
    QFETCH(int, type);
    const auto questions = korv::bank::demoQuestions();
    const auto count =
        std::count_if(questions.cbegin(), questions.cend(),
                      [type](const korv::bank::DemoQuestion& q) { return q.type == type; });
    // The failure message is the count found, which can be compared against the rule's minimum.
    QVERIFY2(count >= typeRules().value(type).minimum, qPrintable(QString::number(count)));
}

void TestDemoContent::questionsFollowBankOrder()
{
    const auto questions = korv::bank::demoQuestions();
    // Types must never decrease along the list, e.g. 1,1,2 passes and 2,1 fails. The failure
    // message names the later question.
    for (qsizetype i = 1; i < questions.size(); ++i)
        QVERIFY2(questions[i - 1].type <= questions[i].type, qPrintable(questions[i].content));
}

void TestDemoContent::questionIsWellFormed_data()
{
    QTest::addColumn<int>("index");
    const auto questions = korv::bank::demoQuestions();
    for (qsizetype i = 0; i < questions.size(); ++i)
        QTest::addRow("%lld type %d", static_cast<long long>(i), questions[i].type) << int(i);
}

void TestDemoContent::questionIsWellFormed()
{
    QFETCH(int, index);
    const korv::bank::DemoQuestion q = korv::bank::demoQuestions().at(index);
    QVERIFY2(typeRules().contains(q.type), qPrintable(q.content));
    const TypeRule rule = typeRules().value(q.type);

    QVERIFY(!q.section.trimmed().isEmpty());
    QVERIFY(!q.content.isEmpty());
    QCOMPARE(q.content, q.content.trimmed());
    QVERIFY2(!q.content.contains(u'\n') && !q.content.contains(u'\r'), qPrintable(q.content));
    // The limit counts UTF-16 units of the text, not bytes.
    QVERIFY2(q.content.size() <= 80, qPrintable(q.content));

    QVERIFY2(rule.key.match(q.key).hasMatch(), qPrintable(q.content + u" key "_s + q.key));

    // The pages show options up to the first empty one, so a gap would hide the rest.
    int used = 0;
    while (used < 5 && !q.select[used].isEmpty())
        ++used;
    for (int i = used; i < 5; ++i)
        QVERIFY2(q.select[i].isEmpty(), qPrintable(q.content));
    QVERIFY2(used >= rule.fewestOptions && used <= rule.mostOptions, qPrintable(q.content));

    QSet<QString> seen;
    for (int i = 0; i < used; ++i) {
        QCOMPARE(q.select[i], q.select[i].trimmed());
        QVERIFY2(!seen.contains(q.select[i]), qPrintable(q.content + u" repeats "_s + q.select[i]));
        seen.insert(q.select[i]);
    }
    // For choice questions every key letter must name a shown option. With four options, a key
    // containing E gives the offset 4, and 4 < 4 fails.
    if (q.type == 1 || q.type == 2) {
        for (const QChar letter : q.key)
            QVERIFY2(letter.unicode() - u'A' < used, qPrintable(q.content + u" key "_s + q.key));
    }
}

// Only exact duplicates are caught; texts that differ by spacing or punctuation pass.
void TestDemoContent::questionTextsAreUnique()
{
    QSet<QString> seen;
    for (const korv::bank::DemoQuestion& q : korv::bank::demoQuestions()) {
        QVERIFY2(!seen.contains(q.content), qPrintable(q.content));
        seen.insert(q.content);
    }
}

void TestDemoContent::answersAreSpread_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("single choice") << 1 << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    // Only single choice and true-or-false are checked. Every listed answer must be the key of at
    // least one question of that type.
    QTest::newRow("true or false") << 3 << QStringList{u"Y"_s, u"N"_s};
}

// A candidate who always picks the same answer must not pass the demo exam.
void TestDemoContent::answersAreSpread()
{
    QFETCH(int, type);
    QFETCH(QStringList, answers);
    QSet<QString> keys;
    for (const korv::bank::DemoQuestion& q : korv::bank::demoQuestions()) {
        if (q.type == type)
            keys.insert(q.key);
    }
    for (const QString& answer : answers)
        QVERIFY2(keys.contains(answer), qPrintable(answer));
}

void TestDemoContent::pictureDecodes_data()
{
    QTest::addColumn<int>("row");
    const auto pictures = korv::bank::demoPictures();
    // Row names count from 1, while the fetched row indexes demoPictures() from 0.
    for (qsizetype row = 0; row < pictures.size(); ++row)
        QTest::addRow("row %lld", static_cast<long long>(row + 1)) << int(row);
}

// The programs load pictures by content, never by a file name, so each must be recognisable.
void TestDemoContent::pictureDecodes()
{
    QFETCH(int, row);
    QByteArray bytes = korv::bank::demoPictures().at(row);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // No format is given, so QImageReader must recognise each picture from its bytes.
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QVERIFY(image.width() >= 16 && image.height() >= 16);
}

void TestDemoContent::signInBackgroundIsBmp()
{
    const auto pictures = korv::bank::demoPictures();
    // The sign-in background is the entry at index 4, so at least five pictures must exist.
    QVERIFY2(pictures.size() >= 5, qPrintable(QString::number(pictures.size())));
    const QByteArray bytes = pictures.at(4);
    // Requiring more than 30 bytes keeps the read of byte 28 inside the data.
    QVERIFY(bytes.startsWith("BM") && bytes.size() > 30);
    QCOMPARE(quint8(bytes[28]), quint8(24)); // bits per pixel
    const QImage image = decode(bytes, "BMP");
    QVERIFY(!image.isNull());
    // Stretched from a thumbnail it would look blurred behind the form.
    QVERIFY(image.width() >= 400 && image.height() >= 280);
}

void TestDemoContent::windowIconIsIco()
{
    const auto pictures = korv::bank::demoPictures();
    QVERIFY(!pictures.isEmpty());
    // The window icon is the last entry in the list.
    QByteArray bytes = pictures.constLast();
    QVERIFY(bytes.startsWith(QByteArrayLiteral("\x00\x00\x01\x00")));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    QVERIFY(reader.imageCount() >= 1);
    bool windowSized = false;
    // Every frame of the icon is read in turn until jumpToNextImage reports no more. Each frame
    // must be square, and windowSized stays true once any frame is 32 or 48 wide.
    do {
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        windowSized = windowSized || image.width() == 32 || image.width() == 48;
        // Without working transparency the emblem would sit on a black square.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        bool clear = false;
        bool solid = false;
        // A frame passes only if it has at least one pixel with alpha 0 and at least one with
        // alpha 255.
        for (int y = 0; y < argb.height(); ++y) {
            for (int x = 0; x < argb.width(); ++x) {
                const int alpha = qAlpha(argb.pixel(x, y));
                clear = clear || alpha == 0;
                solid = solid || alpha == 255;
            }
        }
        QVERIFY(clear && solid);
    } while (reader.jumpToNextImage());
    QVERIFY(windowSized);
}

// Recreating a demo bank must not change the file for no reason.
void TestDemoContent::picturesAreReproducible()
{
    // The two lists are compared entry by entry, byte for byte.
    QCOMPARE(korv::bank::demoPictures(), korv::bank::demoPictures());
}

QTEST_GUILESS_MAIN(TestDemoContent)
#include "tst_democontent.moc"
