#pragma once

#include <QStringList>

class QTextStream;

namespace korv::store {
class SuiteSettings;
} // namespace korv::store

namespace korv::bank {

// korvbank's command line, apart from the process so tests can drive it:
//   korvbank create PATH --demo | --empty | --synthetic N
//   korvbank import ..., export ..., template ... (QuestionTransfer.h)
//   korvbank key
// Returns the exit code: 0 done, 1 failed, 2 misused.
int runKorvbank(const QStringList& arguments, const store::SuiteSettings& settings,
                QTextStream& out, QTextStream& err);

} // namespace korv::bank
