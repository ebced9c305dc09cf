#pragma once

class QWidget;

namespace korv {

enum class BankChange;
struct DeskState;

// Tells in a box why the maintainer signed in now may not make `change`, asked at the
// moment of the change; false, and nothing shown, when they may.
bool refuseMaintainerChange(QWidget* parent, const DeskState& state, BankChange change);

} // namespace korv
