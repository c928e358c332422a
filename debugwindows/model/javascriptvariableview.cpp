#include "debugwindows/model/javascriptvariableview.h"

#include "debugger/expressions/debugvalue.h"
#include "script/escontext.h"
#include "script/esname.h"

namespace {

// The character types whose pointers and arrays a script gets as strings.
bool isCharacterType(const QString &typeText)
{
    return typeText == QLatin1String("char") || typeText == QLatin1String("const char");
}

// An array of characters: the debugger names its type with the bounds
// ("char[8]").
bool isCharacterArrayType(const QString &typeText)
{
    const qsizetype bounds = typeText.indexOf(QLatin1Char('['));
    return isCharacterType(bounds < 0 ? typeText : typeText.left(bounds));
}

} // namespace

ESValue JavaScriptVariableView::result() const
{
    return m_levels.empty() ? ESValue::undefined() : m_levels.front().value;
}

ESValue JavaScriptVariableView::debugValueToScriptValue(const DebugValue &value)
{
    switch (value.kind()) {
    case DebugValue::Boolean:
        return ESValue::boolean(value.boolValue() != 0);
    case DebugValue::Signed:
    case DebugValue::Unsigned:
    case DebugValue::Floating:
        return ESValue::number(value.toDouble());
    case DebugValue::String:
        return ESValue::internedString(esIntern(value.text()));
    case DebugValue::Marker:
    case DebugValue::None:
        break;
    }
    return ESValue::undefined();
}

int JavaScriptVariableView::pointerDisplay(const QString &, const QString &pointeeTypeText, quint64 pointerValue,
                                           qint64 &)
{
    // A null pointer is never read as a string.
    if (pointerValue == 0)
        return Plain;
    return isCharacterType(pointeeTypeText) ? Text : Plain;
}

int JavaScriptVariableView::arrayDisplay(const QString &, const QString &typeText, qint64 &, qint64 &)
{
    return isCharacterArrayType(typeText) ? Text : Elements;
}

bool JavaScriptVariableView::store(const QString &name, const ESValue &value)
{
    Level &top = m_levels.back();
    if (!top.value.isObject() || !m_context)
        return false;
    ESObject *object = top.value.objectValue();
    ESName *key = object->objectClass == m_context->arrayClass() ? esIndexName(quint32(top.count)) : esIntern(name);
    m_context->put(object, key, value);
    ++top.count;
    return true;
}

void JavaScriptVariableView::addValue(const QString &name, const QString &, const DebugValue &value,
                                      const QString &, const QString &)
{
    const ESValue converted = debugValueToScriptValue(value);
    if (m_levels.empty())
        m_levels.push_back({0, converted});
    else
        store(name, converted);
}

void JavaScriptVariableView::beginObject(ESObject *object, const QString &name)
{
    if (!m_levels.empty())
        store(name, ESValue::object(object));
    m_levels.push_back({0, ESValue::object(object)});
}

void JavaScriptVariableView::endObject()
{
    if (m_levels.empty())
        return;
    Level &top = m_levels.back();
    if (top.value.isObject() && m_context)
        m_context->put(top.value.objectValue(), esIntern(QStringLiteral("length")), ESValue::number(top.count));
    // The bottom level stays: it is the result.
    if (m_levels.size() >= 2)
        m_levels.pop_back();
}

VariableListBuilder::Handle JavaScriptVariableView::beginGroup(const QString &name, const QString &,
                                                               const DebugValue &, const QString &, const QString &,
                                                               qint64)
{
    if (m_context)
        beginObject(m_context->newObject(m_context->objectPrototype(), m_context->objectClass()), name);
    return nullptr;
}

void JavaScriptVariableView::endGroup(Handle)
{
    if (m_context)
        endObject();
}

VariableListBuilder::Handle JavaScriptVariableView::beginArray(const QString &name, const QString &,
                                                               const DebugValue &, const QString &, const QString &,
                                                               qint64)
{
    if (m_context)
        beginObject(m_context->newObject(m_context->arrayPrototype(), m_context->arrayClass()), name);
    return nullptr;
}

void JavaScriptVariableView::endArray(Handle)
{
    if (m_context)
        endObject();
}
