// The "studio" object of the product window: its interface as scripts see
// it (signals and invokables in order), settings, macros, the solution,
// message boxes, the record lists, files, the build log, command runs,
// process and widget objects for pages, and the debug terminal's text, from
// the window the start helper makes and through the JavaScript console.

#include "build/buildlog.h"
#include "console/debugterminalwidget.h"
#include "console/javascriptconsole.h"
#include "framework/guibuilder/actions.h"
#include "help/historymanager.h"
#include "help/studiopageobjecthost.h"
#include "debugger/expressions/parserexception.h"
#include "debugger/expressions/debugvalue.h"
#include "debugger/symbolic/debugcontext.h"
#include "debugger/symbolic/frame.h"
#include "mainwindow/product/debuggerexpressionvalue.h"
#include "mainwindow/product/javascriptprocessobject.h"
#include "mainwindow/product/javascriptstudiorecords.h"
#include "mainwindow/product/javascriptwidgetobject.h"
#include "mainwindow/product/lumorajavascriptstudioobject.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/productstartup.h"
#include "mainwindow/product/script/qobjectesclass.h"
#include "mainwindow/product/studioscriptsystem.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "packages/manager/studioupdateicon.h"
#include "packages/model/packagerecord.h"
#include "packages/model/packagesystem.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/version.h"
#include "support/bookmark.h"
#include "support/datetext.h"
#include "support/installation.h"
#include "tests/guitest.h"
#include "tests/product/stublumoradebugger.h"
#include "tests/testrequire.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// A web view as the studio object sees it: the address it shows and the
// objects it was handed.
class RecordingView : public QWidget, public StudioPageObjectHost
{
public:
    // The address is fixed when the view is made. The studio object reads it back through
    // pageUrl(), so a test picks a page's standing by the URL it passes here, with no page ever
    // loaded.
    explicit RecordingView(const QUrl &url) : m_url(url) {}
    QUrl pageUrl() const override { return m_url; }
    QWidget *pageWidget() override { return this; }
    // Keyed by name, so a second object added under the same name would replace the first. The map
    // holds plain pointers and deletes nothing. Its keys() come back sorted, which lets
    // pageObjects compare names without regard to the order of adding.
    void addPageObject(const QString &name, QObject *object) override { added.insert(name, object); }

    QMap<QString, QObject *> added;

private:
    QUrl m_url;
};

// A debugger whose innermost frame holds one structure, "point" {x: 3,
// name: "p"}; other names are not found, "(" does not parse.
class StructureDebugger : public StubLumoraDebugger
{
public:
    // Gives the three outcomes innermostFrameValue has to deal with: an exception for "(", false
    // for an unknown name, and true with the value written into the builder. No real symbols or
    // target are involved.
    bool evaluateInto(DebugContext *context, const QString &, const QString &expression,
                      VariableListBuilder *builder) override
    {
        // Noted before any of the exits below, so an evaluation that throws or finds nothing still
        // leaves an entry. debuggerValues counts on this: it expects one `true` for each row,
        // whatever the outcome. frames.front() needs a frame in the list, so a caller must not get
        // here while the list is empty.
        scopes.append(context && context->frame == frames.front().get());
        if (expression == QLatin1String("("))
            throw ParserException(QStringLiteral("syntax error"));
        if (expression != QLatin1String("point"))
            return false;
        // What is added between beginGroup and endGroup becomes the members of the structure. The
        // resulting map is keyed by the short names "x" and "name", not by the full expressions
        // "point.x" and "point.name".
        const auto group = builder->beginGroup(expression, expression, DebugValue(), QString(), QString(), 0);
        builder->addValue(QStringLiteral("x"), QStringLiteral("point.x"), DebugValue(qint64(3), 4), QString(),
                          QString());
        builder->addValue(QStringLiteral("name"), QStringLiteral("point.name"), DebugValue(QStringLiteral("p"), 1, 0),
                          QString(), QString());
        builder->endGroup(group);
        return true;
    }
    QList<bool> scopes; // whether each evaluation ran in frame 0
};

// Looks the system up by name on each call and answers null if nothing of that type is registered.
// initTestCase checks this once; the other slots use the result unchecked.
StudioScriptSystem *scriptSystem()
{
    return qobject_cast<StudioScriptSystem *>(LaterObjects::instance().object(QStringLiteral("StudioScriptSystem")));
}

// Runs the script in the window's script system and hands back its first result as text, so a
// boolean arrives as "true" or "false". With no result at all, value(0) gives a null string, which
// compares equal to an empty expected text; identity() puts brackets around its value to tell the
// two apart.
QString scriptResult(const QString &script)
{
    return scriptSystem()->runForResults(script, 1, QString(), QString(), QString()).value(0);
}

// Every entry of the log, groups and their items alike.
int entryCount(const BuildLog *log)
{
    // Counts depth first, a group as one entry plus whatever it holds: a group with a single
    // message inside counts 2. The number is taken from the model, not from what a view shows.
    int count = 0;
    // The type is spelled out because the lambda calls itself, and an `auto` variable cannot be
    // used in its own initialiser. Capturing by reference is enough, as the walk ends before this
    // function returns.
    std::function<void(const std::vector<std::unique_ptr<BuildLogEntry>> &)> walk =
        [&](const std::vector<std::unique_ptr<BuildLogEntry>> &entries) {
            for (const auto &entry : entries) {
                ++count;
                walk(entry->children());
            }
        };
    walk(log->model()->topLevel());
    return count;
}

// WriteOnly empties a file that is already there, so data rows can write the same name again and
// again. The parent directory has to exist. A failed open or a short write answers false, which
// callers wrap in QVERIFY.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes a record in no table yet. The caller owns it and either moves it into the package table,
// as packageDetails does, or keeps it alive while raw pointers to it are in use, as packageFiles
// does.
std::unique_ptr<PackageSystemPackageInfo> package(const QString &name, bool installed)
{
    auto record = std::make_unique<PackageSystemPackageInfo>();
    record->name = name;
    record->title = name + QStringLiteral(" title");
    // Installed records get version 1.2.3, the text packageDetails later expects under
    // "version_installed". Without this call the record counts as not installed.
    if (installed)
        record->setInstalledVersion(Version(1, 2, 3), {}, {}, {}, {}, {});
    return record;
}

// One table row in the form the documentation scan reads. Two such rows in a line put 25
// characters between the "</a>" of the first and the "<a" of the second: 14 for "</p></td></tr>"
// and 11 for "<tr><td><p>". The two-argument arg() replaces both places in one pass, so a "%2"
// inside a link would not be filled in.
QString row(const QString &link, const QString &title)
{
    return QStringLiteral("<tr><td><p><a href=\"%1\">%2</a></p></td></tr>").arg(link, title);
}

} // namespace

// The slots share one window, made in initTestCase, and QtTest runs them in the order they are
// declared. Settings, macros, histories and log entries therefore outlive the slot that made them.
// A slot that needs a known start clears or sets it itself, and names such as "StudioObject..."
// keep its entries apart from others.
class TestStudioObject : public QObject
{
    Q_OBJECT

private:
    // Kept as a member so the start helper lives as long as the slots that use its window. It is
    // made in initTestCase, not in the constructor.
    std::unique_ptr<ProductStartup> m_startup;
    // Null until initTestCase has run, and not deleted by this class.
    StudioWindow *m_window = nullptr;
    // Removed with its contents when the test object goes. Slots share it through path(), so each
    // uses file and directory names of its own, such as "browse", "list" and "made".
    QTemporaryDir m_directory;

    // The window's own studio object: the one its scripts and consoles get.
    JavaScriptStudioObject *windowObject() const
    {
        // The script class is a bridge around a QObject, and the object behind it is what the
        // slots want. A class of another kind gives null. The object is looked up on each call, so
        // a slot works on the one scripts currently reach and not on a remembered pointer.
        auto *bridge = dynamic_cast<QObjectESClass *>(m_window->scriptObjects().studioObjectClass());
        return bridge ? qobject_cast<JavaScriptStudioObject *>(bridge->object()) : nullptr;
    }
    QString path(const QString &name) const { return m_directory.filePath(name); }

private Q_SLOTS:
    // The order matters: the window comes from the start helper, finishStartup() runs on it, and
    // after that the script system is looked for. If a check fails here QtTest runs none of the
    // other slots, which is why they can use the window, the script system and the studio object
    // without checking them again.
    void initTestCase()
    {
        QVERIFY(m_directory.isValid());
        m_startup = std::make_unique<ProductStartup>();
        m_window = m_startup->createWindow();
        QVERIFY(m_window);
        m_startup->finishStartup();
        QVERIFY(scriptSystem());
        // The first script makes the window's studio object.
        QCOMPARE(scriptResult(QStringLiteral("typeof studio")), QStringLiteral("object"));
        // Holds only after the script above has run, since that run makes the object.
        QVERIFY(windowObject());
    }

