#include "target/targetswindowlink.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace {

struct TargetsWindowState
{
    QPointer<QObject> window;
    bool loading = false;
};

TargetsWindowState &targetsWindowState()
{
    static TargetsWindowState state;
    return state;
}

} // namespace

void TargetsWindowLink::setWindow(QObject *window)
{
    targetsWindowState().window = window;
}

QObject *TargetsWindowLink::window()
{
    return targetsWindowState().window.data();
}

void TargetsWindowLink::setLoading(bool loading)
{
    targetsWindowState().loading = loading;
}

bool TargetsWindowLink::isLoading()
{
    return targetsWindowState().loading;
}

void TargetsWindowLink::requestRefresh()
{
    const TargetsWindowState &state = targetsWindowState();
    if (state.window && !state.loading)
        QMetaObject::invokeMethod(state.window.data(), "refresh", Qt::QueuedConnection);
}
