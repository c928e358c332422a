/*
 * Connects the script classes to the running IDE and registers a factory for each under a fixed
 * name. Registration builds no script object: a factory runs later, with the parent it is given,
 * and makes the object then. The adapters for debugging and building are their own hosts: the base
 * class calls back into the same object, which looks up its window and forwards the request. That
 * lookup is repeated on each call, so no adapter stores a window pointer. Where a window or one of
 * its parts is absent, the adapters answer with null, an empty string or another neutral value.
 */
#include "mainwindow/product/productscripts.h"

#include "console/javascriptconsole.h"
#include "mainwindow/product/activeprojectselection.h"
#include "mainwindow/product/buildesclass.h"
#include "mainwindow/product/lumorajavascriptstudioobject.h"
#include "mainwindow/product/script/binaryfileesclass.h"
#include "mainwindow/product/script/debugscriptobject.h"
#include "mainwindow/product/script/elffileesclass.h"
#include "mainwindow/product/script/qobjectesclass.h"
#include "mainwindow/product/script/qnsysesclass.h"
#include "mainwindow/product/script/scriptclassobject.h"
#include "mainwindow/product/studioscriptsystem.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "project/projectelement.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "projectexplorer/tree/projectitem.h"
#include "projectexplorer/tree/projectlistview.h"
#include "projectexplorer/window/projectwindow.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "target/builtinscript.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QPointer>

namespace {

// The window a later object was made for: its parent, else the one main window.
StudioWindow *windowOf(const QObject *object)
{
    // A null object, a missing parent and a parent of another class all end at the global main
    // window. That pointer can be null too, so callers that dereference the result test it first.
    if (auto *window = qobject_cast<StudioWindow *>(object ? object->parent() : nullptr))
        return window;
    return mainWindow;
}

// "Script"/"WScript" of the IDE: Echo writes into the JavaScript console.
class StudioBuiltinScript : public ScriptClassObject<BuiltinScript>
{
public:
    using ScriptClassObject::ScriptClassObject;

protected:
    void echo(const QString &text) override
    {
        // The console is looked up for each text, so a script may run before it exists; what is
        // echoed until then is dropped.
        if (JavaScriptConsole *console = javaScriptConsole())
            console->appendText(text);
    }
};

// "Debug" over the window's debugger and active output file.
class StudioDebugScriptObject : public ScriptClassObject<DebugScriptObjectClass>, public DebugScriptHost
{
public:
    // Passing this is possible here because both bases are complete once the constructor's body
    // runs; the object serves as its own DebugScriptHost.
    explicit StudioDebugScriptObject(QObject *parent) : ScriptClassObject(parent) { setHost(this); }

    SymbolicDebuggerInterface *scriptDebugger() override
    {
        StudioWindow *window = windowOf(this);
        return window ? window->debugger() : nullptr;
    }
    ObjectFileInterface *openActiveObjectFile() override
    {
        // The file is opened through the window's tools menu object but closed through the window
        // itself, so both calls have to reach the same window.
        StudioToolsMenu *tools = StudioToolsMenu::of(windowOf(this));
        return tools ? tools->activeObjectFile(false) : nullptr;
    }
    void closeObjectFile(ObjectFileInterface *file) override
    {
        if (StudioWindow *window = windowOf(this))
            window->closeObjectFile(file);
    }
};

// QNSys.popup's box in a graphical run: a modal question without a parent.
class BoxPrompt : public ScriptPrompt
{
public:
    bool askYesNo(const QString &title, const QString &text) override
    {
        // Blocks until the user answers. Yes carries the default-button flag and No the escape
        // flag, so leaving the box with Escape counts as No and gives false.
        const int answer = StudioMessageBox::message(StudioMessageBox::Question, nullptr, title, QString(), text,
                                                     StudioDialog::Yes | StudioDialog::DefaultButton,
                                                     StudioDialog::No | StudioDialog::EscapeButton);
        // The mask leaves just the button code, so flag bits combined with the answer cannot make
        // a Yes compare unequal.
        return (answer & StudioDialog::CodeMask) == StudioDialog::Yes;
    }
};

class StudioQNSys : public ScriptClassObject<QNSysESClass>
{
public:
    // The member m_prompt is already constructed when the body runs, so its address can be handed
    // to the base.
    explicit StudioQNSys(QObject *parent) : ScriptClassObject(parent) { setPrompt(&m_prompt); }

private:
    // Held by value: the prompt belongs to this object and needs no separate deletion.
    BoxPrompt m_prompt;
};

// "Build" over the window's build commands and Project window.
class StudioBuildScriptObject : public ScriptClassObject<BuildESClass>, public BuildScriptHost
{
public:
    explicit StudioBuildScriptObject(QObject *parent) : ScriptClassObject(parent) { setHost(this); }

