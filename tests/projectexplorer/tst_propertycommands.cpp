// The Project window's property commands: which editor opens for a value
// (the table, and the dialogs themselves answered from a timer), editing a
// property row in place, the element's property dialog with its changes
// forgotten on request, stepping through property rows, favourites, the
// build configuration and size snapshots the main window sends, and the
// change notifications.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/propertycommandsfixture.h"

#include "project/projectpropertyvalue.h"
#include "project/propertyeditorchoice.h"
#include "properties/propertylistdialog.h"
#include "properties/stringeditor.h"
#include "settings/environment/environmentpropertyvalue.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QTest>

using namespace projecttreetest;
using namespace propertycommandstest;
using modalkeys::ModalKeys;

namespace {

// Passed to the chooser as a bare number. The table expects the file location editor for it, while
// the next number, 19, gets no editor.
constexpr int writtenFileType = 18;

// Answers a dialog by closing it and keeps its class name.
ModalKeys::Answer closeAndRecord(QStringList *classes)
{
    // The closure keeps only the pointer, so the caller's list must live until the dialog has been
    // answered.
    return [classes](QWidget *modal) {
        // The meta object names the real class of the dialog, whatever pointer type it is held by.
        // That is how the tests tell one editor from another derived from it.
        classes->append(QString::fromLatin1(modal->metaObject()->className()));
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    };
}

// The main window's own editor: a string editor with an object name of its own.
class OwnEditor : public StringEditor
{
    Q_OBJECT

public:
    // Q_OBJECT above gives this class a meta object of its own. Without it className() would
    // answer "StringEditor", and the rows that expect "OwnEditor" could not tell the two apart.
    OwnEditor(PropertyValue *value, QWidget *parent) : StringEditor(value, parent, "own_editor") {}
};

} // namespace

class TestPropertyCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init();
    void editorChoice_data();
    void editorChoice();
    void editorOpened_data();
    void editorOpened();
    void colourDialog_data();
    void colourDialog();
    void editPropertyRenewsTheRow_data();
    void editPropertyRenewsTheRow();
    void focusPropertiesForgetsChanges_data();
    void focusPropertiesForgetsChanges();
    void stepping_data();
    void stepping();
    void toggleFavorite();
    void buildConfigurationName_data();
    void buildConfigurationName();
    void snapshotCopiesKnownRecordsOnly();
    void notifications_data();
    void notifications();
    void perspectiveChecksViewPropertiesSilently();

private:
    // Goes through the settings object with the complete key. init() switches the question on, and
    // focusPropertiesForgetsChanges() sets it again for its row.
    void confirmReject(bool on)
    {
        // The key has no "Environment/" family in front.
        m_environment->settings()
            ->setting(QStringLiteral("Project Explorer/Confirm Reject Property Changes"))
            ->setValue(on);
    }
    // Outlives the fixtures, which borrow the raw pointer as locals of the test functions.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// Puts back what single tests change, such as the display number that stepping() raises to 2 and
// the grouping that toggleFavorite() switches on.
void TestPropertyCommands::init()
{
    m_environment->setNumber(QStringLiteral("Properties Display"), 1);
    m_environment->setFlag(QStringLiteral("Common Properties Display"), false);
    // An enumeration ("No", "Yes") stored as its index.
    m_environment->setNumber(QStringLiteral("Environment/Properties Windows/Favorites Grouped"), 0);
    m_environment->setList(QStringLiteral("Favorite Properties"), {});
    // These three displays decide whether a new build configuration makes rows stale, so
    // buildConfigurationName() must start with all of them off and switch on just the one its row
    // names.
    m_environment->setFlag(QStringLiteral("Show Output Files"), false);
    m_environment->setNumber(QStringLiteral("Dependencies Display"), 0);
    m_environment->setFlag(QStringLiteral("Statistics Display"), false);
    confirmReject(true);
}

