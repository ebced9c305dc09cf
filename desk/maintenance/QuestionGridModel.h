#pragma once

#include "store/QuestionTable.h"
#include "store/StoreError.h"

#include <QAbstractTableModel>

namespace korv::desk {

class QuestionBank;
struct SignedInMaintainer;

// The editor's grid over the questions of one type. Model row r - 1 is grid row r,
// the question with serial r; model column c - 1 is grid column c. The serials of
// grid column 0 are the vertical header, and the column titles the horizontal one.
// An edit is stored in the bank at once, if the maintainer signed in at that moment
// may change questions. The texts are read from the bank as the grid first shows them.
class QuestionGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The editor's model: every edit asks `maintainer` who is signed in now.
    QuestionGridModel(QuestionBank& bank, const SignedInMaintainer& maintainer,
                      QObject* parent = nullptr);

    // Reads every question of the type of `tab` from the bank afresh; a StoreError
    // leaves the model as it was.
    void load(int tab);
    int tab() const { return m_tab; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Why the last edit refused by setData was not stored (a store failure, the
    // signed-in maintainer's rights, a text over the length a question may have or a
    // fill-in key of more answers than one may accept);
    // the cell keeps its stored text.
    QString lastStoreFailure() const { return m_lastStoreFailure; }

Q_SIGNALS:
    // Texts the grid asked for could not be read from the bank, and show empty. Said
    // once for each load, as the grid asks again at every painting.
    void textsNotRead(const korv::store::StoreError& error) const;

private:
    // A fill-in key: up to kMostAcceptedAnswers answers, one a line.
    bool holdsAnswersOneALine(const QModelIndex& index) const;

    QuestionBank& m_bank;
    const SignedInMaintainer& m_maintainer;
    int m_tab = 0;
    store::QuestionTexts m_texts;
    QString m_lastStoreFailure;
    mutable bool m_textsNotReadSaid = false;
};

} // namespace korv::desk
