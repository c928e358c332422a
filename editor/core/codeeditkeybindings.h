#pragma once

#include <QByteArray>
#include <QMap>

// The editor's built-in key bindings: a Qt key code with the modifier bits
// of Shift, Control and Alt -> "1" followed by the normalised signature of
// the slot the key runs ("1charLeft()").
QMap<int, QByteArray> codeEditKeyBindings();
