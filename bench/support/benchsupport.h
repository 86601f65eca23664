#pragma once

#include <QTemporaryDir>

namespace benchsupport {

// Points HOME and XDG_CONFIG_HOME at `home`, so that a benchmark that
// builds the real window never reads or writes the user's settings, and
// chooses the offscreen platform unless one is set. Call before the
// application object exists.
bool isolateEnvironment(const QTemporaryDir &home);

// Once the application object exists: the program-wide constants and the
// application's names, as start-up sets them.
void initProgram();

} // namespace benchsupport
