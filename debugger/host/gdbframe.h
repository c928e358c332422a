#pragma once

#include "debugger/symbolic/frame.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <memory>

class GDBMIResult;
class VariableListBuilder;

// One call frame of the selected thread, as a frame tuple of
// "-stack-list-frames" gives it, with the arguments that
// "-stack-list-arguments" lists for it. A plain value holder.
class GDBFrame : public Frame
{
public:
    GDBFrame(const QString &file, const QString &function, int line, quint64 address, const QString &level);

    // From a frame tuple: "fullname", "func", "line" (0 without one), "addr"
    // (C prefixes, the full 64 bits) and "level".
    static std::unique_ptr<GDBFrame> fromTuple(const GDBMIResult &tuple);

    const QString &file() const { return m_file; }
    const QString &function() const { return m_function; }
    int line() const { return m_line; }
    quint64 address() const { return m_address; }
    const QString &level() const { return m_level; }
    // gdb's $sp in this frame (0 until it is asked for).
    quint64 stackPointer() const { return m_stackPointer; }
    void setStackPointer(quint64 address) { m_stackPointer = address; }
    const QList<QPair<QString, QString>> &arguments() const { return m_arguments; }

    void addArgument(const QString &name, const QString &value);
    // Each argument as a string value, its name as name and expression,
    // no type and no address text.
    void reportArguments(VariableListBuilder *builder) const;

private:
    QString m_file;
    QString m_function;
    int m_line;
    quint64 m_address;
    QString m_level;
    quint64 m_stackPointer = 0;
    QList<QPair<QString, QString>> m_arguments;
};
