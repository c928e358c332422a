/*
 * Builds a compact text from the values, structures and arrays an evaluation delivers. The factory
 * functions fix the options for each kind of user, partly from the environment settings. Plain
 * values and aggregate headers both go through one append step that places separators, types,
 * names and values. A stack with one entry per open aggregate restores the parent's name switch
 * and decides how an array is closed, so every begin needs its matching end. For an array, the
 * display query must come before the begin call, because it records whether the array is cut.
 */
#include "debugger/expressions/textvariableview.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

namespace {

// Unloaded settings and an unknown key both give an empty text, so callers need no separate error
// path.
QString textViewSetting(const char *key)
{
    if (!environmentSettings)
        return QString();
    const EnvironmentPropertyValue *value = environmentSettings->setting(QLatin1String(key));
    return value ? value->propertyValue() : QString();
}

} // namespace

TextViewSettings TextViewSettings::fromEnvironment()
{
    TextViewSettings settings;
    // toInt() gives 0 for a missing or non-numeric text, the same as the member's default.
    settings.maximumArrayElements =
        textViewSetting("Environment/Debugger/Maximum Array Elements Displayed").toInt();
    settings.charsAsStrings = textViewSetting("Environment/Debugger/Display Char Ptr As String") == QLatin1String("Yes");
    settings.floatFormat = textViewSetting("Environment/Debugger/Floating Point Format Display");
    return settings;
}

TextVariableView::TextVariableView(int radix, int maxArrayElements, bool showTypes, bool showNames,
                                   bool showValues, bool charsAsStrings, const QString &floatFormat,
                                   bool expandAggregates, bool showAggregateValue, bool lineBreaks)
    : m_lineBreaks(lineBreaks), m_radix(radix), m_maxArrayElements(maxArrayElements), m_floatFormat(floatFormat),
      m_showTypes(showTypes), m_showNames(showNames), m_showValues(showValues), m_charsAsStrings(charsAsStrings),
      m_expandAggregates(expandAggregates), m_showAggregateValue(showAggregateValue)
{
}

TextVariableView TextVariableView::forImmediateWindow(int consoleRadix, const TextViewSettings &settings)
{
    // The limit is the setting plus one: a setting of 100 lets 101 elements through, and a setting
    // of 0 still shows one.
    return TextVariableView(consoleRadix, settings.maximumArrayElements + 1, false, false, true,
                            settings.charsAsStrings, settings.floatFormat, true, false, true);
}

TextVariableView TextVariableView::forImmediateWindowWithoutDebugger(int consoleRadix)
{
    // With a limit of 0 any array that is shown by elements and has a nonzero count is cut to
    // none. The empty floating format makes toString fall back to "%g".
    return TextVariableView(consoleRadix, 0, false, false, true, false, QString(), true, false, true);
}

TextVariableView TextVariableView::forDataTip(int radix, const TextViewSettings &settings)
{
    return TextVariableView(radix, settings.maximumArrayElements + 1, false, false, true, settings.charsAsStrings,
                            settings.floatFormat, true, false, false);
}

TextVariableView TextVariableView::forExpressionEvaluation(int radix, const TextViewSettings &settings)
{
    return TextVariableView(radix, settings.maximumArrayElements + 1, false, false, true, settings.charsAsStrings,
                            settings.floatFormat, true, false, true);
}

TextVariableView TextVariableView::forCallStackParameters(int radix, bool showTypes, bool showNames,
                                                          bool showValues, const TextViewSettings &settings)
{
    // The limit of 0 keeps array elements out of the parameter texts, and without line breaks the
    // parameters are joined by ", ".
    return TextVariableView(radix, 0, showTypes, showNames, showValues, settings.charsAsStrings,
                            settings.floatFormat, true, false, false);
}

TextVariableView TextVariableView::forForthLocals()
{
    return TextVariableView(10, 100, false, true, true, true, QStringLiteral("%g"), true, false, true);
}

bool TextVariableView::value(DebugValue &out) const
{
    // The output is overwritten even when the answer is false, so callers must test the result
    // before using it.
    out = m_value;
    return m_hasValue;
}

int TextVariableView::pointerDisplay(const QString &, const QString &pointeeTypeText, quint64, qint64 &)
{
    // The type text must match exactly: "unsigned char" stays plain here, although
    // TextVariableList shows it as text.
    if (m_charsAsStrings && (pointeeTypeText == QLatin1String("char") || pointeeTypeText == QLatin1String("const char")))
        return Text;
    return Plain;
}

// Chooses text or elements and, for elements, leaves the cut mark in m_truncated, where
// beginAggregate picks it up for the array that follows.
int TextVariableView::arrayDisplay(const QString &, const QString &typeText, qint64 &, qint64 &count)
{
    if (m_charsAsStrings
        && (typeText.startsWith(QLatin1String("const char[")) || typeText.startsWith(QLatin1String("char["))))
        return Text;
    // Compared as unsigned: a negative count (an unknown bound) is cut too.
    m_truncated = quint64(count) > quint64(qint64(m_maxArrayElements));
    // With a limit of 4, a count of 10 becomes 4, and so does -1, which is huge when read as
    // unsigned. A count of exactly 4 is left alone and not marked as cut.
    if (m_truncated)
        count = m_maxArrayElements;
    return Elements;
}

