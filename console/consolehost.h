#pragma once

#include <QObject>
#include <QString>

class ESContext;
class QPixmap;
class QWidget;

// What the text logs, consoles and terminals ask of the editor and the main
// window beyond GuiHost. The main window installs its host with
// setConsoleHost(); until then a stand-in answers "nothing" to every hook.
// Hooks are virtual with such defaults, so a host implements only what it
// has.
class ConsoleHost : public QObject
{
    Q_OBJECT

public:
    explicit ConsoleHost(QObject *parent = nullptr);
    // A host that is still installed when it dies uninstalls itself.
    ~ConsoleHost() override;

    // --- The debugger's state
    // A target is connected.
    virtual bool targetConnected() const { return false; }
    // The main window is in one of its two debugging states.
    virtual bool isDebugging() const { return false; }
    // The locals of the debugger's current frame as text; empty without one.
    virtual QString currentFrameLocalsText() const { return QString(); }

    // --- The main window
    // Gives a script context the IDE's host objects.
    virtual void addScriptObjects(ESContext *context) { Q_UNUSED(context); }
    // Brings the widget's window forward and gives the widget the focus.
    virtual void focusWindow(QWidget *widget) { Q_UNUSED(widget); }
    // Activates the command of that name in the command table; false when
    // there is none.
    virtual bool activateAction(const QString &name)
    {
        Q_UNUSED(name);
        return false;
    }
    // Opens the URL in the external web browser.
    virtual void externalBrowserShowURL(const QString &url) { Q_UNUSED(url); }

    // --- The editor
    // The code editor's margin icon of a kind (8 error, 9 warning, 10 note,
    // 18 command), owned by the host; null lets the console draw its own.
    virtual const QPixmap *marginPixmap(int kind) const
    {
        Q_UNUSED(kind);
        return nullptr;
    }

Q_SIGNALS:
    // The main window is about to connect to a target, and has closed the
    // target connection: a serial terminal sharing the target's port lets
    // go of it and takes it back.
    void preConnect();
    void onDisconnect();
};

// The installed host, or the stand-in; never null.
ConsoleHost *consoleHost();
// Installs a host (not owned); null puts the stand-in back.
void setConsoleHost(ConsoleHost *host);
