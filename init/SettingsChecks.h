#pragma once

#include "init/EntryProblem.h"
#include "init/SettingsEntries.h"

#include <QList>

#include <array>

namespace korv::init {

// Every message the check on 确定 raises for these entries, in the order it raises them.
// None of them depends on an earlier answer, so the window shows them in turn until one
// stops it. Empty: the entries may be saved. `bankCount` holds the bank's questions of
// each type (index typeIndex()); no type may ask for more of them than that.
QList<EntryProblem> entryProblems(const SettingsEntries& entries,
                                  const std::array<int, 4>& bankCount);

} // namespace korv::init
