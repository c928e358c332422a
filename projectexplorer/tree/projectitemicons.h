#pragma once

// The pictures of the Project window's rows: the icon of each role, and
// the composites of a base icon with overlay marks, made once per base
// icon and set of marks and kept for the life of the process.

#include "projectexplorer/core/projectitemrules.h"

#include <QPixmap>

// The 16-pixel icon of a role; `flagFill` is the fill code of a flag role.
QPixmap projectIconPixmap(ProjectIconRole role, int flagFill = 0);

// The base icon itself without marks. Otherwise the kept composite of the
// same base (by identity) and marks: the dynamic mark, else the non-local
// mark, at the bottom-left corner, the padlock at the bottom-right corner,
// and the whole greyed when excluded.
QPixmap overlayPixmap(const QPixmap &base, const IconMarks &marks);
