#pragma once

#include <QString>

struct sqlite3;

namespace korv::store {

// Turns the engine's result code and message into the StoreError of that kind.
[[noreturn]] void throwEngineFailure(sqlite3* handle, int code, const QString& path);

} // namespace korv::store
