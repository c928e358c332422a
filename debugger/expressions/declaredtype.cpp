/*
 * Renders declared types as text by recursion: compound types ask their parts for their text, and
 * an array also asks its size expression, which is why the expression classes are needed here.
 */
#include "debugger/expressions/declaredtype.h"

#include "debugger/expressions/expression.h"

BaseType::~BaseType() = default;

QString SimpleType::text() const
{
    static const char *const names[] = {"char", "short", "int", "long", "long long", "float", "double"};
    QString result = isUnsigned ? QStringLiteral("unsigned ") : QString();
    // A code outside the enum adds no name and never indexes the table, whose order must match
    // Code.
    if (code >= Char && code <= Double)
        result += QLatin1String(names[code]);
    return result;
}

QString StructType::text() const
{
    QString result;
    for (const Field &field : fields) {
        result += field.type->text() + QLatin1Char(' ') + field.name;
        if (field.bitCount != 0)
            result += QLatin1Char(':') + QString::number(field.bitCount);
        result += QLatin1Char(';');
    }
    return result;
}

QString RegisterType::text() const
{
    QString result = QString::number(byteSize);
    for (const Field &field : fields)
        result += QStringLiteral(" %1 %2 %3").arg(field.name).arg(field.bitOffset).arg(field.bitSize);
    return result;
}

ArrayType::ArrayType(std::unique_ptr<BaseType> elementType, std::unique_ptr<Expression> size)
    : elementType(std::move(elementType)), size(std::move(size))
{
}

ArrayType::~ArrayType() = default;

QString ArrayType::text() const
{
    // A null size gives empty brackets; a constant 10 prints as [0xa].
    return elementType->text() + QLatin1Char('[') + (size ? size->toString() : QString()) + QLatin1Char(']');
}
