// A project completed from a template with the user's choices: the chosen
// alternative, ticked and unticked configurations, files written from a
// source, "EMPTY" or a CDATA text, dynamic folders, empty folders removed,
// late properties; failed writes reported without partial files; package
// files copied into the project; and the solution saved with its questions.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"

#include "projectexplorer/core/includedirectorycopy.h"
#include "projectexplorer/core/projecttemplateentry.h"
#include "projectexplorer/core/templateentryreader.h"
#include "project/buildlogsink.h"
#include "project/projecttemplate.h"
#include "project/propertyvalue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

// Creates the missing parent directories first, so a caller can name a nested path in one step.
// The result is true when every byte was accepted; a directory that could not be made shows up as
// a failed open, hence false. An existing file is truncated.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker text instead of an empty array. Comparing with an
// empty QByteArray therefore proves that the file exists and is empty, not that it is missing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The entries of a directory, "." and ".." left out, hidden ones included.
QStringList entriesOf(const QString &directory)
{
    // Hidden and System entries are asked for so that a leftover with a leading dot, or a broken
    // link, would be listed too. Sorting by name lets callers compare with a fixed list.
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

// Keeps what the log was told: the texts of groups and of errors.
class RecordingLog : public BuildLogSink
{
public:
    QStringList groups;
    QStringList errors;
    void beginGroup(const QString &title) override { groups.append(title); }
    void endGroup() override {}
    void addError(const QString &text) override { errors.append(text); }
    // Warnings, notes and messages are dropped, so an empty errors list says nothing about them.
    void addWarning(const QString &) override {}
    void addNote(const QString &) override {}
    void addMessage(const QString &) override {}
    BuildLogEntry *processOutput(const QString &, bool) override { return nullptr; }
};

// Names of the element's children of one kind, in order.
QStringList childNames(ProjectElement *element, int kind)
{
    QStringList names;
    // A null element gives an empty list. The result of childNamed() can thus be passed straight
    // in, and a folder that was not found fails the comparison instead of crashing.
    for (ProjectElement *child = element ? element->firstChildElement() : nullptr; child;
         child = child->nextSiblingElement()) {
        if (child->kind() == kind)
            names.append(child->displayName());
    }
    return names;
}

// Looks at direct children of whatever kind and returns the first with this display name, or null
// when there is none or the element itself is null.
ProjectElement *childNamed(ProjectElement *element, const QString &name)
{
    for (ProjectElement *child = element ? element->firstChildElement() : nullptr; child;
         child = child->nextSiblingElement()) {
        if (child->displayName() == name)
            return child;
    }
    return nullptr;
}

// A Project window over a new solution in a temporary folder, and one
// template prepared as the wizard prepares it.
struct Creation {
    // Members are destroyed in reverse order: the entries go before the templates they were loaded
    // from, then the temporary folder is removed, and the window fixture goes last. A local
    // declared before a Creation outlives all of them.
    WindowFixture f;
    QTemporaryDir root;
    std::unique_ptr<ProjectTemplates> templates;
    TemplateEntryList entries;
    ProjectTemplateEntry *entry = nullptr;
    ProjectElement *solution = nullptr;
    ProjectElement *project = nullptr;
    RecordingLog log;

    // The body goes inside the project element, the definitions inside the configurations element,
    // and the attributes into the project's start tag. When no entry is found, entry and project
    // stay null, which is why tests check one of them before going on.
    Creation(EnvironmentFixture *environment, const QByteArray &body, const QByteArray &definitions = QByteArray(),
             const QByteArray &attributes = QByteArray())
        : f(environment)
    {
        // The macros are set before the window is made and before the template file is read.
        // TargetsDir and PackagesDir point into the temporary folder, so files that a test puts
        // under "targets" or "packages" count as installed ones.
        f.gui.macros = &f.tree.macros;
        f.tree.macros.setSystemMacro(QStringLiteral("TargetsDir"), path(QStringLiteral("targets")));
        f.tree.macros.setSystemMacro(QStringLiteral("PackagesDir"), path(QStringLiteral("packages")));
        f.make();
        const QString file = path(QStringLiteral("templates.xml"));
        // The adjacent literals are joined before the additions, and the last of them ends in a
        // space, so the caller's attributes can follow as they are, without a leading space.
        writeFile(file, "<!DOCTYPE Project_Templates_File>\n<projects>\n<project cpu_name=\"M\""
                        " cpu_manufacturer=\"C\" type=\"Executable\" description=\"d\" template_name=\"T\" "
                            + attributes + ">\n" + body + "\n</project>\n<configurations>" + definitions
                            + "</configurations>\n</projects>\n");
        templates = std::make_unique<ProjectTemplates>(f.tree.macros, file);
        loadTemplateEntries(*templates, TemplateEntryHooks(), entries);
        // The entry is recognised by the description "d" written into the template above. The
        // pointer is borrowed from the entries list and is valid as long as that list holds it.
        for (const auto &candidate : entries) {
            if (candidate->description() == QLatin1String("d"))
                entry = candidate.get();
        }
        // The project lies in the solution's directory.
        solution = f.tree.system.newSolution(QStringLiteral("S"), projectDirectory(), 8);
        f.tree.solution = solution;
        if (entry)
            project = entry->createProjectElement(f.tree.system, solution, QStringLiteral("P"), projectDirectory());
    }
    QString path(const QString &name) const { return root.path() + QLatin1Char('/') + name; }
    QString projectDirectory() const { return path(QStringLiteral("P")); }
    QString inProject(const QString &name) const { return projectDirectory() + QLatin1Char('/') + name; }
    // The constructor stops at the project element; the template is carried out here. Between the
    // two a test can untick entries, add configurations, or put files and directories where the
    // new ones should go.
    void create(const ReplaceFileQuestion &question = ReplaceFileQuestion())
    {
        entry->createProject(f.tree.system, solution, project, question, &log);
    }
    // Changes every file entry with this name. A name that matches none changes nothing and is not
    // reported, so the spelling must agree with the template.
    void select(const QString &fileName, bool selected)
    {
        for (TemplateFileEntry &file : entry->fileEntries()) {
            if (file.name == fileName)
                file.selected = selected;
        }
    }
};

} // namespace

