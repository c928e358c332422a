/*
 * Keeps extra keys for actions: an item ties a QShortcut on a host widget to a StudioAction and is
 * known by a number. ensure() makes one accelerator for the process, owned by the widget of the
 * call that created it. insertItem() returns the number that key() and removeItem() take.
 */
#include "widgets/actions/alternatekeys.h"

#include "widgets/actions/studioaction.h"

#include <QShortcut>
#include <QWidget>

namespace alternatekeys {

// Reads null again once the accelerator is destroyed with its widget, which lets ensure() build a
// new one.
QPointer<AlternateKeyAccelerator> &processAccelerator()
{
    static QPointer<AlternateKeyAccelerator> accelerator;
    return accelerator;
}

int nextItemNumber()
{
    // Counts down -2, -3, -4 and does not reuse a number after removal.
    static int next = -2;
    return next--;
}

} // namespace alternatekeys

AlternateKeyAccelerator::AlternateKeyAccelerator(QWidget *widget)
    : QObject(widget)
{
}

AlternateKeyAccelerator::~AlternateKeyAccelerator()
{
    // The shortcuts are children of the host widget and could otherwise outlive this object.
    for (const Item &item : std::as_const(m_items))
        delete item.shortcut.data();
}

AlternateKeyAccelerator *AlternateKeyAccelerator::instance()
{
    return alternatekeys::processAccelerator().data();
}

AlternateKeyAccelerator *AlternateKeyAccelerator::ensure(QWidget *widget)
{
    QPointer<AlternateKeyAccelerator> &accelerator = alternatekeys::processAccelerator();
    // While an accelerator exists, the widget passed in is ignored.
    if (!accelerator)
        accelerator = new AlternateKeyAccelerator(widget);
    return accelerator.data();
}

QWidget *AlternateKeyAccelerator::widget() const
{
    return qobject_cast<QWidget *>(parent());
}

int AlternateKeyAccelerator::insertItem(const QKeySequence &key, StudioAction *command)
{
    const int number = alternatekeys::nextItemNumber();
    Item item;
    item.command = command;
    // Without a widget the item is kept but no key can reach it.
    if (QWidget *host = widget()) {
        item.shortcut = new QShortcut(key, host);
        // Guarded, so a key pressed after the action is deleted does nothing.
        QPointer<StudioAction> target = command;
        connect(item.shortcut, &QShortcut::activated, this, [target] {
            if (target)
                target->activate();
        });
    }
    m_items.insert(number, item);
    return number;
}

void AlternateKeyAccelerator::removeItem(int number)
{
    auto found = m_items.find(number);
    if (found == m_items.end())
        return;
    delete found->shortcut.data();
    m_items.erase(found);
}

QKeySequence AlternateKeyAccelerator::key(int number) const
{
    const auto found = m_items.constFind(number);
    if (found == m_items.constEnd() || !found->shortcut)
        return QKeySequence();
    return found->shortcut->key();
}
