#pragma once

// Test support: a VariableListBuilder that records every line it is handed,
// one record a line, with the answers a test chose for pointers, arrays,
// templates and member functions.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/variablelistbuilder.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

class RecordingBuilder : public VariableListBuilder
{
public:
    struct Record
    {
        QString kind; // "value", "group", "array", "end group", "end array"
        QString name;
        QString expression;
        QString value;
        QString type;
        QString address;
        int nesting = 0;
        qint32 valueKind = DebugValue::None;
        int valueSize = 0;
    };

    // ---- the answers
    // Pointers: the kind and the element count by expression (Plain else).
    QMap<QString, std::pair<int, qint64>> pointers;
    // Arrays: the kind and, when not negative, the start and count.
    struct ArrayAnswer
    {
        int kind = Elements;
        qint64 start = -1;
        qint64 count = -1;
    };
    QMap<QString, ArrayAnswer> arrays;
    QMap<QString, const XMLElement *> templates;
    bool memberFunctions = false;

    QList<Record> records;
    // The counts the evaluator offered for arrays, by expression.
    QMap<QString, qint64> offeredCounts;

    int pointerDisplay(const QString &expression, const QString &, quint64, qint64 &count) override
    {
        const auto answer = pointers.value(expression, {Plain, 0});
        count = answer.second;
        return answer.first;
    }
    int arrayDisplay(const QString &expression, const QString &, qint64 &start, qint64 &count) override
    {
        offeredCounts.insert(expression, count);
        const ArrayAnswer answer = arrays.value(expression);
        if (answer.start >= 0)
            start = answer.start;
        if (answer.count >= 0)
            count = answer.count;
        return answer.kind;
    }
    void addValue(const QString &name, const QString &expression, const DebugValue &value, const QString &type,
                  const QString &address) override
    {
        add(QStringLiteral("value"), name, expression, value, type, address);
    }
    Handle beginGroup(const QString &name, const QString &expression, const DebugValue &value, const QString &type,
                      const QString &address, qint64) override
    {
        add(QStringLiteral("group"), name, expression, value, type, address);
        return open(false);
    }
    void endGroup(Handle handle) override { close(handle, false); }
    Handle beginArray(const QString &name, const QString &expression, const DebugValue &value, const QString &type,
                      const QString &address, qint64 size) override
    {
        add(QStringLiteral("array"), name, expression, value, type, address);
        sizes.append(size);
        return open(true);
    }
    void endArray(Handle handle) override { close(handle, true); }
    void discardItem() override
    {
        records.erase(records.begin() + qMin(itemStart, records.size()), records.end());
        ++discards;
    }
    const XMLElement *templateFor(const QString &expression) override { return templates.value(expression); }
    bool showsMemberFunctions(const QString &) override { return memberFunctions; }

    // Each record as "name | expression | value | type", indented by two
    // spaces a level; the ends as "end".
    QStringList lines(bool withExpressions = true) const
    {
        QStringList result;
        for (const Record &r : records) {
            const QString indent(2 * r.nesting, QLatin1Char(' '));
            if (r.kind.startsWith(QLatin1String("end"))) {
                result << indent + QLatin1String("end");
                continue;
            }
            QStringList fields{r.name};
            if (withExpressions)
                fields << r.expression;
            fields << r.value << r.type;
            result << indent + fields.join(QLatin1String(" | "));
        }
        return result;
    }
    // The first record of that name, or an empty one.
    Record find(const QString &name) const
    {
        for (const Record &r : records)
            if (r.name == name)
                return r;
        return Record();
    }

    // Open groups and arrays; every end must match the innermost one.
    QList<std::pair<quintptr, bool>> openLines;
    bool mismatchedEnd = false;
    int discards = 0;
    QList<qint64> sizes;

private:
    void add(const QString &kind, const QString &name, const QString &expression, const DebugValue &value,
             const QString &type, const QString &address)
    {
        if (openLines.isEmpty())
            itemStart = records.size();
        records.append({kind, name, expression, value.toString(10, false, false, QString(), 0), type, address,
                        int(openLines.size()), value.kind(), value.size()});
    }
    Handle open(bool isArray)
    {
        const quintptr handle = ++nextHandle;
        openLines.append({handle, isArray});
        return reinterpret_cast<Handle>(handle);
    }
    void close(Handle handle, bool isArray)
    {
        if (openLines.isEmpty() || openLines.last().first != reinterpret_cast<quintptr>(handle)
            || openLines.last().second != isArray) {
            mismatchedEnd = true;
            return;
        }
        openLines.removeLast();
        records.append({isArray ? QStringLiteral("end array") : QStringLiteral("end group"), {}, {}, {}, {}, {},
                        int(openLines.size())});
    }

    quintptr nextHandle = 0;
    qsizetype itemStart = 0;
};
