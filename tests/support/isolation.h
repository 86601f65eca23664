#pragma once

#include <QProcessEnvironment>
#include <QString>

class QTemporaryDir;

// What keeps the tests, the benchmarks and the child processes they run
// away from the real user's settings, log and Trash. Linked by the tests
// and the benchmarks, never by the program.
namespace isolation {

// HOME, and the XDG config, data and cache folders inside it, pointed at
// `home`: what a child process needs to see only that folder.
QProcessEnvironment homeEnvironment(const QString &home);

// Sets those variables in this process and chooses the offscreen platform
// unless one is set, then sets up the program-wide constants, which take
// the home folder from the environment. Call before the application
// object exists: Qt reads the platform and the folders when it starts.
void isolateEnvironment(const QString &home);

// A benchmark's way in: isolateEnvironment() on `home`, which must exist;
// false, with a line on standard error, when it could not be made.
bool enterTemporaryHome(const QTemporaryDir &home);

// The application's names, as start-up sets them, so that QSettings opens
// the program's own store.
void nameApplication();

} // namespace isolation