// Each test builds its own Creation and so has its own temporary folder, solution and window; the
// environment is the one thing shared between them.
class TestCreateProject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    void firstOfSameNamedChoicesApplied();
    void configurationsTickedAndUnticked();
    void filesFromSourcesEmptyAndCData();
    void declinedReplacementLeavesTheFile();
    void failedWriteIsReportedWithoutPartialFile();
    void dynamicFolderAlwaysRecursive();
    void emptyFoldersRemoved();
    void unknownLateProperty();
    // Qt Test calls a slot ending in _data to fill the table for the slot of the same name, which
    // then runs once for each row. The two names must stay in step.
    void templateAnswersForTheCopy_data();
    void templateAnswersForTheCopy();
    void noCopyFilterAndFlatCopy();
    void relativeDirectoriesUnderPackages();
    void userIncludesRewrittenAndCopied();
    void includeCopyStopsAtLinksAndDepth();
    void saveSolutionAnswers_data();
    void saveSolutionAnswers();
    void saveSolutionReportsSaved();

private:
    // Owned by the test object, while every Creation is a local of a test function, so the
    // environment outlives the fixtures that hold its pointer.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

// Two choices are called A and the default is A, so the name alone does not settle which is meant.
// The first in template order wins, and second.c gets neither an element nor a file on disk.
void TestCreateProject::firstOfSameNamedChoicesApplied()
{
    Creation c(m_environment.get(),
               "<choose name=\"Flavour\" default=\"A\">"
               "<choice name=\"A\"><file name=\"first.c\" source=\"EMPTY\"/></choice>"
               "<choice name=\"A\"><file name=\"second.c\" source=\"EMPTY\"/></choice>"
               "<choice name=\"B\"><file name=\"other.c\" source=\"EMPTY\"/></choice>"
               "</choose>");
    QVERIFY(c.project);
    // Comes before the size check because a failed QVERIFY leaves the function, which keeps the
    // next line from dereferencing null.
    QVERIFY(c.entry->pageValues());
    QCOMPARE(c.entry->pageValues()->size(), 1);
    // The files page never showed the alternative's file.
    QVERIFY(c.entry->fileEntries().isEmpty());
    c.create();
    QCOMPARE(childNames(c.project, ProjectElement::File), QStringList{QStringLiteral("first.c")});
    QVERIFY(QFileInfo(c.inProject(QStringLiteral("first.c"))).isFile());
    QVERIFY(!QFileInfo::exists(c.inProject(QStringLiteral("second.c"))));
}

