// Making files local and the dynamic-folder commands: a property's file
// copied into the project and the property re-pointed in that configuration
// only, file elements copied (or written by an editor with unsaved
// changes), an unreadable source and an unwritable destination reported
// with nothing changed and no partial file left, and excluding, refilling
// and removing dynamic folders.

#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "editor/core/codeedit.h"
#include "projectexplorer/window/projectfileimport.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

// Opening with WriteOnly empties an existing file, and the directory has to be there already,
// because open() does not create it. The result is true only if every byte was accepted. The file
// is closed on return, so code that reads the path afterwards sees the whole content.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing or unopenable file yields a marker instead of an empty array, so a QCOMPARE against
// expected content fails visibly and cannot mistake "no file" for "empty file".
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Clicks the Yes button of a Qt message box (the checked file's question).
ModalKeys::Answer clickYes()
{
    // qobject_cast gives null for any other kind of modal, and then, as with a box without a Yes
    // button, the answer clicks nothing.
    return [](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
    };
}

// A host whose one editor holds unsaved text of a file.
class EditorHost : public TestProjectExplorerHost
{
public:
    // Compared for equality with the path asked about, so it must be the same absolute path the
    // file element holds. Other files count as unmodified.
    Path edited;
    // What a successful save writes. Tests make it differ from the file on disk to tell an
    // editor's save from a plain copy.
    QByteArray text;
    bool saveWorks = true;
    // Destinations in the order they were asked for, those of failed saves included.
    QStringList saves;
    bool hasModifiedEditor(const Path &path) const override { return path == edited; }
    bool saveEditorTo(const Path &, const QString &destination) override
    {
        // Recorded before the outcome is known, so a test can see the request even when saveWorks
        // is false. In that case the && stops before writeFile and nothing reaches the disk.
        saves.append(destination);
        return saveWorks && writeFile(destination, text);
    }
};

// A host that asks a real code editor, as the main window does.
class CodeEditHost : public TestProjectExplorerHost
{
public:
    // Not owned. While it is null the host reports no modified editor, so a test can build its
    // window first and set the editor later.
    CodeEdit *editor = nullptr;
    bool hasModifiedEditor(const Path &path) const override
    {
        // The path must match too: an editor with unsaved text of one file says nothing about
        // another file.
        return editor && editor->path() == path && editor->isModified();
    }
    bool saveEditorTo(const Path &path, const QString &destination) override
    {
        // Refuses unless the editor really holds unsaved text of this path, then writes the
        // editor's current text to the destination through the inspector's access to its file
        // handling.
        return hasModifiedEditor(path) && inspect(editor).files().saveToPath(Path(destination));
    }
};

} // namespace

// The tests share nothing but the environment fixture. Each one builds its own Tree, and with it a
// fresh temporary directory, solution and project, so they do not depend on each other's order.
class TestImportFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void propertyFileCopiedForItsConfiguration();
    void unreadableSourceChangesNothing();
    void unwritableDestinationReported_data();
    void unwritableDestinationReported();
    void editedFileSavedByTheEditor_data();
    void editedFileSavedByTheEditor();
    void typedEditorSavedToTheNewPlace();
    void copyFileLocallySkipsLocalFiles();
    void excludeFirstFile();
    void excludeInNestedFolderEditsTheOuter();
    void reloadAndRemove();

private:
    // The setting of each test: a project whose directory is "proj", and a sibling "pkg" for files
    // that lie outside the project and so have to be copied to become local.
    struct Tree {
        WindowFixture f;
        QTemporaryDir root;
        ProjectElement *project = nullptr;
        explicit Tree(EnvironmentFixture *environment) : f(environment)
        {
            // Both directories are made up front because writeFile cannot create them.
            QDir(root.path()).mkpath(QStringLiteral("proj"));
            QDir(root.path()).mkpath(QStringLiteral("pkg"));
            f.make();
            project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
            // Set in Common although the imports below ask for Debug. Copies that land in "proj"
            // therefore also show that the directory is found from another configuration.
            f.tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), projectDirectory());
        }
        QString projectDirectory() const { return root.path() + QStringLiteral("/proj"); }
        QString package(const QString &name) const { return root.path() + QStringLiteral("/pkg/") + name; }
        ProjectElement *file(ProjectElement *parent, const QString &name)
        {
            // The name is stored as given: package() gives an absolute name outside the project,
            // while a bare name such as "local.c" is relative to the project directory.
            ProjectElement *element = f.tree.add(parent, QStringLiteral("file"));
            element->setFileName(name);
            return element;
        }
    };
    std::unique_ptr<EnvironmentFixture> m_environment;
};

