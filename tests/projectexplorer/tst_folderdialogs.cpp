// The folder dialogs: the new-folder form filled by typing and its folder
// made through the window, the "Folder Name in use" refusal, the folder
// filter editor, the dynamic-folder editor (which applies its values and
// ends rejected), the stored source folder of a dynamic folder, and the
// reading of a folder's dynamic settings.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "projectexplorer/core/projectwindownames.h"
#include "projectexplorer/wizards/foldereditors.h"
#include "projectexplorer/wizards/newfolderdialog.h"
#include "project/projectpropertyvalue.h"
#include "widgets/controls/disclosurepanel.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

void typeText(QWidget *dialog, const QString &text)
{
    QTest::keyClicks(dialog->focusWidget(), text);
}

} // namespace

class TestFolderDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void init() { m_environment->setList(QStringLiteral("Filename Replace Macros"), {}); }
    void newFolderTyped();
    void newFolderNameInUse();
    void filterEditor();
    void filterEditorWithoutElement();
    void dynamicFolderEditor_data();
    void dynamicFolderEditor();
    void storedSourceFolders_data();
    void storedSourceFolders();
    void dynamicFolderSettings();

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

void TestFolderDialogs::newFolderTyped()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    QTemporaryDir directory;
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    f.tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), directory.path());
    f.build();
    window->listView()->setCurrentItem(window->itemOf(project));
    const QString source = directory.path() + QStringLiteral("/src");
    ModalKeys keys({[&](QWidget *modal) {
        auto *dialog = qobject_cast<NewFolderDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->focusWidget(), static_cast<QWidget *>(dialog->nameField()));
        QCOMPARE(dialog->nameField()->selectedText(), QStringLiteral("New Folder"));
        typeText(dialog, QStringLiteral("Sources"));
        dialog->extensionPanel()->reveal();
        QTest::keyClick(dialog->focusWidget(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(dialog->focusWidget(), static_cast<QWidget *>(dialog->sourceFolderField()->lineEdit()));
        typeText(dialog, source);
        QTest::keyClick(dialog->focusWidget(), Qt::Key_F, Qt::AltModifier);
        typeText(dialog, QStringLiteral("*.c;*.h"));
        QTest::keyClick(dialog->focusWidget(), Qt::Key_E, Qt::AltModifier);
        typeText(dialog, QStringLiteral("old"));
        QTest::mouseClick(dialog->recurseBox(), Qt::LeftButton, {}, QPoint(4, dialog->recurseBox()->height() / 2));
        QTest::keyClick(dialog->excludeField(), Qt::Key_Return);
    }});
    window->newFolderClicked();
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(keys.unexpected(), 0);
    ProjectElement *folder = project->firstChildElement();
    while (folder && !folder->isKind(ProjectElement::Folder))
        folder = folder->nextSiblingElement();
    QVERIFY(folder);
    QCOMPARE(folder->displayName(), QStringLiteral("Sources"));
    QString path, filter, exclude;
    bool recurse = false;
    QVERIFY(f.tree.system.dynamicFolderSettings(folder, path, filter, recurse, exclude));
    QCOMPARE(path, QStringLiteral("src"));
    QCOMPARE(filter, QStringLiteral("*.c;*.h"));
    QCOMPARE(exclude, QStringLiteral("old"));
    QVERIFY(recurse);
    QCOMPARE(window->state().undoStack.size(), 1);
    QCOMPARE(window->state().undoStack.last().kind, UndoRecord::ItemAdded);
}

void TestFolderDialogs::newFolderNameInUse()
{
    WindowFixture f(m_environment.get());
    ProjectWindow *window = f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    f.tree.add(project, QStringLiteral("folder"), QStringLiteral("Taken"));
    f.build();
    window->listView()->setCurrentItem(window->itemOf(project));
    ModalKeys keys({[](QWidget *modal) {
                        typeText(modal, QStringLiteral("Taken"));
                        QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
                    },
                    ModalKeys::key(Qt::Key_Return)});
    window->newFolderClicked();
    QCOMPARE(keys.answered(), 2);
    QCOMPARE(keys.titles.value(0), QStringLiteral("Folder Name in use"));
    QCOMPARE(keys.texts.value(0), QStringLiteral("The selected folder name is already in the project."));
    QCOMPARE(project->childCount(), 1);
    QVERIFY(window->state().undoStack.isEmpty());
}

void TestFolderDialogs::filterEditor()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Headers"));
    ProjectPropertyValue value(&tree.system, tree.system.folderFilterProperty(), QStringLiteral("Common"), folder);
    value.setPropertyValue(QStringLiteral("h;hpp"));
    std::unique_ptr<PropertyEditor> made = createFolderPropertyEditor(&value, nullptr, &tree.system);
    auto *editor = dynamic_cast<FilterEditor *>(made.get());
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Filter"));
    QCOMPARE(editor->folderLabel()->text(), QStringLiteral("Folder:  Headers"));
    QCOMPARE(editor->filterCombo()->objectName(), QStringLiteral("FilterEdit:flat"));
    QCOMPARE(editor->filterCombo()->currentText(), QStringLiteral("h;hpp"));
    QStringList items;
    for (int i = 0; i < editor->filterCombo()->count(); ++i)
        items.append(editor->filterCombo()->itemText(i));
    // The pattern parts of the file dialogs' rows, in their order.
    QCOMPARE(items.mid(0, 3), (QStringList{"c", "h", "c;h"}));
    editor->filterCombo()->setEditText(QStringLiteral("*.s"));
    QCOMPARE(editor->value(), QStringLiteral("*.s"));
}

