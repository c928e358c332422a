#pragma once

// The web engine's command-line switches as QTWEBENGINE_CHROMIUM_FLAGS
// holds them; the engine reads them once, when it starts (with the first
// profile). The text is split as the engine splits it: words apart by
// blanks, a part in single or double quotes kept whole with its blanks.

#include <QString>
#include <QStringList>

class EngineFlags
{
public:
    static EngineFlags fromText(const QString &text);
    static EngineFlags fromEnvironment();
    // The text the engine splits back into these flags: a flag with a
    // blank quotes its value (or itself).
    QString text() const;
    void toEnvironment() const;

    QStringList flags() const { return m_flags; }
    bool contains(const QString &flag) const { return m_flags.contains(flag); }
    void append(const QString &flag) { m_flags.append(flag); }
    // The value of the switch "--<name>=<value>", the last one given;
    // null when there is none.
    QString value(const QString &name) const;
    // The values of every switch of that name, in order.
    QStringList values(const QString &name) const;
    // Puts "--<name>=<value>" in place of every switch of that name.
    void set(const QString &name, const QString &value);
    // Drops every switch of that name, with a value or without.
    void remove(const QString &name);

private:
    static bool isSwitch(const QString &flag, const QString &name);

    QStringList m_flags;
};