void TestCreateProject::configurationsTickedAndUnticked()
{
    // Four cases in one template: Debug has a definition and stays ticked, Release has a
    // definition and is unticked below, Mixed has no definition but inherits from two others, and
    // Nothing has neither settings nor a list to inherit.
    Creation c(m_environment.get(),
               "<configuration name=\"Debug\"/><configuration name=\"Release\"/>"
               "<configuration name=\"Mixed\" inherited_configurations=\"Debug;;Release\"/>"
               "<configuration name=\"Nothing\"/>",
               "<configuration name=\"Debug\"><setting name=\"d_flag\" value=\"1\"/></configuration>"
               "<configuration name=\"Release\"><setting name=\"r_flag\" value=\"1\"/></configuration>");
    QVERIFY(c.project);
    QCOMPARE(c.entry->configurationEntries().size(), 4);
    // The project's own settings for Release, which the unticked entry removes.
    c.f.tree.system.createConfiguration(c.project, QStringLiteral("Release"), ProjectSystem::PublicConfiguration);
    // Entries follow the template's order, so index 1 is Release. Adding a configuration before it
    // in the template would shift the index.
    c.entry->configurationEntries()[1].selected = false;
    c.create();
    // Unticking takes Release away from the project alone; the solution is still expected to have
    // it further down.
    QVERIFY(!c.project->configuration(QStringLiteral("Release")));
    ProjectElement *mixed = c.solution->configuration(QStringLiteral("Mixed"));
    QVERIFY(mixed);
    // The list is stored as the template wrote it, with its double semicolon.
    QCOMPARE(mixed->attribute(QStringLiteral("inherited_configurations")), QStringLiteral("Debug;;Release"));
    QVERIFY(c.solution->configuration(QStringLiteral("Debug")));
    QCOMPARE(c.solution->configuration(QStringLiteral("Debug"))->attribute(QStringLiteral("d_flag")),
             QStringLiteral("1"));
    QVERIFY(c.solution->configuration(QStringLiteral("Release")));
    QVERIFY(!c.solution->configuration(QStringLiteral("Nothing")));
}

void TestCreateProject::filesFromSourcesEmptyAndCData()
{
    QTemporaryDir sources;
    const QString original = sources.filePath(QStringLiteral("orig.c"));
    QVERIFY(writeFile(original, "int original;\n"));
    // Each file shows a different origin: EMPTY makes an empty file, an empty source with CDATA
    // writes that text, no source at all adds just the element, a path copies the file, and a path
    // that does not exist adds just the element.
    Creation c(m_environment.get(),
               "<file name=\"empty.c\" source=\"EMPTY\" action=\"open\"/>"
               "<file name=\"text.c\" source=\"\"><![CDATA[int cdata;\n]]></file>"
               "<file name=\"plain.c\"/>"
               "<file name=\"copied.c\" source=\"" + original.toUtf8() + "\" action=\"open\"/>"
               "<file name=\"missing.c\" source=\"/no/such/file.c\"/>");
    QVERIFY(c.project);
    QCOMPARE(c.entry->fileEntries().size(), 5);
    c.create();
    QCOMPARE(childNames(c.project, ProjectElement::File),
             (QStringList{QStringLiteral("empty.c"), QStringLiteral("text.c"), QStringLiteral("plain.c"),
                          QStringLiteral("copied.c"), QStringLiteral("missing.c")}));
    QCOMPARE(readFile(c.inProject(QStringLiteral("empty.c"))), QByteArray());
    QCOMPARE(readFile(c.inProject(QStringLiteral("text.c"))), QByteArray("int cdata;\n"));
    QCOMPARE(readFile(c.inProject(QStringLiteral("copied.c"))), QByteArray("int original;\n"));
    QVERIFY(!QFileInfo::exists(c.inProject(QStringLiteral("plain.c"))));
    QVERIFY(!QFileInfo::exists(c.inProject(QStringLiteral("missing.c"))));
    // Files marked action="open" are listed with their full paths in template order; text.c,
    // plain.c and missing.c carry no such mark.
    QCOMPARE(c.entry->openList(),
             (QStringList{c.inProject(QStringLiteral("empty.c")), c.inProject(QStringLiteral("copied.c"))}));
    // A source that does not exist is not treated as an error, unlike a target that cannot be
    // written.
    QVERIFY(c.log.errors.isEmpty());
}

