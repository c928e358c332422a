#pragma once

// A host for target interfaces in tests: the project-bound helper functions
// plus every host callback, each recorded as one line ("message text 3",
// "beginGroup Erasing 1 0 1", ...). Questions and choices answer what the
// test sets; a cancel request is raised on demand; scripts are recorded with
// the answer the test sets. Calls of published script methods are recorded
// with their method id and arguments.

#include "script/escontext.h"
#include "script/esobject.h"
#include "support/memoryrange.h"
#include "target/targetinterfacehelperfunctions.h"

#include <QStringList>

class RecordingHost : public ProjectTargetInterfaceHelperFunctions
{
public:
    explicit RecordingHost(MacroTable *macros) : ProjectTargetInterfaceHelperFunctions(macros) {}

    QStringList calls;
    bool answer = true;                // askQuestion, runScript
    bool cancelRequested = false;      // isCancelled
    QString chosenItem;                // chooseItem
    QStringList scriptResult;          // evaluateScript
    int terminalCharacter = -1;        // readTerminalCharacter
    MemoryRangeList programImage;      // addProgramImageRanges

    void progress(int64_t value, int64_t total, const QString &text, const QString &unit, bool flag) override
    {
        record(QStringLiteral("progress %1 %2 %3 %4 %5").arg(value).arg(total).arg(text, unit).arg(flag));
    }
    void message(const QString &text, int kind) override
    {
        record(QStringLiteral("message %1 %2").arg(text).arg(kind));
    }
    void errorMessage(const QString &text) override { record(QStringLiteral("error ") + text); }
    bool askQuestion(const QString &text) override
    {
        record(QStringLiteral("ask ") + text);
        return answer;
    }
    void reportStatus(const QString &text, int level, bool flag) override
    {
        record(QStringLiteral("status %1 %2 %3").arg(text).arg(level).arg(flag));
    }
    void beginGroup(const QString &text, int level, bool flag1, bool flag2) override
    {
        record(QStringLiteral("beginGroup %1 %2 %3 %4").arg(text).arg(level).arg(flag1).arg(flag2));
    }
    void endGroup(const QString &text) override { record(QStringLiteral("endGroup ") + text); }
    bool isCancelled() override { return cancelRequested; }
    bool differentialDownloadEnabled() override { return false; }
    uint32_t evaluateExpression(const QString &text) override
    {
        record(QStringLiteral("evaluate ") + text);
        return 0;
    }
    bool readProgramImage(uint64_t address, bool halfword, uint32_t *value) override
    {
        record(QStringLiteral("readProgramImage %1 %2").arg(address, 0, 16).arg(halfword));
        *value = 0;
        return false;
    }
    void processEvents() override { record(QStringLiteral("processEvents")); }
    bool runScript(const QString &text, const QString &fileName, const QString &name) override
    {
        record(QStringLiteral("runScript %1 [%2] [%3]").arg(name, fileName, text));
        return answer;
    }
    QStringList evaluateScript(const QString &text, const QString &fileName, const QString &name) override
    {
        record(QStringLiteral("evaluateScript %1 [%2] [%3]").arg(name, fileName, text));
        return scriptResult;
    }
    QString chooseItem(const QString &title, const QString &label, const QStringList &items) override
    {
        record(QStringLiteral("choose %1 %2 %3").arg(title, label, items.join(QLatin1Char(','))));
        return chosenItem;
    }
    int debugIORequest(uint32_t a, uint32_t b, void *) override { return forward("debugIO", a, b); }
    int semihostingRequest(uint32_t a, uint32_t b, void *) override { return forward("semihosting", a, b); }
    int systemCallRequest(uint32_t a, uint32_t b, void *) override { return forward("systemCall", a, b); }
    int targetIOReset(uint32_t a, uint32_t b, void *) override { return forward("targetIOReset", a, b); }
    int readTerminalCharacter() override { return terminalCharacter; }
    void writeTerminal(const QString &text) override { record(QStringLiteral("terminal ") + text); }
    void addProgramImageRanges(MemoryRangeList &ranges) override
    {
        for (const MemoryRange &range : programImage)
            ranges.addRange(range.low(), range.high(), range.access(), false, range.name());
    }

    // Calls of methods published through defineMethod.
    void call(ESContext *context, ESObject *function, ESObject *, int argumentCount, ESValue *arguments) override
    {
        QStringList texts;
        for (int i = 0; i < argumentCount; ++i)
            texts << context->toString(arguments[i]);
        record(QStringLiteral("call %1 (%2)").arg(methodId(function)).arg(texts.join(QLatin1Char(','))));
        resultUnsigned(&arguments[0], uint32_t(argumentCount));
    }

private:
    void record(const QString &line) { calls << line; }
    int forward(const char *what, uint32_t a, uint32_t b)
    {
        record(QStringLiteral("%1 %2 %3").arg(QLatin1String(what)).arg(a).arg(b));
        return int(a + b);
    }
};
