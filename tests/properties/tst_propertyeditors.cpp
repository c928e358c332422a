// Property editor dialogs: the factory's choice per type code (run modally
// and answered from the event loop), the base layout (title, element rows,
// macros panel, geometry names, reopening at the closed geometry) and each
// single-value editor's text round trip.

#include "project/projectelement.h"
#include "project/projectpropertyvalue.h"
#include "properties/enumerationeditor.h"
#include "properties/floatingpointformateditor.h"
#include "properties/propertyeditor.h"
#include "properties/propertyeditorfactory.h"
#include "properties/propertylistview.h"
#include "properties/propertylistviewitem.h"
#include "properties/stringeditor.h"
#include "properties/stringlistpropertyeditor.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "support/gui/guihost.h"
#include "tests/guitest.h"
#include "tests/properties/propertytest.h"
#include "widgets/controls/disclosurewidget.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/filesystemlocationselectorcombobox.h"
#include "widgets/inputs/pathlistedit.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/inputs/targetselectionwidget.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QColorDialog>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

using propertytest::CorpusSolution;

namespace {

// Passed as a bare integer rather than as a named enumerator; definitionOf casts it to
// PropertyClass::Type. The factory table expects this code to open the same file system editor as
// FileName does.
constexpr int writtenFileType = 18;

// Answers the next modal dialog after `act` has worked on it.
class ActingAnswer : public guitest::ModalAnswer
{
public:
    ActingAnswer(int button, std::function<void(QWidget *)> act) : guitest::ModalAnswer(button), m_act(std::move(act)) {}
    QString className() const { return m_className; }

protected:
    // The class name is copied while the dialog is alive, and before `act` runs, so it is kept
    // even if `act` closes the dialog. If no dialog ever opens, the name stays empty, and tests
    // use that as proof that no editor was offered.
    void record(QWidget *modal) override
    {
        m_className = QString::fromLatin1(modal->metaObject()->className());
        if (m_act)
            m_act(modal);
    }

private:
    std::function<void(QWidget *)> m_act;
    QString m_className;
};

// A definition with the short title "Thing" and the description "Thing help".
std::unique_ptr<PropertyClass> definitionOf(int type, const QString &key = QStringLiteral("thing"))
{
    return std::make_unique<PropertyClass>(key, PropertyClass::Type(type), QStringLiteral("Page"),
                                           QStringLiteral("Group"), QStringLiteral("Thing"),
                                           QStringLiteral("Thing help"), QString(), 0);
}

// The main window's answer: its own editors by property, without a project
// system.
class StandardTableHost : public PropertyEditorHost
{
public:
    StandardTableHost() { setPropertyEditorHost(this); }
    ~StandardTableHost() override { setPropertyEditorHost(nullptr); }

    std::unique_ptr<PropertyEditor> createPropertyEditor(PropertyValue *value, QWidget *parent) override
    {
        // The null project system limits the standard table to the floating-point format editor,
        // as standardTableByKey checks. Other values get no editor here and fall through to the
        // choice by type.
        return createStandardPropertyEditor(value, parent, nullptr);
    }
};

// Text and acceptance are kept apart because a cancelled dialog may still fill in the text. A test
// that looked at the text alone could not tell OK from Cancel.
struct EditResult
{
    QString text;
    bool accepted = false;
};

// Runs the whole modal edit and returns once the dialog has closed, or at once if the property has
// no editor. It does not store the result: the value keeps its old text, and whoever called
// decides what to do with the new one.
EditResult edit(PropertyValue *value)
{
    EditResult result;
    editPropertyValue(value, &result.text, &result.accepted);
    return result;
}

// The grid of a laid-out editor.
QGridLayout *gridOf(PropertyEditor *editor)
{
    const auto *column = qobject_cast<QVBoxLayout *>(editor->mainFrame()->layout());
    return column ? qobject_cast<QGridLayout *>(column->itemAt(0)->layout()) : nullptr;
}

// An empty cell and a cell holding something other than a label both give an empty string, so
// compare against real text. A test that needs an empty cell should ask the grid directly, as
// serialPortHasNoLabel does.
QString labelAt(QGridLayout *grid, int row, int column)
{
    QLayoutItem *item = grid->itemAtPosition(row, column);
    const auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// The name is the key of the setting under which the dialog keeps its geometry, or empty if the
// dialog has no such setting.
QString geometryName(const StudioDialog &dialog)
{
    return dialog.geometryValue() ? dialog.geometryValue()->propertyClass()->name() : QString();
}

} // namespace

// Qt Test calls the private slots in order of declaration and feeds each slot from the one of the
// same name ending in _data. The settings and the solution are built once and shared, so a test
// that changes a project element has to put it back for those that follow.
class TestPropertyEditors : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<propertytest::Settings> m_settings;
    std::unique_ptr<CorpusSolution> m_corpus;

private Q_SLOTS:
    void initTestCase()
    {
        // The settings come up before the solution is loaded and are released after it in
        // cleanupTestCase. A failed check here makes Qt Test skip the test functions, so they can
        // use both pointers without testing them.
        m_settings = std::make_unique<propertytest::Settings>();
        QVERIFY(m_settings->isValid());
        m_corpus = std::make_unique<CorpusSolution>();
        QVERIFY2(m_corpus->failure().isEmpty(), qPrintable(m_corpus->failure()));
    }