void TestCreateProject::declinedReplacementLeavesTheFile()
{
    Creation c(m_environment.get(), "<file name=\"keep.c\" source=\"EMPTY\"/><file name=\"new.c\" source=\"EMPTY\"/>");
    QVERIFY(writeFile(c.inProject(QStringLiteral("keep.c")), "old text"));
    QStringList asked;
    // The question is put for keep.c, which is already on disk, and not for new.c. Answering false
    // keeps the old text without stopping the run: new.c is still written, and both files become
    // elements of the project.
    c.create([&asked](const QString &path) {
        asked.append(QFileInfo(path).fileName());
        return false;
    });
    QCOMPARE(asked, QStringList{QStringLiteral("keep.c")});
    QCOMPARE(readFile(c.inProject(QStringLiteral("keep.c"))), QByteArray("old text"));
    QVERIFY(QFileInfo(c.inProject(QStringLiteral("new.c"))).isFile());
    QCOMPARE(childNames(c.project, ProjectElement::File).size(), 2);
}

void TestCreateProject::failedWriteIsReportedWithoutPartialFile()
{
    QTemporaryDir sources;
    const QString original = sources.filePath(QStringLiteral("orig.c"));
    QVERIFY(writeFile(original, QByteArray(4096, 'x')));
    // One file for each way of writing: a copy, an empty file and a CDATA text. Each must report
    // its own failure, which makes three errors.
    Creation c(m_environment.get(),
               "<file name=\"blocked.c\" source=\"" + original.toUtf8() + "\"/>"
               "<file name=\"blocked.h\" source=\"EMPTY\"/>"
               "<file name=\"blocked.txt\" source=\"\"><![CDATA[text]]></file>");
    // A directory where each file should go: root ignores permission bits.
    for (const char *name : {"blocked.c", "blocked.h", "blocked.txt"})
        QVERIFY(QDir().mkpath(c.inProject(QString::fromLatin1(name))));
    c.create();
    QCOMPARE(c.log.errors.size(), 3);
    for (const char *name : {"blocked.c", "blocked.h", "blocked.txt"}) {
        const QString target = c.inProject(QString::fromLatin1(name));
        // Searches all errors for the target's path, so the test does not depend on the order in
        // which they were logged.
        QVERIFY(std::any_of(c.log.errors.cbegin(), c.log.errors.cend(),
                            [&target](const QString &error) { return error.contains(target); }));
        QVERIFY(QFileInfo(target).isDir());
    }
    // Nothing but the three directories: no temporary is left behind.
    QCOMPARE(entriesOf(c.projectDirectory()),
             (QStringList{QStringLiteral("blocked.c"), QStringLiteral("blocked.h"), QStringLiteral("blocked.txt")}));
    // A failed write does not take the element out of the project.
    QCOMPARE(childNames(c.project, ProjectElement::File).size(), 3);
}

void TestCreateProject::dynamicFolderAlwaysRecursive()
{
    // The template says recurse="No", yet the created folder must say "Yes"; path, filter and
    // exclude pass through unchanged.
    Creation c(m_environment.get(),
               "<folder name=\"Chosen\" path=\"src\" choose=\"Yes\" recurse=\"No\" filter=\"*.c\" exclude=\"x.c\"/>");
    // A folder with choose="Yes" is offered as a single entry among the files, with a kind of its
    // own, so it can be ticked like a file.
    QCOMPARE(c.entry->fileEntries().size(), 1);
    QCOMPARE(c.entry->fileEntries()[0].kind, int(TemplateFileEntry::ChosenFolder));
    c.create();
    ProjectElement *folder = childNamed(c.project, QStringLiteral("Chosen"));
    QVERIFY(folder);
    QCOMPARE(folder->attribute(QStringLiteral("recurse")), QStringLiteral("Yes"));
    QCOMPARE(folder->attribute(QStringLiteral("path")), QStringLiteral("src"));
    QCOMPARE(folder->attribute(QStringLiteral("filter")), QStringLiteral("*.c"));
    QCOMPARE(folder->attribute(QStringLiteral("exclude")), QStringLiteral("x.c"));
}