void TextVariableView::addValue(const QString &name, const QString &, const DebugValue &value,
                                const QString &typeText, const QString &)
{
    // The collapsed aggregate has already been written as "{...}" or "[...]", so its members must
    // leave no trace in the text.
    if (m_depth > 0 && !m_expandAggregates)
        return;
    // Codes 11 and 1 are display modes, not number bases. Both become base 10 here, and the two
    // flags passed to toString carry the difference.
    const int radix = (m_radix == 11 || m_radix == 1) ? 10 : m_radix;
    appendItem(name, typeText, value.toString(radix, m_radix == 11, m_radix == 1, m_floatFormat, 0));
    // Members and elements never replace the remembered value; a later top-level value does.
    if (m_depth == 0) {
        m_value = value;
        m_hasValue = true;
    }
}

VariableListBuilder::Handle TextVariableView::beginAggregate(const QString &name, const DebugValue &value,
                                                             const QString &typeText, bool isArray)
{
    // Inside a collapsed aggregate nested ones add nothing either.
    if (m_depth > 0 && !m_expandAggregates) {
        // Depth and stack grow even though nothing is written, because the matching end call will
        // pop one entry and lower the depth by one.
        ++m_depth;
        m_nameStack.append({m_showNames, false});
        return nullptr;
    }
    QString item;
    // The aggregate's own value is shown in hexadecimal whatever radix the view uses for plain
    // values.
    if (m_showAggregateValue)
        item = value.toString(16, false, false, m_floatFormat, 0);
    if (m_expandAggregates)
        item += isArray ? QLatin1String("[") : QLatin1String("{");
    else
        item += isArray ? QLatin1String("[...]") : QLatin1String("{...}");
    // This must run before the depth and the name switch change, since the aggregate itself is
    // still an item of its parent's list.
    appendItem(name, typeText, item);
    // Suppresses the separator before the first member, giving "{a=1" and not "{, a=1".
    m_atListStart = true;
    ++m_depth;
    // Both parts are saved now because they are about to be lost: the name switch changes on the
    // next line, and an inner array's display query overwrites m_truncated.
    m_nameStack.append({m_showNames, isArray && m_truncated});
    // Members show their names, elements do not.
    m_showNames = !isArray;
    return nullptr;
}

void TextVariableView::endAggregate(bool isArray)
{
    // A stray end (an evaluator that lost count) leaves the text as it is.
    if (m_nameStack.isEmpty())
        return;
    const OpenAggregate open = m_nameStack.takeLast();
    // A collapsed aggregate got its closing bracket together with the opening one, so only
    // spelled-out ones are closed here.
    if (m_expandAggregates) {
        if (!isArray)
            m_text += QLatin1Char('}');
        else
            m_text += open.truncated ? QStringLiteral(",...]") : QStringLiteral("]");
    }
    // The closed aggregate counts as an item of its parent, so the next sibling gets a separator
    // even when this one was empty.
    m_atListStart = false;
    --m_depth;
    m_showNames = open.parentShowsNames;
}

VariableListBuilder::Handle TextVariableView::beginGroup(const QString &name, const QString &, const DebugValue &value,
                                                         const QString &typeText, const QString &, qint64)
{
    return beginAggregate(name, value, typeText, false);
}

void TextVariableView::endGroup(Handle)
{
    endAggregate(false);
}

VariableListBuilder::Handle TextVariableView::beginArray(const QString &name, const QString &, const DebugValue &value,
                                                         const QString &typeText, const QString &, qint64)
{
    return beginAggregate(name, value, typeText, true);
}

void TextVariableView::endArray(Handle)
{
    endAggregate(true);
}

void TextVariableView::discardItem()
{
    // The outermost entry holds the switch as it was before any aggregate opened; the later
    // entries hold only values set by the aggregates around them.
    if (!m_nameStack.isEmpty())
        m_showNames = m_nameStack.first().parentShowsNames;
    m_nameStack.clear();
    m_depth = 0;
    // If a failed item left some text behind, the next item must be separated from it; only an
    // empty text still counts as a list start.
    m_atListStart = m_text.isEmpty();
}

void TextVariableView::appendItem(const QString &name, const QString &typeText, const QString &valueText)
{
    // Line breaks apply at depth 0 only. Members are joined by ", " in every view, so a structure
    // stays on one line.
    if (!m_atListStart)
        m_text += (m_lineBreaks && m_depth == 0) ? QStringLiteral("\n") : QStringLiteral(", ");
    if (m_showTypes && !typeText.isEmpty()) {
        m_text += typeText + QLatin1Char(' ');
        m_atListStart = false;
    }
    if (m_showNames) {
        m_text += name;
        m_atListStart = false;
    }
    if (!m_showValues)
        return;
    // The equals sign belongs to a name, so elements of an array, which show none, read "1, 2" and
    // not "=1, =2".
    if (m_showNames)
        m_text += QLatin1Char('=');
    m_text += valueText;
    m_atListStart = false;
}
