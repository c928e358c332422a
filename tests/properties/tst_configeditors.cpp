// The Build Configurations dialog and the inherited-configurations editor on
// a converted corpus solution: the rows, creating and renaming in place
// (spaces, forbidden characters, existing names, Escape and focus loss),
// removal with its question and its refusal while debugging, inheritance
// check rows stored in the solution, and the saved solution file read back
// by python3.

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "project/projectsystem.h"
#include "properties/configurationeditor.h"
#include "tests/framework/messageboxanswer.h"
#include "tests/guitest.h"
#include "tests/properties/configurationtest.h"
#include "tests/properties/propertytest.h"
#include "tests/testrequire.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/itemviews/titleitemwithbuttons.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using configurationtest::rowAt;
using configurationtest::rowLines;
using propertytest::CorpusSolution;

namespace {

// Runs the event loop several times, because handling one event can post another, as when a
// closing in-place editor leaves work for later.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The in-place editor is the item widget of column 0. The result is null when the row is not being
// edited, which callers use to tell whether editing has begun.
QLineEdit *renameEditor(ConfigurationEditor &editor, QTreeWidgetItem *row)
{
    return qobject_cast<QLineEdit *>(editor.configurationListView()->itemWidget(row, 0));
}

// Types `text` into the in-place editor of the current row and presses Return.
bool typeName(ConfigurationEditor &editor, const QString &text)
{
    // Works on the current row, so the caller must first have started editing through an Add
    // button or renameConfiguration(). Otherwise the result is false and the caller's QVERIFY
    // fails.
    QTreeWidgetItem *row = editor.configurationListView()->currentItem();
    QLineEdit *line = row ? renameEditor(editor, row) : nullptr;
    if (!line)
        return false;
    // A renamed row starts with its old name in the editor; selecting it makes the typed text
    // replace that name.
    line->selectAll();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    // Lets the work that follows Return finish, so callers can look at the solution straight away.
    settle();
    return true;
}

} // namespace