void TestCreateProject::emptyFoldersRemoved()
{
    Creation c(m_environment.get(),
               "<folder name=\"Outer\"><folder name=\"Inner\"><file name=\"gone.c\"/></folder></folder>"
               "<folder name=\"Kept\"><file name=\"kept.c\"/></folder>"
               "<folder name=\"Hollow\"/>");
    // The four are Outer, Inner, Kept and Hollow; nested folders are counted as well.
    QCOMPARE(c.entry->createdFolders().size(), 4);
    c.select(QStringLiteral("gone.c"), false);
    c.create();
    // Without gone.c, Inner is empty, and Outer held nothing but Inner, so both go. Hollow was
    // empty from the start. Emptiness has to be judged from the inside outwards, or Outer would
    // remain.
    QCOMPARE(childNames(c.project, ProjectElement::Folder), QStringList{QStringLiteral("Kept")});
    QCOMPARE(childNames(childNamed(c.project, QStringLiteral("Kept")), ProjectElement::File),
             QStringList{QStringLiteral("kept.c")});
}

void TestCreateProject::unknownLateProperty()
{
    Creation c(m_environment.get(), "<property name=\"not_a_known_property\" value=\"1\"/>");
    // The property is set aside when the template is loaded and looked up during create(). The
    // unknown name is then reported as a group title, which is why groups is checked and not
    // errors.
    QCOMPARE(c.entry->deferredPropertyElements().size(), 1);
    c.create();
    QCOMPARE(c.log.groups, QStringList{QStringLiteral(
                               "Creating Project From Template - property not_a_known_property not found")});
}

// A missing attribute means yes. "NO" and "No" both mean no, so case does not matter, while "off"
// still counts as yes. The filter is handed on as written, and is empty when absent.
void TestCreateProject::templateAnswersForTheCopy_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<bool>("includes");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("filter");
    QTest::newRow("absent") << QByteArray() << true << true << QString();
    QTest::newRow("no in capitals") << QByteArray("copy_user_includes=\"NO\" create_relative_directories=\"No\"")
                                    << false << false << QString();
    QTest::newRow("anything else") << QByteArray("copy_user_includes=\"off\" no_copy_filter=\"*.h\"") << true
                                   << true << QStringLiteral("*.h");
}

void TestCreateProject::templateAnswersForTheCopy()
{
    QFETCH(QByteArray, attributes);
    QFETCH(bool, includes);
    QFETCH(bool, relative);
    QFETCH(QString, filter);
    Creation c(m_environment.get(), QByteArray(), QByteArray(), attributes);
    QVERIFY(c.entry);
    QCOMPARE(c.entry->copyUserIncludes(), includes);
    QCOMPARE(c.entry->createRelativeDirectories(), relative);
    QCOMPARE(c.entry->noCopyFilter(), filter);
    // The empty solution has no template element: nothing to copy.
    const auto empty = emptySolutionEntry(c.templates.get());
    // A template that says nothing answers yes to both questions, but the empty solution's entry
    // answers no, so the default must not be applied to it.
    QVERIFY(!empty->copyUserIncludes());
    QVERIFY(!empty->createRelativeDirectories());
}

void TestCreateProject::noCopyFilterAndFlatCopy()
{
    Creation c(m_environment.get(), QByteArray());
    const QString outside = c.path(QStringLiteral("elsewhere"));
    QStringList names{QStringLiteral("a.h"), QStringLiteral("b.inc"), QStringLiteral("c.c"), QStringLiteral("d.c")};
    for (const QString &name : names) {
        // Each file contains its own name, so a mix-up between copies would show in the
        // comparisons below.
        QVERIFY(writeFile(outside + QLatin1Char('/') + name, name.toUtf8()));
        c.f.tree.system.addFile(c.project, outside + QLatin1Char('/') + name);
    }
    // Across these tests the third argument is true where user includes are copied, and the fourth
    // where relative directories are kept. The filter is split at ";;": a.h matches "*.h", b.inc
    // matches "*.inc", and c.c and d.c match neither, so those two are copied, directly into the
    // project directory.
    c.f.window->copyPackageFilesIntoProject(c.project, true, false, false, QStringLiteral("*.h;;*.inc"));
    QVERIFY(!QFileInfo::exists(c.inProject(QStringLiteral("a.h"))));
    QVERIFY(!QFileInfo::exists(c.inProject(QStringLiteral("b.inc"))));
    QCOMPARE(readFile(c.inProject(QStringLiteral("c.c"))), QByteArray("c.c"));
    QCOMPARE(readFile(c.inProject(QStringLiteral("d.c"))), QByteArray("d.c"));
}

