#pragma once

#include "script/esclass.h"

#include <QString>
#include <QStringList>

struct HostResult;
#include <cstdio>

// How QNSys.popup asks the user a yes/no question in a graphical run: the
// main window's layer shows the box, this library needs no widget.
class ScriptPrompt
{
public:
    virtual ~ScriptPrompt() = default;
    // True when the user chose Yes.
    virtual bool askYesNo(const QString &title, const QString &text) = 0;
};

// "QNSys": file and directory operations, text and byte files, command runs
// with their output captured, packing of 32-bit numbers, CRC-32 and a yes/no
// question. The output lines of the last waited run belong to the instance
// and survive from one script run to the next. Every file it writes goes
// through a temporary file renamed over the target, every write checked.
class QNSysESClass : public ESClass
{
public:
    // The method ids of the script methods (defined beside the table).
    enum Method : int;

    QNSysESClass();
    ~QNSysESClass() override;

    ESObject *makePrototype(ESContext *context) override;
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;

    // The box of a graphical run (not owned; null: popup answers false).
    void setPrompt(ScriptPrompt *prompt) { m_prompt = prompt; }
    // The streams of a console run (standard input and output by default).
    void setConsoleStreams(std::FILE *input, std::FILE *output);

    const QStringList &runOutput() const { return m_output; }
    const QStringList &runErrors() const { return m_errors; }

    // The console question: true for "yes", false for "no" and at the end
    // of the input (the question is never repeated for ever).
    bool askOnConsole(const QString &text);

private:
    HostResult dispatch(ESContext *context, int methodId, int argumentCount, ESValue *arguments);
    ESValue run(ESContext *context, const ESValue &command, const ESValue &wait);
    ESValue writeByteArrays(ESContext *context, int argumentCount, const ESValue *arguments);

    QStringList m_output;
    QStringList m_errors;
    ScriptPrompt *m_prompt = nullptr;
    std::FILE *m_input = nullptr;
    std::FILE *m_consoleOutput = nullptr;
};

// The popup's question without a graphical user interface, from the given
// streams; for QNSysESClass and its tests.
bool askYesNoOnConsole(const QString &text, std::FILE *input, std::FILE *output);
