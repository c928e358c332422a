#include "support/logwarning.h"

#include <cstdio>

// Until the diagnostic log is linked in, warnings go to standard error under
// the log's initial mask (0x13: errors and warnings on).
namespace {
constexpr unsigned initialLogMask = 0x13;
}

bool warningsEnabled()
{
    return (initialLogMask & 2) != 0;
}

void logWarning(const QString &text)
{
    if (!warningsEnabled())
        return;
    std::fprintf(stderr, "warning: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}
