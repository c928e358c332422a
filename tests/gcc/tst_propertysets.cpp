// The GCC layer's share of the properties shown for an element, for a cross
// and for the host project system, on top of what the standard layer shows,
// and the host's registered (debugging) set. Sets are compared as sets of
// keys.

#include "gcctree.h"
#include "gccsetkeys.h"

#include "project/projectelement.h"
#include "projectsystems/gcc/gcchostprojectsystem.h"

#include <QSet>
#include <QTest>

using Keys = QSet<QString>;

namespace {

// The configuration passed to each property query in these tests.
const QString debug = QStringLiteral("Debug");

// Reduces a set of definitions to their names so that a failed comparison shows readable keys. A
// null definition becomes "<null>", which turns up as an unexpected key instead of crashing. Two
// definitions of the same name collapse into one, so duplicates have to be found by comparing
// sizes, as hostRegistered() does.
Keys keysOf(const PropertyClassSet &set)
{
    Keys result;
    for (const PropertyClass *definition : set)
        result.insert(definition ? definition->name() : QStringLiteral("<null>"));
    return result;
}

// Joins a list of keys to a set. The set is taken by value, so the operands stay unchanged, and a
// key present in both counts once. Chains have to start with a Keys value, because this overload
// is chosen by its left operand.
Keys operator+(Keys a, const QStringList &b)
{
    for (const QString &key : b)
        a.insert(key);
    return a;
}

// The order is of no importance, but each key must be listed once: hostRegistered() uses the size
// of this list as the number of definitions added.
const QStringList hostDebugging = {"gdb_executable",          "gdb_additional_options",
                                   "debug_run_in_terminal",   "load_gdbinit",
                                   "gdb_console_output",      "gdb_debug_output",
                                   "gdb_pretty_printing",     "remote_protocol",
                                   "remote_target",           "remote_ssh_additional_options",
                                   "remote_ssh_executable",   "remote_gdbserver_executable",
                                   "remote_executable",       "remote_sysroot",
                                   "local_sysroot"};

// The host project system itself (not the tests' stand-in) with a project.
struct HostTree
{
    // Must stay declared before host, which receives its address. Members are built in this order
    // and destroyed in reverse, so the table outlives the system that points to it.
    MacroTable macros;
    GCCHostProjectSystem host{&macros, QString(), QString(), QStringList(), QStringLiteral("$(GCCDIR)"), false, false,
                              true, false, false, true};
    ProjectElement *project = nullptr;

    HostTree()
    {
        auto root = host.createElement(QStringLiteral("solution"));
        // The raw pointer is taken before the move below, which hands the root over to the host
        // and leaves the smart pointer empty.
        ProjectElement *solution = root.get();
        host.setSolution(std::move(root));
        // The project is attached once the solution is in place; the tree keeps only a plain
        // pointer to it.
        project = solution->appendChild(host.createElement(QStringLiteral("project")));
    }
};

// Selects which pair of functions collect() calls; it serves as a test data column.
enum class Operation { C, Cpp, Linker };

// The operation of the system, and the standard layer's version of it on
// the same system: the GCC layer's keys are what the first adds to the
// second.
Keys collect(GCCProjectSystem &system, Operation operation, ProjectElement *element, bool standardOnly)
{
    PropertyClassSet set;
    switch (operation) {
    case Operation::C:
        // The qualified name turns off virtual dispatch, so the standard layer's function runs on
        // the very same object and element. The unqualified call reaches the GCC layer. The other
        // two cases work the same way.
        standardOnly ? system.StandardProjectSystem::addCProperties(element, debug, set)
                     : system.addCProperties(element, debug, set);
        break;
    case Operation::Cpp:
        standardOnly ? system.StandardProjectSystem::addCppProperties(element, debug, set)
                     : system.addCppProperties(element, debug, set);
        break;
    case Operation::Linker:
        standardOnly ? system.StandardProjectSystem::addLinkerProperties(element, debug, set)
                     : system.addLinkerProperties(element, debug, set);
        break;
    }
    return keysOf(set);
}

} // namespace

