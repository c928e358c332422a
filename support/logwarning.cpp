#include "support/logwarning.h"

#include "support/diagnosticlog.h"

bool warningsEnabled()
{
    return (logMask & LogWarnings) != 0;
}

void logWarning(const QString &text)
{
    if (warningsEnabled())
        logMessage("warning", LogNewline, "%s", text.toUtf8().constData());
}
