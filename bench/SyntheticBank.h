#pragma once

#include <QString>
#include <QTemporaryDir>

namespace korv::bench {

// The bank of 4 × 9999 generated questions every budget is measured on, made once
// in the system's temporary folder and reused by later runs.
QString syntheticBankPath();

// A private copy of that bank for a benchmark that changes it, so the shared one
// stays as every other benchmark expects it.
class SyntheticBankCopy
{
public:
    SyntheticBankCopy();
    QString path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    QString m_path;
};

} // namespace korv::bench
