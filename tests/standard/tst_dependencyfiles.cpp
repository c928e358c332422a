// Dependency files: where they live, how make rules are read back (also
// what gcc writes), the cache of what was read, and the input files a build
// of an element depends on.

#include "temporarytree.h"

#include "projectsystems/standard/dependencyfiles.h"
#include "tests/objectfile/toolrun.h"
#include "tests/permissionbound.h"

#include <QTest>
#include <QTemporaryDir>

namespace {

// Configuration name the tests pass. One cache test also asks for "common" in lower case and
// expects a separate entry, so the spelling matters.
const QString common = QStringLiteral("Common");

// Makes missing parent directories, then replaces the file's content. The flush is part of the
// answer because write() may only fill QFile's buffer, so a full disk can show up as late as that.
// The file closes on return, and the caller can read it at once.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
           && file.write(bytes) == bytes.size() && file.flush();
}

// Project P in the temporary directory, with one C file, in a project
// system whose dependency cache is on or off.
struct DependencyFixture : TemporaryTree
{
    // These initialisers run after the TemporaryTree base is built and before the constructor
    // body, and in the order declared: file needs project, so the two lines must not be swapped.
    ProjectElement *project = realProject(QStringLiteral("P"), QStringLiteral("Executable"));
    // The qualified name is needed because the member called file hides the inherited function of
    // that name.
    ProjectElement *file = SolutionBuilder::file(project, QStringLiteral("main.c"));

    explicit DependencyFixture(bool cache = false) : TemporaryTree(cache)
    {
        // Dependency files beside the object files unless a test says else.
        set(project, QStringLiteral("build_intermediate_directory"), QString());
    }

    // Writes the dependency file of the object file; false when it fails.
    bool writeDependencies(const QString &objectFile, const QByteArray &text)
    {
        // Asks for the absolute path and has its directory made, so the write neither depends on
        // the working directory nor fails on a missing "obj".
        return writeBytes(system.dependencyFilePath(file, common, objectFile, true, true), text);
    }

    // Asks for the same element and configuration as writeDependencies, so text written for an
    // object file is what comes back here, unless the cache answers first.
    QStringList read(const QString &objectFile = QStringLiteral("obj/main.o"))
    {
        return system.outputDependencies(file, common, objectFile, nullptr);
    }
};

// Projects E (Executable, depending on L and O), L (Library), O (Object
// file) and X (Executable) each in a directory of its own ("@/E", ...),
// object files named "obj/<name>.o", L's library "out/L.a".
struct LinkFixture : TemporaryTree
{
    ProjectElement *executable = nullptr;
    ProjectElement *library = nullptr;
    ProjectElement *objects = nullptr;

    // The object file pattern is set on the solution and reaches the projects from there: a.c of E
    // becomes "obj/a.o". E names L and O before they exist, so the refresh comes last, once the
    // tree is complete.
    LinkFixture()
    {
        set(solution, QStringLiteral("build_object_file_name"), QStringLiteral("obj/$(InputName).o"));
        executable = realProject(QStringLiteral("E"), QStringLiteral("Executable"), QStringLiteral("E"));
        file(executable, QStringLiteral("a.c"));
        ProjectElement *folder = add(executable, QStringLiteral("folder"), QStringLiteral("Sources"));
        // Lies in a folder rather than directly in the project; the link tests expect "obj/b.o"
        // all the same. The header beside it has no object file and must not appear in their
        // lists.
        file(folder, QStringLiteral("b.cpp"));
        file(folder, QStringLiteral("b.h"));
        set(executable, QStringLiteral("project_dependencies"), QStringLiteral("L;O"));
        library = realProject(QStringLiteral("L"), QStringLiteral("Library"), QStringLiteral("L"));
        file(library, QStringLiteral("l.c"));
        set(library, QStringLiteral("build_output_file_name"), QStringLiteral("out/$(ProjectName).a"));
        objects = realProject(QStringLiteral("O"), QStringLiteral("Object file"), QStringLiteral("O"));
        file(objects, QStringLiteral("o.c"));
        file(objects, QStringLiteral("p.s"));
        // No project depends on X, so its "obj/x.o" turning up in the files of E would mean that
        // projects are collected without regard to project_dependencies.
        ProjectElement *other = realProject(QStringLiteral("X"), QStringLiteral("Executable"), QStringLiteral("X"));
        file(other, QStringLiteral("x.c"));
        system.refreshSolution();
    }
};

} // namespace

