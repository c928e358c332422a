#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

class QWidget;

// A command's activation that runs later: posted as an event, it makes the
// target emit its `activated()` signal when the event loop delivers it.
// The target is held through a guarded pointer, so a target deleted before
// the delivery is skipped instead of being used after it is freed.
class DeferredAction : public QEvent
{
public:
    static constexpr QEvent::Type eventType = QEvent::User;

    explicit DeferredAction(QObject *target);

    // Emits the target's `activated()` when the target is still alive and
    // has that signal; whether it did.
    bool activate();
    QObject *target() const { return m_target; }

private:
    QPointer<QObject> m_target;
};

// A request to give a widget the keyboard focus once the event loop
// delivers it (same event type as DeferredAction). The widget is held
// through a guarded pointer: one destroyed meanwhile is skipped.
class DeferredFocusEvent : public QEvent
{
public:
    explicit DeferredFocusEvent(QWidget *widget);

    // Focuses the widget (reason Qt::OtherFocusReason) when it still
    // exists; whether it did.
    bool focus();
    QWidget *widget() const;

private:
    QPointer<QWidget> m_widget;
};

// The object of the main window that receives the deferred activations and
// runs them as they are delivered.
class DeferredActivationReceiver : public QObject
{
    Q_OBJECT
public:
    explicit DeferredActivationReceiver(QObject *parent);

    bool event(QEvent *event) override;
};
