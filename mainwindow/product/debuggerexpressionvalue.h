#pragma once

#include <QVariant>

class QString;
class SymbolicDebuggerInterface;

// The value of an expression in the debugger's innermost frame as nested
// variants (QVariantBuilder): a structure becomes a map, an array a list.
// Invalid without a debugger or a frame, when the expression does not parse
// (ParserException) and when the debugger reported nothing.
QVariant innermostFrameValue(SymbolicDebuggerInterface *debugger, const QString &expression);

// An address a script hands over: a number keeps all 64 bits (a 64-bit
// target's code lies above 2^32); anything else, or a number outside 0 to
// 2^64, is address 0.
quint64 scriptAddressValue(const QVariant &value);
