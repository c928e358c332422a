#pragma once

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/variablelistbuilder.h"

#include <QList>
#include <QString>

// The environment settings that shape value texts: the most array elements
// shown ("Maximum Array Elements Displayed"), whether character pointers and
// arrays read as strings ("Display Char Ptr As String") and the printf format
// of floating values ("Floating Point Format Display").
struct TextViewSettings
{
    int maximumArrayElements = 0;
    bool charsAsStrings = false;
    QString floatFormat;

    // The values of the environment settings; the defaults above without
    // loaded settings.
    static TextViewSettings fromEnvironment();
};

// A VariableListBuilder that writes what the debugger delivers as one line
// of text (or a few, one per top-level item): names, types and values as the
// options say, structures as "{a=1, b=2}", arrays as "[1, 2, 3]", cut arrays
// as "[1, 2, 3,...]", and "{...}"/"[...]" when aggregates are not spelled
// out. Top-level items are separated by ", " or by line breaks. One view
// serves one evaluation; its user reads text() afterwards.
class TextVariableView : public VariableListBuilder
{
public:
    // Radix codes of plain values: 1 character, 2, 8, 10, 11 unsigned
    // decimal, 16.
    TextVariableView(int radix, int maxArrayElements, bool showTypes, bool showNames, bool showValues,
                     bool charsAsStrings, const QString &floatFormat, bool expandAggregates,
                     bool showAggregateValue, bool lineBreaks);

    // The option sets of the views' users.
    // The immediate window: with a debugger the settings apply, without one
    // the console's own values only.
    static TextVariableView forImmediateWindow(int consoleRadix, const TextViewSettings &settings);
    static TextVariableView forImmediateWindowWithoutDebugger(int consoleRadix);
    // Value tips of the code editor.
    static TextVariableView forDataTip(int radix, const TextViewSettings &settings);
    // An expression evaluated for the target-oriented main window.
    static TextVariableView forExpressionEvaluation(int radix, const TextViewSettings &settings);
    // The parameter texts of the call stack, with its own choice of types,
    // names and values.
    static TextVariableView forCallStackParameters(int radix, bool showTypes, bool showNames, bool showValues,
                                                   const TextViewSettings &settings);
    // The locals printout of the Forth interpreter.
    static TextVariableView forForthLocals();

    // The text built so far.
    const QString &text() const { return m_text; }
    // The last plain value delivered at the top level; false when none was.
    bool value(DebugValue &out) const;

    int radix() const { return m_radix; }
    int maxArrayElements() const { return m_maxArrayElements; }
    bool showsTypes() const { return m_showTypes; }
    bool showsNames() const { return m_showNames; }
    bool showsValues() const { return m_showValues; }
    bool charsAsStrings() const { return m_charsAsStrings; }
    const QString &floatFormat() const { return m_floatFormat; }
    bool expandsAggregates() const { return m_expandAggregates; }
    bool showsAggregateValue() const { return m_showAggregateValue; }
    bool lineBreaks() const { return m_lineBreaks; }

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
    // Forgets every open structure and array (the next item is a top-level
    // one); the text has no lines to take back, so a failed item stays as
    // far as it was written and its error text follows.
    void discardItem() override;

private:
    Handle beginAggregate(const QString &name, const DebugValue &value, const QString &typeText, bool isArray);
    void endAggregate(bool isArray);
    // Appends one item: separator, type, name, "=" and value as the options
    // say.
    void appendItem(const QString &name, const QString &typeText, const QString &valueText);

    bool m_hasValue = false;
    DebugValue m_value;
    QString m_text;
    bool m_atListStart = true;
    bool m_lineBreaks;
    int m_depth = 0;
    int m_radix;
    int m_maxArrayElements;
    QString m_floatFormat;
    bool m_showTypes;
    bool m_showNames;
    bool m_showValues;
    bool m_charsAsStrings;
    bool m_expandAggregates;
    bool m_showAggregateValue;
    // Per open structure or array: the names switch of its parent, and
    // whether the array was cut (kept per array, so that an inner array
    // does not decide the mark of the outer one).
    struct OpenAggregate
    {
        bool parentShowsNames;
        bool truncated;
    };
    QList<OpenAggregate> m_nameStack;
    // Set by arrayDisplay for the array delivered next.
    bool m_truncated = false;
};
