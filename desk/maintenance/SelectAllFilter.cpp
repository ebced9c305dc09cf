#include "SelectAllFilter.h"

#include <QLineEdit>

namespace korv::desk {

void SelectAllFilter::install(QLineEdit* edit, QEvent::Type trigger)
{
    edit->installEventFilter(new SelectAllFilter(edit, trigger));
}

SelectAllFilter::SelectAllFilter(QLineEdit* edit, QEvent::Type trigger)
    : QObject(edit), m_edit(edit), m_trigger(trigger)
{
}

bool SelectAllFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_edit || event->type() != m_trigger)
        return false;
    // The box's own handling would move the cursor and drop the selection, so it
    // runs first and the selection is made after it.
    static_cast<QObject*>(m_edit)->event(event);
    m_edit->selectAll();
    return true;
}

} // namespace korv::desk
