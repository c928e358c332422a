#pragma once

#include <QFont>
#include <QRect>

class QObject;

// Small mappings of Qt 4 notions that Qt 6 dropped, used wherever a widget
// still speaks them.
namespace QTx {

// The Qt 6 weight of a Qt 4 font weight (0..99): the nearest of Qt 4's named
// weights (Light 25, Normal 50, DemiBold 63, Bold 75, Black 87), the lighter
// one when two are equally near; out-of-range values are clamped.
QFont::Weight fontWeight(int qt4Weight);

// The desktop as one rectangle: the union of the geometries of all screens
// (an empty rectangle when there is no screen).
QRect desktopGeometry();

// The Qt 3 constructors' `name`: the object name when given (null keeps the
// object's name as it is).
void setObjectName(QObject *object, const char *name);

} // namespace QTx
