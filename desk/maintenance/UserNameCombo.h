#pragma once

#include <QComboBox>

namespace korv::desk {

// A list of maintainer names with an editable text line that remembers whether the
// user actually picked an entry: text typed into the line chooses nothing, even
// when it spells a name of the list.
class UserNameCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit UserNameCombo(QWidget* parent = nullptr);

    // Puts the names in, shows the first in the text line and forgets the choice.
    void refill(const QStringList& names);
    // The index of the entry the user picked, or -1 when none is chosen.
    int chosenIndex() const;
    void choose(int index);

Q_SIGNALS:
    // The user picked an entry or typed into the text line.
    void choiceChanged();

private:
    bool m_chosen = false;
};

} // namespace korv::desk
