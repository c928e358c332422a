// The Symbols window over hand-made object files: the executables box, the
// filter typed into its box, the grouping button's cycle, the All and None
// column commands, the context menu and properties of symbol rows, the
// find, memory and export commands, and the rows dropped before the object
// files are handed back.

#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"
#include "tests/objectfile/symbolfakes.h"

#include "editor/core/editorhost.h"
#include "framework/guibuilder/actions.h"
#include "navigation/navigationhost.h"
#include "navigation/symbols/symbolswindow.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/findparameters.h"
#include "support/gui/guihost.h"
#include "support/path.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QActionGroup>
#include <QMenu>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Symbols of one program; every open makes a fresh view that frees its
// symbols when it is handed back.
std::unique_ptr<FakeObjectFile> makeProgram(const QString &path)
{
    // The later tests count on these values. "Domain" holds "main", so a filter of "MAIN" finds it
    // as well; "a&b" shows whether an ampersand is doubled; "loop" has size 0 and so an address
    // but no range; "LIMIT" has no section and the section symbol has no source file, which makes
    // the "(No section)" and "(Unknown)" groups. A change here means changing the expected rows,
    // ranges and sizes below.
    auto file = std::make_unique<FakeObjectFile>(path);
    file->add(SymbolKindSection, ".text", 0x8000, 0x100, ".text", QString(), 'c')
        .add(SymbolKindCode, "main", 0x8000, 0x20, ".text", "/src/main.c", 'c', 16)
        .add(SymbolKindCode, "main_loop", 0x8020, 0x10, ".text", "/src/main.c", 'c', 8)
        .add(SymbolKindData, "Domain", 0x20000000, 4, ".data", "/src/util.c", 'd')
        .add(SymbolKindData, "a&b", 0x20000004, 8, ".bss", "/src/util.c", 'd')
        .add(SymbolKindOther, "loop", 0x8030, 0, ".text", "/src/main.s")
        .add(SymbolKindIndirect, "LIMIT", 100, 0, QString(), "/src/main.c");
    return file;
}

