#pragma once

#include "bank/BankContent.h"

#include <QString>

#include <array>
#include <memory>

namespace korv::core {
class Clock;
}
namespace korv::desk {
class Desk;
enum class DeskEntry;
} // namespace korv::desk

namespace korv::test {

// A bank of `bank` questions per type whose settings ask for `perPaper` per paper,
// three fixed papers, 60 minutes, the exam password "ks2026" and no result folder.
bank::BankContent deskBank(bool examMode, std::array<int, 4> bank, std::array<int, 4> perPaper);

// Writes the bank into `folder` and starts a desk on it; null if it did not start.
// Unless korv.ini there names a result folder, it names folder/results.
std::unique_ptr<desk::Desk> startDesk(const QString& folder, const core::Clock& clock,
                                      const bank::BankContent& bank, desk::DeskEntry entry);
std::unique_ptr<desk::Desk> startDesk(const QString& folder, const core::Clock& clock,
                                      const bank::BankContent& bank);

// In the paper choice window: picks entry `index` and confirms it.
void choosePaper(int index);

} // namespace korv::test