// The editor of each property type, typed from the chooser's table.
void TestPropertyCommands::editorChoice_data()
{
    QTest::addColumn<int>("type");
    // True stands for choices written as value~~text, such as "0~~Off". It matters for Boolean and
    // Enumeration, which then get the extended editor.
    QTest::addColumn<bool>("displayTexts");
    QTest::addColumn<QString>("kind");
    // Standard layout built by the chooser, its macros panel, its stretch.
    QTest::addColumn<bool>("layout");
    // No row expects the macros panel, and the stretch goes along with the standard layout: the
    // two columns agree throughout.
    QTest::addColumn<bool>("macros");
    QTest::addColumn<bool>("stretch");
    QTest::newRow("Boolean") << int(PropertyClass::Boolean) << false << "EnumerationEditor" << true << false << true;
    QTest::newRow("Boolean ~~") << int(PropertyClass::Boolean) << true << "ExtendedEnumerationEditor" << false << false
                                << false;
    QTest::newRow("Enumeration") << int(PropertyClass::Enumeration) << false << "EnumerationEditor" << true << false
                                 << true;
    QTest::newRow("Enumeration ~~") << int(PropertyClass::Enumeration) << true << "ExtendedEnumerationEditor" << false
                                    << false << false;
    QTest::newRow("Integer") << int(PropertyClass::Integer) << false << "IntegerEditor" << true << false << true;
    QTest::newRow("IntegerRange") << int(PropertyClass::IntegerRange) << false << "IntegerEditor" << true << false
                                  << true;
    // A hexadecimal number is edited as text, unlike the other two integer types.
    QTest::newRow("IntegerHex") << int(PropertyClass::IntegerHex) << false << "StringEditor" << false << false << false;
    QTest::newRow("String") << int(PropertyClass::String) << false << "StringEditor" << false << false << false;
    QTest::newRow("CommandLine") << int(PropertyClass::CommandLine) << false << "StringEditor" << false << false
                                 << false;
    QTest::newRow("FileName") << int(PropertyClass::FileName) << false << "FileSystemLocationEditor" << false << false
                              << false;
    QTest::newRow("ProjFileName") << int(PropertyClass::ProjFileName) << false << "FileSystemLocationEditor" << false
                                  << false << false;
    QTest::newRow("DirPath") << int(PropertyClass::DirPath) << false << "FileSystemLocationEditor" << false << false
                             << false;
    QTest::newRow("type 18") << writtenFileType << false << "FileSystemLocationEditor" << false << false << false;
    QTest::newRow("StringList") << int(PropertyClass::StringList) << false << "StringListPropertyEditor" << false
                                << false << false;
    // The JavaScript editor lays itself out (no macros panel, no stretch).
    QTest::newRow("JavaScript") << int(PropertyClass::JavaScript) << false << "JavaScriptPropertyEditor" << false
                                << false << false;
    QTest::newRow("COMPort") << int(PropertyClass::COMPort) << false << "COMPortEditor" << true << false << true;
    QTest::newRow("Color") << int(PropertyClass::Color) << false << "ColorDialog" << false << false << false;
    QTest::newRow("Font") << int(PropertyClass::Font) << false << "FontDialog" << false << false << false;
    QTest::newRow("FixedPitchFont") << int(PropertyClass::FixedPitchFont) << false << "FontDialog" << false << false
                                    << false;
    // These two types have no editor of their own; the host's own editor can still supply one, as
    // editorOpened_data() shows for Custom.
    QTest::newRow("DirPathList") << int(PropertyClass::DirPathList) << false << "None" << false << false << false;
    QTest::newRow("Custom") << int(PropertyClass::Custom) << false << "None" << false << false << false;
    // One number past the known types and one below zero: both must end at "None" and not at a
    // neighbour's editor.
    QTest::newRow("unknown type") << 19 << false << "None" << false << false << false;
    QTest::newRow("negative type") << -1 << false << "None" << false << false << false;
}

void TestPropertyCommands::editorChoice()
{
    QFETCH(int, type);
    QFETCH(bool, displayTexts);
    QFETCH(QString, kind);
    QFETCH(bool, layout);
    QFETCH(bool, macros);
    QFETCH(bool, stretch);
    // The type goes in as an int, so numbers without an enumerator can be tried too. No window or
    // dialog is involved.
    const PropertyEditorChoice choice = propertyEditorChoice(type, displayTexts);
    // Compared by name, so that a failure prints the editor's name and not a number.
    QCOMPARE(propertyEditorKindName(choice.kind), kind);
    QCOMPARE(choice.standardLayout, layout);
    QCOMPARE(choice.showMacros, macros);
    QCOMPARE(choice.addStretch, stretch);
    // Worked out from the type instead of a column. Font and FixedPitchFont share one dialog kind,
    // and this flag is all that separates them.
    QCOMPARE(choice.fixedPitchOnly, type == int(PropertyClass::FixedPitchFont));
}

