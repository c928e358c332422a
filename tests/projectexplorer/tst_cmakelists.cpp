// The CMakeLists commands of the Project window on a real CMake project:
// sources added through the new-file dialog and the file dialog, a source
// removed, and the compiler settings edited in the dialog; after each, cmake
// configures the project and its File API reply gives target "app"'s
// sources, definitions, include directories and options, which must be
// what the commands set, and the project builds. Then the kept texts: what
// the commands did not make stays as written, a file without its markers or
// that cannot be read is never written, and a failed write is reported.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"
#include "tests/testrequire.h"

#include "projectexplorer/cmake/cmakelistsbinding.h"
#include "projectexplorer/cmake/cmakelistsdialog.h"
#include "widgets/dialogs/newfiledialog.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

// Both markers stand on lines of their own in the fixture's CMakeLists.txt. The text between them
// is the section the commands read and rewrite, and many checks below join the markers with the
// expected section text to compare exact bytes.
const QByteArray startMarker = "# BEGIN GENERATED SOURCES";
const QByteArray endMarker = "# END GENERATED SOURCES";

// A file that cannot be opened gives the text "<unreadable>" instead of an empty array, so a
// comparison with expected contents fails visibly and is not mistaken for an empty file.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces the whole file. QVERIFY returns from this helper alone: a failed write marks the test
// as failed, but the caller still runs its next line.
void write(const QString &path, const QByteArray &bytes)
{
    // Callers pass paths whose directories do not exist yet, such as lib/helper.c or the query
    // file deep inside a new build tree. Opening a file for writing does not create its
    // directories.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// Reads target "app" from the File API reply of a configured build tree.
const char replyReader[] = R"(
import json, os, sys
reply = os.path.join(sys.argv[1], '.cmake', 'api', 'v1', 'reply')
index = json.load(open(os.path.join(reply, sorted(f for f in os.listdir(reply) if f.startswith('index-'))[-1])))
model = index['reply']['codemodel-v2']
codemodel = json.load(open(os.path.join(reply, model['jsonFile'])))
for target in codemodel['configurations'][0]['targets']:
    if target['name'] == 'app':
        data = json.load(open(os.path.join(reply, target['jsonFile'])))
        groups = data.get('compileGroups', [])
        print(json.dumps({
            'sources': [s['path'] for s in data['sources']],
            'defines': sorted({d['define'] for g in groups for d in g.get('defines', [])}),
            'includes': sorted({i['path'] for g in groups for i in g.get('includes', [])}),
            'fragments': sorted({f['fragment'] for g in groups for f in g.get('compileCommandFragments', [])}),
        }))
)";

// The sources keep the order of CMake's reply, which lets tests check where an entry was added.
// The other three lists are merged over the compile groups, freed of duplicates and sorted by the
// reader script, so they say nothing about order in the file.
struct Reply {
    QStringList sources, defines, includes, fragments;
};

// A missing key or a value that is not an array gives an empty list, because toArray() then
// returns an empty array.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &item : value.toArray())
        list.append(item.toString());
    return list;
}

// Success needs a finished process, a normal exit and exit code 0. A program that cannot be
// started, crashes or runs longer than three minutes (180000 ms) gives false, and its text goes to
// the test log.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    // Standard error arrives in the same stream as standard output. That puts a tool's error text
    // in the warning below, but a script whose output is parsed, like the reply reader, must print
    // nothing besides its result.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool done = process.waitForFinished(180000) && process.exitStatus() == QProcess::NormalExit
                      && process.exitCode() == 0;
    // The output is read and handed over before the result is looked at, so a caller gets the text
    // of a failed run as well.
    const QByteArray text = process.readAll();
    if (output)
        *output = text;
    if (!done)
        qWarning("%s failed: %s", qPrintable(program), text.constData());
    return done;
}

// Configures the project with a File API query and reads the reply.
bool configure(const QString &source, const QString &build, Reply &reply)
{
    // The empty query file is the request itself: CMake writes a codemodel reply while generating
    // if this file is already there. It must therefore exist before cmake starts. With a build
    // tree used again, the reader takes the index file whose name sorts last, which is the newest
    // reply.
    write(build + QStringLiteral("/.cmake/api/v1/query/codemodel-v2"), QByteArray());
    if (!runTool(QStringLiteral("cmake"), {QStringLiteral("-S"), source, QStringLiteral("-B"), build}))
        return false;
    QByteArray json;
    if (!runTool(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(replyReader), build}, &json))
        return false;
    // If the reply has no target "app", the script prints nothing and the JSON document is null.
    // All four lists then come out empty while configure() still returns true, so it is the
    // caller's comparison that fails.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    reply.sources = strings(object.value(QStringLiteral("sources")));
    reply.defines = strings(object.value(QStringLiteral("defines")));
    reply.includes = strings(object.value(QStringLiteral("includes")));
    reply.fragments = strings(object.value(QStringLiteral("fragments")));
    return true;
}

// Returns an answer that ModalKeys runs later, when the new-file dialog is open. The lambda
// captures by value because the arguments of this call are gone by then.
ModalKeys::Answer typeNewFile(const QString &directory, const QString &templateText, const QString &name)
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<NewFileDialog *>(modal);
        QVERIFY(dialog);
        QStringList rows;
        for (int i = 0; i < dialog->templateList()->topLevelItemCount(); ++i) {
            rows.append(dialog->templateList()->topLevelItem(i)->text(0));
            if (rows.last() == templateText)
                dialog->templateList()->setCurrentItem(dialog->templateList()->topLevelItem(i));
        }
        // Checks the templates and their order as well. The loop selects a row only if its text
        // matches exactly, so a misspelt template name would leave the dialog's own selection in
        // place.
        QCOMPARE(rows, (QStringList{"C File (.c)", "C++ File (.cpp)"}));
        dialog->locationCombo()->lineEdit()->setText(directory);
        QTest::keyClicks(dialog->nameEdit(), name);
        QPointer<StudioLineEdit> edit = dialog->nameEdit();
        // Return closes the dialog, so it is sent from the event loop after this answer has
        // returned, not while the answer is still using the dialog. The edit is also the timer's
        // context object: if it is destroyed first, the key press is dropped.
        QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
    };
}