void TestFolderDialogs::filterEditorWithoutElement()
{
    SolutionTree tree;
    SimplePropertyValue value(tree.system.folderFilterProperty());
    FilterEditor editor(&value, nullptr);
    QCOMPARE(editor.folderLabel()->text(), QStringLiteral("Folder:"));
    QVERIFY(editor.filterCombo()->currentText().isEmpty());
}

void TestFolderDialogs::dynamicFolderEditor_data()
{
    QTest::addColumn<bool>("dynamic");
    QTest::newRow("dynamic folder") << true;
    QTest::newRow("plain folder") << false;
}

void TestFolderDialogs::dynamicFolderEditor()
{
    QFETCH(bool, dynamic);
    WindowFixture f(m_environment.get());
    f.make();
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("D"));
    if (dynamic)
        f.tree.system.setDynamicFolder(folder, QStringLiteral("lib"), QStringLiteral("*.c"), true, QStringLiteral("x"));
    f.build();
    ProjectPropertyValue value(&f.tree.system, f.tree.system.dynamicFolderPathProperty(), QStringLiteral("Common"),
                               folder);
    std::unique_ptr<PropertyEditor> made = createFolderPropertyEditor(&value, nullptr, &f.tree.system);
    auto *editor = dynamic_cast<DynamicFolderEditor *>(made.get());
    QVERIFY(editor);
    QCOMPARE(editor->sourceFolderField()->fileName(), dynamic ? QStringLiteral("lib") : QString());
    QCOMPARE(editor->filterField()->text(), dynamic ? QStringLiteral("*.c") : QString());
    QCOMPARE(editor->recurseBox()->isChecked(), dynamic);
    QCOMPARE(editor->excludeField()->text(), dynamic ? QStringLiteral("x") : QString());
    QCOMPARE(editor->value(), QStringLiteral("THIS_SHOULD_NOT_HAPPEN"));
    editor->sourceFolderField()->setFileName(QStringLiteral("other"));
    editor->filterField()->setText(QStringLiteral("*.s"));
    editor->recurseBox()->setChecked(false);
    editor->excludeField()->setText(QString());
    editor->accept();
    QCOMPARE(editor->result(), int(QDialog::Rejected));
    QString path, filter, exclude;
    bool recurse = true;
    QVERIFY(f.tree.system.dynamicFolderSettings(folder, path, filter, recurse, exclude));
    QCOMPARE(path, QStringLiteral("other"));
    QCOMPARE(filter, QStringLiteral("*.s"));
    QVERIFY(!recurse);
    QVERIFY(exclude.isEmpty());
}

void TestFolderDialogs::storedSourceFolders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("macros");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("stored");
    const QStringList lib{"LIB", "/opt/lib"};
    QTest::newRow("macro parent") << "/opt/lib/src/x" << lib << "/w/p" << "$(LIB)/src/x";
    QTest::newRow("macro equal") << "/opt/lib" << lib << "/w/p" << "$(LIB)";
    QTest::newRow("first macro wins") << "/opt/lib/src/x" << QStringList{"LIB", "/opt/lib", "SRC", "/opt/lib/src"}
                                      << "/w/p" << "$(LIB)/src/x";
    QTest::newRow("sibling macro skipped") << "/opt/lib/a" << QStringList{"O", "/opt/other", "LIB", "/opt/lib"}
                                           << "/w/p" << "$(LIB)/a";
    QTest::newRow("project directory") << "/w/p" << lib << "/w/p" << ".";
    QTest::newRow("below the project") << "/w/p/src" << lib << "/w/p" << "src";
    QTest::newRow("typed relative unchanged") << "../shared" << lib << "/w/p" << "../shared";
    QTest::newRow("outside: relative with ..") << "/w/q" << lib << "/w/p" << "../q";
    QTest::newRow("no project: absolute") << "/w/q" << lib << "" << "/w/q";
}

void TestFolderDialogs::storedSourceFolders()
{
    QFETCH(QString, path);
    QFETCH(QStringList, macros);
    QFETCH(QString, project);
    QFETCH(QString, stored);
    QList<ReplaceMacro> list;
    for (int i = 0; i + 1 < macros.size(); i += 2)
        list.append({macros.at(i), macros.at(i + 1)});
    QCOMPARE(storedSourceFolder(path, list, project), stored);
}

void TestFolderDialogs::dynamicFolderSettings()
{
    SolutionTree tree;
    ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
    QString path = QStringLiteral("untouched");
    QString filter, exclude;
    bool recurse = true;
    QVERIFY(!tree.system.dynamicFolderSettings(folder, path, filter, recurse, exclude));
    QCOMPARE(path, QStringLiteral("untouched"));
    QVERIFY(recurse);
    QVERIFY(!tree.system.dynamicFolderSettings(nullptr, path, filter, recurse, exclude));
    folder->setAttribute(QStringLiteral("path"), QStringLiteral("d"));
    folder->setAttribute(QStringLiteral("recurse"), QStringLiteral("yes"));
    QVERIFY(tree.system.dynamicFolderSettings(folder, path, filter, recurse, exclude));
    QCOMPARE(path, QStringLiteral("d"));
    QVERIFY(!recurse);
    QVERIFY(ProjectSystem::isFolder(folder));
    QVERIFY(!ProjectSystem::isFolder(project));
    QVERIFY(!ProjectSystem::isFolder(nullptr));
}

TESSARY_GUI_TEST_MAIN(TestFolderDialogs)
#include "tst_folderdialogs.moc"