// The dialog that really opens, closed from a timer: its class, and that a
// closed or missing dialog leaves the value as it was.
void TestPropertyCommands::editorOpened_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<bool>("own");
    // The class names expected in opening order; an empty list means that no dialog may open.
    QTest::addColumn<QStringList>("opened");
    QTest::newRow("plain Boolean choices")
        << int(PropertyClass::Boolean) << QStringList{"No", "Yes"} << false << QStringList{"EnumerationEditor"};
    QTest::newRow("~~ choices") << int(PropertyClass::Enumeration) << QStringList{"0~~Off", "1~~On"} << false
                                << QStringList{"ExtendedEnumerationEditor"};
    // Types whose editor kind is "None" return at once, with the same results as a dialog that was
    // closed.
    QTest::newRow("DirPathList") << int(PropertyClass::DirPathList) << QStringList() << false << QStringList();
    QTest::newRow("Custom") << int(PropertyClass::Custom) << QStringList() << false << QStringList();
    // The main window's own editor comes before the type's.
    QTest::newRow("own editor first") << int(PropertyClass::Boolean) << QStringList{"No", "Yes"} << true
                                      << QStringList{"OwnEditor"};
    QTest::newRow("own editor for Custom") << int(PropertyClass::Custom) << QStringList() << true
                                           << QStringList{"OwnEditor"};
}

void TestPropertyCommands::editorOpened()
{
    QFETCH(int, type);
    QFETCH(QStringList, choices);
    QFETCH(bool, own);
    QFETCH(QStringList, opened);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    // Installed on the host only for the rows that want it. The function hands over the new editor
    // as a unique_ptr, so whoever called it owns the editor.
    if (own) {
        f.host.ownEditor = [](PropertyValue *value, QWidget *parent) -> std::unique_ptr<PropertyEditor> {
            return std::make_unique<OwnEditor>(value, parent);
        };
    }
    // Declared ahead of the value, which keeps a pointer to it, so the definition is destroyed
    // after the value.
    PropertyClass definition(QStringLiteral("test_choice"), PropertyClass::Type(type), choices,
                             QStringLiteral("General"), QStringLiteral("Test"), QStringLiteral("Choice"),
                             QStringLiteral("A test property."), QString(), 0, 0);
    // The second choice, or "kept" when there is none: {"No", "Yes"} gives "Yes", an empty list
    // gives "kept". The last check uses the same expression.
    SimplePropertyValue value(&definition, choices.value(1, QStringLiteral("kept")));
    QStringList classes;
    QList<ModalKeys::Answer> answers;
    // Where no dialog is expected the list of answers stays empty, and unexpected() has to remain
    // 0.
    if (!opened.isEmpty())
        answers.append(closeAndRecord(&classes));
    ModalKeys keys(answers);
    // Both outputs start with the opposite of what is expected. The checks pass only if the call
    // itself clears the text and resets the flag, even when no dialog opened.
    QString text = QStringLiteral("before");
    bool accepted = true;
    window->runPropertyEditor(&value, text, accepted);
    QCOMPARE(classes, opened);
    QCOMPARE(keys.unexpected(), 0);
    QVERIFY(!accepted);
    QVERIFY(text.isEmpty());
    // The editor's answer comes back through the text argument; the property value itself must not
    // have been written.
    QCOMPARE(value.propertyValue(), choices.value(1, QStringLiteral("kept")));
}

// A colour property goes through the colour dialog; its answer comes back
// as the colour's text form.
void TestPropertyCommands::colourDialog_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QColor>("chosen");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("text");
    // The answer has the form #rrggbb in lower case: the parts 0x12, 0x34 and 0xab become
    // "#1234ab".
    QTest::newRow("opaque colour") << "#ff0000" << QColor(0x12, 0x34, 0xab) << true << "#1234ab";
    // "Automatic" is a word and no colour code, so the dialog has to open for it all the same and
    // return the chosen colour.
    QTest::newRow("from Automatic") << "Automatic" << QColor(0x00, 0x80, 0x00) << true << "#008000";
    // Cancelling gives back an empty text, not the colour the property had.
    QTest::newRow("cancelled") << "#ff0000" << QColor(0x12, 0x34, 0xab) << false << "";
}

