#pragma once

#include <QDateTime>

namespace korv::core {

// Where windows read the time, so tests can set it instead of waiting for it.
class Clock
{
public:
    virtual ~Clock();
    virtual QDateTime now() const = 0;
};

} // namespace korv::core