// Answers the file dialog with a typed path and appends its title and its filters, joined by ";;",
// to the caller's list. The list is held by pointer and must outlive the dialog.
ModalKeys::Answer chooseFile(const QString &path, QStringList *seen)
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        seen->append(dialog->windowTitle());
        seen->append(dialog->nameFilters().join(QStringLiteral(";;")));
        // "fileNameEdit" is the object name inside Qt's own file dialog widget. A native dialog
        // has no such child, and the check after this line would then fail.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, path);
        QPointer<QLineEdit> target = edit;
        QTimer::singleShot(0, target, [target] { QTest::keyClick(target, Qt::Key_Return); });
    };
}

// Fills the three edits with keys and presses OK.
ModalKeys::Answer setOptions(const QString &definitions, const QString &includes, const QString &options,
                             QStringList *seen)
{
    // Appends the window title, the title label and the field captions to the caller's list before
    // anything is typed. A caller that compares the list has to clear it first if an earlier
    // dialog has already filled it.
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<CMakeListsDialog *>(modal);
        QVERIFY(dialog);
        seen->append(dialog->windowTitle());
        seen->append(dialog->titleLabel()->text());
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            // A label ending in a colon counts as a field caption. This keeps the title label,
            // recorded just above, from being listed twice.
            if (label->text().endsWith(QLatin1Char(':')))
                seen->append(label->text());
        }
        const struct {
            QPlainTextEdit *edit;
            QString text;
        } fields[] = {{dialog->definitionsEdit(), definitions},
                      {dialog->includeDirectoriesEdit(), includes},
                      {dialog->optionsEdit(), options}};
        // Each field is emptied first, so the given text replaces the old entries. "FOO=1\nBAR" is
        // typed as two lines, each followed by Return, which leaves an empty last line. An empty
        // string still types one Return, so an emptied field holds blank lines, and the dialog
        // must not make entries of them.
        for (const auto &field : fields) {
            field.edit->setFocus();
            field.edit->selectAll();
            QTest::keyClick(field.edit, Qt::Key_Delete);
            for (const QString &line : field.text.split(QLatin1Char('\n'))) {
                QTest::keyClicks(field.edit, line);
                QTest::keyClick(field.edit, Qt::Key_Return);
            }
        }
        // OK is clicked directly, inside the answer. Nothing in the lambda touches the dialog
        // after this line.
        QTest::mouseClick(qobject_cast<QPushButton *>(dialog->button(StudioDialog::Ok)), Qt::LeftButton);
    };
}

} // namespace

// Each data function feeds the test of the same name. The tests share just the environment made in
// initTestCase(); the window, tree and temporary directory are built anew in every test, so no
// test depends on what another left on disk.
class TestCMakeLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void commandsAgreeWithCMake();
    void quotedDefinitionReachesTheCompiler();
    void oddFileNamesReachCMake_data();
    void oddFileNamesReachCMake();
    void sourceEntries_data();
    void sourceEntries();
    void removingAnUnlistedFileWritesNothing();
    void missingMarkerLeavesTheFile_data();
    void missingMarkerLeavesTheFile();
    void otherSectionTextIsKept();
    void outsideChangesAreKept();
    void unreadableFileIsNeverWritten();
    void readCommandAnswers_data();
    void readCommandAnswers();
    void commandTexts();
    void projectFilesComeBackByteForByte();
    void argumentsKeptAsWritten_data();
    void argumentsKeptAsWritten();
    void addedFileKeepsAWorkingBuild();
    void addedCommandReadsBack_data();
    void addedCommandReadsBack();
    void appendedSourceReadsBack_data();
    void appendedSourceReadsBack();

private:
    // A small CMake project in a temporary directory together with a project window whose tree
    // points at it. The files go when the fixture is destroyed, so paths taken from it must not be
    // used afterwards.
    struct Fixture {
        BasicWindowFixture<> f;
        QTemporaryDir directory;
        QString source;
        QString lists;
        ProjectElement *project = nullptr;
        QAction *runCMake = nullptr;
        // The section is put in verbatim between the marker lines, so the end marker gets a line
        // of its own only if the section ends in a newline. With bind set to false the window does
        // not load the file: the test can first replace it, then call bind() and load the binding
        // itself.
        explicit Fixture(EnvironmentFixture *environment, const QByteArray &section = QByteArray(),
                         bool bind = true)
            : f(environment)
        {
            source = directory.filePath(QStringLiteral("src"));
            lists = source + QStringLiteral("/CMakeLists.txt");
            // main.c has to exist because CMake refuses to generate a target with a missing
            // source. It is named by add_executable outside the markers, so target "app" keeps one
            // source even when the section is empty.
            write(source + QStringLiteral("/main.c"), "int main(void) { return 0; }\n");
            write(lists, "cmake_minimum_required(VERSION 3.13)\nproject(fixture C CXX)\nadd_executable(app main.c)\n"
                             + startMarker + "\n" + section + endMarker + "\n");
            // Stands in for the command that runs CMake. Tests count how often this action is
            // triggered to tell whether a command started a run.
            f.host.addCommand(QStringLiteral("RunCMakeDialog"), QKeySequence());
            runCMake = f.host.commands.value(QStringLiteral("RunCMakeDialog"));
            f.make();
            project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
            f.tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), source);
            if (bind)
                this->bind();
            f.build();
            // What the window runs once a solution's tree is built.
            if (bind)
                f.window->loadCMakeLists();
        }
        // Sets the attributes that tie the solution to the file, its two markers and project "P",
        // the row added in the constructor. This alone reads nothing: the file is read by
        // loadCMakeLists() or by the binding's load().
        void bind()
        {
            ProjectElement *root = f.tree.solution;
            root->setAttribute(QStringLiteral("cmakelists_file_name"), lists);
            root->setAttribute(QStringLiteral("cmakelists_start_section"), QString::fromLatin1(startMarker));
            root->setAttribute(QStringLiteral("cmakelists_end_section"), QString::fromLatin1(endMarker));
            root->setAttribute(QStringLiteral("cmakelists_project"), QStringLiteral("S;P"));
        }
        ProjectWindow *window() const { return f.window.get(); }
        // The window's commands act on the current row, so a test selects the project or the file
        // before calling one.
        void select(ProjectElement *element) const { window()->listView()->setCurrentItem(window()->itemOf(element)); }
        // Gives the new row's element, or null if the window returned no row for the path.
        ProjectElement *addFileElement(const QString &path)
        {
            ProjectItem *row = window()->addFileToProject(window()->itemOf(project), path, true);
            return row ? row->element() : nullptr;
        }
        CMakeListsBinding *binding() const { return CMakeListsBinding::of(window()); }
    };
    std::unique_ptr<EnvironmentFixture> m_environment;
};

