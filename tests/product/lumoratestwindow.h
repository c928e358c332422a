#pragma once

// The product window of the tests: LumoraWindow with a fake target
// (capabilities, connection, access depth, JTAG exploring), fake debuggers
// and a fake Targets window, over settings of a temporary directory.

#include "debugger/symbolic/lumoradebugger.h"
#include "mainwindow/product/importprojecthelperfunctions.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/targetwindowhooks.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "settings/macros/macrotable.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/product/stublumoradebugger.h"
#include "tests/symbolic/testdebugger.h"
#include "tests/target/idlescanchain.h"
#include "tests/target/recordinghost.h"
#include "tests/target/stubtarget.h"
#include "widgets/actions/studioaction.h"

#include <QMap>
#include <QMenu>

#include <memory>
#include <stdexcept>

namespace lumoratest {

// A target of the tests: its capability bits, name and memory names are
// set by the test; it never reaches hardware.
class FakeTarget : public StubTarget
{
public:
    FakeTarget(uint32_t capabilities, const char *name, TargetInterfaceHelperFunctions *helper)
        : StubTarget(helper, 0, 4, 16, name, capabilities)
    {
    }

    QStringList memories{QString()};
    QStringList memoryNames() override { return memories; }
};

// A JTAG target that can explore its scan chain.
class FakeJTAGTarget : public FakeTarget, public IdleScanChain
{
public:
    explicit FakeJTAGTarget(TargetInterfaceHelperFunctions *helper)
        : FakeTarget(0x10, "JTAG", helper), IdleScanChain(this)
    {
    }
};

// A debugger of the window's debug projects: frames from the test.
class FakeDebugger : public StubLumoraDebugger
{
};

// The Targets window as the product window sees it: a list, a current
// item, a menu and the commands, each with "%1" in its menu text.
class FakeTargetWindow : public TargetWindowHooks
{
public:
    FakeTargetWindow()
    {
        for (const char *name : commandNames) {
            auto *command = new StudioAction(QString(), QStringLiteral("%1"), QKeySequence(), &owner, name);
            commands.insert(QLatin1String(name), command);
        }
    }

    static constexpr const char *commandNames[] = {
        "TargetConnectSelected", "TargetDisconnectSelected", "TargetDisconnectConnected",
        "TargetReconnectSelected", "TargetReconnectConnected", "TargetResetSelected", "TargetResetConnected",
        "EraseAllConnected", "EraseMemoryRangeConnected", "BlankCheckAllConnected", "LockAllConnected",
        "LockMemoryRangeConnected", "UnlockAllConnected", "UnlockMemoryRangeConnected", "ExploreSelectedTarget",
        "ProgramConnectedTarget"};

    QList<TargetInterface *> targetInterfaces() const override { return targets; }
    TargetInterface *currentTarget() const override { return current; }
    QMenu *targetMenu() override { return &menu; }
    QAction *command(const QString &name) const override { return commands.value(name); }
    QAction *showCommand() const override { return nullptr; }

    // "name=enabled/argument" for every command, in table order.
    QStringList states() const
    {
        QStringList rows;
        for (const char *name : commandNames) {
            auto *command = commands.value(QLatin1String(name));
            rows << QStringLiteral("%1=%2/%3").arg(QLatin1String(name), command->isEnabled() ? "1" : "0",
                                                   command->menuTextArgument());
        }
        return rows;
    }

    QObject owner;
    QMenu menu;
    QMap<QString, StudioAction *> commands;
    QList<TargetInterface *> targets;
    TargetInterface *current = nullptr;
};

// The window of the tests: fake debuggers, a script run recorded, the
// connection set directly.
class TestLumoraWindow : public LumoraWindow
{
public:
    explicit TestLumoraWindow(MacroTable *macros, bool throwAfterBase = false)
        : LumoraWindow(macros, QStringLiteral("templates.xml"))
    {
        if (throwAfterBase)
            throw std::runtime_error("target factory failed");
    }
    ~TestLumoraWindow() override { clearDebugProjects(); }

    SymbolicDebuggerInterface *createDebugger(ProjectElement *, const QString &, TargetInterface *) override
    {
        auto *made = new FakeDebugger;
        debuggers.append(made);
        return made;
    }
    void destroyDebugger(ProjectElement *, SymbolicDebuggerInterface *debugger) override
    {
        debuggers.removeOne(debugger);
        delete debugger;
    }
    std::unique_ptr<ImportProjectHelperFunctions> createImportHelper() override { return nullptr; }
    void runScript(const Path &file, const QString &text) override { scripts << file.toString() + ": " + text; }
    void debugStopClicked() override
    {
        ++stops;
        LumoraWindow::debugStopClicked();
    }

    void connectTarget(TargetInterface *target) { setTargetInterface(target); }
    void useProjectSystem(ProjectSystem *system) { setProjectSystem(system); }
    DebugProject *addProject(const QString &configuration) { return appendDebugProject(nullptr, configuration); }
    void setBusy(bool busy) { busyFlag = busy; }
    bool isTargetBusy() const override { return busyFlag || LumoraWindow::isTargetBusy(); }

    QList<SymbolicDebuggerInterface *> debuggers;
    QStringList scripts;
    int stops = 0;
    bool busyFlag = false;
};

// Settings of a temporary directory, a macro table and the test window.
struct Fixture
{
    StudioSettings settings;
    MacroTable macros;
    std::unique_ptr<TestLumoraWindow> window = std::make_unique<TestLumoraWindow>(&macros);
    RecordingHost host{&macros};
};

} // namespace lumoratest
