#include "BankFixture.h"

#include "store/DatabaseKey.h"
#include "store/SuiteSettings.h"

#include <QDir>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace korv::test {

const DatabaseKey& suiteKey()
{
    return DatabaseKey::forPassword(SuiteSettings::defaultDatabasePassword());
}

BankContent bankWith(std::array<int, 4> perType)
{
    const int most = std::max(1, *std::max_element(perType.begin(), perType.end()));
    BankContent content = syntheticBankContent(most, u"/tmp/results/"_s);
    content.questions.removeIf([&perType](const Question& question) {
        const int type = question.subjectid.left(1).toInt();
        return question.subjectid.mid(1).toInt() > perType[type - 1];
    });
    return content;
}

QString writeBank(const QString& folder, const BankContent& content)
{
    const QString path = QDir(folder).filePath(u"korvane.mdb"_s);
    writeNewBank(path, suiteKey(), content);
    return path;
}

} // namespace korv::test
