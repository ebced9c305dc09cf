#pragma once

#include <QString>

namespace korv::store {

enum class MoveOutcome
{
    Moved,
    TargetExists, // `to` was there already and is left exactly as it was
    Failed
};

// Renames `from` to `to` in one step that never replaces a file at `to`, also when
// another process puts one there at the same moment: the check and the move are one
// operation of the file system. (QFile::rename checks first and may then copy over
// a file that appeared meanwhile.) Once moved, the folder is synced to disk, so a power
// cut right after cannot undo the move.
MoveOutcome moveWithoutReplacing(const QString& from, const QString& to);

} // namespace korv::store