void TestImportFiles::propertyFileCopiedForItsConfiguration()
{
    Tree t(m_environment.get());
    QVERIFY(writeFile(t.package("script.ld"), "MEMORY {}\n"));
    auto definition = testDefinition(QStringLiteral("linker_script"), PropertyClass::String);
    // Only Debug gets the value, an absolute path into "pkg". The import has to read it from, and
    // write it back to, this same configuration.
    t.f.tree.set(t.project, QStringLiteral("Debug"), QStringLiteral("linker_script"), t.package("script.ld"));
    QVERIFY(projectfileimport::importFileForProperty(nullptr, t.project, definition.get(), QStringLiteral("Debug")));
    QCOMPARE(readFile(t.projectDirectory() + QStringLiteral("/script.ld")), QByteArray("MEMORY {}\n"));
    // A property is re-pointed with a macro, so <root>/pkg/script.ld becomes
    // $(ProjectDir)/script.ld. A file element, as the later tests show, gets the bare relative
    // name instead.
    QCOMPARE(t.project->configuration(QStringLiteral("Debug"))->attribute(QStringLiteral("linker_script")),
             QStringLiteral("$(ProjectDir)/script.ld"));
    // hasAttribute also catches a value that was written but left empty.
    QVERIFY(!t.project->configuration(QStringLiteral("Common"))->hasAttribute(QStringLiteral("linker_script")));
}

void TestImportFiles::unreadableSourceChangesNothing()
{
    Tree t(m_environment.get());
    auto definition = testDefinition(QStringLiteral("linker_script"), PropertyClass::String);
    // Never written to disk, so opening the source is what fails. The same holds for missing.c
    // below.
    const QString missing = t.package("missing.ld");
    t.f.tree.set(t.project, QStringLiteral("Debug"), QStringLiteral("linker_script"), missing);
    ProjectElement *element = t.file(t.project, t.package("missing.c"));
    // The answers are queued before the imports, since a modal box holds up the call that shows
    // it. There is one Return for each of the two expected messages.
    ModalKeys keys({ModalKeys::key(Qt::Key_Return), ModalKeys::key(Qt::Key_Return)});
    QVERIFY(!projectfileimport::importFileForProperty(nullptr, t.project, definition.get(), QStringLiteral("Debug")));
    QVERIFY(!projectfileimport::importFileElement(nullptr, element, QStringLiteral("Debug")));
    QCOMPARE(keys.answered(), 2);
    QCOMPARE(keys.titles, (QStringList{"Open Failed", "Open Failed"}));
    // Entry 0 belongs to the property import, which runs first, so the message must name
    // missing.ld and not missing.c.
    QCOMPARE(keys.texts.value(0), QStringLiteral("Failed to open '") + missing + QLatin1Char('\''));
    QCOMPARE(t.project->configuration(QStringLiteral("Debug"))->attribute(QStringLiteral("linker_script")), missing);
    QCOMPARE(element->fileName(), t.package("missing.c"));
}

void TestImportFiles::unwritableDestinationReported_data()
{
    QTest::addColumn<bool>("property");
    QTest::newRow("property") << true;
    QTest::newRow("file element") << false;
}

// Both the property and the file element are set up in either row, though only one is imported.
// The checks at the end can then cover both.
void TestImportFiles::unwritableDestinationReported()
{
    QFETCH(bool, property);
    Tree t(m_environment.get());
    QVERIFY(writeFile(t.package("a.ld"), QByteArray(200000, 'x')));
    // A directory where the copy would go: it cannot be written.
    QVERIFY(QDir(t.projectDirectory()).mkdir(QStringLiteral("a.ld")));
    auto definition = testDefinition(QStringLiteral("linker_script"), PropertyClass::String);
    t.f.tree.set(t.project, QStringLiteral("Debug"), QStringLiteral("linker_script"), t.package("a.ld"));
    ProjectElement *element = t.file(t.project, t.package("a.ld"));
    // "Replace it?" yes; then the failure is reported.
    ModalKeys keys({clickYes(), ModalKeys::key(Qt::Key_Return)});
    const bool imported =
        property ? projectfileimport::importFileForProperty(nullptr, t.project, definition.get(), QStringLiteral("Debug"))
                 : projectfileimport::importFileElement(nullptr, element, QStringLiteral("Debug"));
    QVERIFY(!imported);
    QCOMPARE(keys.answered(), 2);
    // Entry 0 is the failure message although it is the second box: the replace question, handled
    // by clickYes, leaves no entry in titles and texts.
    QCOMPARE(keys.titles.value(0), QStringLiteral("Import file"));
    QVERIFY2(keys.texts.value(0).startsWith(QStringLiteral("Failed to write '") + t.projectDirectory()
                                            + QStringLiteral("/a.ld': ")),
             qPrintable(keys.texts.value(0)));
    // The message must go on after the colon with some reason. Only the length is compared, so the
    // wording of that reason is not fixed here.
    QVERIFY(keys.texts.value(0).size() > QString(QStringLiteral("Failed to write '") + t.projectDirectory()
                                                 + QStringLiteral("/a.ld': ")).size());
    // Nothing partial beside it, and nothing re-pointed.
    QCOMPARE(QDir(t.projectDirectory()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"a.ld"});
    // Both must still name the file in "pkg", whichever of them the row imported.
    QCOMPARE(t.project->configuration(QStringLiteral("Debug"))->attribute(QStringLiteral("linker_script")),
             t.package("a.ld"));
    QCOMPARE(element->fileName(), t.package("a.ld"));
}

