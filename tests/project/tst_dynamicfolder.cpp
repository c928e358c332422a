// Dynamic folders filled from a temporary directory, made static again, and
// the single-element helpers beside them.

#include "project/dynamicfolder.h"
#include "project/plainbuildlog.h"
#include "project/projectsystem.h"
#include "tests/project/solutionfilefixture.h"
#include "tests/project/solutiontreefixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates a small file together with its missing parent directories. A failed mkpath() shows up as
// a failed open(), and flush() brings write errors to light that buffering would hide until the
// file is closed.
bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x\n") == 2 && file.flush();
}

// One line per element below the folder, configurations left out:
// "file <file_name>" or "folder <name> [<path>]", "*" when modifiable,
// children indented by two blanks.
void describe(const ProjectSystem &system, const ProjectElement *element, QStringList &lines,
              const QString &indent = QString())
{
    // Children are visited in tree order, so the resulting lines also check the order in which the
    // folder was filled.
    for (ProjectElement *child = element->firstChildElement(); child; child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Configuration)
            continue;
        QString line = indent;
        // The brackets hold the folder's own path attribute and are empty for a static folder,
        // which is how makeStatic tells the two apart.
        if (child->kind() == ProjectElement::Folder)
            line += QStringLiteral("folder ") + child->displayName() + QStringLiteral(" [")
                + child->attribute(system.dynamicFolderPathProperty()->name()) + QLatin1Char(']');
        else
            line += QStringLiteral("file ") + child->fileName();
        // In these tests the star separates elements that belong to the user from those that came
        // out of a dynamic folder.
        if (child->canModify())
            line += QStringLiteral(" *");
        lines.append(line);
        // Recursing right after the parent's line keeps a folder and its contents together, two
        // blanks deeper.
        if (child->kind() == ProjectElement::Folder)
            describe(system, child, lines, indent + QStringLiteral("  "));
    }
}

} // namespace

