#pragma once

// The title band of the CMake and device-tree dialogs: gradient fill 62, a
// 24-pixel font, 100 pixels high, and the installation's title picture at
// the left when it exists (without it, the text alone).

#include <QString>

class StudioDialog;

void addLogoTitle(StudioDialog *dialog, const QString &text);
