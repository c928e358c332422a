#pragma once

#include "script/esclass.h"

#include <QString>

#include <functional>
#include <memory>

class Path;
class QObject;
class StudioScriptRunner;
class StudioWindowScripts;

// The script class "Studio": each script context of the IDE gets its own
// "Studio" object with the methods Delay(ms) and SetError(text), and the
// installation directory among the places `load` searches.
class StudioScriptClass : public ESClass
{
public:
    StudioScriptClass();
    ~StudioScriptClass() override;

    ESObject *makePrototype(ESContext *context) override;
    // Delay (0) and SetError (1).
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // How Delay waits: the microseconds to sleep on the calling thread.
    // Tests replace it; null puts the real sleep back.
    using Sleeper = std::function<void(quint64 microseconds)>;
    static void setSleeper(Sleeper sleeper);
};

// What a main window offers the IDE's scripts; the product windows add
// their own host objects and their own "studio" object.
class StudioScriptHost
{
public:
    // Fills a new script context: "Studio", then "Script" and "WScript",
    // "Debug", "QNSys", "BinaryFile", "Build" and "studio" where their classes
    // exist. Product windows call the window's own first and add theirs.
    virtual void addScriptObjects(ESContext *context) = 0;
    // The object behind the "studio" script object: the base window makes
    // the "JavaScriptStudioObject" of the later objects (null while none is
    // registered: no "studio" object).
    virtual QObject *createStudioScriptObject(QObject *parent) = 0;
    // Runs a script file's text: ".js" and ".fs" files (as written) go to the
    // script system, other files are answered with a status message.
    virtual void runScript(const Path &file, const QString &text) = 0;
    // The script system: the product layer's when it is registered and
    // answers StudioScriptRunner, else the window's own.
    virtual StudioScriptRunner *scriptRunner() const = 0;

protected:
    ~StudioScriptHost() = default;
};

// The host objects of a window's script contexts, owned by the window: the
// "Studio" class, the script classes of the later libraries and the shared
// "studio" class, which the first context filled makes and all later ones
// use.
class StudioScriptObjects
{
public:
    // `makeStudioObject` makes the object behind "studio" as a child of the
    // window it is given (the window's createStudioScriptObject).
    using StudioObjectFactory = std::function<QObject *(QObject *parent)>;
    StudioScriptObjects(QObject &window, StudioObjectFactory makeStudioObject);
    ~StudioScriptObjects();
    StudioScriptObjects(const StudioScriptObjects &) = delete;
    StudioScriptObjects &operator=(const StudioScriptObjects &) = delete;

    void fill(ESContext *context);
    // The registered script system when it answers StudioScriptRunner, else
    // the window's own (set by the window's constructor).
    StudioScriptRunner *runner() const;
    void setOwnScripts(StudioWindowScripts *scripts) { m_ownScripts = scripts; }
    // Hands a ".js" or ".fs" file to the runner; false when no runner takes
    // the file.
    bool run(const Path &file, const QString &text) const;
    // Whether run takes the file: a script (".js") or Forth source (".fs").
    static bool isScriptFile(const Path &file);
    const StudioScriptClass &studioClass() const { return m_studio; }
    // The shared "studio" class, once a context made it; null before.
    ESClass *studioObjectClass() const { return m_studioClassInUse; }

private:
    void addLaterScriptObjects(ESContext *context);

    QObject &m_window;
    StudioObjectFactory m_makeStudioObject;
    StudioScriptClass m_studio;
    // The "studio" class: the product layer's meta-object bridge (a child
    // of the studio object, made by its "QObjectESClass" factory) when it
    // is registered, else the window's own plain class.
    std::unique_ptr<ESClass> m_studioClass;
    ESClass *m_studioClassInUse = nullptr;
    StudioWindowScripts *m_ownScripts = nullptr; // a child of the window
};