void TestImportFiles::editedFileSavedByTheEditor_data()
{
    QTest::addColumn<bool>("saveWorks");
    QTest::newRow("saved") << true;
    QTest::newRow("save failed") << false;
}

void TestImportFiles::editedFileSavedByTheEditor()
{
    QFETCH(bool, saveWorks);
    Tree t(m_environment.get());
    // Installed after the window's own host, so that it answers.
    EditorHost host;
    QVERIFY(writeFile(t.package("main.c"), "int main;\n"));
    ProjectElement *element = t.file(t.project, t.package("main.c"));
    host.edited = Path(t.package("main.c"));
    // Differs from the "int main;" on disk, so the bytes found in the project show whether the
    // editor's text or the old file was copied.
    host.text = "int main(void) { return 0; }\n";
    host.saveWorks = saveWorks;
    ModalKeys keys({ModalKeys::key(Qt::Key_Y)});
    // The import's result follows the save: a host that returns false makes the import fail.
    QCOMPARE(projectfileimport::importFileElement(nullptr, element, QStringLiteral("Debug")), saveWorks);
    QCOMPARE(keys.titles.value(0), QStringLiteral("Importing edited file"));
    // One request, made straight to the final place in the project, in both rows.
    QCOMPARE(host.saves, QStringList{t.projectDirectory() + QStringLiteral("/main.c")});
    // The source keeps its old content. The unsaved text goes to the copy, not back to the
    // original.
    QCOMPARE(readFile(t.package("main.c")), QByteArray("int main;\n"));
    if (saveWorks) {
        QCOMPARE(readFile(t.projectDirectory() + QStringLiteral("/main.c")), host.text);
        QCOMPARE(element->fileName(), QStringLiteral("main.c"));
    } else {
        // After a failed save the element must keep its absolute name, or it would point at a copy
        // that was never written.
        QCOMPARE(element->fileName(), t.package("main.c"));
    }
}

// The same case through the window's own command, with a real editor whose text is typed by key
// events in place of a canned one.
void TestImportFiles::typedEditorSavedToTheNewPlace()
{
    Tree t(m_environment.get());
    CodeEditHost host;
    QVERIFY(writeFile(t.package("main.c"), "int x;\n"));
    ProjectElement *element = t.file(t.project, t.package("main.c"));
    // Built after the element is added, so that itemOf can find a row for it below.
    t.f.build();
    CodeEdit editor;
    QVERIFY(editor.load(Path(t.package("main.c"))));
    host.editor = &editor;
    editor.show();
    editor.setFocus();
    QTest::keyClicks(&editor, QStringLiteral("/* typed */"));
    // A precondition: if the keys had not reached the editor, the host would report no unsaved
    // text and the question expected below would not come.
    QVERIFY(editor.isModified());
    ModalKeys keys({ModalKeys::key(Qt::Key_Y)});
    // The command works on the current item, so the row has to be selected first.
    t.f.window->listView()->setCurrentItem(t.f.window->itemOf(element));
    t.f.window->copyFileLocally();
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(keys.titles.value(0), QStringLiteral("Importing edited file"));
    const QByteArray written = readFile(t.projectDirectory() + QStringLiteral("/main.c"));
    // Looks for both parts separately, so it does not matter where in the text the keys were
    // inserted.
    QVERIFY2(written.contains("/* typed */") && written.contains("int x;"), written.constData());
    QCOMPARE(readFile(t.package("main.c")), QByteArray("int x;\n"));
    QCOMPARE(element->fileName(), QStringLiteral("main.c"));
}

