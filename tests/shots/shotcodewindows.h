/*
 * Feeds two debugger windows from a scripted debugger with fixed memory, labels, source lines and
 * three frames, then saves and probes what they draw. The windows get at that debugger through two
 * global hosts, which codeWindowPictures installs before it creates a window and takes away after
 * the last one is destroyed. The frames are told apart by their pointers alone; their contents
 * come from tables in the debugger. The settings switches that are turned on for the pictures stay
 * on afterwards.
 */
#pragma once

// The pictures of the Call Stack window with every optional column over a
// stopped program of three frames (debugwindows-callstack.png), and of the
// Disassembly window at a breakpoint with the execution point a few lines
// further (debugwindows-disassembly.png). Included by shot_debugwindows.cpp,
// which provides hasDarkPixel and the settings.

#include "debugger/expressions/debugvalue.h"
#include "debugger/expressions/variablelistbuilder.h"
#include "debugger/symbolic/debuggerbreakpoint.h"
#include "debugger/symbolic/frame.h"
#include "debugger/symbolic/studiowindowdebuggerhelperfunctions.h"
#include "debugwindows/breakpointwindow.h"
#include "debugwindows/callswindow.h"
#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/disassemblywindow.h"
#include "support/gui/guihost.h"
#include "editor/commands/codeeditview.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "tests/symbolic/testdebugger.h"
#include "widgets/itemviews/studiolistview.h"

#include <QApplication>
#include <QImage>

namespace codewindowshots {

// Carries nothing but an address. The debugger creates these when a breakpoint is set and keeps
// them in its own list.
class AddressBreakpoint : public DebuggerBreakpoint
{
public:
    explicit AddressBreakpoint(quint64 address) : m_address(address) {}
    quint64 startAddress() const override { return m_address; }

private:
    quint64 m_address;
};

// Three frames of a small program, "mov" and "jmp" instructions from 0x100
// with labels and source lines.
class ShotDebugger : public TestDebugger
{
public:
    // The base class is constructed before the member owner, so it may keep this pointer but must
    // not use the object yet.
    ShotDebugger() : TestDebugger(&owner)
    {
        QByteArray code;
        // Each round adds two bytes, 0x600 in all. Rounds 0 to 3 give 03 00 up to 03 03, round 4
        // gives 02 90, and round 5 goes on with 03 05, since the second byte follows i modulo 8.
        // The explicit lengths fix how many bytes are taken from each literal.
        for (int i = 0; i < 0x300; ++i)
            code += i % 5 == 4 ? QByteArray("\x02\x90", 2) : QByteArray("\x03", 1) + char(i % 8);
        memory = code;
        // functionAt below depends on these being walked in ascending address order.
        labels = {{0x100, "main"}, {0x120, "twice"}, {0x150, "add"}};
        lineStarts = {{0x100, {"main.c", 23}}, {0x110, {"main.c", 25}}, {0x120, {"main.c", 15}},
                      {0x12a, {"main.c", 17}}, {0x150, {"main.c", 10}}, {0x158, {"main.c", 12}}};
        // The frames stay blank, because frameLocation and arguments recognise them by address.
        // Their number must match the rows there.
        for (int i = 0; i < 3; ++i)
            frames.push_back(std::make_unique<Frame>());
    }
    StudioWindowDebuggerHelperFunctions owner;
    QStringList loadedFiles() override { return {QStringLiteral("/src/app/app.elf")}; }
    std::vector<std::unique_ptr<AddressBreakpoint>> placed;