void TestCMakeLists::commandsAgreeWithCMake()
{
    // If one of the tools is missing, the test ends here, before a fixture is built;
    // requireProgram has the say on how that is reported.
    if (testrequire::requireProgram(QStringLiteral("cmake")).isEmpty()
        || testrequire::requireProgram(QStringLiteral("python3")).isEmpty()
        || testrequire::requireProgram(QStringLiteral("gcc")).isEmpty())
        return;
    // The section starts with a sources command that has no arguments. The first added file must
    // fill this command: the last check of the test finds a single target_sources line right below
    // the start marker.
    Fixture x(m_environment.get(), "target_sources(app PRIVATE)\n");
    QSignalSpy runs(x.runCMake, &QAction::triggered);
    const QString build = x.directory.filePath(QStringLiteral("build"));
    Reply reply;
    x.select(x.project);
    // The CMake project row carries the CMakeLists file as its path.
    QCOMPARE(x.window()->itemOf(x.project)->path(), Path(x.lists));

    {
        // The name is typed without a suffix and the template supplies it, so "util" becomes
        // util.c. The dialog must also create the file on disk, since the configure below fails on
        // a source that does not exist.
        ModalKeys keys({typeNewFile(x.source, QStringLiteral("C File (.c)"), QStringLiteral("util"))});
        x.window()->addNewFileToCMakeLists();
        QCOMPARE(keys.unexpected(), 0);
    }
    {
        ModalKeys keys({typeNewFile(x.source, QStringLiteral("C++ File (.cpp)"), QStringLiteral("extra"))});
        x.window()->addNewFileToCMakeLists();
        QCOMPARE(keys.unexpected(), 0);
    }
    // Comes after both additions, so the order is checked too: main.c from add_executable first,
    // then the section's entries in the order they were added.
    QVERIFY(configure(x.source, build, reply));
    QCOMPARE(reply.sources, (QStringList{"main.c", "util.c", "extra.cpp"}));

    // A file in a subdirectory shows that the entry is the path relative to the CMakeLists file,
    // lib/helper.c, and not the bare file name.
    const QString helper = x.source + QStringLiteral("/lib/helper.c");
    write(helper, "int helper(void) { return 1; }\n");
    QStringList seen;
    {
        ModalKeys keys({chooseFile(helper, &seen)});
        x.window()->addExistingFileToCMakeLists();
        QCOMPARE(keys.unexpected(), 0);
    }
    QCOMPARE(seen, (QStringList{"Add File", "C/C++ Files (*.c *.cpp *.cxx *.cc);;All Files(*)"}));
    QVERIFY(configure(x.source, build, reply));
    QCOMPARE(reply.sources, (QStringList{"main.c", "util.c", "extra.cpp", "lib/helper.c"}));

    // The file row's path is absolute; its entry is relative.
    ProjectElement *util = x.addFileElement(x.source + QStringLiteral("/util.c"));
    x.select(util);
    // Takes away the entry, and the reply below confirms it: util.c is gone while the entries
    // around it keep their order.
    x.window()->removeFileFromCMakeLists();
    QVERIFY(configure(x.source, build, reply));
    QCOMPARE(reply.sources, (QStringList{"main.c", "extra.cpp", "lib/helper.c"}));

    // The list still holds the file dialog's title and filters, which would break the comparison
    // below.
    seen.clear();
    x.select(x.project);
    {
        ModalKeys keys({setOptions(QStringLiteral("FOO=1\nBAR"), QStringLiteral("inc"), QStringLiteral("-Wall"), &seen)});
        x.window()->editCMakeListsOptions();
        QCOMPARE(keys.unexpected(), 0);
    }
    QCOMPARE(seen, (QStringList{"CMakeLists.txt Options", "Set Compiler Defines, Includes and Options",
                                "Compiler Defines:", "Compiler Include Directories:", "Compiler Options:"}));
    QVERIFY(configure(x.source, build, reply));
    // The reader sorts the definitions, so BAR comes first although FOO=1 was typed first.
    QCOMPARE(reply.defines, (QStringList{"BAR", "FOO=1"}));
    // The section holds the relative "inc", and CMake resolves it against the source directory.
    // The directory need not exist for configuring or building.
    QCOMPARE(reply.includes, QStringList{x.source + QStringLiteral("/inc")});
    // The project sets no build type, so CMake adds no flags of its own for one. -Wall is used by
    // both the C and the C++ group and is listed once.
    QCOMPARE(reply.fragments, QStringList{"-Wall"});
    QVERIFY(runTool(QStringLiteral("cmake"), {QStringLiteral("--build"), build}));
    // Two new files, one existing file, one removal and one options edit make five runs. The
    // test's own cmake calls go through runTool() and do not trigger the action.
    QCOMPARE(runs.size(), 5);

    // Emptied definitions drop their line; the sources line stays.
    {
        ModalKeys keys({setOptions(QString(), QStringLiteral("inc"), QStringLiteral("-Wall"), &seen)});
        x.window()->editCMakeListsOptions();
    }
    const QByteArray text = contents(x.lists);
    QVERIFY(!text.contains("target_compile_definitions"));
    // The section holds just what the commands set: util.c was removed, and main.c never entered
    // it, being listed by add_executable. The whole block is compared, so a leftover empty command
    // or blank line would fail.
    QVERIFY2(text.contains(QByteArray(startMarker + "\ntarget_sources(app PRIVATE extra.cpp lib/helper.c)\n"
                                                      "target_include_directories(app PRIVATE inc)\n"
                                                      "target_compile_options(app PRIVATE -Wall)\n"
                                      + endMarker + "\n")),
             text.constData());
}

