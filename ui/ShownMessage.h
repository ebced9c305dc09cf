#pragma once

#include <QMessageBox>
#include <QString>

namespace korv::ui {

// A message box as the candidate saw it; the text is kept with its carriage returns.
struct ShownMessage
{
    QString text;
    QString title;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

} // namespace korv::ui