    void startBuild(int code) override
    {
        // Without build commands the request is dropped and the script gets no error;
        // buildInProgress then answers false.
        if (StudioBuildCommands *builds = buildCommands())
            builds->internalBuild(code, true, false);
    }
    bool buildInProgress() const override
    {
        StudioBuildCommands *builds = buildCommands();
        return builds && builds->buildRunning();
    }
    int lastBuildResult() const override
    {
        StudioBuildCommands *builds = buildCommands();
        // With no build commands there is no result to report, and UpToDate stands in for it, so a
        // script cannot tell the two apart by this value.
        return builds ? builds->lastBuildResult() : StudioBuildCommands::UpToDate;
    }
    QString buildConfiguration() const override
    {
        StudioWindow *window = windowOf(this);
        return window ? window->buildConfiguration() : QString();
    }
    void setBuildConfiguration(const QString &name) override
    {
        if (StudioWindow *window = windowOf(this))
            window->setBuildConfiguration(name);
    }
    QString activeProjectName() const override
    {
        StudioWindow *window = windowOf(this);
        return window ? window->activeProjectName() : QString();
    }
    // The project of that name in the solution, else (an empty or unknown
    // name) the first project of the Project window's tree.
    void setActiveProjectByName(const QString &name) override { ::setActiveProjectByName(windowOf(this), name); }
    ProjectSystem *projectSystem() const override
    {
        StudioWindow *window = windowOf(this);
        return window ? window->projectSystem() : nullptr;
    }
    ProjectElement *activeProject() const override
    {
        StudioWindow *window = windowOf(this);
        // Two steps can fail here, the window and its Project window; either one missing gives
        // null, the same answer as having no active project.
        ProjectWindowInterface *projects = window ? window->projectWindow() : nullptr;
        return projects ? projects->activeProject() : nullptr;
    }

private:
    StudioBuildCommands *buildCommands() const
    {
        StudioWindow *window = windowOf(this);
        return window ? window->builds() : nullptr;
    }
};

// Made needs a constructor that takes just the parent. A class that needs more, or a parent of a
// narrower type, is registered with a lambda of its own below.
template<class Made>
void registerMade(const char *name)
{
    LaterObjects::instance().registerFactory(QLatin1String(name),
                                             [](QObject *parent) -> QObject * { return new Made(parent); });
}

} // namespace

void registerProductScripts()
{
    // The main window is read inside the lambda, when the script system is requested. Start-up
    // registers these factories before it creates the window, so a value taken at registration
    // would be too early.
    LaterObjects::instance().registerFactory(QStringLiteral("StudioScriptSystem"), [](QObject *parent) -> QObject * {
        auto *window = qobject_cast<StudioWindow *>(parent);
        return new StudioScriptSystem(window ? window : mainWindow);
    });
    registerMade<StudioBuiltinScript>("BuiltinScript");
    registerMade<StudioDebugScriptObject>("DebugScriptObjectClass");
    registerMade<StudioQNSys>("QNSysESClass");
    registerMade<ScriptClassObject<BinaryFileESClass>>("BinaryFileESClass");
    registerMade<StudioBuildScriptObject>("BuildESClass");
    registerMade<ScriptClassObject<ElfFileESClass>>("ElfFileESClass");
    // The object behind "studio" for the window's scripts and trusted pages.
    registerMade<JavaScriptStudioObject>("JavaScriptStudioObject");
    // The product window's, which also hears the debug terminal.
    registerMade<LumoraJavaScriptStudioObject>("LumoraJavaScriptStudioObject");
    // The "studio" object's class: the bridge over the object it is made for.
    LaterObjects::instance().registerFactory(QStringLiteral("QObjectESClass"), [](QObject *studio) -> QObject * {
        // The same object is passed as first and last argument, with the script name between them;
        // registerMade cannot supply these extra arguments.
        return new ScriptClassObject<QObjectESClass>(studio, "studio", studio);
    });
}
