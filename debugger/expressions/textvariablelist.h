#pragma once

#include "debugger/expressions/variablelistbuilder.h"

#include <QStringList>

// A VariableListBuilder that writes one text line per displayed line, for a
// console or a log: the name, " = ", the value, the type in brackets and the
// address after "@", indented by two spaces per nesting level. Character
// pointers and character arrays are shown as text, other pointers plain,
// other arrays element by element up to `maximumElements`.
class TextVariableList : public VariableListBuilder
{
public:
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
    void discardItem() override;

    // Numbers are shown in this radix (10 or 16).
    int radix = 10;
    // Arrays show at most this many elements.
    qint64 maximumElements = 100;
    // The lines so far.
    QStringList lines;

private:
    void addLine(const QString &name, const DebugValue &value, const QString &typeText, const QString &addressText);

    int m_depth = 0;
    // Where the top-level line being built begins in `lines`.
    qsizetype m_itemStart = 0;
};
