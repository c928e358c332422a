#pragma once

class QObject;

// Runs the argument-less slot or invokable method `name` of `object` (its
// class or a base of it) when the object offers one; whether it ran. The
// window's event handling reaches operations that other parts of the window
// provide, and that product layers and tests override, this way.
bool callOfferedSlot(QObject *object, const char *name);
