/*
 * Keeps one exam attempt in an encrypted database: an attempt table with the candidate, paper and
 * timing, and a slots table with one row per question. create writes the whole record under a
 * part-file name, inside one transaction. Only then does it move the file to its final name
 * without replacing anything. continueFound first sets an existing journal aside, and moves it
 * back if create throws a StoreError. open checks the application id and the tables. readUntrusted
 * also limits time and refuses any schema beyond the two known tables before read checks every
 * value. The record methods then update the rows of the open journal in place.
 */
#include "AttemptJournal.h"

#include "store/MoveWithoutReplacing.h"
#include "store/ResultFolder.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace korv::store {

namespace {

// Tells our journals from any other database keyed the same way.
constexpr std::int64_t kApplicationId = 0x4b4a524e; // "KJRN"
// A paper holds at most 101 questions; a fill-in answer is one line of text.
constexpr int kMostSlots = 101;
// kLongestText bounds a slot's text. kLongestField bounds number, name, paper, subjectid, computer
// and token. kLongestOptionOrder bounds a slot's option order.
constexpr qsizetype kLongestText = 4000;
constexpr qsizetype kLongestField = 64;
constexpr qsizetype kLongestOptionOrder = 5;

// The files the engine keeps beside a database: the rollback journal, the write-ahead
// log and its index. Opened read-write, it applies the first two to the database.
const std::array<QString, 3> kEngineFileEndings = {u"-journal"_s, u"-wal"_s, u"-shm"_s};

// The columns of a journal's tables as desks have written them, the newest last.
const QList<QStringList> kAttemptColumns = {
    {u"number"_s, u"name"_s, u"chosenPaper"_s, u"paper"_s, u"singleCount"_s, u"multipleCount"_s,
     u"trueFalseCount"_s, u"fillInCount"_s, u"currentQuestion"_s, u"usedMs"_s},
    {u"number"_s, u"name"_s, u"chosenPaper"_s, u"paper"_s, u"singleCount"_s, u"multipleCount"_s,
     u"trueFalseCount"_s, u"fillInCount"_s, u"currentQuestion"_s, u"usedMs"_s, u"answeredMs"_s},
    {u"number"_s, u"name"_s, u"chosenPaper"_s, u"paper"_s, u"singleCount"_s, u"multipleCount"_s,
     u"trueFalseCount"_s, u"fillInCount"_s, u"currentQuestion"_s, u"usedMs"_s, u"answeredMs"_s,
     u"computer"_s, u"process"_s, u"token"_s, u"heartbeatMs"_s}};
// As with kAttemptColumns, each entry is a whole column list, and a journal read from outside must
// match one of them exactly. This keeps every older layout readable.
const QList<QStringList> kSlotsColumns = {
    {u"slot"_s, u"subjectid"_s, u"answer"_s, u"text"_s, u"mark"_s},
    {u"slot"_s, u"subjectid"_s, u"answer"_s, u"text"_s, u"mark"_s, u"optionOrder"_s}};

// Every failed check ends here, with kind WrongSchema and the file's path.
[[noreturn]] void throwNotAJournal(const QString& path, const QString& detail)
{
    throw StoreError(StoreError::Kind::WrongSchema, path, u"not an attempt journal: "_s + detail);
}

// Sets the application id that requireJournal looks for, then creates only the newest layout of
// both tables.
void createTables(Database& database)
{
    database.execute("PRAGMA application_id = " + std::to_string(kApplicationId));
    database.execute("CREATE TABLE attempt(number TEXT, name TEXT, chosenPaper INTEGER, "
                     "paper TEXT, singleCount INTEGER, multipleCount INTEGER, "
                     "trueFalseCount INTEGER, fillInCount INTEGER, currentQuestion INTEGER, "
                     "usedMs INTEGER, answeredMs INTEGER, computer TEXT, process INTEGER, "
                     "token TEXT, heartbeatMs INTEGER)");
    database.execute("CREATE TABLE slots(slot INTEGER PRIMARY KEY, subjectid TEXT, "
                     "answer INTEGER, text TEXT, mark TEXT, optionOrder TEXT)");
}

// Creates the tables and writes every row inside one transaction, which is committed only after
// the last slot.
void writeRecord(Database& database, const AttemptRecord& record)
{
    Transaction change(database);
    createTables(database);
    Statement attempt = database.prepare(
        "INSERT INTO attempt VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    attempt.bind(1, record.number).bind(2, record.name).bind(3, record.chosenPaper);
    attempt.bind(4, record.paper);
    // Parameters 5 to 8 take perType[0] to perType[3], matching singleCount, multipleCount,
    // trueFalseCount and fillInCount.
    for (int t = 0; t < 4; ++t)
        attempt.bind(5 + t, record.perType[t]);
    attempt.bind(9, record.currentQuestion).bind(10, record.usedMs);
    // Without a time of the last answer, usedMs is stored in its place.
    attempt.bind(11, record.answeredMs.value_or(record.usedMs));
    // Without a holder, parameters 12 to 15 stay unbound and the engine stores NULL. read then
    // finds a null token and gives the record no holder.
    if (record.holder) {
        attempt.bind(12, record.holder->computer).bind(13, record.holder->process);
        attempt.bind(14, record.holder->token).bind(15, record.holder->heartbeatMs);
    }
    attempt.run();
    Statement slot = database.prepare("INSERT INTO slots VALUES (?, ?, ?, ?, ?, ?)");
    // Slots are numbered from 0 by their place in the list, which is the order read demands.
    for (int i = 0; i < record.slots.size(); ++i) {
        const JournalSlot& s = record.slots[i];
        slot.bind(1, i).bind(2, s.subjectid).bind(3, int{s.answer}).bind(4, s.text).bind(5, s.mark);
        slot.bind(6, s.optionOrder);
        slot.run();
        slot.reset();
    }
    change.commit();
}

// A NULL is refused rather than read as 0. The range includes both low and high.
std::int64_t boundedInteger(const Statement& row, int column, std::int64_t low, std::int64_t high,
                            const QString& path)
{
    if (row.isNull(column))
        throwNotAJournal(path, u"missing value"_s);
    const std::int64_t value = row.integer(column);
    if (value < low || value > high)
        throwNotAJournal(path, u"value out of range"_s);
    return value;
}

// The length is counted in UTF-16 units, as QString::size gives it.
QString boundedText(const Statement& row, int column, qsizetype longest, const QString& path)
{
    const QString text = row.text(column);
    if (text.size() > longest)
        throwNotAJournal(path, u"text too long"_s);
    return text;
}

} // namespace

AttemptJournal AttemptJournal::create(const QString& path, const DatabaseKey& key,
                                      const AttemptRecord& record)
{
    const QFileInfo target(path);
    // An existing target is refused here. moveWithoutReplacing refuses again if a file appears at
    // the target while the journal is being written.
    if (target.exists())
        throw StoreError(StoreError::Kind::AlreadyExists, path, u"file exists"_s);
    // Not ending in ".attempt" until it is whole.
    const QString partial = target.dir().filePath(partFileName(target.fileName()));
    // Any failure while writing removes the part file and rethrows the same exception.
    try {
        Database database = Database::createEncrypted(partial, key);
        writeRecord(database, record);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    // Engine files without their database are nobody's, and the engine would apply
    // them to this new journal the first time it opens it.
    for (const QString& ending : kEngineFileEndings)
        QFile::remove(path + ending);
    // On failure the part file is removed. A target that appeared meanwhile is reported as
    // AlreadyExists, and any other failure as Io.
    const MoveOutcome moved = moveWithoutReplacing(partial, path);
    if (moved != MoveOutcome::Moved) {
        QFile::remove(partial);
        throw StoreError(moved == MoveOutcome::TargetExists ? StoreError::Kind::AlreadyExists
                                                            : StoreError::Kind::Io,
                         path, u"cannot move the journal into place"_s);
    }
    removeAbandonedPartFiles(target.absolutePath());
    // Reopens through open, so the returned journal passes the same checks as any opened journal.
    return open(path, key);
}

AttemptJournal AttemptJournal::continueFound(const QString& path, const DatabaseKey& key,
                                             const AttemptRecord& record)
{
    // The existing journal and its engine files move to a numbered name first, which frees the
    // path for create.
    const QString aside = setJournalAside(path);
    try {
        return create(path, key, record);
    } catch (const StoreError&) {
        // Only a StoreError puts the set-aside journal back. Any other exception leaves it under
        // its set-aside name.
        moveWithoutReplacing(aside, path);
        throw;
    }
}

AttemptJournal AttemptJournal::open(const QString& path, const DatabaseKey& key)
{
    AttemptJournal journal(Database::openEncrypted(path, key));
    journal.requireJournal();
    return journal;
}

AttemptRecord AttemptJournal::readUntrusted(const QString& path, const DatabaseKey& key,
                                            int timeLimitMs)
{
    AttemptJournal journal(Database::openUntrusted(path, key));
    // The time limit is set before the first query, so the schema checks below also run under it.
    journal.m_database.limitTime(timeLimitMs);
    journal.requireJournal();
    journal.requireOnlyJournalTables();
    return journal.read();
}

void AttemptJournal::requireJournal()
{
    // The application id is compared before the tables, so a database of another program with
    // tables of these names is still refused.
    Statement id = m_database.prepare("PRAGMA application_id");
    if (!id.step() || id.integer(0) != kApplicationId || !m_database.hasTable("attempt") ||
        !m_database.hasTable("slots"))
        throwNotAJournal(path(), u"no journal tables"_s);
}

void AttemptJournal::requireOnlyJournalTables()
{
    // Rows of their own, and nothing beside them: no trigger, view, index or other
    // table, so reading runs no code the file brings.
    if (!m_database.hasOrdinaryTable("attempt") || !m_database.hasOrdinaryTable("slots"))
        throwNotAJournal(path(), u"journal tables that are no ordinary tables"_s);
    // Any schema entry that is not a table, or any table with another name, yields a row and is
    // refused.
    Statement others = m_database.prepare(
        "SELECT 1 FROM sqlite_master WHERE type <> 'table' OR name NOT IN ('attempt', 'slots')");
    if (others.step())
        throwNotAJournal(path(), u"more in the schema than the journal tables"_s);
    // contains compares whole lists, so the columns' number and order must both match one known
    // layout.
    if (!kAttemptColumns.contains(m_database.columnNames("attempt")) ||
        !kSlotsColumns.contains(m_database.columnNames("slots")))
        throwNotAJournal(path(), u"columns of no journal"_s);
}

AttemptRecord AttemptJournal::read()
{
    const QString file = path();
    AttemptRecord record;
    Statement attempt = m_database.prepare(
        "SELECT number, name, chosenPaper, paper, singleCount, multipleCount, trueFalseCount, "
        "fillInCount, currentQuestion, usedMs FROM attempt LIMIT 2");
    // LIMIT 2 fetches just enough rows to tell one attempt row from several.
    if (!attempt.step())
        throwNotAJournal(file, u"no attempt row"_s);
    record.number = boundedText(attempt, 0, kLongestField, file);
    record.name = boundedText(attempt, 1, kLongestField, file);
    record.chosenPaper = static_cast<int>(boundedInteger(attempt, 2, 0, 32768, file));
    record.paper = boundedText(attempt, 3, kLongestField, file);
    int total = 0;
    for (int t = 0; t < 4; ++t) {
        record.perType[t] = static_cast<int>(boundedInteger(attempt, 4 + t, 0, kMostSlots, file));
        total += record.perType[t];
    }
    // Each count is at most kMostSlots, so the sum cannot overflow. The sum must lie between 1 and
    // kMostSlots. Example: 40, 30, 20 and 11 give 101 and are accepted; one more question is
    // refused.
    if (total < 1 || total > kMostSlots)
        throwNotAJournal(file, u"paper size out of range"_s);
    // currentQuestion counts from 1, so it must lie between 1 and total.
    record.currentQuestion = static_cast<int>(boundedInteger(attempt, 8, 1, total, file));
    // A day is far beyond any exam; more is a forged or broken file.
    constexpr std::int64_t kDayMs = 24LL * 3600 * 1000;
    record.usedMs = boundedInteger(attempt, 9, 0, kDayMs, file);
    if (attempt.step())
        throwNotAJournal(file, u"more than one attempt row"_s);
    // Journals of desks from before it was kept have no time of the last answer.
    if (m_database.columnNames("attempt").contains(u"answeredMs"_s)) {
        Statement answered = m_database.prepare("SELECT answeredMs FROM attempt LIMIT 1");
        // A NULL answeredMs leaves the record's optional empty instead of being refused.
        if (answered.step() && !answered.isNull(0))
            record.answeredMs = boundedInteger(answered, 0, 0, kDayMs, file);
    }

    // Journals of desks from before they named their desk have no holder.
    if (m_database.columnNames("attempt").contains(u"token"_s)) {
        Statement holder =
            m_database.prepare("SELECT computer, process, token, heartbeatMs FROM attempt LIMIT 1");
        // A null token means no holder was written. The other three columns are checked only when
        // a token is present.
        if (holder.step() && !holder.isNull(2)) {
            // Far beyond any date a desk runs at.
            constexpr std::int64_t kYear3000Ms = 32'503'680'000'000;
            record.holder = JournalHolder{boundedText(holder, 0, kLongestField, file),
                                          boundedInteger(holder, 1, 0, INT64_MAX, file),
                                          boundedText(holder, 2, kLongestField, file),
                                          boundedInteger(holder, 3, 0, kYear3000Ms, file)};
        }
    }

    // Journals of desks from before option shuffling have no orders: the bank's, then.
    const bool withOrders = m_database.columnNames("slots").contains(u"optionOrder"_s);
    // An older slots table gets an empty option order from the literal ''.
    Statement slots = m_database.prepare(
        std::string("SELECT slot, subjectid, answer, text, mark, ") +
        (withOrders ? "optionOrder" : "''") + " FROM slots ORDER BY slot LIMIT ?");
    // Asking for total + 1 rows lets a surplus row show up without reading the whole table. The
    // bound of total - 1 on the slot number then refuses it.
    slots.bind(1, total + 1);
    while (slots.step()) {
        // Rows come sorted by slot, and each slot number must equal the count read so far. The
        // numbers must therefore run 0, 1, 2… with no gap or repeat.
        if (boundedInteger(slots, 0, 0, total - 1, file) != record.slots.size())
            throwNotAJournal(file, u"slots out of order"_s);
        JournalSlot slot;
        slot.subjectid = boundedText(slots, 1, kLongestField, file);
        slot.answer = static_cast<std::uint8_t>(boundedInteger(slots, 2, 0, 31, file));
        slot.text = boundedText(slots, 3, kLongestText, file);
        // The mark must be exactly one of the two three-character texts below.
        slot.mark = boundedText(slots, 4, 3, file);
        if (slot.mark != u"  *"_s && slot.mark != u"   "_s)
            throwNotAJournal(file, u"unknown mark"_s);
        slot.optionOrder = boundedText(slots, 5, kLongestOptionOrder, file);
        record.slots.append(std::move(slot));
    }
    // A table with fewer slot rows than the paper's total is refused here.
    if (record.slots.size() != total)
        throwNotAJournal(file, u"slot count differs from the paper"_s);
    return record;
}

void AttemptJournal::recordAnswer(int slot, std::uint8_t answer, const QString& text,
                                  const QString& mark, std::int64_t usedMs)
{
    // The slot update and the time update commit together. A slot number that matches no row
    // throws before the commit.
    Transaction change(m_database);
    Statement update =
        m_database.prepare("UPDATE slots SET answer = ?, text = ?, mark = ? WHERE slot = ?");
    update.bind(1, int{answer}).bind(2, text).bind(3, mark).bind(4, slot);
    update.run();
    if (m_database.changes() != 1)
        throwNotAJournal(path(), u"no such slot"_s);
    // Recording an answer sets both usedMs and answeredMs to the same time.
    Statement used = m_database.prepare("UPDATE attempt SET usedMs = ?, answeredMs = ?");
    used.bind(1, usedMs).bind(2, usedMs).run();
    change.commit();
}

void AttemptJournal::recordQuestion(int currentQuestion, std::int64_t usedMs)
{
    // This method, recordTimeUsed and recordHeartbeat each run a single statement with no
    // transaction of their own. Each updates every attempt row, and read requires there to be
    // exactly one.
    Statement update = m_database.prepare("UPDATE attempt SET currentQuestion = ?, usedMs = ?");
    update.bind(1, currentQuestion).bind(2, usedMs).run();
}

void AttemptJournal::recordTimeUsed(std::int64_t usedMs)
{
    Statement update = m_database.prepare("UPDATE attempt SET usedMs = ?");
    update.bind(1, usedMs).run();
}

void AttemptJournal::recordHeartbeat(std::int64_t usedMs, std::int64_t heartbeatMs)
{
    Statement update = m_database.prepare("UPDATE attempt SET usedMs = ?, heartbeatMs = ?");
    update.bind(1, usedMs).bind(2, heartbeatMs).run();
}

bool AttemptJournal::takenOver()
{
    // Moved with no file in its place is a folder gone away, not another desk.
    return m_database.fileMoved() && entryKindOf(path()) == EntryKind::File;
}

QString setJournalAside(const QString& path)
{
    const QFileInfo info(path);
    const QDir dir = info.dir();
    const auto anyEngineFile = [](const QString& database) {
        return std::ranges::any_of(kEngineFileEndings, [&](const QString& ending) {
            return QFileInfo::exists(database + ending);
        });
    };
    // Tries the numbers 1 to 999 from setAsideJournalFileName. A number is skipped if engine files
    // already lie at its name or if its database name is taken. A failed move ends the search with
    // Io.
    for (int n = 1; n < 1000; ++n) {
        const QString aside = dir.filePath(setAsideJournalFileName(info.fileName(), n));
        if (anyEngineFile(aside))
            continue;
        const MoveOutcome moved = moveWithoutReplacing(path, aside);
        if (moved == MoveOutcome::TargetExists)
            continue;
        if (moved == MoveOutcome::Failed)
            break;
        // A journal cut off mid-change is whole only with its rollback file; whatever
        // else lies beside it goes with it, so the next journal there never meets it.
        const bool allMoved = std::ranges::all_of(kEngineFileEndings, [&](const QString& ending) {
            return !QFileInfo::exists(path + ending) ||
                   moveWithoutReplacing(path + ending, aside + ending) == MoveOutcome::Moved;
        });
        // If any engine file cannot follow the database, the search stops and Io is thrown, with
        // the database already at aside.
        if (!allMoved)
            break;
        return aside;
    }
    throw StoreError(StoreError::Kind::Io, path, u"cannot set the journal aside"_s);
}

bool removeJournal(const QString& path)
{
    // Removes the engine files first, then the database. Returns true if the database was removed
    // or was already absent, whatever became of the engine files.
    for (const QString& ending : kEngineFileEndings)
        QFile::remove(path + ending);
    return QFile::remove(path) || !QFileInfo::exists(path);
}

} // namespace korv::store
