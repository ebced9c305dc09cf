/*
 * Serves the questions of one editor tab's type as a table, from a copy of their texts read by
 * load. data and headerData answer from that copy, mapping model column c to grid column c + 1
 * through fieldOfGridColumn. setData checks the signed-in maintainer's rights, the text's length
 * and a fill-in key's answer count, writes to the database, and only then updates the copy. A
 * refused edit returns false and leaves its reason in m_lastStoreFailure for the caller to read. A
 * failed read is signalled through textsNotRead.
 */
#include "desk/maintenance/QuestionGridModel.h"

#include "core/AnswerRules.h"
#include "desk/maintenance/EditorTabs.h"
#include "desk/maintenance/MaintainerRoles.h"
#include "desk/maintenance/QuestionEditing.h"
#include "desk/maintenance/QuestionGrid.h"
#include "desk/state/QuestionBank.h"
#include "exchange/QuestionRules.h"
#include "store/StoreError.h"

#include <QApplication>
#include <QPalette>

#include <utility>

using namespace korv::store;
using namespace korv::core;
using namespace korv::exchange;

namespace korv::desk {

QuestionGridModel::QuestionGridModel(QuestionBank& bank, const SignedInMaintainer& maintainer,
                                     QObject* parent)
    : QAbstractTableModel(parent), m_bank(bank), m_maintainer(maintainer)
{
}

void QuestionGridModel::load(int tab)
{
    // Read before the reset, so a bank that cannot be read leaves the model whole.
    QuestionTexts texts = QuestionTexts::read(m_bank.database(), editorTabs()[tab].type);
    // The reset brackets the swap of tab and texts, so views ask again for counts, headers and
    // cells. Clearing the flag lets the new load report its own read failure.
    beginResetModel();
    m_tab = tab;
    m_texts = std::move(texts);
    m_textsNotReadSaid = false;
    endResetModel();
}

int QuestionGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_texts.size());
}

int QuestionGridModel::columnCount(const QModelIndex& parent) const
{
    // The first header belongs to grid column 0, the serials, which is the vertical header, so the
    // model has one column fewer: five headers give four model columns.
    return parent.isValid() ? 0 : int(editorTabs()[m_tab].headers.size()) - 1;
}

QVariant QuestionGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The delegate asks this role to choose the editor that shows one answer a line.
    if (role == kLinesRole)
        return holdsAnswersOneALine(index);
    // The delegate joins such a cell's lines into one row, so the tooltip offers the whole text.
    if (role == Qt::ToolTipRole && holdsAnswersOneALine(index))
        return data(index, Qt::DisplayRole);
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const auto field = fieldOfGridColumn(index.column() + 1);
        if (!field)
            return {};
        // The texts are read lazily, so a failure can surface here, while a view is painting.
        try {
            return m_texts.field(index.row(), *field).toString();
        } catch (const StoreError& error) {
            // std::exchange returns the old flag and sets it, so only the first failure after a
            // load is signalled. Later ones just show empty; the flag is mutable because data is
            // const.
            if (!std::exchange(m_textsNotReadSaid, true))
                Q_EMIT textsNotRead(error);
            return {};
        }
    }
    // Striped like a ledger on the single-choice tab only: grid rows 1, 3, 5 ... in
    // the window colour, the others in the button face colour.
    if (role == Qt::BackgroundRole && editorTabs()[m_tab].type == QuestionType::SingleChoice)
        return QApplication::palette().brush(index.row() % 2 == 0 ? QPalette::Base
                                                                  : QPalette::Button);
    return {};
}

QVariant QuestionGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // section + 1 skips the serial column's title; value() gives an empty string past the end.
    if (orientation == Qt::Horizontal)
        return editorTabs()[m_tab].headers.value(section + 1);
    if (section < 0 || section >= m_texts.size())
        return {};
    return serialText(m_texts.subjectId(section).toString());
}

bool QuestionGridModel::holdsAnswersOneALine(const QModelIndex& index) const
{
    return editorTabs()[m_tab].type == QuestionType::FillIn &&
           fieldOfGridColumn(index.column() + 1) == QuestionField::SubjectKey;
}

Qt::ItemFlags QuestionGridModel::flags(const QModelIndex& index) const
{
    // Every cell is offered for editing; rights and limits are judged only in setData.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool QuestionGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const auto field = fieldOfGridColumn(index.column() + 1);
    if (role != Qt::EditRole || !index.isValid() || !field)
        return false;
    // Cell edits and the search page's replacing both end here, whichever window
    // asked for them.
    if (const auto refusal = changeRefusal(m_maintainer, BankChange::Records)) {
        m_lastStoreFailure = *refusal;
        return false;
    }
    const QString subjectId = m_texts.subjectId(index.row()).toString();
    QString text = value.toString();
    // The length is checked on the text as typed, before the lines are turned into a key.
    if (const auto refusal = fieldLengthRefusal(*field, text)) {
        m_lastStoreFailure = fieldNotStoredText(subjectId, *refusal);
        return false;
    }
    // A key of one line is stored as typed, as it always was.
    if (holdsAnswersOneALine(index) && text.contains(u'\n')) {
        const QStringList answers = acceptedAnswers(text);
        if (answers.size() > kMostAcceptedAnswers) {
            m_lastStoreFailure = fieldNotStoredText(subjectId, *acceptedAnswersRefusal(answers));
            return false;
        }
        text = fillInKey(answers);
    }
    try {
        // The database is written before the copy, so a failed store leaves the cell showing its
        // old text.
        setQuestionField(m_bank.database(), subjectId, *field, text);
    } catch (const StoreError& error) {
        m_lastStoreFailure = fieldNotStoredText(subjectId, error.cause());
        return false;
    }
    m_texts.setField(index.row(), *field, text);
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

} // namespace korv::desk
