#pragma once

#include <QPointer>
#include <QWidget>

namespace korv::ui {

// A top-level window and its one owner. A window cannot have its owner as Qt parent
// without becoming part of it, so it is held here: deleted with the owner, or let go
// earlier with retire(). Reads like a pointer, as QPointer does.
template <typename W> class OwnedWindow
{
public:
    OwnedWindow() = default;
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;
    ~OwnedWindow() { delete m_window.data(); }

    // Holds `window` from now on; the one held before is retired.
    void hold(W* window)
    {
        retire();
        m_window = window;
    }

    // Hides the window and lets it go once the signal handler running now has
    // returned, since the window may be the one that emitted. Nothing is held after.
    void retire()
    {
        if (m_window) {
            m_window->hide();
            m_window->deleteLater();
        }
        m_window = nullptr;
    }

    W* get() const { return m_window.data(); }
    operator W*() const { return get(); }
    W* operator->() const { return get(); }

private:
    QPointer<W> m_window;
};

} // namespace korv::ui
