#pragma once

#include <QVariant>

class QString;
class SymbolicDebuggerInterface;

// The value of an expression in the debugger's innermost frame as nested
// variants (QVariantBuilder): a structure becomes a map, an array a list.
// Invalid without a debugger or a frame, when the expression does not parse
// (ParserException) and when the debugger reported nothing.
QVariant innermostFrameValue(SymbolicDebuggerInterface *debugger, const QString &expression);
