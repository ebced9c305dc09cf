#pragma once

#include <QString>

class QWidget;

namespace korv {

class StoreError;

// The bank could not be read or written; `cause` is StoreError::cause(), `path` empty
// when the failure had no file.
QString bankFailureText(const QString& path, const QString& cause);

// The box a maintenance window shows when the bank could not be read or written:
// the maintainer learns which file and why, and the desk goes on.
void showBankFailure(QWidget* parent, const StoreError& error);

} // namespace korv
