// The Project window's one-property commands: a file's flag (the texts the
// palette strip reports, "Clear" among them), excluding and including
// elements with the cleans that follow, the use-for commands on the
// project's build configuration, and the commands without a current
// element.

#include "tests/guitest.h"
#include "tests/projectexplorer/flagmenuchoice.h"
#include "tests/projectexplorer/propertycommandsfixture.h"

#include "framework/docking/palettestrip.h"
#include "widgets/actions/studioaction.h"
#include "widgets/kernel/bookmarkfill.h"

#include <QTest>
#include <QToolButton>

using namespace projecttreetest;
using namespace propertycommandstest;

namespace {

const QString common = QStringLiteral("Common");
const QString debug = QStringLiteral("Debug");

// Clicks the strip's button of that name, as a user does in the menu.
void clickStrip(PaletteStrip &strip, const QString &name)
{
    for (QToolButton *button : strip.findChildren<QToolButton *>()) {
        if (button->text() == name) {
            button->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + name));
}

// Chooses the flag through the window's slot, or on a strip whose
// selected(QString) is connected to it as the file's context menu connects it.
void chooseFlag(ProjectWindow *window, const QString &text, bool throughStrip)
{
    if (!throughStrip) {
        window->setFlag(text);
        return;
    }
    PaletteStrip strip(nullptr, "flags", 0, true);
    QObject::connect(&strip, qOverload<const QString &>(&PaletteStrip::selected), window, &ProjectWindow::setFlag);
    clickStrip(strip, text);
}

// Adds the project P with the file main.c and builds the made window's
// rows; the file.
ProjectElement *buildMainFile(Fixture &f)
{
    ProjectElement *project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("main.c"));
    f.build();
    return file;
}

} // namespace

class TestFlagsUse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init();
    void setFlag_data();
    void setFlag();
    void flagFromTheContextMenu();
    void clear_data();
    void clear();
    void excludeFromBuild_data();
    void excludeFromBuild();
    void useFor_data();
    void useFor();
    void withoutCurrentElement_data();
    void withoutCurrentElement();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

void TestFlagsUse::init()
{
    m_environment->setNumber(QStringLiteral("Properties Display"), 0);
    m_environment->setFlag(QStringLiteral("Environment/Build/Disable Unity Build"), false);
    m_environment->setFlag(QStringLiteral("Show Dynamic Overlay"), false);
    m_environment->setFlag(QStringLiteral("Show Non-Local Overlay"), false);
}

// A flag text sets the file's own "file_flag" in "Common", and the row
// shows that fill's flag.
void TestFlagsUse::setFlag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fill");
    QTest::addColumn<bool>("throughStrip");
    QTest::newRow("Red") << "Red" << 1 << false;
    QTest::newRow("Orange") << "Orange" << 2 << false;
    QTest::newRow("Gray") << "Gray" << 13 << false;
    QTest::newRow("Charcoal") << "Charcoal" << 15 << false;
    QTest::newRow("Dark Red") << "Dark Red" << 16 << false;
    QTest::newRow("Dark Maroon") << "Dark Maroon" << 25 << false;
    // palette: a click on the strip's own button, its selected(QString)
    // connected to the slot as the file's context menu connects it.
    QTest::newRow("strip Red") << "Red" << 1 << true;
    QTest::newRow("strip Gray") << "Gray" << 13 << true;
    QTest::newRow("strip Dark Blue") << "Dark Blue" << 23 << true;
}

void TestFlagsUse::setFlag()
{
    QFETCH(QString, text);
    QFETCH(int, fill);
    QFETCH(bool, throughStrip);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *file = buildMainFile(f);
    ProjectItem *row = window->itemOf(file);
    const QImage plain = row->pixmap(0).toImage();
    window->listView()->setCurrentItem(row);
    window->clearRefreshFlags(row, RefreshProperties);
    chooseFlag(window, text, throughStrip);
    QCOMPARE(f.own(file, QStringLiteral("file_flag"), common), text);
    QVERIFY(f.own(file, QStringLiteral("file_flag"), debug).isNull());
    QVERIFY(row->hasRefreshFlags(RefreshProperties));
    QCOMPARE(f.host.packageChecks, 1);
    const QImage shown = row->pixmap(0).toImage();
    QVERIFY(shown != plain);
    QCOMPARE(shown, bookmarkFillPixmap(fill)->toImage());
}