// Qt Test runs each private slot as a test, except that one ending in _data fills the table for
// the slot named before that ending. QFETCH finds a column by its name and type, so a change to
// either has to be made in both slots.
class DependencyFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A rule is split at the first colon followed by a blank. What stands before it gives targets,
    // what follows gives prerequisites; a line without such a colon is one list of prerequisites.
    // asciiReadingAgrees runs these rows too.
    void parseMakeRule_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<QStringList>("prerequisites");

        QTest::newRow("one rule") << "obj/main.o: main.c main.h" << QStringList{"obj/main.o"}
                                  << QStringList{"main.c", "main.h"};
        QTest::newRow("several targets") << "a.o a.s: a.c" << QStringList{"a.o", "a.s"} << QStringList{"a.c"};
        QTest::newRow("escaped blank in a target") << "my\\ main.o: x.c" << QStringList{"my main.o"}
                                                   << QStringList{"x.c"};
        QTest::newRow("escaped blank in a prerequisite")
            << "t.o: a\\ b.h c.h" << QStringList{"t.o"} << QStringList{"a b.h", "c.h"};
        // In the file the names read d$$x.h, h\#x.h and c\:x.h. Two dollars become one, and the
        // backslash goes from before # and the colon.
        QTest::newRow("doubled dollar, escaped # and :")
            << "t.o: d$$x.h h\\#x.h c\\:x.h" << QStringList{"t.o"} << QStringList{"d$x.h", "h#x.h", "c:x.h"};
        QTest::newRow("other backslashes stay") << "t.o: a\\b.h c\\" << QStringList{"t.o"}
                                                << QStringList{"a\\b.h", "c\\"};
        QTest::newRow("colon without a blank: no targets")
            << "t.o:main.c" << QStringList{} << QStringList{"t.o:main.c"};
        // The colon ends the line with no blank after it, so this is no rule but a bare list
        // holding the word "main.h:". A whole dependency file is still read properly, as bare
        // lists after a rule are ignored there.
        QTest::newRow("phony rule of a header") << "main.h:" << QStringList{} << QStringList{"main.h:"};
        QTest::newRow("only the first colon-blank splits")
            << "a.o: b: c" << QStringList{"a.o"} << QStringList{"b:", "c"};
        QTest::newRow("runs of blanks between prerequisites")
            << "t.o:    a.c     b.h   " << QStringList{"t.o"} << QStringList{"a.c", "b.h"};
        // Targets are split at every single blank: "a.o " gives "a.o" and an empty name.
        // Prerequisites differ, since runs of blanks between them count as one separator.
        QTest::newRow("blank before the colon: an empty target")
            << "a.o : x.c" << QStringList{"a.o", ""} << QStringList{"x.c"};
        QTest::newRow("leading blank: an empty first target")
            << " a.o: x.c" << QStringList{"", "a.o"} << QStringList{"x.c"};
        QTest::newRow("no prerequisites") << "t.o: " << QStringList{"t.o"} << QStringList{};
        QTest::newRow("bare list") << "  a.c b.h " << QStringList{} << QStringList{"a.c", "b.h"};
        QTest::newRow("empty line") << "" << QStringList{} << QStringList{};
        // Only blanks separate words, so the tab before the blank stays on the first name, giving
        // "a\tb.h\t". The two tabs at the end of the line are cut off.
        QTest::newRow("tabs stay inside a word, trailing ones go")
            << "t.o: a\tb.h\t c.h\t\t" << QStringList{"t.o"} << QStringList{"a\tb.h\t", "c.h"};
        QTest::newRow("escaped blank at the end") << "t.o: a.h\\ " << QStringList{"t.o"}
                                                  << QStringList{"a.h\\"};
        // A compiler's rule of a source with thousands of headers.
        QStringList headers;
        // The names average about 20 characters and the separators take 3, so the line has some
        // 470,000 characters. Copying the rest of the line for each name would move about 4.7
        // billion of them.
        for (int i = 0; i < 20000; ++i)
            headers.append(QStringLiteral("/usr/include/h%1.h").arg(i));
        // The separator is a tab between two blanks. Standing alone like this, the tab must not be
        // reported as a name of its own.
        QTest::newRow("twenty thousand headers") << "t.o: " + headers.join(QStringLiteral(" \t ")) + " "
                                                 << QStringList{"t.o"} << headers;
    }

    // The slot has the same name as the function under test, so the call below needs the leading
    // "::"; without it the name would mean this slot, which takes no arguments.
    void parseMakeRule()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, targets);
        QFETCH(QStringList, prerequisites);
        // Both lists start with an entry to show that the parser appends. It must not clear what
        // the caller has gathered so far.
        QStringList readTargets{QStringLiteral("kept")};
        QStringList readPrerequisites{QStringLiteral("kept")};
        ::parseMakeRule(line, readTargets, readPrerequisites);
        QCOMPARE(readTargets, QStringList{"kept"} + targets);
        QCOMPARE(readPrerequisites, QStringList{"kept"} + prerequisites);
    }

    // The reader of ASCII bytes answers what the reader of text answers, the
    // line alone, after a line end, continued after another target's rule
    // and followed by a bare list.
    void asciiReadingAgrees_data() { parseMakeRule_data(); }

    // The expected answer is that of the text reader, so of the shared table only the line column
    // is fetched. Rows must stay within ASCII: the byte reader refuses anything else, and the
    // first check in the loop would fail.
    void asciiReadingAgrees()
    {
        QFETCH(QString, line);
        // Turns down just the target "obj/x.o". In the third variant the opening rule is therefore
        // skipped, and other.c must not be in the answer, while the line under test, now continued
        // with tail.h, still counts.
        const auto accepted = [](const QString &name) { return name != QLatin1String("obj/x.o"); };
        // Going through Latin-1 loses nothing here, because the bytes are ASCII. Both readers thus
        // decide about a target by the same test.
        const auto acceptedBytes = [&](QByteArrayView name) { return accepted(QString::fromLatin1(name)); };
        const auto text = [](QByteArrayView name) { return QString::fromLatin1(name); };
        const QStringList variants{line, line + "\n", "obj/x.o: other.c\n" + line + " \\\n tail.h\n",
                                   line + "\nmore.h\n"};
        for (const QString &variant : variants) {
            // On success the list is replaced, unlike the lists given to parseMakeRule: if this
            // entry survived, the comparison with the text reader's answer would fail.
            QStringList read{QStringLiteral("replaced")};
            QVERIFY(asciiMakeRulePrerequisites(variant.toLatin1(), acceptedBytes, text, read));
            QCOMPARE(read, makeRulePrerequisites(variant, accepted));
        }
    }

    void asciiReadingRefusesOtherBytes()
    {
        // On refusal the list must be left alone. The first line, "t.o: a.h", is plain ASCII and
        // its target is accepted, yet a.h must not have been added when the bytes c3 bc turn up in
        // the second line. A caller can then read the text another way without undoing anything.
        QStringList read{QStringLiteral("kept")};
        QVERIFY(!asciiMakeRulePrerequisites(
            "t.o: a.h\ngr\xc3\xbc.h\n", [](QByteArrayView) { return true; },
            [](QByteArrayView name) { return QString::fromLatin1(name); }, read));
        QCOMPARE(read, QStringList{QStringLiteral("kept")});
    }

    // Each row is the text of a whole dependency file. A rule counts when one of its targets names
    // the object file asked for, after relative names are taken against the project directory and
    // dot components are resolved. The prerequisites come back as the rule spells them, neither
    // made absolute nor freed of duplicates.
    void outputDependencies_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("target"); // asked for; "@" is the project directory
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("continued rule") << QByteArray("obj/main.o: main.c \\\n main.h\n") << "obj/main.o"
                                        << QStringList{"main.c", "main.h"};
        // Backslash and line end vanish with nothing put in their place: "ma" and "in.h" join to
        // main.h. In the row before, it is the blank that starts the second line which separates
        // the names.
        QTest::newRow("continuation joins without a blank")
            << QByteArray("obj/main.o: main.c ma\\\nin.h\n") << "obj/main.o" << QStringList{"main.c", "main.h"};
        QTest::newRow("escaped blank in the target")
            << QByteArray("obj/my\\ main.o: main.c\n") << "obj/my main.o" << QStringList{"main.c"};
        QTest::newRow("escaped blanks in prerequisites")
            << QByteArray("obj/main.o: main.c my\\ dir/a\\ \\ b.h c.h\\ \n") << "obj/main.o"
            << QStringList{"main.c", "my dir/a  b.h", "c.h\\"};
        QTest::newRow("escaped blank before the target")
            << QByteArray("\\ x.o obj/main.o: main.c\n") << "obj/main.o" << QStringList{"main.c"};
        // The blanks around the target produce empty targets beside it. They must match nothing;
        // as prerequisites are listed once per matching target, a match would give main.c more
        // than once.
        QTest::newRow("blank-led empty target beside the target")
            << QByteArray(" obj/main.o  : main.c\n") << "obj/main.o" << QStringList{"main.c"};
        QTest::newRow("doubled dollar") << QByteArray("obj/main.o: main.c d$$x.h\n") << "obj/main.o"
                                        << QStringList{"main.c", "d$x.h"};
        // With no rule before it, a bare list is taken whatever object file is asked for, here as
        // the one word "obj/main.o:main.c".
        QTest::newRow("colon without a blank: a bare list")
            << QByteArray("obj/main.o:main.c\n") << "obj/main.o" << QStringList{"obj/main.o:main.c"};
        QTest::newRow("bare list after the rule adds nothing")
            << QByteArray("obj/main.o: main.c\nlate.h\n") << "obj/main.o" << QStringList{"main.c"};
        // The lines "a.h:" and "b.h:" have no blank after the colon, so they are bare lists.
        // Coming after a rule they are passed over, like late.h in the row before; otherwise
        // "a.h:" would be reported as a file.
        QTest::newRow("phony rules per header")
            << QByteArray("obj/main.o: main.c a.h b.h\n\na.h:\n\nb.h:\n") << "obj/main.o"
            << QStringList{"main.c", "a.h", "b.h"};
        QTest::newRow("several targets") << QByteArray("obj/main.o obj/main.s: main.c\n") << "obj/main.o"
                                         << QStringList{"main.c"};
        // Both spellings lead to the same path, so the rule matches twice and its prerequisites
        // are added twice. Callers have to cope with repeated names.
        QTest::newRow("once per matching target")
            << QByteArray("obj/main.o ./obj/main.o: main.c\n") << "obj/main.o" << QStringList{"main.c", "main.c"};
        QTest::newRow("rules of other targets") << QByteArray("obj/other.o: other.c\nobj/main.o: main.c\n")
                                                << "obj/main.o" << QStringList{"main.c"};
        QTest::newRow("two rules of the target")
            << QByteArray("obj/main.o: main.c\nobj/main.o: main.h\n") << "obj/main.o"
            << QStringList{"main.c", "main.h"};
        QTest::newRow("absolute target, relative object file")
            << QByteArray("@/obj/main.o: main.c main.h\n") << "obj/main.o" << QStringList{"main.c", "main.h"};
        QTest::newRow("relative target, absolute object file")
            << QByteArray("obj/main.o: main.c\n") << "@/obj/main.o" << QStringList{"main.c"};
        QTest::newRow("target with dot components")
            << QByteArray("./obj/../obj/main.o: main.c\n") << "obj/main.o" << QStringList{"main.c"};
        QTest::newRow("absolute target through a parent component")
            << QByteArray("@/obj/../obj/main.o: main.c\n") << "obj/main.o" << QStringList{"main.c"};
        QTest::newRow("absolute target with a doubled slash")
            << QByteArray("@//obj/main.o: main.c\n") << "obj/main.o" << QStringList{"main.c"};
        // The target begins with the whole path of the object file and has one letter more. A
        // comparison that stopped at the length of the shorter name would wrongly accept it.
        QTest::newRow("absolute target of another file with the same start")
            << QByteArray("@/obj/main.oo: main.c\n") << "obj/main.o" << QStringList{};
        QTest::newRow("shared header names")
            << QByteArray("obj/main.o: main.c /inc/a.h \\\n /inc/a.h\n") << "obj/main.o"
            << QStringList{"main.c", "/inc/a.h", "/inc/a.h"};
        QTest::newRow("absolute target elsewhere")
            << QByteArray("/elsewhere/obj/main.o: main.c\n") << "obj/main.o" << QStringList{};
        // The final backslash promises a further line that is not there, so the unfinished line is
        // dropped and late.h with it. A last line that merely lacks its line end, as in the next
        // row, counts in full.
        QTest::newRow("last line continued without a line end")
            << QByteArray("obj/main.o: main.c\nobj/main.o: late.h \\") << "obj/main.o" << QStringList{"main.c"};
        QTest::newRow("last line complete without a line end")
            << QByteArray("obj/main.o: main.c main.h") << "obj/main.o" << QStringList{"main.c", "main.h"};
        // The backslash stands before a carriage return here and must still continue the line, and
        // no name may keep the carriage return at its end.
        QTest::newRow("CR LF line ends") << QByteArray("obj/main.o: main.c \\\r\n main.h\r\n") << "obj/main.o"
                                         << QStringList{"main.c", "main.h"};
        QTest::newRow("bare list first") << QByteArray("main.c main.h\n") << "obj/main.o"
                                         << QStringList{"main.c", "main.h"};
        // asciiMakeRulePrerequisites refuses bytes like these, yet the names must come back
        // decoded from UTF-8. When changing the literal, note that \x takes every hex digit that
        // follows: \x9f ends here only because a dot comes next.
        QTest::newRow("UTF-8 names") << QByteArray("obj/main.o: gr\xc3\xbc\xc3\x9f.h\n") << "obj/main.o"
                                     << QStringList{QString::fromUtf8("gr\xc3\xbc\xc3\x9f.h")};
        QTest::newRow("empty file") << QByteArray() << "obj/main.o" << QStringList{};
    }

    void outputDependencies()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, target);
        QFETCH(QStringList, expected);
        // A new fixture per row gives each its own directory and project system, so neither files
        // nor cached answers pass from one row to the next.
        DependencyFixture f;
        target = f.place(target);
        // place() puts the temporary directory in for "@" and works on QString, so the bytes go
        // through UTF-8 and back. The text of a row must be valid UTF-8, or the file would not
        // hold the bytes written in the table.
        QVERIFY(f.writeDependencies(target, f.place(QString::fromUtf8(text)).toUtf8()));
        QCOMPARE(f.read(target), f.place(expected));
    }

    // Files read one after another in one system, naming headers alike,
    // differently and in other numbers at the same places: each answers
    // its own names.
    void filesReadInTurn()
    {
        DependencyFixture f;
        struct File
        {
            QString objectFile;
            QByteArray text;
            QStringList expected;
        };
        // After a.o, the file of b.o has z.h where y.h stood, c.o has fewer names, d.o has more,
        // and X.h in e.o differs from x.h by case alone. Taking a name over from the previous file
        // by position, without comparing it, would answer y.h for b.o.
        const File files[] = {
            {"obj/a.o", "obj/a.o: a.c /inc/x.h /inc/y.h\n", {"a.c", "/inc/x.h", "/inc/y.h"}},
            {"obj/b.o", "obj/b.o: b.c /inc/x.h /inc/z.h\n", {"b.c", "/inc/x.h", "/inc/z.h"}},
            {"obj/c.o", "obj/c.o: c.c /inc/x.h\n", {"c.c", "/inc/x.h"}},
            {"obj/d.o", "obj/d.o: d.c /inc/x.h /inc/z.h /inc/y.h\n", {"d.c", "/inc/x.h", "/inc/z.h", "/inc/y.h"}},
            {"obj/e.o", "obj/e.o ./obj/e.o: e.c /inc/X.h\n", {"e.c", "/inc/X.h", "e.c", "/inc/X.h"}},
            {"obj/a.o", "obj/a.o: a.c /inc/x.h /inc/y.h\n", {"a.c", "/inc/x.h", "/inc/y.h"}},
        };
        for (const File &file : files) {
            QVERIFY(f.writeDependencies(file.objectFile, file.text));
            QCOMPARE(f.read(file.objectFile), file.expected);
        }
    }

    // A missing file reads as no dependencies and leaves no entry behind, even with the cache on.
    // An entry would hide the file once a compile has written it.
    void missingDependencyFile()
    {
        DependencyFixture f(true);
        QCOMPARE(f.read(), QStringList{});
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(0));
    }

    // A file that is read stays cached until the compile step marks it stale.
    void cachedUntilStale()
    {
        DependencyFixture f(true);
        QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c old.h\n"));
        QCOMPARE(f.read(), (QStringList{"main.c", "old.h"}));
        QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c new.h\n"));
        // The file now lists new.h, but the entry still answers old.h: a read does not compare the
        // entry with the file on disk.
        QCOMPARE(f.read(), (QStringList{"main.c", "old.h"}));
        // Configurations are told apart exactly.
        QCOMPARE(f.system.outputDependencies(f.file, QStringLiteral("common"), QStringLiteral("obj/main.o"), nullptr),
                 (QStringList{"main.c", "new.h"}));
        // One element has two entries, one per configuration. The second was filled from the file
        // as it is now, which is why it already has new.h.
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(2));

        f.system.markDependenciesStale(f.file, common);
        // The reference is used again after the next read, so that read has to refresh the entry
        // in place. Replacing the entry would leave the reference dangling and the checks below
        // without meaning. Marking empties the list at once but keeps the entry.
        const DependencyCacheEntry &entry = *f.system.cachedDependencies(f.file, common);
        QVERIFY(entry.stale);
        QVERIFY(entry.prerequisites.isEmpty());
        QCOMPARE(f.read(), (QStringList{"main.c", "new.h"}));
        QVERIFY(!entry.stale);
        QCOMPARE(entry.prerequisites, (QStringList{"main.c", "new.h"}));
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(2));
    }

    void staleEntryOfDeletedFile()
    {
        DependencyFixture f(true);
        QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c\n"));
        QCOMPARE(f.read(), QStringList{"main.c"});
        // Marking comes before the read; without it the entry would answer main.c and the deletion
        // would go unnoticed.
        f.system.markDependenciesStale(f.file, common);
        QVERIFY(QFile::remove(f.system.dependencyFilePath(f.file, common, QStringLiteral("obj/main.o"), true, false)));
        QCOMPARE(f.read(), QStringList{});
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(1));
        // Finding no file leaves the entry stale instead of settling on an empty answer, so the
        // next read tries the file again.
        QVERIFY(f.system.cachedDependencies(f.file, common)->stale);
        // Written again by the next compile: the same entry is refreshed.
        QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c again.h\n"));
        QCOMPARE(f.read(), (QStringList{"main.c", "again.h"}));
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(1));
        QVERIFY(!f.system.cachedDependencies(f.file, common)->stale);
    }

    // A file taken out of the project takes its entry along: a file added
    // later, perhaps at the same address, reads its own dependency file.
    void removedFileForgotten()
    {
        DependencyFixture f(true);
        QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c old.h\n"));
        QCOMPARE(f.read(), (QStringList{"main.c", "old.h"}));
        ProjectElement *other = f.SolutionBuilder::file(f.project, QStringLiteral("other.c"));
        // The other element asks for the same object file name and so reads the same dependency
        // file, yet gets an entry of its own: the cache tells elements apart, not paths.
        QCOMPARE(f.system.outputDependencies(other, common, QStringLiteral("obj/main.o"), nullptr),
                 (QStringList{"main.c", "old.h"}));
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(2));
        // removeChild hands back the element and reset() lets go of it immediately. The fixture's
        // pointer is cleared next, as it would otherwise refer to an element that is gone. Of the
        // two entries only that of the other element may remain.
        f.project->removeChild(f.file).reset();
        f.file = nullptr;
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(1));
        QVERIFY(f.system.cachedDependencies(other, common));
    }

    // An empty file has been read successfully, so its empty answer is cached and hides the rule
    // written afterwards. A missing file gives the same empty list but no entry; the cache size is
    // what tells the two cases apart.
    void emptyFileIsCached()
    {
        DependencyFixture f(true);
        QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), QByteArray()));
        QCOMPARE(f.read(), QStringList{});
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(1));
        QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c\n"));
        QCOMPARE(f.read(), QStringList{});
    }

    void unreadableFileIsNotCached_data()
    {
        QTest::addColumn<bool>("closedByMode");
        QTest::newRow("a directory at its path: opens, but reading fails") << false;
        QTest::newRow("a file of mode 0: opening fails") << true;
    }

    // A dependency file that exists but cannot be read says nothing about
    // the object file: the next use reads again.
    void unreadableFileIsNotCached()
    {
        QFETCH(bool, closedByMode);
        // Root opens a file of mode 0 all the same, so this row means something only in a process
        // that file permissions hold back.
        if (closedByMode)
            RUN_BOUND_BY_PERMISSIONS();
        DependencyFixture f(true);
        const QString path = f.system.dependencyFilePath(f.file, common, QStringLiteral("obj/main.o"), true, false);
        if (closedByMode) {
            QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c\n"));
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            // Makes sure the file really refuses to open. If it opened, the empty answer expected
            // below would not come from a failed read.
            QVERIFY(!QFile(path).open(QIODevice::ReadOnly));
        } else {
            // Makes a directory at the very path of the dependency file, "obj/main.d", and its
            // parent along with it.
            QVERIFY(QDir().mkpath(path));
        }
        QCOMPARE(f.read(), QStringList{});
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(0));
        if (closedByMode) {
            // The text was written before the mode was changed, so giving the rights back is
            // enough. In the other case the directory has to go first, since no file can be
            // written at its path.
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else {
            QVERIFY(QDir(path).removeRecursively());
            QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c\n"));
        }
        QCOMPARE(f.read(), QStringList{"main.c"});
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(1));
    }

    // The counterpart of cachedUntilStale: with the cache off, the second read sees new.h without
    // any marking, and no entry is made.
    void cacheOff()
    {
        DependencyFixture f(false);
        QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c old.h\n"));
        QCOMPARE(f.read(), (QStringList{"main.c", "old.h"}));
        QVERIFY(f.writeDependencies(QStringLiteral("obj/main.o"), "obj/main.o: main.c new.h\n"));
        QCOMPARE(f.read(), (QStringList{"main.c", "new.h"}));
        QCOMPARE(f.system.dependencyCacheSize(), std::size_t(0));
    }

    // With neither property set, the answer is the object file's directory, a slash, its name
    // without the last suffix, and ".d". An intermediate directory replaces the directory part; a
    // file name that is set replaces the whole.
    void dependencyFilePath_data()
    {
        QTest::addColumn<QString>("fileName");     // build_dependency_file_name
        QTest::addColumn<QString>("intermediate"); // build_intermediate_directory
        QTest::addColumn<QString>("objectFile");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("makeDirectory");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("made"); // the directory expected to exist afterwards, or none

        QTest::newRow("beside the object file") << "" << "" << "obj/main.o" << false << false << "obj/main.d" << "";
        QTest::newRow("beside the object file, absolute")
            << "" << "" << "obj/main.o" << true << false << "@/obj/main.d" << "";
        QTest::newRow("bare object file name") << "" << "" << "main.o" << false << false << "./main.d" << "";
        QTest::newRow("bare object file name, absolute")
            << "" << "" << "main.o" << true << false << "@/./main.d" << "";
        QTest::newRow("absolute object file") << "" << "" << "@/out/main.o" << false << true << "@/out/main.d"
                                              << "@/out";
        // Only the last suffix goes: main.x.o becomes main.x.d. As the rows after it show, a dot
        // in a directory name is not taken for the start of a suffix.
        QTest::newRow("complete base name") << "" << "" << "obj/main.x.o" << false << false << "obj/main.x.d" << "";
        QTest::newRow("no suffix") << "" << "" << "obj/main" << false << false << "obj/main.d" << "";
        QTest::newRow("dotted directory, no suffix") << "" << "" << "obj.v1/main" << false << false << "obj.v1/main.d"
                                                     << "";
        QTest::newRow("suffix in upper case") << "" << "" << "obj/MAIN.O" << false << false << "obj/MAIN.d" << "";
        QTest::newRow("name that is all suffix") << "" << "" << "obj/.o" << false << false << "obj/.d" << "";
        QTest::newRow("doubled separator") << "" << "" << "obj//main.o" << false << false << "obj//main.d" << "";
        // The directory part is "/" and a further slash is put before the name, hence "//main.d".
        // The path is not cleaned up, which the doubled separator in the row above shows as well.
        QTest::newRow("object file in the root") << "" << "" << "/main.o" << false << false << "//main.d" << "";
        QTest::newRow("intermediate directory")
            << "" << "$(ProjectName)/deps" << "obj/main.o" << false << false << "P/deps/main.d" << "";
        QTest::newRow("intermediate directory, absolute, made")
            << "" << "$(ProjectName)/deps" << "obj/main.o" << true << true << "@/P/deps/main.d" << "@/P/deps";
        // The answer stays relative, but the directory is made below the project directory and not
        // below the working directory of the process.
        QTest::newRow("directory made for the relative form")
            << "" << "Debug" << "obj/main.o" << false << true << "Debug/main.d" << "@/Debug";
        QTest::newRow("absolute intermediate directory")
            << "" << "@/int" << "obj/main.o" << false << false << "@/int/main.d" << "";
        // Both properties are set and the file name wins: "Debug" does not appear in the answer,
        // and neither does the name of the object file.
        QTest::newRow("file name set") << "deps/$(ProjectName).d" << "Debug" << "obj/main.o" << false << false
                                       << "deps/P.d" << "";
        QTest::newRow("file name set, absolute, made")
            << "deps/$(ProjectName).d" << "" << "obj/main.o" << true << true << "@/deps/P.d" << "@/deps";
        QTest::newRow("absolute file name set")
            << "@/all.d" << "" << "obj/main.o" << true << false << "@/all.d" << "";
    }

    void dependencyFilePath()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, intermediate);
        QFETCH(QString, objectFile);
        QFETCH(bool, absolute);
        QFETCH(bool, makeDirectory);
        QFETCH(QString, expected);
        QFETCH(QString, made);
        DependencyFixture f;
        // The property is set only when the row has a value, so the other rows run with it
        // untouched. The intermediate directory is set every time, since an empty value is what
        // selects the place beside the object file.
        if (!fileName.isEmpty())
            f.set(f.project, QStringLiteral("build_dependency_file_name"), f.place(fileName));
        f.set(f.project, QStringLiteral("build_intermediate_directory"), f.place(intermediate));
        QCOMPARE(f.system.dependencyFilePath(f.file, common, f.place(objectFile), absolute, makeDirectory),
                 f.place(expected));
        // Asking for a path without makeDirectory must leave no trace. The fixture adds its
        // elements in memory, so the temporary directory has to be empty still.
        QStringList present = QDir(f.directory.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        if (made.isEmpty())
            QCOMPARE(present, QStringList{});
        else
            QVERIFY(QFileInfo(f.place(made)).isDir());
    }

    // Without an element there is nothing to take a relative name against:
    // it stays relative, and nothing is made or read in the working
    // directory.
    void dependencyFilePathWithoutElement()
    {
        // The process is moved into an empty directory of the test's own, where anything made by
        // mistake can be seen and is removed at the end.
        QTemporaryDir working;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(working.path()));
        // Braces are needed here: with parentheses around QString() the line would declare a
        // function instead of an object.
        StudioMacros macros{QString()};
        StandardProjectSystem system(&macros, QString(), QStringList(), false, QString());
        // Both flags are true, and still the path must stay relative and no directory be made. The
        // result is stored and the previous working directory restored before it is checked,
        // because a failing check leaves the function at once and later tests would start in a
        // deleted directory.
        const QString path = system.dependencyFilePath(nullptr, common, QStringLiteral("obj/main.o"), true, true);
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY2(QDir::isRelativePath(path), qPrintable(path));
        QVERIFY(path.endsWith(QLatin1String("/main.d")));
        QCOMPARE(QDir(working.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
        // Nor is a dependency file looked for there.
        QVERIFY(writeBytes(working.filePath(path), "obj/main.o: main.c\n"));
        QVERIFY(QDir::setCurrent(working.path()));
        // The file written just before lies where a lookup against the working directory would
        // find it, so an empty answer shows that none took place.
        const QStringList read = system.outputDependencies(nullptr, common, QStringLiteral("obj/main.o"), nullptr);
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(read, QStringList{});
    }

    void addForcedIncludeDependencies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        // Hides the configuration name of the file scope: here common is the part every row
        // shares. Quotes come back with a backslash before them, while an escaped semicolon
        // neither splits the list nor keeps its backslash, so a\;b.h gives "a;b.h".
        const QStringList common{"listed.h", "forced.h", "P_config.h", "say\\\"hi\\\".h", "a;b.h"};
        QTest::newRow("C") << 2 << common + QStringList{"c.h"};
        QTest::newRow("C++") << 3 << common + QStringList{"cpp.h"};
        QTest::newRow("assembler") << 4 << common + QStringList{"asm.h"};
        // Kinds other than the three languages get the general includes and none of the language's
        // own.
        QTest::newRow("executable") << 7 << common;
        QTest::newRow("no output") << 0 << common;
    }

    void addForcedIncludeDependencies()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        DependencyFixture f;
        f.set(f.project, QStringLiteral("c_include_files"),
              QStringLiteral("forced.h;$(ProjectName)_config.h;say\"hi\".h;a\\;b.h"));
        f.set(f.project, QStringLiteral("c_include_files_c_only"), QStringLiteral("c.h"));
        f.set(f.project, QStringLiteral("c_include_files_cpp_only"), QStringLiteral("cpp.h"));
        f.set(f.project, QStringLiteral("c_include_files_asm_only"), QStringLiteral("asm.h"));
        // Macro files are no forced includes, and this method must leave them out. dependencyFiles
        // does list them, as compiledFileDependencies expects.
        f.set(f.project, QStringLiteral("c_macros_files"), QStringLiteral("not-a-forced-include.h"));
        // The list starts with an entry because the method appends to what the caller has.
        QStringList files{QStringLiteral("listed.h")};
        f.system.addForcedIncludeDependencies(f.file, common, OutputKind(kind), files);
        QCOMPARE(files, expected);
    }

    // A compiled file depends on what its dependency file lists ("%o" is
    // its object file), then its forced includes and macro files.
    void compiledFileDependencies_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("text"); // none written when empty
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QStringList>("expected");

        // Four cases in one rule: the source itself, a header that exists, a relative name that
        // does not, and an absolute name that does not.
        const QByteArray recorded("%o: main.c inc/present.h gone.h /no/such/abs.h\n");
        QTest::newRow("C file, as recorded")
            << "main.c" << recorded << false
            << QStringList{"main.c", "inc/present.h", "gone.h", "/no/such/abs.h", "forced.h", "macros.h"};
        QTest::newRow("C file, absolute: no source, no vanished relative names")
            << "main.c" << recorded << true
            << QStringList{"@/inc/present.h", "/no/such/abs.h", "forced.h", "macros.h"};
        // The source is recognised by its absolute spelling too, so it is left out just like a
        // relative one.
        QTest::newRow("C++ file, absolute, source recorded absolute")
            << "app.cpp" << QByteArray("%o: @/app.cpp inc/present.h\n") << true
            << QStringList{"@/inc/present.h", "forced.h", "macros.h"};
        QTest::newRow("C++ file, absolute target in the dependency file")
            << "app.cpp" << QByteArray("@/%o: app.cpp inc/present.h\n") << false
            << QStringList{"app.cpp", "inc/present.h", "forced.h", "macros.h"};
        QTest::newRow("assembly file") << "start.s" << QByteArray("%o: start.s inc/present.h\n") << false
                                       << QStringList{"start.s", "inc/present.h", "forced.h", "macros.h"};
        QTest::newRow("no dependency file") << "main.c" << QByteArray() << true
                                            << QStringList{"forced.h", "macros.h"};
    }

    void compiledFileDependencies()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, text);
        QFETCH(bool, absolute);
        QFETCH(QStringList, expected);
        DependencyFixture f;
        const QString root = f.directory.path();
        ProjectElement *file = f.SolutionBuilder::file(f.project, source);
        // dependencyFiles is not told the object file, so it has to work it out from this pattern.
        // The result must equal objectFile below, or the dependency file written there would not
        // be found.
        f.set(f.project, QStringLiteral("build_object_file_name"), QStringLiteral("obj/$(InputName).o"));
        f.set(f.project, QStringLiteral("c_include_files"), QStringLiteral("forced.h"));
        f.set(f.project, QStringLiteral("c_macros_files"), QStringLiteral("macros.h"));
        // The source exists on disk, so its absence from the absolute rows comes from its being
        // the source and not from a missing file.
        QVERIFY(writeBytes(root + "/" + source, "int x;\n"));
        QVERIFY(writeBytes(root + "/inc/present.h", "\n"));
        const QString objectFile = QStringLiteral("obj/") + QFileInfo(source).completeBaseName() + ".o";
        if (!text.isEmpty()) {
            text.replace("%o", objectFile.toUtf8());
            QVERIFY(writeBytes(f.system.dependencyFilePath(file, common, objectFile, true, true),
                               f.place(QString::fromUtf8(text)).toUtf8()));
        }
        QStringList files;
        f.system.dependencyFiles(file, common, absolute, 0, 0, files, nullptr);
        QCOMPARE(files, f.place(expected));
    }

    void linkDependencies_data()
    {
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("dependentProjects");
        QTest::addColumn<QStringList>("present"); // files of E's directory
        QTest::addColumn<QString>("additionalFiles");
        QTest::addColumn<QStringList>("expected");

        const QStringList objects{"obj/a.o", "obj/b.o"};
        const QStringList absoluteObjects{"@/E/obj/a.o", "@/E/obj/b.o"};
        QTest::newRow("object files") << false << false << QStringList{} << "" << objects;
        QTest::newRow("object files, absolute") << true << false << QStringList{} << "" << absoluteObjects;
        // A library adds its output file, an object file project adds the object files of its
        // sources. Relative names are relative to the project they come from: out/L.a lies in the
        // directory of L, as the absolute row shows with @/L/out/L.a.
        QTest::newRow("dependent projects")
            << false << true << QStringList{} << ""
            << objects + QStringList{"out/L.a", "obj/o.o", "obj/p.o"};
        QTest::newRow("dependent projects, absolute")
            << true << true << QStringList{} << ""
            << absoluteObjects + QStringList{"@/L/out/L.a", "@/O/obj/o.o", "@/O/obj/p.o"};
        // An existing linker script takes the place of both the section placement and the memory
        // map, though these exist too. It is given as an absolute path even when relative names
        // are asked for.
        QTest::newRow("linker script and memory map: the script only")
            << false << false << QStringList{"app.ld", "map.xml", "place.xml"} << ""
            << objects + QStringList{"@/E/app.ld"};
        // Without the script the two files appear as set, and placement comes before the memory
        // map.
        QTest::newRow("placement and memory map, relative")
            << false << false << QStringList{"map.xml", "place.xml"} << ""
            << objects + QStringList{"place.xml", "map.xml"};
        QTest::newRow("placement and memory map, absolute")
            << true << false << QStringList{"map.xml", "place.xml"} << ""
            << absoluteObjects + QStringList{"@/E/place.xml", "@/E/map.xml"};
        // The additional files are split at the semicolon, have their macros expanded and are
        // listed without having to exist. place.xml is missing from the answer because this row
        // does not create it.
        QTest::newRow("additional input files last")
            << false << true << QStringList{"map.xml"} << "extra.o;lib/$(ProjectName).a"
            << objects + QStringList{"out/L.a", "obj/o.o", "obj/p.o", "map.xml", "extra.o", "lib/E.a"};
    }

    void linkDependencies()
    {
        QFETCH(bool, absolute);
        QFETCH(bool, dependentProjects);
        QFETCH(QStringList, present);
        QFETCH(QString, additionalFiles);
        QFETCH(QStringList, expected);
        LinkFixture f;
        // All four settings are the same in every row; which of the files count is decided by
        // which of them the row creates in E's directory.
        f.set(f.executable, QStringLiteral("link_use_linker_script_file"), QStringLiteral("Yes"));
        f.set(f.executable, QStringLiteral("link_linker_script_file"), QStringLiteral("app.ld"));
        f.set(f.executable, QStringLiteral("linker_memory_map_file"), QStringLiteral("map.xml"));
        f.set(f.executable, QStringLiteral("linker_section_placement_file"), QStringLiteral("place.xml"));
        if (!additionalFiles.isEmpty())
            f.set(f.executable, QStringLiteral("linker_additional_files"), additionalFiles);
        for (const QString &name : present)
            QVERIFY(writeBytes(f.directory.filePath(QStringLiteral("E/") + name), "\n"));
        QStringList files;
        f.system.dependencyFiles(f.executable, common, absolute, 0, dependentProjects, files, nullptr);
        QCOMPARE(files, f.place(expected));
    }

    // A library depends on its own object files. An object file project and the solution have no
    // step that joins files here, so their lists stay empty.
    void archiveAndOtherDependencies_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("library") << "L" << false << QStringList{"obj/l.o"};
        QTest::newRow("library, absolute") << "L" << true << QStringList{"@/L/obj/l.o"};
        QTest::newRow("object file project") << "O" << true << QStringList{};
        QTest::newRow("solution") << "" << true << QStringList{};
    }

    void archiveAndOtherDependencies()
    {
        QFETCH(QString, element);
        QFETCH(bool, absolute);
        QFETCH(QStringList, expected);
        LinkFixture f;
        // An empty name stands for the solution. The check that follows stops a misspelt project
        // name before a null element is passed on.
        ProjectElement *asked = element.isEmpty() ? f.solution : f.solution->projectIndex().value(element);
        QVERIFY(asked);
        QStringList files;
        f.system.dependencyFiles(asked, common, absolute, 0, 1, files, nullptr);
        QCOMPARE(files, f.place(expected));
    }

    // What gcc writes, with all system headers or only the user's and with
    // a phony rule per header, for an object file named relative to the
    // project or absolute, reads back to exactly the headers included.
    void gccOracle_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("absoluteOutput");
        QTest::newRow("-MD, relative -o") << QStringList{"-MD"} << false;
        QTest::newRow("-MD, absolute -o") << QStringList{"-MD"} << true;
        QTest::newRow("-MMD -MP, relative -o") << QStringList{"-MMD", "-MP"} << false;
        QTest::newRow("-MMD -MP, absolute -o") << QStringList{"-MMD", "-MP"} << true;
    }

    void gccOracle()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, absoluteOutput);
        DependencyFixture f(true);
        const QString root = f.directory.path();
        QVERIFY(writeBytes(root + "/a b.h", "#define A 1\n"));
        QVERIFY(writeBytes(root + "/d$x.h", "#define B 2\n"));
        QVERIFY(writeBytes(root + "/inc/h#x.h", "#define C 3\n"));
        QVERIFY(writeBytes(root + "/main.c", "#include \"a b.h\"\n#include \"d$x.h\"\n#include \"inc/h#x.h\"\n"
                                             "int value(void) { return A + B + C; }\n"));
        // A directory of its own, with a blank, for the dependency files.
        f.set(f.project, QStringLiteral("build_intermediate_directory"), QStringLiteral("$(ProjectName) deps"));
        const QString objectFile = QStringLiteral("obj/main.o");
        // gcc does not create the directory of its output, so "obj" must exist before it runs. The
        // next call has the directory for the dependency file made for the same reason.
        QVERIFY(QDir(root).mkpath(QStringLiteral("obj")));
        // The relative path goes to gcc as it is, which works because gcc is run in the project
        // directory.
        const QString dependencyFile = f.system.dependencyFilePath(f.file, common, objectFile, false, true);
        // No system header at all, so that -MD and -MMD list the same files.
        const QStringList arguments = QStringList{"-nostdinc", "-c", "main.c", "-o",
                                                  absoluteOutput ? root + "/" + objectFile : objectFile}
                                      + options + QStringList{"-MF", dependencyFile};
        RUN_TOOL(result, "gcc", arguments, root);
        // The relative name is asked for in each row, also where gcc wrote an absolute target, so
        // the match has to bring both to the same path. With -MP the extra lines per header must
        // add nothing.
        QCOMPARE(f.read(objectFile), (QStringList{"main.c", "a b.h", "d$x.h", "inc/h#x.h"}));
    }
};

// Runs the tests with a core application, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(DependencyFilesTest)
#include "tst_dependencyfiles.moc"
