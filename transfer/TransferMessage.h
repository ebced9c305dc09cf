#pragma once

#include "core/BoxMessage.h"

namespace korv::transfer {

// One message a transfer gives, for a box in the editor or a line in a terminal.
using TransferMessage = core::BoxMessage;

} // namespace korv::transfer
