/*
 * Asks changeRefusal whether the signed-in maintainer may make the change, and shows its text in a
 * warning box when not.
 */
#include "desk/maintenance/ChangeRefusalBox.h"

#include "desk/maintenance/MaintainerRoles.h"
#include "ui/MessageBox.h"

using namespace korv::ui;

namespace korv::desk {

bool refuseMaintainerChange(QWidget* parent, const SignedInMaintainer& maintainer,
                            BankChange change)
{
    const std::optional<QString> refusal = changeRefusal(maintainer, change);
    if (refusal)
        MessageBox::show(parent, *refusal, changeRefusalTitle(), QMessageBox::Warning);
    // True tells the caller to drop the change, since the maintainer has already seen why.
    return refusal.has_value();
}

} // namespace korv::desk
