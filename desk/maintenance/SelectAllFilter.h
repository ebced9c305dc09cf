#pragma once

#include <QEvent>
#include <QObject>

class QLineEdit;

namespace korv::desk {

// Selects a box's whole text after the box has handled a mouse event of one kind,
// so a click or double-click in it leaves everything selected for retyping.
class SelectAllFilter : public QObject
{
    Q_OBJECT

public:
    static void install(QLineEdit* edit, QEvent::Type trigger);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SelectAllFilter(QLineEdit* edit, QEvent::Type trigger);

    QLineEdit* m_edit;
    QEvent::Type m_trigger;
};

} // namespace korv::desk
