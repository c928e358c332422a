#pragma once

// The one accelerator that holds the second keys of all commands: one
// QShortcut per item on the accelerator's widget (the main window), each
// calling its command's activate() rather than triggering it, so that the
// command's enabled test and focus handling apply. Items are numbered from
// -2 downwards and never reuse a number.

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QShortcut>

class QShortcut;
class QWidget;
class StudioAction;

class AlternateKeyAccelerator : public QObject
{
    Q_OBJECT

public:
    // A child of `widget`, which it lives and dies with.
    explicit AlternateKeyAccelerator(QWidget *widget);
    ~AlternateKeyAccelerator() override;

    // The accelerator of the process, or null before the first second key or
    // after its widget died.
    static AlternateKeyAccelerator *instance();
    // The accelerator of the process, made on `widget` when there is none.
    static AlternateKeyAccelerator *ensure(QWidget *widget);

    // A new item for the key that activates the command; its number.
    int insertItem(const QKeySequence &key, StudioAction *command);
    // Removes the item of that number; other numbers change nothing.
    void removeItem(int item);
    bool hasItem(int item) const { return m_items.contains(item); }
    QKeySequence key(int item) const;
    int count() const { return int(m_items.size()); }
    QWidget *widget() const;

private:
    struct Item
    {
        QPointer<QShortcut> shortcut; // a child of the widget
        QPointer<StudioAction> command;
    };
    QMap<int, Item> m_items;
};
