#pragma once

#include <QString>

#include <future>

namespace korv::store {

class DatabaseKey;

// The key of the suite's databases for one password, derived once on a worker
// thread from the moment it is made, which then starts the database engine for it.
// The derivation is the longest piece of a program's start; meanwhile Qt starts and
// the program loads its translation and fonts, and waits only when it first opens a
// database.
class SuiteKey
{
public:
    explicit SuiteKey(const QString& password);

    // Waits for the derivation the first time. Throws what the derivation threw.
    const DatabaseKey& get() const { return *m_key.get(); }

private:
    std::shared_future<const DatabaseKey*> m_key;
};

} // namespace korv::store
