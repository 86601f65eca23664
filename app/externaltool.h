#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace lexivault {

// How a run of an outside tool ended.
enum class ToolOutcome {
    Succeeded, // ended normally with status 0
    NotFound, // not on the executable search path
    NotStarted, // found, but could not be started
    Failed, // ended with another status, or by a signal
    TimedOut, // still running at the limit, and ended by us
};

// Runs the tool `name` from the executable search path with `args`, each
// one argument of its own and no shell in between, and waits at most
// `limit` for it. A tool still running then is killed, so that a tool
// that loops (trash on a full disk) neither freezes the window for good
// nor outlives the program; on Linux it also dies with the program. Its
// output goes wherever ours goes and is not read.
ToolOutcome runTool(const QString &name, const QStringList &args, std::chrono::milliseconds limit);

} // namespace lexivault
