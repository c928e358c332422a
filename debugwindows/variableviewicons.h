#pragma once

#include <QIcon>

// The pictograms of the variable views' actions that have no image of their
// own: "character", "string", "array", "value", "delete" and "properties".
// Drawn as SVG; an unknown name gives a null icon.
QIcon variableViewIcon(const char *name);
