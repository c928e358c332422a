// The project's target event scripts run behind its target script: the
// choice of the target script file, the script text and the group of each
// run, every event operation with its title and script name, debug begin
// and end, the extra entries of the Targets window's menu, a script that
// fails or throws, and the registration of the target project properties.

#include "exceptiontext.h"
#include "faketarget.h"
#include "loadfiletestutil.h"
#include "scriptinghost.h"

#include "project/projectelement.h"
#include "project/propertyclass.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "settings/macros/macrotable.h"
#include "target/targetpropertydefinitions.h"
#include "tests/standard/solutionbuilder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A small project with one executable, a scripting host and a fake target wired together. Member
// order matters: system and host take the address of macros, and target takes that of host, so
// each is built after what it uses and destroyed before it.
struct Bench : SolutionBuilder
{
    MacroTable macros;
    StandardProjectSystem system{&macros, QString(), QStringList(), false, QString()};
    ScriptingHost host{&macros};
    FakeTarget target{&host};
    // Null until the constructor body has created the project; the helpers below rely on it being
    // set.
    ProjectElement *app = nullptr;
    QTemporaryDir dir;

    Bench()
    {
        // This has to happen in the body, because the SolutionBuilder base is constructed before
        // the system member exists.
        start(system);
        app = project(QStringLiteral("App"), QStringLiteral("Executable"));
        // Target received the host when it was constructed. The way back can only be set now that
        // both objects exist, and it lets scripts act on the target.
        host.target = &target;
        target.setProjectSystem(&system);
        target.setProject(app, QStringLiteral("Debug"));
    }
    // A script file in the temporary directory, of the file type given
    // (none: not part of the project).
    QString scriptFile(const QString &name, const QByteArray &text, const QString &type = QString())
    {
        // The path is returned whether or not the file joins the project, so that a test can also
        // store it in a property, as targetScriptFile does with property.js.
        const QString path = dir.filePath(name);
        writeTestFile(path, text);
        if (!type.isEmpty())
            set(file(app, path), QStringLiteral("file_type"), type);
        return path;
    }
    // Stores the value on the App project, the one the target was given in the constructor, so the
    // target's next operation sees it.
    void property(const char *key, const QString &value) { set(app, QLatin1String(key), value); }
};

} // namespace

