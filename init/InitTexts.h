#pragma once

#include <QString>

namespace korv::init {

// The words korvinit ends with after a save.
QString settingsSavedText();
// Why korvinit cannot start on the bank at `path`; `cause` is the store's Chinese phrase.
QString bankOpenFailedText(const QString& path, const QString& cause);
// Why the save failed; the old record is still in place, and the text says so.
QString saveFailedText(const QString& path, const QString& cause);

} // namespace korv::init
