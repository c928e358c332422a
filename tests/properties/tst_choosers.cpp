// The ordered list choosers: rows from the stored value and the offered
// names, cycle marking (the mark shown, the bare name stored, planning
// reporting the cycle), batch-build configurations, reordering by keys and
// buttons, toggling by double-click, and the link order of a converted
// corpus project.

#include "project/projectpropertyvalue.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "properties/stringlistchooserpropertyeditor.h"
#include "tests/guitest.h"
#include "tests/project/buildfixture.h"
#include "tests/properties/propertytest.h"
#include "widgets/itemviews/studiotreewidget.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Configuration under which these tests store their values, and the default of
// FourProjects::value().
const QString common = QStringLiteral("Common");

// "text" or "text [x]" per row, top to bottom.
QStringList rowsOf(const StringListChooserPropertyEditor &editor)
{
    QStringList rows;
    const QTreeWidget *tree = editor.tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = tree->topLevelItem(i);
        // Just a fully checked row gets the mark; an unchecked row shows its bare text, so a list
        // with nothing chosen compares equal to the plain names.
        rows.append(row->text(0) + (row->checkState(0) == Qt::Checked ? QStringLiteral(" [x]") : QString()));
    }
    return rows;
}

// A solution with the projects A, B, C and D.
struct FourProjects
{
    // The tree has to stay the first member: members are initialised in declaration order, and the
    // four project pointers below are made by calling it.
    BuildTree tree;
    ProjectElement *a = tree.project(QStringLiteral("A"));
    ProjectElement *b = tree.project(QStringLiteral("B"));
    ProjectElement *c = tree.project(QStringLiteral("C"));
    ProjectElement *d = tree.project(QStringLiteral("D"));

    // Runs after the member initialisers, so the index is built when the four projects already
    // exist.
    FourProjects() { tree.index(); }

    std::unique_ptr<ProjectPropertyValue> value(ProjectElement *element, const char *key,
                                                const QString &configuration = common)
    {
        auto value = std::make_unique<ProjectPropertyValue>(
            &tree.system, tree.system.findPropertyClass(QLatin1String(key)), configuration, element);
        // The returned unique_ptr owns the value, so a list that shows it must not delete it as
        // well.
        value->setListOwned(false);
        return value;
    }
};

// A chooser as the factory hands it over: constructed, then given the value.
template<typename Editor>
std::unique_ptr<Editor> chooserFor(PropertyValue *value)
{
    // The editor gets a bare pointer. Callers declare the value before the editor, so that the
    // editor is destroyed first.
    auto editor = std::make_unique<Editor>(value);
    editor->setPropertyValue(value);
    return editor;
}

} // namespace

