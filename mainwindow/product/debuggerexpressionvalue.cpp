#include "mainwindow/product/debuggerexpressionvalue.h"

#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/qvariantbuilder.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"

QVariant innermostFrameValue(SymbolicDebuggerInterface *debugger, const QString &expression)
{
    if (!debugger || debugger->frameCount() == 0)
        return QVariant();
    DebugContext scope;
    scope.frame = debugger->frame(0);
    if (!scope.frame)
        return QVariant();
    QString loadFile, function;
    quint64 programCounter = 0, secondAddress = 0;
    debugger->frameLocation(scope.frame, loadFile, scope.file, function, scope.line, programCounter, secondAddress);
    QVariantBuilder builder;
    try {
        debugger->evaluateInto(&scope, expression, expression, &builder);
    } catch (const ParserException &) {
        return QVariant();
    }
    return builder.result();
}

quint64 scriptAddressValue(const QVariant &value)
{
    const QMetaType::Type type = QMetaType::Type(value.metaType().id());
    bool number = false;
    switch (type) {
    case QMetaType::ULongLong: case QMetaType::UInt: case QMetaType::ULong: case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toULongLong();
    case QMetaType::LongLong: case QMetaType::Int: case QMetaType::Long: case QMetaType::Short:
        return value.toLongLong() < 0 ? 0 : quint64(value.toLongLong());
    default: {
        const double real = value.toDouble(&number);
        return number && real >= 0 && real < 18446744073709551616.0 ? quint64(real) : 0;
    }
    }
}
