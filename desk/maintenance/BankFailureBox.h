#pragma once

#include <QString>

class QWidget;

namespace korv::store {
class StoreError;
} // namespace korv::store

namespace korv::desk {

// The bank could not be read or written; `cause` is StoreError::cause(), `path` empty
// when the failure had no file.
QString bankFailureText(const QString& path, const QString& cause);

// The box a maintenance window shows when the bank could not be read or written:
// the maintainer learns which file and why, and the desk goes on.
void showBankFailure(QWidget* parent, const store::StoreError& error);

} // namespace korv::desk
