#pragma once

#include "target/targetinterfacehelperfunctions.h"

class LumoraWindow;

// The host side of the product window's target interfaces: their messages
// and errors go to the window, their questions and choices to the user, their
// scripts to the window's script system and their terminal text to the
// debug terminal. Requests that need a running target debugger (debug I/O,
// program image reads, expression values) answer that there is none.
class LumoraTargetHelper : public ProjectTargetInterfaceHelperFunctions
{
public:
    explicit LumoraTargetHelper(LumoraWindow *window);

    void progress(int64_t value, int64_t total, const QString &text, const QString &unit, bool flag) override;
    void message(const QString &text, int kind) override;
    void errorMessage(const QString &text) override;
    bool askQuestion(const QString &text) override;
    void reportStatus(const QString &text, int level, bool flag) override;
    void beginGroup(const QString &text, int level, bool flag1, bool flag2) override;
    void endGroup(const QString &text) override;
    bool isCancelled() override { return false; }
    bool differentialDownloadEnabled() override { return false; }
    uint32_t evaluateExpression(const QString &) override { return 0; }
    bool readProgramImage(uint64_t, bool, uint32_t *) override { return false; }
    void processEvents() override;
    bool runScript(const QString &text, const QString &fileName, const QString &name) override;
    QStringList evaluateScript(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseItem(const QString &title, const QString &label, const QStringList &items) override;
    int debugIORequest(uint32_t, uint32_t, void *) override { return -1; }
    int semihostingRequest(uint32_t, uint32_t, void *) override { return -1; }
    int systemCallRequest(uint32_t, uint32_t, void *) override { return -1; }
    int targetIOReset(uint32_t, uint32_t, void *) override { return -1; }
    int readTerminalCharacter() override { return -1; }
    void writeTerminal(const QString &text) override;
    void addProgramImageRanges(MemoryRangeList &) override {}

private:
    LumoraWindow *m_window;
};