void TestCMakeLists::quotedDefinitionReachesTheCompiler()
{
    if (testrequire::requireProgram(QStringLiteral("cmake")).isEmpty()
        || testrequire::requireProgram(QStringLiteral("python3")).isEmpty())
        return;
    Fixture x(m_environment.get(), "target_sources(app PRIVATE main.c)\n"
                                   "target_compile_definitions(app PRIVATE \"MSG=hello world\" PLAIN)\n");
    // Entries keep their quotes, because they are CMake source text and not values. Without
    // quotes, MSG=hello world would be written back as two arguments, MSG=hello and world.
    QCOMPARE(x.binding()->section().definitions, (QStringList{"\"MSG=hello world\"", "PLAIN"}));
    x.select(x.project);
    QStringList seen;
    {
        ModalKeys keys({setOptions(QStringLiteral("\"MSG=hello world\"\nPLAIN\n\"TWO=a b\""), QString(), QString(),
                                   &seen)});
        x.window()->editCMakeListsOptions();
    }
    Reply reply;
    QVERIFY(configure(x.source, x.directory.filePath(QStringLiteral("build")), reply));
    // CMake removes the quotes when it reads the file, so the definitions arrive without them,
    // blanks included. The third one shows that a quoted line typed in the dialog is stored as one
    // argument.
    QCOMPARE(reply.defines, (QStringList{"MSG=hello world", "PLAIN", "TWO=a b"}));
}

// In CMake a semicolon separates list items, a blank ends an unquoted argument, a dollar sign can
// begin a variable reference and parentheses delimit a command's arguments.
void TestCMakeLists::oddFileNamesReachCMake_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("semicolon") << "semi;colon.c";
    QTest::newRow("two semicolons and a blank") << "a;b c;d.c";
    QTest::newRow("dollar and parentheses") << "x$y(z).c";
}

// A file added under a name CMake's syntax gives a meaning to is configured
// as that one file, and removed again by its entry.
void TestCMakeLists::oddFileNamesReachCMake()
{
    QFETCH(QString, name);
    if (testrequire::requireProgram(QStringLiteral("cmake")).isEmpty()
        || testrequire::requireProgram(QStringLiteral("python3")).isEmpty())
        return;
    Fixture x(m_environment.get(), "target_sources(app PRIVATE main.c)\n");
    const QString build = x.directory.filePath(QStringLiteral("build"));
    // The file on disk has the plain name; escaping belongs only to its entry in CMakeLists.txt.
    const QString odd = x.source + QLatin1Char('/') + name;
    write(odd, "int odd(void) { return 1; }\n");
    x.select(x.project);
    QStringList seen;
    {
        ModalKeys keys({chooseFile(odd, &seen)});
        x.window()->addExistingFileToCMakeLists();
        QCOMPARE(keys.unexpected(), 0);
    }
    Reply reply;
    QVERIFY(configure(x.source, build, reply));
    // The reply gives the plain name back, so the escaping was undone exactly once. main.c is
    // named by add_executable and by the section, yet CMake lists it once.
    QCOMPARE(reply.sources, (QStringList{"main.c", name}));
    // The row carries the plain path, and removal has to find the escaped entry from it. Writing
    // and comparing entries must therefore follow the same rules.
    x.select(x.addFileElement(odd));
    x.window()->removeFileFromCMakeLists();
    QVERIFY(configure(x.source, build, reply));
    QCOMPARE(reply.sources, QStringList{"main.c"});
}

// Entries are relative to /w/p, the directory of the CMakeLists file. /w/other/b.c shares /w with
// it and becomes ../other/b.c, while /x/c.c shares nothing but the root and stays absolute.
void TestCMakeLists::sourceEntries_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("entry");
    QTest::newRow("below") << "/w/p/src/a.c" << "src/a.c";
    QTest::newRow("beside, outside the tree") << "/w/other/b.c" << "../other/b.c";
    QTest::newRow("no common component") << "/x/c.c" << "/x/c.c";
    QTest::newRow("blank quoted") << "/w/p/my file.c" << "\"my file.c\"";
    QTest::newRow("semicolon escaped") << "/w/p/a;b.c" << "\"a\\;b.c\"";
    // With the C++ escapes removed, the file is a\;b.c and its entry is "a\\\;b.c": the backslash
    // is doubled first, then the semicolon gets its own. Were the backslash left single, the entry
    // could not be told from one for a;b.c.
    QTest::newRow("backslash before a semicolon") << "/w/p/a\\;b.c" << "\"a\\\\\\;b.c\"";
}

void TestCMakeLists::sourceEntries()
{
    QFETCH(QString, file);
    QFETCH(QString, entry);
    BasicWindowFixture<> f(m_environment.get());
    f.make();
    // The conversion needs just the directory of this path, so the test creates no files and sets
    // no markers.
    f.tree.solution->setAttribute(QStringLiteral("cmakelists_file_name"), QStringLiteral("/w/p/CMakeLists.txt"));
    CMakeListsBinding *binding = CMakeListsBinding::of(f.window.get());
    binding->load(f.tree.solution);
    QCOMPARE(binding->sourceEntry(file), entry);
    // Going back must give the same path. A change to the quoting in one direction has to be
    // matched in the other.
    QCOMPARE(binding->entryPath(entry), file);
}

void TestCMakeLists::removingAnUnlistedFileWritesNothing()
{
    Fixture x(m_environment.get(), "target_sources(app PRIVATE main.c)\n");
    QSignalSpy runs(x.runCMake, &QAction::triggered);
    const QByteArray before = contents(x.lists);
    // The file is dated back one day. Writing the same bytes again would not show in its contents,
    // but it would move the time to now.
    const QDateTime time = QDateTime::currentDateTimeUtc().addDays(-1);
    {
        QFile file(x.lists);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    ProjectElement *other = x.addFileElement(x.source + QStringLiteral("/other.c"));
    x.select(other);
    x.window()->removeFileFromCMakeLists();
    QCOMPARE(contents(x.lists), before);
    // Compared in whole seconds, since file systems differ in how finely they store times. The
    // one-day gap is far larger than that.
    QCOMPARE(QFileInfo(x.lists).lastModified().toSecsSinceEpoch(), time.toSecsSinceEpoch());
    QCOMPARE(runs.size(), 0);
}

// Each text has one of the two markers. The message column is the part of the shown text that
// tells the user which marker was not found.
void TestCMakeLists::missingMarkerLeavesTheFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("end marker missing")
        << QByteArray("add_executable(app main.c)\n" + startMarker + "\ntarget_sources(app PRIVATE main.c)\n# tail\n")
        << QStringLiteral("end marker");
    QTest::newRow("start marker missing")
        << QByteArray("add_executable(app main.c)\ntarget_sources(app PRIVATE main.c)\n" + endMarker + "\n")
        << QStringLiteral("start marker");
}

