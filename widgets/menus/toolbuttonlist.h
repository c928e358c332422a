#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QToolButton>

// The tool buttons a command made for itself, each guarded and kept with the
// object it was when added. A button's destroyed() comes from ~QWidget, when
// the object is no longer a QToolButton: reading its guard then would be a
// downcast of the wrong type, so a destroyed button is found by its object.
class ToolButtonList
{
public:
    void add(QToolButton *button) { m_entries.append(Entry{button, button}); }
    bool contains(const QObject *object) const
    {
        for (const Entry &entry : m_entries) {
            if (entry.object == object)
                return true;
        }
        return false;
    }
    // Drops the button that was `object`, and any already gone.
    void forget(const QObject *object)
    {
        m_entries.removeIf([object](const Entry &entry) { return entry.object == object || entry.button.isNull(); });
    }
    // The buttons still alive, in the order they were added.
    QList<QToolButton *> live() const
    {
        QList<QToolButton *> buttons;
        for (const Entry &entry : m_entries) {
            if (QToolButton *button = entry.button.data())
                buttons.append(button);
        }
        return buttons;
    }

private:
    struct Entry
    {
        QPointer<QToolButton> button;
        const QObject *object;
    };
    QList<Entry> m_entries;
};
