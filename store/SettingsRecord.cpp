/*
 * Reads and writes the first row of table paper by walking kSettingsFields, so column lists and
 * bindings follow that table's order. columnsPresent decides which columns a bank has. Reading
 * selects only those columns and leaves the rest empty, while both writers first add the missing
 * later columns inside their transaction. The flag accessors of SettingsRecord turn an empty flag
 * into the field's flagWhenAbsent.
 */
#include "SettingsRecord.h"

#include "Database.h"
#include "SettingsFields.h"
#include "Transaction.h"

#include <array>

namespace korv::store {

namespace {

// NULL becomes nullopt, so a column without a value stays distinct from an empty text or a 0.
std::optional<QString> textAt(const Statement& row, int column)
{
    return row.isNull(column) ? std::nullopt : std::optional(row.text(column));
}

std::optional<std::int64_t> integerAt(const Statement& row, int column)
{
    return row.isNull(column) ? std::nullopt : std::optional(row.integer(column));
}

std::optional<bool> flagAt(const Statement& row, int column)
{
    // Any nonzero integer is true, so a stored 2 reads as set.
    return row.isNull(column) ? std::nullopt : std::optional(row.integer(column) != 0);
}

// Which of kSettingsFields the bank's table has: all but those added later are there
// in every bank.
std::array<bool, kSettingsFields.size()> columnsPresent(Database& database)
{
    // Only columns marked addedLater are looked up; every other column is taken as present without
    // checking.
    const QStringList columns = database.columnNames("paper");
    std::array<bool, kSettingsFields.size()> present{};
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i)
        present[i] = !kSettingsFields[i].addedLater ||
                     columns.contains(QLatin1String(kSettingsFields[i].column));
    return present;
}

void addMissingLaterColumns(Database& database)
{
    const auto present = columnsPresent(database);
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        // INTEGER suits every column added later, since all of them are flags; rows already in the
        // table get NULL, which reads as flagWhenAbsent.
        if (!present[i])
            database.execute(std::string("ALTER TABLE paper ADD COLUMN ") +
                             kSettingsFields[i].column + " INTEGER");
    }
}

template <typename T>
void bindOptional(Statement& statement, int index, const std::optional<T>& value)
{
    // An absent value is written back as NULL, so a record read from the bank and written again
    // keeps it absent.
    if (value)
        statement.bind(index, *value);
    else
        statement.bindNull(index);
}

void readField(const SettingsField& field, const Statement& row, int column, SettingsRecord& record)
{
    // Each kind uses its own member pointer, the only one set in that entry.
    switch (field.kind) {
    case SettingsField::Kind::Text:
        record.*field.text = textAt(row, column);
        return;
    case SettingsField::Kind::Number:
        record.*field.number = integerAt(row, column);
        return;
    case SettingsField::Kind::Flag:
        record.*field.flag = flagAt(row, column);
        return;
    }
}

void bindField(const SettingsField& field, Statement& statement, int index,
               const SettingsRecord& record)
{
    switch (field.kind) {
    case SettingsField::Kind::Text:
        bindOptional(statement, index, record.*field.text);
        return;
    case SettingsField::Kind::Number:
        bindOptional(statement, index, record.*field.number);
        return;
    case SettingsField::Kind::Flag:
        bindOptional(statement, index, record.*field.flag);
        return;
    }
}

bool flagOf(const SettingsRecord& record, std::optional<bool> SettingsRecord::*member)
{
    // For example, YxCk without a value reads as true, and TmLx without one reads as false.
    return (record.*member).value_or(settingsField(member).flagWhenAbsent);
}

} // namespace

bool SettingsRecord::countsUp() const
{
    return flagOf(*this, &SettingsRecord::ZFjs);
}

bool SettingsRecord::isExamination() const
{
    return flagOf(*this, &SettingsRecord::LxKs);
}

bool SettingsRecord::showsKey() const
{
    return flagOf(*this, &SettingsRecord::KeyDisp);
}

bool SettingsRecord::shufflesQuestions() const
{
    return flagOf(*this, &SettingsRecord::TmLx);
}

