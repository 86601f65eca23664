#pragma once

#include <QString>

namespace lexivault {

// Chooses the `_DBG` variant for the whole run; start-up calls it once,
// before the application object exists.
void setDebugTracing(bool on);

// "DEBUG: " + s on standard error when tracing is on, nothing otherwise.
void _DBG(const QString &s);

} // namespace lexivault