    void cleanupTestCase()
    {
        // Explicit resets fix the order, solution first and then settings. Left to the member
        // destructors they would go only when the test object itself is destroyed.
        m_corpus.reset();
        m_settings.reset();
    }

    // An empty dialog name means that no modal dialog may open for the type, as for DirPathList
    // and Custom. Non-empty display texts turn the row into an enumeration with grouped choices,
    // which must select the extended editor instead of the plain one.
    void factoryByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("displayTexts");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Boolean") << int(PropertyClass::Boolean) << QStringList() << "EnumerationEditor";
        QTest::newRow("Integer") << int(PropertyClass::Integer) << QStringList() << "IntegerEditor";
        QTest::newRow("IntegerHex") << int(PropertyClass::IntegerHex) << QStringList() << "StringEditor";
        QTest::newRow("IntegerRange") << int(PropertyClass::IntegerRange) << QStringList() << "IntegerEditor";
        QTest::newRow("String") << int(PropertyClass::String) << QStringList() << "StringEditor";
        QTest::newRow("FileName") << int(PropertyClass::FileName) << QStringList() << "FileSystemLocationEditor";
        QTest::newRow("ProjFileName") << int(PropertyClass::ProjFileName) << QStringList()
                                      << "FileSystemLocationEditor";
        QTest::newRow("StringList") << int(PropertyClass::StringList) << QStringList()
                                    << "StringListPropertyEditor";
        QTest::newRow("DirPath") << int(PropertyClass::DirPath) << QStringList() << "FileSystemLocationEditor";
        QTest::newRow("DirPathList") << int(PropertyClass::DirPathList) << QStringList() << "";
        QTest::newRow("Enumeration") << int(PropertyClass::Enumeration) << QStringList() << "EnumerationEditor";
        QTest::newRow("grouped Enumeration") << int(PropertyClass::Enumeration) << QStringList{"Fast", "Slow"}
                                             << "ExtendedEnumerationEditor";
        QTest::newRow("Color") << int(PropertyClass::Color) << QStringList() << "QColorDialog";
        QTest::newRow("Font") << int(PropertyClass::Font) << QStringList() << "FontDialog";
        QTest::newRow("FixedPitchFont") << int(PropertyClass::FixedPitchFont) << QStringList() << "FontDialog";
        QTest::newRow("Custom") << int(PropertyClass::Custom) << QStringList() << "";
        QTest::newRow("JavaScript") << int(PropertyClass::JavaScript) << QStringList()
                                    << "JavaScriptPropertyEditor";
        QTest::newRow("CommandLine") << int(PropertyClass::CommandLine) << QStringList() << "StringEditor";
        QTest::newRow("COMPort") << int(PropertyClass::COMPort) << QStringList() << "COMPortEditor";
        QTest::newRow("written file") << writtenFileType << QStringList() << "FileSystemLocationEditor";
    }

    void factoryByType()
    {
        QFETCH(int, type);
        QFETCH(QStringList, displayTexts);
        QFETCH(QString, dialog);
        auto definition = definitionOf(type);
        // A choice such as "a~~Fast" carries the stored value before the two tildes and the
        // display text after them. Checking the display texts first shows that the definition was
        // parsed as grouped, so a wrong dialog afterwards points to the factory.
        if (!displayTexts.isEmpty()) {
            definition->setChoices({QStringLiteral("a~~Fast"), QStringLiteral("b~~Slow")});
            QCOMPARE(definition->choiceDisplayTexts(), displayTexts);
        }
        SimplePropertyValue value(definition.get(), QStringLiteral("a"));
        ActingAnswer answer(QDialog::Rejected, nullptr);
        const EditResult result = edit(&value);
        QCOMPARE(answer.className(), dialog);
        QVERIFY(!result.accepted);
        // The text is checked only where no dialog opened, where it must remain empty. With a
        // dialog it may be filled even though the answer was Cancel.
        if (dialog.isEmpty())
            QCOMPARE(result.text, QString());
    }

    void colorAndFontDialogsAnswer()
    {
        auto color = definitionOf(PropertyClass::Color);
        SimplePropertyValue colorValue(color.get(), QStringLiteral("#0000ff"));
        QColor shown;
        // A failing QCOMPARE in this lambda returns from the lambda only. The new colour would
        // then not be set, and the outer test would carry on to its own checks, already marked as
        // failed.
        ActingAnswer colorAnswer(QDialog::Accepted, [&shown](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            shown = dialog->currentColor();
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Thing"));
            dialog->setCurrentColor(QColor(255, 0, 0));
        });
        const EditResult colorResult = edit(&colorValue);
        // The stored "#0000ff" must arrive in the dialog as pure blue, and the chosen red must
        // come back as "#ff0000" in the same notation. The value itself still reads blue, because
        // editing returns the text without storing it.
        QCOMPARE(shown, QColor(0, 0, 255));
        QVERIFY(colorResult.accepted);
        QCOMPARE(colorResult.text, QStringLiteral("#ff0000"));
        QCOMPARE(colorValue.stringValue(), QStringLiteral("#0000ff"));

        auto font = definitionOf(PropertyClass::Font);
        // The font travels as QFont::toString text and is read back with fromString. Only the
        // point size is compared, so the test does not depend on which font family the machine
        // provides for Courier.
        QFont initial(QStringLiteral("Courier"), 13);
        SimplePropertyValue fontValue(font.get(), initial.toString());
        ActingAnswer fontAnswer(QDialog::Accepted, nullptr);
        const EditResult fontResult = edit(&fontValue);
        QVERIFY(fontResult.accepted);
        QFont chosen;
        QVERIFY(chosen.fromString(fontResult.text));
        QCOMPARE(chosen.pointSize(), 13);
    }

    void withoutValue()
    {
        FloatingPointFormatEditor editor(nullptr);
        // The property key normally stands in front of "_property_editor_dialog". Without a value
        // that part is empty, which leaves the leading underscore; a property with the key "thing"
        // gives "thing_property_editor_dialog".
        QCOMPARE(geometryName(editor), QStringLiteral("Environment/_property_editor_dialog/Geometry"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Floating Point Format"));
        QCOMPARE(PropertyEditor::titleText(nullptr), QStringLiteral("Set Property"));
        // With no value there is no element, description or macro to show, so the editing rows
        // start at the top of the grid and the texts fall back to generic ones. The constructor
        // and the layout must both cope with the null pointer.
        StringEditor plain(nullptr);
        QCOMPARE(plain.titleLabel()->text(), QStringLiteral("Set Property"));
        QCOMPARE(plain.windowTitle(), QStringLiteral("Property Editor"));
        QCOMPARE(plain.firstEditingRow(), 0);
        QVERIFY(!plain.macrosDisclosure());
        QVERIFY(!plain.findChild<QLabel *>(QStringLiteral("property-editor-description")));
    }

    // String list, string and file system editors share one geometry per editor kind, whatever
    // property they edit. The remaining types store it per property key, here "thing", so resizing
    // one such dialog does not affect that of another property.
    void geometryNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("geometry");
        QTest::newRow("string list") << int(PropertyClass::StringList) << "String List Property Editor";
        QTest::newRow("string") << int(PropertyClass::String) << "String Property Editor";
        QTest::newRow("command line") << int(PropertyClass::CommandLine) << "String Property Editor";
        QTest::newRow("file") << int(PropertyClass::FileName) << "File System Location Property Editor";
        QTest::newRow("directory") << int(PropertyClass::DirPath) << "File System Location Property Editor";
        QTest::newRow("integer") << int(PropertyClass::Integer) << "thing_property_editor_dialog";
        QTest::newRow("enumeration") << int(PropertyClass::Enumeration) << "thing_property_editor_dialog";
        QTest::newRow("script") << int(PropertyClass::JavaScript) << "thing_property_editor_dialog";
        QTest::newRow("serial port") << int(PropertyClass::COMPort) << "thing_property_editor_dialog";
    }

    void geometryNames()
    {
        QFETCH(int, type);
        QFETCH(QString, geometry);
        auto definition = definitionOf(type);
        SimplePropertyValue value(definition.get(), QStringLiteral("x"));
        QString name;
        // The dialog is inspected from inside the answer because edit() returns only after the
        // dialog has closed. The cast to StudioDialog relies on the table listing no type that
        // opens a plain Qt dialog, such as Color.
        ActingAnswer answer(QDialog::Rejected, [&name](QWidget *modal) {
            name = geometryName(*qobject_cast<StudioDialog *>(modal));
            QCOMPARE(modal->objectName(), QStringLiteral("PropertyEditorDialog"));
            QCOMPARE(qobject_cast<PropertyEditor *>(modal)->titleLabel()->text(), QStringLiteral("Set Thing"));
        });
        edit(&value);
        QCOMPARE(name, QStringLiteral("Environment/%1/Geometry").arg(geometry));
    }

    void reopensAtClosedGeometry()
    {
        // Integer editors keep their geometry per key. A key of its own gives this test a separate
        // setting, untouched by the other tests that open an integer editor for "thing".
        auto definition = definitionOf(PropertyClass::Integer, QStringLiteral("reopened"));
        SimplePropertyValue value(definition.get(), QStringLiteral("3"));
        QRect closedAt;
        ActingAnswer first(QDialog::Rejected, [&closedAt](QWidget *modal) {
            // The dialog is moved by (7, 9) and enlarged by 40 by 30 pixels, so its size differs
            // from the one it opened with. Without the change, a dialog that ignored its saved
            // geometry could pass by opening at its default size.
            modal->setGeometry(QRect(modal->geometry().topLeft() + QPoint(7, 9), modal->size() + QSize(40, 30)));
            closedAt = modal->geometry();
            qobject_cast<QDialog *>(modal)->reject();
        });
        edit(&value);
        QRect openedAt;
        ActingAnswer second(QDialog::Rejected, [&openedAt](QWidget *modal) { openedAt = modal->geometry(); });
        edit(&value);
        // Only the size is compared, since a window manager is free to place the window elsewhere
        // than requested.
        QCOMPARE(openedAt.size(), closedAt.size());
    }

    void environmentValueHasNoElementRowsNorMacros()
    {
        EnvironmentPropertyValue *setting = m_settings->addString(
            QStringLiteral("Environment/Test/Editor Setting"), QStringLiteral("Test"), QStringLiteral("Group"),
            QStringLiteral("Editor Setting"), QStringLiteral("text"));
        // An environment setting belongs to no project element, so the element and configuration
        // rows are left out and the property's own label lands in row 0. The macros panel is
        // missing for the same reason as in the test without a value, but the title and
        // description are present.
        StringEditor editor(setting);
        QCOMPARE(editor.titleLabel()->text(), QStringLiteral("Set Editor Setting"));
        QCOMPARE(editor.firstEditingRow(), 0);
        QVERIFY(!editor.macrosDisclosure());
        QCOMPARE(labelAt(gridOf(&editor), 0, 0), QStringLiteral("Editor Setting:"));
        const auto *description = editor.findChild<QLabel *>(QStringLiteral("property-editor-description"));
        QVERIFY(description);
        QCOMPARE(description->text(), QStringLiteral("Editor Setting help"));
        QVERIFY(description->openExternalLinks());
    }

    // A row's "..." runs the factory's editor (no host of a test in
    // between); OK stores the edited text, Cancel leaves the value alone.
    void rowEditsThroughTheFactory()
    {
        EnvironmentPropertyValue *setting = m_settings->add(
            std::make_unique<PropertyClass>(QStringLiteral("Environment/Test/Row List"), PropertyClass::StringList,
                                            QStringLiteral("Test"), QStringLiteral("Group"),
                                            QStringLiteral("Row List"), QString(), QString(), 0),
            QStringLiteral("a;b"));
        PropertyListView view;
        view.resize(600, 300);
        auto *row = new PropertyListViewItem(&view, nullptr, setting, true);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The tool button is asked for once the row is current, and the view is already exposed by
        // then, so the mouse click below has a real widget to hit.
        view.setCurrentItem(row);
        QVERIFY(row->toolButton());

        // The text is changed before Cancel on purpose. The editor may still report "x", so the
        // row has to look at the acceptance before it stores anything; otherwise the setting would
        // lose "a;b".
        ActingAnswer cancelled(QDialog::Rejected, [](QWidget *modal) {
            qobject_cast<StringListPropertyEditor *>(modal)->textArea()->editor()->setPlainText(QStringLiteral("x"));
        });
        QTest::mouseClick(row->toolButton(), Qt::LeftButton);
        QCOMPARE(cancelled.className(), QStringLiteral("StringListPropertyEditor"));
        QCOMPARE(setting->stringValue(), QStringLiteral("a;b"));

        // Each line becomes one item, and a semicolon within an item is escaped because semicolons
        // separate items in storage. The lines "c" and "d;e" are thus stored as "c", a separator,
        // and "d\;e".
        ActingAnswer chosen(QDialog::Accepted, [](QWidget *modal) {
            qobject_cast<StringListPropertyEditor *>(modal)->textArea()->editor()->setPlainText(
                QStringLiteral("c\nd;e"));
        });
        QTest::mouseClick(row->toolButton(), Qt::LeftButton);
        QCOMPARE(chosen.className(), QStringLiteral("StringListPropertyEditor"));
        QCOMPARE(setting->stringValue(), QStringLiteral("c;d\\;e"));
    }

    void elementRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("kindLabel");
        QTest::newRow("project") << int(ProjectElement::Project) << "Project:";
        QTest::newRow("solution") << int(ProjectElement::Solution) << "Solution:";
        // The value -1 matches neither kind, so elementRows falls through to whichever folder or
        // file the solution supplies. The expected label stays empty here because it depends on
        // that element.
        QTest::newRow("folder or file") << -1 << "";
    }

    void elementRows()
    {
        QFETCH(int, kind);
        QFETCH(QString, kindLabel);
        ProjectElement *element = kind == ProjectElement::Project ? m_corpus->project()
                                  : kind == ProjectElement::Solution ? m_corpus->solution()
                                                                      : m_corpus->folderOrFile();
        QVERIFY(element);
        // The label is settled once the element is known, which lets one row of the table serve
        // both a folder and a file.
        if (kindLabel.isEmpty())
            kindLabel = element->isKind(ProjectElement::Folder) ? QStringLiteral("Folder:") : QStringLiteral("File:");
        auto value = m_corpus->value(element, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("Common"));
        StringListPropertyEditor editor(value.get());
        QGridLayout *grid = gridOf(&editor);
        // Row 0 names the element and row 1 the configuration, so the first editing row is 2.
        // Editors without an element start at 0 instead.
        QCOMPARE(editor.firstEditingRow(), 2);
        QCOMPARE(labelAt(grid, 0, 0), kindLabel);
        QCOMPARE(labelAt(grid, 0, 1), element->displayName());
        QCOMPARE(labelAt(grid, 1, 0), QStringLiteral("Configuration:"));
        QCOMPARE(labelAt(grid, 1, 1), QStringLiteral("Common"));
        QVERIFY(editor.macrosDisclosure());
        // A project value gets the macros panel, but it starts closed: the disclosure is concealed
        // and the view behind it is hidden until the user opens it.
        QVERIFY(editor.macrosDisclosure()->isConcealed());
        QVERIFY(editor.macrosView()->isHidden());
    }

    void nullNamedElementHasNoElementRows()
    {
        ProjectElement *file = m_corpus->folderOrFile();
        QVERIFY(file);
        const QString name = file->attribute(QStringLiteral("Name"));
        const QString fileName = file->attribute(QStringLiteral("file_name"));
        // Both the display name and the file_name attribute have to go before displayName() falls
        // back to "<NULL>". The originals are saved above because the element belongs to the
        // solution shared by all tests.
        file->setDisplayName(QString());
        file->removeAttribute(QStringLiteral("file_name"));
        // The outcome is kept in a variable rather than verified on the spot. A failing QVERIFY
        // returns from the test at once and would leave the shared element without its name.
        const bool nulled = file->displayName() == QLatin1String("<NULL>");
        auto value = m_corpus->value(file, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("Common"));
        StringEditor editor(value.get());
        const int firstRow = editor.firstEditingRow();
        file->setDisplayName(name);
        // A null string means the attribute was not there to begin with. Writing it back
        // regardless would add an attribute that the element did not have.
        if (!fileName.isNull())
            file->setAttribute(QStringLiteral("file_name"), fileName);
        QVERIFY(nulled);
        QCOMPARE(firstRow, 0);
    }

    void macrosPanelLayers()
    {
        ProjectElement *project = m_corpus->project();
        const MacroMap build = m_corpus->system()->buildMacros(project, QStringLiteral("Common"));
        QVERIFY(!build.isEmpty());
        // The build macros must not be empty, hence the check above: firstKey has nothing to
        // return for an empty map. Taking a name from the real map lets the test hide a global
        // macro behind a build macro without fixing a particular name.
        const QString buildName = build.firstKey();
        MacroTable table;
        // The same names are set in several layers to show which one wins. "Layered" exists as
        // system and global and must show "global"; the name taken from the build exists as global
        // too and must show the build's value; "SystemOnly" has no rival and is kept.
        table.setSystemMacro(QStringLiteral("Layered"), QStringLiteral("system"));
        table.setGlobalMacro(QStringLiteral("Layered"), QStringLiteral("global"));
        table.setSystemMacro(QStringLiteral("SystemOnly"), QStringLiteral("kept"));
        table.setGlobalMacro(buildName, QStringLiteral("hidden by the build"));
        // Both macros are stored empty, but "Date" is one whose value is computed when shown, so
        // its line must carry today's date. "Nothing" has no computed value and must still be
        // listed, as "$(Nothing)=".
        table.setSystemMacro(QStringLiteral("Date"), QString());
        table.setSystemMacro(QStringLiteral("Nothing"), QString());
        auto value = m_corpus->value(project, QStringLiteral("c_preprocessor_definitions"), QStringLiteral("Common"));
        const QStringList lines = PropertyEditor::macroText(value.get(), &table).split(u'\n');
        QVERIFY(lines.contains(QStringLiteral("$(Layered)=global")));
        QVERIFY(lines.contains(QStringLiteral("$(SystemOnly)=kept")));
        QVERIFY(lines.contains(QStringLiteral("$(Nothing)=")));
        QVERIFY(lines.contains(QStringLiteral("$(%1)=%2").arg(buildName, build.value(buildName))));
        QString today;
        QVERIFY(dateTimeMacroValue(QStringLiteral("Date"), &today));
        QVERIFY(!today.isEmpty());
        QVERIFY(lines.contains(QStringLiteral("$(Date)=") + today));
        QStringList sorted = lines;
        std::sort(sorted.begin(), sorted.end());
        // Empty strings are removed from both lists because splitting at line breaks yields one
        // for a trailing break. What remains must already be in the order std::sort gives whole
        // lines.
        sorted.removeAll(QString());
        QStringList shown = lines;
        shown.removeAll(QString());
        QCOMPARE(shown, sorted);
    }

    void checkSizeGrowsOnly()
    {
        auto value = m_corpus->value(m_corpus->project(), QStringLiteral("c_preprocessor_definitions"),
                                     QStringLiteral("Common"));
        StringListPropertyEditor editor(value.get());
        // Lifting the minimum size lets the dialog shrink to a height of 40, well below what its
        // content wants. Otherwise revealing the panel might have nothing to grow.
        editor.setMinimumSize(0, 0);
        editor.resize(600, 40);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.macrosDisclosure()->reveal();
        // Revealing the panel must by itself raise the height to the minimum hint plus 16 pixels.
        // With a hint of 300, for example, the dialog goes from 40 to 316.
        const int wanted = editor.minimumSizeHint().height() + 16;
        QCOMPARE(editor.height(), wanted);
        // The dialog is now 200 pixels taller than it needs to be. Closing the panel and checking
        // the size again must leave that height alone, so a size the user has chosen is not taken
        // back.
        editor.resize(600, wanted + 200);
        editor.macrosDisclosure()->conceal();
        editor.checkSize();
        QCOMPARE(editor.height(), wanted + 200);
    }

    void stringListRoundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("keepsWhiteSpace");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // The stored text splits into "a", "b;c", an empty item and "d"; the empty one is dropped
        // and the escape is restored on writing. The empty typed column means that the editor's
        // own text is left as loaded.
        QTest::newRow("escapes, empty item") << "a;b\\;c;;d" << false << "" << "a;b\\;c;d";
        // With trimming on, the blank line and the line of spaces both end up empty and disappear,
        // leaving "x;y". With trimming off, the row below keeps the spaces around x and before y,
        // yet the empty line still goes.
        QTest::newRow("trimmed") << "" << false << "  x  \n\n y\n   " << "x;y";
        QTest::newRow("kept white space") << "" << true << "  x  \n\n y" << "  x  ; y";
    }

    void stringListRoundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(bool, keepsWhiteSpace);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        auto definition = definitionOf(PropertyClass::StringList);
        definition->setTrimsListItems(!keepsWhiteSpace);
        SimplePropertyValue value(definition.get(), stored);
        StringListPropertyEditor editor(&value);
        // Only the first row checks what is displayed: one item per line with the escape removed,
        // so the user sees "b;c" rather than its stored form.
        if (stored == QLatin1String("a;b\\;c;;d"))
            QCOMPARE(editor.textArea()->editor()->toPlainText(), QStringLiteral("a\nb;c\nd"));
        if (!typed.isEmpty())
            editor.textArea()->editor()->setPlainText(typed);
        QCOMPARE(editor.value(), written);
    }

    // The format index is 0 for g, 1 for f and 2 for e, with g used for an unknown letter. A
    // missing or unreadable precision becomes 9, and a readable one is limited to the range 1 to
    // 12, so "%.0g" turns into "%.1g" and "%.20g" into "%.12g".
    void floatingPointFormat_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("precision");
        QTest::addColumn<QString>("written");
        QTest::newRow("%.6f") << "%.6f" << 1 << "6" << "%.6f";
        QTest::newRow("%e") << "%e" << 2 << "9" << "%.9e";
        QTest::newRow("%g") << "%g" << 0 << "9" << "%.9g";
        QTest::newRow("%.0g") << "%.0g" << 0 << "1" << "%.1g";
        QTest::newRow("no number, no letter") << "%x" << 0 << "9" << "%.9g";
        // A sign before the digits makes the precision unreadable, so 9 is used, but the letter is
        // still recognised and f is kept.
        QTest::newRow("signed number") << "%.+3f" << 1 << "9" << "%.9f";
        QTest::newRow("%.20g clamps") << "%.20g" << 0 << "12" << "%.12g";
        // This number does not fit into 32 bits. It must count as too large and give 12, rather
        // than fail to convert and give the default of 9.
        QTest::newRow("huge number clamps") << "%.99999999999g" << 0 << "12" << "%.12g";
        QTest::newRow("empty") << "" << 0 << "9" << "%.9g";
    }

    void floatingPointFormat()
    {
        QFETCH(QString, stored);
        QFETCH(int, format);
        QFETCH(QString, precision);
        QFETCH(QString, written);
        auto definition = definitionOf(PropertyClass::Custom);
        SimplePropertyValue value(definition.get(), stored);
        FloatingPointFormatEditor editor(nullptr);
        // This editor is built without a value and receives it afterwards. Both boxes must be
        // filled by this call and not by the constructor alone.
        editor.setPropertyValue(&value);
        QCOMPARE(editor.formatBox()->currentIndex(), format);
        QCOMPARE(editor.precisionBox()->currentText(), precision);
        QCOMPARE(editor.value(), written);
    }

    void floatingPointSettingGetsItsEditor()
    {
        EnvironmentPropertyValue *setting =
            m_settings->environment()->setting(QStringLiteral("Environment/Debugger/Floating Point Format Display"));
        QVERIFY(setting);
        setting->setPropertyValue(QStringLiteral("%.3f"));
        // Without a host this setting would be treated by its type, and Custom opens no dialog, as
        // factoryByType shows. The host must be in place before edit() is called.
        StandardTableHost host;
        QString caption;
        ActingAnswer answer(QDialog::Accepted, [&caption](QWidget *modal) { caption = modal->windowTitle(); });
        const EditResult result = edit(setting);
        QCOMPARE(answer.className(), QStringLiteral("FloatingPointFormatEditor"));
        QCOMPARE(caption, QStringLiteral("Floating Point Format"));
        QVERIFY(result.accepted);
        QCOMPARE(result.text, QStringLiteral("%.3f"));
        // A look-alike setting of another key is edited by its type.
        auto other = definitionOf(PropertyClass::Custom, QStringLiteral("Environment/Debugger/Other Format"));
        SimplePropertyValue lookAlike(other.get(), QStringLiteral("%.3f"));
        // OK is prepared as the answer, yet the edit must not count as accepted. The empty class
        // name confirms that no dialog appeared at all, rather than one that was cancelled.
        ActingAnswer none(QDialog::Accepted, nullptr);
        QVERIFY(!edit(&lookAlike).accepted);
        QCOMPARE(none.className(), QString());
    }

    // The window's own editors of project properties, by key; the others
    // are left to the property's type.
    void standardTableByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("mainWindowParent");
        QTest::newRow("dependencies") << "project_dependencies" << "ProjectDependencyEditor" << true;
        QTest::newRow("batch build") << "batch_build_configurations" << "BatchBuildConfigurationsEditor" << true;
        QTest::newRow("link order") << "inputs_order" << "LinkOrderPropertyEditor" << false;
        QTest::newRow("inherited configurations")
            << "inherited_configurations" << "InheritedConfigurationEditor" << true;
        // This key is absent from the table, so both the query and the creation must decline it
        // and leave the property to the editor for its type.
        QTest::newRow("plain list") << "c_preprocessor_definitions" << "" << false;
    }

    void standardTableByKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, dialog);
        QFETCH(bool, mainWindowParent);
        QWidget window;
        auto value = m_corpus->value(m_corpus->project(), key, QStringLiteral("Common"));
        QVERIFY2(value->propertyClass(), qPrintable(key));
        // The query and the creation below must agree for every key. If the query claimed an
        // editor that the creation then failed to supply, a caller would wait for a dialog that
        // never comes.
        QCOMPARE(hasStandardPropertyEditor(value->propertyClass(), m_corpus->system()), !dialog.isEmpty());
        // Without a project system only the floating-point format counts.
        QVERIFY(!hasStandardPropertyEditor(value->propertyClass(), nullptr));
        // An editor parented to the window is also held by this pointer. That works because the
        // pointer is declared after the window and destroyed first, and a deleted QObject removes
        // itself from its parent.
        std::unique_ptr<PropertyEditor> editor = createStandardPropertyEditor(value.get(), &window, m_corpus->system());
        QCOMPARE(editor ? QString::fromLatin1(editor->metaObject()->className()) : QString(), dialog);
        if (editor) {
            QCOMPARE(editor->parentWidget() == &window, mainWindowParent);
            QCOMPARE(editor->objectName(), QStringLiteral("PropertyEditorDialog"));
        }
    }

    // The step is 4 and the range 0 to 10, but only IntegerRange applies the range; a plain
    // Integer accepts -4. OK depends on the value after clamping: 40 becomes 10, which is not a
    // multiple of 4, so OK is disabled, while -40 becomes 0 and is accepted.
    void integerStep_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("step multiple") << int(PropertyClass::Integer) << 8 << 8 << true;
        QTest::newRow("negative multiple") << int(PropertyClass::Integer) << -4 << -4 << true;
        QTest::newRow("off step") << int(PropertyClass::Integer) << 6 << 6 << false;
        QTest::newRow("above range") << int(PropertyClass::IntegerRange) << 40 << 10 << false;
        QTest::newRow("below range") << int(PropertyClass::IntegerRange) << -40 << 0 << true;
    }

    void integerStep()
    {
        QFETCH(int, type);
        QFETCH(int, typed);
        QFETCH(int, shown);
        QFETCH(bool, okEnabled);
        auto definition = definitionOf(type);
        definition->setSingleStep(4);
        definition->setMinimum(0);
        definition->setMaximum(10);
        SimplePropertyValue value(definition.get(), QStringLiteral("3"));
        IntegerEditor editor(&value);
        // IntegerEditor is laid out explicitly before its OK button is used, whereas StringEditor
        // is inspected straight after construction elsewhere in these tests.
        editor.createLayout(false, true);
        // The stored 3 is not a multiple of 4, yet OK starts enabled. The step is enforced when
        // the number changes, so an existing value can be confirmed unchanged.
        QVERIFY(editor.okButton()->isEnabled());
        editor.spinBox()->setValue(typed);
        QCOMPARE(editor.value(), QString::number(shown));
        QCOMPARE(editor.okButton()->isEnabled(), okEnabled);
    }

    void editableEnumerationKeepsUnknownText()
    {
        auto definition = definitionOf(PropertyClass::Enumeration);
        definition->setChoices({QStringLiteral("one"), QStringLiteral("two")});
        // The flag makes the combo box editable, so a stored text that matches none of the choices
        // survives OK. Here "three" must come back although only "one" and "two" are offered.
        definition->setEnumerationFlag(true);
        SimplePropertyValue value(definition.get(), QStringLiteral("three"));
        ActingAnswer answer(QDialog::Accepted, nullptr);
        const EditResult result = edit(&value);
        QVERIFY(result.accepted);
        QCOMPARE(result.text, QStringLiteral("three"));

        // The definition is shared, so the flag is switched before the second editor is built from
        // it. A fixed enumeration must select the stored choice and refuse free typing.
        definition->setEnumerationFlag(false);
        SimplePropertyValue fixed(definition.get(), QStringLiteral("two"));
        EnumerationEditor editor(&fixed);
        editor.createLayout(false, true);
        QCOMPARE(editor.value(), QStringLiteral("two"));
        QVERIFY(!editor.comboBox()->isEditable());
    }

    void groupedEnumerationTitleRow()
    {
        auto definition = definitionOf(PropertyClass::Enumeration);
        definition->setChoices({QStringLiteral("alpha~~First"), QStringLiteral("beta~~Second")});
        SimplePropertyValue value(definition.get(), QStringLiteral("beta"));
        ExtendedEnumerationEditor editor(&value);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.value(), QStringLiteral("beta"));
        StudioListBox *list = editor.selectionWidget()->listBox();
        int title = -1;
        // The title's row is searched for instead of assumed, and the loop stops at the first
        // match. The check after it prevents -1 from being used as a row.
        for (int row = 0; row < list->count() && title < 0; ++row) {
            if (editor.selectionWidget()->isTitle(row))
                title = row;
        }
        QVERIFY(title >= 0);
        // A title only groups choices and has no value of its own. While it is current, the value
        // is empty, OK is disabled and Return must not close the dialog, or an empty text would be
        // accepted.
        list->setCurrentItem(title);
        QVERIFY(!editor.okButton()->isEnabled());
        QCOMPARE(editor.value(), QString());
        QTest::keyClick(&editor, Qt::Key_Return);
        QVERIFY(editor.isVisible());
        // The row right below a title is a real choice. Selecting it must enable OK again, and the
        // same Return key now accepts the dialog.
        list->setCurrentItem(title + 1);
        QVERIFY(editor.okButton()->isEnabled());
        QTest::keyClick(&editor, Qt::Key_Return);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }

    void serialPortHasNoLabel()
    {
        auto definition = definitionOf(PropertyClass::COMPort);
        SimplePropertyValue value(definition.get(), QStringLiteral("/dev/ttyS1"));
        COMPortEditor editor(&value);
        editor.createLayout(false, true);
        QGridLayout *grid = gridOf(&editor);
        // The label column stays empty while the line edit sits in column 1, so the cell itself is
        // tested for having no item. labelAt could not tell this apart from a cell holding another
        // kind of widget.
        QVERIFY(!grid->itemAtPosition(0, 0));
        QCOMPARE(grid->itemAtPosition(0, 1)->widget(), editor.lineEdit());
        QCOMPARE(editor.lineEdit()->objectName(), QStringLiteral("property-edit"));
        QCOMPARE(editor.value(), QStringLiteral("/dev/ttyS1"));
    }

    void fileLocationReturnAccepts()
    {
        auto definition = definitionOf(PropertyClass::FileName);
        SimplePropertyValue value(definition.get(), QStringLiteral("old.c"));
        FileSystemLocationEditor editor(&value);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        StudioLineEdit *line = editor.selector()->lineEdit();
        QCOMPARE(line->text(), QStringLiteral("old.c"));
        line->clear();
        // The name is typed key by key, so the input passes through the same event handling as a
        // user's would. No such file is expected to exist, which shows that the editor accepts a
        // path without requiring the file.
        QTest::keyClicks(line, QStringLiteral("zz-no-such-file.c"));
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.value(), QStringLiteral("zz-no-such-file.c"));
    }

    void scriptRoundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        // Script text is not a string list: its semicolons must not split it and its backslashes
        // must not be taken as escapes. The text held here has two backslashes between a and b,
        // and both have to survive.
        const QString script = QStringLiteral("for (i = 0; i < n; i++) s += \"a\\\\b\";\nn = 0;");
        QTest::newRow("semicolons and backslashes") << script << script;
        // Opening and confirming is enough to drop empty lines, including the one after the final
        // line break, so "b();" ends the written text without a break.
        QTest::newRow("blank lines go") << "a();\n\nb();\n" << "a();\nb();";
    }

    void scriptRoundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        auto definition = definitionOf(PropertyClass::JavaScript);
        SimplePropertyValue value(definition.get(), stored);
        ActingAnswer answer(QDialog::Accepted, nullptr);
        const EditResult result = edit(&value);
        QVERIFY(result.accepted);
        QCOMPARE(result.text, written);
    }

    void cancelStillReadsText()
    {
        auto definition = definitionOf(PropertyClass::String);
        SimplePropertyValue value(definition.get(), QStringLiteral("before"));
        // The text is changed and the dialog then cancelled. The result reports "after" with
        // acceptance false, while the property still holds "before", so callers have to test the
        // acceptance before using the text.
        ActingAnswer answer(QDialog::Rejected, [](QWidget *modal) {
            qobject_cast<StringEditor *>(modal)->lineEdit()->setText(QStringLiteral("after"));
        });
        const EditResult result = edit(&value);
        QVERIFY(!result.accepted);
        QCOMPARE(result.text, QStringLiteral("after"));
        QCOMPARE(value.stringValue(), QStringLiteral("before"));
    }
};

// The test class with Q_OBJECT is defined in a source file rather than a header, so the moc output
// has to be included after it. Without that include the class's meta-object code would be missing
// at link time.
TESSARY_GUI_TEST_MAIN(TestPropertyEditors)
#include "tst_propertyeditors.moc"
