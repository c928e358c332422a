#pragma once

#include "script/esclass.h"

#include <QString>

#include <functional>
#include <memory>

class Path;
class QObject;
class StudioScriptRunner;
class StudioWindowScripts;

// The main window as the script class "Studio" (a base of StudioWindow),
// and what decides the host objects every script context of the IDE sees.
// Each context gets its own "Studio" object with the methods Delay(ms) and
// SetError(text); the window's other script classes (those of the later
// libraries that exist) and the "studio" object follow. The "studio" class
// is made by the first context filled and shared by all later ones.
class StudioScriptClass : public ESClass
{
public:
    StudioScriptClass();
    ~StudioScriptClass() override;

    // Creates the "Studio" object of the context, with its two methods, and
    // adds the installation directory to the places `load` searches.
    ESObject *makePrototype(ESContext *context) override;
    // Delay (0) and SetError (1).
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // Fills a new script context: "Studio", then "Script" and "WScript",
    // "Debug", "QNSys", "BinaryFile", "Build" and "studio" where their classes
    // exist. Product windows call this first and add their own.
    virtual void addScriptObjects(ESContext *context);
    // The object behind the "studio" script object: the base window makes
    // the "JavaScriptStudioObject" of the later objects (null while none is
    // registered: no "studio" object).
    virtual QObject *createStudioScriptObject(QObject *parent);
    // Runs a script file's text: ".js" and ".fs" files (as written) go to the
    // script system, other files are answered with a status message.
    virtual void runScript(const Path &file, const QString &text);

    // The script system: the product layer's when it is registered and
    // answers StudioScriptRunner, else the window's own.
    StudioScriptRunner *scriptRunner() const;
    // The shared "studio" class, once a context made it; null before.
    ESClass *studioObjectClass() const { return m_studioClassInUse; }

    // How Delay waits: the microseconds to sleep on the calling thread.
    // Tests replace it; null puts the real sleep back.
    using Sleeper = std::function<void(quint64 microseconds)>;
    static void setSleeper(Sleeper sleeper);

protected:
    // The window's own script system, made by the window's constructor.
    void setOwnScripts(StudioWindowScripts *scripts) { m_ownScripts = scripts; }

private:
    void addLaterScriptObjects(ESContext *context);

    // The "studio" class: the product layer's meta-object bridge (a child
    // of the studio object, made by its "QObjectESClass" factory) when it
    // is registered, else the window's own plain class.
    std::unique_ptr<ESClass> m_studioClass;
    ESClass *m_studioClassInUse = nullptr;
    StudioWindowScripts *m_ownScripts = nullptr; // a child of the window
};
