// The operations tool chains override: asked through a StandardProjectSystem
// pointer, a deriving system's bodies answer, and the standard bodies answer
// nothing, false, null or an empty list.

#include "standardtree.h"

#include "project/memorymap.h"
#include "project/propertyclass.h"

#include <QTest>

#include <functional>
#include <memory>

namespace {

// Turns an operation name into a closure that calls the hook and writes its result as text, so one
// table of strings can cover operations with different signatures and out-parameters. Each row
// runs its closure on a HookedSystem seen through a base reference, then, if the row gives a
// standard answer, on the system of a fresh StandardTree. The call counter backs up the text,
// because some overrides answer just as the standard body does. A separate test looks at the
// dependency cache before anything has used it.
const QString common = QStringLiteral("Common");

// Overrides every hook with an answer the standard bodies never give, and
// counts the calls that reach it.
class HookedSystem : public StandardProjectSystem
{
public:
    explicit HookedSystem(MacroTable *macros)
        : StandardProjectSystem(macros, QString(), QStringList(), false, QString()),
          m_marker(QStringLiteral("tool_marker"), PropertyClass::String, QString(), QString(), QString(), QString(),
                   QString(), 0)
    {
    }

    // The bool hooks return the incremented counter itself, so a first call gives 1, which
    // converts to true and prints as "1". Starting from anything but 0 would break the check for
    // exactly one call.
    int calls = 0;