void TestCMakeLists::missingMarkerLeavesTheFile()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    // Built unbound, so that the broken text is on disk before the file is first read.
    Fixture x(m_environment.get(), QByteArray(), false);
    write(x.lists, text);
    x.bind();
    x.binding()->load(x.f.tree.solution);
    QSignalSpy runs(x.runCMake, &QAction::triggered);
    x.select(x.project);
    // The three slots are called by name with one Return key ready. One answered window and none
    // unexpected means that the message appears and that no file or options dialog opens after it:
    // the command stops before asking for input.
    for (const char *slot : {"addExistingFileToCMakeLists", "editCMakeListsOptions", "addNewFileToCMakeLists"}) {
        ModalKeys keys({ModalKeys::key(Qt::Key_Return)});
        QVERIFY(QMetaObject::invokeMethod(x.window(), slot));
        QCOMPARE(keys.answered(), 1);
        QCOMPARE(keys.unexpected(), 0);
        QVERIFY2(keys.texts.value(0).contains(message), qPrintable(keys.texts.value(0)));
        QCOMPARE(contents(x.lists), text);
    }
    QCOMPARE(runs.size(), 0);
}

void TestCMakeLists::otherSectionTextIsKept()
{
    // Three texts that must survive: a command for another target, an unrelated command, and a
    // comment that contains a full sources command for "app". Taking the comment for code would
    // put y.c into the sources list, which the next check rules out.
    const QByteArray kept = "target_sources(lib PUBLIC x.c)\nset(X 1)\n# a comment (with target_sources(app PRIVATE y.c))";
    Fixture x(m_environment.get(), "target_sources(app PRIVATE main.c)\n" + kept + "\n");
    QCOMPARE(x.binding()->section().sources, QStringList{"main.c"});
    const QString added = x.source + QStringLiteral("/two.c");
    write(added, "int two;\n");
    x.select(x.project);
    QStringList seen;
    {
        ModalKeys keys({chooseFile(added, &seen)});
        x.window()->addExistingFileToCMakeLists();
    }
    const QByteArray text = contents(x.lists);
    QVERIFY2(text.contains(QByteArray(startMarker + "\ntarget_sources(app PRIVATE main.c two.c)\n" + kept + "\n"
                                      + endMarker)),
             text.constData());
    QVERIFY(text.startsWith("cmake_minimum_required(VERSION 3.13)\nproject(fixture C CXX)\nadd_executable(app main.c)\n"));
}

void TestCMakeLists::outsideChangesAreKept()
{
    Fixture x(m_environment.get(), "target_sources(app PRIVATE main.c)\n");
    // Another program appends after the section and adds a source in it.
    QByteArray text = contents(x.lists);
    // The pattern occurs in the section alone, since add_executable has no PRIVATE. The window
    // loaded the file before this change, so its lists know nothing of other.c.
    text.replace("PRIVATE main.c)", "PRIVATE main.c other.c)");
    text += "message(STATUS \"appended\")\n";
    write(x.lists, text);
    const QString added = x.source + QStringLiteral("/two.c");
    write(added, "int two;\n");
    x.select(x.project);
    QStringList seen;
    {
        ModalKeys keys({chooseFile(added, &seen)});
        x.window()->addExistingFileToCMakeLists();
    }
    const QByteArray after = contents(x.lists);
    QVERIFY2(after.endsWith(QByteArray(endMarker + "\nmessage(STATUS \"appended\")\n")), after.constData());
    // Holds only if the file is read again before it is changed. Writing from the lists loaded at
    // the start would lose other.c, and writing the old file text would lose the appended message
    // line.
    QVERIFY(after.contains("target_sources(app PRIVATE main.c other.c two.c)"));
}

void TestCMakeLists::unreadableFileIsNeverWritten()
{
    // A directory at the path: it cannot be read, at load or later.
    Fixture x(m_environment.get(), QByteArray(), false);
    // The file has to go first: mkpath cannot make a directory where a file of that name exists. A
    // directory fails to open for every user, while permission bits would not stop root from
    // reading.
    QVERIFY(QFile::remove(x.lists));
    QVERIFY(QDir().mkpath(x.lists));
    x.bind();
    x.binding()->load(x.f.tree.solution);
    QSignalSpy runs(x.runCMake, &QAction::triggered);
    x.select(x.project);
    {
        ModalKeys keys({ModalKeys::key(Qt::Key_Return)});
        x.window()->editCMakeListsOptions();
        QCOMPARE(keys.answered(), 1);
        QVERIFY2(keys.texts.value(0).contains(QStringLiteral("could not be read")), qPrintable(keys.texts.value(0)));
    }
    QVERIFY(QFileInfo(x.lists).isDir());
    QCOMPARE(runs.size(), 0);
    // Nor does a write over it pretend to succeed.
    ModalKeys again({ModalKeys::key(Qt::Key_Return)});
    // Calls the binding directly, past the check made by the command. The write must return false,
    // show one message and start no CMake run.
    QVERIFY(!x.binding()->write());
    QCOMPARE(again.answered(), 1);
    QCOMPARE(runs.size(), 0);
}

// The position is the index of the token after the command, with blanks not counted. In the first
// row target_sources, (, app, PRIVATE, a.c, b.c and ) are tokens 0 to 6, so reading stops at 7,
// the x. A command that is not read leaves the position at 0 and the arguments empty.
void TestCMakeLists::readCommandAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("position");
    QTest::newRow("two files") << "target_sources(app PRIVATE a.c b.c) x" << true << QStringList{"a.c", "b.c"} << 7;
    QTest::newRow("other target") << "target_sources(lib PRIVATE a.c)" << false << QStringList{} << 0;
    QTest::newRow("public") << "target_sources(app PUBLIC a.c)" << false << QStringList{} << 0;
    QTest::newRow("nothing after PRIVATE") << "target_sources(app PRIVATE" << false << QStringList{} << 0;
    // The end of the text closes an open command that already has arguments. There is no
    // parenthesis to count, so the position is 6, one past the last token.
    QTest::newRow("no closing parenthesis") << "target_sources(app PRIVATE a.c b.c" << true
                                            << QStringList{"a.c", "b.c"} << 6;
    QTest::newRow("quoted argument") << "target_sources(app PRIVATE \"a b.c\")" << true << QStringList{"\"a b.c\""}
                                     << 6;
    // A backslash with nothing after it escapes nothing, so the whole command is refused, a.c
    // included.
    QTest::newRow("backslash ending the text") << "target_sources(app PRIVATE a.c \\" << false << QStringList{}
                                               << 0;
}