void TestCreateProject::relativeDirectoriesUnderPackages()
{
    Creation c(m_environment.get(), QByteArray());
    // PackagesDir is the "packages" folder here, so the part below it, board/src/start.c, is kept
    // under the project. The other file lies outside that folder and lands as plain flat.c,
    // although the same flag is set.
    const QString packaged = c.path(QStringLiteral("packages/board/src/start.c"));
    const QString outside = c.path(QStringLiteral("elsewhere/flat.c"));
    QVERIFY(writeFile(packaged, "start"));
    QVERIFY(writeFile(outside, "flat"));
    ProjectElement *first = c.f.tree.system.addFile(c.project, packaged);
    c.f.tree.system.addFile(c.project, outside);
    c.f.window->copyPackageFilesIntoProject(c.project, true, false, true, QString());
    QCOMPARE(readFile(c.inProject(QStringLiteral("board/src/start.c"))), QByteArray("start"));
    // The element is the one returned by addFile() before the copy. Its file name must now lead to
    // the copy, relative to the project directory.
    QCOMPARE(first->fileName(), QStringLiteral("board/src/start.c"));
    QCOMPARE(readFile(c.inProject(QStringLiteral("flat.c"))), QByteArray("flat"));
}

void TestCreateProject::userIncludesRewrittenAndCopied()
{
    // Outlives the project system, whose table does not own it.
    auto definition = testDefinition(QStringLiteral("c_user_include_directories"), PropertyClass::String);
    Creation c(m_environment.get(), QByteArray());
    QVERIFY(writeFile(c.path(QStringLiteral("targets/chip/include/chip.h")), "chip"));
    QVERIFY(writeFile(c.path(QStringLiteral("targets/chip/include/sub/regs.h")), "regs"));
    c.f.tree.system.addPropertyClass(definition.get());
    // The first directory lies under TargetsDir, so it is copied and rewritten to
    // $(ProjectDir)/chip/include. The second lies elsewhere and stays as it is. The value goes in
    // with ";;" between the two and is stored with a single ";".
    c.f.tree.system.setPropertyValue(c.project, definition.get(), QStringLiteral("Common"),
                                     QStringLiteral("$(TargetsDir)/chip/include;;/usr/include/other"));
    // The flag for relative directories is off, yet chip/include keeps its place below the
    // project: that flag does not flatten include directories.
    c.f.window->copyPackageFilesIntoProject(c.project, true, true, false, QString());
    QCOMPARE(c.project->configuration(QStringLiteral("Common"))->attribute(
                 QStringLiteral("c_user_include_directories")),
             QStringLiteral("$(ProjectDir)/chip/include;/usr/include/other"));
    QCOMPARE(readFile(c.inProject(QStringLiteral("chip/include/chip.h"))), QByteArray("chip"));
    // Subdirectories of an include directory come along, not just the files directly in it.
    QCOMPARE(readFile(c.inProject(QStringLiteral("chip/include/sub/regs.h"))), QByteArray("regs"));
}