// Lets an Operation be stored in a QVariant, which the data column and QFETCH depend on. The macro
// has to stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Operation)

class tst_PropertySets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sets_data();
    void sets();
    void headerFiles_data();
    void headerFiles();
    void hostRegistered();
    void hostExecutableProject();
    void addingTwiceChangesNothing();
};

// Each row puts its expected keys together from groups. The cross groups appear only in rows for
// the cross system, and gccSharedExecutable only in C and C++ rows whose project is an executable.
void tst_PropertySets::sets_data()
{
    QTest::addColumn<bool>("host");
    QTest::addColumn<QString>("projectType");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("standardKey"); // one the standard layer brings
    QTest::addColumn<Keys>("gccKeys");

    // The empty start value that makes each chain below use the operator+ for Keys.
    const Keys none;
    QTest::newRow("cross C, library") << false << "Library" << Operation::C << "c_additional_options"
                                      << none + gccSharedAlways + gccSharedCross + gccCOnly;
    QTest::newRow("cross C, executable") << false << "Executable" << Operation::C << "c_enforce_ansi_checking"
                                         << none + gccSharedAlways + gccSharedCross + gccSharedExecutable + gccCOnly;
    // The row with the most groups: C++ on a cross system adds gccCppCross to the shared ones.
    QTest::newRow("cross C++, executable") << false << "Executable" << Operation::Cpp << "cpp_enable_rtti"
                                           << none + gccSharedAlways + gccSharedCross + gccSharedExecutable + gccCppOnly + gccCppCross;
    QTest::newRow("cross linker") << false << "Executable" << Operation::Linker << "linker_output_format"
                                  << none + gccLinkerCross + gccLinkerAlways;
    QTest::newRow("host C, executable") << true << "Executable" << Operation::C << "c_additional_options"
                                        << none + gccSharedAlways + gccSharedExecutable + gccCOnly;
    // A library on the host is the smallest C++ case: no cross group and no executable group,
    // leaving two.
    QTest::newRow("host C++, library") << true << "Library" << Operation::Cpp << "cpp_enable_exceptions"
                                       << none + gccSharedAlways + gccCppOnly;
    QTest::newRow("host linker") << true << "Executable" << Operation::Linker << "linker_additional_options"
                                 << none + gccLinkerAlways;
}

void tst_PropertySets::sets()
{
    QFETCH(bool, host);
    QFETCH(QString, projectType);
    QFETCH(Operation, operation);
    QFETCH(QString, standardKey);
    QFETCH(Keys, gccKeys);

    GccTree tree(host ? GccTree::Host : GccTree::Cross);
    ProjectElement *project = tree.project(QStringLiteral("p"), projectType);
    ProjectElement *file = tree.file(project, QStringLiteral("a.c"));
    // Linker properties are asked of the project, the others of a file. The file is a.c for the
    // C++ operation too, since here the function called decides and not the suffix.
    ProjectElement *element = operation == Operation::Linker ? project : file;

    const Keys all = collect(*tree.system, operation, element, false);
    const Keys standard = collect(*tree.system, operation, element, true);
    // Guards against a hollow result: if the standard set were empty, the subset check below would
    // hold for whatever was returned.
    QVERIFY(standard.contains(standardKey));
    QVERIFY(all.contains(standardKey));
    // Passing a set to contains() tests for a subset. The comparison after it takes the standard
    // keys from both sides, because a group may list a key that both layers offer. With standard
    // {x, y}, answer {x, y, z} and group {y, z}, each side is left with {z}.
    QVERIFY2(all.contains(standard), "the standard layer's set is part of the answer");
    // What the GCC layer adds, without what the standard layer offers too.
    QCOMPARE(all - standard, gccKeys - standard);
}

void tst_PropertySets::headerFiles_data()
{
    QTest::addColumn<QString>("enable");
    QTest::addColumn<Keys>("expected");
    // The null string means that the property is not set at all, which differs from the explicit
    // "No" in the next row.
    QTest::newRow("unset") << QString() << Keys();
    QTest::newRow("no") << "No" << Keys();
    QTest::newRow("yes") << "Yes" << Keys{"gcc_precompiled_header"};
}