// A colour clicked on the strip of the file row's "Fla&g" submenu, in the
// menu a right click pops: the flag is set and the row shows it.
void TestFlagsUse::flagFromTheContextMenu()
{
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *file = buildMainFile(f);
    window->resize(400, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    ProjectItem *row = window->itemOf(file);
    window->listView()->expandAll();
    // Should the menu stay open, the closing timer ends it later.
    QVERIFY(flagmenutest::chooseFromFlagMenu(window->listView(), row, QStringLiteral("Dark Blue"), 2000).clicked);
    QCOMPARE(f.own(file, QStringLiteral("file_flag"), common), QStringLiteral("Dark Blue"));
    QCOMPARE(row->pixmap(0).toImage(), bookmarkFillPixmap(23)->toImage());
}

// "Clear" takes the file's own flag away; without one the model stays as
// it was, and the refresh and the package check still follow.
void TestFlagsUse::clear_data()
{
    QTest::addColumn<QString>("own");
    QTest::addColumn<bool>("throughStrip");
    QTest::newRow("no own flag") << "" << false;
    QTest::newRow("own flag") << "Red" << false;
    QTest::newRow("strip Clear, own flag") << "Red" << true;
    QTest::newRow("strip Clear, no own flag") << "" << true;
}

void TestFlagsUse::clear()
{
    QFETCH(QString, own);
    QFETCH(bool, throughStrip);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *file = buildMainFile(f);
    ProjectItem *row = window->itemOf(file);
    const QImage plain = row->pixmap(0).toImage();
    const QStringList configurations = file->configurations().keys();
    if (!own.isEmpty())
        f.system().setPropertyValue(file, f.system().findPropertyClass(QStringLiteral("file_flag")), common, own);
    window->listView()->setCurrentItem(row);
    window->clearRefreshFlags(row, RefreshProperties);
    chooseFlag(window, QStringLiteral("Clear"), throughStrip);
    QVERIFY(f.own(file, QStringLiteral("file_flag"), common).isNull());
    // No configuration made for nothing, no flag named "Clear".
    QCOMPARE(file->configurations().keys(), configurations);
    QVERIFY(row->hasRefreshFlags(RefreshProperties));
    QCOMPARE(f.host.packageChecks, 1);
    QCOMPARE(row->pixmap(0).toImage(), plain);
}

// Excluding cleans the project only; including cleans the element, then
// its project. The value goes into the build configuration.
void TestFlagsUse::excludeFromBuild_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("exclude");
    QTest::addColumn<bool>("byToggle");
    QTest::addColumn<QStringList>("cleans");
    QTest::addColumn<QString>("outputsOf");
    QTest::newRow("exclude folder") << "F" << true << false << QStringList{"P 23"} << "P";
    QTest::newRow("include folder") << "F" << false << false << QStringList{"F 7", "P 23"} << "F";
    QTest::newRow("exclude file") << "a.c" << true << false << QStringList{"P 23"} << "P";
    QTest::newRow("include file") << "a.c" << false << false << QStringList{"a.c 7", "P 23"} << "a.c";
    QTest::newRow("toggle on, folder") << "F" << true << true << QStringList{"P 23"} << "P";
    QTest::newRow("toggle off, folder") << "F" << false << true << QStringList{"F 7", "P 23"} << "F";
    // A folder outside any project: set, nothing cleaned.
    QTest::newRow("exclude outside a project") << "G" << true << false << QStringList() << "";
}

