#pragma once

#include "store/QuestionTable.h"
#include "store/SettingsRecord.h"
#include "store/UserTable.h"

#include <QByteArray>
#include <QList>

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::bank {

// Everything a new question bank holds.
struct BankContent
{
    store::SettingsRecord settings;
    QList<store::Question> questions; // in bank order
    QList<store::UserRecord> users;   // in userid order
    QList<QByteArray> pictures;
};

// Writes a new bank file in one transaction. An existing file is never touched
// (StoreError AlreadyExists); a bank that cannot be completed leaves no file behind.
void writeNewBank(const QString& path, const store::DatabaseKey& key, const BankContent& content);

// The demo examination: real questions, a Guest and one administrator, each with
// the password whose hash is given.
BankContent demoBankContent(const QString& adminPasswordHash, const QString& resultFolder,
                            const QString& guestPasswordHash);
// No questions, settings without a paper's worth, and the same Guest and administrator as
// the demo: a bank for teachers who bring their own questions from files.
BankContent emptyBankContent(const QString& adminPasswordHash, const QString& resultFolder,
                             const QString& guestPasswordHash);
// perType generated questions of every type (1 ... 9999), for benchmarks and load tests.
BankContent syntheticBankContent(int perType, const QString& resultFolder);

// The demo administrator's sign-in name.
QString demoAdministratorName();
// The browse-only maintainer every bank starts with.
QString guestMaintainerName();
// A fresh random password that is easy to read out and type (no 0/O, 1/l/I).
QString generatePassword();

} // namespace korv::bank
