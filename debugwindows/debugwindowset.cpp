#include "debugwindows/debugwindowset.h"

#include "debugwindows/breakpointwindow.h"
#include "debugwindows/model/debugwindownames.h"
#include "debugwindows/targetwindow.h"
#include "framework/documents/sessionobject.h"
#include "support/gui/guihost.h"

#include <QHash>

// Registers the windows of the variable views (variablewindowmakers.cpp).
void registerVariableWindowMakers();
// Registers the Memory and frame-buffer windows (memorywindowmakers.cpp).
void registerMemoryWindowMakers();
// Registers the Call Stack, Disassembly and Immediate windows (codewindowmakers.cpp).
void registerCodeWindowMakers();
// Registers the four Registers windows (registerswindowmakers.cpp).
void registerRegistersWindowMakers();
// Registers the Call Graph, Execution Counts and Data Samples windows (analysiswindowmakers.cpp).
void registerAnalysisWindowMakers();

namespace {

// The windows this library makes are registered from the start; a
// registration replaces or removes them.
QHash<QString, DebugWindowSet::Maker> builtInMakers()
{
    QHash<QString, DebugWindowSet::Maker> makers;
    makers.insert(QStringLiteral("BreakpointWindow"), makeBreakpointWindow);
    makers.insert(QStringLiteral("TargetWindow"), makeTargetWindow);
    return makers;
}

QHash<QString, DebugWindowSet::Maker> &debugWindowMakers()
{
    static QHash<QString, DebugWindowSet::Maker> makers = builtInMakers();
    return makers;
}

QPointer<DebugWindowSet> &currentDebugWindowSet()
{
    static QPointer<DebugWindowSet> set;
    return set;
}

// The library's own windows are registered when it is loaded, here, where
// every program that makes a set links them in.
[[maybe_unused]] const bool libraryWindowsRegistered = (registerVariableWindowMakers(), registerMemoryWindowMakers(), registerCodeWindowMakers(), true);
[[maybe_unused]] const bool registersWindowsRegistered = (registerRegistersWindowMakers(), true);
[[maybe_unused]] const bool analysisWindowsRegistered = (registerAnalysisWindowMakers(), true);

} // namespace

DebugWindowSet::DebugWindowSet(QWidget *mainWindow, QObject *owner)
    : QObject(owner ? owner : mainWindow)
{
    setObjectName(QStringLiteral("DebugWindowSet"));
    currentDebugWindowSet() = this;
    for (const DebugWindowName &name : debugWindowNames()) {
        const auto maker = debugWindowMakers().constFind(QLatin1String(name.windowName));
        if (maker != debugWindowMakers().constEnd())
            makeWindow(mainWindow, name, maker.value());
    }
}

DebugWindowSet::~DebugWindowSet()
{
    // The windows may outlive the set (they belong to the main window):
    // their session state leaves the session file with the set.
    for (const MadeWindow &made : std::as_const(m_windows)) {
        if (made.session)
            guiHost()->removeSessionObject(made.session);
        if (made.widget)
            disconnect(made.widget, nullptr, this, nullptr);
    }
}

DebugWindowSet *DebugWindowSet::instance()
{
    return currentDebugWindowSet();
}

bool DebugWindowSet::registerMaker(const QString &windowName, Maker maker)
{
    if (!findDebugWindowName(windowName))
        return false;
    if (maker)
        debugWindowMakers().insert(windowName, std::move(maker));
    else
        debugWindowMakers().remove(windowName);
    return true;
}

void DebugWindowSet::makeWindow(QWidget *mainWindow, const DebugWindowName &name, const Maker &maker)
{
    QWidget *widget = maker(mainWindow, QString::fromLatin1(name.title), name.windowName);
    if (!widget)
        return;
    // Made a plain child of the main window, it stays hidden until its show
    // command docks it: shown with the main window, it would sit undocked
    // at the window's corner, painted over the window's own bars.
    if (mainWindow && widget->parentWidget() == mainWindow)
        widget->hide();
    const QString windowName = QLatin1String(name.windowName);
    if (widget->objectName().isEmpty())
        widget->setObjectName(windowName);
    auto *session = dynamic_cast<SessionObject *>(widget);
    if (session)
        guiHost()->addSessionObject(windowName, session);
    m_windows.append({windowName, widget, widget, session});
    connect(widget, &QObject::destroyed, this, &DebugWindowSet::forgetWindow);
}

void DebugWindowSet::forgetWindow(QObject *widget)
{
    for (MadeWindow &made : m_windows) {
        if (made.object != widget)
            continue;
        if (made.session)
            guiHost()->removeSessionObject(made.session);
        made.session = nullptr;
        made.object = nullptr;
    }
}

QWidget *DebugWindowSet::window(const QString &windowName) const
{
    for (const MadeWindow &made : m_windows)
        if (made.windowName == windowName)
            return made.widget;
    return nullptr;
}

QList<QWidget *> DebugWindowSet::windows() const
{
    QList<QWidget *> alive;
    for (const MadeWindow &made : m_windows)
        if (made.widget)
            alive.append(made.widget);
    return alive;
}
