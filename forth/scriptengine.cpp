/*
 * Lets host actions run as Forth words and gives them the data stack and output as Qt values.
 * Defining a word stores its wrapper in the engine and enters an Unwrapper that points back to
 * both, so running the word calls the wrapper with that engine.
 */
#include "forth/scriptengine.h"

#include "forth/forthinterpreter.h"
#include "forth/forthscriptmessageinterface.h"

#include <utility>

MethodWrapper::~MethodWrapper() = default;

ScriptEngine::~ScriptEngine() = default;

Unwrapper::Unwrapper(QString name, MethodWrapper *wrapper, ScriptEngine *engine)
    : PCFA(std::move(name))
    , wrapper(wrapper)
    , engine(engine)
{
    // The element list stays empty and execute never reads it; sealing makes append refuse
    // additions with -270.
    sealed = true;
}

void Unwrapper::execute(ForthInterpreter &)
{
    wrapper->execute(engine);
}

ForthScriptEngine::ForthScriptEngine(ForthInterpreter &interpreter)
    : interpreter(interpreter)
{
}

ForthScriptEngine::~ForthScriptEngine() = default;

void ForthScriptEngine::defineWord(const QString &name, MethodWrapper *wrapper)
{
    // The engine takes ownership here, and the word keeps a plain pointer. Callers must not delete
    // the wrapper or register it twice.
    wrappers.emplace_back(wrapper);
    interpreter.addToCurrent(interpreter.make<Unwrapper>(name, wrapper, this));
}

void ForthScriptEngine::pushString(const QString &text)
{
    interpreter.dataStack.push(ForthCell(text));
}

void ForthScriptEngine::pushInteger(qint32 value)
{
    interpreter.dataStack.push(ForthCell(value));
}

QString ForthScriptEngine::popString()
{
    return interpreter.popText();
}

qint32 ForthScriptEngine::popInteger()
{
    // Higher bits are dropped without an error: 4294967297 comes back as 1.
    return static_cast<qint32>(interpreter.dataStack.pop().toInteger());
}

void ForthScriptEngine::printText(const QString &text)
{
    if (interpreter.messages)
        interpreter.messages->print(text);
}
