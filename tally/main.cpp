#include "store/StoreError.h"
#include "tally/Form1.h"
#include "tally/ResultFolderSetting.h"
#include "ui/MessageBox.h"
#include "ui/ProgramStartup.h"

#include <QApplication>
#include <QDir>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    // Before the QApplication: the key is derived while Qt starts.
    korv::EarlySettings early = korv::EarlySettings::ofThisProgram();
    QApplication app(argc, argv);
    const std::optional<korv::ProgramStart> start =
        korv::startProgram(app, u"korvtally"_s, std::move(early));
    if (!start)
        return 1;
    const korv::SuiteSettings& settings = start->settings;
    std::optional<korv::BankOpening> opening = korv::beginBankOpening(settings, start->key);
    if (!opening)
        return 1;
    const korv::DatabaseKey& key = start->key.get();
    std::optional<QString> jgml;
    try {
        jgml = korv::readResultFolderSetting(settings.bankPath(), key);
    } catch (const korv::StoreError& error) {
        korv::MessageBox::critical(
            nullptr, u"无法打开题库文件“%1”：\r%2。"_s.arg(
                         QDir::toNativeSeparators(settings.bankPath()), error.cause()));
        return 1;
    }
    opening.reset();
    if (!jgml) {
        korv::MessageBox::critical(nullptr, u"题库中没有设置记录，请先用 korvinit 设置考试。"_s);
        return 1;
    }
    korv::tally::Form1 window(*jgml, settings.programFolder(), key);
    korv::endProgramOn(&window, &korv::tally::Form1::finished);
    window.show();
    return QApplication::exec();
}
