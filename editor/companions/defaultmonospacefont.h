#pragma once

#include <QFont>
#include <QStringList>

// The fixed-pitch font of code editors: the first of "Consolas", "Monaco",
// "Monospace", "Courier New" and "courier" that the font system matches
// exactly, at `pointSize` (0 or less: the platform's default size). When none
// matches, the system's fixed font at that size, so that the editor stays
// fixed-pitch on a machine that has none of the families.
QFont defaultMonospaceFont(int pointSize);
// The candidate families in the order they are tried.
QStringList defaultMonospaceFamilies();