    // Looks the frame up by pointer and fills in the row with the same index. A frame that is not
    // one of the three gives false and leaves the outputs untouched.
    bool frameLocation(Frame *frame, QString &, Path &file, QString &function, int &line, quint64 &callAddress,
                       quint64 &stackPointer) override
    {
        // Innermost frame first. The stack pointers rise towards main: 0x20007FD0 less 0x20007FB0
        // is 32 bytes, and 0x20008000 less 0x20007FD0 is 48.
        static const struct
        {
            const char *function;
            int line;
            quint64 address;
            quint64 stack;
        } rows[] = {{"add", 12, 0x158, 0x20007FB0}, {"twice", 19, 0x13c, 0x20007FD0}, {"main", 25, 0x110, 0x20008000}};
        for (int i = 0; i < 3; ++i) {
            if (frames[size_t(i)].get() != frame)
                continue;
            function = QLatin1String(rows[i].function);
            file = Path(QStringLiteral("/src/app/main.c"));
            line = rows[i].line;
            callAddress = rows[i].address;
            stackPointer = rows[i].stack;
            return true;
        }
        return false;
    }
    // Gives add two arguments and twice one. For main, or an unknown frame, nothing is added to
    // the builder.
    void arguments(Frame *frame, VariableListBuilder *builder) override
    {
        const auto value = [&](const char *name, qint64 number) {
            builder->addValue(QLatin1String(name), QLatin1String(name), DebugValue(number, 4), QStringLiteral("int"),
                              QString());
        };
        if (frame == frames[0].get()) {
            value("x", 0);
            value("y", 21);
        } else if (frame == frames[1].get()) {
            value("v", 21);
        }
    }
    // There is no break, so the last label at or below the address wins. For 0x13c main is stored
    // first, then twice at 0x120 replaces it, and add at 0x150 is too high. Below 0x100 both
    // outputs keep what the caller put in.
    void functionAt(quint64 address, QString &name, quint64 &start) override
    {
        for (auto it = labels.cbegin(); it != labels.cend(); ++it)
            if (address >= it.key()) {
                name = it.value();
                start = it.key();
            }
    }
    // Reads the expression as a hexadecimal number, with or without 0x; text that is not one gives
    // address 0. The returned pointer stays valid when the list grows, as the list moves its
    // owning pointers and not the breakpoints.
    DebuggerBreakpoint *setExpressionBreakpoint(DebugContext *, const QString &expression,
                                                const BreakpointOptions &) override
    {
        placed.push_back(std::make_unique<AddressBreakpoint>(expression.toULongLong(nullptr, 16)));
        return placed.back().get();
    }
    // Leaves the object in placed, so a pointer handed out earlier stays valid until the debugger
    // itself goes.
    void deleteBreakpoint(DebuggerBreakpoint *) override {}
    int wordSize() override { return 4; }
};

// The switches are stored as the texts Yes and No. A key the settings do not know is passed over
// silently.
inline void setSwitch(const char *key, bool on)
{
    if (EnvironmentPropertyValue *value = environmentSettings->setting(QLatin1String(key)))
        value->setPropertyValue(on ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// The debugger state the editors' marks follow.
class ShotDebugGuiHost : public WindowOnlyGuiHost
{
public:
    explicit ShotDebugGuiHost(SymbolicDebuggerInterface *debugger) : m_debugger(debugger) {}
    // The same number as host.state in codeWindowPictures, so that both hosts report one state.
    int debuggerState() const override { return 3; }
    SymbolicDebuggerInterface *debugger() const override { return m_debugger; }

private:
    // Borrowed: the debugger must outlive this host.
    SymbolicDebuggerInterface *m_debugger;
};

// True when both pictures were written and both probes passed. A failure does not stop the run, so
// the second picture is still made after a bad first one.
inline bool codeWindowPictures(const QString &output, bool (*hasDarkPixel)(const QImage &, const QRect &))
{
    TestDebugWindowHost host;
    ShotDebugger debugger;
    host.state = 3;
    host.frame = 0;
    host.currentDebugger = &debugger;
    setDebugWindowHost(&host);
    // Kept so that the caller's host can be put back at the end.
    GuiHost *previousGuiHost = guiHost();
    ShotDebugGuiHost gui(&debugger);
    setGuiHost(&gui);
    for (const char *key : {"Environment/Call Stack/Show Call Address", "Environment/Call Stack/Show Call Location",
                            "Environment/Call Stack/Show Stack Pointer", "Environment/Call Stack/Show Stack Usage",
                            "Environment/Call Stack/Show Cumulative Stack Usage", "Environment/Call Stack/Most Recent At Top",
                            "Environment/Call Stack/Show Parameter Names", "Environment/Call Stack/Show Parameter Values",
                            "Environment/Call Stack/Show Stack Usage In Bytes",
                            "Environment/Call Stack/Show Cumulative Stack Usage In Bytes",
                            "Environment/Debugger/Disassembly Show Labels", "Environment/Debugger/Disassembly Show Source",
                            "Environment/Debugger/Disassembly Show Folds"})
        setSwitch(key, true);
    bool ok = true;
    {
        // Not shown or grabbed. Being declared first, it outlives the two windows that are
        // pictured.
        BreakpointWindow breakpoints(QStringLiteral("Breakpoints"), QIcon(), "BreakpointWindow", nullptr);
        CallsWindow calls(QStringLiteral("Call Stack"), QIcon(), "CallStackWindow", nullptr);
        calls.resize(720, 130);
        calls.show();
        calls.updateDisplay();
        // Follows updateDisplay(), because a row has to exist before it can be marked.
        calls.markCurrentFrame(1);
        QApplication::processEvents();
        const QImage callStack = calls.grab().toImage();
        ok = callStack.save(output + QStringLiteral("/debugwindows-callstack.png")) && ok;
        // One row for each scripted frame, and something dark where their text belongs, so an
        // empty or unpainted list fails.
        if (calls.list()->topLevelItemCount() != 3 || !hasDarkPixel(callStack, QRect(30, 40, 120, 60))) {
            std::fprintf(stderr, "probe failed: no frames in the Call Stack window\n");
            ok = false;
        }

        DisassemblyWindow window(QStringLiteral("Disassembly"), QIcon(), "DisassemblyWindow", nullptr);
        window.resize(460, 380);
        window.show();
        QApplication::processEvents();
        // Address 0x158 is the one frame 0, the innermost, reports as its location.
        window.codeEdit()->showAddress(0x158, true);
        DisassemblyCodeEdit *view = window.codeEdit();
        // A view line is not an address, so all lines are searched and those at 0x150, where add
        // begins, are marked.
        for (int line = 0; line < view->numberOfLines(); ++line)
            if (view->lineAddress(line) == 0x150)
                view->setBreakpointState(line, BreakpointEnabled);
        // The execution point in the middle of the view, the view focused.
        view->setTopLine(view->executionLine() - 1 - view->view(0)->visibleRows() / 2);
        // A widget gets the keyboard focus only in an active window, so this comes before
        // setFocus().
        window.activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        view->update();
        QApplication::processEvents();
        const QImage disassembly = window.grab().toImage();
        ok = disassembly.save(output + QStringLiteral("/debugwindows-disassembly.png")) && ok;
        if (window.codeEdit()->executionLine() < 1 || !hasDarkPixel(disassembly, QRect(80, 60, 200, 200))) {
            std::fprintf(stderr, "probe failed: no disassembly at the execution point\n");
            ok = false;
        }
    }
    // By now the inner block has destroyed the windows, so none of them is left to ask for a host.
    setDebugWindowHost(nullptr);
    setGuiHost(previousGuiHost);
    return ok;
}

} // namespace codewindowshots