QStringList itemTexts(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

class SymbolsHost : public NavigationHost
{
public:
    // Makes itself the navigation host for as long as it lives. The destructor sets the host to
    // null whatever it was, so two of these must not overlap, and the window that calls the host
    // has to go first.
    SymbolsHost() { setNavigationHost(this); }
    ~SymbolsHost() override { setNavigationHost(nullptr); }

    ObjectFileInterface *openObjectFile(const Path &path, bool) override
    {
        // The map owns the file and the caller gets a bare pointer, valid until
        // releaseObjectFile() erases the entry. The pointer is taken before the move, as file is
        // empty afterwards. Opening one path twice gives two entries, since the key is the view
        // and not its path.
        auto file = makeProgram(path.toString());
        FakeObjectFile *handed = file.get();
        open[handed] = std::move(file);
        calls << "open " + QFileInfo(path.toString()).fileName();
        return handed;
    }
    void releaseObjectFile(ObjectFileInterface *file) override
    {
        // The name is read here because the erase at the end destroys the file.
        calls << "release " + QFileInfo(file->getFileName()).fileName();
        // The rows point at the view's symbols: they must be gone by now.
        if (tree)
            rowsAtRelease += tree->topLevelItemCount();
        // A view that is unknown or handed back twice is not in the map and fails the test.
        // QVERIFY then leaves just this function, before the end iterator is used; the window's
        // own code goes on.
        auto found = open.find(file);
        QVERIFY(found != open.end());
        found->second->release();
        open.erase(found);
    }
    ObjectFileInterface *activeObjectFile(bool flag) override
    {
        // Goes through openObjectFile(), so the active program also shows up in open and calls and
        // has to be released like any other. An empty path means that there is no active program.
        return active.isEmpty() ? nullptr : openObjectFile(Path(active), flag);
    }
    QStringList debuggerLoadFileNames() override { return loadFiles; }
    void findInFiles(const FindParameters &parameters) override { searches.push_back(parameters); }

    std::map<ObjectFileInterface *, std::unique_ptr<FakeObjectFile>> open;
    QString active = QStringLiteral("/build/app.elf");
    QStringList loadFiles;
    QStringList calls;
    std::vector<FindParameters> searches;
    // Set by Rig once the window exists and cleared after it is gone. While it is null, releases
    // are recorded without looking at the rows.
    const QTreeWidget *tree = nullptr;
    // A sum over all releases, not the last value: it stays 0 only if the tree was empty at every
    // release made while tree was set.
    int rowsAtRelease = 0;
};

class SymbolsGuiHost : public WindowOnlyGuiHost
{
public:
    SymbolsGuiHost() { setGuiHost(this); }
    ~SymbolsGuiHost() override { setGuiHost(nullptr); }
    int mainWindowState() const override { return state; }
    bool isTargetConnected() const override { return connected; }
    void exportToTextEditor(const QString &title, const QStringList &lines) override
    {
        // Keeps the title and the number of lines, not the lines themselves.
        exports.append(title + ": " + QString::number(lines.size()));
    }
    // The main window state and the connection are separate inputs. The tests of the executables
    // box use 0 for not debugging and 2 or 3 for debugging; connectedWithoutLoadFiles() sets
    // connected and leaves the state at 0.
    int state = 0;
    bool connected = false;
    QStringList exports;
};

// Writes every call into one list of strings, so a single comparison checks which commands got
// through, their arguments and their order. A command that does nothing leaves no entry.
class RecordingDebugWindows : public EditorDebugWindows
{
public:
    void locateMemory(const QString &address, const QString &size) override
    {
        calls << "memory " + address + " " + size;
    }
    void addWatch(const Path &path, int line, const QString &expression) override
    {
        calls << QStringLiteral("watch %1 %2 %3").arg(path.toString()).arg(line).arg(expression);
    }
    void setExpressionBreakpoint(const Path &path, int line, const QString &expression) override
    {
        // The path is in quotes so that an empty one can be seen, as in "breakpoint '' -1 util.c".
        calls << QStringLiteral("breakpoint '%1' %2 %3").arg(path.toString()).arg(line).arg(expression);
    }
    // Written in hexadecimal without a prefix: 0x20000000 becomes "disassembly 20000000". The
    // memory entry keeps the text it was given, prefix included.
    void locateDisassembly(qint64 address) override { calls << "disassembly " + QString::number(address, 16); }
    QStringList calls;
};

class DebugWindowsHost : public EditorHost
{
public:
    DebugWindowsHost() { setEditorHost(this); }
    ~DebugWindowsHost() override { setEditorHost(nullptr); }
    EditorDebugWindows *debugWindows() override { return &windows; }
    RecordingDebugWindows windows;
};

// Settings, hosts, the command table and a shown window.
struct Rig
{
    // By the time this body runs the members are built, so the temporary settings are in place and
    // the hosts are registered before the window is made. The window is not filled here: a test
    // first sets the host's files and states and then calls reload().
    Rig()
    {
        // The choices come from the GUI texts, which these settings lack.
        EnvironmentPropertyValue *grouping = environmentSettings->setting("Environment/Symbol Browser/Grouping");
        // The order of the choices gives the setting its numbers: 0 by section, 1 by source file,
        // 2 by type, 3 none. The tests use these numbers directly. The cast is needed because the
        // setting hands out its property class as const.
        const_cast<PropertyClass *>(grouping->propertyClass())
            ->setChoices({"By Section", "By Source File", "By Type", "None"});
        // Set before the window is built, so each test starts grouped by source file unless it
        // changes this itself.
        setGrouping(1);
        window = std::make_unique<SymbolsWindow>("Symbols", QIcon(), "SymbolsWindow", &owner, "SymbolsWindow");
        host.tree = window->tree();
        owner.resize(700, 400);
        owner.show();
        window->resize(600, 300);
        window->show();
    }
    ~Rig()
    {
        // The window goes while the hosts are still registered and host.tree is still set, so a
        // release it makes on the way out is recorded and checked for rows. After that the tree is
        // gone too, and the pointer must not outlive it.
        window.reset();
        host.tree = nullptr;
    }

    // Static, since the value lives in the global environment settings and not in the rig. It
    // changes the setting alone; properties() calls it before reload() for that reason.
    static void setGrouping(int value)
    {
        environmentSettings->setting("Environment/Symbol Browser/Grouping")->setValue(value);
    }
    static int groupingSetting() { return environmentSettings->setting("Environment/Symbol Browser/Grouping")->intValue(); }

    QTreeWidget *tree() const { return window->tree(); }
    QStringList topLevel() const
    {
        QStringList names;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i)
            names << tree()->topLevelItem(i)->text(0);
        return names;
    }
    // Makes the row of that text (at any level) current.
    QTreeWidgetItem *select(const QString &text)
    {
        // Searches column 0 at all levels and takes the first hit, so group rows are found too,
        // and a parent comes before its children. With no hit the current row stays as it was and
        // the caller gets null, which the tests check with QVERIFY.
        const QList<QTreeWidgetItem *> found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            return nullptr;
        tree()->setCurrentItem(found.first());
        return found.first();
    }

    // The order of these members matters: they are built from top to bottom and destroyed the
    // other way round. The settings outlive all the others, and the window, which uses the hosts,
    // the owner and the commands, is last.
    editortest::TemporarySettings settings;
    SymbolsGuiHost gui;
    SymbolsHost host;
    DebugWindowsHost editors;
    QWidget owner;
    Actions actions{&owner};
    std::unique_ptr<SymbolsWindow> window;
};

