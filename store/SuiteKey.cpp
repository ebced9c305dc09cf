#include "SuiteKey.h"

#include "store/DatabaseKey.h"

namespace korv {

SuiteKey::SuiteKey(const QString& password)
    : m_key(std::async(std::launch::async,
                       [password] { return &DatabaseKey::forPassword(password); }))
{
}

} // namespace korv
