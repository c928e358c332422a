/*
 * Collects debugger values as indented text lines, and supplies default answers and a scope guard
 * for the builder interface. Each value or group header goes through one line writer, which
 * formats it at the current nesting depth. Beginning a group raises that depth after its header is
 * written, and ending it lowers the depth again, so begin and end calls must pair up. Where the
 * current top-level item began is remembered, which lets a failed item be taken back whole.
 */
#include "debugger/expressions/textvariablelist.h"

#include "debugger/expressions/debugvalue.h"

VariableListBuilder::~VariableListBuilder() = default;

void VariableListBuilder::setContext(const DebugContext &)
{
}

const XMLElement *VariableListBuilder::templateFor(const QString &)
{
    return nullptr;
}

bool VariableListBuilder::showsMemberFunctions(const QString &)
{
    return false;
}

// Closes the group or array on every way out of the scope, exceptions included. A null builder
// means there is nothing to close.
ScopedListGroup::~ScopedListGroup()
{
    if (!m_builder)
        return;
    if (m_isArray)
        m_builder->endArray(m_handle);
    else
        m_builder->endGroup(m_handle);
}

namespace {

bool isCharacterType(const QString &typeText)
{
    // Each qualifier is stripped at most once, in this order, so "const unsigned char[4]" becomes
    // "char[4]" and counts as characters, while "char *" matches none of the forms below.
    QString text = typeText.trimmed();
    for (const QLatin1String qualifier : {QLatin1String("const "), QLatin1String("volatile "),
                                          QLatin1String("unsigned "), QLatin1String("signed ")})
        if (text.startsWith(qualifier))
            text = text.mid(qualifier.size());
    return text == QLatin1String("char") || text.startsWith(QLatin1String("char["))
        || text.startsWith(QLatin1String("char ["));
}

} // namespace

int TextVariableList::pointerDisplay(const QString &, const QString &pointeeTypeText, quint64, qint64 &)
{
    return isCharacterType(pointeeTypeText) ? Text : Plain;
}

int TextVariableList::arrayDisplay(const QString &, const QString &typeText, qint64 &, qint64 &count)
{
    if (isCharacterType(typeText))
        return Text;
    // A count of 250 becomes 100 with the default limit, and a negative count becomes 0.
    count = qBound<qint64>(0, count, maximumElements);
    return Elements;
}

void TextVariableList::addLine(const QString &name, const DebugValue &value, const QString &typeText,
                               const QString &addressText)
{
    // Only depth 0 moves the mark, so lines of nested members stay part of the item that
    // discardItem would remove.
    if (m_depth == 0)
        m_itemStart = lines.size();
    QString line = QString(2 * m_depth, QLatin1Char(' ')) + name + QLatin1String(" = ")
        + value.toString(radix, false, false, QString(), 0) + QLatin1String(" [") + typeText + QLatin1Char(']');
    if (!addressText.isEmpty())
        line += QLatin1String(" @ ") + addressText;
    lines.append(line);
}

void TextVariableList::addValue(const QString &name, const QString &, const DebugValue &value,
                                const QString &typeText, const QString &addressText)
{
    addLine(name, value, typeText, addressText);
}

VariableListBuilder::Handle TextVariableList::beginGroup(const QString &name, const QString &,
                                                         const DebugValue &value, const QString &typeText,
                                                         const QString &addressText, qint64)
{
    // The header is written before the depth rises, so it stands at its parent's level and only
    // the members are indented further.
    addLine(name, value, typeText, addressText);
    ++m_depth;
    // Nesting is tracked by m_depth alone, so there is no handle to pass back and endGroup ignores
    // the one it gets.
    return nullptr;
}

void TextVariableList::endGroup(Handle)
{
    // An end call that arrives after discardItem has reset the depth must not push it below zero,
    // or later top-level lines would no longer be recognised as such.
    if (m_depth > 0)
        --m_depth;
}

VariableListBuilder::Handle TextVariableList::beginArray(const QString &name, const QString &expression,
                                                         const DebugValue &value, const QString &typeText,
                                                         const QString &addressText, qint64 size)
{
    return beginGroup(name, expression, value, typeText, addressText, size);
}

void TextVariableList::endArray(Handle handle)
{
    endGroup(handle);
}

void TextVariableList::discardItem()
{
    // The list is public and may have been emptied by its user since the mark was set; the bound
    // keeps the first iterator inside it.
    lines.erase(lines.begin() + qMin(m_itemStart, lines.size()), lines.end());
    m_depth = 0;
}