void TestPropertyCommands::colourDialog()
{
    QFETCH(QString, current);
    QFETCH(QColor, chosen);
    QFETCH(bool, accept);
    QFETCH(QString, text);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    PropertyClass definition(QStringLiteral("test_colour"), PropertyClass::Color, QStringLiteral("General"),
                             QStringLiteral("Test"), QStringLiteral("Marker Colour"), QStringLiteral("A colour."),
                             QString(), 0);
    SimplePropertyValue value(&definition, current);
    QString caption;
    QColor shown;
    // Runs while runPropertyEditor() is waiting for the dialog. It captures by reference, so
    // caption and shown are filled in before that call returns.
    ModalKeys keys({[&](QWidget *modal) {
        auto *dialog = qobject_cast<QColorDialog *>(modal);
        // QVERIFY returns from the function it stands in, here the lambda. A wrong dialog
        // therefore records a failure without ending the test function itself.
        QVERIFY(dialog);
        caption = dialog->windowTitle();
        shown = dialog->currentColor();
        // The colour is chosen in the cancelled row too, which shows that a rejected choice is
        // really thrown away.
        dialog->setCurrentColor(chosen);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    }});
    QString result;
    bool accepted = false;
    window->runPropertyEditor(&value, result, accepted);
    // Without this check a call that never opened a dialog could pass the cancelled row, since
    // that one expects false and an empty text.
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(caption, QStringLiteral("Marker Colour"));
    // Only a start value in # form can be compared with the colour first shown; what the dialog
    // shows for "Automatic" is left open.
    if (current.startsWith(QLatin1Char('#')))
        QCOMPARE(shown, QColor(current));
    QCOMPARE(accepted, accept);
    QCOMPARE(result, text);
}

// Editing a property row: the element's own value and the row's text
// follow an accepted editor; a closed one changes neither.
void TestPropertyCommands::editPropertyRenewsTheRow_data()
{
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<bool>("accept");
    // The rows are made again while the editor is open (a refresh that
    // deletes the row and its value).
    QTest::addColumn<bool>("rebuild");
    QTest::newRow("Common accepted") << "Common" << true << false;
    QTest::newRow("Debug accepted") << "Debug" << true << false;
    QTest::newRow("Common closed") << "Common" << false << false;
    QTest::newRow("rows rebuilt while open") << "Debug" << true << true;
    QTest::newRow("rows rebuilt, closed") << "Common" << false << true;
}

void TestPropertyCommands::editPropertyRenewsTheRow()
{
    QFETCH(QString, configuration);
    QFETCH(bool, accept);
    QFETCH(bool, rebuild);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
    // The value is put in the row's configuration before the tree is built. Reading it back later
    // from the same configuration shows that the edit landed there and not in another one.
    f.tree().set(project, configuration, QStringLiteral("test_text"), QStringLiteral("old"));
    f.build();
    // Makes the property rows at once, so the search below can find one.
    window->refreshProperties(window->itemOf(project));
    ProjectItem *row = nullptr;
    // Stops at the first property row. The cast gives null for items of another class, so the
    // pointer is tested before use.
    for (QTreeWidgetItemIterator it(window->listView()); *it && !row; ++it) {
        auto *item = dynamic_cast<ProjectItem *>(*it);
        if (item && item->isProperty())
            row = item;
    }
    QVERIFY(row);
    // The row's text is the property's title and its value; the configuration does not show in it.
    QCOMPARE(row->text(0), QStringLiteral("Test: old"));
    // editProperty() takes no argument and works on the current row.
    window->listView()->setCurrentItem(row);
    ModalKeys keys({[&](QWidget *modal) {
        auto *editor = qobject_cast<StringEditor *>(modal);
        QVERIFY(editor && editor->lineEdit());
        editor->lineEdit()->setText(QStringLiteral("new"));
        // Deletes the row and the value the editor was opened for, while editProperty() is still
        // waiting. After the dialog returns the window must not touch either, and the test no
        // longer uses its own row pointer.
        if (rebuild)
            window->refreshProperties(window->itemOf(project));
        // The cast goes to the base class, where accept() and reject() are public. They are
        // virtual, so an editor's own version still runs.
        if (accept)
            static_cast<QDialog *>(modal)->accept();
        else
            static_cast<QDialog *>(modal)->reject();
    }});
    window->editProperty();
    QCOMPARE(keys.answered(), 1);
    const QString expected = accept ? QStringLiteral("new") : QStringLiteral("old");
    // Compared in the model first: an accepted edit has to be stored even in the row where the
    // list was rebuilt meanwhile.
    QCOMPARE(f.own(project, QStringLiteral("test_text"), configuration), expected);
    // Collected afresh, because the earlier pointer may be dangling. Comparing the whole list also
    // catches a leftover or doubled row: after an accepted edit it must be exactly "Test: new".
    QStringList rows;
    for (QTreeWidgetItemIterator it(window->listView()); *it; ++it) {
        auto *item = dynamic_cast<ProjectItem *>(*it);
        if (item && item->isProperty())
            rows.append(item->text(0));
    }
    QCOMPARE(rows, QStringList{QStringLiteral("Test: ") + expected});
}