// The class has no fields: each test builds its own solution and editors as locals, so nothing
// stored by one test reaches the next.
class TestChoosers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The choosing project is D, and D itself is in none of the expected rows. Stored names come
    // first and ticked, then the remaining projects unticked.
    void dependencyRows_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("written");
        QTest::newRow("stored order first") << "B;A" << QStringList{"B [x]", "A [x]", "C"} << "B;A";
        QTest::newRow("missing project kept")
            << "Gone;C" << QStringList{"Gone [x]", "C [x]", "A", "B"} << "Gone;C";
        // Split at ";" this text gives "B", a bare line break, an empty part and "A" with a line
        // break. Dropping the breaks and the empty parts leaves B and A, which are written back as
        // "B;A".
        QTest::newRow("line breaks and empty parts")
            << "B;\r\n;;A\n" << QStringList{"B [x]", "A [x]", "C"} << "B;A";
        QTest::newRow("nothing chosen") << "" << QStringList{"A", "B", "C"} << "";
    }

    // Stores the text on D, opens the chooser on it, then compares both the rows and the text the
    // chooser would write without any change by the user.
    void dependencyRows()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, rows);
        QFETCH(QString, written);
        FourProjects solution;
        solution.tree.set(solution.d, common, QStringLiteral("project_dependencies"), stored);
        auto value = solution.value(solution.d, "project_dependencies");
        auto editor = chooserFor<ProjectDependencyEditor>(value.get());
        QCOMPARE(rowsOf(*editor), rows);
        QCOMPARE(editor->value(), written);
    }

    void cycleMarkShownBareNameStored()
    {
        FourProjects solution;
        solution.tree.set(solution.a, common, QStringLiteral("project_dependencies"), QStringLiteral("B"));
        auto aValue = solution.value(solution.a, "project_dependencies");
        // Seen from A there is no mark: B depends on nothing yet, so ticking B closes no loop. The
        // temporary chooser lasts until its rows have been copied out.
        QCOMPARE(rowsOf(*chooserFor<ProjectDependencyEditor>(aValue.get())), (QStringList{"B [x]", "C", "D"}));

        auto bValue = solution.value(solution.b, "project_dependencies");
        auto editor = chooserFor<ProjectDependencyEditor>(bValue.get());
        // A already depends on B, so choosing A here would close the loop B, A, B. The mark is
        // part of the row's text, which is why value() has to take it off again.
        QCOMPARE(rowsOf(*editor), (QStringList{"A (would cause cycle)", "C", "D"}));
        editor->tree()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        QCOMPARE(editor->value(), QStringLiteral("A"));
        // Ticking changed just the chooser. The text must be put into the property before planning
        // can find the dependency in the solution.
        bValue->setPropertyValue(editor->value());

        // Planning sees the cycle instead of a project it cannot find.
        OneSlotBuild build;
        // The dependency was stored under "Common" while the build is for "Debug", so the warning
        // also shows that the common value reaches another configuration.
        build.begin(solution.tree.system, solution.b, 0x10, false, QStringLiteral("Debug"));
        const QStringList log = build.builder.log;
        QVERIFY2(log.contains(QStringLiteral("warning Project 'B' has cyclic dependency on project 'A'")),
                 qPrintable(log.join(u'\n')));

        // So does a build of the solution saved and read back.
        QTemporaryDir directory;
        const QString saved = directory.filePath(QStringLiteral("cycle.kwp"));
        QVERIFY(solution.tree.system.saveSolutionCopy(solution.tree.solution, saved, false));
        MacroTable macros;
        // Keeps a pointer to the macro table, which is therefore declared first and outlives it. A
        // second system makes sure that nothing is taken from the solution in memory.
        BuildTestSystem reloaded(&macros);
        std::unique_ptr<ProjectElement> root = reloaded.readSolutionFile(QString(), saved, nullptr, nullptr, QString());
        QVERIFY(root);
        // Taken before the move, because `root` is null afterwards while the element lives on in
        // the system.
        ProjectElement *savedSolution = root.get();
        reloaded.setSolution(std::move(root));
        reloaded.refreshSolution();
        // Looked up by name in the reloaded tree; solution.b belongs to the first system and
        // cannot be used with this one.
        ProjectElement *savedB = savedSolution->findProject(QStringLiteral("B"));
        QVERIFY(savedB);
        // The file must hold the bare "A". With the mark saved along, the name would match no
        // project and the cycle would go unseen.
        QCOMPARE(reloaded.propertyValue(savedB, reloaded.findPropertyClass(QStringLiteral("project_dependencies")),
                                        common),
                 QStringLiteral("A"));
        OneSlotBuild rebuilt;
        rebuilt.run(reloaded, savedB, 0x10);
        QVERIFY2(rebuilt.builder.log.contains(
                     QStringLiteral("warning Project 'B' has cyclic dependency on project 'A'")),
                 qPrintable(rebuilt.builder.log.join(u'\n')));

        // With false as the last argument the same cyclic dependency is listed by its bare name,
        // ticked and first because it is now the stored value.
        auto unmarked = std::make_unique<ProjectDependencyEditor>(bValue.get(), nullptr, nullptr, false);
        unmarked->setPropertyValue(bValue.get());
        QCOMPARE(rowsOf(*unmarked), (QStringList{"A [x]", "C", "D"}));
    }

    // Plain names match in any case and are written in the configuration's own spelling. Wildcards
    // respect case: "*e*" finds the small e in Debug and in Release, but "r*" misses Release with
    // its capital R.
    void batchBuildConfigurations_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("written");
        QTest::newRow("case-insensitive name") << "debug" << QStringList{"Debug [x]", "Release"} << "Debug";
        QTest::newRow("wildcard written as names")
            << "*e*" << QStringList{"Debug [x]", "Release [x]"} << "Debug;Release";
        QTest::newRow("case-sensitive wildcard") << "r*" << QStringList{"Debug", "Release"} << "";
    }

    void batchBuildConfigurations()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, rows);
        QFETCH(QString, written);
        FourProjects solution;
        // A private configuration that no expected row mentions: this chooser must not offer it.
        solution.tree.system.createConfiguration(solution.tree.solution, QStringLiteral("Mine"),
                                                 ProjectSystem::PrivateConfiguration);
        solution.tree.set(solution.tree.solution, common, QStringLiteral("batch_build_configurations"), stored);
        auto value = solution.value(solution.tree.solution, "batch_build_configurations");
        auto editor = chooserFor<BatchBuildConfigurationsEditor>(value.get());
        QCOMPARE(rowsOf(*editor), rows);
        QCOMPARE(editor->value(), written);
    }

    void reorderByKeysAndButtons()
    {
        FourProjects solution;
        auto value = solution.value(solution.d, "project_dependencies");
        auto editor = chooserFor<ProjectDependencyEditor>(value.get());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTreeWidget *tree = editor->tree();
        // With no current row there is nothing to move, so both buttons are off and Alt+Down must
        // leave the order alone.
        tree->setCurrentItem(nullptr);
        QVERIFY(!editor->moveUpButton()->isEnabled());
        QVERIFY(!editor->moveDownButton()->isEnabled());
        QTest::keyClick(tree, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(rowsOf(*editor), (QStringList{"A", "B", "C"}));

        // The first row can go down but not up, and Alt+Up on it is ignored instead of wrapping
        // round to the end.
        tree->setCurrentItem(tree->topLevelItem(0));
        QVERIFY(!editor->moveUpButton()->isEnabled());
        QVERIFY(editor->moveDownButton()->isEnabled());
        QTest::keyClick(tree, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(rowsOf(*editor), (QStringList{"A", "B", "C"}));
        QTest::keyClick(tree, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(rowsOf(*editor), (QStringList{"B", "A", "C"}));
        // The moved row stays the current one. That lets the next Alt+Down carry A on from the
        // second place to the last.
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("A"));
        QTest::keyClick(tree, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(rowsOf(*editor), (QStringList{"B", "C", "A"}));
        QVERIFY(editor->moveUpButton()->isEnabled());
        QVERIFY(!editor->moveDownButton()->isEnabled());
        // A is last by now, so another Alt+Down changes nothing.
        QTest::keyClick(tree, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(rowsOf(*editor), (QStringList{"B", "C", "A"}));

        // The button does the same as Alt+Up: A goes from third to second place, and C drops
        // behind it.
        editor->moveUpButton()->click();
        QCOMPARE(rowsOf(*editor), (QStringList{"B", "A", "C"}));
        // Without Alt the arrow only moves the current row.
        QTest::keyClick(tree, Qt::Key_Up);
        QCOMPARE(rowsOf(*editor), (QStringList{"B", "A", "C"}));
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("B"));
    }

    void doubleClickToggles()
    {
        FourProjects solution;
        solution.tree.set(solution.d, common, QStringLiteral("project_dependencies"), QStringLiteral("C"));
        auto value = solution.value(solution.d, "project_dependencies");
        auto editor = chooserFor<ProjectDependencyEditor>(value.get());
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTreeWidget *tree = editor->tree();
        const auto doubleClick = [tree](int row) {
            // visualItemRect() gives viewport coordinates, so the clicks below go to the viewport
            // and not to the tree itself.
            const QRect rect = tree->visualItemRect(tree->topLevelItem(row));
            const QPoint centre = rect.center();
            // As a user's: a click, then a second press that arrives as a double click.
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        };
        // The rows start as "C [x]", "A", "B". The first double click unticks C and the second
        // ticks B; neither moves a row, so index 2 is still B.
        doubleClick(0);
        doubleClick(2);
        QCOMPARE(rowsOf(*editor), (QStringList{"C", "A", "B [x]"}));
        QCOMPARE(editor->value(), QStringLiteral("B"));
    }

    void linkOrderOfCorpusProject()
    {
        propertytest::Settings settings;
        QVERIFY(settings.isValid());
        propertytest::CorpusSolution corpus;
        QVERIFY2(corpus.failure().isEmpty(), qPrintable(corpus.failure()));
        // linkInputFileNames() is called through StandardProjectSystem, while the corpus hands out
        // the base type. A failed cast gives null and ends the test on the next line.
        auto *system = dynamic_cast<StandardProjectSystem *>(corpus.system());
        QVERIFY(system);
        ProjectElement *project = corpus.project();
        QStringList inputs;
        // Collects the names straight from the project system, as the reference for the chooser's
        // rows.
        system->linkInputFileNames(project->firstChildElement(), common, false, inputs);
        QVERIFY(!inputs.isEmpty());
        auto value = corpus.value(project, QStringLiteral("inputs_order"), common);
        auto editor = chooserFor<LinkOrderPropertyEditor>(value.get());
        // Nothing is stored yet, so no row is ticked and the rows equal the plain names in the
        // project system's own order.
        QCOMPARE(rowsOf(*editor), inputs);
        // A stored order puts its names first.
        value->setPropertyValue(inputs.last());
        // The chooser is given the value again so that it rebuilds its rows from the changed text.
        editor->setPropertyValue(value.get());
        QCOMPARE(rowsOf(*editor).first(), inputs.last() + QStringLiteral(" [x]"));
        // Just the ticked name is written; the inputs that follow it unticked are left out of the
        // stored order.
        QCOMPARE(editor->value(), inputs.last());
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc code included after the class, as done
// below.
TESSARY_GUI_TEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
