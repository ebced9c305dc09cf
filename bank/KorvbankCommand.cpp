#include "KorvbankCommand.h"

#include "bank/BankContent.h"
#include "bank/ExitCode.h"
#include "bank/QuestionTransfer.h"
#include "store/DatabaseKey.h"
#include "store/MoveWithoutReplacing.h"
#include "store/PasswordHash.h"
#include "store/StoreError.h"
#include "store/SuiteSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::bank {

namespace {

QString usage()
{
    return u"用法：\n"
           "  korvbank create 文件 --demo           新建演示题库（含演示试题、Guest "
           "与一名管理员）\n"
           "  korvbank create 文件 --empty          新建没有试题的题库（Guest 与一名管理员）\n"
           "  korvbank create 文件 --synthetic N    新建每种题型各 N 道（1～9999）生成试题的题库\n"
           "  korvbank import 题库 文件 [--format 格式] [--dry-run] [--skip-bad] "
           "[--allow-duplicates]\n"
           "                                        从文件加入题目\n"
           "  korvbank export 题库 文件 [--format 格式] [--type 1-4]\n"
           "                                        把题目导出到文件\n"
           "  korvbank template 文件.xlsx|文件.csv   写出可填写的题目模板\n"
           "  korvbank key                          显示用 sqlcipher 打开本系统数据库所需的密钥\n"
           "格式：xlsx、xls、csv、txt（Word 文本）、docx（Word 文档）、gift、aiken；"
           "不指定时按扩展名判断，\n"
           "导入的 .txt 文件含有 GIFT 答案块“{…}”或 Aiken 的“ANSWER:”行时按 GIFT 或 Aiken 读取。\n"_s;
}

// Hidden, beside the bank, so that the final move stays on one file system. Only this
// name can be left behind by a killed create, never the bank's own.
QString temporaryPathFor(const QString& path)
{
    const QFileInfo info(path);
    const quint64 random = QRandomGenerator::system()->generate64();
    // One arg() call: a second one would also fill a "%2" in the bank's own name.
    return info.dir().filePath(u".%1.korvbank-%2.tmp"_s.arg(
        info.fileName(), QString::number(random, 16).rightJustified(16, u'0')));
}

// What killed creates of the same bank left: their file and the engine's journal beside
// it. Creates of other banks in the folder may still be running, so they are left alone;
// one of this bank still running can no longer succeed once the bank is in place.
void removeLeftoversFor(const QString& path)
{
    const QFileInfo info(path);
    const QRegularExpression leftover(u"^\\.%1\\.korvbank-[0-9a-f]{16}\\.tmp(-journal)?$"_s.arg(
        QRegularExpression::escape(info.fileName())));
    QDir folder = info.dir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (leftover.match(name).hasMatch())
            folder.remove(name);
    }
}

// The bank appears at `path` complete or not at all, and a file there is never touched.
void createBank(const QString& path, const DatabaseKey& key, const BankContent& content)
{
    using Kind = StoreError::Kind;
    // Spares building a whole bank only to refuse it; the move below is what guarantees it.
    if (QFileInfo::exists(path))
        throw StoreError(Kind::AlreadyExists, path, u"file exists"_s);
    const QString temporary = temporaryPathFor(path);
    writeNewBank(temporary, key, content);
    const MoveOutcome moved = moveWithoutReplacing(temporary, path);
    if (moved == MoveOutcome::Moved) {
        removeLeftoversFor(path);
        return;
    }
    QFile::remove(temporary);
    const bool exists = moved == MoveOutcome::TargetExists || QFileInfo::exists(path);
    throw StoreError(exists ? Kind::AlreadyExists : Kind::Io, path,
                     u"cannot move %1 into place"_s.arg(temporary));
}

// A bank with maintainers prints their passwords once: only their hashes are stored.
void createWithMaintainers(const QString& path, const DatabaseKey& key, bool demo,
                           const SuiteSettings& settings, QTextStream& out)
{
    // Guest may only browse, but browsing shows every answer key.
    const QString adminPassword = generatePassword();
    const QString guestPassword = generatePassword();
    const auto contentOf = demo ? demoBankContent : emptyBankContent;
    createBank(path, key,
               contentOf(hashPassword(adminPassword), settings.resultFolder(),
                         hashPassword(guestPassword)));
    out << (demo ? u"已新建演示题库：%1\n"_s : u"已新建空题库：%1\n"_s).arg(path)
        << u"管理员登录名：%1\n管理员密码：%2\n"_s.arg(demoAdministratorName(), adminPassword)
        << u"一般用户登录名：%1\n一般用户密码：%2\n"_s.arg(guestMaintainerName(), guestPassword)
        << u"密码只显示这一次，请记下。\n"_s;
}

int create(const QString& path, const QStringList& options, const SuiteSettings& settings,
           QTextStream& out, QTextStream& err)
{
    const DatabaseKey& key = DatabaseKey::forPassword(settings.databasePassword());
    const bool demo = options == QStringList{u"--demo"_s};
    const bool empty = options == QStringList{u"--empty"_s};
    bool numeric = false;
    const int perType =
        options.size() == 2 && options[0] == u"--synthetic"_s ? options[1].toInt(&numeric) : 0;
    if (!demo && !empty && !(numeric && perType >= 1 && perType <= kMostQuestionsOfType)) {
        err << usage();
        return kMisused;
    }
    try {
        if (demo || empty) {
            createWithMaintainers(path, key, demo, settings, out);
        } else {
            createBank(path, key, syntheticBankContent(perType, settings.resultFolder()));
            out << u"已新建题库：%1（每种题型 %2 道）\n"_s.arg(path, QString::number(perType));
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
    const QString command = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    int code = kMisused;
    if (command == u"import"_s)
        code =
            importQuestions(rest, DatabaseKey::forPassword(settings.databasePassword()), out, err);
    else if (command == u"export"_s)
        code =
            exportQuestions(rest, DatabaseKey::forPassword(settings.databasePassword()), out, err);
    else if (command == u"template"_s)
        code = writeTemplate(rest, out, err);
    if (code != kMisused)
        return code;
    if (arguments == QStringList{u"key"_s}) {
        out << QString::fromLatin1(
                   DatabaseKey::forPassword(settings.databasePassword()).pragmaLiteral())
            << '\n';
        return kDone;
    }
    err << usage();
    return kMisused;
}

} // namespace korv::bank
