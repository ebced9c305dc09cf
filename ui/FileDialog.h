#pragma once

#include <QString>

class QWidget;

namespace korv::ui {

// The system's file dialogs, which tests answer in advance instead: a dialog waits
// for a person, and an offscreen test has none.
class FileDialog
{
public:
    // The chosen file, or empty when the user cancelled. `selectedFilter`: the filter
    // the dialog starts with, and the one the user left it on.
    static QString openFileName(QWidget* parent, const QString& caption, const QString& filter,
                                QString* selectedFilter);
    // `proposed`: the folder or file the dialog starts with.
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& filter,
                                QString* selectedFilter, const QString& proposed = QString());

    // Tests: the next dialog answers `path` (empty: cancelled) without showing itself.
    static void queueAnswer(const QString& path);
};

} // namespace korv::ui