void TestCreateProject::includeCopyStopsAtLinksAndDepth()
{
    QTemporaryDir root;
    const QString source = root.filePath(QStringLiteral("include"));
    QVERIFY(writeFile(source + QStringLiteral("/a.h"), "a"));
    // A link back to the directory itself: following it would never end.
    QVERIFY(QFile::link(source, source + QStringLiteral("/loop")));
    RecordingLog log;
    // The result is false as soon as something was left out, but the copy goes on: a.h arrives
    // even though the link is refused.
    QVERIFY(!copyIncludeDirectory(source, root.filePath(QStringLiteral("copy")), &log));
    QCOMPARE(log.errors.size(), 1);
    QVERIFY(log.errors[0].contains(source + QStringLiteral("/loop")));
    QCOMPARE(readFile(root.filePath(QStringLiteral("copy/a.h"))), QByteArray("a"));
    QVERIFY(!QFileInfo::exists(root.filePath(QStringLiteral("copy/loop"))));

    // A tree deeper than the bound: one error naming the first directory left out.
    QString deep = root.filePath(QStringLiteral("deep"));
    // The depth is taken from the bound itself, so the tree stays four levels too deep if the
    // bound is changed.
    for (int level = 0; level < maximumIncludeCopyDepth + 4; ++level)
        deep += QStringLiteral("/d");
    QVERIFY(writeFile(deep + QStringLiteral("/bottom.h"), "b"));
    RecordingLog deepLog;
    QVERIFY(!copyIncludeDirectory(root.filePath(QStringLiteral("deep")), root.filePath(QStringLiteral("deepcopy")),
                                  &deepLog));
    // Several levels are left out, but the copy does not descend past the first of them, so there
    // is one error and not one per level.
    QCOMPARE(deepLog.errors.size(), 1);
    QVERIFY(deepLog.errors[0].contains(QStringLiteral("/d/d/d")));
}

void TestCreateProject::saveSolutionAnswers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("result");
    // Ignore counts as success although nothing was written, so the caller carries on. Overwrite
    // tries again, fails on the same directory and returns false, as Cancel does.
    QTest::newRow("Cancel") << int(StudioDialog::Cancel) << false;
    QTest::newRow("Ignore") << int(StudioDialog::Ignore) << true;
    QTest::newRow("Overwrite") << int(StudioDialog::Overwrite) << false;
}

void TestCreateProject::saveSolutionAnswers()
{
    QFETCH(int, button);
    QFETCH(bool, result);
    Creation c(m_environment.get(), QByteArray());
    // The solution is named S and was created in the project directory, which gives this path.
    const QString solutionFile = c.inProject(QStringLiteral("S.kwp"));
    // A directory at the solution file's path cannot be written, Overwrite or not.
    QVERIFY(QDir().mkpath(solutionFile));
    QSignalSpy messages(c.f.window.get(), &ProjectWindow::message);
    const QString text = StudioDialog::buttonText(button);
    // One box for every answer: when the second try after Overwrite fails, the question is not
    // asked again.
    const int expectedBoxes = 1;
    // Must exist before saveSolution() is called, because that call does not return until its box
    // is answered. The button is found by its label, taken from the same function for the same
    // button number.
    ModalKeys keys({[text](QWidget *modal) {
        for (QPushButton *candidate : modal->findChildren<QPushButton *>()) {
            if (candidate->text() == text) {
                candidate->click();
                return;
            }
        }
    }});
    QCOMPARE(c.f.window->saveSolution(), result);
    QCOMPARE(keys.answered(), expectedBoxes);
    // Using value(0) gives an empty string when no box appeared, so the test fails here instead of
    // reading past the end of the list.
    QCOMPARE(keys.titles.value(0), QStringLiteral("Cannot save solution"));
    QVERIFY(QFileInfo(solutionFile).isDir());
    QCOMPARE(messages.size(), 1);
    // Why the last try failed, in the system's words (Overwrite fails again).
    QCOMPARE(messages[0][0].toString(), QStringLiteral("Cannot save %1: cannot replace %1: %2")
                                            .arg(solutionFile, QString::fromLocal8Bit(std::strerror(EISDIR))));
}

// The counterpart without a failure: no key handler is set up because no box is expected. The
// message gives the bare file name, not the full path as the failure message does, and the saved
// text must mention the file that create() added.
void TestCreateProject::saveSolutionReportsSaved()
{
    Creation c(m_environment.get(), "<file name=\"main.c\" source=\"EMPTY\"/>");
    c.create();
    QSignalSpy messages(c.f.window.get(), &ProjectWindow::message);
    QVERIFY(c.f.window->saveSolution());
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0][0].toString(), QStringLiteral("S.kwp saved"));
    QVERIFY(readFile(c.inProject(QStringLiteral("S.kwp"))).contains("main.c"));
}

// The moc output is included after this because a class with Q_OBJECT is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
TESSARY_GUI_TEST_MAIN(TestCreateProject)
#include "tst_createproject.moc"
