/*
 * Builds the contents of a new question bank and writes them into a new encrypted database file.
 * The demo, empty and synthetic builders each fill a BankContent with settings from settingsFor
 * and a user list that starts with the Guest. The demo and synthetic builders also add questions
 * and the pictures from demoPictures. writeNewBank creates the file and its tables, then writes
 * every row inside one transaction. On any StoreError other than AlreadyExists it deletes the file
 * before rethrowing. generatePassword stands apart and draws readable passwords from libsodium.
 */
#include "BankContent.h"

#include "bank/DemoPictures.h"
#include "bank/DemoQuestions.h"
#include "store/BankSchema.h"
#include "store/ChunkTable.h"
#include "store/Database.h"
#include "store/StoreError.h"
#include "store/Transaction.h"

#include <sodium.h>

#include <QDir>
#include <QFile>

#include <bit>
#include <random>

using namespace korv::store;

using namespace Qt::Literals::StringLiterals;

namespace korv::bank {

namespace {

QString withTrailingSeparator(const QString& folder)
{
    const QString native = QDir::toNativeSeparators(folder);
    // Converts to native separators first, then appends one separator only if none ends the path,
    // so "C:/results" becomes "C:\results\" on Windows and "C:\results\" stays as is.
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

SettingsRecord settingsFor(const QString& title, int papers, std::array<int, 4> perPaper,
                           int minutes, const QString& resultFolder)
{
    // perPaper maps in order onto SCNo, SMNo, SJNo and STNo. Every other field is fixed here: the
    // four fs values are 2, and the flags are false.
    SettingsRecord settings;
    settings.Biaoti = title;
    settings.ZNo = papers;
    settings.SCNo = perPaper[0];
    settings.SMNo = perPaper[1];
    settings.SJNo = perPaper[2];
    settings.STNo = perPaper[3];
    settings.SCfs = 2;
    settings.SMfs = 2;
    settings.SJfs = 2;
    settings.STfs = 2;
    settings.ZFjs = false;
    settings.JSsj = minutes;
    settings.LxKs = false;
    settings.mima = QString();
    settings.jgml = withTrailingSeparator(resultFolder);
    settings.KeyDisp = false;
    settings.TmLx = false;
    settings.XxLx = false;
    settings.UserID = u"1"_s;
    return settings;
}

UserRecord guest(const QString& passwordHash)
{
    // Id 1 is the Guest in every builder; the demo and empty banks add the administrator as id 2
    // after it, keeping userid order.
    return {1, guestMaintainerName(), passwordHash, u"一般用户"_s};
}

} // namespace

void writeNewBank(const QString& path, const DatabaseKey& key, const BankContent& content)
{
    try {
        // bank and transaction live inside the try, so both have been destroyed by the time the
        // handler runs QFile::remove. A failure at any step from creation to commit reaches the
        // same handler.
        Database bank = Database::createEncrypted(path, key);
        createBankTables(bank);
        Transaction transaction(bank);
        replaceSettingsRecord(bank, content.settings);
        appendQuestions(bank, content.questions);
        for (const UserRecord& user : content.users)
            appendUser(bank, user);
        // Names are 1-based: row 0 is stored as "picture1".
        for (qsizetype row = 0; row < content.pictures.size(); ++row)
            appendChunk(bank, u"picture%1"_s.arg(row + 1), content.pictures[row]);
        transaction.commit();
    } catch (const StoreError& error) {
        if (error.kind() != StoreError::Kind::AlreadyExists)
            QFile::remove(path);
        throw;
    }
}

QString demoAdministratorName()
{
    return u"admin"_s;
}

QString guestMaintainerName()
{
    return u"Guest"_s;
}

BankContent demoBankContent(const QString& adminPasswordHash, const QString& resultFolder,
                            const QString& guestPasswordHash)
{
    BankContent content;
    // The demo list holds at least 22 questions of every type, more than any count in {10, 5, 5,
    // 5}.
    content.settings = settingsFor(u"计算机基础模拟考试"_s, 3, {10, 5, 5, 5}, 60, resultFolder);
    // One running count per type, indexed by typeIndex. The pre-increment numbers each type's
    // questions 1, 2, 3… in list order, independently of the other types.
    std::array<int, 4> serials{};
    for (const DemoQuestion& demo : demoQuestions()) {
        const auto type = static_cast<QuestionType>(demo.type);
        Question question{subjectIdFor(type, ++serials[typeIndex(type)]),
                          demo.section,
                          demo.content,
                          demo.key,
                          {},
                          false};
        // All five slots are copied, empty ones included.
        for (int option = 0; option < 5; ++option)
            question.select[option] = demo.select[option];
        content.questions.append(question);
    }
    content.users = {guest(guestPasswordHash),
                     {2, demoAdministratorName(), adminPasswordHash, u"管理员"_s}};
    content.pictures = demoPictures();
    return content;
}

BankContent emptyBankContent(const QString& adminPasswordHash, const QString& resultFolder,
                             const QString& guestPasswordHash)
{
    BankContent content;
    // No paper can hold questions the bank has not got: the teacher sets the counts once
    // the questions are in.
    content.settings = settingsFor(u"考试"_s, 1, {0, 0, 0, 0}, 60, resultFolder);
    content.users = {guest(guestPasswordHash),
                     {2, demoAdministratorName(), adminPasswordHash, u"管理员"_s}};
    return content;
}

BankContent syntheticBankContent(int perType, const QString& resultFolder)
{
    BankContent content;
    content.settings = settingsFor(u"综合测试"_s, 10, {40, 30, 15, 15}, 90, resultFolder);
    // A fixed seed: the same bank on every machine, so benchmark figures compare.
    std::mt19937 random(20261213);
    const QString letters = u"ABCDE"_s;
    content.questions.reserve(4 * perType);
    for (const QuestionType type : kQuestionTypes) {
        for (int serial = 1; serial <= perType; ++serial) {
            Question question;
            question.subjectid = subjectIdFor(type, serial);
            // Sections cycle through twelve chapters: serial 1 gives 第2章, serial 11 gives 第12章 and
            // serial 12 gives 第1章.
            question.Section = u"第%1章"_s.arg(serial % 12 + 1);
            question.Content =
                u"第%1类第%2题：请选择与编号%3对应的正确说法。"_s.arg(typeDigit(type))
                    .arg(serial)
                    .arg(random() % 100000);
            switch (type) {
            case QuestionType::SingleChoice:
                question.SubjectKey = letters.at(random() % 4);
                for (int option = 0; option < 4; ++option)
                    question.select[option] =
                        u"选项%1：说法%2"_s.arg(letters.at(option)).arg(random() % 1000);
                break;
            case QuestionType::MultipleChoice: {
                // Redraws until at least two bits are set. Bit i stands for letter i, and letters
                // are appended in ascending order: mask 13 (bits 0, 2 and 3) gives the key "ACD".
                unsigned mask = 0;
                while (std::popcount(mask) < 2)
                    mask = random() % 32;
                for (int option = 0; option < 5; ++option) {
                    if (mask & (1u << option))
                        question.SubjectKey += letters.at(option);
                    question.select[option] =
                        u"选项%1：说法%2"_s.arg(letters.at(option)).arg(random() % 1000);
                }
                break;
            }
            case QuestionType::TrueFalse:
                question.SubjectKey = random() % 2 ? u"Y"_s : u"N"_s;
                break;
            case QuestionType::FillIn:
                question.SubjectKey = u"答案%1"_s.arg(serial);
                break;
            }
            content.questions.append(question);
        }
    }
    // Only the Guest, with an empty password hash; this bank has no administrator.
    content.users = {guest(QString())};
    content.pictures = demoPictures();
    return content;
}

QString generatePassword()
{
    if (sodium_init() < 0)
        return {};
    static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < 10; ++i)
        password += QLatin1Char(kAlphabet[randombytes_uniform(sizeof(kAlphabet) - 1)]);
    return password;
}

} // namespace korv::bank