// Converting and loading the corpus sample is done once, in initTestCase(), and the tests share
// that solution. They change it directly, and init() removes the configurations they added before
// the next test or data row.
class TestConfigEditors : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that they are made in initTestCase(), where a failure can be reported,
    // and destroyed in a fixed order in cleanupTestCase().
    std::unique_ptr<propertytest::Settings> m_settings;
    std::unique_ptr<CorpusSolution> m_corpus;
    // Both hosts register themselves when constructed and clear the registration when destroyed,
    // so there should be one of each at a time.
    std::unique_ptr<configurationtest::ConfigurationGuiHost> m_guiHost;
    std::unique_ptr<configurationtest::StateHost> m_host;
    // Names the converted solution came with, taken before any test runs. init() keeps these, and
    // the tests count from them.
    QStringList m_initialConfigurations;

    ProjectSystem *system() const { return m_corpus->system(); }
    ProjectElement *solution() const { return m_corpus->solution(); }

    // An editor shown and active, on the solution.
    struct ShownEditor
    {
        ConfigurationEditor editor;
        explicit ShownEditor(ProjectElement *solution)
        {
            editor.setSolution(solution);
            editor.show();
            // This merely asks for activation; the window system grants it later, so tests call
            // active() and wait before they type or depend on focus.
            editor.activateWindow();
        }
        // Returns the outcome instead of checking it here, so that the test itself can stop
        // through QVERIFY.
        bool active() { return QTest::qWaitForWindowActive(&editor); }
    };

    // Bypasses the dialog and its check of typed names. The new element is dropped; a test that
    // needs it calls createConfiguration() itself.
    void create(const QString &name, int kind) { system()->createConfiguration(solution(), name, kind); }
    QString inherited(const QString &configuration) const
    {
        ProjectElement *element = solution()->configuration(configuration);
        return element ? element->attribute(QStringLiteral("inherited_configurations")) : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_settings = std::make_unique<propertytest::Settings>();
        QVERIFY(m_settings->isValid());
        m_corpus = std::make_unique<CorpusSolution>();
        // Has to pass before system() or solution() is used, since a failed conversion leaves no
        // project system behind.
        QVERIFY2(m_corpus->failure().isEmpty(), qPrintable(m_corpus->failure()));
        // Keeps a bare pointer to the project system, so it is made after the corpus and must go
        // before it.
        m_guiHost = std::make_unique<configurationtest::ConfigurationGuiHost>(system());
        m_host = std::make_unique<configurationtest::StateHost>();
        m_initialConfigurations = solution()->configurations().keys();
    }

    void cleanupTestCase()
    {
        // Reverse order of creation: the hosts unregister first, and the GUI host's pointer to the
        // project system is gone before the corpus deletes that system. After a failed start some
        // pointers are null, and reset() accepts that.
        m_host.reset();
        m_guiHost.reset();
        m_corpus.reset();
        m_settings.reset();
    }

    // Every test starts from the solution's own configurations.
    void init()
    {
        // keys() returns a list of its own, so removing configurations inside the loop does not
        // disturb it.
        for (const QString &name : solution()->configurations().keys()) {
            if (!m_initialConfigurations.contains(name))
                system()->removeConfiguration(solution(), name);
        }
        // Removing a private configuration leaves its name in the lists that mention it, as
        // removeAsks() checks, so the inheritance data is updated once the loop is done.
        system()->updateInheritedConfigurations(solution());
        // The tests for the refused removal leave a debugging state or a busy target behind, which
        // would make later removals fail.
        m_host->state = 0;
        m_host->targetBusy = false;
        // An answer left over from a test that stopped early would otherwise be given to the next
        // test's message box.
        MessageBoxAnswerQueue::clear();
    }

    void onlyCommon()
    {
        // Many tests create "Debug" themselves and count on the sample not having it.
        QVERIFY(!m_initialConfigurations.contains(QStringLiteral("Debug")));
        ConfigurationEditor editor;
        editor.setSolution(solution());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Build Configurations"));
        QCOMPARE(editor.solutionLabel()->text(), QStringLiteral("Solution: ") + solution()->displayName());
        // This dialog changes the solution directly and has no text to hand back, so value() gives
        // a fixed text. The inherited-configurations editor further down does return a real value.
        QCOMPARE(editor.value(), QStringLiteral("THIS_SHOULD_NOT_HAPPEN"));
        // An empty section shows a disabled "(None)" row. "Common" is listed under the private
        // heading, disabled as well.
        QCOMPARE(rowLines(editor.configurationListView()),
                 (QStringList{"Public Configurations", "  (None) -", "Private Configurations", "  Common -"}));
        QCOMPARE(editor.publicHeading()->button(TitleItemWithButtons::AddButton)->toolTip(),
                 QStringLiteral("Add Public Configuration"));
        QCOMPARE(editor.privateHeading()->button(TitleItemWithButtons::RemoveButton)->toolTip(),
                 QStringLiteral("Remove Private Configuration"));
    }

    // Public rows carry a check row per private configuration and a ticked,
    // disabled "Common"; any "hidden" attribute, even "No", is private here.
    void rowsOfConfigurations()
    {
        // Made in reverse alphabetical order, while the expected rows are sorted by name with
        // "Common" last.
        create(QStringLiteral("Release"), ProjectSystem::PublicConfiguration);
        create(QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
        create(QStringLiteral("Mine"), ProjectSystem::PrivateConfiguration);
        system()->createConfiguration(solution(), QStringLiteral("Loose"), ProjectSystem::PublicConfiguration)
            ->setAttribute(QStringLiteral("hidden"), QStringLiteral("No"));
        // Release alone inherits Mine, so the tick must appear under Release and not under Debug.
        system()->setInheritedConfigurations(solution(), QStringLiteral("Release"), {QStringLiteral("Mine")});
        ConfigurationEditor editor;
        editor.setSolution(solution());
        QCOMPARE(rowLines(editor.configurationListView()),
                 (QStringList{"Public Configurations",
                              "  Debug", "    Loose [ ]", "    Mine [ ]", "    Common [x] -",
                              "  Release", "    Loose [ ]", "    Mine [x]", "    Common [x] -",
                              "Private Configurations", "  Loose", "  Mine", "  Common -"}));
        // "Loose" was created as public; the attribute set afterwards decides.
        QVERIFY(isPrivateConfiguration(solution()->configuration(QStringLiteral("Loose"))));
        QVERIFY(!isPublicConfiguration(solution()->configuration(QStringLiteral("Loose"))));
        // The solution element counts as both public and private, whereas null is not public.
        QVERIFY(isPublicConfiguration(solution()));
        QVERIFY(isPrivateConfiguration(solution()));
        QVERIFY(!isPublicConfiguration(nullptr));
        QVERIFY(ProjectSystem::isSolution(solution()));
        QVERIFY(!ProjectSystem::isSolution(m_corpus->project()));
    }

    // A name with ";" can no longer be made, but one read from an older
    // file is listed as it is.
    void semicolonNameFromAFile()
    {
        // createConfiguration() does not apply the check for typed names, so the solution gets the
        // same name a file could bring.
        create(QStringLiteral("Old;Name"), ProjectSystem::PublicConfiguration);
        ConfigurationEditor editor;
        editor.setSolution(solution());
        QVERIFY(rowAt(editor.configurationListView(), {"Public Configurations", "Old;Name"}));
    }

    // In the first row the outer spaces go and each inner run shrinks to one space, giving
    // "Release Build".
    void createByName_data()
    {
        QTest::addColumn<bool>("privateRow");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("public, spaces simplified") << false << "  Release   Build " << "Release Build";
        QTest::newRow("private") << true << "Mine" << "Mine";
    }

    void createByName()
    {
        QFETCH(bool, privateRow);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ShownEditor shown(solution());
        QVERIFY(shown.active());
        ConfigurationEditor &editor = shown.editor;
        // Clicked for private rows too, so that the private case also covers switching headings
        // while a new public row is still open.
        QTest::mouseClick(editor.publicHeading()->button(TitleItemWithButtons::AddButton), Qt::LeftButton);
        if (privateRow) {
            // The public row being made is abandoned by the second click.
            QTest::mouseClick(editor.privateHeading()->button(TitleItemWithButtons::AddButton), Qt::LeftButton);
        }
        QVERIFY(typeName(editor, typed));
        ProjectElement *made = solution()->configuration(stored);
        QVERIFY(made);
        // A public configuration has no "hidden" attribute at all; a private one has it with the
        // value "Yes".
        QCOMPARE(made->hasAttribute(QStringLiteral("hidden")), privateRow);
        if (privateRow)
            QCOMPARE(made->attribute(QStringLiteral("hidden")), QStringLiteral("Yes"));
        // One more than at the start, which also proves that the abandoned public row created
        // nothing.
        QCOMPARE(solution()->configurationCount(), m_initialConfigurations.size() + 1);
        QVERIFY(rowAt(editor.configurationListView(),
                      {privateRow ? "Private Configurations" : "Public Configurations", stored}));
    }

    // The first forbidden character is named; ";" is one of them, since the
    // inherited and batch-build lists are joined with it.
    void forbiddenCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("character");
        QTest::newRow("slash in the middle") << "Deb/ug" << "/";
        // Both ":" and "*" are forbidden; the one that comes first in the typed text is reported.
        QTest::newRow("colon before asterisk") << "a:b*c" << ":";
        QTest::newRow("semicolon") << "A;B" << ";";
        QTest::newRow("double quote") << "x\"y" << "\"";
        QTest::newRow("backslash") << "x\\y" << "\\";
    }

    void forbiddenCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, character);
        ShownEditor shown(solution());
        QVERIFY(shown.active());
        QTest::mouseClick(shown.editor.publicHeading()->button(TitleItemWithButtons::AddButton), Qt::LeftButton);
        // Must exist before the name is typed, because pressing Return is what opens the message
        // box it answers.
        frameworktest::MessageBoxAnswer answer(StudioDialog::Ok);
        QVERIFY(typeName(shown.editor, typed));
        // The box may be answered after typeName() has returned, so this keeps running the event
        // loop until it is or the time is up.
        QTRY_VERIFY(answer.answered());
        QCOMPARE(answer.heading(), QStringLiteral("Invalid Configuration"));
        QCOMPARE(answer.text(),
                 QStringLiteral("The character '%1' is not allowed in configuration names").arg(character));
        QCOMPARE(solution()->configurationCount(), m_initialConfigurations.size());
        // The checking function alone must find the same character that the message named.
        QCOMPARE(forbiddenConfigurationCharacter(typed), character.at(0));
    }

    // Names are compared with case: "DEBUG" is a new name for "Debug" and goes through, while
    // typing "Debug" again is refused as existing. "Common" is refused as well.
    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // the names after the rename
        QTest::addColumn<QString>("heading");  // of the message box, if any
        QTest::newRow("spaces simplified") << " New  Name " << "New Name,Other" << "";
        QTest::newRow("same name") << "Debug" << "Debug,Other" << "Configuration exists";
        QTest::newRow("other case") << "DEBUG" << "DEBUG,Other" << "";
        QTest::newRow("existing name") << "Other" << "Debug,Other" << "Configuration exists";
        QTest::newRow("Common") << "Common" << "Debug,Other" << "Configuration exists";
    }

    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QString, heading);
        create(QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
        create(QStringLiteral("Other"), ProjectSystem::PublicConfiguration);
        ShownEditor shown(solution());
        QVERIFY(shown.active());
        QTreeWidgetItem *row = rowAt(shown.editor.configurationListView(), {"Public Configurations", "Debug"});
        QVERIFY(row);
        // renameConfiguration() acts on the current row, so the row is selected first.
        shown.editor.configurationListView()->setCurrentItem(row);
        shown.editor.renameConfiguration();
        // An answer is queued just for the rows that expect a box.
        if (!heading.isEmpty())
            MessageBoxAnswerQueue::push({StudioDialog::Ok});
        QVERIFY(typeName(shown.editor, typed));
        // An empty log is compared too, so a box that appears for an accepted name fails the test.
        QCOMPARE(MessageBoxAnswerQueue::log(), heading.isEmpty() ? QStringList() : QStringList{heading});
        QStringList names = solution()->configurations().keys();
        for (const QString &initial : std::as_const(m_initialConfigurations))
            names.removeAll(initial);
        // The expected text relies on keys() being sorted, for example "New Name" before "Other".
        QCOMPARE(names.join(u','), expected);
    }

    // Escape or moving the focus away leaves a new row unnamed: it hides
    // and nothing is created.
    void abandonedNewRow_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("focus lost") << false;
    }

    void abandonedNewRow()
    {
        QFETCH(bool, byEscape);
        ShownEditor shown(solution());
        QVERIFY(shown.active());
        QTest::mouseClick(shown.editor.publicHeading()->button(TitleItemWithButtons::AddButton), Qt::LeftButton);
        QTreeWidgetItem *row = shown.editor.configurationListView()->currentItem();
        QLineEdit *line = renameEditor(shown.editor, row);
        QVERIFY(line);
        // Typed without Return, so the name is there but not confirmed when the row is abandoned.
        QTest::keyClicks(line, QStringLiteral("Typed"));
        if (byEscape) {
            QTest::keyClick(line, Qt::Key_Escape);
        } else {
            // Here the button merely serves as another widget that can take the focus; it is not
            // pressed.
            QPushButton *ok = shown.editor.findChild<QPushButton *>();
            QVERIFY(ok);
            ok->setFocus();
        }
        settle();
        // The abandoned row is hidden and not deleted, which is why the pointer taken earlier can
        // still be read.
        QVERIFY(row->isHidden());
        QCOMPARE(solution()->configurationCount(), m_initialConfigurations.size());
        QVERIFY(!solution()->configuration(QStringLiteral("Typed")));
    }

    void removeAsks_data()
    {
        QTest::addColumn<bool>("privateRow");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("removed");
        // The casts match the int column: QTest checks that the type of each value is the one
        // given to addColumn().
        QTest::newRow("private, OK") << true << int(StudioDialog::Ok) << true;
        QTest::newRow("public, Cancel") << false << int(StudioDialog::Cancel) << false;
        QTest::newRow("public, OK") << false << int(StudioDialog::Ok) << true;
    }

    void removeAsks()
    {
        QFETCH(bool, privateRow);
        QFETCH(int, answer);
        QFETCH(bool, removed);
        create(QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
        create(QStringLiteral("Mine"), ProjectSystem::PrivateConfiguration);
        // Debug inherits Mine, so whichever of the two is removed, an inheritance entry is
        // involved and can be checked below.
        system()->setInheritedConfigurations(solution(), QStringLiteral("Debug"), {QStringLiteral("Mine")});
        const QString name = privateRow ? QStringLiteral("Mine") : QStringLiteral("Debug");
        ConfigurationEditor editor;
        editor.setSolution(solution());
        QTreeWidgetItem *row = rowAt(editor.configurationListView(),
                                     {privateRow ? "Private Configurations" : "Public Configurations", name});
        QVERIFY(row);
        editor.configurationListView()->setCurrentItem(row);
        // Just the Remove button in the section of the current row is enabled, so for "Mine" the
        // public one is off and the private one on.
        QVERIFY(editor.publicHeading()->button(TitleItemWithButtons::RemoveButton)->isEnabled() != privateRow);
        QVERIFY(editor.privateHeading()->button(TitleItemWithButtons::RemoveButton)->isEnabled() == privateRow);
        // Queued first, because removeConfiguration() asks its question during the call.
        MessageBoxAnswerQueue::push({answer});
        editor.removeConfiguration();
        QCOMPARE(MessageBoxAnswerQueue::log(),
                 QStringList{QStringLiteral("Delete %1 configuration").arg(privateRow ? "private" : "public")});
        // With Cancel the element must still be there; with OK it must be gone.
        QCOMPARE(solution()->configuration(name) == nullptr, removed);
        // A removed private configuration stays in the lists that name it.
        if (privateRow)
            QCOMPARE(inherited(QStringLiteral("Debug")), QStringLiteral("Mine"));
        // A configuration made again under a removed name inherits nothing
        // of the old one.
        if (removed && !privateRow) {
            create(name, ProjectSystem::PublicConfiguration);
            QCOMPARE(system()->inheritedConfigurations(solution(), name), QStringList());
        }
    }

    // Each row sets one condition alone, either a debugging state or a busy target, so each must
    // be enough to refuse the removal.
    void removeRefusedWhileDebugging_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("targetBusy");
        QTest::newRow("debugging, running") << 2 << false;
        QTest::newRow("debugging, stopped") << 3 << false;
        QTest::newRow("target busy") << 0 << true;
    }

    void removeRefusedWhileDebugging()
    {
        QFETCH(int, state);
        QFETCH(bool, targetBusy);
        create(QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
        m_host->state = state;
        m_host->targetBusy = targetBusy;
        ConfigurationEditor editor;
        editor.setSolution(solution());
        editor.configurationListView()->setCurrentItem(
            rowAt(editor.configurationListView(), {"Public Configurations", "Debug"}));
        // Taken after the selection and before the attempt, to show that a refusal leaves the list
        // as it was.
        const QStringList before = rowLines(editor.configurationListView());
        frameworktest::MessageBoxAnswer answer(StudioDialog::Ok);
        // Started from the event loop that QTRY_VERIFY runs, so the test can go on waiting for the
        // answer while the message box is open. With the editor as context, the call is dropped if
        // the editor is gone.
        QTimer::singleShot(0, &editor, &ConfigurationEditor::removeConfiguration);
        QTRY_VERIFY(answer.answered());
        QCOMPARE(answer.heading(), QStringLiteral("Can't delete configuration"));
        QCOMPARE(answer.text(), QStringLiteral("You cannot delete a configuration when debugging"));
        QVERIFY(solution()->configuration(QStringLiteral("Debug")));
        QCOMPARE(rowLines(editor.configurationListView()), before);
    }

    // Ticking stores the names in tick order; unticking takes out every
    // occurrence; the rows are toggled in place.
    void inheritanceTicks()
    {
        create(QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
        create(QStringLiteral("A"), ProjectSystem::PrivateConfiguration);
        create(QStringLiteral("B"), ProjectSystem::PrivateConfiguration);
        ShownEditor shown(solution());
        QVERIFY(shown.active());
        StudioListView *view = shown.editor.configurationListView();
        QTreeWidgetItem *a = rowAt(view, {"Public Configurations", "Debug", "A"});
        QTreeWidgetItem *b = rowAt(view, {"Public Configurations", "Debug", "B"});
        QVERIFY(a && b);
        // Called with the row directly, so this step needs neither a mouse position nor a current
        // row.
        shown.editor.doubleClicked(a);
        QCOMPARE(inherited(QStringLiteral("Debug")), QStringLiteral("A"));
        // The space bar acts as a double click.
        view->setCurrentItem(b);
        // The key is handled for the current row of the list, so B is made current and the list
        // gets the focus first.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(inherited(QStringLiteral("Debug")), QStringLiteral("A;B"));
        QCOMPARE(system()->inheritedConfigurations(solution(), QStringLiteral("Debug")),
                 (QStringList{"A", "B"}));
        // The same pointer comes back, so ticking did not rebuild the rows, and a and b were still
        // valid in between.
        QCOMPARE(rowAt(view, {"Public Configurations", "Debug", "A"}), a);
        // Stores A twice on purpose. Unticking must remove both, which turns "A;B;A" into "B".
        system()->setInheritedConfigurations(solution(), QStringLiteral("Debug"),
                                             {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")});
        shown.editor.refresh();
        // Fetched again because refresh() may have replaced the rows, and the old pointer must not
        // be used after that.
        a = rowAt(view, {"Public Configurations", "Debug", "A"});
        shown.editor.doubleClicked(a);
        QCOMPARE(inherited(QStringLiteral("Debug")), QStringLiteral("B"));
        // "Common" is ticked for good.
        QTreeWidgetItem *common = rowAt(view, {"Public Configurations", "Debug", "Common"});
        // The row is shown ticked, but a double click neither unticks it nor writes "Common" into
        // the stored list.
        shown.editor.doubleClicked(common);
        QCOMPARE(inherited(QStringLiteral("Debug")), QStringLiteral("B"));
    }

    // Rows follow the list of private configurations, and so does the result: "C;Gone;A" ticks A
    // and C and is written as "A;C". "Gone" gets no row and drops out; the "(None)" row adds
    // nothing to the value.
    void inheritedConfigurationEditor_data()
    {
        QTest::addColumn<QStringList>("privates");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("value");
        QTest::newRow("no private configuration") << QStringList() << "" << QStringList{"(None) -"} << "";
        QTest::newRow("checked as stored, unknown names dropped")
            << QStringList{"A", "B", "C"} << "C;Gone;A" << QStringList{"A [x]", "B [ ]", "C [x]"} << "A;C";
    }

    void inheritedConfigurationEditor()
    {
        QFETCH(QStringList, privates);
        QFETCH(QString, stored);
        QFETCH(QStringList, lines);
        QFETCH(QString, value);
        create(QStringLiteral("Debug"), ProjectSystem::PublicConfiguration);
        for (const QString &name : std::as_const(privates))
            create(name, ProjectSystem::PrivateConfiguration);
        // The value belongs to the solution in configuration "Debug"; the editor takes its two
        // labels from these.
        ProjectPropertyValue property(system(), system()->findPropertyClass(QStringLiteral("inherited_configurations")),
                                      QStringLiteral("Debug"), solution());
        QVERIFY(property.propertyClass());
        property.setPropertyValue(stored);
        // Starts without a value, so the rows come from setPropertyValue() alone.
        InheritedConfigurationEditor editor(nullptr, nullptr);
        editor.setPropertyValue(&property);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Inherited Configurations"));
        QCOMPARE(editor.solutionLabel()->text(), solution()->displayName());
        QCOMPARE(editor.configurationLabel()->text(), QStringLiteral("Debug"));
        QCOMPARE(rowLines(editor.configurationListView()), lines);
        QCOMPARE(editor.value(), value);
        // Without private configurations there is no row "B" to click.
        if (!privates.isEmpty()) {
            editor.doubleClicked(rowAt(editor.configurationListView(), {"B"}));
            QCOMPARE(editor.value(), QStringLiteral("A;B;C"));
            // Nothing is stored before OK.
            QCOMPARE(property.stringValue(), stored);
        }
        // Another kind of value leaves everything empty.
        SimplePropertyValue plain(property.propertyClass(), QStringLiteral("A"));
        editor.setPropertyValue(&plain);
        QVERIFY(!editor.element());
        QCOMPARE(editor.solutionLabel()->text(), QString());
        QCOMPARE(editor.configurationListView()->topLevelItemCount(), 0);
    }

    // After OK the main window rebuilds its chooser; the saved file holds
    // the configurations as made, read back by another XML reader.
    void savedSolution()
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        // Without python3 the saved file cannot be read back, so the test ends here.
        if (python.isEmpty())
            return;
        ShownEditor shown(solution());
        QVERIFY(shown.active());
        QTest::mouseClick(shown.editor.publicHeading()->button(TitleItemWithButtons::AddButton), Qt::LeftButton);
        QVERIFY(typeName(shown.editor, QStringLiteral("Debug")));
        QTest::mouseClick(shown.editor.privateHeading()->button(TitleItemWithButtons::AddButton), Qt::LeftButton);
        QVERIFY(typeName(shown.editor, QStringLiteral("Tracing")));
        QTest::mouseClick(shown.editor.privateHeading()->button(TitleItemWithButtons::AddButton), Qt::LeftButton);
        QVERIFY(typeName(shown.editor, QStringLiteral("Logging")));
        StudioListView *view = shown.editor.configurationListView();
        // Tracing is ticked before Logging, against the alphabet, so the saved text
        // "Tracing;Logging" can come just from the order of the ticks.
        shown.editor.doubleClicked(rowAt(view, {"Public Configurations", "Debug", "Tracing"}));
        shown.editor.doubleClicked(rowAt(view, {"Public Configurations", "Debug", "Logging"}));
        // init() does not reset this counter, so the check below compares against its present
        // value.
        const int changesBefore = m_host->changes;
        m_guiHost->chosenConfigurations.clear();
        // Makes Debug the current build configuration. The host records what the dialog sets after
        // OK, and exactly one "Debug" is expected.
        m_guiHost->buildConfigurationName = QStringLiteral("Debug");
        QPushButton *ok = shown.editor.findChild<QPushButton *>();
        QVERIFY(ok);
        // The configurations are already in the solution by now; OK closes the dialog and sends a
        // single change notice.
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(shown.editor.result(), int(QDialog::Accepted));
        QCOMPARE(m_host->changes, changesBefore + 1);
        QCOMPARE(m_guiHost->chosenConfigurations, QStringList{"Debug"});

        // Writes to the temporary copy that CorpusSolution made, so the corpus itself stays as it
        // is.
        QVERIFY(system()->saveSolution(solution(), false));
        // Prints one line per configuration directly below the root: name, "hidden" and inherited
        // list, with "-" for a missing attribute. A public configuration therefore shows "-" in
        // the second place.
        const QString script = QStringLiteral(
            "import sys, xml.etree.ElementTree as ET\n"
            "root = ET.parse(sys.argv[1]).getroot()\n"
            "for c in root.findall('configuration'):\n"
            "    print(c.get('Name'), c.get('hidden', '-'), c.get('inherited_configurations', '-'))\n");
        QProcess run;
        run.start(python, {QStringLiteral("-c"), script, system()->solutionFileName()});
        // Waits up to 30 seconds. The result is also false when python3 could not be started, so
        // the exit code is read just after a real run.
        QVERIFY(run.waitForFinished(30000));
        QCOMPARE(run.exitCode(), 0);
        QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // "Common" may have an element of its own that this test did not make. The space in the
        // prefix keeps longer names that begin with the same word.
        lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("Common ")); });
        // The file keeps the order of creation, so Tracing stands before Logging although the
        // dialog sorts them the other way.
        QCOMPARE(lines, (QStringList{"Debug - Tracing;Logging", "Tracing Yes -", "Logging Yes -"}));
    }
};

TESSARY_GUI_TEST_MAIN(TestConfigEditors)
#include "tst_configeditors.moc"
