/*
 * Draws register and memory views from two sources: a scripted debugger whose values are set by
 * hand, and a real session with an emulated board. Both functions install a debug window host,
 * build their windows in an inner block, refresh them, grab and probe the picture, and remove the
 * host once the windows are gone. They return false for a failed save or probe, after a message
 * for the probe. The session adds an order of its own: build, start the board, connect, set the
 * breakpoint, run, and refresh the windows only when the program has stopped.
 */
#pragma once

// The pictures of the Registers windows: Registers 1 over a scripted
// debugger with the CPU group, a peripheral register opened on its bit
// fields (a check box, an enumerated field, a plain field) and a changed
// value (debugwindows-registers.png); and the debug layout of a real
// Cortex-M session on the emulated board (cortexm.png): Locals, Registers 1,
// Memory 1, Call Stack and Breakpoints side by side in one window, stopped
// at the breakpoint in leaf, with the values the board holds. The session
// is the one of tst_cortexmsession (tests/debugwindows/cortexmsession.h);
// it fails when the emulator or the tool chain is missing. Included by
// shot_debugwindows.cpp, which provides hasDarkPixel and the settings.

#include "tests/debugwindows/cortexmsession.h"
#include "tests/debugwindows/registertestdebugger.h"

#include "debugwindows/breakpointwindow.h"
#include "debugwindows/callswindow.h"
#include "debugwindows/memorywindow.h"
#include "debugwindows/registeritems.h"
#include "debugwindows/registerswindow.h"
#include "debugwindows/variablewindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace registershots {

using DarkPixelProbe = std::function<bool(const QImage &, const QRect &)>;

// Needs no tools, as register contents come from a map the function fills itself.
inline bool registersPicture(const QString &output, const DarkPixelProbe &hasDarkPixel)
{
    registertest::RegisterDebugger debugger;
    registertest::Group *cpu = debugger.addCPUGroup(QStringLiteral("CPU"), true, true);
    const char *names[] = {"r0", "r1", "r2", "r3", "sp", "lr", "pc", "xpsr"};
    // In the order of the names above; the loop pairs the two arrays by index.
    const quint64 values[] = {0x14, 0x3e, 0x17, 0x5, 0x2000ffc0, 0x27, 0xae, 0x21000000};
    for (int i = 0; i < 8; ++i) {
        // The index also serves as the register's address, so it is the key under which its value
        // is looked up.
        cpu->add(QLatin1String(names[i]), quint64(i), 4, 0, true);
        debugger.values[quint64(i)] = values[i];
    }
    registertest::Group *gpio = debugger.addPeripheralGroup(QStringLiteral("GPIO"), 0x40010000);
    registertest::ScriptedRegister *ctrl = gpio->add(QStringLiteral("CTRL"), 0x40010000, 4, 0, false);
    // A field is given by its lowest bit and its width. With 0x1221 in the register, EN is bit 0
    // and reads 1, MODE is bits 4 and 5 and reads 2, thus Fast, and DIVIDER is bits 8 to 15 and
    // reads 0x12, or 18.
    ctrl->addField(QStringLiteral("EN"), 0, 1);
    ctrl->addField(QStringLiteral("MODE"), 4, 2, {{"Slow", 0}, {"Medium", 1}, {"Fast", 2}});
    ctrl->addField(QStringLiteral("DIVIDER"), 8, 8);
    debugger.values[0x40010000] = 0x00001221;
    // Four bytes after CTRL, which is four bytes wide, so the two do not overlap.
    gpio->add(QStringLiteral("STATUS"), 0x40010004, 4, 1, false);
    debugger.values[0x40010004] = 0x3;

    TestDebugWindowHost host;
    host.currentDebugger = &debugger;
    host.state = 3;
    host.targetConnected = true;
    setDebugWindowHost(&host);
    bool ok = true;
    {
        RegistersWindow window(QStringLiteral("Registers 1"), QIcon(), "Registers1Window", nullptr, "Registers1Window");
        window.resize(480, 420);
        window.start(nullptr, QStringLiteral("Debug"));
        // The register has to be in the window before findRegisterItem() can find it, and the item
        // found is used at once.
        window.addRegister(QStringLiteral("GPIO"), QStringLiteral("CTRL"));
        window.addRegister(QStringLiteral("GPIO"), QStringLiteral("STATUS"));
        window.findRegisterItem(QStringLiteral("GPIO"), QStringLiteral("CTRL"))->setExpanded(true);
        window.show();
        window.updateDisplay();
        // The first refresh showed r1 as 0x3e. Changing it to 0x3f before the second one gives the
        // window a difference to mark; two refreshes in a row would show no change.
        debugger.values[1] = 0x3f;
        window.updateDisplay();
        window.list()->setCurrentItem(window.findRegisterItem(QStringLiteral("CPU"), QStringLiteral("r1")));
        QApplication::processEvents();
        const QImage picture = window.grab().toImage();
        ok = picture.save(output + QStringLiteral("/debugwindows-registers.png"));
        if (!hasDarkPixel(picture, QRect(0, 60, 120, 120))) {
            std::fprintf(stderr, "probe failed: no register rows in the Registers window\n");
            ok = false;
        }
    }
    setDebugWindowHost(nullptr);
    return ok;
}