// Cancelling the property dialog after a change made while it was open.
void TestPropertyCommands::focusPropertiesForgetsChanges_data()
{
    QTest::addColumn<bool>("acceptDialog");
    QTest::addColumn<bool>("confirm");
    // 0: no box expected; else the key that answers it.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("value");
    // Of the three answers to the question only Yes undoes the change; No and Escape leave it in
    // place although the dialog was cancelled.
    QTest::newRow("Yes forgets") << false << true << int(Qt::Key_Y) << "old";
    QTest::newRow("No keeps") << false << true << int(Qt::Key_N) << "changed";
    QTest::newRow("Escape keeps") << false << true << int(Qt::Key_Escape) << "changed";
    // With the question switched off, cancelling forgets at once, as if Yes had been given.
    QTest::newRow("confirmation off forgets") << false << false << 0 << "old";
    // An accepted dialog raises no question, even with confirmation on.
    QTest::newRow("accepted keeps") << true << true << 0 << "changed";
}

void TestPropertyCommands::focusPropertiesForgetsChanges()
{
    QFETCH(bool, acceptDialog);
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(QString, value);
    // Overrides the value init() has just set, before the window is made.
    confirmReject(confirm);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
    f.tree().set(project, QStringLiteral("Common"), QStringLiteral("test_text"), QStringLiteral("old"));
    f.build();
    // A change made before the dialog opens is not the dialog's to forget.
    f.system().setTrackChanges(true);
    const PropertyClass *definition = f.system().findPropertyClass(QStringLiteral("test_text"));
    f.system().setPropertyValue(project, definition, QStringLiteral("Debug"), QStringLiteral("earlier"));
    // A short pause puts some time between the earlier change and the opening of the dialog.
    QTest::qWait(5);
    window->listView()->setCurrentItem(window->itemOf(project));
    // Building the tree may have left this flag set. Cleared here, it shows at the end whether
    // focusProperties() asked for a refresh.
    window->clearRefreshFlags(window->itemOf(project), RefreshProperties);
    QString dialogElement;
    // The change is made from inside the answer, when the dialog is already open, so it counts as
    // one made during the dialog.
    QList<ModalKeys::Answer> answers{[&](QWidget *modal) {
        auto *dialog = qobject_cast<PropertyListDialog *>(modal);
        QVERIFY(dialog);
        dialogElement = dialog->element()->displayName();
        f.system().setPropertyValue(project, definition, QStringLiteral("Common"), QStringLiteral("changed"));
        if (acceptDialog)
            dialog->accept();
        else
            dialog->reject();
    }};
    // The second answer is for the question that follows the rejected dialog. 0 adds none, and
    // then the property dialog must be the only modal window.
    if (answer)
        answers.append(ModalKeys::key(Qt::Key(answer)));
    ModalKeys keys(answers);
    window->focusProperties();
    QCOMPARE(dialogElement, QStringLiteral("P"));
    // Two answers are used up when the question appears and one when it does not, so a missing
    // question fails here.
    QCOMPARE(keys.answered(), answers.size());
    QCOMPARE(keys.unexpected(), 0);
    QCOMPARE(keys.texts, answer ? QStringList{"Are you sure you wish to forget changes?"} : QStringList());
    QCOMPARE(f.own(project, QStringLiteral("test_text"), QStringLiteral("Common")), value);
    // Holds for all rows: even when changes are forgotten, the one made before the dialog opened
    // must survive.
    QCOMPARE(f.own(project, QStringLiteral("test_text"), QStringLiteral("Debug")), QStringLiteral("earlier"));
    // A refresh follows when the dialog was accepted or the change was undone. After Yes the value
    // is "old", so this is true; after No it is "changed" with a cancelled dialog, so this is
    // false, no refresh is queued and the packages are not checked.
    const bool refreshed = value == QLatin1String("old") || acceptDialog;
    QCOMPARE(window->itemOf(project)->hasRefreshFlags(RefreshProperties), refreshed);
    QCOMPARE(f.host.packageChecks, refreshed ? 1 : 0);
}