void tst_PropertySets::headerFiles()
{
    QFETCH(QString, enable);
    QFETCH(Keys, expected);

    GccTree tree(GccTree::Cross);
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    ProjectElement *header = tree.file(project, QStringLiteral("a.h"));
    // The setting goes on the project although the header is queried, so the answer depends on the
    // header seeing its project's value.
    if (!enable.isNull())
        tree.set(project, QStringLiteral("gcc_enable_precompiled_header"), enable);
    PropertyClassSet set;
    tree.system->addHeaderProperties(header, debug, set);
    QCOMPARE(keysOf(set), expected);
}

// The standard layer's registered set first, then the fifteen debugging
// definitions, each once.
void tst_PropertySets::hostRegistered()
{
    HostTree tree;
    GCCHostProjectSystem &host = tree.host;
    ProjectElement *project = tree.project;

    PropertyClassSet standard;
    host.StandardProjectSystem::addRegisteredProperties(project, debug, standard);
    PropertyClassSet set;
    host.addRegisteredProperties(project, debug, set);
    // The repeated call is deliberate: adding definitions that are already there must not make the
    // set grow.
    host.addRegisteredProperties(project, debug, set);
    QVERIFY(keysOf(set).contains(QStringLiteral("debug_command_arguments")));
    QCOMPARE(keysOf(set), keysOf(standard) + hostDebugging);
    // Comparing names alone would miss a definition entered twice, since keysOf() folds
    // duplicates. The sizes add up only if the standard set and the debugging set do not overlap:
    // n standard definitions must give n + 15.
    QCOMPARE(set.size(), standard.size() + hostDebugging.size());
}

// Through the standard dispatch, an executable project of the host shows
// the debugging properties with their defaults, and no target-only ones.
void tst_PropertySets::hostExecutableProject()
{
    HostTree tree;
    GCCHostProjectSystem &host = tree.host;
    ProjectElement *app = tree.project;
    PropertyClassSet set;
    // The project type is handed in as an argument; the project element itself was created without
    // any setting.
    host.addProjectTypeProperties(app, debug, set, QStringLiteral("Executable"));
    const Keys keys = keysOf(set);
    QVERIFY(keys.contains(QStringLiteral("remote_protocol")));
    QVERIFY(keys.contains(QStringLiteral("gcc_strip_symbols")));
    QVERIFY(keys.contains(QStringLiteral("linker_use_indirect_files")));
    // This key and gcc_entry_point stand for the properties that a host program must not be
    // offered.
    QVERIFY(!keys.contains(QStringLiteral("keep_linker_script_file")));
    QVERIFY(!keys.contains(QStringLiteral("gcc_entry_point")));
    // Nothing was set on the project, so both values read here are the defaults. The gdb path
    // comes back with its macro still unexpanded.
    QCOMPARE(host.propertyValue(app, host.findPropertyClass(QStringLiteral("remote_protocol")), debug),
             QStringLiteral("SSH + GDB Server"));
    QCOMPARE(host.propertyValue(app, host.findPropertyClass(QStringLiteral("gdb_executable")), debug),
             QStringLiteral("$(ToolChainDir)/gdb"));
}

void tst_PropertySets::addingTwiceChangesNothing()
{
    GccTree tree(GccTree::Cross);
    ProjectElement *project = tree.project(QStringLiteral("p"), QStringLiteral("Executable"));
    ProjectElement *file = tree.file(project, QStringLiteral("a.c"));
    PropertyClassSet set;
    tree.system->addCProperties(file, debug, set);
    // A copy taken between the two calls, so that the second one cannot alter what it is compared
    // with.
    const PropertyClassSet first = set;
    tree.system->addCProperties(file, debug, set);
    // Compares the sets themselves and not their names, so a repeated definition could not hide
    // behind its key.
    QVERIFY(set == first);
}

// A QCoreApplication is enough, as properties are only collected and compared here, never
// displayed.
QTEST_GUILESS_MAIN(tst_PropertySets)
#include "tst_propertysets.moc"
