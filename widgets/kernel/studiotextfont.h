#pragma once

#include <QFont>

// The studio's text font for logs and consoles, one for the process. It is
// the system's fixed-pitch font until setStudioTextFont replaces it.
QFont studioTextFont();
// Keeps the family, point size, weight and italic flag of `font`.
void setStudioTextFont(const QFont &font);
