#pragma once

#include <QString>

// Shortens a path for menus, window lists and titles so that it fits
// `maxLength` characters: the start of the path and the file name stay and
// "..." replaces directories in between. Form 1 gives the file name, " - "
// and the shortened directory; any other form the shortened path. Never
// fails; an empty path comes back unchanged.
QString abbreviatePath(const QString &path, int form = 0, int maxLength = 40);
