#pragma once

#include "core/Clock.h"

namespace korv {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
};

} // namespace korv
