#pragma once

#include <QString>
#include <QtGlobal>

class MemoryMap;
class Path;
class QObject;
class XMLDocument;
class XMLElement;

// What a debugger asks of the window that owns it: listing options, error
// reports, source text, the documents that describe the target's registers
// and whether their elements apply, and facts about the selected thread.
// Every operation has the standard answer; the main windows override what
// they serve.
//
// Two documents are asked for: the CPU register file (core registers, with
// "Register" elements in groups) and the register description of the
// device (peripheral registers: a memory map, read from a memory-map or SVD
// file). Each document handed out is given back through its release
// operation.
class StudioWindowDebuggerHelperFunctions
{
public:
    virtual ~StudioWindowDebuggerHelperFunctions();

    // The object on which callbacks may be queued; none by default.
    virtual QObject *callbackObject();
    // The environment switches "Environment/Debugger/Disassembly Show Labels",
    // "... Show Source" and "... Step Using Hardware Step" (false without
    // environment settings).
    virtual bool disassemblyShowLabels();
    virtual bool disassemblyShowSource();
    virtual bool stepUsingHardwareStep();
    // Shows the text as an error; nothing by default.
    virtual void reportError(const QString &text);
    // The text of a source line (1 is the first); empty by default and for a
    // line outside the file.
    virtual QString sourceLineText(const Path &file, int line);
    // The integer setting "Environment/Debugger/Maximum Backtrace Calls".
    virtual int maximumBacktraceCalls();
    // The CPU register file of the project: a new document owned by the
    // caller until released, or null with a message in `error`.
    virtual XMLDocument *loadCPURegisters(QString &error);
    virtual void releaseCPURegisters(XMLDocument *document);
    // Whether a description element applies to the current project and target.
    virtual bool elementApplies(const XMLElement *element);
    // The device's register description (memory map or SVD file), or null
    // with a message in `error`.
    virtual MemoryMap *loadRegisterDescription(QString &error);
    virtual void releaseRegisterDescription(MemoryMap *document);
    // The thread-local storage base of the selected thread, and a thread's name.
    virtual quint64 threadLocalStorage();
    virtual QString threadName(quint64 threadAddress);

    // The text of an environment setting; empty without a settings object or
    // a setting of that key.
    static QString environmentSettingText(const char *key);
};