// Two projects with property rows in closed branches: A (a, b), B (c).
void TestPropertyCommands::stepping_data()
{
    // Rows are named by a key: elements by their display name, property rows by their value. Case
    // tells them apart, so "A" is the project and "a" its first property. An empty text means no
    // current row.
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("next");
    QTest::addColumn<QString>("reached");
    QTest::addColumn<QString>("message");
    QTest::newRow("next from a project") << "A" << true << "a" << "";
    QTest::newRow("next into the next project") << "b" << true << "c" << "";
    // At either end the current row stays where it is and the main window gets the message.
    QTest::newRow("next after the last") << "c" << true << "c" << "No more properties";
    QTest::newRow("next without a current row") << "" << true << "" << "No more properties";
    QTest::newRow("previous from the second project") << "B" << false << "b" << "";
    QTest::newRow("previous from the first property") << "a" << false << "a" << "No previous properties";
    QTest::newRow("previous from the top") << "S" << false << "S" << "No previous properties";
    // The two directions differ without a current row: previous starts from the end and reaches
    // "c", while next finds nothing and reports it.
    QTest::newRow("previous without a current row") << "" << false << "c" << "";
}

void TestPropertyCommands::stepping()
{
    QFETCH(QString, start);
    QFETCH(bool, next);
    QFETCH(QString, reached);
    QFETCH(QString, message);
    m_environment->setNumber(QStringLiteral("Properties Display"), 2);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *a = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("A"));
    ProjectElement *b = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("B"));
    // Many files make the tree taller than the window.
    for (int i = 0; i < 40; ++i)
        f.addFile(a, QStringLiteral("file%1.c").arg(i, 2, 10, QLatin1Char('0')));
    // One property set in two configurations gives project A two rows, "a" and "b".
    f.tree().set(a, QStringLiteral("Common"), QStringLiteral("test_text"), QStringLiteral("a"));
    f.tree().set(a, QStringLiteral("Debug"), QStringLiteral("test_text"), QStringLiteral("b"));
    f.tree().set(b, QStringLiteral("Common"), QStringLiteral("test_text"), QStringLiteral("c"));
    f.build();
    window->refreshProperties(window->itemOf(a));
    window->refreshProperties(window->itemOf(b));
    // The window is kept small, shown and waited for because the check at the end needs real
    // positions in the viewport.
    window->resize(300, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTx::ListView *view = window->listView();
    // All branches are closed before the step, so reaching a property row means that its branch
    // was opened by the step.
    view->collapseAll();
    QHash<QString, ProjectItem *> rows;
    for (QTreeWidgetItemIterator it(view); *it; ++it) {
        auto *row = dynamic_cast<ProjectItem *>(*it);
        // Property rows are tested first. File rows are left out of the hash, as no step in the
        // table starts from one or ends at one.
        if (row && row->isProperty())
            rows.insert(row->propertyValue()->propertyValue(), row);
        else if (row && row->element() && !row->isFile())
            rows.insert(row->element()->displayName(), row);
    }
    // The solution, two projects and three property rows: S, A, B, a, b and c. Another count would
    // mean that two rows shared a key or one was never made.
    QCOMPARE(rows.size(), 6);
    // A null item leaves the list without a current row.
    view->setCurrentItem(start.isEmpty() ? nullptr : rows.value(start));
    if (next)
        window->nextProperty();
    else
        window->previousProperty();
    QCOMPARE(f.host.messages, message.isEmpty() ? QStringList() : QStringList{message});
    ProjectItem *current = window->currentItem();
    // value() would answer null for a key that is missing, the same as the expectation for no row;
    // the count above rules that out for the names used here.
    QCOMPARE(current, reached.isEmpty() ? nullptr : rows.value(reached));
    if (message.isEmpty()) {
        // Selected and scrolled to, its closed branch opened.
        QVERIFY(current->isSelected());
        // For a row in a closed branch Qt returns an invalid rectangle, which intersects nothing.
        // One check thus covers both the opened branch and the scrolling.
        QVERIFY(view->viewport()->rect().intersects(view->visualItemRect(current)));
    }
}

