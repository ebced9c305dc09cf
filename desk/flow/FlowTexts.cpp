/*
 * Builds the texts the candidate sees at sign-in, paper choice and password, and the small checks
 * behind them, as free functions that share no state. paperEntries and chosenPaperOf work as a
 * pair: an entry's list index plus one is its paper number. The random paper comes last, so it is
 * number ZNo + 1, and passwordConfirmationText tells it from a fixed paper by that number.
 * lockFailureText turns a QLockFile error into the message shown when the desk cannot take its
 * lock.
 */
#include "FlowTexts.h"

#include "core/OuterBlanks.h"
#include "core/PaperSettings.h"
#include "desk/flow/ResultFile.h"
#include "desk/state/CountText.h"
#include "ui/FullWidth.h"

#include <QDir>

#include <algorithm>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// Always appended on its own, never followed by LF, so each line break in these texts is one
// character.
constexpr QChar kCr = u'\r';

// One blank before the number, so the count in paperContents stands apart from the word before it.
QString withLeadingBlank(qint64 number)
{
    return u" "_s + QString::number(number);
}

// Lists the four kinds of questions, each with its count and its score per question, then the
// total count and the full score.
QString paperContents(const PaperSettings& s)
{
    const int total = s.questionCount();
    // Each product is widened to qint64 before the sum, so large counts times large scores cannot
    // overflow int. For example, 10 单选 at 2 and 5 多选 at 4, with no others, give 20 + 20 = 40.
    const qint64 fullScore = qint64(s.SCNo) * s.SCfs + qint64(s.SMNo) * s.SMfs +
                             qint64(s.SJNo) * s.SJfs + qint64(s.STNo) * s.STfs;
    // The nine blanks after each kCr indent the second and third lines of the list.
    return u" 每套含：单选题"_s + twoCharacterCount(s.SCNo) + u"道，每道"_s +
           QString::number(s.SCfs) + u"分；多选题"_s + twoCharacterCount(s.SMNo) + u"道，每道"_s +
           QString::number(s.SMfs) + u"分；"_s + kCr + u"         是非题"_s +
           twoCharacterCount(s.SJNo) + u"道，每道"_s + QString::number(s.SJfs) + u"分；填空题"_s +
           twoCharacterCount(s.STNo) + u"道，每道"_s + QString::number(s.STfs) + u"分；"_s + kCr +
           u"         总共"_s + withLeadingBlank(total) + u"道题，满分为："_s +
           withLeadingBlank(fullScore) + u"分。"_s + kCr;
}

} // namespace

// Emptiness is checked first, and only emptiness: a box holding only blanks passes here and is
// judged by candidateNameProblem.
std::optional<QString> signInProblem(const QString& number, const QString& name)
{
    if (number.isEmpty() || name.isEmpty())
        return u"请键入你的学号和姓名！"_s;
    // The number and name become the result file's name: nothing typed may point
    // it elsewhere or make it impossible to write.
    return candidateNameProblem(number, name);
}

QString handedInText(const QString& number, const QString& name, const QDateTime& handedIn,
                     bool retakeAllowed)
{
    // A single multi-argument arg fills %1 to %4 in one pass, so a name that itself contains "%3"
    // is not filled a second time.
    return u"学号 %1 已经交卷（姓名 %2，交卷时间 %3）。%4"_s.arg(
        number, name, handedIn.toString(u"yyyy/MM/dd HH:mm:ss"_s),
        retakeAllowed ? u"是否重新考试？"_s : u"如需重考，请与老师联系。"_s);
}

QString handedInTitle()
{
    return u"重新考试"_s;
}

QString introductionText(const PaperSettings& settings, const QString& candidateName)
{
    // ZNo counts the fixed papers and the random paper adds one: with ZNo 3 the text says 3 fixed
    // papers and 4 in all.
    const QString papers = QString::number(settings.ZNo);
    const QString allPapers = QString::number(settings.ZNo + 1);
    if (settings.isExamination())
        return candidateName + u"同学，你已进入"_s + settings.Biaoti + kCr + kCr +
               u"该考试模式含"_s + papers + u"套固定考卷和一套随机组卷, 总共"_s + allPapers +
               u"套。"_s + kCr + paperContents(settings) +
               u"请按照监考教师的要求选择你的相应题号，切莫搞错！"_s;
    // The practice text begins with a CR, so one empty line comes before the welcome.
    return kCr + u" 欢迎你进入练习模式进行练习"_s + kCr + kCr + u"该练习模式含"_s + papers +
           u"套固定练习卷和一套随机组卷, 总共"_s + allPapers + u"套。"_s + kCr +
           paperContents(settings) + u"你可以自行查看练习的成绩。"_s;
}

