#pragma once

// Fonts the studio's widgets share: the user-interface font chosen from a
// list of candidate families, and the one process-wide fixed-pitch font of
// logs, memory dumps, register values and monospace list rows.

#include <QFont>
#include <QStringList>

// A font of the first candidate family that `availableFamilies` lists (exact,
// case-sensitive names): "Helvetica Neue", "Lucida Grande" and "Segoe UI" at
// `pointSize`, then "Application" at 10, "Sans" and "Sans Serif" at 9 points.
// Default weight, not italic; the default font when no candidate is listed.
QFont userInterfaceFont(int pointSize, const QStringList &availableFamilies);
// The same over the families of the font database.
QFont userInterfaceFont(int pointSize);

// The shared fixed-pitch font; default-constructed until replaced.
QFont applicationMonospaceFont();
// Replaces the shared font by one of the given font's family, point size,
// weight and italic flag (nothing else of it is kept).
void setSharedFont(const QFont &font);

// The display font of text logs, the binary editor, the Memory window and
// list views: the same shared font under the names those windows use.
inline QFont sharedDisplayFont()
{
    return applicationMonospaceFont();
}
inline void setSharedDisplayFont(const QFont &font)
{
    setSharedFont(font);
}
