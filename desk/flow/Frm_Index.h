#pragma once

#include <QWidget>

class QComboBox;

namespace korv::desk {

// The paper choice: the introduction of the examination and the list of papers.
class Frm_Index : public QWidget
{
    Q_OBJECT

public:
    Frm_Index(const QString& title, const QString& introduction, const QStringList& entries,
              const QString& institution, QWidget* parent = nullptr);

Q_SIGNALS:
    // The 1-based entry the candidate confirmed.
    void paperChosen(int chosenPaper);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void confirm();

    QStringList m_entries;
    QComboBox* m_papers;
};

} // namespace korv::desk
