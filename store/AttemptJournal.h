#pragma once

#include "store/Database.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace korv::store {

class DatabaseKey;

// One question of a journalled paper and what the candidate has given for it.
struct JournalSlot
{
    QString subjectid;       // the bank's question, e.g. "10005"
    std::uint8_t answer = 0; // answer code: option k has the bit 2^k
    QString text;            // fill-in text as typed
    QString mark;            // review mark, three characters
    // The order of the options on the candidate's screen as the bank's letters, "CADB";
    // empty for the bank's order. A journal of a desk from before option shuffling
    // has none and reads as empty.
    QString optionOrder;

    bool operator==(const JournalSlot&) const = default;
};

// The desk that writes a journal, and when it last said it still does.
struct JournalHolder
{
    QString computer;
    std::int64_t process = 0;
    QString token;                // drawn by the desk for this journal
    std::int64_t heartbeatMs = 0; // milliseconds since 1970, UTC

    bool operator==(const JournalHolder&) const = default;
};

// A running attempt as its journal keeps it.
struct AttemptRecord
{
    QString number;
    QString name;
    int chosenPaper = 0;
    QString paper;                // as the result row names it: "第1套试卷", "随机组卷"
    std::array<int, 4> perType{}; // questions of each type, single choice first
    int currentQuestion = 1;      // 1-based
    std::int64_t usedMs = 0;      // time the candidate has used so far
    QList<JournalSlot> slots;     // slot order: single, multiple, true/false, fill-in
    // Time used when the candidate last gave an answer or mark; before the first, the
    // attempt's start (a new journal takes usedMs when the record has none). A journal of
    // a desk from before this was kept has none until a desk opens it again.
    std::optional<std::int64_t> answeredMs{};
    // Nothing in a journal of a desk from before journals named their desk.
    std::optional<JournalHolder> holder{};

    bool operator==(const AttemptRecord&) const = default;
};

// The journal of one attempt: an encrypted file in the result folder that holds the
// paper and every answer as it is given. Each change is one small transaction, so a
// kill at any moment leaves the journal at the last change made.
class AttemptJournal
{
public:
    // Writes a new journal at `path`; it appears whole or not at all, and an existing
    // file is never replaced (StoreError Kind::AlreadyExists).
    static AttemptJournal create(const QString& path, const DatabaseKey& key,
                                 const AttemptRecord& record);
    // Goes on with the attempt of the journal found at `path` in a journal of this
    // process's own: the found file is set aside (setJournalAside) and a new journal of
    // `record`, as readUntrusted gave it, takes its place; the found file is never
    // opened. When the new journal cannot be written, the found file is put back.
    static AttemptJournal continueFound(const QString& path, const DatabaseKey& key,
                                        const AttemptRecord& record);
    // Opens a journal this process wrote, read-write. Throws StoreError when the file is
    // no journal of ours. A journal found in the folder (even one a desk on this
    // computer left before it went down) is read with readUntrusted instead: anyone may
    // have written it, and the engine applies a rollback file or log beside it.
    static AttemptJournal open(const QString& path, const DatabaseKey& key);

    // Reads a journal that a desk may be writing at this very moment, or that anyone
    // may have put into the shared folder: read-only and immutable, so the desk is
    // never locked out or slowed, with queries stopped after `timeLimitMs`. Meant for
    // the reader process: the engine parses the file. Throws StoreError as read() does;
    // a journal caught in the middle of a change may also fail to read. Only a journal's
    // own two ordinary tables with the columns desks write pass, so the file can bring
    // no trigger, view or virtual table along.
    static AttemptRecord readUntrusted(const QString& path, const DatabaseKey& key,
                                       int timeLimitMs);

    QString path() const { return m_database.path(); }

    // The whole attempt. The file may come from anywhere, so everything is checked
    // against the bounds of a paper; Kind::WrongSchema when something is outside them.
    // Whether an option order fits its question is the desk's to judge.
    AttemptRecord read();

    void recordAnswer(int slot, std::uint8_t answer, const QString& text, const QString& mark,
                      std::int64_t usedMs);
    void recordQuestion(int currentQuestion, std::int64_t usedMs);
    void recordTimeUsed(std::int64_t usedMs);
    // The holder's sign of life, with the time used.
    void recordHeartbeat(std::int64_t usedMs, std::int64_t heartbeatMs);
    // Another desk has taken the attempt over: a file at path() that is no longer the
    // one this journal writes. Never true where the system cannot tell.
    bool takenOver();

private:
    explicit AttemptJournal(Database database) : m_database(std::move(database)) {}
    void requireJournal();
    void requireOnlyJournalTables();

    Database m_database;
};

// Renames the journal at `path` (with the engine's files beside it, if any) to the
// first free "….attempt.N" and returns the new path; never deletes it. Whatever is at
// `path` is renamed, be it a file, a folder or a link.
// Throws StoreError when it cannot be renamed.
QString setJournalAside(const QString& path);

// Deletes a finished attempt's journal. False when it is still there.
bool removeJournal(const QString& path);

} // namespace korv::store
