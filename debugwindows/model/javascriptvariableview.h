#pragma once

#include "debugger/expressions/variablelistbuilder.h"
#include "script/esvalue.h"

#include <vector>

class DebugValue;
class ESContext;
class ESObject;

// The builder through which a script receives a debugger value as a script
// value: structures become objects, arrays become arrays (both with a
// "length" property holding their member count), plain values booleans,
// numbers or strings. The user sets the context, empties the view, asks the
// debugger to deliver one expression and takes result().
//
// Levels: the bottom level holds the result; every open structure or array
// has a level above it, into whose object members are stored. A value
// delivered while the bottom level holds a plain value (a second top-level
// value after a plain first one) has no place: it is dropped, and the first
// value stays the result.
class JavaScriptVariableView : public VariableListBuilder
{
public:
    explicit JavaScriptVariableView(ESContext *context = nullptr) : m_context(context) {}

    // The context the objects are made in (not owned); set before each
    // evaluation.
    void setScriptContext(ESContext *context) { m_context = context; }
    ESContext *scriptContext() const { return m_context; }
    // Empties the levels for a new evaluation.
    void clear() { m_levels.clear(); }
    // The bottom level's value; undefined when nothing was delivered.
    ESValue result() const;
    int depth() const { return int(m_levels.size()); }

    // A debugger value as a script value: booleans, numbers (integers and
    // floating values as doubles), strings (interned); markers and values
    // without a kind are undefined.
    static ESValue debugValueToScriptValue(const DebugValue &value);

    // --- VariableListBuilder
    int pointerDisplay(const QString &expression, const QString &pointeeTypeText, quint64 pointerValue,
                       qint64 &count) override;
    int arrayDisplay(const QString &expression, const QString &typeText, qint64 &start, qint64 &count) override;
    void addValue(const QString &name, const QString &expression, const DebugValue &value, const QString &typeText,
                  const QString &addressText) override;
    Handle beginGroup(const QString &name, const QString &expression, const DebugValue &value,
                      const QString &typeText, const QString &addressText, qint64 size) override;
    void endGroup(Handle handle) override;
    Handle beginArray(const QString &name, const QString &expression, const DebugValue &value,
                      const QString &typeText, const QString &addressText, qint64 size) override;
    void endArray(Handle handle) override;
    void discardItem() override {}

private:
    struct Level
    {
        int count = 0;
        ESValue value;
    };

    // Stores the value into the top level's object (under the next index of
    // an array, else the name); false when the top level holds no object.
    bool store(const QString &name, const ESValue &value);
    void beginObject(ESObject *object, const QString &name);
    void endObject();

    ESContext *m_context = nullptr;
    std::vector<Level> m_levels;
};
