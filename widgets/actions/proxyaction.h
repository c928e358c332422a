#pragma once

// Passes a command on to whichever widget should handle it: calls a slot,
// given by its signature in connection notation (for example "1copy()"), on
// the target widget or else the focus widget or the first of their parents
// that has it (the main window standing with its collaborators, its children
// that are no widgets), or else on the host's active editor.

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QWidget;

class ProxyAction : public QObject
{
    Q_OBJECT

public:
    // The signature is copied: callers may pass a temporary text.
    ProxyAction(QObject *parent, const char *signature);

    QByteArray signature() const { return m_signature; }

    // The widget commands go to while set (a window group sets it to the
    // focus widget of its current page while its context menu is open).
    static QWidget *target();
    static void setTarget(QWidget *widget);

public Q_SLOTS:
    void activated();

private:
    // Whether `object` has the slot; calls it when so.
    bool invokeOn(QObject *object) const;
    // The same for the window's children that are no widgets.
    bool invokeOnWindowCollaborators(QObject *window) const;

    QByteArray m_signature;
};

// Makes `widget` the proxies' target for its lifetime (while a widget's own
// context menu runs, its commands must reach that widget whatever has the
// focus) and restores the target it found.
class ProxyTargetScope
{
public:
    explicit ProxyTargetScope(QWidget *widget);
    ~ProxyTargetScope();
    ProxyTargetScope(const ProxyTargetScope &) = delete;
    ProxyTargetScope &operator=(const ProxyTargetScope &) = delete;

private:
    QPointer<QWidget> m_previous;
};
