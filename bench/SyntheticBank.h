#pragma once

#include <QString>

namespace korv::bench {

// The bank of 4 × 9999 generated questions every budget is measured on, made once
// in the system's temporary folder and reused by later runs.
QString syntheticBankPath();

} // namespace korv::bench
