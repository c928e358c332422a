#pragma once

// The method tables of host objects as scripts see them:
// each row's function object on the global object, its full name, declared
// argument count ("length"), method id and help text.

#include "script/escontext.h"
#include "script/esname.h"
#include "script/esobject.h"

#include <QString>
#include <QTest>

namespace methodtable {

struct Row
{
    const char *name;
    const char *fullName;
    int argumentCount;
    int methodId;
    const char *help;  // null: no "help"
};

inline ESValue propertyOf(ESContext *context, ESObject *object, const QString &name)
{
    return object->objectClass->get(context, object, esIntern(name));
}

// Compares every row with the function stored on the global object
// `objectName`; fails the test at the first difference.
template<std::size_t N>
void compare(ESContext *context, const char *objectName, const Row (&rows)[N])
{
    const ESValue holder = propertyOf(context, context->globalObject(), QLatin1String(objectName));
    QVERIFY2(holder.isObject(), objectName);
    for (const Row &row : rows) {
        const QString where = QLatin1String(objectName) + QLatin1Char('.') + QLatin1String(row.name);
        const ESValue function = propertyOf(context, holder.objectValue(), QLatin1String(row.name));
        QVERIFY2(function.isObject() && function.objectValue()->isCallable(), qPrintable(where));
        ESObject *object = function.objectValue();
        QCOMPARE(object->value.text(), QLatin1String(row.fullName));
        QCOMPARE(object->methodId, row.methodId);
        QCOMPARE(context->toString(propertyOf(context, object, QStringLiteral("length"))),
                 QString::number(row.argumentCount));
        const ESValue help = propertyOf(context, object, QStringLiteral("help"));
        if (row.help)
            QCOMPARE(context->toString(help), QLatin1String(row.help));
        else
            QVERIFY2(help.isUndefined(), qPrintable(where));
    }
}

} // namespace methodtable