void TestFlagsUse::excludeFromBuild()
{
    QFETCH(QString, current);
    QFETCH(bool, exclude);
    QFETCH(bool, byToggle);
    QFETCH(QStringList, cleans);
    QFETCH(QString, outputsOf);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = f.add(project, QStringLiteral("folder"), QStringLiteral("F"));
    ProjectElement *file = f.addFile(folder, QStringLiteral("a.c"));
    ProjectElement *outside = f.add(f.tree().solution, QStringLiteral("folder"), QStringLiteral("G"));
    f.build();
    QHash<QString, ProjectElement *> elements{{"P", project}, {"F", folder}, {"a.c", file}, {"G", outside}};
    for (ProjectElement *element : elements)
        window->clearRefreshFlags(window->itemOf(element), RefreshOutputs);
    ProjectElement *target = elements.value(current);
    window->listView()->setCurrentItem(window->itemOf(target));
    if (byToggle) {
        // The menu shows the toggle in the other state first, without a signal.
        window->actions().excludeFromBuildAction->blockSignals(true);
        window->actions().excludeFromBuildAction->setChecked(!exclude);
        window->actions().excludeFromBuildAction->blockSignals(false);
        window->actions().excludeFromBuildAction->setChecked(exclude);
    } else {
        window->excludeFromBuild(exclude);
    }
    QCOMPARE(f.own(target, QStringLiteral("build_exclude_from_build"), debug),
             exclude ? QStringLiteral("Yes") : QStringLiteral("No"));
    QVERIFY(f.own(target, QStringLiteral("build_exclude_from_build"), common).isNull());
    QCOMPARE(f.host.cleans, cleans);
    for (auto it = elements.cbegin(); it != elements.cend(); ++it)
        QCOMPARE(window->itemOf(it.value())->hasRefreshFlags(RefreshOutputs), it.key() == outputsOf);
}

// The use-for commands in turn on the current file: the project's values
// in the build configuration, the file's raw name unchanged.
void TestFlagsUse::useFor_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("targetScript");
    // key=value pairs the project holds in "Debug" afterwards; "-" for none.
    QTest::addColumn<QStringList>("values");
    const QStringList none{"link_use_linker_script_file=-", "link_linker_script_file=-",
                           "linker_section_placement_file=-", "target_script_file=-"};
    QTest::newRow("linker script then section placement")
        << QStringList{"useForLinkerScript", "useForSectionPlacement"} << "ld" << false
        << QStringList{"link_use_linker_script_file=No", "link_linker_script_file=$(ProjectDir)/link.ld",
                       "linker_section_placement_file=$(ProjectDir)/link.ld"};
    QTest::newRow("linker script") << QStringList{"useForLinkerScript"} << "ld" << false
                                   << QStringList{"link_use_linker_script_file=Yes",
                                                  "link_linker_script_file=$(ProjectDir)/link.ld",
                                                  "linker_section_placement_file=-"};
    QTest::newRow("memory map") << QStringList{"useForMemoryMap"} << "map" << false
                                << QStringList{"linker_memory_map_file=../maps/board.xml",
                                               "link_use_linker_script_file=-"};
    QTest::newRow("register definitions") << QStringList{"useForRegisterDefinitions"} << "map" << false
                                          << QStringList{"debug_register_definition_file=../maps/board.xml"};
    QTest::newRow("threads script") << QStringList{"useForThreadsScript"} << "ld" << false
                                    << QStringList{"debug_threads_script=$(ProjectDir)/link.ld"};
    QTest::newRow("target script") << QStringList{"useForTargetScript"} << "ld" << true
                                   << QStringList{"target_script_file=$(ProjectDir)/link.ld"};
    QTest::newRow("target script undefined") << QStringList{"useForTargetScript"} << "ld" << false
                                             << QStringList{"target_script_file=-"};
    QTest::newRow("file outside any project")
        << QStringList{"useForLinkerScript", "useForMemoryMap", "useForTargetScript"} << "outside" << true << none;
}