void TestCMakeLists::readCommandAnswers()
{
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QStringList, arguments);
    QFETCH(int, position);
    const QList<CMakeToken> tokens = tokenizeCMake(text);
    // The position goes in as the start and comes out as the end, and it has to stay put when the
    // command is refused.
    qsizetype at = 0;
    QStringList found;
    QCOMPARE(readCMakeCommand(tokens, at, found), read);
    QCOMPARE(found, arguments);
    QCOMPARE(int(at), position);
}

void TestCMakeLists::commandTexts()
{
    const QStringList expected{"Open CMakeLists.txt in Editor", "Add New File To CMakeLists.txt",
                               "Add Existing File To CMakeLists.txt", "Edit Compile Options In CMakeLists.txt",
                               "Remove File From CMakeLists.txt"};
    QStringList texts;
    for (const CMakeListsCommand &command : cmakeListsCommands) {
        texts.append(QString::fromLatin1(command.text));
        // The table names slots as strings, so a renamed slot would still compile and fail only
        // when its command is used. Looking each one up in the meta-object finds that here.
        QVERIFY(ProjectWindow::staticMetaObject.indexOfSlot(
                    QMetaObject::normalizedSignature(QByteArray(QByteArray(command.slot) + "()").constData()))
                >= 0);
    }
    // Both lists are sorted, so the test fixes the set of texts and not the order of the table.
    texts.sort();
    QStringList sorted = expected;
    sorted.sort();
    QCOMPARE(texts, sorted);
}

namespace {

// Matches one of the four commands with a target name and PRIVATE; the name is in group 1.
// "target_sources(gui PRIVATE a.c" becomes "target_sources(app PRIVATE a.c". Commands with PUBLIC
// or INTERFACE directly after the target do not match and stay as kept text.
const QRegularExpression &appCommandPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        "(target_(?:sources|compile_definitions|include_directories|compile_options))\\(\\s*[^\\s()#\"]+\\s+PRIVATE\\b"));
    return pattern;
}

// Builds the text of a CMakeLists file in memory, for tests that use CMakeListsSection without a
// window or a file. As in the fixture, the section should end in a newline to leave the end marker
// on its own line.
QByteArray fixtureFile(const QByteArray &section)
{
    return "cmake_minimum_required(VERSION 3.13)\nproject(fixture C)\nadd_executable(app main.c)\n" + startMarker
           + "\n" + section + endMarker + "\n";
}

} // namespace

// The project's own CMakeLists files as sections (each of their commands for
// a target's private sources, definitions, include directories and options
// made one for "app", so that it is read into the lists): read and written
// unchanged they come back byte for byte, and an appended file and
// definition change nothing but what they add.
void TestCMakeLists::projectFilesComeBackByteForByte()
{
    QStringList files;
    QDirIterator it(QStringLiteral(TESSARY_SOURCE_DIR), {QStringLiteral("CMakeLists.txt")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Both sides of the comparison below are canonical paths. If the source directory were reached
    // through a symbolic link, the relative paths would otherwise begin with ".." and every file
    // would be left out.
    const QString source = QDir(QStringLiteral(TESSARY_SOURCE_DIR)).canonicalPath();
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(source).relativeFilePath(QFileInfo(path).canonicalFilePath());
        // Skips what lies under out/ and files whose real path is outside the source tree.
        if (!relative.startsWith(QLatin1String("out/")) && !relative.startsWith(QLatin1String("..")))
            files.append(path);
    }
    // Without a lower bound, a wrong source directory would give an empty list and the test would
    // pass without checking a file.
    QVERIFY2(files.size() >= 30, qPrintable(QString::number(files.size())));
    int commandsRead = 0;
    for (const QString &path : std::as_const(files)) {
        // Latin-1 maps each byte to one character and back, so text in another encoding such as
        // UTF-8 survives the round trip unchanged. The comparison starts from the text after the
        // replacement, because the pattern also joins a target and PRIVATE that stood on separate
        // lines.
        QString text = QString::fromLatin1(contents(path));
        text.replace(appCommandPattern(), QStringLiteral("\\1(app PRIVATE"));
        const QByteArray original = fixtureFile(text.toLatin1());
        CMakeListsSection section(QString::fromLatin1(startMarker), QString::fromLatin1(endMarker));
        QCOMPARE(section.read(original), CMakeListsSection::Read);
        QVERIFY2(section.text() == original, qPrintable(path));
        // Each argument must occur in the file exactly as read, which fails if reading drops
        // quotes, resolves escapes or splits an argument.
        for (const QStringList *list : {&section.sources, &section.definitions, &section.includeDirectories,
                                        &section.options}) {
            commandsRead += int(list->size());
            for (const QString &argument : *list)
                QVERIFY2(text.contains(argument), qPrintable(path + QStringLiteral(": ") + argument));
        }
        const bool hadSources = !section.sources.isEmpty();
        // Appended whether or not the file has such commands, so over the files both cases occur:
        // an argument added to an existing command and a new command made for it.
        section.sources.append(QStringLiteral("added.c"));
        section.definitions.append(QStringLiteral("ADDED=1"));
        QByteArray written = section.text();
        QVERIFY2(!written.isEmpty(), qPrintable(path));
        CMakeListsSection again(QString::fromLatin1(startMarker), QString::fromLatin1(endMarker));
        QCOMPARE(again.read(written), CMakeListsSection::Read);
        QCOMPARE(again.sources, section.sources);
        QCOMPARE(again.definitions, section.definitions);
        QCOMPARE(again.options, section.options);
        // Without what was added, the file is what it was.
        written.replace("target_sources(app PRIVATE added.c)\n", "");
        written.replace("target_compile_definitions(app PRIVATE ADDED=1)\n", "");
        // The whole added lines are taken out first. In the other order a new command would shrink
        // to "target_sources(app PRIVATE)" and stay behind as a difference. What remains here are
        // arguments appended to commands that were already there.
        written.replace(" added.c", "").replace(" ADDED=1", "");
        QVERIFY2(written == original, qPrintable(path + (hadSources ? QStringLiteral(" (sources)") : QString())));
    }
    // The corpus holds commands with arguments to keep: quoted, with
    // generator expressions and variables.
    QVERIFY2(commandsRead >= 20, qPrintable(QString::number(commandsRead)));
}

// Each row has characters that a simpler splitter would stop at: commas, colons, angle brackets,
// quotes in the middle of an argument, or blanks that are escaped or inside brackets.
void TestCMakeLists::argumentsKeptAsWritten_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("linker option") << "target_compile_options(app PRIVATE -Wl,--gc-sections)"
                                   << QStringList{"-Wl,--gc-sections"};
    QTest::newRow("generator expression")
        << "target_compile_options(app PRIVATE $<$<CONFIG:Debug>:-O0> $<IF:$<BOOL:1>,-g,-g0>)"
        << QStringList{"$<$<CONFIG:Debug>:-O0>", "$<IF:$<BOOL:1>,-g,-g0>"};
    QTest::newRow("quoted part inside") << "target_compile_definitions(app PRIVATE VERSION=\"1.2\" -Da=\"b c\")"
                                        << QStringList{"VERSION=\"1.2\"", "-Da=\"b c\""};
    QTest::newRow("response file") << "target_compile_options(app PRIVATE @opts.rsp)" << QStringList{"@opts.rsp"};
    // Everything between [=[ and ]=] is one argument, blank included, and the brackets are kept as
    // part of the entry.
    QTest::newRow("bracket argument") << "target_compile_definitions(app PRIVATE [=[X=a b]=] Y)"
                                      << QStringList{"[=[X=a b]=]", "Y"};
    QTest::newRow("escapes and variables") << "target_include_directories(app PRIVATE ${DIR}/a\\ b $(MAKE)x)"
                                           << QStringList{"${DIR}/a\\ b", "$(MAKE)x"};
    // A line end separates arguments like a blank. The layout must survive too, as the test
    // compares the whole file.
    QTest::newRow("several lines") << "target_sources(app PRIVATE\n    a.c\n    \"b c.c\"\n)"
                                   << QStringList{"a.c", "\"b c.c\""};
}

