#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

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

// A focus change that waits for the event loop: delivered, it gives the
// widget the focus, unless the widget went meanwhile (guarded pointer).
// Posted after work that would otherwise have the focus moved again by
// events still queued (a solution load, for one).
class DeferredFocusEvent : public QEvent
{
public:
    static constexpr QEvent::Type eventType = QEvent::Type(1000);

    explicit DeferredFocusEvent(QWidget *widget);

    // Focuses the widget when it is still alive; whether it was.
    bool focus();
    QWidget *widget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};

// The object of the main window that receives the deferred activations and
// focus changes and runs them as they are delivered.
class DeferredActivationReceiver : public QObject
{
    Q_OBJECT
public:
    explicit DeferredActivationReceiver(QObject *parent);

    bool event(QEvent *event) override;
};
