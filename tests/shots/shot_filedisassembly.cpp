// Program files shown as disassembly in the product window as studio
// starts it: an ARM program opened by the Disassembler tool in the built-in
// ELF view (filedisassembly-elf.png) and, with objdump chosen in the
// settings, as objdump shows it, with folds and the address margin
// (filedisassembly-objdump.png),
// and an Intel hex image of it opened through its file type as a load-file
// view (filedisassembly-loadfile.png). Exits 1 when a view has no
// addresses.

#include "tests/shots/shotsheet.h"

#include "build/tool.h"
#include "framework/documents/filetype.h"
#include "framework/documents/filetypes.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/product/studioobjdumpview.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/addresslineindex.h"
#include "tests/mainwindow/producttest.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

// Writes a small C source to the product's work folder, compiles it to an unlinked ARM object and
// copies the code section to Intel hex, then opens the results by three routes. After each route
// firstView looks up the view by its class and save grabs the whole window, so the order of the
// steps decides what a picture shows. A missing window or tool chain ends the run at once, while a
// view without addresses is reported at the end, after the pictures are written.
const char programSource[] = "static int table[8] = {1, 2, 3, 4};\n"
                             "int twice(int x) { return x * 2; }\n"
                             "int sum(int n) { int s = 0; for (int i = 0; i < n; ++i) s += twice(table[i & 7]); "
                             "return s; }\n"
                             "int main(void) { return sum(5); }\n";

bool save(QWidget *widget, const QString &path)
{
    // The first round handles the pending show, layout and paint events; the second takes what
    // came in during the pause. The thread sleeps in between, so timers and queued calls wait for
    // the second round.
    QApplication::processEvents();
    QThread::msleep(200);
    QApplication::processEvents();
    return widget->grab().save(path);
}

template <class View>
View *firstView()
{
    // Searches the widgets of the whole application, so a view is found wherever it sits in the
    // window. The list has no defined order: the result is certain only while a single widget of
    // the class exists. With none it is null.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *view = dynamic_cast<View *>(widget))
            return view;
    }
    return nullptr;
}

bool hasAddresses(FileDisassemblyCodeEdit *view)
{
    // Tested from left to right, so a null view or one without an index gives false before
    // anything is dereferenced.
    return view && view->index() && !view->index()->isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    producttest::Product product;
    LumoraWindow *window = product.windowOrReport();
    if (!window)
        return 1;
    if (QScreen *screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->show();

    const QString source = product.work.filePath(QStringLiteral("sum.c"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(programSource) < 0)
        return 1;
    // Closing writes the buffered text to disk, where the compiler, a separate process, reads it.
    file.close();
    const QString program = product.work.filePath(QStringLiteral("sum.elf"));
    const QString hex = product.work.filePath(QStringLiteral("sum.hex"));
    // execute blocks until the tool ends and gives a negative value when it cannot be started, so
    // the test against 0 covers that as well as a compile error. objcopy runs only after gcc
    // returned 0, as it reads the object gcc wrote.
    if (QProcess::execute(QStringLiteral("arm-none-eabi-gcc"),
                          {QStringLiteral("-c"), QStringLiteral("-O1"), QStringLiteral("-mthumb"),
                           QStringLiteral("-mcpu=cortex-m3"), source, QStringLiteral("-o"), program})
            != 0
        || QProcess::execute(QStringLiteral("arm-none-eabi-objcopy"),
                             {QStringLiteral("-O"), QStringLiteral("ihex"), QStringLiteral("-j"),
                              QStringLiteral(".text"), program, hex})
               != 0) {
        std::fprintf(stderr, "probe failed: the ARM tool chain did not build the program\n");
        return 1;
    }

    for (Tool *tool : window->builtInTools()) {
        if (tool->objectName() == QLatin1String("Tool.Disassembler"))
            tool->setTargetFile(program);
    }
    // The cast gives null both for an unknown command and for one of another class, so one test
    // before activating covers both.
    auto *command = qobject_cast<CommandAction *>(commandTable->findCommand(QStringLiteral("Tool.Disassembler")));
    // By default the built-in view; with the user's choice of objdump, its.
    if (command)
        command->activate();
    auto *elf = firstView<StudioElfDisassemblyView>();
    bool ok = save(window, output + QStringLiteral("/filedisassembly-elf.png"));
    EnvironmentPropertyValue *useObjdump =
        environmentSetting(QStringLiteral("ElfDwarf/Environment/Use Objdump For Disassembly"));
    if (useObjdump)
        useObjdump->setPropertyValue(QStringLiteral("Yes"));
    // A copy: the program's own view is raised again, whatever its kind.
    const QString copy = product.work.filePath(QStringLiteral("sum-objdump.elf"));
    QFile::copy(program, copy);
    for (Tool *tool : window->builtInTools()) {
        if (tool->objectName() == QLatin1String("Tool.Disassembler"))
            tool->setTargetFile(copy);
    }
    if (command)
        command->activate();
    auto *objdump = firstView<StudioObjdumpView>();
    // save stands before ok, because && would otherwise skip the picture after an earlier failure.
    ok = save(window, output + QStringLiteral("/filedisassembly-objdump.png")) && ok;

    // Here the file type found for the path opens the view, without the tool or its command. With
    // no such type nothing is opened, but the picture is still taken.
    if (FileType *type = window->fileTypes().fileType(Path(hex), false))
        type->disassemble(Path(hex), nullptr);
    auto *loadFile = firstView<StudioLoadFileView>();
    ok = save(window, output + QStringLiteral("/filedisassembly-loadfile.png")) && ok;

    if (!hasAddresses(elf))
        std::fprintf(stderr, "probe failed: the ELF view has no addresses\n");
    if (!hasAddresses(objdump))
        std::fprintf(stderr, "probe failed: the objdump view has no addresses\n");
    if (!hasAddresses(loadFile))
        std::fprintf(stderr, "probe failed: the load-file view has no addresses\n");
    return ok && hasAddresses(elf) && hasAddresses(objdump) && hasAddresses(loadFile) ? 0 : 1;
}
