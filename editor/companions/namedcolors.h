#pragma once

// The process-wide table of named colours: the 40 colours of the colour
// grid, in grid order, each under its name ("Black", "Brown", ...,
// "White"), and colours registered later under names of their own. Built on
// first use and kept for the life of the process.

#include <QColor>
#include <QList>
#include <QString>

// Fills the table once; later calls return at once. The functions below
// call it themselves.
void initNamedColors();
// The grid colour at index 0 to 39; the caller keeps to that range.
const QColor &namedColorAt(int index);
// The colour registered under exactly that name; invalid when unknown.
QColor namedColorFromName(const QString &name);
// Registers, or replaces, the colour of a name.
void registerNamedColor(const QColor &color, const QString &name);
// The text swatches and tool tips show: "#rrggbb".
QString colorDisplayName(const QColor &color);
// The 40 grid colours in index order.
const QList<QColor> &colorGridColors();
