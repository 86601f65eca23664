#pragma once

#include <QString>

namespace lexivault {

// The folder that holds the running executable, with symbolic links
// resolved. Works before any Qt application object exists.
QString executableDirectory();

} // namespace lexivault
