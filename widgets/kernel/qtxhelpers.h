#pragma once

// Meta-object and window helpers of the Qt 3 interface.

#include <QPalette>
#include <Qt>

struct QMetaObject;
class QWidget;

// The index of the named property (or slot, by its signature), or -1. Unless
// `allowInherited`, one declared by a base class also answers -1.
int indexOfOwnProperty(const QMetaObject *metaObject, const char *name, bool allowInherited);
int indexOfOwnSlot(const QMetaObject *metaObject, const char *signature, bool allowInherited);

// The widget's window flags and-ed with `mask`.
Qt::WindowFlags maskedWindowFlags(const QWidget *widget, Qt::WindowFlags mask);
// Set the window flags through Qt's setter (the widget is hidden until it is
// shown again).
void addWindowFlags(QWidget *widget, Qt::WindowFlags flags);
void removeWindowFlags(QWidget *widget, Qt::WindowFlags flags);

// The palette role of a Qt 3 background mode number (3 the foreground to 18
// the visited link); Window for any other number.
QPalette::ColorRole paletteRoleOfBackgroundMode(int mode);