// Each test builds its own SolutionTree, while the directory on disk is shared. Tests that write
// put their files into directories of their own, such as "fan", "saved" and "scratch", because
// anything added below "src" would change the lists other tests expect.
class TestDynamicFolder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_directory;

    // Gives the full path of a name inside the temporary directory; nothing is created.
    QString path(const QString &name) const { return m_directory.filePath(name); }

    // A dynamic folder directly under a solution kept in the temporary
    // directory: relative specifications are taken from there.
    ProjectElement *makeFolder(SolutionTree &tree, const QString &paths, const QString &filter,
                               const QString &recurse, const QString &exclude)
    {
        // The attributes are set one by one and the folder stays empty until
        // populateDynamicFolder() is called. recurse is passed as text so that a test can try
        // other spellings than "Yes".
        ProjectElement *folder = tree.add(tree.solution, QStringLiteral("folder"), QStringLiteral("Dyn"));
        folder->setAttribute(QStringLiteral("path"), paths);
        folder->setAttribute(QStringLiteral("filter"), filter);
        folder->setAttribute(QStringLiteral("recurse"), recurse);
        folder->setAttribute(QStringLiteral("exclude"), exclude);
        return folder;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_directory.isValid());
        // The names cover the listing rules. a.c and B.c show that order ignores case, since byte
        // order would put B.c first. The dot names appear in no expected list, and the two build
        // directories show that an exclusion works at more than one depth.
        for (const char *name : {"src/a.c", "src/B.c", "src/b.txt", "src/.hidden.c", "src/sub/c.h", "src/sub/obj.o",
                                 "src/build/x.c", "src/sub/build/y.c", "src/empty/readme.txt", "src/.git/z.c"})
            QVERIFY(touch(path(QString::fromLatin1(name))));
        // Links back to directories being listed: followed, they never end.
        QVERIFY(QFile::link(path(QStringLiteral("src")), path(QStringLiteral("src/loop"))));
        // A relative target is resolved from the directory that holds the link, so "up" in src/sub
        // leads to src. The link above uses a full path, so both forms are covered.
        QVERIFY(QFile::link(QStringLiteral(".."), path(QStringLiteral("src/sub/up"))));
    }

    void populate_data()
    {
        QTest::addColumn<QString>("paths");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("recurse");
        QTest::addColumn<QString>("exclude");
        QTest::addColumn<QStringList>("expected");

        // src/empty holds just readme.txt, which the filter drops, yet the folder itself is
        // listed: the filter applies to files, not to directories. The exclusion removes both
        // src/build and src/sub/build.
        QTest::newRow("filter, recurse, exclude by name at every depth")
            << "src" << "*.c;*.h" << "Yes" << "build"
            << QStringList{"file src/a.c", "file src/B.c", "folder empty [src/empty]", "folder sub [src/sub]",
                           "  file src/sub/c.h"};
        // Only the exact spelling "Yes" turns recursion on; any other text here means the top
        // directory alone.
        QTest::newRow("lower-case yes does not recurse")
            << "src" << "*.c;*.h" << "yes" << "" << QStringList{"file src/a.c", "file src/B.c"};
        // An exclusion may also be a name relative to the solution. "src/sub" removes just that
        // directory, while src/build stays because nothing names it here.
        QTest::newRow("exclude by relative name")
            << "src" << "*.c" << "Yes" << "src/sub;src/empty"
            << QStringList{"file src/a.c", "file src/B.c", "folder build [src/build]", "  file src/build/x.c"};
        // An empty filter lets every file through, so the exclusions do all the work: "*.o" drops
        // src/sub/obj.o and "*.txt" drops b.txt as well as readme.txt.
        QTest::newRow("no filter, exclude a pattern at every depth")
            << "src" << "" << "Yes" << "*.o;build;*.txt"
            << QStringList{"file src/a.c", "file src/B.c", "folder empty [src/empty]", "folder sub [src/sub]",
                           "  file src/sub/c.h"};
        // The empty part between the separators is skipped. Files are not checked for duplicates,
        // so naming src twice lists them twice.
        QTest::newRow("two specifications, one empty between")
            << "src;;src" << "*.c" << "No" << ""
            << QStringList{"file src/a.c", "file src/B.c", "file src/a.c", "file src/B.c"};
        // On the second pass the existing folder "sub" is reused and not added again, but its
        // files are appended once more. That gives one folder line and two equal file lines.
        QTest::newRow("the same directory twice shares subfolders")
            << "src;src" << "*.h" << "Yes" << "build;empty"
            << QStringList{"folder sub [src/sub]", "  file src/sub/c.h", "  file src/sub/c.h"};
        // Both parts around the separator are empty. They must not be read as the solution's own
        // directory, which would list everything in it.
        QTest::newRow("lone separator") << ";" << "" << "Yes" << "" << QStringList();
        // A directory that does not exist gives no elements, and the call simply returns.
        QTest::newRow("missing directory") << "nothere" << "" << "Yes" << "" << QStringList();
    }

    void populate()
    {
        QFETCH(QString, paths);
        QFETCH(QString, filter);
        QFETCH(QString, recurse);
        QFETCH(QString, exclude);
        QFETCH(QStringList, expected);

        // The file name only says where relative specifications start; this test does not write
        // the solution to disk.
        SolutionTree tree(path(QStringLiteral("s.kwp")));
        ProjectElement *folder = makeFolder(tree, paths, filter, recurse, exclude);
        tree.system.populateDynamicFolder(folder);
        QStringList lines;
        describe(tree.system, folder, lines);
        QCOMPARE(lines, expected);
    }

    // Setting a folder dynamic replaces its files with what the disk holds.
    void setDynamicFolderRefills()
    {
        SolutionTree tree(path(QStringLiteral("s.kwp")));
        ProjectElement *folder = makeFolder(tree, QStringLiteral("src"), QStringLiteral("*.c"), QStringLiteral("No"),
                                            QString());
        // stale.c exists in the tree but not on disk, so it can disappear only if the old children
        // are removed before the folder is filled.
        tree.add(folder, QStringLiteral("file"), QStringLiteral("stale.c"));
        // Recursion is a bool here, unlike the text kept in the attribute. False leaves out "sub"
        // and the other directories.
        tree.system.setDynamicFolder(folder, QStringLiteral("src"), QStringLiteral("*.c"), false, QString());
        QStringList lines;
        describe(tree.system, folder, lines);
        QCOMPARE(lines, (QStringList{QStringLiteral("file src/a.c"), QStringLiteral("file src/B.c")}));
    }

    // A specification may name a file instead of a directory. The element then gets the full,
    // cleaned path, whereas files found in a directory keep the specification as their prefix.
    void singleFileIsAddedAbsolute()
    {
        SolutionTree tree(path(QStringLiteral("s.kwp")));
        ProjectElement *folder = makeFolder(tree, QStringLiteral("src/sub/c.h"), QString(), QString(), QString());
        tree.system.populateDynamicFolder(folder);
        QStringList lines;
        describe(tree.system, folder, lines);
        QCOMPARE(lines, QStringList{QStringLiteral("file ") + QDir::cleanPath(path(QStringLiteral("src/sub/c.h")))});
    }

    // The written names keep the unexpanded specification; the directory is
    // found through the macro.
    void macroSpecificationIsKept()
    {
        SolutionTree tree(path(QStringLiteral("s.kwp")));
        // The macro must be known before the folder is filled, because the directory is looked up
        // during that call.
        tree.macros.setGlobalMacro(QStringLiteral("SrcDir"), path(QStringLiteral("src")));
        // The filter "a.c" has no wildcard and fits just that one name, which keeps the expected
        // list to a single line.
        ProjectElement *folder =
            makeFolder(tree, QStringLiteral("$(SrcDir)"), QStringLiteral("a.c"), QStringLiteral("No"), QString());
        tree.system.populateDynamicFolder(folder);
        QStringList lines;
        describe(tree.system, folder, lines);
        QCOMPARE(lines, QStringList{QStringLiteral("file $(SrcDir)/a.c")});
    }

    // A project's folder takes relative specifications from the project directory.
    void relativeToProject()
    {
        // The solution lies in another directory on purpose: there is no "elsewhere/sub", so
        // looking from there would find nothing and the test would fail.
        SolutionTree tree(path(QStringLiteral("elsewhere/s.kwp")));
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), path(QStringLiteral("src")));
        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("Dyn"));
        // The file is then named "sub/c.h", relative to the project directory src. recurse is not
        // set at all, which leaves out the directories below sub.
        folder->setAttribute(QStringLiteral("path"), QStringLiteral("sub"));
        folder->setAttribute(QStringLiteral("filter"), QStringLiteral("*.h"));
        tree.system.populateDynamicFolder(folder);
        QStringList lines;
        describe(tree.system, folder, lines);
        QCOMPARE(lines, QStringList{QStringLiteral("file sub/c.h")});
    }

    // Two links to the next level at every level: followed each time, the
    // folder would double per level. Each directory is shown once, and the
    // log names every link passed over.
    void linksFanningOut()
    {
        // Levels 0 to 14 make 15 directories. Following both links each time would show the last
        // of them 2^14 = 16384 times.
        const int levels = 14;
        for (int level = 0; level <= levels; ++level) {
            const QString directory = path(QStringLiteral("fan/L%1").arg(level));
            // Creating the file first also creates the directory that the links are then put into.
            QVERIFY(touch(directory + QStringLiteral("/f%1.c").arg(level)));
            // The last level has no links, so the chain ends there.
            if (level == levels)
                continue;
            // The target is resolved from the directory holding the link, so "../L1" inside fan/L0
            // leads to fan/L1.
            for (const char *link : {"a", "b"})
                QVERIFY(QFile::link(QStringLiteral("../L%1").arg(level + 1), directory + QLatin1Char('/') + QLatin1String(link)));
        }
        SolutionTree tree(path(QStringLiteral("s.kwp")));
        PlainBuildLog log;
        // The sink has to be in place before the folder is filled, as the notes are written during
        // that call.
        tree.system.setBuildLogSink(&log);
        ProjectElement *folder = makeFolder(tree, QStringLiteral("fan/L0"), QString(), QStringLiteral("Yes"), QString());
        tree.system.populateDynamicFolder(folder);
        QStringList lines;
        describe(tree.system, folder, lines);
        // 14 folders, one for each link followed, and 15 files, one for each directory, make 2 *
        // 14 + 1 = 29 lines.
        QCOMPARE(lines.size(), 2 * levels + 1);
        QCOMPARE(lines.filter(QStringLiteral("folder ")).size(), levels);
        // The deepest file is indented by 28 blanks, and its path goes through the links:
        // "fan/L0", then "/a" fourteen times, then "/f14.c". Names keep the way taken and not the
        // directory a link leads to.
        QVERIFY(lines.contains(QStringLiteral("%1file fan/L0%2/f%3.c")
                                   .arg(QString(2 * levels, QLatin1Char(' ')), QStringLiteral("/a").repeated(levels))
                                   .arg(levels)));
        // Files and folders are sorted together by name. "a" comes before "f0.c", so the top
        // directory's own file follows everything below "a".
        QCOMPARE(lines.last(), QStringLiteral("file fan/L0/f0.c"));
        QStringList notes;
        for (const PlainBuildLog::Entry *entry : log.entries()) {
            if (entry->messageKind() == BuildLogFlag::Note)
                notes.append(entry->text);
        }
        // Each level but the last has one link passed over, always the "b" one, because "a" comes
        // first and has already shown the target.
        QCOMPARE(notes.size(), levels);
        // The note for the top level comes last: its "b" is reached after everything below "a" has
        // been walked, so the notes run from the deepest level upwards.
        QCOMPARE(notes.last(),
                 QStringLiteral("Dynamic folder 'Dyn': fan/L0/b leads to a directory shown already; not shown again"));
    }

    void makeStatic_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("expected");
        // Subfolders lose their path as well, hence the empty brackets, and everything becomes
        // modifiable.
        QTest::newRow("recursive") << true
                                   << QStringList{"file src/a.c *", "folder sub [] *", "  file src/sub/c.h *"};
        // Only the folder's direct files are released. "sub" keeps its path and remains dynamic,
        // so neither it nor c.h gets a star.
        QTest::newRow("this folder only")
            << false << QStringList{"file src/a.c *", "folder sub [src/sub]", "  file src/sub/c.h"};
    }

    void makeStatic()
    {
        QFETCH(bool, recursive);
        QFETCH(QStringList, expected);
        SolutionTree tree(path(QStringLiteral("s.kwp")));
        // Filter and exclusions together leave one file at the top and one in "sub", the smallest
        // tree that shows both cases of the recursive flag.
        ProjectElement *folder = makeFolder(tree, QStringLiteral("src"), QStringLiteral("a.c;*.h"),
                                            QStringLiteral("Yes"), QStringLiteral("build;empty"));
        // The folder must be filled first: making it static keeps the elements it holds and does
        // not list the directory.
        tree.system.populateDynamicFolder(folder);
        tree.system.makeFolderStatic(folder, recursive);
        // The attributes must be gone, not merely empty, as a leftover would still be written to
        // the solution.
        for (const char *key : {"path", "filter", "recurse", "exclude"})
            QVERIFY(!folder->hasAttribute(QString::fromLatin1(key)));
        QVERIFY(folder->canModify());
        QStringList lines;
        describe(tree.system, folder, lines);
        QCOMPARE(lines, expected);
    }

    // The written solution keeps the folder's attributes, not what it holds;
    // once static, the files are written too.
    void savedSolution()
    {
        SolutionTree tree(path(QStringLiteral("saved/s.kwp")));
        QVERIFY(QDir().mkpath(path(QStringLiteral("saved"))));
        // The solution lies in "saved", one level below the temporary directory, so src is reached
        // through "..".
        ProjectElement *folder = makeFolder(tree, QStringLiteral("../src"), QStringLiteral("*.c"),
                                            QStringLiteral("Yes"), QStringLiteral("build;empty;sub"));
        tree.system.populateDynamicFolder(folder);
        // Makes sure that files are present in the tree. Otherwise their absence from the saved
        // text would prove nothing.
        QCOMPARE(folder->childCount(), 2);
        const QString file = path(QStringLiteral("saved/s.kwp"));
        QVERIFY(tree.system.saveSolution(tree.solution, false));
        // A status of 0 from xmllint means that the written file parses as XML.
        QCOMPARE(xmllintStatus(file), 0);
        QByteArray bytes = readBytes(file);
        QVERIFY(bytes.contains("path=\"../src\""));
        // The filter "*.c" is in the file but does not contain the text "a.c", so this finds
        // written children and not the filter.
        QVERIFY(!bytes.contains("a.c"));
        tree.system.makeFolderStatic(folder, true);
        QVERIFY(tree.system.saveSolution(tree.solution, false));
        QCOMPARE(xmllintStatus(file), 0);
        // The second save replaced the file, so the bytes have to be read again.
        bytes = readBytes(file);
        QVERIFY(bytes.contains("../src/a.c"));
        QVERIFY(!bytes.contains("recurse"));
    }

    // A project can carry a "path" attribute too. The call must return without touching it,
    // because only folders are made static.
    void makeStaticIgnoresOtherKinds()
    {
        SolutionTree tree;
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        project->setAttribute(QStringLiteral("path"), QStringLiteral("kept"));
        tree.system.makeFolderStatic(project, true);
        QCOMPARE(project->attribute(QStringLiteral("path")), QStringLiteral("kept"));
    }

    void wildcards_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<bool>("matches");
        // An empty list matches nothing, whereas an empty filter on a folder accepts all files.
        // The folder code therefore has to treat the empty filter as a case of its own.
        QTest::newRow("empty list") << "a.c" << QStringList() << false;
        // The star also covers slashes, so one pattern works on relative names at any depth.
        QTest::newRow("star crosses slashes") << "src/sub/x.o" << QStringList{"*.o"} << true;
        QTest::newRow("case-sensitive") << "A.C" << QStringList{"*.c"} << false;
        // One fitting pattern is enough, whatever its place in the list; "?" stands for exactly
        // one character.
        QTest::newRow("second pattern") << "a.h" << QStringList{"*.c", "?.h"} << true;
        QTest::newRow("set") << "b.c" << QStringList{"[ab].c"} << true;
        // The pattern must cover the whole text: "*.c" fits the start of "a.cpp", but "pp" is left
        // over.
        QTest::newRow("whole text") << "a.cpp" << QStringList{"*.c"} << false;
    }

    void wildcards()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, patterns);
        QFETCH(bool, matches);
        QCOMPARE(matchesAnyWildcard(text, patterns), matches);
    }

    // Checks small helpers on one project, null elements among them: these give an empty kind name
    // or false.
    void elementHelpers()
    {
        SolutionTree tree;
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        ProjectSystem &system = tree.system;
        QCOMPARE(system.elementKindName(nullptr), QString());
        QCOMPARE(system.elementKindName(project), QStringLiteral("Project"));
        QVERIFY(system.isProject(project));
        QVERIFY(!system.isFile(nullptr));
        QVERIFY(!system.isHidden(project));
        project->setAttribute(QStringLiteral("hidden"), QStringLiteral("YES"));
        // The attribute's value is compared exactly, so "YES" does not hide the element.
        // setHidden() then writes the value that isHidden() accepts.
        QVERIFY(!system.isHidden(project));
        system.setHidden(project, true);
        QVERIFY(system.isHidden(project));
        QCOMPARE(dotIfEmpty(QString()), QStringLiteral("."));
        QCOMPARE(dotIfEmpty(QStringLiteral("a")), QStringLiteral("a"));
        // Holds the text twice, once followed by more path and once at the end, to show that each
        // occurrence is replaced and the rest of the value is kept.
        project->setAttribute(QStringLiteral("zeta"), QStringLiteral("$(StudioDir)/zom/x;$(StudioDir)/zom"));
        system.replaceInAttributes(project, QStringLiteral("$(StudioDir)/zom"),
                                   QStringLiteral("$(PackagesDir)/libraries/libzom"));
        QCOMPARE(project->attribute(QStringLiteral("zeta")),
                 QStringLiteral("$(PackagesDir)/libraries/libzom/x;$(PackagesDir)/libraries/libzom"));
        // The comparison includes the order of the names, and it also shows that the helpers above
        // left no further attribute behind.
        QCOMPARE(system.attributeNames(project),
                 (QStringList{QStringLiteral("Name"), QStringLiteral("hidden"), QStringLiteral("zeta")}));
    }

    void fileHelpers()
    {
        // Nothing exists under this path. The helpers work on the names alone, except
        // fileExists(), which is expected to say no.
        SolutionTree tree(QStringLiteral("/w/s.kwp"));
        ProjectSystem &system = tree.system;
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        tree.set(project, QStringLiteral("Common"), QStringLiteral("project_directory"), QStringLiteral("/w/p"));
        ProjectElement *file = tree.add(project, QStringLiteral("file"));
        system.setElementFileName(file, QStringLiteral("src/main.test.c"), true);
        const QString common = QStringLiteral("Common");
        QCOMPARE(system.elementFileName(file), QStringLiteral("src/main.test.c"));
        QCOMPARE(system.relativeFilePath(file, common), QStringLiteral("src/main.test.c"));
        // The flag chooses the dot. For "main.test.c" false cuts the base name at the first dot,
        // giving "main", and true cuts it at the last, giving "main.test".
        QCOMPARE(system.fileBaseName(file, common, false), QStringLiteral("main"));
        QCOMPARE(system.fileBaseName(file, common, true), QStringLiteral("main.test"));
        // Here the flag works the other way round: false gives what follows the last dot, true
        // what follows the first. Base name and suffix fit together again only with opposite
        // flags: "main" and "test.c", or "main.test" and "c".
        QCOMPARE(system.fileSuffix(file, common, false), QStringLiteral("c"));
        QCOMPARE(system.fileSuffix(file, common, true), QStringLiteral("test.c"));
        QVERIFY(system.isInBaseDirectory(file, common));
        QVERIFY(!system.fileExists(file, common));

        ProjectElement *folder = tree.add(project, QStringLiteral("folder"), QStringLiteral("F"));
        folder->setFileName(QStringLiteral("somewhere"));
        // A folder inside a folder, to show that the clearing reaches nested ones. The attribute
        // is removed from folders, while the file beside them keeps its name.
        ProjectElement *inner = tree.add(folder, QStringLiteral("folder"), QStringLiteral("G"));
        inner->setFileName(QStringLiteral("deeper"));
        system.clearAllFolderFileNames();
        QVERIFY(!folder->hasAttribute(QStringLiteral("file_name")));
        QVERIFY(!inner->hasAttribute(QStringLiteral("file_name")));
        QCOMPARE(file->fileName(), QStringLiteral("src/main.test.c"));

        // Change tracking is switched on before the rename, whose effect on the modified state is
        // checked next.
        system.setTrackChanges(true);
        system.setElementName(project, QStringLiteral("Q"));
        QVERIFY(system.solutionModified());
        system.resetSolutionState();
        QVERIFY(!system.solutionModified());
        // The index is keyed by project name, so renaming must move the entry: "P" is gone and "Q"
        // takes its place.
        QCOMPARE(tree.solution->projectIndex().keys(), QStringList{"Q"});
    }

    // User data and scratch text live beside the element, not in its
    // attributes: a saved solution holds neither, and a fresh path
    // resolution (another file name) empties the scratch text.
    void userDataAndScratchText()
    {
        const QString file = path(QStringLiteral("scratch/s.kwp"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("scratch"))));
        SolutionTree tree(file);
        ProjectSystem &system = tree.system;
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        ProjectElement *source = tree.add(project, QStringLiteral("file"));
        system.setElementFileName(source, QStringLiteral("main.c"), false);
        const QString common = QStringLiteral("Common");

        QCOMPARE(system.elementUserData(nullptr), nullptr);
        QCOMPARE(system.elementUserData(source), nullptr);
        int marker = 0;
        // The pointer is handed back as it was given. It points to a local variable here, so the
        // project system must neither free it nor use what it points to.
        system.setElementUserData(source, &marker);
        QCOMPARE(system.elementUserData(source), static_cast<void *>(&marker));
        // Setting data on no element does nothing, just as reading from none gives null.
        system.setElementUserData(nullptr, &marker);

        QCOMPARE(system.elementScratchText(nullptr, common), QString());
        // This read also resolves the file's paths for the configuration. It has to come before
        // the text is set, because a first resolution afterwards would empty the text again.
        QCOMPARE(system.elementScratchText(source, common), QString());
        system.setElementScratchText(source, QStringLiteral("scratch-mark"));
        // Already resolved for the configuration: the text stays.
        QCOMPARE(system.elementScratchText(source, common), QStringLiteral("scratch-mark"));
        // Taken before saving and compared after it, so that a save which adds attributes of its
        // own would be noticed.
        const QStringList attributes = system.attributeNames(source);

        QVERIFY(system.saveSolution(tree.solution, false));
        const QByteArray bytes = readBytes(file);
        // Shows that the file element was written, which gives the missing scratch text below its
        // meaning.
        QVERIFY(bytes.contains("main.c"));
        QVERIFY(!bytes.contains("scratch-mark"));
        QCOMPARE(system.attributeNames(source), attributes);

        // The new name makes the resolved paths out of date. The next read resolves them again and
        // empties the scratch text, while the user data stays attached to the element.
        system.setElementFileName(source, QStringLiteral("other.c"), false);
        QCOMPARE(system.elementScratchText(source, common), QString());
        QCOMPARE(system.elementUserData(source), static_cast<void *>(&marker));
    }

    // A linked element leaves its parent when deleted; none is nothing.
    void deleteElement()
    {
        SolutionTree tree;
        ProjectSystem &system = tree.system;
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        ProjectElement *first = tree.add(project, QStringLiteral("folder"), QStringLiteral("A"));
        // Gives the folder a child, so that deleting it has to deal with a whole subtree and not a
        // single element.
        tree.add(first, QStringLiteral("file"))->setFileName(QStringLiteral("a.c"));
        tree.add(project, QStringLiteral("folder"), QStringLiteral("B"));
        // Deleting no element must leave the tree as it is.
        system.deleteElement(nullptr);
        system.deleteElement(first);
        QStringList lines;
        describe(system, project, lines);
        QCOMPARE(lines, QStringList{QStringLiteral("folder B [] *")});
        // This element has no parent to leave. release() hands ownership to deleteElement();
        // without it the unique_ptr would free the element a second time.
        std::unique_ptr<ProjectElement> loose = system.newElement(QStringLiteral("file"));
        system.deleteElement(loose.release());
    }

    // Walks through adding and removing names in a project's own dependency list, which is kept as
    // one text with semicolons between the names.
    void projectDependencyEditing()
    {
        SolutionTree tree;
        ProjectElement *project = tree.add(tree.solution, QStringLiteral("project"), QStringLiteral("P"));
        ProjectSystem &system = tree.system;
        const QString common = QStringLiteral("Common");
        // Removing a name from an empty list changes nothing.
        system.removeProjectDependency(project, common, QStringLiteral("A"));
        QCOMPARE(system.ownProjectDependencies(project, common), QString());
        system.addProjectDependency(project, common, QStringLiteral("A"));
        QCOMPARE(system.ownProjectDependencies(project, common), QStringLiteral("A"));
        system.addProjectDependency(project, common, QStringLiteral("B"));
        // "A" is present already, so the second request neither doubles it nor moves it: the list
        // stays "A;B".
        system.addProjectDependency(project, common, QStringLiteral("A"));
        QCOMPARE(system.ownProjectDependencies(project, common), QStringLiteral("A;B"));
        // Removing the first name takes its separator along and leaves "B", not ";B".
        system.removeProjectDependency(project, common, QStringLiteral("A"));
        QCOMPARE(system.ownProjectDependencies(project, common), QStringLiteral("B"));
    }
};

// Creates a core application object for the tests, so no display is needed.
QTEST_GUILESS_MAIN(TestDynamicFolder)
#include "tst_dynamicfolder.moc"
