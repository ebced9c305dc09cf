/*
 * Declares the Clock implementation that answers with the real current time.
 */
#pragma once

#include "core/Clock.h"

namespace korv::core {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
};

} // namespace korv::core