    // ---- the interface

    void signalsInDeclaredOrder()
    {
        // Whole signatures in moc's normalised form, where a `const QString &` parameter reads
        // "QString". Moving, renaming or adding a signal, or changing a parameter type, breaks the
        // comparison. So would a default argument on a signal, since moc lists the shorter form as
        // a method of its own.
        const QStringList expected = {
            "environmentSettingChanged(QString)", "installedPackagesChanged()", "recentSolutionsChanged()",
            "newsFeedChanged()", "closeWindowRequested(int)", "debugRunning()", "debugStopped()", "debugUpdate()",
            "debugTerminalTextAppended(QString)", "terminalEmulatorTextAppended(QString)",
            "userSettingChanged(QString,QString)", "sessionSettingChanged(QString,QString)"};
        const QMetaObject &meta = JavaScriptStudioObject::staticMetaObject;
        QStringList found;
        // Starting at methodOffset() leaves out what QObject itself declares, such as destroyed().
        // The index follows the order of declaration, so `found` needs no sorting.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            if (meta.method(i).methodType() == QMetaMethod::Signal)
                found.append(QString::fromLatin1(meta.method(i).methodSignature()));
        }
        QCOMPARE(found, expected);
        // The product class declares nothing of its own.
        const QMetaObject &product = LumoraJavaScriptStudioObject::staticMetaObject;
        // methodCount() includes inherited methods, so equal totals mean the product class adds
        // none. The superclass check then shows that it derives directly from the class tested
        // above, with no other class with a meta-object between them.
        QCOMPARE(product.methodCount(), meta.methodCount());
        QCOMPARE(product.superClass(), &meta);
    }

    void invokablesInDeclaredOrder()
    {
        // Each name stands once, however many shorter forms moc lists for it. A new invokable has
        // to be entered at the place where it is declared.
        const QStringList expected = {
            "getEnvironmentSetting", "setEnvironmentSetting", "getUserSetting", "setUserSetting",
            "removeUserSetting", "getSessionSetting", "setSessionSetting", "removeSessionSetting", "getSystemMacro",
            "getGlobalMacro", "setGlobalMacro", "replaceMacros", "openSolution", "reloadSolution",
            "setSolutionAttribute", "getSolutionAttribute", "setActiveProject", "getActiveProject", "activateAction",
            "getRecentSolutions", "getRecentFiles", "getNewsFeed", "getReleaseUpdateURL", "getReleaseUpdateVersion",
            "getNumberOfPackagesInstalled", "getPackageUpdates", "getPackageFiles", "getPackageDetails",
            "installPackages", "updatePackages", "getMACAddresses", "getStudioName", "getStudioVersion",
            "getStudioTargetNumber", "openURL", "closeWindow", "showWarningMessageBox", "showErrorMessageBox",
            "getCurrentDeviceName", "evaluateDebuggerExpression", "debugLocateToPC", "readFileToString",
            "writeStringToFile", "browseExistingDirectory", "browseExistingFileName", "browseExistingFileNames",
            "browseSaveFileName", "makeDirectory", "removeDirectory", "removeDirectoryAndContents",
            "getDirectoryList", "removeFile", "fileExists", "formatXMLString", "clearBuildLog",
            "beginBuildLogGroup", "endBuildLogGroup", "outputBuildLogMessage", "outputBuildLogWarning",
            "outputBuildLogError", "outputToScriptConsole", "debugIsStopped", "debugIsRunning", "spawn",
            "createProcessObject", "createWidgetObject"};
        const QMetaObject &meta = JavaScriptStudioObject::staticMetaObject;
        QStringList names;
        QList<int> counts; // parameters of each declaration, by name run
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            // Q_INVOKABLE functions have the type Method; signals and slots are passed over here.
            if (method.methodType() != QMetaMethod::Method)
                continue;
            const QString name = QString::fromLatin1(method.name());
            // A name that differs from the last one starts a new run. As `names` is empty at
            // first, this branch is taken first and the other never reads counts.last() from an
            // empty list.
            if (names.isEmpty() || names.last() != name) {
                // Each name is one run: the full form, then the shorter ones.
                QVERIFY2(!names.contains(name), qPrintable(name));
                names.append(name);
            } else {
                // moc lists the full form first and then one clone for each default argument, so
                // within a run the count must fall. An overload with the same number of
                // parameters, or with more, fails here even though its name is known.
                QVERIFY2(method.parameterCount() < counts.last(), qPrintable(name));
            }
            // Done for both branches, so the next method is compared with the form directly before
            // it: 7, then 6, then 5 for spawn.
            counts.append(method.parameterCount());
        }
        QCOMPARE(names, expected);
        // The forms with left-out arguments: spawn down to three.
        const auto forms = [&meta](const char *name) {
            QList<int> list;
            for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
                // name() is a QByteArray, so this compares the characters and not two pointers.
                if (meta.method(i).name() == name)
                    list.append(meta.method(i).parameterCount());
            }
            return list;
        };
        // Seven parameters of which the last four can be left out. Both ends are used below:
        // spawnRuns passes all seven, spawnEndedByStopRequest just three.
        QCOMPARE(forms("spawn"), (QList<int>{7, 6, 5, 4, 3}));
        QCOMPARE(forms("getPackageFiles"), (QList<int>{4, 3, 2}));
        QCOMPARE(forms("formatXMLString"), (QList<int>{3, 2, 1}));
        QCOMPARE(forms("browseExistingDirectory"), (QList<int>{2, 1, 0}));
    }

    // ---- macros, settings, the solution

    void macros_data()
    {
        // The rows rely on the four macros that macros() defines before it runs the script.
        // "StudioObjectBoth" exists at both levels, the others at one or at none.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("global falls back to system") << "studio.getGlobalMacro('StudioObjectSystemOnly')" << "sys";
        QTest::newRow("system ignores globals") << "studio.getSystemMacro('StudioObjectGlobalOnly')" << "";
        QTest::newRow("global") << "studio.getGlobalMacro('StudioObjectGlobalOnly')" << "glob";
        QTest::newRow("unknown") << "studio.getGlobalMacro('StudioObjectNone')" << "";
        // Setting "" takes away the global "glob2", and the lookup then falls through to the
        // system value "sys2". If the empty value were stored instead, the answer would be "".
        QTest::newRow("empty value removes")
            << "studio.setGlobalMacro('StudioObjectBoth', ''); studio.getGlobalMacro('StudioObjectBoth')" << "sys2";
        // A reference to an unknown macro stays in the text as it was written, whereas
        // getGlobalMacro answers an empty string for the same name.
        QTest::newRow("replace") << "studio.replaceMacros('[$(StudioObjectGlobalOnly)|$(StudioObjectNone)]')"
                                 << "[glob|$(StudioObjectNone)]";
    }
    void macros()
    {
        QFETCH(QString, script);
        MacroTable *macros = m_window->macroTable();
        QVERIFY(macros);
        // Defined anew for each row, because the row with the empty value removes the global
        // "StudioObjectBoth". Without this the result of a row would depend on the rows before it.
        macros->setSystemMacro(QStringLiteral("StudioObjectSystemOnly"), QStringLiteral("sys"));
        macros->setSystemMacro(QStringLiteral("StudioObjectBoth"), QStringLiteral("sys2"));
        macros->setGlobalMacro(QStringLiteral("StudioObjectBoth"), QStringLiteral("glob2"));
        macros->setGlobalMacro(QStringLiteral("StudioObjectGlobalOnly"), QStringLiteral("glob"));
        QTEST(scriptResult(script), "expected");
        // The same answers when called directly.
        QCOMPARE(windowObject()->getGlobalMacro(QStringLiteral("StudioObjectSystemOnly")), QStringLiteral("sys"));
    }

    // Each kind of setting is written, read back and removed through the same object, and the
    // spies show that a write is also announced to listeners. The removals at the end of each part
    // leave neither key behind for later slots.
    void settings()
    {
        JavaScriptStudioObject *studio = windowObject();
        QSignalSpy users(studio, &JavaScriptStudioObject::userSettingChanged);
        studio->setUserSetting(QStringLiteral("StudioObject/Key"), QStringLiteral("v1"));
        QCOMPARE(studio->getUserSetting(QStringLiteral("StudioObject/Key")), QStringLiteral("v1"));
        // Exactly one notice for one write. Its second argument is the new value, so a listener
        // need not read the setting again.
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.first().value(1).toString(), QStringLiteral("v1"));
        studio->removeUserSetting(QStringLiteral("StudioObject/Key"));
        QCOMPARE(studio->getUserSetting(QStringLiteral("StudioObject/Key")), QString());
        // An unknown environment setting reads as empty. Writing to one just has to return;
        // nothing is checked after it.
        QCOMPARE(studio->getEnvironmentSetting(QStringLiteral("No Such/Setting")), QString());
        studio->setEnvironmentSetting(QStringLiteral("No Such/Setting"), QStringLiteral("x"));
        QSignalSpy sessions(studio, &JavaScriptStudioObject::sessionSettingChanged);
        studio->setSessionSetting(QStringLiteral("studio-object"), QStringLiteral("s"));
        QCOMPARE(studio->getSessionSetting(QStringLiteral("studio-object")), QStringLiteral("s"));
        // Asks for at least one notice and not for an exact count, unlike the user setting above.
        // The check comes before the removal, so it speaks for the write alone.
        QVERIFY(!sessions.isEmpty());
        studio->removeSessionSetting(QStringLiteral("studio-object"));
        QCOMPARE(studio->getSessionSetting(QStringLiteral("studio-object")), QString());
    }

    // Before a solution: no project system, no active project.
    void solutionQueriesWithoutSolution()
    {
        JavaScriptStudioObject *studio = windowObject();
        // Whether a project system exists at this point depends on the window, so both cases are
        // covered: the write answers true exactly when there is one. The read that follows is
        // expected to be empty either way.
        if (!m_window->projectSystem())
            QVERIFY(!studio->setSolutionAttribute(QStringLiteral("a"), QStringLiteral("b")));
        else
            QVERIFY(studio->setSolutionAttribute(QStringLiteral("a"), QStringLiteral("b")));
        QCOMPARE(studio->getSolutionAttribute(QStringLiteral("a")), QString());
        QVERIFY(!studio->setActiveProject(QStringLiteral("no such project")));
        QCOMPARE(scriptResult(QStringLiteral("studio.setActiveProject('no such project')")), QStringLiteral("false"));
    }

    // openSolution's one-parameter form, the one scripts reach, clears the
    // build log first.
    void openSolutionClearsBuildLog()
    {
        BuildLog *log = registeredBuildLog();
        QVERIFY(log);
        // The entry is put at the top level and checked to be there first. Otherwise its absence
        // at the end would prove nothing about the clearing.
        log->model()->addError(QStringLiteral("left over"), 0);
        QCOMPARE(log->model()->topLevel().back()->messageText(), QStringLiteral("left over"));
        MessageBoxAnswerQueue::clear();
        // Queued before the load so that message boxes raised by the failing open are answered
        // without a user. Three are provided, and what is left over is dropped after the call so
        // that it cannot answer a box in a later slot.
        MessageBoxAnswerQueue::push({StudioDialog::Ok, StudioDialog::Ok, StudioDialog::Ok});
        // A file that is no solution: the load starts (and clears), then fails.
        const QString broken = path(QStringLiteral("broken.kws"));
        QVERIFY(writeBytes(broken, "not a solution"));
        // Through the JavaScript console: a run of the script system is
        // refused a solution change while it runs.
        commandTable->findCommand(QStringLiteral("ShowJavaScriptConsole"))->trigger();
        QVERIFY(javaScriptConsole());
        // The path goes into a single-quoted script string as it stands, so it must hold no quote
        // and no backslash. The result is not looked at; the log tells the outcome.
        javaScriptConsole()->process(QStringLiteral("studio.openSolution('%1')").arg(broken));
        MessageBoxAnswerQueue::clear();
        // Whatever the failed open reported, the entry before it is gone.
        QStringList texts;
        // Looking at the top level is enough, since that is where the entry was added. Other
        // entries may be present, as the failed load can report into the same log.
        for (const auto &entry : log->model()->topLevel())
            texts.append(entry->messageText());
        QVERIFY2(!texts.contains(QStringLiteral("left over")), qPrintable(texts.join(u'|')));
    }

    void messageBoxes_data()
    {
        // `answer` is the button code handed to the message box, and `expected` is the method's
        // boolean as script text. The two warning rows differ in nothing but the button: Cancel
        // turns "true" into "false".
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("warning, heading only") << "studio.showWarningMessageBox('Heading only')" << 1 << "true";
        QTest::newRow("warning cancelled") << "studio.showWarningMessageBox('Heading only')"
                                           << int(StudioDialog::Cancel) << "false";
        QTest::newRow("error") << "studio.showErrorMessageBox('Heading only')" << 1 << "true";
    }
    void messageBoxes()
    {
        QFETCH(QString, script);
        QFETCH(int, answer);
        // Emptied first so that the queue's log holds just the box of this row. The answer has to
        // be queued before the script runs, because the script does not get past the box without
        // one. Comparing the log with a list of one heading also shows that no second box
        // appeared.
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({answer});
        QTEST(scriptResult(script), "expected");
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{QStringLiteral("Heading only")});
        MessageBoxAnswerQueue::clear();
    }

    void identity()
    {
        // With the brackets an empty device name gives "[]". A script that failed and left no
        // result would give an empty text and not pass.
        QCOMPARE(scriptResult(QStringLiteral("'[' + studio.getCurrentDeviceName() + ']'")), QStringLiteral("[]"));
        QVERIFY(!windowObject()->getStudioName().isEmpty());
        QVERIFY(!windowObject()->getStudioVersion().isEmpty());
        const int number = windowObject()->getStudioTargetNumber();
        // The number has to fit in one byte.
        QVERIFY(number >= 0 && number <= 255);
        QSignalSpy closing(windowObject(), &JavaScriptStudioObject::closeWindowRequested);
        // The script's argument must come out of the signal unchanged, as 7, and once. The check
        // is on the request; the window goes on serving the slots after this one.
        scriptResult(QStringLiteral("studio.closeWindow(7)"));
        QCOMPARE(closing.size(), 1);
        QCOMPARE(closing.first().value(0).toInt(), 7);
    }

    // ---- records

    void recentFiles()
    {
        QVERIFY(fileHistory);
        // The records carry a title, yet "second.h" is expected below: for recent files the title
        // in the answer is taken from the last part of the path. The unusual title makes sure that
        // a mix-up would show.
        for (const char *name : {"/work/a/first.c", "/work/b/second.h"}) {
            Bookmark record(QString::fromLatin1(name), -1, -1, QStringLiteral("A title of its own"), 0, 0, 0,
                            QString(), 0);
            fileHistory->add(record);
            // Keeps the times of the two records apart, since the answer is ordered with the
            // newest first.
            QTest::qWait(5);
        }
        JavaScriptStudioObject *studio = windowObject();
        // Zero means no limit, and a negative count acts the same way. The size is checked as at
        // least 2, not as exactly 2, because the window's history can hold files from before this
        // slot.
        const QVariantList all = studio->getRecentFiles(0);
        QVERIFY(all.size() >= 2);
        QCOMPARE(studio->getRecentFiles(-5).size(), all.size());
        const QVariantList one = studio->getRecentFiles(1);
        QCOMPARE(one.size(), 1);
        const QVariantMap newest = one.first().toMap();
        // QVariantMap sorts its keys, so this list is alphabetical and says nothing about the
        // order in which the fields are filled in.
        QCOMPARE(newest.keys(), (QStringList{"coarse_date", "date", "title", "url"}));
        QCOMPARE(newest.value("url").toString(), QStringLiteral("/work/b/second.h"));
        QCOMPARE(newest.value("title").toString(), QStringLiteral("second.h"));
        QCOMPARE(newest.value("coarse_date").toString(), dateGroupName(QDate::currentDate()));
        // The type is compared, so a date that had been turned into text would fail even if it
        // read the same.
        QCOMPARE(newest.value("date").metaType(), QMetaType::fromType<QDateTime>());
        QCOMPARE(all.value(1).toMap().value("title").toString(), QStringLiteral("first.c"));
    }

    void historyTitlesAndCounts()
    {
        // A history of its own, apart from the window's, so the exact count of three records is
        // known.
        HistoryManager history(QString(), 0);
        for (int i = 0; i < 3; ++i) {
            Bookmark record(QStringLiteral("https://example.org/page%1.html").arg(i), -1, -1,
                            QStringLiteral("Page %1").arg(i), 0, 0, 0, QString(), 0);
            history.add(record);
            QTest::qWait(5);
        }
        using studiorecords::HistoryKind;
        // Two of three records are asked for, which leaves the newest two. Solutions keep the
        // stored title, "Page 2"; the same record read as a recent file below is called
        // "page2.html" after its address.
        const QVariantList solutions = studiorecords::historyRecords(&history, HistoryKind::RecentSolutions, 2);
        QCOMPARE(solutions.size(), 2);
        QCOMPARE(solutions.first().toMap().value("title").toString(), QStringLiteral("Page 2"));
        QCOMPARE(studiorecords::historyRecords(&history, HistoryKind::RecentFiles, 0).value(0).toMap().value("title"),
                 QVariant(QStringLiteral("page2.html")));
        // A missing history gives an empty list, so callers need no check of their own before
        // asking.
        QCOMPARE(studiorecords::historyRecords(nullptr, HistoryKind::News, 0), QVariantList());
    }

    // The release the window's badge read from the maker's release list:
    // the newest one of the running major, else the newest of a later one.
    void releaseUpdate_data()
    {
        // The rows are built from the running version, so they stay right when the product's
        // version changes. If it were 8.2, `later` would be "9" and `minor` "8.3", and the rows
        // would offer 9.1, 9.0.0, 8.3.2 and 7.0.0.
        const Version running = ReleaseUpdateIcon::productVersion();
        const QString later = QString::number(running.major() + 1);
        const QString minor = QStringLiteral("%1.%2").arg(running.major()).arg(running.minor() + 1);
        QTest::addColumn<QStringList>("releases"); // "version url" pairs of the list
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("version");
        // A version of two parts is reported as it was written, without a zero added for the
        // missing revision.
        QTest::newRow("later major without revision")
            << QStringList{later + QStringLiteral(".1 https://example.org/r/later")}
            << "https://example.org/r/later" << later + QStringLiteral(".1");
        // The later major is both the higher version and the first in the list, and still loses.
        // That rules out picking by number alone or by position.
        QTest::newRow("same major preferred, with revision")
            << QStringList{later + QStringLiteral(".0.0 https://example.org/r/later"),
                           minor + QStringLiteral(".2 https://example.org/r/minor")}
            << "https://example.org/r/minor" << minor + QStringLiteral(".2");
        QTest::newRow("only older releases")
            << QStringList{QStringLiteral("%1.0.0 https://example.org/r/old").arg(running.major() - 1)} << ""
            << "";
        QTest::newRow("no release") << QStringList() << "" << "";
        // The version alone would qualify, as the first row shows. The address is what rules the
        // entry out, and then the version is empty as well as the URL.
        QTest::newRow("not a web address")
            << QStringList{later + QStringLiteral(".1 action://BuildBuildSolution")} << "" << "";
    }
    void releaseUpdate()
    {
        QFETCH(QStringList, releases);
        auto *badge = m_window->findChild<ReleaseUpdateIcon *>();
        QVERIFY(badge);
        QByteArray list = "<?xml version=\"1.0\"?>\n<downloads>\n";
        // Each pair is cut at its first blank: the version before it, the address after it. The
        // parts go into the XML unescaped, so a row must not use an ampersand, a quote or an angle
        // bracket.
        for (const QString &release : std::as_const(releases))
            list += QStringLiteral("<download version=\"%1\" url=\"%2\"/>\n")
                        .arg(release.section(u' ', 0, 0), release.section(u' ', 1))
                        .toUtf8();
        list += "</downloads>\n";
        // The directory of the list may not exist yet, and writeBytes does not make it.
        QVERIFY(QDir().mkpath(QFileInfo(badge->localListPath()).absolutePath()));
        QVERIFY(writeBytes(badge->localListPath(), list));
        // Reads the list just written, so it has to come after the file is complete. The studio
        // object then answers from what the badge holds; each row replaces the result of the row
        // before.
        badge->refresh();
        QTEST(windowObject()->getReleaseUpdateURL(), "url");
        QTEST(windowObject()->getReleaseUpdateVersion(), "version");
        // Scripts of the window read the same.
        QTEST(scriptResult(QStringLiteral("studio.getReleaseUpdateVersion()")), "version");
    }

    void packageFiles_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QStringList>("titles");
        // Five titles in the order of the groups and, within a group, of the text. "Skipped" is
        // missing, and so is the link of the package that is not installed.
        QTest::newRow("everything") << "" << "" << "" << 0
                                    << QStringList{"Manual", "Site", "Close", "Notes", "Other group"};
        // "Docs" does not take in "Docs Extra", though that name begins with it.
        QTest::newRow("group by whole name") << "Docs" << "" << "" << 0 << QStringList{"Manual", "Site", "Close"};
        // The filter sees the link as it stands in the text, with "file:" in front. The answer
        // itself gives the bare path, as the check on "Manual" shows.
        QTest::newRow("url filter") << "" << "file:.*" << "" << 0 << QStringList{"Manual", "Notes", "Other group"};
        QTest::newRow("title filter") << "" << "" << "N.*" << 0 << QStringList{"Notes"};
        QTest::newRow("count ends the answer") << "" << "" << "" << 2 << QStringList{"Manual", "Site"};
    }
    void packageFiles()
    {
        QFETCH(QString, group);
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(int, maximum);
        auto installed = package(QStringLiteral("alpha"), true);
        // "Close" begins right after its neighbour's row end and is found; a
        // link 10 characters after a "</a>" is skipped.
        installed->documentation.insert(
            QStringLiteral("Docs"), row(QStringLiteral("file:///opt/alpha/manual.pdf"), QStringLiteral("Manual")) +
                                        row(QStringLiteral("https://example.org/"), QStringLiteral("Site")) +
                                        row(QStringLiteral("https://example.org/c"), QStringLiteral("Close")));
        // Ten digits stand between the "</a>" of "Notes" and the next link, against the 25
        // characters that row() leaves between two rows. After "Skipped" a normal row end follows,
        // so "Other group" is found again and the scan is shown to go on past a skipped link.
        installed->documentation.insert(
            QStringLiteral("Docs Extra"),
            QStringLiteral("<a href=\"file:///opt/alpha/notes.txt\">Notes</a>0123456789<a href=\"file:///skipped\">"
                           "Skipped</a></p></td></tr>") +
                row(QStringLiteral("file:///opt/alpha/other.txt"), QStringLiteral("Other group")));
        // Has a link in the same group as "alpha" but is not installed, so the link must not
        // appear in any row.
        auto absent = package(QStringLiteral("beta"), false);
        absent->documentation.insert(QStringLiteral("Docs"), row(QStringLiteral("file:///b"), QStringLiteral("B")));
        // Gets raw pointers only; both records stay owned by this function and outlive the call.
        const QVariantList records =
            studiorecords::packageFileRecords({installed.get(), absent.get()}, maximum, group, url, title);
        QStringList titles;
        for (const QVariant &record : records) {
            const QVariantMap map = record.toMap();
            QCOMPARE(map.keys(), (QStringList{"package", "title", "url"}));
            QCOMPARE(map.value("package").toString(), QStringLiteral("alpha"));
            titles.append(map.value("title").toString());
            if (titles.last() == QLatin1String("Manual"))
                QCOMPARE(map.value("url").toString(), QStringLiteral("/opt/alpha/manual.pdf"));
            // A web link keeps its title but comes with an empty "url".
            if (titles.last() == QLatin1String("Site"))
                QCOMPARE(map.value("url").toString(), QString());
        }
        QTEST(titles, "titles");
    }

    // Through the window's package system: the exact name only.
    void packageDetails()
    {
        PackageSystem *system = PackageSystem::instance();
        QVERIFY(system);
        auto board = package(QStringLiteral("StudioObjectBoard"), true);
        board->kind = PackageSystemPackageInfo::BoardSupport;
        board->boardManufacturer = QStringLiteral("Maker");
        board->boardName = QStringLiteral("Board One");
        // The revision -1 stands for none, so the version prints as "1.3". It is above the
        // installed 1.2.3, which makes the board count as having an update.
        board->addAvailableVersion(Version(1, 3, -1), {}, {}, {}, {}, {}, {}, QUrl(), QString(), QDateTime());
        // The table takes over the record, and `board` is empty from here on. The result is
        // checked because insert can refuse a record.
        QVERIFY(system->table().insert(std::move(board)));
        system->table().insert(package(QStringLiteral("StudioObjectPlain"), false));
        JavaScriptStudioObject *studio = windowObject();
        const QVariantMap details = studio->getPackageDetails(QStringLiteral("StudioObjectBoard"));
        QCOMPARE(details.keys(), (QStringList{"board_manufacturer", "board_name", "description", "name", "title",
                                              "type", "update_version_available", "version_installed"}));
        QCOMPARE(details.value("type").toString(), QStringLiteral("board"));
        QCOMPARE(details.value("version_installed").toString(), QStringLiteral("1.2.3"));
        QCOMPARE(details.value("update_version_available").toString(), QStringLiteral("1.3"));
        // Names are matched with their case: the same letters in lower case find nothing and give
        // an empty map.
        QCOMPARE(studio->getPackageDetails(QStringLiteral("studioobjectboard")), QVariantMap());
        const QVariantMap plain = studio->getPackageDetails(QStringLiteral("StudioObjectPlain"));
        // package() sets no kind, so "cpu" is what a record reports by default. As it is not
        // installed, the key "version_installed" is left out altogether instead of being empty.
        QCOMPARE(plain.value("type").toString(), QStringLiteral("cpu"));
        QVERIFY(!plain.contains("version_installed"));
        const QVariantList updates = studio->getPackageUpdates(0);
        // The board is expected to be the one package with an update. The count passed is 0, which
        // sets no limit here either.
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.first().toMap().keys(),
                 (QStringList{"name", "title", "version_available", "version_installed"}));
        QVERIFY(studio->getNumberOfPackagesInstalled() >= 1);
        // The package system is shared by the whole process, so both records are taken out again
        // for the slots that follow.
        system->table().remove(QStringLiteral("StudioObjectBoard"));
        system->table().remove(QStringLiteral("StudioObjectPlain"));
    }

    // The Ethernet interfaces of the system, as /sys lists them (type 1).
    void macAddresses()
    {
        // The expected addresses are read from /sys and not from the function under test; only the
        // names of the interfaces come from ethernetInterfaces(). On a machine without such an
        // interface both lists are empty and the slot still passes.
        QStringList expected;
        const QDir net(QStringLiteral("/sys/class/net"));
        QList<EthernetInterface> interfaces;
        ethernetInterfaces(interfaces, false);
        for (const EthernetInterface &interface : interfaces) {
            QFile type(net.filePath(interface.name + QStringLiteral("/type")));
            QFile address(net.filePath(interface.name + QStringLiteral("/address")));
            QVERIFY(type.open(QIODevice::ReadOnly) && address.open(QIODevice::ReadOnly));
            QCOMPARE(type.readAll().trimmed(), QByteArray("1"));
            // The kernel writes lower-case digits with colons, while the studio object answers
            // upper case with hyphens: "02:42:ac:11:00:02" becomes "02-42-AC-11-00-02".
            expected.append(QString::fromLatin1(address.readAll().trimmed()).toUpper().replace(u':', u'-'));
        }
        QStringList found;
        for (const QVariant &record : windowObject()->getMACAddresses(false)) {
            QCOMPARE(record.toMap().keys(), (QStringList{"address", "name"}));
            found.append(record.toMap().value("address").toString());
        }
        QCOMPARE(found, expected);
    }

    void macAddressBitRule()
    {
        QList<EthernetInterface> interfaces(3);
        // The bit 0x02 of the first byte marks a locally administered address. It is clear in 0x00
        // and set in 0x02 and 0x06, so asking for unique addresses keeps "eth0" alone. The value
        // 0x06 has a further bit set, which shows that the bit is tested and not the whole byte.
        const unsigned char firsts[] = {0x00, 0x02, 0x06};
        for (int i = 0; i < 3; ++i) {
            interfaces[i].address[0] = firsts[i];
            interfaces[i].address[5] = 0xAB;
            interfaces[i].name = QStringLiteral("eth%1").arg(i);
        }
        const QVariantList all = studiorecords::macAddressRecords(interfaces, false);
        QCOMPARE(all.size(), 3);
        // Each byte is written with two digits, zeros included. The four bytes in the middle were
        // not set above and must read as 00.
        QCOMPARE(all.value(1).toMap().value("address").toString(), QStringLiteral("02-00-00-00-00-AB"));
        const QVariantList unique = studiorecords::macAddressRecords(interfaces, true);
        QCOMPARE(unique.size(), 1);
        QCOMPARE(unique.first().toMap().value("name").toString(), QStringLiteral("eth0"));
    }

    // ---- the debugger, files, the build log

    void debuggerWithoutSession()
    {
        QVERIFY(!windowObject()->evaluateDebuggerExpression(QStringLiteral("1+1")).isValid());
        QVERIFY(!windowObject()->debugIsRunning());
        // Has no answer to check; without a session the call just has to return. The address is
        // 2^32, one more than 32 bits can hold.
        windowObject()->debugLocateToPC(QVariant(quint64(0x100000000ULL)));
    }

    void debuggerValues_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("a structure is a map")
            << "point" << QVariant(QVariantMap{{"x", qint64(3)}, {"name", QStringLiteral("p")}});
        QTest::newRow("unknown symbol") << "nothing" << QVariant();
        QTest::newRow("parse error") << "(" << QVariant();
    }
    void debuggerValues()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        StructureDebugger debugger;
        // Without a frame the debugger must not be asked at all. If it were, the list of scopes
        // compared further down would hold more than one entry.
        QVERIFY(!innermostFrameValue(&debugger, expression).isValid()); // no frame yet
        debugger.frames.push_back(std::make_unique<Frame>());
        const QVariant value = innermostFrameValue(&debugger, expression);
        // Separates a map from an invalid value, which the comparisons below cannot do, since an
        // invalid value converts to an empty map. The fields are then compared one by one, "x" as
        // a number whatever integer type it came in.
        QCOMPARE(value.metaType(), expected.metaType());
        QCOMPARE(value.toMap().value("x").toLongLong(), expected.toMap().value("x").toLongLong());
        QCOMPARE(value.toMap().keys(), expected.toMap().keys());
        QCOMPARE(value.toMap().value("name").toString(), expected.toMap().value("name").toString());
        // One evaluation, run in the innermost frame. This also holds for the rows that throw or
        // find nothing.
        QCOMPARE(debugger.scopes, QList<bool>{true});
        QVERIFY(!innermostFrameValue(nullptr, expression).isValid());
    }

    void scriptAddresses_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("above 2^32") << QVariant(quint64(0x123456789ULL)) << quint64(0x123456789ULL);
        // Script numbers are doubles. 4294967296 * 2 + 16 is 8589934608, or 0x200000010, which a
        // double holds exactly; a conversion by way of 32 bits would leave 0x10.
        QTest::newRow("a script number above 2^32") << QVariant(4294967296.0 * 2 + 16) << quint64(0x200000010ULL);
        QTest::newRow("text") << QVariant(QStringLiteral("main")) << quint64(0);
        QTest::newRow("numeric text") << QVariant(QStringLiteral("4096")) << quint64(4096);
        // Gives 0, the same as for text that is no number. A plain cast to an unsigned type would
        // turn -1 into the highest address.
        QTest::newRow("negative") << QVariant(-1) << quint64(0);
        QTest::newRow("invalid") << QVariant() << quint64(0);
    }
    void scriptAddresses()
    {
        QFETCH(QVariant, value);
        QTEST(scriptAddressValue(value), "expected");
    }

    void readAndWriteFiles()
    {
        JavaScriptStudioObject *studio = windowObject();
        const QString file = path(QStringLiteral("text.txt"));
        QVERIFY(studio->writeStringToFile(file, QStringLiteral("h\u00e9llo")));
        QCOMPARE(studio->readFileToString(file), QStringLiteral("h\u00e9llo"));
        // An unknown encoding name is not an error: the file reads the same as with no name given.
        QCOMPARE(studio->readFileToString(file, QStringLiteral("no-such-codec")), QStringLiteral("h\u00e9llo"));
        // Written over the same file, which must be replaced and not added to. In ISO-8859-1 the
        // text takes the two bytes 68 E9; in UTF-8 it would take three. The raw read below
        // bypasses the studio object, so an error made alike in writing and reading cannot hide.
        QVERIFY(studio->writeStringToFile(file, QStringLiteral("h\u00e9"), QStringLiteral("ISO-8859-1")));
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QCOMPARE(raw.readAll(), QByteArray("h\xe9"));
        QCOMPARE(studio->readFileToString(path(QStringLiteral("missing.txt"))), QString());
        // Nothing is made in a directory that does not exist.
        QVERIFY(!studio->writeStringToFile(path(QStringLiteral("none/x.txt")), QStringLiteral("x")));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("none"))));
        // A directory in the file's place: the write fails and says so.
        QVERIFY(QDir().mkpath(path(QStringLiteral("taken"))));
        QVERIFY(!studio->writeStringToFile(path(QStringLiteral("taken")), QStringLiteral("x")));
    }

    // The IDE's own dialog opens in the directory chosen last by any browse
    // method of the same object; a cancel leaves that directory.
    void browseRemembersDirectory()
    {
        const QString dir = path(QStringLiteral("browse"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/inner")));
        QVERIFY(writeBytes(dir + QStringLiteral("/picked.txt"), "x"));
        // A fresh object without a parent, so the remembered directory does not carry over from
        // other slots and the unique_ptr is its one owner.
        std::unique_ptr<QObject> made(m_window->createStudioScriptObject(nullptr));
        auto *studio = qobject_cast<JavaScriptStudioObject *>(made.get());
        QVERIFY(studio);
        QString opened;
        // Answers the next file dialog: accepts `file`, or cancels for none;
        // a dialog that will not take the answer is cancelled in the end.
        const auto answer = [&opened](const QString &file) {
            // The browse call does not return until its dialog closes, so the answer has to be
            // armed before it. The timer fires inside the dialog's event loop and looks for the
            // active modal file dialog. It has no parent and deletes itself once the dialog has
            // been dealt with.
            auto *poll = new QTimer;
            // Held outside the lambda because captured copies are constant in its body. The count
            // goes away with the timer's connection.
            auto tries = std::make_shared<int>(0);
            QObject::connect(poll, &QTimer::timeout, poll, [poll, file, tries, &opened] {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                // The starting directory is noted at the first sight of the dialog, before
                // setDirectory() below changes it. A QVERIFY that fails here returns from the
                // lambda alone: the failure is recorded, and the next tick goes on to answer the
                // dialog.
                if (++*tries == 1) {
                    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
                    opened = dialog->directory().absolutePath();
                }
                // At one try every 20 ms, 50 tries are about a second. After that the dialog is
                // cancelled, so the browse call returns and its comparison fails instead of the
                // slot hanging.
                if (file.isEmpty() || *tries > 50) {
                    dialog->reject();
                    poll->deleteLater();
                    return;
                }
                const QFileInfo chosen(file);
                // A directory dialog answers the directory it shows.
                dialog->setDirectory(chosen.isDir() ? file : chosen.absolutePath());
                // The name typed into the dialog's own name field.
                if (auto *name = chosen.isDir() ? nullptr : dialog->findChild<QLineEdit *>("fileNameEdit"))
                    name->setText(chosen.fileName());
                QMetaObject::invokeMethod(dialog, "accept"); // protected in QFileDialog
                // If the dialog is still open the timer stays and tries again at the next tick,
                // for instance when the dialog had not yet read the directory.
                if (!dialog->isVisible())
                    poll->deleteLater();
            });
            poll->start(20);
        };
        answer(dir + QStringLiteral("/inner"));
        // The directory passed in decides where the dialog opens; the one chosen is remembered.
        // `opened` and lastDirectory() therefore differ here: "browse" against "browse/inner".
        QCOMPARE(studio->browseExistingDirectory(QStringLiteral("Folder"), dir), dir + QStringLiteral("/inner"));
        QCOMPARE(opened, dir);
        QCOMPARE(studio->lastDirectory(), dir + QStringLiteral("/inner"));
        answer(QString());
        // No directory is passed, so the dialog opens in "inner", remembered from the call before.
        // The cancel answers an empty string.
        QCOMPARE(studio->browseExistingFileName(QStringLiteral("Cancelled")), QString());
        QCOMPARE(opened, dir + QStringLiteral("/inner"));
        QCOMPARE(studio->lastDirectory(), dir + QStringLiteral("/inner"));
        answer(dir + QStringLiteral("/new.txt"));
        // The file does not exist, which a save dialog accepts. What is remembered is the
        // directory the file lies in, so it moves from "inner" back to "browse".
        QCOMPARE(studio->browseSaveFileName(QStringLiteral("Save"), dir), dir + QStringLiteral("/new.txt"));
        QCOMPARE(studio->lastDirectory(), dir);
        // No directory given: the one of the file saved last.
        answer(dir + QStringLiteral("/picked.txt"));
        QCOMPARE(studio->browseExistingFileNames(QStringLiteral("Files")),
                 QStringList{dir + QStringLiteral("/picked.txt")});
        QCOMPARE(opened, dir);
    }

    void directoryLists_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // The dot entries are listed and ".hidden" is not. The order ignores case: by character
        // codes "B.h" would come before "a.c".
        QTest::newRow("all") << "" << QStringList{".", "..", "a.c", "B.h", "sub"};
        // The filter applies to directories too, so "sub" and the dot entries drop out along with
        // "B.h".
        QTest::newRow("one extension") << "*.c" << QStringList{"a.c"};
        QTest::newRow("two patterns") << "*.c;*.h" << QStringList{"a.c", "B.h"};
    }
    void directoryLists()
    {
        QFETCH(QString, filter);
        const QString dir = path(QStringLiteral("list"));
        // Runs again for each row. mkpath also answers true when the directory is already there,
        // and the files are simply written anew.
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/sub")));
        QVERIFY(writeBytes(dir + QStringLiteral("/a.c"), "a"));
        QVERIFY(writeBytes(dir + QStringLiteral("/B.h"), "b"));
        QVERIFY(writeBytes(dir + QStringLiteral("/.hidden"), "h"));
        QTEST(windowObject()->getDirectoryList(dir, filter), "expected");
    }

    void directories()
    {
        JavaScriptStudioObject *studio = windowObject();
        const QString deep = path(QStringLiteral("made/deeper"));
        // "made" does not exist yet either, so missing parents are created on the way. fileExists
        // then answers true for a directory as well as for a file.
        QVERIFY(studio->makeDirectory(deep));
        QVERIFY(studio->fileExists(deep));
        // Refused because "made" still holds "deeper". The file written next makes the tree deeper
        // still, and removeDirectoryAndContents has to clear all of it.
        QVERIFY(!studio->removeDirectory(path(QStringLiteral("made"))));
        QVERIFY(writeBytes(deep + QStringLiteral("/f"), "x"));
        QVERIFY(studio->removeDirectoryAndContents(path(QStringLiteral("made"))));
        QVERIFY(!studio->fileExists(path(QStringLiteral("made"))));
    }

    void formatXml_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("nested") << "<a><b x=\"1\"><c/></b><d>text</d></a>";
        QTest::newRow("declaration") << "<?xml version=\"1.0\"?><root><item>1</item><item>2</item></root>";
    }
    void formatXml()
    {
        QFETCH(QString, xml);
        // The expected text is taken from xmllint's own formatting and not written out here, so
        // the program has to be installed.
        REQUIRE_PROGRAM(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--format"), QStringLiteral("-")});
        lint.write(xml.toUtf8());
        // xmllint reads its standard input to the end because of the "-", so without this it would
        // go on waiting and the check below would time out.
        lint.closeWriteChannel();
        QVERIFY(lint.waitForFinished(10000));
        QString expected = QString::fromUtf8(lint.readAllStandardOutput());
        // xmllint writes an XML declaration even when the input has none. It is cut from both
        // texts, so the rows compare the layout of the elements alone.
        expected.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*>\\n")));
        QString formatted = windowObject()->formatXMLString(xml);
        formatted.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*>\\n")));
        QCOMPARE(formatted, expected);
        // `b` is not closed. Input that is not well formed gives an empty string, not the text as
        // it came.
        QCOMPARE(windowObject()->formatXMLString(QStringLiteral("<a><b></a>")), QString());
    }

    void buildLogLines()
    {
        BuildLog *log = registeredBuildLog();
        QVERIFY(log);
        JavaScriptStudioObject *studio = windowObject();
        studio->clearBuildLog();
        QCOMPARE(entryCount(log), 0);
        // Text is split at line ends, one entry for each line: 2 here. "ends\n" below adds 2 more,
        // as the empty part after the line end counts, which makes 4. The group and the message in
        // it bring the total to 6.
        studio->outputBuildLogError(QStringLiteral("first\nsecond"));
        QCOMPARE(entryCount(log), 2);
        studio->outputBuildLogWarning(QStringLiteral("ends\n"));
        QCOMPARE(entryCount(log), 4);
        studio->beginBuildLogGroup(QStringLiteral("group"));
        studio->outputBuildLogMessage(QStringLiteral("inside"));
        studio->endBuildLogGroup();
        studio->endBuildLogGroup(); // no open group: nothing
        QCOMPARE(entryCount(log), 6);
        studio->clearBuildLog();
    }

    // ---- command runs

    void spawnRuns_data()
    {
        // A result holds either "status" or "error". A program that did not start has no output
        // fields at all, whereas one that was ended or crashed still has both.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QVariantMap>("environment");
        QTest::addColumn<bool>("inherit");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QVariantMap>("expected");
        const QString sh = QStringLiteral("/bin/sh");
        QTest::newRow("failed to start") << "/nonexistent/program" << QStringList{} << -1 << QVariantMap{} << true
                                         << "" << QVariantMap{{"error", "failed to start"}};
        // An exit code other than 0 is no error: it comes back as "status", with the two outputs
        // kept apart.
        QTest::newRow("exit 3") << sh << QStringList{"-c", "echo out; echo err >&2; exit 3"} << -1 << QVariantMap{}
                                << true << "" << QVariantMap{{"status", 3}, {"stdout", "out\n"}, {"stderr", "err\n"}};
        QTest::newRow("limit 0") << sh << QStringList{"-c", "sleep 30"} << 0 << QVariantMap{} << true << ""
                                 << QVariantMap{{"error", "timeout"}, {"stdout", ""}, {"stderr", ""}};
        // The limit of 1500 ms leaves the shell time to write "early" before it is ended. What was
        // read up to then must be in the answer.
        QTest::newRow("output so far") << sh << QStringList{"-c", "echo early; sleep 30"} << 1500 << QVariantMap{}
                                       << true << ""
                                       << QVariantMap{{"error", "timeout"}, {"stdout", "early\n"}, {"stderr", ""}};
        // Compare the rows with -1, where the program runs to its end. Other negative numbers do
        // not mean "no limit".
        QTest::newRow("negative limit acts as 0") << sh << QStringList{"-c", "sleep 30"} << -7 << QVariantMap{}
                                                  << true << ""
                                                  << QVariantMap{{"error", "timeout"}, {"stdout", ""}, {"stderr", ""}};
        // The shell's printf writes the bytes 61 E9 62 00 63. Read as Latin-1 the text ends at the
        // zero, so the "c" is lost. The literal is in two pieces because the compiler would
        // otherwise take the "b" as another hexadecimal digit of the escape.
        QTest::newRow("unknown encoding: Latin-1 to the zero")
            << sh << QStringList{"-c", "printf 'a\\351b\\000c'"} << -1 << QVariantMap{} << true << "no-such-codec"
            << QVariantMap{{"status", 0}, {"stdout", QString::fromLatin1("a\xe9" "b")}, {"stderr", ""}};
        // The octal escapes are the bytes C3 A9, which UTF-8 reads as one character. Read as
        // Latin-1 they would be two.
        QTest::newRow("named encoding") << sh << QStringList{"-c", "printf 'a\\303\\251'"} << -1 << QVariantMap{}
                                        << true << "UTF-8"
                                        << QVariantMap{{"status", 0}, {"stdout", "a\u00e9"}, {"stderr", ""}};
        // With inheriting switched off, `env` prints the given variable and nothing else. The
        // program is named by its full path, as there is no PATH to rely on.
        QTest::newRow("one variable alone")
            << "/usr/bin/env" << QStringList{} << 10000 << QVariantMap{{"STUDIO_ONLY", "1"}} << false << ""
            << QVariantMap{{"status", 0}, {"stdout", "STUDIO_ONLY=1\n"}, {"stderr", ""}};
        // Standard input is closed: a reader ends instead of waiting.
        QTest::newRow("stdin reader ends") << "/bin/cat" << QStringList{} << -1 << QVariantMap{} << true << ""
                                           << QVariantMap{{"status", 0}, {"stdout", ""}, {"stderr", ""}};
        // The shell sends the signal to itself. A program ended by a fault has an "error" and no
        // "status".
        QTest::newRow("fault") << sh << QStringList{"-c", "kill -SEGV $$"} << -1 << QVariantMap{} << true << ""
                               << QVariantMap{{"error", "fault"}, {"stdout", ""}, {"stderr", ""}};
    }
    void spawnRuns()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, timeout);
        QFETCH(QVariantMap, environment);
        QFETCH(bool, inherit);
        QFETCH(QString, encoding);
        QElapsedTimer clock;
        clock.start();
        const QVariantMap result =
            windowObject()->spawn(program, arguments, QString(), timeout, environment, inherit, encoding);
        QTEST(result, "expected");
        // The sleeping rows would take 30 seconds if the limit did not end the program, so this
        // bound catches a spawn that gives the right answer but waits for the child.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    // A stop request of the running script ends a program that never ends.
    void spawnEndedByStopRequest()
    {
        StudioScriptSystem *system = scriptSystem();
        // enter() and leave() form a pair around the direct call to spawn, which stands in for a
        // script that is running.
        system->enter(1);
        // Fires while spawn is still waiting, which works only if spawn lets events run meanwhile.
        // No time limit is passed, yet the result is the same "timeout" that a limit gives.
        QTimer::singleShot(300, system, &StudioScriptSystem::requestStop);
        QElapsedTimer clock;
        clock.start();
        const QVariantMap result = windowObject()->spawn(QStringLiteral("/bin/sleep"), {QStringLiteral("60")}, {});
        // Called before the checks, because a failing QCOMPARE returns from the slot and would
        // leave the script system entered.
        system->leave();
        QCOMPARE(result.value("error").toString(), QStringLiteral("timeout"));
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    }

    // ---- process and widget objects

    void processObjectLines()
    {
        // Before any start the object answers like a process that has ended well: not running,
        // nothing to wait for, exit code 0. HOME is not taken from the test's own environment, so
        // the fallback "none" is returned.
        JavaScriptProcessObject process(nullptr, false);
        QVERIFY(!process.isRunning());
        QVERIFY(process.waitForFinished(0));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.normalExit());
        QCOMPARE(process.getEnvironmentVariable(QStringLiteral("HOME"), QStringLiteral("none")),
                 QStringLiteral("none"));
        QSignalSpy finished(&process, &JavaScriptProcessObject::finished);
        // The shell first waits at `read`, so it cannot finish before the line written below has
        // reached it. It then writes "one" ended by CR LF, "two" ended by LF, and "tail" to the
        // error output with no line end.
        QVERIFY(process.start(QStringLiteral("/bin/sh"),
                              {QStringLiteral("-c"), QStringLiteral("read line; printf 'one\\r\\n%s\\n' \"$line\"; "
                                                                    "printf 'tail' >&2; exit 4")}));
        process.writeStandardInput(QStringLiteral("two\n"));
        QVERIFY(process.waitForFinished(10000));
        // The signal may already have come during waitForFinished(). In that case wait() sees no
        // further one and answers false, and the count decides.
        QVERIFY(finished.wait(1000) || finished.size() == 1);
        QVERIFY(process.canReadStandardOutputLine());
        // Only the LF is taken off the end, and the CR stays. When no lines are left, a read
        // answers an empty string.
        QCOMPARE(process.readStandardOutputLine(), QStringLiteral("one\r"));
        QCOMPARE(process.readStandardOutputLine(), QStringLiteral("two"));
        QCOMPARE(process.readStandardOutputLine(), QString());
        // An unfinished line does not count as a line that can be read, yet reading does return
        // it. A page that loops on canRead... alone would miss such an ending.
        QVERIFY(!process.canReadStandardErrorLine());
        QCOMPARE(process.readStandardErrorLine(), QStringLiteral("tail"));
        QCOMPARE(process.exitCode(), 4);
        QVERIFY(!process.isRunning());
        // Either answer is accepted for a program that is not there: start() may say no, or the
        // process must be over at once. What may not happen is an object that goes on reporting a
        // running process.
        QVERIFY(!process.start(QStringLiteral("/nonexistent/program")) || !process.waitForFinished(0) ||
                !process.isRunning());
    }

    void processObjectEnvironment()
    {
        JavaScriptProcessObject process(nullptr, false);
        // Set before start(). The output of `env` must be this one line, so nothing of the test's
        // own environment is passed on.
        process.setEnvironmentVariable(QStringLiteral("STUDIO_ONLY"), QStringLiteral("2"));
        QVERIFY(process.start(QStringLiteral("/usr/bin/env")));
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.readStandardOutput(), QStringLiteral("STUDIO_ONLY=2\n"));
    }

    // Pages add objects only while their address is trusted; the window's
    // own object (no page) adds none.
    void pageObjects_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("added");
        QTest::newRow("file outside the installation") << QUrl::fromLocalFile(QStringLiteral("/tmp/page.html"))
                                                       << false;
        QTest::newRow("http") << QUrl(QStringLiteral("http://127.0.0.1:8080/page.html")) << false;
        QTest::newRow("IDE resource") << QUrl(QStringLiteral("qrc:/page.html")) << true;
    }
    void pageObjects()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, added);
        RecordingView view(url);
        // The view is both the page and the parent, so the studio object is deleted with it at the
        // end of the slot.
        auto *studio = qobject_cast<JavaScriptStudioObject *>(m_window->createStudioScriptObject(&view));
        QVERIFY(studio);
        studio->createProcessObject(QStringLiteral("runner"));
        // ":window:" resolves to the view itself, which is a top-level widget here; the visibility
        // checks below depend on that. The answer is false when the page's address does not
        // qualify, while an unknown widget name gives false on any page.
        QCOMPARE(studio->createWidgetObject(QStringLiteral("self"), QStringLiteral(":window:")), added);
        QCOMPARE(studio->createWidgetObject(QStringLiteral("none"), QStringLiteral("NoSuchWidgetName")), false);
        // createProcessObject has no answer that is looked at here, so its effect is read from the
        // objects the view received and from processObjects().
        QCOMPARE(view.added.keys(), added ? (QStringList{"runner", "self"}) : QStringList());
        QCOMPARE(studio->processObjects().size(), added ? 1 : 0);
        if (!added)
            return;
        auto *watcher = qobject_cast<JavaScriptWidgetObject *>(view.added.value(QStringLiteral("self")));
        QVERIFY(watcher);
        QSignalSpy changes(watcher, &JavaScriptWidgetObject::visibilityChanged);
        // Showing and hiding the view must each give one visibilityChanged, so 2 in all.
        view.show();
        QVERIFY(watcher->isVisible());
        view.hide();
        QCOMPARE(changes.size(), 2);
        QVERIFY(!watcher->isVisible());
    }

    void windowObjectAddsNothing()
    {
        JavaScriptStudioObject *studio = windowObject();
        studio->createProcessObject(QStringLiteral("runner"), true);
        // The object that belongs to the window and not to a page has nowhere to add a process
        // object, so the call has to leave the list empty.
        QVERIFY(studio->processObjects().isEmpty());
        QVERIFY(!studio->createWidgetObject(QStringLiteral("self"), QStringLiteral(":window:")));
    }

    // Once its widget is gone the widget object answers not visible.
    void widgetObjectOutlivesWidget()
    {
        auto widget = std::make_unique<QWidget>();
        widget->show();
        // The watcher gets the widget without owning it, and the reset below destroys the widget
        // first. Asking afterwards must not touch the deleted widget.
        JavaScriptWidgetObject watcher(widget.get(), nullptr);
        QVERIFY(watcher.isVisible());
        widget.reset();
        QVERIFY(!watcher.isVisible());
    }

    // ---- the product window's object

    void factoryAnswersProductClass()
    {
        // A plain QObject that is no page is accepted as a parent, and it deletes the made object
        // at the end of the slot.
        QObject parent;
        QObject *made = m_window->createStudioScriptObject(&parent);
        QVERIFY(qobject_cast<LumoraJavaScriptStudioObject *>(made));
        QCOMPARE(made->parent(), &parent);
        QVERIFY(qobject_cast<LumoraJavaScriptStudioObject *>(windowObject()));
    }

    void debugTerminalTextReachesEveryObject()
    {
        QVERIFY(lumoraWindow);
        DebugTerminalWidget *terminal = lumoraWindow->debugTerminal();
        QVERIFY(terminal);
        RecordingView view(QUrl(QStringLiteral("qrc:/page.html")));
        QObject *pageObject = m_window->createStudioScriptObject(&view);
        // The string form of the signal is needed because the factory's result is held as a plain
        // QObject pointer. A page's object and the window's own are both listening at this point.
        QSignalSpy fromPage(pageObject, SIGNAL(debugTerminalTextAppended(QString)));
        QSignalSpy fromWindow(windowObject(), &JavaScriptStudioObject::debugTerminalTextAppended);
        // One piece of text gives one signal at each object, with the line end still in it.
        terminal->appendText(QStringLiteral("target says hi\n"));
        QCOMPARE(fromPage.size(), 1);
        QCOMPARE(fromWindow.size(), 1);
        QCOMPARE(fromPage.first().value(0).toString(), QStringLiteral("target says hi\n"));
        QCOMPARE(fromWindow.first().value(0).toString(), QStringLiteral("target says hi\n"));
    }

    // The user's way in: the JavaScript console of the real window.
    void consoleScriptReachesStudio()
    {
        QAction *show = commandTable->findCommand(QStringLiteral("ShowJavaScriptConsole"));
        QVERIFY(show);
        show->trigger();
        JavaScriptConsole *console = javaScriptConsole();
        QVERIFY(console);
        // An empty device name gives "device[]", and typeof adds "function", so one text shows
        // both that a method can be called and that another one can be reached. The check looks
        // for it within the console's whole text.
        console->process(QStringLiteral("'device[' + studio.getCurrentDeviceName() + ']' + typeof studio.getRecentFiles"));
        QVERIFY2(console->text().contains(QStringLiteral("device[]function")), qPrintable(console->text()));
        // The console's studio is the window's product object: the records
        // and the terminal's text come from it.
        JavaScriptStudioObject *studio = windowObject();
        QVERIFY(qobject_cast<LumoraJavaScriptStudioObject *>(studio));
        // The record has no title of its own, and the answer still says "console.c", taken from
        // the path. It is the newest in the history by now, so asking for one record returns it.
        Bookmark record(QStringLiteral("/work/c/console.c"), -1, -1, QString(), 0, 0, 0, QString(), 0);
        fileHistory->add(record);
        QCOMPARE(studio->getRecentFiles(1).value(0).toMap().value("title").toString(), QStringLiteral("console.c"));
        QSignalSpy text(studio, &JavaScriptStudioObject::debugTerminalTextAppended);
        lumoraWindow->debugTerminal()->appendText(QStringLiteral("console run\n"));
        QCOMPARE(text.size(), 1);
        // Goes the full round: the console runs the script, the studio object passes the text on,
        // and the text shows up in the same console.
        console->process(QStringLiteral("studio.outputToScriptConsole('written by studio')"));
        QVERIFY2(console->text().contains(QStringLiteral("written by studio")), qPrintable(console->text()));
    }
};

TESSARY_GUI_TEST_MAIN(TestStudioObject)
#include "tst_studioobject.moc"
