#include "desk/maintenance/ChangeRefusalBox.h"

#include "desk/maintenance/MaintainerRoles.h"
#include "ui/MessageBox.h"

namespace korv {

bool refuseMaintainerChange(QWidget* parent, const DeskState& state, BankChange change)
{
    const std::optional<QString> refusal = changeRefusal(state, change);
    if (refusal)
        MessageBox::show(parent, *refusal, changeRefusalTitle(), QMessageBox::Warning);
    return refusal.has_value();
}

} // namespace korv
