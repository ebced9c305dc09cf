#pragma once

#include "init/SettingsEntries.h"
#include "store/SettingsRecord.h"

namespace korv::init {

// The record as the window shows it. A field without a value leaves its control as
// the window starts, except that its box is left empty rather than showing a made-up
// number.
SettingsEntries entriesFromRecord(const store::SettingsRecord& record);

// The record to store for entries that passed the check. KeyDisp belongs to the desk's
// paper settings window alone, so that of `previous` is kept.
store::SettingsRecord recordFromEntries(const SettingsEntries& entries,
                                        const store::SettingsRecord& previous);

} // namespace korv::init
