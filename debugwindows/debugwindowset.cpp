#include "debugwindows/debugwindowset.h"

#include "debugwindows/breakpointwindow.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/debugwindownames.h"
#include "debugwindows/targetwindow.h"
#include "framework/docking/deferreddockwindows.h"
#include "framework/documents/sessionobject.h"
#include "support/gui/guihost.h"

#include <QDomDocument>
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

// A window name's maker and, for a window made on first need, how it docks
// and whether it keeps session state.
struct Registration
{
    DebugWindowSet::Maker maker;
    DebugWindowSet::SiteFunction site;
    bool keepsSessionState = false;
};

// The windows this library makes are registered from the start; a
// registration replaces or removes them.
QHash<QString, Registration> builtInMakers()
{
    QHash<QString, Registration> registrations;
    registrations.insert(QStringLiteral("BreakpointWindow"), {makeBreakpointWindow, {}, false});
    registrations.insert(QStringLiteral("TargetWindow"), {makeTargetWindow, {}, false});
    return registrations;
}

QHash<QString, Registration> &registrations()
{
    static QHash<QString, Registration> all = builtInMakers();
    return all;
}

// The maker of a window name; null when it has none.
const DebugWindowSet::Maker *makerOf(const QString &windowName)
{
    const auto found = registrations().constFind(windowName);
    return found != registrations().constEnd() ? &found->maker : nullptr;
}

bool holdsState(const QDomElement &element)
{
    return !element.isNull() && (element.hasAttributes() || element.hasChildNodes());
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

// The session state of a window not made yet: the element as the session
// file had it, written back unchanged; state to restore makes the window,
// which takes the element over.
class DebugWindowSet::KeptSessionState : public SessionObject
{
public:
    KeptSessionState(DebugWindowSet &set, const DebugWindowName &name) : m_set(set), m_name(name) {}

    void resetSessionState() override { m_kept = QDomDocument(); }

    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &) override
    {
        const QDomElement kept = m_kept.documentElement();
        const QDomNamedNodeMap attributes = kept.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            element.setAttribute(attributes.item(i).nodeName(), attributes.item(i).nodeValue());
        for (QDomNode child = kept.firstChild(); !child.isNull(); child = child.nextSibling())
            element.appendChild(document.importNode(child, true));
    }

    void restoreSessionState(QDomDocument &, QDomElement &element, const QString &directory) override
    {
        m_kept = QDomDocument();
        if (element.isNull())
            return;
        m_kept.appendChild(m_kept.importNode(element, true));
        m_directory = directory;
        if (holdsState(element))
            m_set.window(QLatin1String(m_name.windowName));
    }

    // Hands the kept element to the window just made.
    void handOver(SessionObject &window)
    {
        QDomElement element = m_kept.documentElement();
        if (!element.isNull())
            window.restoreSessionState(m_kept, element, m_directory);
        m_kept = QDomDocument();
    }

private:
    DebugWindowSet &m_set;
    const DebugWindowName &m_name;
    QDomDocument m_kept;
    QString m_directory;
};

DebugWindowSet::DebugWindowSet(QWidget *mainWindow, QObject *owner)
    : QObject(owner ? owner : mainWindow), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("DebugWindowSet"));
    currentDebugWindowSet() = this;
    // Deferred windows need the main window the dock windows give their
    // commands to: elsewhere (a set of its own in a test) all are made now.
    const bool defer = mainWindow && guiHost()->mainWindow() == mainWindow;
    for (const DebugWindowName &name : debugWindowNames()) {
        const auto found = registrations().constFind(QLatin1String(name.windowName));
        if (found == registrations().constEnd())
            continue;
        if (defer && found->site)
            deferWindow(name);
        else
            makeWindow(name, found->maker);
    }
}

DebugWindowSet::~DebugWindowSet()
{
    for (const DebugWindowName &name : debugWindowNames()) {
        if (DeferredDockWindows::isDeferred(QLatin1String(name.windowName)))
            DeferredDockWindows::remove(QLatin1String(name.windowName));
    }
    for (const auto &[name, kept] : m_keptStates)
        guiHost()->removeSessionObject(kept.get());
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
    return registerMaker(windowName, std::move(maker), {}, false);
}

bool DebugWindowSet::registerMaker(const QString &windowName, Maker maker, SiteFunction site, bool keepsSessionState)
{
    if (!findDebugWindowName(windowName))
        return false;
    if (maker)
        registrations().insert(windowName, {std::move(maker), std::move(site), keepsSessionState});
    else
        registrations().remove(windowName);
    return true;
}

void DebugWindowSet::deferWindow(const DebugWindowName &name)
{
    const QString windowName = QLatin1String(name.windowName);
    const QString title = QString::fromLatin1(name.title);
    const Registration registration = registrations().value(windowName);
    const SiteFunction site = registration.site;
    DeferredDockWindows::add(
        m_mainWindow, windowName, title, [site, title](const QString &perspective) { return site(title, perspective); },
        [this, &name] { return makeDeferredWindow(name); });
    if (registration.keepsSessionState) {
        auto &kept = m_keptStates[windowName];
        kept = std::make_unique<KeptSessionState>(*this, name);
        guiHost()->addSessionObject(windowName, kept.get());
    }
}

QWidget *DebugWindowSet::makeDeferredWindow(const DebugWindowName &name)
{
    const QString windowName = QLatin1String(name.windowName);
    const Maker *maker = makerOf(windowName);
    QWidget *widget = maker ? makeWindow(name, *maker) : nullptr;
    // The kept object stays alive: a session reader may be calling it.
    const auto kept = m_keptStates.find(windowName);
    if (kept != m_keptStates.end()) {
        if (auto *session = dynamic_cast<SessionObject *>(widget))
            kept->second->handOver(*session);
        else
            guiHost()->removeSessionObject(kept->second.get());
    }
    if (auto *display = qobject_cast<DisplayWindow *>(widget))
        display->joinRunningSession();
    return widget;
}

QWidget *DebugWindowSet::makeWindow(const DebugWindowName &name, const Maker &maker)
{
    QWidget *mainWindow = m_mainWindow;
    QWidget *widget = maker(mainWindow, QString::fromLatin1(name.title), name.windowName);
    if (!widget)
        return nullptr;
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
    Q_EMIT windowMade(windowName, widget);
    return widget;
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

QWidget *DebugWindowSet::window(const QString &windowName)
{
    if (DeferredDockWindows::isDeferred(windowName))
        return DeferredDockWindows::make(windowName);
    return madeWindow(windowName);
}

QWidget *DebugWindowSet::madeWindow(const QString &windowName) const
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