QStringList paperEntries(const PaperSettings& settings)
{
    const QString kind = settings.isExamination() ? u"套试卷"_s : u"套练习卷"_s;
    QStringList entries;
    // Numbers are padded to two digits, so 1 gives 第01套 and 12 stays 12; numbers above 99 are not
    // cut. With ZNo 0 the loop adds nothing and only 随机组卷 is listed.
    for (int paper = 1; paper <= settings.ZNo; ++paper)
        entries << u"第"_s + QString::number(paper).rightJustified(2, u'0') + kind;
    entries << u"随机组卷"_s;
    return entries;
}

QString paperConfirmationText(const QString& entry)
{
    return u"你选择了"_s + entry + u"，是选这套吗？"_s;
}

int chosenPaperOf(const QStringList& entries, const QString& text)
{
    // An exact match wins first: with ZNo 3, "随机组卷" has index 3 and returns 4.
    if (const qsizetype spelled = entries.indexOf(text); spelled >= 0)
        return static_cast<int>(spelled) + 1;
    // Candidates are told "选择你的相应题号" and type the number they were given.
    const QString digits = foldFullWidth(text).trimmed();
    // Only ASCII digits are accepted once full-width ones are folded, so a sign, an inner blank or
    // any other character gives 0.
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(),
                                         [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    // A digit string too long for a 64-bit number leaves ok false and gives 0. With 4 entries,
    // "03" gives 3, while "0" and "5" give 0.
    const qsizetype number = digits.toLongLong(&ok);
    return ok && number >= 1 && number <= entries.size() ? static_cast<int>(number) : 0;
}

QString unknownPaperText(const QString& text, qsizetype entryCount)
{
    // entryCount is also the number of the last entry, the random paper, so the range named runs
    // from 1 to that entry.
    return u"没有“%1”这套试卷。请从列表中选择试题号，或键入 1～%2 之间的题号。"_s.arg(text).arg(
        entryCount);
}

QString passwordConfirmationText(const QString& candidateNumber, const QString& candidateName,
                                 int chosenPaper, int fixedPapers)
{
    // A paper one past the fixed ones is the random entry: with fixedPapers 3, paper 4 shows 随机组卷
    // and paper 2 shows 第2套, unpadded.
    const QString paper = chosenPaper == fixedPapers + 1
                              ? u"随机组卷；"_s
                              : u"第"_s + QString::number(chosenPaper) + u"套试卷；"_s;
    return QString(24, u' ') + u"请再次确认："_s + kCr + kCr + u"你的学号是："_s + candidateNumber +
           u"，姓名是："_s + candidateName + u"，你选的是"_s + paper + kCr + kCr +
           u"如果正确，请等待监考教师发布开考密码，且将密码键入后"_s + kCr + kCr +
           u"按'开始考试'按钮，否则按'重新登录'按钮。"_s;
}

// Only the typed side is trimmed, and the comparison is exact.
bool passwordMatches(const QString& mima, const QString& typed)
{
    // Blanks typed around the password do not count; the stored one is taken as it is.
    return mima == withoutOuterBlanks(typed);
}

QString lockFailureText(QLockFile::LockError error, const QString& lockPath)
{
    // NoError and UnknownError fall through to the general text after the switch, which names a
    // full disk or a folder that cannot be written.
    switch (error) {
    case QLockFile::LockFailedError:
        return u"程序已经运行，不能再次装载，请用任务管理器退出。"_s;
    case QLockFile::PermissionError:
        return u"无法建立运行标记文件“%1”：没有写入该文件夹的权限。\r请与监考老师联系。"_s.arg(
            QDir::toNativeSeparators(lockPath));
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    return u"无法建立运行标记文件“%1”（可能磁盘已满或文件夹无法写入）。\r请与监考老师联系。"_s.arg(
        QDir::toNativeSeparators(lockPath));
}

} // namespace korv::desk
