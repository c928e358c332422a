// The Symbols window for review: a small program of three source files
// (two of them named util.c in different folders) built here with gcc,
// grouped by source file with the Code, Data and Const columns on and each
// file's totals (symbols-sourcefiles.png). Exits 1 when a probe fails: the
// groups and their totals, or the program cannot be built.

#include "tests/shots/shotsheet.h"

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "navigation/navigationhost.h"
#include "navigation/symbols/symbolswindow.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/studiofonts.h"
#include "support/hexception.h"
#include "support/path.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The built program, opened once and handed out as the active output.
class ProgramHost : public NavigationHost
{
public:
    // Ignores the argument and hands out the same object each time, null until view is set. The
    // host does not own it, so the object must outlive its use through the host.
    ObjectFileInterface *activeObjectFile(bool) override { return view; }
    ObjectFileInterface *view = nullptr;
};

// Creates the parent folder first, because QFile does not create folders, and stops at the first
// step that fails. A short write counts as failure too. The file is closed when the function
// returns, so the text is on disk before gcc starts.
bool writeFile(const QString &path, const char *text)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
        && file.write(text) == qint64(qstrlen(text));
}

// Writes the three sources, then links them into board.elf inside the given directory. program is
// set only on success; on failure it keeps its old value and the caller gets false.
bool buildProgram(const QTemporaryDir &directory, QString &program)
{
    bool ok = writeFile(directory.filePath("main.c"),
                        "#include <stdio.h>\nint counter = 3;\nconst char banner[] = \"symbols\";\n"
                        "int sensor_read(int);\nint led_toggle(int);\n"
                        "int main(void) { puts(banner); return sensor_read(counter) + led_toggle(1); }\n");
    // ok comes last in the expression, so this file is written even if the one before it failed.
    ok = writeFile(directory.filePath("sensor/util.c"),
                   "static int samples[32];\nconst int sensor_scale[4] = {1, 2, 4, 8};\n"
                   "int sensor_read(int x) { samples[x & 31] = x; return samples[0] * sensor_scale[x & 3]; }\n")
        && ok;
    ok = writeFile(directory.filePath("led/util.c"),
                   "static int led_state;\nint led_toggle(int on) { led_state = on ? !led_state : 0; "
                   "return led_state; }\n")
        && ok;
    if (!ok)
        return false;
    QProcess gcc;
    gcc.setWorkingDirectory(directory.path());
    // The relative paths work because of the working directory set above. The -g option puts in
    // the debug information that ties symbols to their source files, without which there would be
    // nothing to group by.
    gcc.start(QStringLiteral("gcc"), {"-O1", "-g", "main.c", "sensor/util.c", "led/util.c", "-o", "board.elf"});
    // Waits at most two minutes. A gcc that cannot be started ends up here as well, because
    // waitForFinished() then returns false. The exit status is tested before the exit code, which
    // means nothing after a crash.
    if (!gcc.waitForFinished(120000) || gcc.exitStatus() != QProcess::NormalExit || gcc.exitCode() != 0) {
        std::fprintf(stderr, "shot_symbols: gcc failed\n");
        return false;
    }
    program = directory.filePath(QStringLiteral("board.elf"));
    return true;
}

// A key that is not known is skipped without a message, so a misspelt name shows up only as a
// wrong column or grouping in the picture.
void setSetting(const char *key, const QString &value)
{
    if (EnvironmentPropertyValue *setting = environmentSetting(QString::fromLatin1(key)))
        setting->setPropertyValue(value);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setSharedFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    // Declared before the settings that use paths inside it, so the folder is removed only after
    // they are destroyed.
    QTemporaryDir root;
    EnvironmentSettings settings(false, root.filePath(QStringLiteral("shared")), root.filePath(QStringLiteral("version")),
                                 QStringList{QStringLiteral("UTF-8")});
    // The grouping's choices are the GUI texts' (outside this program).
    if (EnvironmentPropertyValue *grouping = environmentSetting(QStringLiteral("Environment/Symbol Browser/Grouping")))
        const_cast<PropertyClass *>(grouping->propertyClass())
            ->setChoices({"By Section", "By Source File", "By Type", "None"});
    // Set after the choices above are in place, since "By Source File" is one of them.
    setSetting("Environment/Symbol Browser/Grouping", QStringLiteral("By Source File"));
    // Six columns go off and three go on. With the name column that leaves four, the number the
    // check at the end expects.
    for (const char *column : {"Value", "Range", "Size", "Section", "Type", "Frame Size"})
        setSetting(qPrintable(QStringLiteral("Environment/Symbol Browser/Display ") + QLatin1String(column)),
                   QStringLiteral("No"));
    for (const char *column : {"Code", "Data", "Const"})
        setSetting(qPrintable(QStringLiteral("Environment/Symbol Browser/Display ") + QLatin1String(column)),
                   QStringLiteral("Yes"));

    QTemporaryDir directory;
    QString program;
    if (!buildProgram(directory, program))
        return 1;
    ElfDwarfFile file{Path(program)};
    try {
        // Loading reports failure by an exception, which is turned into a message and exit code 1
        // before any window exists.
        file.load(true, 0, false, false, false, 0);
    } catch (const HException &error) {
        std::fprintf(stderr, "shot_symbols: %s\n", error.what());
        return 1;
    }
    ElfDwarfObjectFileInterface view(&file);
    ProgramHost host;
    // The chain is made of plain pointers: the host points to the view, and the view was given the
    // file. Their order of declaration keeps each one alive longer than its user.
    host.view = &view;
    setNavigationHost(&host);

    bool ok = true;
    {
        // The window has a scope of its own, so it is destroyed while the host is still
        // registered; the host is withdrawn only after that.
        SymbolsWindow window(QStringLiteral("Symbols"), QIcon(), "SymbolsWindow", nullptr, "SymbolsWindow");
        window.resize(520, 420);
        window.show();
        window.reload();
        QTreeWidget *tree = window.tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *group = tree->topLevelItem(i);
            // Opens the source-file groups but keeps "(Unknown)" closed, so that symbols without a
            // source file do not fill the picture.
            group->setExpanded(group->text(0) != QLatin1String("(Unknown)"));
        }
        const QList<QTreeWidgetItem *> utils = tree->findItems(QStringLiteral("util.c"), Qt::MatchExactly);
        // first() needs a non-empty list, so a missing group skips the selection here and is
        // reported by the check below.
        if (utils.size() == 1)
            tree->setCurrentItem(utils.first()->child(0));
        QApplication::processEvents();
        window.grab().toImage().save(output + QStringLiteral("/symbols-sourcefiles.png"));
        const int code = window.columns().index(SymbolColumn::Code);
        const QList<QTreeWidgetItem *> mains = tree->findItems(QStringLiteral("main.c"), Qt::MatchExactly);
        // The sizes are tested before first() is used, and || stops at the first problem. Column 0
        // holds the group names, so an index of 0 for Code counts as a failure. The main.c group
        // must also show some text in the Code column, its total.
        if (utils.size() != 1 || utils.first()->childCount() < 2 || mains.size() != 1 || code == 0
            || mains.first()->text(code).trimmed().isEmpty() || tree->headerItem()->columnCount() != 4) {
            std::fprintf(stderr, "probe failed: the source-file groups or their totals are missing\n");
            ok = false;
        }
    }
    setNavigationHost(nullptr);
    return ok ? 0 : 1;
}
