#include "KorvbankCommand.h"

#include "bank/BankContent.h"
#include "store/DatabaseKey.h"
#include "store/PasswordHash.h"
#include "store/StoreError.h"
#include "store/SuiteSettings.h"

#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace korv {

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kMisused = 2;
constexpr int kMaxPerType = 9999;

QString usage()
{
    return u"用法：\n"
           "  korvbank create 文件 --demo           新建演示题库（含演示试题与一名管理员）\n"
           "  korvbank create 文件 --synthetic N    新建每种题型各 N 道（1～9999）生成试题的题库\n"
           "  korvbank key                          显示用 sqlcipher 打开本系统数据库所需的密钥\n"_s;
}

int create(const QString& path, const QStringList& options, const SuiteSettings& settings,
           QTextStream& out, QTextStream& err)
{
    const DatabaseKey& key = DatabaseKey::forPassword(settings.databasePassword());
    const bool demo = options == QStringList{u"--demo"_s};
    bool numeric = false;
    const int perType =
        options.size() == 2 && options[0] == u"--synthetic"_s ? options[1].toInt(&numeric) : 0;
    if (!demo && !(numeric && perType >= 1 && perType <= kMaxPerType)) {
        err << usage();
        return kMisused;
    }
    try {
        if (demo) {
            const QString password = generatePassword();
            writeNewBank(path, key,
                         demoBankContent(hashPassword(password), settings.resultFolder()));
            out << u"已新建演示题库：%1\n"_s.arg(path)
                << u"管理员登录名：%1\n管理员密码：%2\n"_s.arg(demoAdministratorName(), password)
                << u"密码只显示这一次，请记下。\n"_s;
        } else {
            writeNewBank(path, key, syntheticBankContent(perType, settings.resultFolder()));
            out << u"已新建题库：%1（每种题型 %2 道）\n"_s.arg(path).arg(perType);
        }
    } catch (const StoreError& error) {
        err << u"无法新建题库“%1”：%2。\n"_s.arg(path, error.cause());
        return kFailed;
    }
    return kDone;
}

} // namespace

int runKorvbank(const QStringList& arguments, const SuiteSettings& settings, QTextStream& out,
                QTextStream& err)
{
    if (arguments.size() >= 2 && arguments[0] == u"create"_s)
        return create(arguments[1], arguments.mid(2), settings, out, err);
    if (arguments == QStringList{u"key"_s}) {
        out << QString::fromLatin1(
                   DatabaseKey::forPassword(settings.databasePassword()).pragmaLiteral())
            << '\n';
        return kDone;
    }
    err << usage();
    return kMisused;
}

} // namespace korv