void TestImportFiles::copyFileLocallySkipsLocalFiles()
{
    Tree t(m_environment.get());
    ProjectElement *folder = t.f.tree.add(t.project, QStringLiteral("folder"), QStringLiteral("F"));
    QVERIFY(writeFile(t.package("one.c"), "1"));
    QVERIFY(writeFile(t.package("two.c"), "2"));
    QVERIFY(writeFile(t.projectDirectory() + QStringLiteral("/local.c"), "L"));
    ProjectElement *one = t.file(folder, t.package("one.c"));
    ProjectElement *local = t.file(folder, QStringLiteral("local.c"));
    ProjectElement *two = t.file(folder, t.package("two.c"));
    t.f.build();
    // The folder is selected, not a file, so the command has to go through the files below it.
    t.f.window->listView()->setCurrentItem(t.f.window->itemOf(folder));
    // With no answers queued, a modal that appears counts as unexpected. The local file must be
    // passed over silently, without a question about replacing it by itself.
    ModalKeys keys({});
    t.f.window->copyFileLocally();
    QCOMPARE(keys.unexpected(), 0);
    QCOMPARE(one->fileName(), QStringLiteral("one.c"));
    QCOMPARE(two->fileName(), QStringLiteral("two.c"));
    QCOMPARE(local->fileName(), QStringLiteral("local.c"));
    // The exact sorted list also rules out leftovers and second copies under other names.
    QCOMPARE(QDir(t.projectDirectory()).entryList(QDir::Files, QDir::Name), (QStringList{"local.c", "one.c", "two.c"}));
    QCOMPARE(readFile(t.projectDirectory() + QStringLiteral("/two.c")), QByteArray("2"));
}

void TestImportFiles::excludeFirstFile()
{
    Tree t(m_environment.get());
    QVERIFY(QDir(t.projectDirectory()).mkpath(QStringLiteral("lib")));
    QVERIFY(writeFile(t.projectDirectory() + QStringLiteral("/lib/a.c"), "a"));
    QVERIFY(writeFile(t.projectDirectory() + QStringLiteral("/lib/b.c"), "b"));
    ProjectElement *folder = t.f.tree.add(t.project, QStringLiteral("folder"), QStringLiteral("Lib"));
    t.f.build();
    ProjectItem *folderRow = t.f.window->itemOf(folder);
    // The folder is filled at once from <project>/lib, relative to the project directory: "*.c"
    // matches a.c and b.c, hence two children in the model and two rows. The last argument is the
    // initial exclude list, empty here.
    t.f.window->setDynamicFolder(folderRow, QStringLiteral("lib"), QStringLiteral("*.c"), false, QString());
    QCOMPARE(folder->childCount(), 2);
    QCOMPARE(folderRow->childCount(), 2);
    ProjectElement *first = folder->firstChildElement();
    // Copied before the exclusion, because the refill may replace the element it comes from.
    const QString name = first->fileName();
    t.f.window->listView()->setCurrentItem(t.f.window->itemOf(first));
    t.f.window->excludeFileFromDynamicFolder();
    // The name is appended after a semicolon even when the list was empty, which explains the
    // leading ";". Compare the nested case below, where "o" becomes "o;" and the name.
    QCOMPARE(folder->attribute(QStringLiteral("exclude")), QStringLiteral(";") + name);
    QCOMPARE(folder->childCount(), 1);
    // Read through the row fetched before the exclusion, so the folder's own row has to survive
    // the refill while the rows below it change.
    QCOMPARE(folderRow->childCount(), 1);
}

