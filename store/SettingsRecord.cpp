#include "SettingsRecord.h"

#include "Database.h"
#include "Transaction.h"

#include <array>

namespace korv {

namespace {

constexpr const char* kColumns = "Biaoti, ZNo, SCNo, SMNo, SJNo, STNo, SCfs, SMfs, SJfs, STfs, "
                                 "ZFjs, JSsj, LxKs, mima, jgml, KeyDisp, UserID";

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
    return row.isNull(column) ? std::nullopt : std::optional(row.integer(column) != 0);
}

// Columns added after the first banks were made. Such a bank lacks them: it is read as
// it is, each of them without a value, and gains them when its row is written.
struct LaterColumn
{
    const char* name;
    std::optional<bool> SettingsRecord::*field;
};
constexpr std::array<LaterColumn, 4> kLaterColumns = {{{"TmLx", &SettingsRecord::TmLx},
                                                       {"XxLx", &SettingsRecord::XxLx},
                                                       {"YxCk", &SettingsRecord::YxCk},
                                                       {"DsJj", &SettingsRecord::DsJj}}};

std::array<bool, kLaterColumns.size()> laterColumnsPresent(Database& database)
{
    const QStringList columns = database.columnNames("paper");
    std::array<bool, kLaterColumns.size()> present{};
    for (std::size_t i = 0; i < kLaterColumns.size(); ++i)
        present[i] = columns.contains(QLatin1String(kLaterColumns[i].name));
    return present;
}

void addMissingLaterColumns(Database& database)
{
    const auto present = laterColumnsPresent(database);
    for (std::size_t i = 0; i < kLaterColumns.size(); ++i) {
        if (!present[i])
            database.execute(std::string("ALTER TABLE paper ADD COLUMN ") + kLaterColumns[i].name +
                             " INTEGER");
    }
}

template <typename T>
void bindOptional(Statement& statement, int index, const std::optional<T>& value)
{
    if (value)
        statement.bind(index, *value);
    else
        statement.bindNull(index);
}

} // namespace

std::optional<SettingsRecord> readSettingsRecord(Database& database)
{
    const auto present = laterColumnsPresent(database);
    std::string columns = kColumns;
    for (std::size_t i = 0; i < kLaterColumns.size(); ++i) {
        if (present[i])
            columns += std::string(", ") + kLaterColumns[i].name;
    }
    Statement query = database.prepare("SELECT " + columns + " FROM paper ORDER BY rowid LIMIT 1");
    if (!query.step())
        return std::nullopt;
    SettingsRecord record;
    int c = 0;
    record.Biaoti = textAt(query, c++);
    for (auto* count : {&record.ZNo, &record.SCNo, &record.SMNo, &record.SJNo, &record.STNo,
                        &record.SCfs, &record.SMfs, &record.SJfs, &record.STfs})
        *count = integerAt(query, c++);
    record.ZFjs = flagAt(query, c++);
    record.JSsj = integerAt(query, c++);
    record.LxKs = flagAt(query, c++);
    record.mima = textAt(query, c++);
    record.jgml = textAt(query, c++);
    record.KeyDisp = flagAt(query, c++);
    record.UserID = textAt(query, c++);
    for (std::size_t i = 0; i < kLaterColumns.size(); ++i) {
        if (present[i])
            record.*kLaterColumns[i].field = flagAt(query, c++);
    }
    return record;
}

void replaceSettingsRecord(Database& database, const SettingsRecord& record)
{
    Transaction transaction(database);
    addMissingLaterColumns(database);
    // Readers take the row with the lowest rowid, so the new row takes over the rowid of
    // the one it replaces: appended, it would fall behind an older second row. In an
    // empty table min(rowid) is NULL and the row gets a fresh rowid.
    const std::optional<std::int64_t> place = [&database] {
        Statement first = database.prepare("SELECT min(rowid) FROM paper");
        first.step();
        return integerAt(first, 0);
    }();
    Statement remove = database.prepare("DELETE FROM paper WHERE rowid = ?");
    bindOptional(remove, 1, place);
    remove.run();
    std::string columns = kColumns;
    std::string values = "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
    for (const LaterColumn& column : kLaterColumns) {
        columns += std::string(", ") + column.name;
        values += ", ?";
    }
    Statement insert =
        database.prepare("INSERT INTO paper (rowid, " + columns + ") VALUES (" + values + ")");
    int i = 1;
    bindOptional(insert, i++, place);
    bindOptional(insert, i++, record.Biaoti);
    for (const auto* count : {&record.ZNo, &record.SCNo, &record.SMNo, &record.SJNo, &record.STNo,
                              &record.SCfs, &record.SMfs, &record.SJfs, &record.STfs})
        bindOptional(insert, i++, *count);
    bindOptional(insert, i++, record.ZFjs);
    bindOptional(insert, i++, record.JSsj);
    bindOptional(insert, i++, record.LxKs);
    bindOptional(insert, i++, record.mima);
    bindOptional(insert, i++, record.jgml);
    bindOptional(insert, i++, record.KeyDisp);
    bindOptional(insert, i++, record.UserID);
    for (const LaterColumn& column : kLaterColumns)
        bindOptional(insert, i++, record.*column.field);
    insert.run();
    transaction.commit();
}

bool writePaperCounts(Database& database, std::int16_t SCNo, std::int16_t SMNo, std::int16_t SJNo,
                      const PaperChoices& choices)
{
    Transaction transaction(database);
    addMissingLaterColumns(database);
    Statement update = database.prepare(
        "UPDATE paper SET SCNo = ?, SMNo = ?, SJNo = ?, KeyDisp = ?, TmLx = ?, XxLx = ?, YxCk = ?, "
        "DsJj = ? "
        "WHERE rowid = (SELECT min(rowid) FROM paper)");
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

} // namespace korv