bool SettingsRecord::shufflesOptions() const
{
    return flagOf(*this, &SettingsRecord::XxLx);
}

bool SettingsRecord::allowsRetake() const
{
    return flagOf(*this, &SettingsRecord::YxCk);
}

bool SettingsRecord::handsInAtEnd() const
{
    return flagOf(*this, &SettingsRecord::DsJj);
}

std::optional<SettingsRecord> readSettingsRecord(Database& database)
{
    const auto present = columnsPresent(database);
    std::string columns;
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        if (present[i])
            columns += (columns.empty() ? "" : ", ") + std::string(kSettingsFields[i].column);
    }
    // Only present columns are named, since SQLite would refuse to prepare a select of a missing
    // one; an empty table gives nullopt.
    Statement query = database.prepare("SELECT " + columns + " FROM paper ORDER BY rowid LIMIT 1");
    if (!query.step())
        return std::nullopt;
    SettingsRecord record;
    // `c` counts selected columns apart from `i`. In a bank lacking the four later flags, 17
    // columns are read and those four stay nullopt.
    int c = 0;
    for (std::size_t i = 0; i < kSettingsFields.size(); ++i) {
        if (present[i])
            readField(kSettingsFields[i], query, c++, record);
    }
    return record;
}

void replaceSettingsRecord(Database& database, const SettingsRecord& record)
{
    Transaction transaction(database);
    // Done first, so that the INSERT below can name every column, including those an old bank
    // lacks.
    addMissingLaterColumns(database);
    // Readers take the row with the lowest rowid, so the new row takes over the rowid of
    // the one it replaces: appended, it would fall behind an older second row. In an
    // empty table min(rowid) is NULL and the row gets a fresh rowid.
    const std::optional<std::int64_t> place = [&database] {
        Statement first = database.prepare("SELECT min(rowid) FROM paper");
        // An aggregate always yields one row, so this step has a row to read even on an empty
        // table.
        first.step();
        return integerAt(first, 0);
    }();
    Statement remove = database.prepare("DELETE FROM paper WHERE rowid = ?");
    // With `place` empty the DELETE binds NULL, and rowid = NULL matches no row.
    bindOptional(remove, 1, place);
    remove.run();
    // The column list is rowid plus all 21 columns, so there are 22 placeholders, bound from index
    // 1 in the same order.
    std::string columns = "rowid";
    std::string values = "?";
    for (const SettingsField& field : kSettingsFields) {
        columns += std::string(", ") + field.column;
        values += ", ?";
    }
    Statement insert =
        database.prepare("INSERT INTO paper (" + columns + ") VALUES (" + values + ")");
    int i = 1;
    bindOptional(insert, i++, place);
    for (const SettingsField& field : kSettingsFields)
        bindField(field, insert, i++, record);
    insert.run();
    transaction.commit();
}

bool writePaperCounts(Database& database, std::int16_t SCNo, std::int16_t SMNo, std::int16_t SJNo,
                      const PaperChoices& choices)
{
    Transaction transaction(database);
    // The UPDATE names TmLx, XxLx, YxCk and DsJj, which an old bank lacks until they are added
    // here.
    addMissingLaterColumns(database);
    // Only the row with the lowest rowid, the one readers take, is changed; every column not named
    // keeps its value.
    Statement update = database.prepare(
        "UPDATE paper SET SCNo = ?, SMNo = ?, SJNo = ?, KeyDisp = ?, TmLx = ?, XxLx = ?, YxCk = ?, "
        "DsJj = ? "
        "WHERE rowid = (SELECT min(rowid) FROM paper)");
    // The 16-bit counts are widened to 64 bits for binding.
    update.bind(1, std::int64_t{SCNo})
        .bind(2, std::int64_t{SMNo})
        .bind(3, std::int64_t{SJNo})
        .bind(4, choices.KeyDisp)
        .bind(5, choices.TmLx)
        .bind(6, choices.XxLx)
        .bind(7, choices.YxCk)
        .bind(8, choices.DsJj);
    update.run();
    // Without a row nothing is stored, so the bank is not reshaped either.
    if (database.changes() != 1)
        return false;
    transaction.commit();
    return true;
}

} // namespace korv::store
