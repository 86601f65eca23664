#pragma once

#include <QString>

namespace lexivault {

// The folder that holds the running executable, with symbolic links
// resolved. Works before any Qt application object exists. Linux only, the
// one platform the program is built for: it reads /proc/self/exe, which
// macOS and Windows lack (they would need _NSGetExecutablePath and
// GetModuleFileName).
QString executableDirectory();

} // namespace lexivault
