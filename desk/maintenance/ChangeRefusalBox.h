#pragma once

class QWidget;

namespace korv::desk {

enum class BankChange;
struct SignedInMaintainer;

// Tells in a box why the maintainer signed in now may not make `change`, asked at the
// moment of the change; false, and nothing shown, when they may.
bool refuseMaintainerChange(QWidget* parent, const SignedInMaintainer& maintainer,
                            BankChange change);

} // namespace korv::desk