// While favourites are not grouped a row is no favourite, so its key goes
// in again; grouped, one toggle takes every copy out.
void TestPropertyCommands::toggleFavorite()
{
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
    f.tree().set(project, QStringLiteral("Common"), QStringLiteral("test_text"), QStringLiteral("v"));
    f.build();
    window->refreshProperties(window->itemOf(project));
    // The project has no files, so its first child is the property row.
    auto *row = dynamic_cast<ProjectItem *>(window->itemOf(project)->child(0));
    QVERIFY(row && row->isProperty());
    // Reads the setting anew on each call, so the checks see what was stored and not an earlier
    // copy.
    const auto favourites = [this] { return m_environment->setting(QStringLiteral("Favorite Properties"))->listValue(); };
    // Without a property row nothing changes.
    window->listView()->setCurrentItem(window->itemOf(project));
    window->toggleFavorite();
    QCOMPARE(favourites(), QStringList());
    window->listView()->setCurrentItem(row);
    window->toggleFavorite();
    window->toggleFavorite();
    // Two toggles while ungrouped store the key twice.
    QCOMPARE(favourites(), (QStringList{"test_text", "test_text"}));
    m_environment->setNumber(QStringLiteral("Environment/Properties Windows/Favorites Grouped"), 1);
    // Starts the grouped half with a known mix: another key in front and two copies of this one.
    m_environment->setList(QStringLiteral("Favorite Properties"), {"other", "test_text", "test_text"});
    window->toggleFavorite();
    // One toggle removes both copies and leaves the other key alone. The next one adds the key
    // again, at the end of the list.
    QCOMPARE(favourites(), QStringList{"other"});
    window->toggleFavorite();
    QCOMPARE(favourites(), (QStringList{"other", "test_text"}));
}

void TestPropertyCommands::buildConfigurationName_data()
{
    QTest::addColumn<QString>("name");
    // The display that is switched on for the row. Empty means none of them is, and then nothing
    // on show depends on the configuration.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("stale");
    QTest::newRow("same name") << "Debug" << "Show Output Files" << false;
    QTest::newRow("new name, output files") << "Release" << "Show Output Files" << true;
    QTest::newRow("new name, dependencies") << "Release" << "Dependencies Display" << true;
    QTest::newRow("new name, sizes") << "Release" << "Statistics Display" << true;
    QTest::newRow("new name, nothing shown") << "Release" << "" << false;
}

void TestPropertyCommands::buildConfigurationName()
{
    QFETCH(QString, name);
    QFETCH(QString, setting);
    QFETCH(bool, stale);
    // This display is stored as a number, the other two as flags, hence the two setters.
    if (setting == QLatin1String("Dependencies Display"))
        m_environment->setNumber(setting, 1);
    else if (!setting.isEmpty())
        m_environment->setFlag(setting, true);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("a.c"));
    f.build();
    // Gives the window a known name first, so that the row with "Debug" repeats it and the others
    // bring a real change.
    window->setBuildConfigurationName(QStringLiteral("Debug"));
    // Clears what building and the first name may have queued, so the flags seen at the end belong
    // to the second call.
    for (ProjectElement *element : {f.tree().solution, project, file})
        window->clearRefreshFlags(window->itemOf(element), RefreshOutputs);
    window->listView()->setCurrentItem(window->itemOf(file));
    // Emptied so that a write by the second call shows: after "Release" it is the current file,
    // after a repeated "Debug" it is still null.
    f.host.toolsElement = nullptr;
    window->setBuildConfigurationName(name);
    QCOMPARE(window->state().buildConfigurationName, name);
    // The refresh sets the tools' target again; the same name does nothing.
    QCOMPARE(f.host.toolsElement, name == QLatin1String("Debug") ? nullptr : file);
    // The solution, the project and the file are checked alike: a changed name makes the outputs
    // stale at all levels or at none.
    for (ProjectElement *element : {f.tree().solution, project, file})
        QCOMPARE(window->itemOf(element)->hasRefreshFlags(RefreshOutputs), stale);
}

void TestPropertyCommands::snapshotCopiesKnownRecordsOnly()
{
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *known = f.addFile(project, QStringLiteral("a.c"));
    ProjectElement *unknown = f.addFile(project, QStringLiteral("b.c"));
    f.build();
    ProjectItem *knownRow = window->itemOf(known);
    ProjectItem *unknownRow = window->itemOf(unknown);
    // The arguments are code, data and read-only data, in the order the checks below read them.
    unknownRow->setStatistics(1, 2, 3);
    // Gives this row a known previous record of 1, 2 and 3 that the second snapshot could wrongly
    // replace.
    window->snapshotAllStatistics();
    // A new object file makes the current sizes unknown again.
    unknownRow->setObjectFile(QStringLiteral("/nonexistent/b.o"));
    // Only this row has current sizes when the second snapshot is taken.
    knownRow->setStatistics(10, 20, 30);
    window->snapshotAllStatistics();
    QCOMPARE(knownRow->previousStatistics().state, int(ItemStatistics::Known));
    QCOMPARE(knownRow->previousStatistics().code, 10);
    QCOMPARE(knownRow->previousStatistics().data, 20);
    QCOMPARE(knownRow->previousStatistics().readOnlyData, 30);
    QCOMPARE(unknownRow->currentStatistics().state, int(ItemStatistics::Unknown));
    // The unknown current record was not copied over the older one: the previous state is still
    // Known and its code size still 1.
    QCOMPARE(unknownRow->previousStatistics().state, int(ItemStatistics::Known));
    QCOMPARE(unknownRow->previousStatistics().code, 1);
}

