#pragma once

#include "exchange/ImportPreviewRows.h"

#include <QAbstractTableModel>

namespace korv::desk {

// The rows of an import preview: 行号, 题型, 题目, 选项, 答案, 说明. A row that is not
// added is coloured, and says why in 说明 and in its tooltip. A file may hold
// thousands of questions, so the view asks only for the rows it shows.
class ImportPreviewModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Line,
        Type,
        Content,
        Options,
        Key,
        Problem,
        ColumnCount
    };

    explicit ImportPreviewModel(QList<exchange::ImportPreviewRow> rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<exchange::ImportPreviewRow> m_rows;
};

} // namespace korv::desk