void TestFlagsUse::useFor()
{
    QFETCH(QStringList, commands);
    QFETCH(QString, current);
    QFETCH(bool, targetScript);
    QFETCH(QStringList, values);
    Fixture f(m_environment.get());
    if (targetScript)
        f.tree().system.defineTargetScript();
    ProjectWindow *window = f.make();
    ProjectElement *project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = f.add(project, QStringLiteral("folder"), QStringLiteral("Scripts"));
    QHash<QString, ProjectElement *> files{{"ld", f.addFile(folder, QStringLiteral("$(ProjectDir)/link.ld"))},
                                           {"map", f.addFile(project, QStringLiteral("../maps/board.xml"))},
                                           {"outside", f.addFile(f.tree().solution, QStringLiteral("x.ld"))}};
    f.build();
    window->clearRefreshFlags(window->itemOf(project), RefreshProperties);
    window->listView()->setCurrentItem(window->itemOf(files.value(current)));
    for (const QString &command : commands)
        QVERIFY(QMetaObject::invokeMethod(window, command.toLatin1().constData()));
    for (const QString &pair : values) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (value == QLatin1String("-")) {
            QVERIFY2(!project->configuration(debug) || !project->configuration(debug)->hasAttribute(key),
                     qPrintable(key));
        } else {
            QCOMPARE(f.own(project, key, debug), value);
            QVERIFY(f.own(project, key, common).isNull());
        }
    }
    // Nothing lands on the file itself.
    for (ProjectElement *file : files)
        QVERIFY(!file->configuration(debug));
    const bool set = current != QLatin1String("outside") && !values.constFirst().endsWith(QLatin1String("=-"));
    QCOMPARE(window->itemOf(project)->hasRefreshFlags(RefreshProperties), set);
    QCOMPARE(f.host.packageChecks > 0, set);
}

// Property and configuration rows are no current element; an empty tree
// has none at all: every command leaves the model, the cleans and the
// packages alone.
void TestFlagsUse::withoutCurrentElement_data()
{
    QTest::addColumn<QString>("current");
    QTest::newRow("empty tree") << "";
    QTest::newRow("no current row") << "none";
    QTest::newRow("property row") << "property";
    QTest::newRow("configuration node") << "configuration";
}

void TestFlagsUse::withoutCurrentElement()
{
    QFETCH(QString, current);
    m_environment->setNumber(QStringLiteral("Properties Display"), 1);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = nullptr;
    if (!current.isEmpty()) {
        project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
        f.tree().set(project, common, QStringLiteral("test_text"), QStringLiteral("c"));
        f.tree().set(project, debug, QStringLiteral("test_text"), QStringLiteral("d"));
        f.build();
        window->refreshProperties(window->itemOf(project));
        for (QTreeWidgetItemIterator it(window->listView()); *it; ++it) {
            auto *row = dynamic_cast<ProjectItem *>(*it);
            if (row && ((current == QLatin1String("property") && row->isProperty())
                        || (current == QLatin1String("configuration") && row->isConfigurationNode()))) {
                window->listView()->setCurrentItem(row);
                break;
            }
        }
        QCOMPARE(window->currentItem() != nullptr, current != QLatin1String("none"));
    }
    const auto configurations = [&] { return project ? project->configurations().keys() : QStringList(); };
    const QStringList before = configurations();
    for (const char *command : {"useForSectionPlacement", "useForMemoryMap", "useForLinkerScript",
                                "useForRegisterDefinitions", "useForTargetScript", "useForThreadsScript",
                                "repaintAll"})
        QVERIFY(QMetaObject::invokeMethod(window, command));
    window->setFlag(QStringLiteral("Red"));
    window->setFlag(QStringLiteral("Clear"));
    window->excludeFromBuild(true);
    window->excludeFromBuild(false);
    QCOMPARE(configurations(), before);
    if (project) {
        QVERIFY(f.own(project, QStringLiteral("file_flag"), common).isNull());
        QVERIFY(f.own(project, QStringLiteral("build_exclude_from_build"), debug).isNull());
        QVERIFY(f.own(project, QStringLiteral("link_use_linker_script_file"), debug).isNull());
        QCOMPARE(f.own(project, QStringLiteral("test_text"), debug), QStringLiteral("d"));
    }
    QCOMPARE(f.host.cleans, QStringList());
    QCOMPARE(f.host.packageChecks, 0);
}

TESSARY_GUI_TEST_MAIN(TestFlagsUse)
#include "tst_flagsuse.moc"
