#include "mainwindow/studiowindow/studioscriptobject.h"

#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioscriptsystem.h"
#include "script/escontext.h"
#include "script/esname.h"
#include "script/esnativeglobal.h"
#include "support/hexception.h"
#include "support/installation.h"
#include "support/path.h"
#include "target/builtinscript.h"

#include <chrono>
#include <thread>

namespace {

enum StudioMethod { Delay = 0, SetError = 1 };

const ESMethodRow studioMethods[] = {
    {"Delay", "Studio.prototype.Delay", 1, Delay},
    {"SetError", "Studio.prototype.SetError", 1, SetError},
};

StudioScriptClass::Sleeper &sleeper()
{
    static StudioScriptClass::Sleeper function;
    return function;
}

void sleepFor(quint64 microseconds)
{
    if (sleeper())
        sleeper()(microseconds);
    else
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

// The class of the "studio" object: an object of the product layer that
// scripts reach under that name. The class is shared by every context;
// each context gets its own "studio" object of it.
class StudioObjectClass : public ESClass
{
public:
    explicit StudioObjectClass(QObject *object) : ESClass("studio"), m_object(object) {}

    ESObject *makePrototype(ESContext *context) override
    {
        ESObject *object = context->newObject(context->objectPrototype(), this);
        context->put(context->globalObject(), esIntern(QStringLiteral("studio")), ESValue::object(object));
        return object;
    }

    QObject *object() const { return m_object; }

private:
    QObject *m_object;
};

} // namespace

StudioScriptClass::StudioScriptClass() : ESClass("Studio") {}

StudioScriptClass::~StudioScriptClass() = default;

void StudioScriptClass::setSleeper(Sleeper function)
{
    sleeper() = std::move(function);
}

ESObject *StudioScriptClass::makePrototype(ESContext *context)
{
    ESObject *studio = context->newPlainObject();
    context->put(context->globalObject(), esIntern(QStringLiteral("Studio")), ESValue::object(studio));
    defineMethods(context, studio, studioMethods, int(std::size(studioMethods)));
    if (ESNativeGlobal *global = context->nativeGlobal())
        global->addLoadPath(installDirectory().toString());
    return studio;
}

void StudioScriptClass::call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                             ESValue *arguments)
{
    Q_UNUSED(thisObject);
    const ESValue first = ESContext::argument(argumentCount, arguments, 0);
    switch (function->methodId) {
    case Delay: {
        // Counted in 64 bits: a negative count sleeps not at all (it would
        // wrap into a wait of more than an hour) and large ones do not wrap.
        const qint32 milliseconds = context->toInt32(first);
        sleepFor(milliseconds > 0 ? quint64(milliseconds) * 1000u : 0u);
        arguments[0] = ESValue::undefined();
        break;
    }
    case SetError:
        throw HException(context->toString(first, 10).toLatin1().toStdString());
    default:
        break;
    }
}

StudioScriptObjects::StudioScriptObjects(QObject &window, StudioObjectFactory makeStudioObject)
    : m_window(window), m_makeStudioObject(std::move(makeStudioObject))
{
}

StudioScriptObjects::~StudioScriptObjects() = default;

void StudioScriptObjects::fill(ESContext *context)
{
    if (!context)
        return;
    m_studio.makePrototype(context);
    addLaterScriptObjects(context);
    if (!m_studioClassInUse) {
        if (QObject *object = m_makeStudioObject ? m_makeStudioObject(&m_window) : nullptr) {
            QObject *bridge = LaterObjects::instance().create(QStringLiteral("QObjectESClass"), object);
            m_studioClassInUse = dynamic_cast<ESClass *>(bridge);
            if (!m_studioClassInUse) {
                m_studioClass = std::make_unique<StudioObjectClass>(object);
                m_studioClassInUse = m_studioClass.get();
            }
        }
    }
    if (m_studioClassInUse)
        m_studioClassInUse->makePrototype(context);
}

// The script classes of the later libraries, in the window's order; a class
// whose library is not there is left out.
void StudioScriptObjects::addLaterScriptObjects(ESContext *context)
{
    const char *later[] = {"BuiltinScript", "DebugScriptObjectClass", "QNSysESClass", "BinaryFileESClass",
                           "BuildESClass"};
    for (const char *name : later) {
        QObject *object = LaterObjects::instance().object(QLatin1String(name));
        if (auto *builtin = dynamic_cast<BuiltinScript *>(object))
            builtin->addToContext(context);
        else if (auto *scriptClass = dynamic_cast<ESClass *>(object))
            scriptClass->makePrototype(context);
    }
}

StudioScriptRunner *StudioScriptObjects::runner() const
{
    QObject *registered = LaterObjects::instance().object(QStringLiteral("StudioScriptSystem"));
    if (auto *runner = dynamic_cast<StudioScriptRunner *>(registered))
        return runner;
    return m_ownScripts;
}

// Forth sources (".fs") go to the same script system, as script files of
// this window always have.
bool StudioScriptObjects::isScriptFile(const Path &file)
{
    const QString name = file.toString();
    return name.endsWith(QLatin1String(".js")) || name.endsWith(QLatin1String(".fs"));
}

bool StudioScriptObjects::run(const Path &file, const QString &text) const
{
    StudioScriptRunner *scripts = runner();
    if (!scripts || !isScriptFile(file))
        return false;
    scripts->evaluateText(text, 1, file.toString(), QString(), QString());
    return true;
}
