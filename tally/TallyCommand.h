#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class QTextStream;

namespace korv::core {
class EarlySettings;
} // namespace korv::core

namespace korv::tally {

// `korvtally --folder DIR [--out DIR2]`: the summary without a window, for scripts.
struct TallyCommandLine
{
    QString folder;
    QString out; // empty: the program's folder
};

// `korvtally --monitor [--folder DIR]`: the invigilator's view alone, of DIR or else
// of the folder the bank names.
struct MonitorCommandLine
{
    QString folder; // empty: the bank's
};

// What the arguments (the program's name first) ask for: the window (nothing), the
// summary without one, the invigilator's view, or why they cannot be followed, in
// words for the terminal.
using TallyArguments = std::variant<std::monostate, TallyCommandLine, MonitorCommandLine, QString>;
TallyArguments parseTallyArguments(const QStringList& arguments);

// Runs the summary asked for and prints what the window would say to `out`. Needs a
// QCoreApplication, no display. The exit code: 0 when the spreadsheet was written.
int runTallyCommand(const TallyCommandLine& command, core::EarlySettings settings,
                    QTextStream& out);

} // namespace korv::tally