    bool toolBuildSteps(ProjectElement *, const QString &, OutputKind, const QString &, const QString &,
                        const QStringList &, Builder *, int, bool, bool) override
    {
        return ++calls;
    }
    void addLinkDependencies(ProjectElement *, const QString &, QStringList &files) override
    {
        ++calls;
        // Appends instead of assigning, so entries the caller already holds survive: "kept.o"
        // becomes "kept.o,startup.o".
        files << QStringLiteral("startup.o");
    }
    QStringList libraryDirectories(ProjectElement *, const QString &) override
    {
        ++calls;
        return {QStringLiteral("/lib")};
    }
    bool alwaysUsesLinkerScript(ProjectElement *, const QString &) override { return ++calls; }
    bool linkerLogFile(ProjectElement *, const QString &, QString &path) override
    {
        path = QStringLiteral("link.log");
        return ++calls;
    }
    std::unique_ptr<MemoryMap> memoryMap(ProjectElement *, const QString &) override
    {
        ++calls;
        // Null is also what the standard body gives, so the text can't tell the two apart; the
        // counter shows that this override ran.
        return nullptr;
    }
    bool addPlatformProperties(ProjectElement *, const QString &, PropertyClassSet &set) override
    {
        set.insert(&m_marker);
        return ++calls;
    }
    void reservedHook() override { ++calls; }
    void addHeaderProperties(ProjectElement *, const QString &, PropertyClassSet &set) override
    {
        ++calls;
        set.insert(&m_marker);
    }
    void addToolChainProperties(ProjectElement *, const QString &, PropertyClassSet &set) override
    {
        ++calls;
        set.insert(&m_marker);
    }
    void addCProperties(ProjectElement *, const QString &, PropertyClassSet &set) override
    {
        ++calls;
        set.insert(&m_marker);
    }
    void addCppProperties(ProjectElement *, const QString &, PropertyClassSet &set) override
    {
        ++calls;
        set.insert(&m_marker);
    }
    void addAssemblerProperties(ProjectElement *, const QString &, PropertyClassSet &set) override
    {
        ++calls;
        set.insert(&m_marker);
    }
    void addLinkerProperties(ProjectElement *, const QString &, PropertyClassSet &set) override
    {
        ++calls;
        set.insert(&m_marker);
    }
    void addArchiverProperties(ProjectElement *, const QString &, PropertyClassSet &set) override
    {
        ++calls;
        set.insert(&m_marker);
    }
    void addRegisteredProperties(ProjectElement *, const QString &, PropertyClassSet &set) override
    {
        ++calls;
        set.insert(&m_marker);
    }
    void addProjectTypeProperties(ProjectElement *, const QString &, PropertyClassSet &set, const QString &) override
    {
        ++calls;
        set.insert(&m_marker);
    }
    bool hasRegisteredPropertiesOnly(ProjectElement *) override { return ++calls; }

private:
    // The sets hold pointers to definitions, so this member must outlive every set a hook has put
    // it in. Each closure turns its set into text before it returns, while the system still
    // exists.
    PropertyClass m_marker;
};

// What an operation answered, as text: the answer, then what it added.
QString describeSet(bool answer, const PropertyClassSet &set)
{
    QStringList names;
    for (const PropertyClass *definition : set)
        names << definition->name();
    // Sorting makes the text independent of the order in which the set yields its pointers.
    names.sort();
    return QStringLiteral("%1 [%2]").arg(answer ? "true" : "false", names.join(','));
}

using Hook = std::function<QString(StandardProjectSystem &, ProjectElement *)>;

// Maps a row's operation name to the call it stands for. The closures take the base type, so an
// override is reached by virtual dispatch alone. A new hook needs a branch here as well as a row,
// because a name without a branch falls through to the last return.
Hook hookNamed(const QString &name)
{
    using S = StandardProjectSystem;
    using E = ProjectElement;
    // Wraps the operations that share the signature (element, configuration, set) and return
    // nothing. A call through a pointer to a virtual member still dispatches on the object's real
    // type, so &S::addCProperties reaches the override in HookedSystem.
    const auto collecting = [](void (S::*operation)(E *, const QString &, PropertyClassSet &)) {
        return Hook([operation](S &system, E *element) {
            PropertyClassSet set;
            (system.*operation)(element, common, set);
            // These operations have no answer of their own, so "false" is a fixed filler and only
            // the bracketed names carry information.
            return describeSet(false, set);
        });
    };
    if (name == "toolBuildSteps")
        return [](S &s, E *e) {
            return QString::number(s.toolBuildSteps(e, common, OutputKind::CompileC, "a.o", "/w/a.o", {"a.c"},
                                                    nullptr, 0, false, false));
        };
    if (name == "addLinkDependencies")
        return [](S &s, E *e) {
            // The list starts with one entry so that the result shows whether the hook kept it,
            // not just what it added.
            QStringList files{QStringLiteral("kept.o")};
            s.addLinkDependencies(e, common, files);
            return files.join(',');
        };
    if (name == "libraryDirectories")
        return [](S &s, E *e) { return QStringLiteral("[%1]").arg(s.libraryDirectories(e, common).join(',')); };
    if (name == "alwaysUsesLinkerScript")
        return [](S &s, E *e) { return QString::number(s.alwaysUsesLinkerScript(e, common)); };
    if (name == "linkerLogFile")
        return [](S &s, E *e) {
            QString path;
            // The answer goes into a local first because the same call fills the path; both must
            // be settled before the text is built. An untouched path leaves "0 " with its trailing
            // space, which is what the row expects.
            const bool answer = s.linkerLogFile(e, common, path);
            return QStringLiteral("%1 %2").arg(answer).arg(path);
        };
    if (name == "memoryMap")
        return [](S &s, E *e) { return QString::number(s.memoryMap(e, common) == nullptr); };
    // Prints 1 for a null map. The returned unique_ptr is a temporary, so a map that did come back
    // would be freed at the end of this statement.
    if (name == "addPlatformProperties")
        return [](S &s, E *e) {
            PropertyClassSet set;
            const bool answer = s.addPlatformProperties(e, common, set);
            return describeSet(answer, set);
        };
    if (name == "reservedHook")
        return [](S &s, E *) {
            // Nothing comes back from this hook, so the fixed word only shows that the call
            // returned.
            s.reservedHook();
            return QStringLiteral("done");
        };
    if (name == "hasRegisteredPropertiesOnly")
        return [](S &s, E *) { return QString::number(s.hasRegisteredPropertiesOnly(nullptr)); };
    if (name == "addHeaderProperties")
        return collecting(&S::addHeaderProperties);
    if (name == "addToolChainProperties")
        return collecting(&S::addToolChainProperties);
    if (name == "addCProperties")
        return collecting(&S::addCProperties);
    if (name == "addCppProperties")
        return collecting(&S::addCppProperties);
    if (name == "addAssemblerProperties")
        return collecting(&S::addAssemblerProperties);
    if (name == "addLinkerProperties")
        return collecting(&S::addLinkerProperties);
    if (name == "addArchiverProperties")
        return collecting(&S::addArchiverProperties);
    if (name == "addRegisteredProperties")
        return collecting(&S::addRegisteredProperties);
    // Reached by addProjectTypeProperties, the one row without a branch above, and equally by a
    // misspelt name. It needs its own closure because the operation takes the project type as a
    // fourth argument.
    return [](S &s, E *e) {
        PropertyClassSet set;
        s.addProjectTypeProperties(e, common, set, QStringLiteral("Staging"));
        return describeSet(false, set);
    };
}

} // namespace

class ProjectSystemHooksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hooks_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("standardAnswer"); // empty: not checked here
        QTest::addColumn<QString>("overriddenAnswer");

        QTest::newRow("toolBuildSteps") << "toolBuildSteps" << "0" << "1";
        QTest::newRow("addLinkDependencies") << "addLinkDependencies" << "kept.o" << "kept.o,startup.o";
        QTest::newRow("libraryDirectories") << "libraryDirectories" << "[]" << "[/lib]";
        QTest::newRow("alwaysUsesLinkerScript") << "alwaysUsesLinkerScript" << "0" << "1";
        QTest::newRow("linkerLogFile") << "linkerLogFile" << "0 " << "1 link.log";
        QTest::newRow("memoryMap") << "memoryMap" << "1" << "1";
        QTest::newRow("addPlatformProperties") << "addPlatformProperties" << "false []" << "true [tool_marker]";
        QTest::newRow("reservedHook") << "reservedHook" << "done" << "done";
        QTest::newRow("hasRegisteredPropertiesOnly") << "hasRegisteredPropertiesOnly" << "0" << "1";
        QTest::newRow("addHeaderProperties") << "addHeaderProperties" << "false []" << "false [tool_marker]";
        QTest::newRow("addToolChainProperties") << "addToolChainProperties" << "false []" << "false [tool_marker]";
        QTest::newRow("addCProperties") << "addCProperties" << "" << "false [tool_marker]";
        QTest::newRow("addCppProperties") << "addCppProperties" << "" << "false [tool_marker]";
        QTest::newRow("addAssemblerProperties") << "addAssemblerProperties" << "" << "false [tool_marker]";
        QTest::newRow("addLinkerProperties") << "addLinkerProperties" << "" << "false [tool_marker]";
        // The names stand in sorted order because describeSet sorts them; a new archiver key has
        // to be put in its alphabetical place.
        QTest::newRow("addArchiverProperties") << "addArchiverProperties"
                                               << "false [archive_post_build_command,archive_post_build_command_wd,"
                                                  "delete_intermediate_directory,inputs_file,inputs_order]"
                                               << "false [tool_marker]";
        QTest::newRow("addRegisteredProperties") << "addRegisteredProperties" << "" << "false [tool_marker]";
        QTest::newRow("addProjectTypeProperties") << "addProjectTypeProperties" << "" << "false [tool_marker]";
    }

    void hooks()
    {
        QFETCH(QString, operation);
        QFETCH(QString, standardAnswer);
        QFETCH(QString, overriddenAnswer);

        const Hook hook = hookNamed(operation);

        MacroTable macros;
        HookedSystem hooked(&macros);
        // The call has to go through the base type: this is how callers reach a tool chain's
        // override, and a signature that no longer matched would show up here.
        StandardProjectSystem &throughBase = hooked;
        // A null element will do for this half, since the overrides ignore that argument. The
        // standard bodies get a real project below.
        QCOMPARE(hook(throughBase, nullptr), overriddenAnswer);
        // Exactly one call means that the operation reached its override directly and did not run
        // a second counted hook on the way.
        QCOMPARE(hooked.calls, 1);

        if (!standardAnswer.isEmpty()) {
            // A new tree for each row keeps one hook's effects on the system out of the next row.
            StandardTree tree;
            ProjectElement *project = tree.project(QStringLiteral("P"), QStringLiteral("Executable"));
            QCOMPARE(hook(tree.system, project), standardAnswer);
        }
    }

    void dependencyCacheStartsEmpty()
    {
        StandardTree tree;
        // The expected value is spelled as std::size_t because QCOMPARE wants both sides to have
        // the same type.
        QCOMPARE(tree.system.dependencyCacheSize(), std::size_t(0));
        QVERIFY(!tree.system.dependencyCacheEnabled());
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below has to
// stay, as the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ProjectSystemHooksTest)
#include "tst_projectsystemhooks.moc"
