#pragma once

#include "target/targetinterfacehelperfunctions.h"

class BuildLogEntry;
class BuildLogInterface;
class ElfDwarfFiles;
class LumoraWindow;

// The host side of the product window's target interfaces. Their messages,
// status reports and groups go into the window's build log (shown in the
// Output window), a group's progress into its row; their questions and
// choices go to the user; the cancel request is the window's own (Escape
// while a target run keeps the window busy); differential downloads follow
// "Target/Enable Differential Download"; expressions, program-image reads
// and image ranges go to the window's current debugger, scripts to its
// script system under the context name "Target", terminal traffic to the
// debug terminal.
//
// At most one build-log group is open: beginGroup replaces it, endGroup
// closes it, progress acts on it (nothing without one).
//
// The debugger's four target I/O requests have no I/O object to go to in
// this window: they answer -1.
class LumoraTargetHelper : public ProjectTargetInterfaceHelperFunctions
{
public:
    // Message flag bits the target's log entries carry.
    enum LogFlag : int {
        TargetEntry = 0x10000000,
        TargetError = 0x2000000,
        StatusBold = 0x100,
        GroupTimed = 0x4000,
        GroupByteRate = 0x8000,
    };

    explicit LumoraTargetHelper(LumoraWindow *window);
    ~LumoraTargetHelper() override;

    void progress(int64_t value, int64_t total, const QString &text, const QString &unit, bool flag) override;
    void message(const QString &text, int kind) override;
    void errorMessage(const QString &text) override;
    bool askQuestion(const QString &text) override;
    void reportStatus(const QString &text, int level, bool flag) override;
    void beginGroup(const QString &text, int level, bool flag1, bool flag2) override;
    void endGroup(const QString &text) override;
    // The group reads "Cancelled" or "Failed", or the text, with a stopped
    // step's cross.
    void endUnfinishedGroup(bool cancelled, const QString &text) override;
    bool isCancelled() override;
    bool differentialDownloadEnabled() override;
    uint32_t evaluateExpression(const QString &text) override;
    bool readProgramImage(uint64_t address, bool halfword, uint32_t *value) override;
    void processEvents() override;
    bool runScript(const QString &text, const QString &fileName, const QString &name) override;
    QStringList evaluateScript(const QString &text, const QString &fileName, const QString &name) override;
    QString chooseItem(const QString &title, const QString &label, const QStringList &items) override;
    int debugIORequest(uint32_t, uint32_t, void *) override { return -1; }
    int semihostingRequest(uint32_t, uint32_t, void *) override { return -1; }
    int systemCallRequest(uint32_t, uint32_t, void *) override { return -1; }
    int targetIOReset(uint32_t, uint32_t, void *) override { return -1; }
    int readTerminalCharacter() override;
    void writeTerminal(const QString &text) override;
    void addProgramImageRanges(MemoryRangeList &ranges) override;

    // A method of a "TargetInterface" script object goes to the window's
    // current target interface; without one the call does nothing.
    void call(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
              ESValue *arguments) override;
    void callCurrentTarget(ESContext *context, ESObject *function, ESObject *thisObject, int argumentCount,
                           ESValue *arguments);

    // The open group, null when none.
    BuildLogEntry *currentGroup() const { return m_group; }

protected:
    LumoraWindow *window() const { return m_window; }

private:
    BuildLogInterface *log() const;

    LumoraWindow *m_window;
    BuildLogEntry *m_group = nullptr;
};

// The product window's helper with load files read as ELF through the
// window's ELF file cache: a target interface can then read program images
// by path. Opens share the cache's entries; closing gives an ELF file's use
// back and leaves any other load file alone.
class ElfDwarfStudioProjectTargetInterfaceHelperFunctions : public LumoraTargetHelper
{
public:
    // The cache is not owned.
    ElfDwarfStudioProjectTargetInterfaceHelperFunctions(LumoraWindow *window, ElfDwarfFiles *files);

    // Reader failures pass out as HException.
    LoadFileInterface *openLoadFile(const QString &path, uint64_t offset, uint64_t limit) override;
    void closeLoadFile(LoadFileInterface *loadFile) override;

private:
    ElfDwarfFiles *m_files;
};
