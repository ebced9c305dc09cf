/*
 * Serves a fixed list of import preview rows to a table view, one row per entry and six columns.
 * Display text is flattened to one line, while the tooltip keeps the full text and puts the row's
 * problem in front of it. The background colour comes from the row's outcome, and the line number
 * is right-aligned. The header titles come from a static list indexed by column.
 */
#include "ImportPreviewModel.h"

#include <QColor>

using namespace korv::store;
using namespace korv::exchange;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

namespace {

// A cell is one line high; the tooltip shows the whole text.
QString oneLine(QString text)
{
    // The text is taken by value, so replacing newlines with spaces changes only this copy.
    return text.replace(u'\n', u' ');
}

QString cellText(const ImportPreviewRow& row, int column)
{
    switch (column) {
    case ImportPreviewModel::Line:
        return QString::number(row.line);
    case ImportPreviewModel::Type:
        return row.type;
    case ImportPreviewModel::Content:
        return row.content;
    case ImportPreviewModel::Options:
        return row.options;
    case ImportPreviewModel::Key:
        return row.key;
    case ImportPreviewModel::Problem:
        return row.problem;
    }
    // A column outside the enum yields an empty string rather than failing.
    return {};
}

QVariant background(ImportPreviewRow::Outcome outcome)
{
    switch (outcome) {
    case ImportPreviewRow::Outcome::Refused:
        // Refused rows are shown pale red and duplicates pale yellow. Added rows return an empty
        // variant, so the view's default background applies.
        return QColor(0xFF, 0xD6, 0xD6);
    case ImportPreviewRow::Outcome::Duplicate:
        return QColor(0xFF, 0xF2, 0xC4);
    case ImportPreviewRow::Outcome::Added:
        break;
    }
    return {};
}

} // namespace

ImportPreviewModel::ImportPreviewModel(QList<ImportPreviewRow> rows, QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::move(rows))
{
}

int ImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImportPreviewModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range rows get no data instead of reading past the list.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ImportPreviewRow& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return oneLine(cellText(row, index.column()));
    case Qt::ToolTipRole: {
        const QString text = cellText(row, index.column());
        // Rows without a problem, and the Problem column itself, show just the cell text.
        // Otherwise the problem comes first, then a blank line, then the cell text. For example,
        // an empty Key cell on a refused row shows only the problem.
        if (row.problem.isEmpty() || index.column() == Problem)
            return text;
        return text.isEmpty() ? row.problem : row.problem + u"\n\n"_s + text;
    }
    case Qt::BackgroundRole:
        return background(row.outcome);
    case Qt::TextAlignmentRole:
        if (index.column() == Line)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList kTitles{u"行号"_s, u"题型"_s, u"题目"_s,
                                     u"选项"_s, u"答案"_s, u"说明"_s};
    // value() gives an empty string for any section beyond the six titles.
    return kTitles.value(section);
}

} // namespace korv::desk