// The solution model's notifications: which queue the element's row for a
// properties refresh, renew the file texts below it and check the packages.
void TestPropertyCommands::notifications_data()
{
    // The name selects which of the window's three notification methods the test calls.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<bool>("texts");
    QTest::addColumn<int>("checks");
    QTest::newRow("propertyChanged") << "propertyChanged" << true << true << 0;
    // The only one of the three that queues no properties refresh; it just renews the file texts.
    QTest::newRow("projectChanged") << "projectChanged" << false << true << 0;
    // The only one that checks the packages, and it leaves the file texts as they were.
    QTest::newRow("projectPropertiesChanged") << "projectPropertiesChanged" << true << false << 1;
}

void TestPropertyCommands::notifications()
{
    QFETCH(QString, slot);
    QFETCH(bool, queued);
    QFETCH(bool, texts);
    QFETCH(int, checks);
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.add(f.tree().solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = f.add(project, QStringLiteral("folder"), QStringLiteral("F"));
    ProjectElement *inFolder = f.addFile(folder, QStringLiteral("a.c"));
    ProjectElement *direct = f.addFile(project, QStringLiteral("b.c"));
    f.build();
    // Building may have set the flag, so it is cleared and only the notification can set it again.
    window->clearRefreshFlags(window->itemOf(project), RefreshProperties);
    // The names change in the model after the rows were made, so the rows go on showing "a.c" and
    // "b.c" until a notification renews them.
    inFolder->setFileName(QStringLiteral("a2.c"));
    direct->setFileName(QStringLiteral("b2.c"));
    const PropertyClass *definition = f.system().findPropertyClass(QStringLiteral("test_text"));
    if (slot == QLatin1String("propertyChanged"))
        window->propertyChanged(project, QStringLiteral("Debug"), definition);
    else if (slot == QLatin1String("projectChanged"))
        window->projectChanged(project);
    else
        window->projectPropertiesChanged(project);
    QCOMPARE(window->itemOf(project)->hasRefreshFlags(RefreshProperties), queued);
    // One file lies in a folder and one directly in the project, so renewing the texts has to
    // reach below the first level.
    QCOMPARE(window->itemOf(inFolder)->text(0), texts ? QStringLiteral("a2.c") : QStringLiteral("a.c"));
    QCOMPARE(window->itemOf(direct)->text(0), texts ? QStringLiteral("b2.c") : QStringLiteral("b.c"));
    QCOMPARE(f.host.packageChecks, checks);
    // An element without a row: nothing queued, the packages still checked.
    auto detached = f.system().createElement(QStringLiteral("project"));
    window->projectPropertiesChanged(detached.get());
    window->propertyChanged(detached.get(), QStringLiteral("Debug"), definition);
    window->projectChanged(detached.get());
    // All three notifications were sent, but only projectPropertiesChanged() checks the packages.
    // The count therefore rises by one in any row, for example from 1 to 2 in the last.
    QCOMPARE(f.host.packageChecks, checks + 1);
}

void TestPropertyCommands::perspectiveChecksViewPropertiesSilently()
{
    Fixture f(m_environment.get());
    ProjectWindow *window = f.make();
    QAction *command = f.host.command(QStringLiteral("ViewProperties"));
    // Only a checkable action can be checked, so the host's command is made one before the
    // perspective changes.
    command->setCheckable(true);
    int toggles = 0;
    // toggled is emitted on any real change of the check state. A count of 0 after two changes
    // shows that they were made without announcing them, so nothing connected to the command runs.
    connect(command, &QAction::toggled, this, [&toggles] { ++toggles; });
    window->setPerspective(QStringLiteral("Properties"));
    QVERIFY(command->isChecked());
    window->setPerspective(QStringLiteral("Standard"));
    QVERIFY(!command->isChecked());
    QCOMPARE(toggles, 0);
    // Blocking must end with the call; left on, later toggles by the user would go unnoticed too.
    QVERIFY(!command->signalsBlocked());
}

TESSARY_GUI_TEST_MAIN(TestPropertyCommands)
#include "tst_propertycommands.moc"
