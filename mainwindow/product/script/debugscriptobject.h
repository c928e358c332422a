#pragma once

#include "debugwindows/model/javascriptvariableview.h"
#include "script/esclass.h"

class ObjectFileInterface;
class SymbolicDebuggerInterface;

// What the "Debug" object asks of the main window: the running debugger and
// the output file of the active project.
class DebugScriptHost
{
public:
    virtual ~DebugScriptHost() = default;
    // Null without a debug session.
    virtual SymbolicDebuggerInterface *scriptDebugger() = 0;
    // The active project's output file, given back through closeObjectFile;
    // null when it cannot be opened.
    virtual ObjectFileInterface *openActiveObjectFile() = 0;
    virtual void closeObjectFile(ObjectFileInterface *file) = 0;
};

// "Debug": the debugger's vocabulary as script methods, of which evaluate
// (a debugger expression as a script value) and getfunction (the function
// holding an address) are carried out; every other raises "Not supported".
class DebugScriptObjectClass : public ESClass
{
public:
    // The method ids of the script methods (defined beside the table).
    enum Method : int;

    DebugScriptObjectClass();
    ~DebugScriptObjectClass() override;

    // Not owned; null: no session and no output file.
    void setHost(DebugScriptHost *host) { m_host = host; }

    // Stores "Debug" on the context's global object with its methods.
    static ESObject *addToContext(ESContext *context, DebugScriptObjectClass *debugClass);
    ESObject *makePrototype(ESContext *context) override { return addToContext(context, this); }
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

private:
    void evaluate(ESContext *context, ESValue *arguments);
    // The address of "&name" in the active project's output file.
    bool evaluateSymbolAddress(ESContext *context, const QString &text, ESValue *result);
    ESValue functionName(ESContext *context, const ESValue &address);

    DebugScriptHost *m_host = nullptr;
    JavaScriptVariableView m_view;
};
