/*
 * Fills the inherited fields of a register from gdb's name, number and width, with fixed values
 * for the rest.
 */
#include "debugger/host/gdbregister.h"

namespace {

// gdb's register names are ASCII; anything else becomes '?'.
QString asciiName(const QString &text)
{
    QString ascii = text;
    // Works on UTF-16 units, so a character outside the BMP becomes two '?'.
    for (QChar &c : ascii) {
        if (c.unicode() > 0x7F)
            c = u'?';
    }
    return ascii;
}

} // namespace

GDBRegister::GDBRegister(const QString &registerName, unsigned number, int bytes)
{
    name = registerName.isEmpty() ? QString() : asciiName(registerName);
    value = number;
    size = bytes >= 1 && bytes <= 8 ? bytes : 8;
    access = ReadWrite;
    isFloating = false;
    isCPURegister = true;
}
