#include "desk/DeskProgram.h"

#include "core/SystemClock.h"
#include "desk/EarlyBank.h"
#include "desk/desk.h"
#include "ui/ProgramStartup.h"

#include <QApplication>
#include <QCommandLineParser>

using namespace korv::store;
using namespace korv::core;
using namespace korv::ui;

using namespace Qt::Literals::StringLiterals;

namespace korv::desk {

int runDeskProgram(QApplication& app, EarlySettings settings, EarlyBank early)
{
    std::optional<ProgramStart> start = startProgram(app, u"korvane"_s, std::move(settings));
    if (!start)
        return 1;

    // Candidates start the desk without options; only the teacher's own shortcut
    // leads to the maintainers' sign-in, whose editor shows every answer key.
    QCommandLineParser options;
    const QCommandLineOption maintain(u"maintain"_s, u"打开题库维护的登录窗口。"_s);
    options.addOption(maintain);
    const QCommandLineOption help = options.addHelpOption();
    if (!options.parse(QCoreApplication::arguments()) || options.isSet(help)) {
        // The help text or the complaint ends the program at once: the bank's opening
        // is let finish first, so it leaves no marker of a crash behind.
        {
            const EarlyBank finished = std::move(early);
        }
        options.process(app);
    }

    std::optional<BankOpening> opening = early.begun()
                                             ? std::optional(early.takeMarker())
                                             : beginBankOpening(start->settings, start->key);
    if (!opening)
        return 1;
    const SystemClock clock;
    Desk desk(std::move(start->settings), start->key, clock, Desk::defaultLockPath());
    endProgramOn(&desk, &Desk::finished);
    if (!desk.start(options.isSet(maintain) ? DeskEntry::Maintenance : DeskEntry::ExamFlow,
                    early.begun() ? std::optional(early.takeOpening()) : std::nullopt))
        return 1;
    opening.reset();
    return QApplication::exec();
}

} // namespace korv::desk