void TestImportFiles::excludeInNestedFolderEditsTheOuter()
{
    Tree t(m_environment.get());
    QVERIFY(QDir(t.projectDirectory()).mkpath(QStringLiteral("lib/sub")));
    QVERIFY(writeFile(t.projectDirectory() + QStringLiteral("/lib/sub/x.c"), "x"));
    ProjectElement *outer = t.f.tree.add(t.project, QStringLiteral("folder"), QStringLiteral("Outer"));
    // Made dynamic before Inner is added, since filling the outer folder replaces what is below
    // it. The list starts with "o" so that the test can see that an existing entry is kept.
    t.f.tree.system.setDynamicFolder(outer, QStringLiteral("lib"), QStringLiteral("*.c"), false, QStringLiteral("o"));
    ProjectElement *inner = t.f.tree.add(outer, QStringLiteral("folder"), QStringLiteral("Inner"));
    t.f.tree.system.setDynamicFolder(inner, QStringLiteral("lib/sub"), QStringLiteral("*.c"), false, QString());
    QVERIFY(inner->firstChildElement());
    t.f.build();
    ProjectElement *file = inner->firstChildElement();
    // The refill of the outer folder replaces the elements below it.
    const QString name = file->fileName();
    t.f.window->listView()->setCurrentItem(t.f.window->itemOf(file));
    t.f.window->excludeFileFromDynamicFolder();
    // The exclusion goes to the outermost dynamic folder, though the file was listed by the inner
    // one. Only outer is read here: inner and file may no longer exist after the refill.
    QCOMPARE(outer->attribute(QStringLiteral("exclude")), QStringLiteral("o;") + name);
}

void TestImportFiles::reloadAndRemove()
{
    Tree t(m_environment.get());
    QVERIFY(QDir(t.projectDirectory()).mkpath(QStringLiteral("lib")));
    QVERIFY(writeFile(t.projectDirectory() + QStringLiteral("/lib/a.c"), "a"));
    ProjectElement *plain = t.f.tree.add(t.project, QStringLiteral("folder"), QStringLiteral("Plain"));
    t.file(plain, QStringLiteral("kept.c"));
    ProjectElement *dynamic = t.f.tree.add(t.project, QStringLiteral("folder"), QStringLiteral("Lib"));
    t.f.tree.system.setDynamicFolder(dynamic, QStringLiteral("lib"), QStringLiteral("*.c"), false, QString());
    t.f.build();
    // Reloading an ordinary folder does nothing.
    t.f.window->listView()->setCurrentItem(t.f.window->itemOf(plain));
    t.f.window->reloadDynamicFolder();
    QCOMPARE(plain->childCount(), 1);
    QCOMPARE(t.f.window->itemOf(plain)->childCount(), 1);
    // A new file appears on reload.
    QVERIFY(writeFile(t.projectDirectory() + QStringLiteral("/lib/b.c"), "b"));
    // The folder was filled when only a.c existed, so the second child counted below can come only
    // from the reload.
    t.f.window->listView()->setCurrentItem(t.f.window->itemOf(dynamic));
    t.f.window->reloadDynamicFolder();
    QCOMPARE(dynamic->childCount(), 2);
    QCOMPARE(t.f.window->itemOf(dynamic)->childCount(), 2);
    // Made static: the files stay, in the model and in the tree.
    t.f.window->removeDynamicFolder();
    // The folder stays the current item from the reload, so removeDynamicFolder acts on it without
    // a new selection.
    QVERIFY(!t.f.tree.system.isDynamicFolder(dynamic));
    QCOMPARE(dynamic->childCount(), 2);
    QCOMPARE(t.f.window->itemOf(dynamic)->childCount(), 2);
    // The solution written next holds them, read back by another reader.
    const QString written = t.root.path() + QStringLiteral("/written.kwp");
    QVERIFY(t.f.tree.system.saveSolutionCopy(t.f.tree.solution, written, false));
    QProcess python;
    // With -c, the first argument after the script is sys.argv[1], the written solution. The
    // script takes the folder named Lib and prints its sorted file names, then its path attribute,
    // which Python shows as None when the attribute is absent.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, xml.etree.ElementTree as E\n"
                                 "root = E.parse(sys.argv[1]).getroot()\n"
                                 "folder = [f for f in root.iter('folder') if f.get('Name') == 'Lib'][0]\n"
                                 "print(sorted(x.get('file_name') for x in folder.iter('file')), "
                                 "folder.get('path'))"),
                  written});
    // Also false when python3 cannot be started at all, not just when it takes longer than 30
    // seconds.
    QVERIFY2(python.waitForFinished(30000), "python3 is needed to read the solution back");
    QCOMPARE(python.exitCode(), 0);
    const QString listed = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    // The trailing None shows that the saved folder no longer carries a path, so it is static in
    // the file as well as in memory. Standard error is added to the failure text to show a Python
    // traceback.
    QVERIFY2(listed.contains(QStringLiteral("a.c")) && listed.contains(QStringLiteral("b.c"))
                 && listed.endsWith(QStringLiteral("None")),
             qPrintable(listed + QString::fromUtf8(python.readAllStandardError())));
}

TESSARY_GUI_TEST_MAIN(TestImportFiles)
#include "tst_importfiles.moc"
