#pragma once

#include <QString>

// Warnings of the core for developers: written to the diagnostic log in the
// category "warning" when the log mask enables warnings (bit value 2).
bool warningsEnabled();
void logWarning(const QString &text);
