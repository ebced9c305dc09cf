/*
 * The password is captured by value because the lambda runs on a worker thread after the
 * constructor returns; the key is derived first and the engine is prepared with it afterwards.
 */
#include "SuiteKey.h"

#include "store/Database.h"
#include "store/DatabaseKey.h"

namespace korv::store {

SuiteKey::SuiteKey(const QString& password)
    : m_key(std::async(std::launch::async, [password] {
          const DatabaseKey& key = DatabaseKey::forPassword(password);
          Database::prepareEngine(key);
          return &key;
      }))
{
}

} // namespace korv::store