// The tests drive FakeTarget and then read two logs. host.calls lists the messages, group marks
// and script runs the host received, and target.events lists what the scripts made the target do.
// Comparing whole lists checks the order and the number of steps as well as their text. In a
// script entry the first brackets hold the target script file and the second the full text that
// ran.
class TestTargetEventScripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "Target Script" files before "Reset Script" files, then the project
    // property, else none.
    void targetScriptFile_data()
    {
        // The files are named f0.js, f1.js and so on after their position in types, so the chosen
        // name tells which entry won.
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<bool>("property");
        QTest::addColumn<QString>("chosen");
        // The reset script comes first in the project and the property is set as well, yet f1.js
        // is chosen: the file type decides before the position does.
        QTest::newRow("target script") << QStringList{"Reset Script", "Target Script"} << true << "f1.js";
        QTest::newRow("reset script") << QStringList{"Reset Script"} << true << "f0.js";
        // Between files of the same type the first in the project wins.
        QTest::newRow("first of two") << QStringList{"Target Script", "Target Script"} << false << "f0.js";
        // Files of unrelated types do not count as scripts, so the choice falls through to the
        // property.
        QTest::newRow("other types") << QStringList{"C", "Linker Script"} << true << "property.js";
        QTest::newRow("property") << QStringList() << true << "property.js";
        QTest::newRow("none") << QStringList() << false << "";
    }
    void targetScriptFile()
    {
        QFETCH(QStringList, types);
        QFETCH(bool, property);
        QFETCH(QString, chosen);
        Bench bench;
        // Each file assigns a different text, so the loaded content can be checked against the
        // name and not just the name alone.
        for (int i = 0; i < types.size(); ++i)
            bench.scriptFile(QStringLiteral("f%1.js").arg(i), "var chosen = 'f" + QByteArray::number(i) + "';",
                             types.at(i));
        // This file gets no type and is therefore no part of the project; only the property leads
        // to it.
        if (property)
            bench.property("target_script_file",
                           bench.scriptFile(QStringLiteral("property.js"), "var chosen = 'property';"));
        QString fileName;
        // The chosen path comes back through fileName and the text as the result. The false asks
        // for the line that announces the file.
        const QString text = bench.target.loadTargetScript(fileName, false);
        QCOMPARE(QFileInfo(fileName).fileName(), chosen);
        // With no file to load, nothing may be announced either.
        if (chosen.isEmpty()) {
            QCOMPARE(text, QString());
            QVERIFY(bench.host.calls.isEmpty());
            return;
        }
        // The base name of f1.js is f1, which is the very text the loop above wrote into that
        // file.
        QCOMPARE(text, QStringLiteral("var chosen = '%1';").arg(QFileInfo(chosen).baseName()));
        QCOMPARE(bench.host.calls, QStringList{QStringLiteral("message Loading target script file ") + chosen + " 0"});
        bench.host.calls.clear();
        // The same load with true is silent. The log was cleared before, so any entry now would
        // come from this call.
        bench.target.loadTargetScript(fileName, true);
        QVERIFY(bench.host.calls.isEmpty());
    }

    // The whole run of an event script: its group, the line naming the
    // script, the script behind the target script and a line feed, which
    // defines what the event script uses.
    void runBehindTargetScript()
    {
        // hello is defined only in t.js and called only by the reset script. The line with hello
        // in the log can therefore appear only if both texts ran as one script.
        Bench bench;
        const QString path = bench.scriptFile(QStringLiteral("t.js"),
                                              "function hello() { TargetInterface.message('hello'); }",
                                              QStringLiteral("Target Script"));
        bench.property("target_reset_script", QStringLiteral("hello()"));
        QVERIFY(bench.target.executeResetScript(true));
        // The target script is loaded before the group opens, so its line stands outside the
        // group. The first brackets name the target script file, although the text that runs ends
        // with the project's own script.
        QCOMPARE(bench.host.calls,
                 (QStringList{"message Loading target script file t.js 0",
                              "beginGroup Preparing target for download 0 0 0", "message Executing Reset script hello() 0",
                              QStringLiteral("runScript Reset [%1] [function hello() { "
                                             "TargetInterface.message('hello'); }\nhello()]")
                                  .arg(path),
                              "message hello 0", "endGroup "}));
    }

    void withoutTargetScript()
    {
        // Without a target script the first brackets stay empty, but the line feed is still put
        // before the event script. The expected text therefore starts with a line break.
        Bench bench;
        bench.property("target_go_script", QStringLiteral("TargetInterface.go()"));
        QVERIFY(bench.target.executeRunScript());
        QCOMPARE(bench.host.calls,
                 (QStringList{"beginGroup Executing run script 0 0 0",
                              "message Executing Run script TargetInterface.go() 0",
                              "runScript Run [] [\nTargetInterface.go()]", "endGroup "}));
        // Shows that the script reached the target through the host and was not merely logged.
        QCOMPARE(bench.target.events, QStringList{"go"});
    }

    // A target script file that cannot be opened ends the run before any
    // group.
    void cannotOpenTargetScript()
    {
        Bench bench;
        // Only the path is built; no file is written there.
        const QString missing = bench.dir.filePath(QStringLiteral("missing.js"));
        bench.property("target_script_file", missing);
        // The stop script needs some text here, since an event whose property is empty runs
        // nothing and answers true.
        bench.property("target_stop_script", QStringLiteral("1"));
        // The failure arrives as an exception and not as a false result, which is what a failing
        // script gives.
        QCOMPARE(errorOf([&] { bench.target.executeStopScript(); }), QStringLiteral("Cannot open ") + missing);
        // The file is announced before the attempt to open it. No group was begun, so none has to
        // be closed.
        QCOMPARE(bench.host.calls, QStringList{"message Loading target script file missing.js 0"});
    }

    // Each event operation: its property, group title and script name; an
    // empty property answers true and runs nothing.
    void eventOperations_data()
    {
        // Operation is a name that the test maps to a call, key is the project property holding
        // the script, and title and name are the texts expected in the log.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        // This row and the next use the same property and script name. Only the group title
        // differs, chosen by the argument of executeResetScript.
        QTest::newRow("reset for download") << "resetDownload" << "target_reset_script"
                                            << "Preparing target for download" << "Reset";
        QTest::newRow("reset for application") << "resetApplication" << "target_reset_script"
                                               << "Preparing target for user application" << "Reset";
        QTest::newRow("debug interface reset") << "debugInterfaceReset" << "target_debug_interface_reset_script"
                                               << "Executing debug interface reset script" << "Debug Interface Reset";
        QTest::newRow("attach") << "attach" << "target_attach_script" << "Executing attach script" << "Attach";
        QTest::newRow("run") << "run" << "target_go_script" << "Executing run script" << "Run";
        QTest::newRow("stop") << "stop" << "target_stop_script" << "Executing stop script" << "Stop";
        QTest::newRow("debug begin") << "debugBegin" << "target_debug_begin_script" << "Executing debug begin script"
                                     << "Debug Begin";
        QTest::newRow("debug end") << "debugEnd" << "target_debug_end_script" << "Executing debug end script"
                                   << "Debug End";
        QTest::newRow("connect") << "connect" << "target_connect_script" << "Executing connect script" << "Connect";
        QTest::newRow("disconnect") << "disconnect" << "target_disconnect_script" << "Executing disconnect script"
                                    << "Disconnect";
        QTest::newRow("load begin") << "loadBegin" << "target_load_begin_script" << "Executing load begin script"
                                    << "Load Begin";
        QTest::newRow("load end") << "loadEnd" << "target_load_end_script" << "Executing load end script"
                                  << "Load End";
    }
    void eventOperations()
    {
        QFETCH(QString, operation);
        QFETCH(QString, key);
        QFETCH(QString, title);
        QFETCH(QString, name);
        Bench bench;
        // Maps the row's operation to its call. Names without a branch of their own end in the
        // load end script, so a new row in the table needs a new branch here.
        const auto run = [&]() {
            FakeTarget &t = bench.target;
            if (operation == QLatin1String("resetDownload"))
                return t.executeResetScript(true);
            if (operation == QLatin1String("resetApplication"))
                return t.executeResetScript(false);
            if (operation == QLatin1String("debugInterfaceReset"))
                return t.executeDebugInterfaceResetScript();
            if (operation == QLatin1String("attach"))
                return t.executeAttachScript();
            if (operation == QLatin1String("run"))
                return t.executeRunScript();
            if (operation == QLatin1String("stop"))
                return t.executeStopScript();
            if (operation == QLatin1String("debugBegin"))
                return t.executeDebugBeginScript();
            if (operation == QLatin1String("debugEnd"))
                return t.executeDebugEndScript();
            if (operation == QLatin1String("connect"))
                return t.executeConnectScript();
            if (operation == QLatin1String("disconnect"))
                return t.executeDisconnectScript();
            if (operation == QLatin1String("loadBegin"))
                return t.executeLoadBeginScript();
            return t.executeLoadEndScript();
        };
        // Empty, also where the definition has a default script.
        bench.set(bench.app, key, QString());
        // Nothing to run counts as success, and the host must not see even an empty group.
        QVERIFY(run());
        QVERIFY(bench.host.calls.isEmpty());
        // The same property now holds a script whose only effect is one message, so the log shows
        // exactly where in the sequence it ran.
        bench.set(bench.app, key, QStringLiteral("TargetInterface.message('ran')"));
        QVERIFY(run());
        // Five entries in fixed order: the group opens, the script is named, it is handed to the
        // host, its own message appears, and the group closes.
        QCOMPARE(bench.host.calls,
                 (QStringList{QStringLiteral("beginGroup %1 0 0 0").arg(title),
                              QStringLiteral("message Executing %1 script TargetInterface.message('ran') 0").arg(name),
                              QStringLiteral("runScript %1 [] [\nTargetInterface.message('ran')]").arg(name),
                              "message ran 0", "endGroup "}));
        // A script that fails answers false.
        bench.host.calls.clear();
        // By default the host turns a script error into a false result and a logged message. The
        // tests with rethrow set cover the other way.
        bench.set(bench.app, key, QStringLiteral("TargetInterface.error('boom')"));
        QVERIFY(!run());
        QVERIFY(bench.host.calls.contains(QStringLiteral("message error: boom 0")));
        // The group is closed after a failure too, and nothing is logged behind it.
        QCOMPARE(bench.host.calls.last(), QStringLiteral("endGroup "));
    }

    // A project that never set its reset script runs the default one, which
    // uses only the script object's own methods: it resets, then stops.
    void defaultResetScriptResetsAndStops()
    {
        // Bench leaves target_reset_script unset. That is different from the property set to an
        // empty text in eventOperations, where no script runs at all.
        Bench bench;
        QVERIFY(bench.target.executeResetScript(true));
        // The order matters: the reset comes first and the stop after it, so the log must not show
        // them the other way round.
        QCOMPARE(bench.target.events, (QStringList{"reset 0 0", "stop"}));
        // Looks at each entry because the events alone would not show an error message logged
        // beside them. The const view keeps the loop from detaching the shared list.
        for (const QString &call : std::as_const(bench.host.calls))
            QVERIFY2(!call.contains(QLatin1String("error")), qPrintable(call));
    }

    void debugInterfaceResetScriptPresent()
    {
        // The question is only whether the property has text. The x is never run by this test, so
        // it need not be a useful script.
        Bench bench;
        QVERIFY(!bench.target.hasDebugInterfaceResetScript());
        bench.property("target_debug_interface_reset_script", QStringLiteral("x"));
        QVERIFY(bench.target.hasDebugInterfaceResetScript());
    }

    // A script that throws through the host still has its group closed.
    void groupClosedWhenScriptThrows_data()
    {
        // Both ways of running a script open a group of their own, so each has to close it when an
        // exception passes through.
        QTest::addColumn<bool>("evaluate");
        QTest::newRow("run") << false;
        QTest::newRow("evaluate") << true;
    }
    void groupClosedWhenScriptThrows()
    {
        QFETCH(bool, evaluate);
        Bench bench;
        // Makes the host pass a script error on as an exception, where it would otherwise be
        // logged and answered with false.
        bench.host.rethrow = true;
        const QString script = QStringLiteral("TargetInterface.error('boom')");
        // The original text has to reach the caller unchanged, so closing the group must neither
        // swallow nor replace the exception.
        QCOMPARE(errorOf([&] {
                     if (evaluate)
                         bench.target.evaluateScript(QStringLiteral("T"), script, false, QStringLiteral("N"));
                     else
                         bench.target.runScript(QStringLiteral("T"), script, false, QStringLiteral("N"));
                 }),
                 QStringLiteral("boom"));
        // The group was really opened before the error, which gives the closing entry checked next
        // its meaning.
        QCOMPARE(bench.host.calls.first(), QStringLiteral("beginGroup T 0 0 0"));
        QCOMPARE(bench.host.calls.last(), QStringLiteral("endGroup "));
        // Exactly one closing entry: a second one, say from both a handler and the normal path,
        // would end a group that the caller had opened.
        QCOMPARE(bench.host.calls.count(QStringLiteral("endGroup ")), 1);
    }

    // Evaluation answers the script's value as texts; quiet runs open no
    // group; an empty title writes no line about the script.
    void evaluateScript_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QStringList>("calls");
        // Title names the group, while the line inside it shows the script text. The N passed as
        // the script's name appears only in the host entry.
        QTest::newRow("titled") << "T" << false
                                << QStringList{"beginGroup T 0 0 0", "message Executing script ['a', 1] 0",
                                               "evaluateScript N [] [\n['a', 1]]", "endGroup "};
        QTest::newRow("untitled") << "" << false
                                  << QStringList{"beginGroup  0 0 0", "evaluateScript N [] [\n['a', 1]]", "endGroup "};
        // Quiet drops the group and the line about the script although a title is given; only the
        // evaluation itself is left.
        QTest::newRow("quiet") << "T" << true << QStringList{"evaluateScript N [] [\n['a', 1]]"};
    }
    void evaluateScript()
    {
        QFETCH(QString, title);
        QFETCH(bool, quiet);
        QFETCH(QStringList, calls);
        Bench bench;
        // The array holds a string and a number, and both come back as text: 1 becomes "1".
        QCOMPARE(bench.target.evaluateScript(title, QStringLiteral("['a', 1]"), quiet, QStringLiteral("N")),
                 (QStringList{"a", "1"}));
        QCOMPARE(bench.host.calls, calls);
    }

    // debug begin and end run their scripts around the debugging mark.
    void beginAndEndDebug()
    {
        Bench bench;
        // The two scripts cause different events, so the list checked at the end shows which of
        // them ran and in which order.
        bench.property("target_debug_begin_script", QStringLiteral("TargetInterface.go()"));
        bench.property("target_debug_end_script", QStringLiteral("TargetInterface.stop()"));
        QVERIFY(bench.target.beginDebug());
        // The mark is read after each call returns, so it is set once beginDebug is done and gone
        // once endDebug is done.
        QVERIFY(bench.target.isDebugging());
        QVERIFY(bench.target.endDebug());
        QVERIFY(!bench.target.isDebugging());
        QCOMPARE(bench.target.events, (QStringList{"go", "stop"}));
        // The filter keeps just the opening entries, which is enough to show one group for each
        // phase without repeating the full log.
        QCOMPARE(bench.host.calls.filter(QStringLiteral("beginGroup")),
                 (QStringList{"beginGroup Executing debug begin script 0 0 0",
                              "beginGroup Executing debug end script 0 0 0"}));
    }

    // The extras script names the menu entries; choosing one runs its
    // script; a disconnected target keeps the entries of the last menu.
    void extras()
    {
        Bench bench;
        // The script yields one flat array in which names and scripts alternate: Erase and its
        // script, then Info and its script. Four elements make two menu entries.
        bench.property("target_extras_script",
                       QStringLiteral("['Erase', 'TargetInterface.message(\"e\")', 'Info', "
                                      "'TargetInterface.message(\"i\")']"));
        // The call evaluates the script and also remembers the pairs; executeExtra looks its names
        // up in that memory.
        QCOMPARE(bench.target.extras(), (QStringList{"Erase", "Info"}));
        QCOMPARE(bench.host.calls.first(), QStringLiteral("beginGroup Executing target extras script 0 0 0"));
        bench.host.calls.clear();
        bench.target.executeExtra(QStringLiteral("Info"));
        // The chosen entry's script runs like an event script, in a group of its own, and its
        // script name contains the entry's name.
        QCOMPARE(bench.host.calls,
                 (QStringList{"beginGroup Executing target extra Info 0 0 0",
                              "message Executing Extra+(Info) script TargetInterface.message(\"i\") 0",
                              "runScript Extra+(Info) [] [\nTargetInterface.message(\"i\")]", "message i 0",
                              "endGroup "}));
        // While disconnected, extras answers an empty list without running the script, so the log
        // stays empty.
        bench.target.connected = false;
        bench.host.calls.clear();
        QCOMPARE(bench.target.extras(), QStringList());
        QVERIFY(bench.host.calls.isEmpty());
        // Erase still works here because the disconnected call above did not clear the remembered
        // pairs.
        bench.target.executeExtra(QStringLiteral("Erase"));
        QVERIFY(bench.host.calls.contains(QStringLiteral("message e 0")));
        // Names are case-sensitive; unknown ones run nothing.
        bench.host.calls.clear();
        // Differs from the entry Info only in the case of its first letter, and that is enough for
        // it not to be found.
        bench.target.executeExtra(QStringLiteral("info"));
        QVERIFY(bench.host.calls.isEmpty());
    }

    void extrasOfOddLength()
    {
        Bench bench;
        // Three elements: the first two form a pair, and Lonely has no script behind it.
        bench.property("target_extras_script", QStringLiteral("['Erase', 'TargetInterface.go()', 'Lonely']"));
        // The last name is still listed in the menu although its partner is missing.
        QCOMPARE(bench.target.extras(), (QStringList{"Erase", "Lonely"}));
        bench.host.calls.clear();
        bench.target.executeExtra(QStringLiteral("Lonely"));
        // Choosing an entry without a script does nothing, so not even a group is opened.
        QVERIFY(bench.host.calls.isEmpty());
    }

    // The sixteen definitions in order, private where the mask is 1.
    void registerProperties()
    {
        MacroTable macros;
        StandardProjectSystem system(&macros, QString(), QStringList(), false, QString());
        // Counts whatever the system holds already, so the checks below look only at what the call
        // adds.
        const size_t before = system.registeredProperties().size();
        registerTargetProjectProperties(&system);
        // The position of a key matters, because the loop compares by index and picks the private
        // settings by it. Inserting a key shifts the ones behind it.
        const QStringList keys = {"target_loader_erase_all",         "target_loader_no_load_sections",
                                  "target_script_file",              "target_reset_script",
                                  "target_debug_interface_reset_script", "target_attach_script",
                                  "target_go_script",                "target_stop_script",
                                  "target_connect_script",           "target_disconnect_script",
                                  "target_debug_begin_script",       "target_debug_end_script",
                                  "target_load_begin_script",        "target_load_end_script",
                                  "target_extras_script",            "target_check_load_sections_fit"};
        QCOMPARE(system.registeredProperties().size(), before + 16);
        for (int i = 0; i < 16; ++i) {
            // New records are expected at the end of the list, so key i is found at before + i.
            const RegisteredProperty &record = system.registeredProperties().at(before + size_t(i));
            QCOMPARE(record.definition->name(), keys.at(i));
            // Index 1 is target_loader_no_load_sections and index 3 is target_reset_script; the
            // other fourteen must not be private.
            QCOMPARE(record.privateSetting, i == 1 || i == 3);
            QCOMPARE(record.platformCategory, 0);
            // Looking a definition up by name has to give the same definition that was registered,
            // so both ways lead to one description of the property.
            QCOMPARE(record.definition, targetPropertyDefinition(keys.at(i)));
        }
    }
};

// The scripts run without a display under a QCoreApplication. The moc file follows the class
// because its Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTargetEventScripts)
#include "tst_targeteventscripts.moc"
