#pragma once

#include <QString>

namespace korv::store {

// The reader process, korvreader beside the programs: it parses the files whose
// parsing may crash the database engine, so that only it goes down with them.
QString readerProgramPath();

// Its argument for checking a bank rather than reading result files.
inline constexpr char kReaderBankOption[] = "--bank";
// Its exit code when the bank took longer than the time limit.
inline constexpr int kReaderBankTooSlow = 3;

} // namespace korv::store