QStringList menuTexts(const QMenu &menu)
{
    // Separators become "-", so their places are compared along with the texts.
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// Every test makes its own Rig, so settings, recorded calls and open views do not carry over from
// one test or data row to the next. Slots ending in _data supply the rows for the slot of the same
// name.
class TestSymbolsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void executablesBox_data()
    {
        // The window is loaded twice: with the load files in before, where chosen is picked if it
        // is not empty, and then with those in after. The entries and the current one are checked
        // after the second load.
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("current");
        QTest::newRow("not debugging: the active output alone, hidden")
            << 0 << QStringList() << QString() << QStringList() << QStringList{"app.elf"} << "app.elf";
        // "Last" means last after sorting, not last in the host's list: alpha.elf is given last
        // here, yet zeta.elf becomes current because /b/zeta.elf sorts behind /a/alpha.elf.
        QTest::newRow("debugging: load files sorted by path, the last by default")
            << 3 << QStringList() << QString() << QStringList{"/b/zeta.elf", "/a/alpha.elf"}
            << QStringList{"alpha.elf", "zeta.elf"} << "zeta.elf";
        // Sorting goes by the whole path and not by the name shown: gamma.elf comes after zeta.elf
        // because /c sorts after /b. The choice is kept by what it is, not by its index.
        QTest::newRow("the chosen one kept when still listed")
            << 2 << QStringList{"/b/zeta.elf", "/a/alpha.elf"} << "alpha.elf"
            << QStringList{"/c/gamma.elf", "/a/alpha.elf", "/b/zeta.elf"}
            << QStringList{"alpha.elf", "zeta.elf", "gamma.elf"} << "alpha.elf";
        QTest::newRow("else the last load file")
            << 3 << QStringList{"/b/zeta.elf", "/a/alpha.elf"} << "alpha.elf"
            << QStringList{"/d/delta.elf", "/c/gamma.elf"} << QStringList{"gamma.elf", "delta.elf"} << "delta.elf";
        // While debugging, the active program does not fill the gap: app.elf is still set in the
        // host, but the box and the tree stay empty.
        QTest::newRow("debugging without load files") << 3 << QStringList() << QString() << QStringList()
                                                      << QStringList() << QString();
    }

    void executablesBox()
    {
        QFETCH(int, state);
        QFETCH(QStringList, before);
        QFETCH(QString, chosen);
        QFETCH(QStringList, after);
        QFETCH(QStringList, entries);
        QFETCH(QString, current);
        Rig rig;
        rig.gui.state = state;
        rig.host.loadFiles = before;
        rig.window->reload();
        StudioComboBox *box = rig.window->executablesBox();
        if (!chosen.isEmpty()) {
            // findText() gives -1 for an entry that is not there. The index is set by code here,
            // so the window's handler is called directly to play the user's choice.
            const int index = box->findText(chosen);
            QVERIFY(index >= 0);
            box->setCurrentIndex(index);
            rig.window->executableSelected(index);
        }
        rig.host.loadFiles = after;
        rig.window->reload();
        QCOMPARE(itemTexts(*box), entries);
        QCOMPARE(box->currentText(), current);
        // The box is worth showing from two entries on; with one or none it must be hidden.
        // isHidden() asks for the widget's own flag, whatever its parents do.
        QCOMPARE(!box->isHidden(), entries.size() >= 2);
        QCOMPARE(int(rig.window->objectFiles().size()), int(entries.size()));
        QCOMPARE(rig.tree()->topLevelItemCount() > 0, !entries.isEmpty());
        QVERIFY(rig.window->contentsValid());
        // Every view given out is held or was given back.
        QCOMPARE(rig.host.open.size(), rig.window->objectFiles().size());
    }

    // A connected target without a program loaded (the host window between
    // sessions) lists the active project's program; one with load files
    // lists those.
    void connectedWithoutLoadFiles_data()
    {
        // The main window state stays 0 in both rows, so the connection alone decides that the
        // load files are used, and an empty list falls back to the active program. Compare the
        // state 3 row above, where an empty list stays empty.
        QTest::addColumn<QStringList>("loadFiles");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("nothing loaded") << QStringList() << QStringList{"app.elf"};
        QTest::newRow("a program loaded") << QStringList{"/t/loaded.elf"} << QStringList{"loaded.elf"};
    }
    void connectedWithoutLoadFiles()
    {
        QFETCH(QStringList, loadFiles);
        QFETCH(QStringList, entries);
        Rig rig;
        rig.gui.connected = true;
        rig.host.loadFiles = loadFiles;
        rig.window->reload();
        QCOMPARE(itemTexts(*rig.window->executablesBox()), entries);
        QVERIFY(rig.tree()->topLevelItemCount() > 0);
    }

    void typedFilterIsFlat()
    {
        Rig rig;
        rig.window->reload();
        // Shows that the rows are grouped by file before the typing, as otherwise the flat list
        // below would prove nothing. The calls are then cleared, so that the releases counted
        // later come from the typing alone.
        QVERIFY(rig.topLevel().contains("main.c"));
        rig.host.calls.clear();
        // Sends four key strokes, and each one changes the filter: that is where the four releases
        // below come from. The match ignores case and may start inside a name, which is why
        // "Domain" is found.
        QTest::keyClicks(rig.window->filterBox()->lineEdit(), "MAIN");
        QStringList names = rig.topLevel();
        // Makes the check independent of the row order. The plain sort puts capitals first, so
        // "Domain" leads the expected list.
        names.sort();
        QCOMPARE(names, (QStringList{"Domain", "main", "main_loop"}));
        for (int i = 0; i < rig.tree()->topLevelItemCount(); ++i)
            QCOMPARE(rig.tree()->topLevelItem(i)->childCount(), 0);
        // Each change refilled from fresh views; the old ones went back.
        QCOMPARE(rig.host.calls.count("release app.elf"), 4);
        QCOMPARE(rig.host.open.size(), std::size_t(1));
        QCOMPARE(rig.host.rowsAtRelease, 0);
    }

    void groupingButtonCycles()
    {
        Rig rig;
        rig.window->reload();
        QCOMPARE(Rig::groupingSetting(), 1);
        QVERIFY(rig.window->groupingAction(1)->isChecked());
        // From 1 the clicks lead to 2, 0, 3 and back to 1, so four steps close the cycle. The
        // lists in tops belong to these steps by index and not by setting value: the first is for
        // grouping 2.
        const QList<int> order{2, 0, 3, 1};
        const QList<QStringList> tops{{"Functions", "Labels", "Equates", "Sections", "Variables"},
                                      {".text", ".data", ".bss", "(No section)"},
                                      {".text", "a&b", "Domain", "LIMIT", "loop", "main", "main_loop"},
                                      {"main.c", "main.s", "util.c", "(Unknown)"}};
        for (int step = 0; step < order.size(); ++step) {
            StudioToolButton *button = rig.window->groupButton();
            // Clicks 4 pixels from the left edge at half height, and not in the centre, which is
            // where mouseClick() would go without a position.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
            QCOMPARE(Rig::groupingSetting(), order[step]);
            QVERIFY(rig.window->groupingAction(order[step])->isChecked());
            QCOMPARE(rig.window->groupingActions()->checkedAction(), rig.window->groupingAction(order[step]));
            QStringList names = rig.topLevel();
            QStringList expected = tops[step];
            // Both sides are sorted in the same way, so the test fixes which top rows there are
            // but not their order.
            names.sort(Qt::CaseInsensitive);
            expected.sort(Qt::CaseInsensitive);
            QCOMPARE(names, expected);
            // Without grouping there are no parents to unfold, so the tree drops its branch
            // decoration.
            QCOMPARE(rig.tree()->rootIsDecorated(), order[step] != 3);
        }
    }

    void allAndNoneColumns_data()
    {
        // labels counts the header's columns. The name column is there in both cases, hence 1 for
        // none.
        QTest::addColumn<bool>("all");
        QTest::addColumn<int>("labels");
        QTest::newRow("all") << true << 10;
        QTest::newRow("none") << false << 1;
    }

    void allAndNoneColumns()
    {
        QFETCH(bool, all);
        QFETCH(int, labels);
        Rig rig;
        rig.window->reload();
        // Start from the other end, so that every setting changes.
        for (int i = 0; i < symbolColumnCount; ++i)
            rig.window->columnAction(SymbolColumn(i))->setChecked(!all);
        // Filled only from here on, so the changes made by the loop above are not counted.
        QStringList changed;
        QObject::connect(environmentSettings, &EnvironmentSettings::settingChanged, &rig.owner,
                         [&](const QString &key, const QString &, const QString &) {
                             // While the command writes the settings one by one, the window must
                             // report that it is doing so, and it must have stopped once trigger()
                             // returns. A failure here leaves the lambda only, but still fails the
                             // test.
                             QVERIFY(rig.window->isSettingColumns());
                             changed << key;
                         });
        (all ? rig.window->allColumnsAction() : rig.window->noColumnsAction())->trigger();
        // Compared before and after removing duplicates: the first check gives the number of
        // changes, the second shows that they were all different settings. Together, each column
        // was written exactly once.
        QCOMPARE(changed.size(), symbolColumnCount);
        changed.removeDuplicates();
        QCOMPARE(changed.size(), symbolColumnCount);
        QVERIFY(!rig.window->isSettingColumns());
        QCOMPARE(rig.tree()->headerItem()->columnCount(), labels);
        for (int i = 0; i < symbolColumnCount; ++i) {
            QCOMPARE(rig.window->columnAction(SymbolColumn(i))->isChecked(), all);
            // Column i stands at i + 1 because the name takes position 0. A hidden column gives 0,
            // which therefore cannot be taken for a place of its own.
            QCOMPARE(rig.window->columns().index(SymbolColumn(i)), all ? i + 1 : 0);
        }
    }

    void contextMenu()
    {
        Rig rig;
        rig.window->reload();
        auto *breakpoint = qobject_cast<StudioAction *>(rig.actions.findCommand("SetExpressionBreakpoint"));
        QVERIFY(breakpoint);
        // The %1 is where the quoted symbol name goes. For "a&b" the menu has to show "a&&b", as a
        // single ampersand in a menu text marks a shortcut letter and would not be drawn.
        breakpoint->setMenuText(QStringLiteral("Set &Expression Breakpoint%1"));
        QAction *watch = rig.actions.findCommand("DebugAddToWatch");
        QAction *memory = rig.actions.findCommand("DebugLocateMemory");
        QVERIFY(rig.select("a&b"));
        std::unique_ptr<QMenu> menu = rig.window->contextMenu();
        QVERIFY(menu);
        // Compared as pointers: the menu must hold the window's own actions and the shared
        // commands, not copies. Positions 1, 4 and 9 are separators. value() gives null for a
        // position past the end, so a short menu fails and does not crash.
        QCOMPARE(menu->actions().value(0), rig.window->goToDefinitionAction());
        QCOMPARE(menu->actions().value(2), rig.window->findInProjectAction());
        QCOMPARE(menu->actions().value(3), rig.window->findInSolutionAction());
        QCOMPARE(menu->actions().value(5), watch);
        QCOMPARE(menu->actions().value(6), memory);
        QCOMPARE(menu->actions().value(7), rig.window->goToDisassemblyAction());
        QCOMPARE(menu->actions().value(8), breakpoint);
        QCOMPARE(menuTexts(*menu),
                 (QStringList{"Go To &Definition", "-", "Find in &Project", "Find in &Solution", "-", watch->text(),
                              memory->text(), "Go To Disassembly", "Set &Expression Breakpoint \"a&&b\"", "-",
                              "Pr&operties"}));
        // A group row gets no menu and no properties.
        QVERIFY(rig.select("util.c"));
        QVERIFY(!rig.window->contextMenu());
        QVERIFY(!rig.window->propertiesDialog());
        // It still has a name to find and to break on.
        QVERIFY(rig.window->findInProjectAction()->isEnabled());
        rig.window->setExpressionBreakpoint();
        rig.window->locateMemory();
        rig.window->addToWatch();
        rig.window->locateDisassembly();
        // With a group row current, the breakpoint takes the row's text but has no file, hence the
        // empty path and line -1. The memory, watch and disassembly commands need a symbol and
        // leave no entry.
        QCOMPARE(rig.editors.windows.calls, (QStringList{"breakpoint '' -1 util.c"}));
    }

    void properties_data()
    {
        // A range ends at address + size - 1: main is 0x8000 + 0x20 - 1 = 0x801f, and a&b is
        // 0x20000004 + 8 - 1 = 0x2000000b. With size 0 there is no end, so loop shows a single
        // address and no size. The equate's 100 appears as 0x00000064.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("equate") << "LIMIT"
                                << QStringList{"(Name)=LIMIT", "Value=0x00000064", "File Name=/src/main.c",
                                               "Data Size=", "Type="};
        QTest::newRow("function") << "main"
                                  << QStringList{"(Name)=main", "Section=.text", "Code Range=0x00008000-0x0000801f",
                                                 "File Name=/src/main.c", "Code Size=32", "Frame Size=16", "Type="};
        QTest::newRow("section") << ".text"
                                 << QStringList{"(Name)=.text", "Section=.text", "Data Range=0x00008000-0x000080ff",
                                                "Data Size=256", "Type="};
        QTest::newRow("variable with an ampersand, caption plain")
            << "a&b"
            << QStringList{"(Name)=a&b", "Section=.bss", "Data Range=0x20000004-0x2000000b",
                           "File Name=/src/util.c", "Data Size=8", "Type="};
        QTest::newRow("label of size 0") << "loop"
                                         << QStringList{"(Name)=loop", "Section=.text", "Data Address=0x00008030",
                                                        "File Name=/src/main.s", "Type="};
    }

    void properties()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, entries);
        Rig rig;
        // Grouped by section, the first row with the text ".text" is a top-level one, so that case
        // also shows that such a row can carry the section symbol's properties, unlike the file
        // rows in contextMenu().
        Rig::setGrouping(0);
        rig.window->reload();
        QVERIFY(rig.select(row));
        std::unique_ptr<SymbolPropertiesDialog> dialog = rig.window->propertiesDialog();
        QVERIFY(dialog);
        QStringList shown;
        for (const PropertyValue *value : dialog->values()) {
            QVERIFY(value->isReadOnly());
            QCOMPARE(value->propertyClass()->group(), QStringLiteral("Symbol Properties"));
            shown << value->propertyClass()->shortDescription() + "=" + value->propertyValue();
        }
        QCOMPARE(shown, entries);
        // The caption takes the name as it is: "a&b" is not doubled here, as it is in the menu.
        QCOMPARE(dialog->windowTitle(), "Symbol Properties [" + row + "]");
    }

    void findInProject_data()
    {
        // The dependencies setting adds 0x80 to the flags 6 and leaves the context alone;
        // searching the solution changes the context from 2 to 3 and leaves the flags alone.
        QTest::addColumn<bool>("dependencies");
        QTest::addColumn<bool>("solution");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<int>("context");
        QTest::newRow("project") << false << false << 6u << 2;
        QTest::newRow("project with dependencies") << true << false << 0x86u << 2;
        QTest::newRow("solution") << false << true << 6u << 3;
    }

    void findInProject()
    {
        QFETCH(bool, dependencies);
        QFETCH(bool, solution);
        QFETCH(uint, flags);
        QFETCH(int, context);
        Rig rig;
        environmentSettings->setting("Find In Files/Search Dependencies")->setValue(dependencies);
        rig.window->reload();
        QVERIFY(rig.select("Domain"));
        (solution ? rig.window->findInSolutionAction() : rig.window->findInProjectAction())->trigger();
        // Also guards the next line, since front() needs an entry.
        QCOMPARE(rig.host.searches.size(), std::size_t(1));
        const FindParameters &found = rig.host.searches.front();
        QCOMPARE(found.flags, flags);
        QCOMPARE(found.context, context);
        QCOMPARE(found.findText, QStringLiteral("Domain"));
        QCOMPARE(found.fileTypes, QStringLiteral("*.*"));
        QVERIFY(found.replaceText.isEmpty() && found.folder.isEmpty());
    }

    void symbolCommands()
    {
        Rig rig;
        rig.window->reload();
        QVERIFY(rig.select("Domain"));
        rig.window->locateMemory();
        rig.window->addToWatch();
        rig.window->goToDisassemblyAction()->trigger();
        // The address reaches the memory window as text with its 0x prefix and the size as a
        // decimal number.
        QCOMPARE(rig.editors.windows.calls,
                 (QStringList{"memory 0x20000000 4", "watch /src/util.c 7 Domain", "disassembly 20000000"}));
        QVERIFY(rig.window->goToDefinitionAction()->isEnabled());
    }

    void exportNeedsRowsAndAnExecutable()
    {
        Rig rig;
        // No active program and no load files: the window has no executable and no rows, so the
        // export must not reach the host. The same window then exports once a program is there.
        rig.host.active.clear();
        rig.window->reload();
        rig.window->exportAction()->trigger();
        QVERIFY(rig.gui.exports.isEmpty());
        rig.host.active = QStringLiteral("/build/app.elf");
        rig.window->reload();
        rig.window->exportAction()->trigger();
        QCOMPARE(rig.gui.exports.size(), 1);
        QVERIFY(rig.gui.exports.first().startsWith("Symbols: "));
    }

    // The views free their symbols when handed back: no row may still
    // point at one (caught under the address sanitizer).
    void rowsGoBeforeTheirViews()
    {
        Rig rig;
        rig.window->reload();
        QVERIFY(rig.select("main"));
        // Hands back the view behind the selected row "main". The two calls that follow must cope
        // with that row being gone and not use a symbol kept from it.
        rig.window->reload();
        rig.window->itemSelectionChanged();
        rig.window->goToDefinition();
        QVERIFY(rig.select("Domain"));
        std::unique_ptr<QMenu> menu = rig.window->contextMenu();
        QVERIFY(menu);
        // Called while the menu made for "Domain" is still alive, so its actions outlast the row
        // they were made for.
        rig.window->clear();
        QCOMPARE(rig.tree()->topLevelItemCount(), 0);
        QVERIFY(!rig.window->propertiesDialog());
        // The menu's entries act on no row now.
        menu->actions().constLast()->trigger();
        rig.window->goToDisassemblyAction()->trigger();
        rig.window->locateMemory();
        rig.window->addToWatch();
        QVERIFY(rig.editors.windows.calls.isEmpty());
        QVERIFY(rig.host.open.empty());
        QVERIFY(rig.window->executablesBox()->isHidden());
        // Covers all releases of this test together, and the next check makes sure that there were
        // at least three.
        QCOMPARE(rig.host.rowsAtRelease, 0);
        QVERIFY(rig.host.calls.count("release app.elf") >= 3);
    }
};

// The moc file included next is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
TESSARY_GUI_TEST_MAIN(TestSymbolsWindow)
#include "tst_symbolswindow.moc"
