#pragma once

#include <QString>

// The text with every "&" removed: the title of a view or page registered
// under a menu-style name.
QString withoutAmpersands(const QString &text);