// Arguments are CMake's: nothing splits them at commas, colons, '@' or '=',
// and each is written back as it was.
void TestCMakeLists::argumentsKeptAsWritten()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    const QList<CMakeToken> tokens = tokenizeCMake(command);
    qsizetype at = 0;
    QStringList read;
    QVERIFY(readCMakeCommand(tokens, at, read));
    QCOMPARE(read, arguments);
    const QByteArray file = fixtureFile(command.toLatin1() + "\n");
    CMakeListsSection section(QString::fromLatin1(startMarker), QString::fromLatin1(endMarker));
    QCOMPARE(section.read(file), CMakeListsSection::Read);
    // With no list changed, the text must equal the input byte for byte.
    QCOMPARE(section.text(), file);
    // An appended argument goes after the last one; the rest stays.
    QStringList *list = command.startsWith(QLatin1String("target_sources")) ? &section.sources
                        : command.startsWith(QLatin1String("target_compile_options")) ? &section.options
                        : command.startsWith(QLatin1String("target_include")) ? &section.includeDirectories
                                                                               : &section.definitions;
    list->append(QStringLiteral("NEW"));
    QByteArray expected = file;
    const QByteArray last = arguments.last().toLatin1();
    // The last occurrence is the argument itself, since only the end marker follows it. In the row
    // with several lines, "b c.c" becomes "b c.c" NEW, and the line break before the closing
    // parenthesis stays.
    expected.replace(expected.lastIndexOf(last), last.size(), QByteArray(last + " NEW"));
    QCOMPARE(section.text(), expected);
}

// A file of arguments CMake must see whole, configured before and after a
// file is added: the compile settings CMake reports are the same, and the new
// file is among the sources.
void TestCMakeLists::addedFileKeepsAWorkingBuild()
{
    if (testrequire::requireProgram(QStringLiteral("cmake")).isEmpty()
        || testrequire::requireProgram(QStringLiteral("python3")).isEmpty()
        || testrequire::requireProgram(QStringLiteral("gcc")).isEmpty())
        return;
    // The section has two sources commands for "app". The first spans lines and has a comment
    // inside, so the checks can tell which of the two is changed.
    Fixture x(m_environment.get(),
              "target_compile_options(app PRIVATE -Wall -Wl,--gc-sections $<$<CONFIG:Debug>:-O0> @opts.rsp)\n"
              "target_compile_definitions(app PRIVATE VERSION=\"1.2\" \"MSG=a b\" $<$<BOOL:1>:ON> [=[BR=x]=])\n"
              "target_include_directories(app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/inc \"with space\")\n"
              "target_sources(app PRIVATE\n    main.c # the program\n)\n"
              "target_sources(app PRIVATE main.c)\n");
    write(x.source + QStringLiteral("/opts.rsp"), "-DFROM_FILE\n");
    Reply before;
    // Each configuration gets its own build tree, so the second reply cannot be left over from the
    // first and no cached value carries over.
    QVERIFY(configure(x.source, x.directory.filePath(QStringLiteral("build1")), before));
    const QString added = x.source + QStringLiteral("/two.c");
    write(added, "int two;\n");
    x.select(x.project);
    QStringList seen;
    {
        ModalKeys keys({chooseFile(added, &seen)});
        x.window()->addExistingFileToCMakeLists();
        QCOMPARE(keys.unexpected(), 0);
    }
    const QByteArray text = contents(x.lists);
    // The new file goes into the last sources command, and the check after this one finds the
    // first still as it was, comment included.
    QVERIFY2(text.contains("target_sources(app PRIVATE main.c two.c)\n"), text.constData());
    QVERIFY2(text.contains("    main.c # the program\n)"), text.constData());
    Reply after;
    QVERIFY(configure(x.source, x.directory.filePath(QStringLiteral("build2")), after));
    QCOMPARE(after.defines, before.defines);
    QCOMPARE(after.includes.size(), before.includes.size());
    QCOMPARE(after.fragments, before.fragments);
    QVERIFY(before.fragments.contains(QStringLiteral("-Wl,--gc-sections")));
    QVERIFY(before.fragments.contains(QStringLiteral("@opts.rsp")));
    // Quotes inside an unquoted argument are part of the value, so VERSION="1.2" keeps them.
    // "MSG=a b" is quoted as a whole and [=[BR=x]=] is a bracket argument, so CMake strips their
    // delimiters.
    QVERIFY(before.defines.contains(QStringLiteral("VERSION=\"1.2\"")));
    QVERIFY(before.defines.contains(QStringLiteral("MSG=a b")));
    QVERIFY(before.defines.contains(QStringLiteral("BR=x")));
    QVERIFY(after.sources.contains(QStringLiteral("two.c")));
}