// The early returns all come before the host is registered and the settings are changed, so they
// have neither of these to undo.
inline bool cortexmPicture(const QString &output, const QString &dataDirectory, const DarkPixelProbe &hasDarkPixel)
{
    // Looks for the tools on the search path before anything is built, and names the first one
    // that is not found.
    for (const char *tool : {"arm-none-eabi-gcc", "qemu-system-arm", "gdb-multiarch"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            std::fprintf(stderr, "cortexm.png: %s is missing\n", tool);
            return false;
        }
    QTemporaryDir dir;
    // An empty text means success. The program goes into the temporary directory, which is removed
    // on return, so the session must be over by then.
    const QString error = cortexm::buildProgram(dataDirectory, dir.path());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cortexm.png: %s\n", qPrintable(error));
        return false;
    }
    const QString image = dir.filePath(QStringLiteral("prog.elf"));
    const QString leafFile = dir.filePath(QStringLiteral("leaf.c"));
    // The breakpoint line comes from a marker in the source, so editing leaf.c does not call for a
    // new number here. Without the marker the value would be 0.
    const int line = gdbsession::markerLines(leafFile).value(QStringLiteral("leaf"));
    cortexm::Board board;
    // The board and the session must be given the same port, as it is how they meet.
    const int port = cortexm::freePort();
    if (!board.start(image, port)) {
        std::fprintf(stderr, "cortexm.png: the emulator did not start\n");
        return false;
    }
    // Declared after the board, so it is destroyed first.
    cortexm::Session session;
    const QString failure = session.start(image, port);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "cortexm.png: %s\n", qPrintable(failure));
        return false;
    }
    cortexm::SessionHost host;
    // The session keeps ownership; the host merely borrows the pointer.
    host.currentDebugger = session.debugger.get();
    host.state = 3;
    host.targetConnected = true;
    setDebugWindowHost(&host);
    bool ok = true;
    // The Call Stack with its stack pointers and frame sizes.
    const char *const callStackColumns[] = {"Environment/Call Stack/Show Call Address",
                                            "Environment/Call Stack/Show Stack Pointer",
                                            "Environment/Call Stack/Show Stack Usage"};
    // Called with Yes before the windows are built and with No after they are gone, so the columns
    // do not stay on. Unknown keys are skipped.
    const auto showCallStackColumns = [&](const QString &text) {
        for (const char *key : callStackColumns)
            if (EnvironmentPropertyValue *value = environmentSettings->setting(QLatin1String(key)))
                value->setPropertyValue(text);
    };
    showCallStackColumns(QStringLiteral("Yes"));
    {
        // Parent of the five windows, which are destroyed with it at the end of this block, while
        // host and debugger still exist.
        QWidget layout;
        layout.setWindowTitle(QStringLiteral("Debug"));
        auto *grid = new QGridLayout(&layout);
        auto *locals = new LocalsWindow(QStringLiteral("Locals"), QIcon(), "LocalsWindow", &layout, "LocalsWindow");
        auto *registers =
            new RegistersWindow(QStringLiteral("Registers 1"), QIcon(), "Registers1Window", &layout, "Registers1Window");
        auto *memory = new MemoryWindow(QStringLiteral("Memory 1"), QIcon(), "Memory1Window", &layout, "Memory1Window");
        auto *calls = new CallsWindow(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", &layout, "CallStackWindow");
        auto *breakpoints =
            new BreakpointWindow(QStringLiteral("Breakpoints"), QIcon(), "BreakpointWindow", &layout, "BreakpointWindow");
        grid->addWidget(locals, 0, 0);
        grid->addWidget(calls, 0, 1);
        grid->addWidget(breakpoints, 0, 2);
        grid->addWidget(registers, 1, 0);
        grid->addWidget(memory, 1, 1, 1, 2);
        layout.resize(1500, 820);
        layout.show();
        // Setting and applying must both come before the run, or the program would go past the
        // line without stopping.
        breakpoints->setBreakpoint(Path(leafFile), line, BreakpointState(1));
        breakpoints->applyBreakpoints();
        // When there is no stop the run is marked as failed, but the picture is still taken and
        // the cleanup below still happens.
        if (!session.runToStop(10000)) {
            std::fprintf(stderr, "cortexm.png: the program did not stop at the breakpoint\n");
            ok = false;
        }
        // From here on the windows read from the stopped program, so these calls cannot move ahead
        // of the run.
        breakpoints->markHitBreakpoint();
        registers->start(nullptr, QStringLiteral("Debug"));
        registers->updateDisplay();
        locals->updateDisplay();
        calls->updateDisplay();
        // Address and size are given as expressions for the debugger to work out, so buf must be
        // known there. The probe below expects 64 entries from it.
        memory->update(QStringLiteral("&buf"), QStringLiteral("sizeof(buf)"));
        // Handling one event can post further ones, such as layout and paint requests, so several
        // passes are made.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // Names in full: the pictures are for reading (the Call Stack sizes
        // its columns itself).
        locals->view()->resizeColumnToContents(0);
        QApplication::processEvents();
        const QImage picture = layout.grab().toImage();
        ok = picture.save(output + QStringLiteral("/cortexm.png")) && ok;
        // Asks the windows for their contents as well as the picture for dark pixels, so headers
        // drawn over empty lists do not pass.
        if (locals->view()->topLevelItemCount() == 0 || !registers->findGroupItem(QStringLiteral("CPU"))
            || memory->view()->count() != 64 || !hasDarkPixel(picture, QRect(0, 60, 200, 100))) {
            std::fprintf(stderr, "probe failed: the session's windows show no values\n");
            ok = false;
        }
        // Registers and breakpoints are reset while the windows, the host and the debugger are all
        // still there.
        registers->reset();
        breakpoints->resetBreakpoints(true);
    }
    showCallStackColumns(QStringLiteral("No"));
    setDebugWindowHost(nullptr);
    // The debugger is stopped before the board, so it does not lose its other end while still
    // connected.
    session.debugger->stopDebugger();
    board.stop();
    return ok;
}

} // namespace registershots
