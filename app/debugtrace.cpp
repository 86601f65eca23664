/*
 * Debug output goes through one function pointer that starts at the silent variant, so messages
 * sent before tracing is chosen are dropped.
 */
#include "app/debugtrace.h"

#include <cstdio>

namespace lexivault {

namespace {

void traceToStderr(const QString &s)
{
    std::fprintf(stderr, "DEBUG: %s\n", s.toLocal8Bit().constData());
    std::fflush(stderr);
}

void traceNothing(const QString &) { }

void (*activeTrace)(const QString &) = traceNothing;

} // namespace

void setDebugTracing(bool on)
{
    activeTrace = on ? traceToStderr : traceNothing;
}

void _DBG(const QString &s)
{
    activeTrace(s);
}

} // namespace lexivault
