#include "SyntheticBank.h"

#include "bank/BankContent.h"
#include "store/DatabaseKey.h"
#include "store/SuiteSettings.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace korv::store;
using namespace korv::bank;

using namespace Qt::Literals::StringLiterals;

namespace korv::bench {

QString syntheticBankPath()
{
    const QString folder = QDir::temp().filePath(u"korv-bench"_s);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(u"korvane-4x9999.mdb"_s);
    if (!QFile::exists(path))
        writeNewBank(path, DatabaseKey::forPassword(SuiteSettings::defaultDatabasePassword()),
                     syntheticBankContent(9999, folder));
    return path;
}

SyntheticBankCopy::SyntheticBankCopy()
{
    m_path = QDir(m_folder.path()).filePath(u"korvane.mdb"_s);
    if (!QFile::copy(syntheticBankPath(), m_path))
        throw std::runtime_error("cannot copy the synthetic bank");
}

} // namespace korv::bench
