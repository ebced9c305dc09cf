/*
 * Checks a candidate number and name before they become a file name, and checks the results folder
 * at sign-in by writing and removing a probe file. Builds the result row from the desk state and
 * stores it. storeResult writes an encrypted database under a part-file name in one transaction,
 * then moves it into place without replacing anything, falling back to numbered later-attempt
 * names when the target exists. The texts built here tell the candidate what happened.
 */
#include "ResultFile.h"

#include "desk/answering/PaperAnswers.h"
#include "desk/state/DeskState.h"
#include "store/Database.h"
#include "store/MoveWithoutReplacing.h"
#include "store/ResultFolder.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QUuid>

using namespace korv::store;
using namespace korv::core;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// The longest number and the longest name accepted; the refusal text names the same 16.
constexpr qsizetype kFieldWidth = 16;
const QString kForbidden = u"\\/:*?\"<>|"_s;

bool hasUnsafeCharacter(const QString& text)
{
    for (const QChar c : text) {
        // Refuses control characters, DEL and the characters listed in kForbidden; any ".." in the
        // text is refused after the loop.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || kForbidden.contains(c))
            return true;
    }
    return text.contains(u".."_s);
}

// Windows keeps these names for devices, whatever the ending.
bool isDeviceName(const QString& base)
{
    static const QStringList devices = [] {
        QStringList names{u"CON"_s, u"PRN"_s, u"AUX"_s, u"NUL"_s};
        for (int i = 1; i <= 9; ++i)
            names << u"COM%1"_s.arg(i) << u"LPT%1"_s.arg(i);
        return names;
    }();
    // Compared case-insensitively with the joined number and name, so number "co" with name "m1"
    // is refused as COM1.
    return devices.contains(base, Qt::CaseInsensitive);
}

void writeResultFile(const QString& path, const ResultRecord& record,
                     const QList<AnswerRow>& answers, const DatabaseKey& key)
{
    Database file = Database::createEncrypted(path, key);
    Transaction change(file);
    createResultTable(file);
    appendResult(file, record);
    createAnswerTable(file);
    appendAnswers(file, answers);
    change.commit();
}

} // namespace

std::optional<QString> candidateNameProblem(const QString& number, const QString& name)
{
    if (number.size() > kFieldWidth || name.size() > kFieldWidth)
        return u"学号和姓名都不能超过 16 个字符，请重新键入。"_s;
    if (hasUnsafeCharacter(number) || hasUnsafeCharacter(name))
        return u"学号和姓名中不能含有 \\ / : * ? \" < > | 和“..”等字符，请重新键入。"_s;
    // A file name beginning with a dot is hidden on Linux, and korvtally leaves hidden
    // files uncollected. Windows drops trailing dots from names, so a number or name
    // ending in one may not name the same file on every PC.
    if (QString(number + name).startsWith(u'.') || number.endsWith(u'.') || name.endsWith(u'.'))
        return u"学号不能以“.”开头，学号和姓名也都不能以“.”结尾，请重新键入。"_s;
    if (isDeviceName(number + name))
        return u"这个学号和姓名不能用作考试结果的文件名，请与监考老师联系。"_s;
    return std::nullopt;
}

QString paperDesignation(int chosenPaper, int fixedPapers)
{
    return chosenPaper == fixedPapers + 1 ? u"随机组卷"_s
                                          : u"第"_s + QString::number(chosenPaper) + u"套试卷"_s;
}

QString submissionTime(const QDateTime& now)
{
    return now.toString(u"yyyy/MM/dd HH:mm:ss"_s);
}

ResultRecord resultRecordFor(const DeskState& state, const QDateTime& now)
{
    const PaperScore score = scorePaper(state.candidatePaper, state.paperSettings);
    return {state.candidateNumber, state.candidateName, score.total,
            score.points[0],       score.points[1],     score.points[2],
            score.points[3],       state.paperName,     submissionTime(now)};
}

std::optional<QString> resultFolderProblem(const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QDir(folder).mkpath(u"."_s))
        return u"考试结果文件夹“%1”不存在，也无法建立。\r\r这样考试结果将无法保存，请先告诉监考老师。"_s
            .arg(shown);
    // A fresh random name opened with NewOnly never overwrites a file already in the folder.
    QFile probe(QDir(folder).filePath(u".korvane-"_s + QUuid::createUuid().toString(QUuid::Id128)));
    const bool written = probe.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                         probe.write("probe", 5) == 5 && probe.flush();
    probe.close();
    // A folder where the probe can be written but not removed is refused too; the text then shows
    // the probe's last error.
    const bool removed = probe.remove();
    if (!written || !removed)
        return u"无法在考试结果文件夹“%1”中写入文件（%2）。\r\r这样考试结果将无法保存，请先告诉监考老师。"_s
            .arg(shown, probe.errorString());
    return std::nullopt;
}

StoredResult storeResult(const QString& folder, const ResultRecord& record,
                         const QList<AnswerRow>& answers, const DatabaseKey& key)
{
    const QDir dir(folder);
    if (!dir.mkpath(u"."_s))
        throw StoreError(StoreError::Kind::Io, folder, u"cannot create the folder"_s);
    // Not ending in ".mdb", so the grading tool never takes a half-written file.
    const QString partial = dir.filePath(partFileName(resultFileName(record.学号, record.姓名)));
    try {
        writeResultFile(partial, record, answers, key);
    } catch (...) {
        // A failed write deletes the part file before rethrowing.
        QFile::remove(partial);
        throw;
    }

    StoredResult stored{dir.filePath(resultFileName(record.学号, record.姓名)), std::nullopt};
    // An earlier result stays as it is, even one handed in on another PC this moment.
    for (int attempt = 2;; ++attempt) {
        // Tries the plain name first. On each clash it keeps the first clashing path in existing
        // and moves to the name for attempt 2, 3 and so on; the name for attempt 999 is the last
        // one tried.
        const MoveOutcome moved = moveWithoutReplacing(partial, stored.path);
        if (moved == MoveOutcome::Moved) {
            // Leftover part files are cleared only once this result is in place.
            removeAbandonedPartFiles(folder);
            return stored;
        }
        // Failed, or a clash on the name for attempt 999, removes the part file and ends with an
        // Io error.
        if (moved == MoveOutcome::Failed || attempt > 999) {
            QFile::remove(partial);
            throw StoreError(StoreError::Kind::Io, stored.path,
                             u"cannot move the result into place"_s);
        }
        if (!stored.existing)
            stored.existing = stored.path;
        stored.path = dir.filePath(laterAttemptFileName(record.学号, record.姓名, attempt));
    }
}

QString storedResultText(const QString& number, const QString& name, const StoredResult& stored)
{
    QString text = u"你的考试结果已经保存。\r\r学号："_s + number + u"\r姓名："_s + name;
    // Names both the untouched earlier file and the file this result went to.
    if (stored.existing)
        text +=
            u"\r\r结果文件夹中已有学号和姓名相同的结果文件“%1”，"
            "它没有被改动；这次的结果另存为“%2”。\r请告诉监考老师。"_s.arg(
                QDir::toNativeSeparators(*stored.existing), QDir::toNativeSeparators(stored.path));
    return text;
}

QString resultNotStoredText(const QString& folder, const QString& cause)
{
    return u"考试结果无法保存到“%1”：\r%2。\r\r你的答案都还在。请告诉监考老师，"
           "问题解决后再按“结束考试”。"_s.arg(QDir::toNativeSeparators(folder), cause);
}

} // namespace korv::desk
