#pragma once

#include <QString>

#include <span>

// The names of the debug windows: the title shown, and the window name,
// which keys the window's settings ("Environment/<window name>/..."), names
// its commands, is its object name and is its element in the session file.
// Once released the names are a stored format: never rename one.
struct DebugWindowName
{
    const char *title;
    const char *windowName;
};

// Every debug window in the order the window set makes them (and registers
// their session state).
std::span<const DebugWindowName> debugWindowNames();
// The row of a window name; null for a name not in the table.
const DebugWindowName *findDebugWindowName(const QString &windowName);