// The slots defined below are already declared in the class, so they belong to the test run
// although they come after this line.
TESSARY_GUI_TEST_MAIN(TestCMakeLists)
void TestCMakeLists::addedCommandReadsBack_data()
{
    // The rows are sections without a sources command, so adding a source has to place a new
    // command. Most of them end in a state where text put at the end of the section would be
    // swallowed by something left open.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("definitions");
    QTest::newRow("definitions left open") << "target_compile_definitions(app PRIVATE comment\n" << QStringList{"comment"};
    QTest::newRow("left open on the line of other text")
        << "set(X 1) target_compile_definitions(app PRIVATE A B" << QStringList{"A", "B"};
    // No newline ends this section, so the end marker follows B on the same line. The marker must
    // still be found, and B must not take in part of it.
    QTest::newRow("other command left open after")
        << "target_compile_definitions(app PRIVATE A)\nmessage(STATUS x\n" << QStringList{"A"};
    // After an open quote everything is string text, so a command put at the end would become part
    // of the string. It has to go before the quote.
    QTest::newRow("quote left open after") << "target_compile_definitions(app PRIVATE A)\n\"open" << QStringList{"A"};
    QTest::newRow("quote left open on the command's line")
        << "target_compile_definitions(app PRIVATE A) x \"open" << QStringList{"A"};
    // The quoted text runs over a line end and contains parentheses. The line break after q(x)
    // looks like a place for a new command but lies inside the string.
    QTest::newRow("quote left open inside kept text")
        << "target_compile_definitions(app PRIVATE A)p \"q(x)\nr\" s=\"t\")\nset(X 1)# c\n" << QStringList{"A"};
    QTest::newRow("kept lines ending in CR LF")
        << "target_compile_definitions(app PRIVATE A) x\r\n  y\r\n" << QStringList{"A"};
    // Latin-1 0xA0, a no-break space, is trimmed as a blank too.
    QTest::newRow("kept line ending in a no-break space")
        << QString::fromLatin1("target_compile_definitions(app PRIVATE A) x\xa0\n y\n") << QStringList{"A"};
    // An open bracket comment does not stop at the line end, so a command on any later line would
    // be comment text.
    QTest::newRow("bracket comment left open") << "target_compile_definitions(app PRIVATE A)\n#[[ open" << QStringList{"A"};
    // "x\" escapes the line end: a command put on the next line would be
    // read as part of that argument.
    QTest::newRow("escaped line end after the command")
        << "target_compile_definitions(app PRIVATE A)x\\\n" << QStringList{"A"};
    QTest::newRow("escaped line end on a line of its own")
        << "target_compile_definitions(app PRIVATE A)\nx\\\n" << QStringList{"A"};
    QTest::newRow("all closed") << "target_compile_definitions(app PRIVATE A)\n" << QStringList{"A"};
}

// A sources command added to a section goes where it stays a command of its
// own: read again, the section holds it and everything it held before.
void TestCMakeLists::addedCommandReadsBack()
{
    QFETCH(QString, section);
    QFETCH(QStringList, definitions);
    // The section goes in front of the end marker with nothing between them, so a row decides by
    // its last characters whether the marker starts a new line.
    const QByteArray bytes = "project(p C)\n# BEGIN\n" + section.toLatin1() + "# END\nmessage(done)\n";
    CMakeListsSection first(QStringLiteral("# BEGIN"), QStringLiteral("# END"));
    QCOMPARE(first.read(bytes), CMakeListsSection::Read);
    QCOMPARE(first.definitions, definitions);
    first.sources.append(QStringLiteral("added.c"));
    const QByteArray written = first.text();
    QVERIFY(!written.isEmpty());
    CMakeListsSection again(QStringLiteral("# BEGIN"), QStringLiteral("# END"));
    QCOMPARE(again.read(written), CMakeListsSection::Read);
    QCOMPARE(again.sources, QStringList{"added.c"});
    QCOMPARE(again.definitions, definitions);
    // The kept text is compared apart from the lists: the new command must not have cut into it,
    // nor may its line breaks be counted as kept text.
    QCOMPARE(again.keptText(), first.keptText());
    // Writing what was just read gives the same bytes, so repeated loading and saving does not
    // make the file grow or change.
    QCOMPARE(again.text(), written);
}

void TestCMakeLists::appendedSourceReadsBack_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("sources");
    // The command is closed by the end of the section. A third source has to go after n.c and
    // still be apart from the end marker that follows directly.
    QTest::newRow("left open") << "target_sources(app PRIVATE m.c n.c" << QStringList{"m.c", "n.c"};
    // The backslash right before the end marker would escape the blank
    // before an argument appended after it: the command is kept as written.
    QTest::newRow("left open on a backslash") << "target_sources(app PRIVATE m.c\n\\" << QStringList{};
    QTest::newRow("left open on an escaped blank") << "target_sources(app PRIVATE m\\ " << QStringList{"m\\ "};
    // The open backslash is in the kept text after the command. The new source goes inside the
    // closed parentheses and must not disturb that tail.
    QTest::newRow("backslash after a closed command")
        << "target_sources(app PRIVATE m.c)\nx \\" << QStringList{"m.c"};
}

// A source appended to a section reads back with the sources it held, the
// kept text unchanged.
void TestCMakeLists::appendedSourceReadsBack()
{
    QFETCH(QString, section);
    QFETCH(QStringList, sources);
    const QByteArray bytes = "project(p C)\n# BEGIN\n" + section.toLatin1() + "# END\nmessage(done)\n";
    CMakeListsSection first(QStringLiteral("# BEGIN"), QStringLiteral("# END"));
    QCOMPARE(first.read(bytes), CMakeListsSection::Read);
    QCOMPARE(first.sources, sources);
    first.sources.append(QStringLiteral("added.c"));
    const QByteArray written = first.text();
    QVERIFY(!written.isEmpty());
    CMakeListsSection again(QStringLiteral("# BEGIN"), QStringLiteral("# END"));
    QCOMPARE(again.read(written), CMakeListsSection::Read);
    // Compared with the list after the append, so the added file must come last. In the row whose
    // command is not read, the list is added.c alone, which means the new source got a command of
    // its own.
    QCOMPARE(again.sources, first.sources);
    QCOMPARE(again.keptText(), first.keptText());
    QCOMPARE(again.text(), written);
}

#include "tst_cmakelists.moc"
