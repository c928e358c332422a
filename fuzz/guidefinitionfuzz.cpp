#include "fuzz/guidefinitionfuzz.h"

#include "icons/iconregistry.h"
#include "framework/guibuilder/guibuilder.h"
#include "tests/framework/guibuildertest.h"
#include "framework/docking/widgetstrip.h"
#include "support/diagnosticlog.h"
#include "support/gui/guihost.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbar.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryFile>

#include <memory>

namespace {

// Building needs an application with a style; offscreen, it needs no display.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_guidefinition";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        setLogMask(0);
        new QApplication(argc, argv); // lives for the process, as libFuzzer runs
    }
}

// The names definitions may use, alive for one input. Widgets that the
// build moves into a target die with it; the holder deletes the rest.
struct Names
{
    QWidget holder;
    QObject commands;

    Names()
    {
        new StudioAction(QStringLiteral("One"), *optionsIcon(), QStringLiteral("&One"),
                         QKeySequence(QStringLiteral("Ctrl+1")), &commands, "Cmd1");
        new StudioAction(QStringLiteral("Two"), QStringLiteral("&Two"), QKeySequence(), &commands, "Cmd2");
        new StudioAction(QStringLiteral("Three"), QStringLiteral("&Three"), QKeySequence(), &commands, "Cmd3");
        GUIBuilder::registerWidget(new StudioPopupMenu(&holder, "Registered"), QStringLiteral("Registered"));
        GUIBuilder::registerWidget(new QLineEdit(&holder), QStringLiteral("Field"));
    }
};

// The names of the usual kinds of definitions, a few of each.
QStringList definitionNames(const GUIBuilder &builder)
{
    QStringList names;
    for (const char *tag : {"definemenu", "definetoolbar", "definestrip", "defineribbon"})
        names += builder.definitionNames(QString::fromLatin1(tag)).mid(0, 3);
    names.removeDuplicates();
    return names;
}

void buildEverything(GUIBuilder &builder)
{
    FluentRibbon ribbon;
    guibuildertest::RibbonHost host(&ribbon);
    setGuiHost(&host);
    for (const QString &name : definitionNames(builder)) {
        QMenuBar bar;
        builder.build(&bar, name);
        StudioPopupMenu menu;
        builder.build(&menu, name);
        WidgetStrip strip;
        builder.populate(&strip, name);
        StudioToolBar toolBar(nullptr, "FuzzBar");
        builder.build(&toolBar, name);
        FluentPanel panel(QStringLiteral("Panel"), &ribbon);
        builder.populate(&panel, name);
        builder.environmentSettingChanged(name);
    }
    setGuiHost(nullptr);
    QList<QAction *> made;
    builder.createTools(made);
    builder.createSearchProviders(made);
    builder.createWindows();
    builder.createDialogs();
}

} // namespace

int fuzzGuiDefinition(const std::uint8_t *data, std::size_t size)
{
    ensureApplication();
    QTemporaryFile file;
    if (!file.open())
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.flush();
    Names names;
    GUIBuilder builder;
    // Enough for every definition of the seeds; inputs that multiply stop
    // early instead of running into the time-out.
    builder.setBuildLimit(1000);
    if (builder.loadDefinition(file.fileName()))
        buildEverything(builder);
    builder.loadKeyScheme(file.fileName());
    return 0;
}
