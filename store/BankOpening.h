#pragma once

#include <QString>

namespace korv::store {

class DatabaseKey;

// Marks that a program is opening the bank, from the start until the bank has been
// opened and read, or the program ends by itself. A bank whose schema crashes the
// database engine ends the program with no word; the marker it leaves tells the next
// start to check the bank in the reader process before opening it itself. The normal
// start pays for one small file and nothing more.
class BankOpening
{
public:
    // Sets the marker at `markerPath`; a marker that cannot be written is done without.
    explicit BankOpening(QString markerPath);
    // Clears it: the program got past opening the bank.
    ~BankOpening();
    BankOpening(BankOpening&& other) noexcept;
    BankOpening& operator=(BankOpening&&) = delete;
    BankOpening(const BankOpening&) = delete;
    BankOpening& operator=(const BankOpening&) = delete;

    // Where `programName` marks its opening of the bank at `bankPath`: one marker per
    // program and bank, in a folder of the user's own, since the bank's folder may be
    // shared by the lab or read-only.
    static QString markerPath(const QString& folder, const QString& programName,
                              const QString& bankPath);
    static QString defaultMarkerFolder();

private:
    QString m_markerPath;
};

enum class BankCheck
{
    Readable,
    Damaged,       // the reader crashed, hung or ran past its limits on it
    ReaderMissing, // the reader process could not be started
};

// Reads the whole bank in the reader process (korvreader beside the programs).
BankCheck checkBankInReader(const QString& bankPath, const DatabaseKey& key, const QString& reader);

} // namespace korv::store
