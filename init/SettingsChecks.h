#pragma once

#include "init/EntryProblem.h"
#include "init/SettingsEntries.h"

#include <QList>

namespace korv {

// Every message the check on 确定 raises for these entries, in the order it raises them.
// None of them depends on an earlier answer, so the window shows them in turn until one
// stops it. Empty: the entries may be saved.
QList<EntryProblem> entryProblems(const SettingsEntries& entries);

} // namespace korv
