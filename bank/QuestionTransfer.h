#pragma once

#include <QStringList>

class QTextStream;

namespace korv::store {
class DatabaseKey;
} // namespace korv::store

namespace korv::bank {

// korvbank's commands that move questions between a bank and files; each takes the
// arguments after its name and returns the exit code: 0 done, 1 failed, 2 misused.
//   import BANK FILE [--format F] [--dry-run] [--skip-bad] [--allow-duplicates]
//   export BANK FILE [--format F] [--type 1-4]
//   template FILE.xlsx|FILE.csv
int importQuestions(const QStringList& arguments, const store::DatabaseKey& key, QTextStream& out,
                    QTextStream& err);
int exportQuestions(const QStringList& arguments, const store::DatabaseKey& key, QTextStream& out,
                    QTextStream& err);
int writeTemplate(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace korv::bank
