#include "UserNameCombo.h"

#include <QLineEdit>

namespace korv::desk {

UserNameCombo::UserNameCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Completion would fill the line with a name the user never picked.
    setCompleter(nullptr);
    connect(this, &QComboBox::activated, this, [this] {
        m_chosen = true;
        Q_EMIT choiceChanged();
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_chosen = false;
        Q_EMIT choiceChanged();
    });
}

void UserNameCombo::refill(const QStringList& names)
{
    clear();
    addItems(names);
    setEditText(names.value(0));
    m_chosen = false;
}

int UserNameCombo::chosenIndex() const
{
    return m_chosen ? currentIndex() : -1;
}

void UserNameCombo::choose(int index)
{
    setCurrentIndex(index);
    // The line may hold typed text while the index still points at the entry.
    setEditText(itemText(index));
    m_chosen = index >= 0;
}

} // namespace korv::desk
