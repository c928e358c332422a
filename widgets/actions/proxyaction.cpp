#include "widgets/actions/proxyaction.h"

#include "support/gui/guihost.h"

#include <QApplication>
#include <QMetaMethod>
#include <QWidget>

namespace proxyaction {

QPointer<QWidget> &targetWidget()
{
    static QPointer<QWidget> widget;
    return widget;
}

} // namespace proxyaction

ProxyAction::ProxyAction(QObject *parent, const char *signature)
    : QObject(parent), m_signature(signature)
{
}

QWidget *ProxyAction::target()
{
    return proxyaction::targetWidget().data();
}

void ProxyAction::setTarget(QWidget *widget)
{
    proxyaction::targetWidget() = widget;
}

ProxyTargetScope::ProxyTargetScope(QWidget *widget) : m_previous(ProxyAction::target())
{
    ProxyAction::setTarget(widget);
}

ProxyTargetScope::~ProxyTargetScope()
{
    ProxyAction::setTarget(m_previous);
}

bool ProxyAction::invokeOn(QObject *object) const
{
    if (!object || m_signature.size() < 2)
        return false;
    // The first character is the connection code ("1" for a slot).
    const QByteArray wanted = QMetaObject::normalizedSignature(m_signature.constData() + 1);
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfMethod(wanted.constData());
    if (index < 0 || meta->method(index).methodType() != QMetaMethod::Slot)
        return false;
    meta->method(index).invoke(object, Qt::DirectConnection);
    return true;
}

// The main window hands much of its work to collaborators, objects that are
// its children but no widgets: they stand for the window in the chain.
bool ProxyAction::invokeOnWindowCollaborators(QObject *window) const
{
    for (QObject *child : window->children()) {
        if (!child->isWidgetType() && invokeOn(child))
            return true;
    }
    return false;
}

void ProxyAction::activated()
{
    QWidget *start = target() ? target() : QApplication::focusWidget();
    QWidget *mainWindow = guiHost()->mainWindow();
    for (QObject *object = start; object; object = object->parent()) {
        if (invokeOn(object))
            return;
        if (object == mainWindow && invokeOnWindowCollaborators(object))
            return;
    }
    invokeOn(guiHost()->activeEditor());
}
