#include "mainwindow/studiowindow/studioapplication.h"

#include "mainwindow/studiowindow/menutrace.h"

#include "help/webpages.h"

#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/deferredaction.h"
#include "mainwindow/studiowindow/offeredslot.h"
#include "mainwindow/studiowindow/singleinstance.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "mainwindow/studiowindow/windowreactivation.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/installation.h"
#include "support/productidentity.h"
#include "support/scopedcount.h"
#include "widgets/kernel/studiostyle.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QListView>
#include <QPalette>
#include <QStyleFactory>

namespace {

// Nesting of StudioApplication::processEvents.
int processEventsDepth = 0;
// Nesting of the events notify() delivers, in the thread that delivers
// them (other threads' objects get theirs in their own threads).
thread_local int eventDeliveryDepth = 0;

// Input events that a busy application swallows (shortcuts stand for the
// accelerator events of old).
bool isSwallowedWhileBusy(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

bool hasListViewParent(QObject *receiver)
{
    QObject *parent = receiver ? receiver->parent() : nullptr;
    return parent && parent->inherits("QListView");
}

} // namespace

namespace {

// The web engine's flags must be in place before the application object
// exists; its schemes are registered with its first profile, when the web
// module is loaded.
int &beforeApplication(int &argc)
{
    prepareWebPages();
    return argc;
}

} // namespace

StudioApplication::StudioApplication(int &argc, char **argv) : QApplication(beforeApplication(argc), argv)
{
    m_singleInstance = new SingleInstance(identityText(), QString(), this);
    connect(m_singleInstance, &SingleInstance::messageReceived, this, &StudioApplication::messageReceived);
    // In front of the list, not in place of it: Qt's own plug-ins (the
    // platform plug-in among them) live in the system's plug-in folder.
    QStringList paths = libraryPaths();
    paths.prepend(installDirectory().toString() + QLatin1String("/bin"));
    setLibraryPaths(paths);
    qInstallMessageHandler(&StudioApplication::ignoreMessage);
    setAttribute(Qt::AA_DontShowIconsInMenus);
    setStyle(new StudioStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    // After the style, which brings its own palette.
    QPalette colours = palette();
    colours.setBrush(QPalette::All, QPalette::Shadow, QBrush(QColor(0x69, 0x69, 0x69)));
    setPalette(colours);
    // The editors and terminals listen to the host, whichever is installed.
    connect(this, &StudioApplication::controlKeyboardModifierChanged, this,
            [](Qt::KeyboardModifiers modifiers) { Q_EMIT guiHost()->controlKeyboardModifierChanged(modifiers); });
    installMenuTrace(this);
    m_reactivation = new WindowReactivation(this, []() -> QWidget * { return mainWindow; });
}

StudioApplication::~StudioApplication()
{
    qInstallMessageHandler(nullptr);
}

StudioApplication *StudioApplication::instance()
{
    return qobject_cast<StudioApplication *>(QCoreApplication::instance());
}

QString StudioApplication::identityText()
{
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(companyName()), QString::fromUtf8(ideProductName()),
             QString::fromUtf8(productVersionText()));
}

bool StudioApplication::isRunning()
{
    return m_singleInstance->isRunning();
}

bool StudioApplication::sendMessage(const QString &text, int timeoutMs)
{
    return m_singleInstance->sendMessage(text, timeoutMs);
}

void StudioApplication::ignoreMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    Q_UNUSED(type);
    Q_UNUSED(context);
    Q_UNUSED(text);
}

void StudioApplication::processEvents(QEventLoop::ProcessEventsFlags flags)
{
    const ScopedCount nesting(processEventsDepth);
    QCoreApplication::processEvents(flags);
}

bool StudioApplication::inProcessEvents()
{
    return processEventsDepth > 0;
}

void StudioApplication::trackKeyboardModifiers(Qt::KeyboardModifiers modifiers)
{
    const bool controlOnly = modifiers == Qt::ControlModifier;
    const bool wasControlOnly = m_lastModifiers == Qt::ControlModifier;
    if (controlOnly != wasControlOnly)
        Q_EMIT controlKeyboardModifierChanged(modifiers);
    m_lastModifiers = modifiers;
}

int StudioApplication::deliveryDepth()
{
    return eventDeliveryDepth;
}

bool StudioApplication::notify(QObject *receiver, QEvent *event)
{
    const ScopedCount delivering(eventDeliveryDepth);
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease)
        trackKeyboardModifiers(static_cast<QKeyEvent *>(event)->modifiers());
    if (type == QEvent::KeyPress && handleKeyPress(static_cast<QKeyEvent *>(event)))
        return true;
    if (m_busy && (isSwallowedWhileBusy(type) || (type == QEvent::Timer && !hasListViewParent(receiver))))
        return true;
    if (type == QEvent::FileOpen) {
        const QString path = static_cast<QFileOpenEvent *>(event)->file();
        if (QFileInfo::exists(path))
            handleFileOpen(path);
    } else if (type == QEvent::Hide && receiver->isWidgetType()) {
        m_reactivation->windowHidden(static_cast<QWidget *>(receiver));
    } else if (type == QEvent::ApplicationActivate && mainWindow) {
        if (mainWindow->windowState() & Qt::WindowMinimized)
            mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
    } else if (type == DeferredAction::eventType && !closingDown()) {
        return handleUserEvent(event);
    }
    return QApplication::notify(receiver, event);
}

// Whether the key press is finished with (swallowed); otherwise it is
// delivered as usual.
bool StudioApplication::handleKeyPress(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (m_busy) {
        if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
            callOfferedSlot(mainWindow, "cancelOperation");
        event->accept();
        return true;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_F1) {
        event->accept();
        callOfferedSlot(mainWindow, "helpHelpClicked");
    } else if ((modifiers == Qt::AltModifier || modifiers == (Qt::AltModifier | Qt::ShiftModifier)) && commandTable) {
        if (commandTable->activateByKey(QKeySequence(QKeyCombination(modifiers, Qt::Key(event->key())))))
            event->accept();
    } else if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_W) {
        callOfferedSlot(mainWindow, "windowCloseFocused");
        event->accept();
    }
    return false;
}

// Deferred actions and focus requests are carried out; every event of this
// type is finished here, whatever it is.
bool StudioApplication::handleUserEvent(QEvent *event)
{
    if (auto *action = dynamic_cast<DeferredAction *>(event))
        action->activate();
    else if (auto *focus = dynamic_cast<DeferredFocusEvent *>(event))
        focus->focus();
    return true;
}

void StudioApplication::handleFileOpen(const QString &path)
{
    if (m_fileOpenCheck && !m_fileOpenCheck(path))
        return;
    if (environmentSettings && mainWindow)
        mainWindow->openFile(path, 0);
    else
        m_pendingOpenFiles.append(path);
}
