#pragma once

// Turns a debugger value into a Qt variant tree for scripts: a structure
// becomes a map from member names to values, an array a list, a scalar a
// number, boolean or text. The debugger walks the value into the builder;
// afterwards result() is the root (an invalid variant when nothing came).

#include "debugger/expressions/variablelistbuilder.h"

#include <QVariant>

#include <vector>

class QVariantBuilder : public VariableListBuilder
{
public:
    // Character pointers (when the pointer is not null: the only flag the
    // debugger hands over) and character arrays are read as text (the
    // characters, without the display's quotes and escapes); other pointers
    // stay plain numbers and other arrays are walked element by element,
    // their count unchanged.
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

    // The entry at the top of the stack: the root once every begun
    // container was closed; invalid when nothing was added.
    QVariant result() const;

    // A scalar as a variant: booleans, 64-bit signed (sign-extended) and
    // unsigned numbers, texts and doubles; a marker or none is invalid.
    static QVariant convert(const DebugValue &value);

private:
    void add(const QString &name, QVariant value, bool container);
    void close();
    // Stores the closed top into its parent, where it was begun.
    void storeTop();

    struct Entry
    {
        QVariant value;
        QString name;
    };
    // The open containers; the bottom one is the root.
    std::vector<Entry> m_stack;
    // The next value is the text of a character array or pointer.
    bool m_textFollows = false;
};
