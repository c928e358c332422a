#pragma once

#include "forth/pcode.h"

#include <QString>

#include <memory>
#include <vector>

class ForthInterpreter;
class ScriptEngine;

// An action of the host that a Forth word runs; it reaches the data stack
// and the output only through the engine it is given.
class MethodWrapper
{
public:
    virtual ~MethodWrapper();
    virtual void execute(ScriptEngine *engine) = 0;
};

// What a host offers its Forth words: defining a word that runs a wrapper,
// and the data stack and output seen as host values. Failures are
// ForthExceptions that the interpreter reports.
class ScriptEngine
{
public:
    virtual ~ScriptEngine();
    virtual void defineWord(const QString &name, MethodWrapper *wrapper) = 0;
    virtual void pushString(const QString &text) = 0;
    virtual void pushInteger(qint32 value) = 0;
    virtual QString popString() = 0;
    // The low 32 bits of an integer cell.
    virtual qint32 popInteger() = 0;
    virtual void printText(const QString &text) = 0;
};

// The definition of a host word: running it runs its wrapper with its
// engine. It has no compiled body and is not immediate, so a definition that
// uses it runs the host action when it runs, not while it is compiled.
class Unwrapper : public PCFA
{
public:
    Unwrapper(QString name, MethodWrapper *wrapper, ScriptEngine *engine);
    void execute(ForthInterpreter &interpreter) override;

    MethodWrapper *wrapper;
    ScriptEngine *engine;
};

// The engine over one interpreter, as a console uses it. It owns the
// wrappers given to defineWord and must outlive every run of their words.
class ForthScriptEngine : public ScriptEngine
{
public:
    explicit ForthScriptEngine(ForthInterpreter &interpreter);
    ~ForthScriptEngine() override;

    // Enters the word into the compilation word list, warning as any
    // redefinition does.
    void defineWord(const QString &name, MethodWrapper *wrapper) override;
    void pushString(const QString &text) override;
    void pushInteger(qint32 value) override;
    QString popString() override;
    qint32 popInteger() override;
    void printText(const QString &text) override;

private:
    ForthInterpreter &interpreter;
    std::vector<std::unique_ptr<MethodWrapper>> wrappers;
};
