#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The freedesktop icon theme that supplies the standard glyphs (open, save,
// find, message-box kinds, folders, files, ...). It is looked up at run time,
// never copied into the program: the light theme for light windows, its dark
// twin for dark ones.
const char *lightIconThemeName(); // "breeze"
const char *darkIconThemeName();  // "breeze-dark"

// Makes the light theme the application's icon theme and puts the system's
// icon folders on the search path, so that lookups work offscreen and under
// any desktop. Runs once; later calls do nothing. Every theme lookup below
// calls it first.
void installIconTheme();

// Whether the theme (light or dark twin) has an icon of that name.
bool hasThemeIconNamed(const QString &name, bool dark = false);

// The theme's icon of that name rendered at exactly `size` device pixels
// (centred when the icon is not of that shape; from the largest SVG file of
// the name where the theme has no picture that large); a transparent pixmap
// of that size when the theme lacks the name.
QPixmap themePixmap(const QString &name, const QSize &size, bool dark = false);

// An icon that renders at whatever size it is shown: the theme's pixmaps (as
// themePixmap draws them) at the usual sizes (16, 22, 32, 48 and their
// doubles), from the light theme or its dark twin.
QIcon themeIcon(const QString &name, bool dark = false);
