// The main window as the script class "Studio", the objects it puts into
// every script context, and the script files it runs.

#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioscriptsystem.h"
#include "support/hexception.h"
#include "support/path.h"
#include "tests/guitest.h"
#include "tests/mainwindow/reactionwindow.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/project/installationtree.h"
#include "tests/script/evaltestutil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// A context filled by the window, as its script system fills one.
std::unique_ptr<ESContext> windowContext(StudioWindow &window)
{
    // The caller owns the context. The tests declare the window before it, so on leaving the scope
    // the context goes first, while the window whose objects it holds still exists.
    std::unique_ptr<ESContext> context(ESContext::create());
    window.addScriptObjects(context.get());
    return context;
}

// The text an evaluation ends with: its value, or the text of the error a
// host method raised.
QString outcome(ESContext *context, const QString &script)
{
    // Value and error share one returned text. A script's own string comes back in quotes, as in
    // "\"function\"", so it can't be mistaken for the unquoted "error: " prefix. Only HException
    // is turned into text; another exception passes on to the test.
    try {
        return evaluateText(context, script);
    } catch (const HException &error) {
        return QStringLiteral("error: ") + error.text();
    }
}

// A script system that records what it is asked to run.
class RecordingScripts : public QObject, public StudioScriptRunner
{
public:
    // Registered by plain pointer, so the object must exist before the window runs a script.
    RecordingScripts() { LaterObjects::instance().registerObject(QStringLiteral("StudioScriptSystem"), this); }
    ~RecordingScripts() override
    {
        // Clears the entry, so that no pointer to the destroyed recorder stays registered for the
        // tests that follow.
        LaterObjects::instance().registerObject(QStringLiteral("StudioScriptSystem"), nullptr);
    }
    int evaluateText(const QString &text, int option, const QString &fileName, const QString &second,
                     const QString &third) override
    {
        // The option is kept as text so that a run is one list of five strings, which a single
        // QCOMPARE can check against the expected call.
        runs.append(QStringList{text, QString::number(option), fileName, second, third});
        return 0;
    }
    bool isRunning() const override { return false; }
    void requestStop() override {}
    bool stopRequested() const override { return false; }

    QList<QStringList> runs;
};

// Delay's waits, recorded instead of slept while the object lives.
class RecordedSleeps
{
public:
    RecordedSleeps()
    {
        // The sleeper holds `this`, so the object has to stay where it is and outlive the scripts
        // it records. The destructor takes the sleeper away again before the list goes.
        StudioScriptClass::setSleeper([this](quint64 microseconds) { waits.append(microseconds); });
    }
    ~RecordedSleeps() { StudioScriptClass::setSleeper(nullptr); }
    QList<quint64> waits;
};

} // namespace

// Each test builds its own StudioSettings before its window and a fresh context after it, so a
// global that one script sets can't reach another test.
class TestScriptObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The microseconds Delay waits: the count as a 32-bit integer times 1000,
    // never negative and never wrapped.
    void delayWaits_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<quint64>("microseconds");
        QTest::newRow("a quarter of a second") << "Studio.Delay(250)" << quint64(250000);
        // The cut comes before the multiplication: 2.9 becomes 2 and then 2000, not 2900.
        QTest::newRow("a fraction is cut off") << "Studio.Delay(2.9)" << quint64(2000);
        QTest::newRow("a negative count") << "Studio.Delay(-1)" << quint64(0);
        // A text that is no number converts to NaN, which as a 32-bit integer is 0. The missing
        // argument of the next row is undefined and takes the same path.
        QTest::newRow("a text that is no number") << "Studio.Delay('x')" << quint64(0);
        QTest::newRow("no count") << "Studio.Delay()" << quint64(0);
        // The smallest count whose product passes 32 bits: 4294967 * 1000 still fits below
        // 4294967296, while 4294968000 would wrap to 704. The product therefore has to be formed
        // in 64 bits.
        QTest::newRow("past 32 bits of microseconds") << "Studio.Delay(4294968)" << quint64(4294968000);
        // 2^31 - 1 milliseconds are almost 25 days, which can be tested only because the wait is
        // recorded and not slept.
        QTest::newRow("the largest count") << "Studio.Delay(2147483647)" << quint64(2147483647000);
        // 4294967297 is 2^32 + 1, which leaves 1 as a 32-bit integer, hence one millisecond. The
        // wrap is in the count, not in the product.
        QTest::newRow("a count that wraps as a 32-bit integer") << "Studio.Delay(4294967297)" << quint64(1000);
    }
    void delayWaits()
    {
        QFETCH(QString, script);
        StudioSettings settings;
        ReactionWindow window;
        auto context = windowContext(window);
        RecordedSleeps sleeps;
        QCOMPARE(outcome(context.get(), script), QStringLiteral("undefined"));
        QFETCH(quint64, microseconds);
        // Exactly one wait is expected, also where the count comes to nothing: such a row records
        // a 0 and does not leave the list empty.
        QCOMPARE(sleeps.waits, QList<quint64>{microseconds});
    }

    // The real wait: the script goes on after the delay, and at once for a
    // negative or non-numeric count.
    void delaySleeps_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("atLeast");
        QTest::addColumn<int>("below");
        // The closing 1 is the script's value and shows that it went on after the delay. The lower
        // bound is the strict one; the upper bound leaves room for a slow machine.
        QTest::newRow("250 ms") << "Studio.Delay(250); 1" << 250 << 5000;
        QTest::newRow("a negative count") << "Studio.Delay(-1); 1" << 0 << 1000;
        QTest::newRow("a text") << "Studio.Delay(\"x\"); 1" << 0 << 1000;
    }
    void delaySleeps()
    {
        QFETCH(QString, script);
        QFETCH(int, atLeast);
        QFETCH(int, below);
        StudioSettings settings;
        ReactionWindow window;
        auto context = windowContext(window);
        QElapsedTimer clock;
        // Started only now, so that building the window and the context doesn't count towards the
        // delay.
        clock.start();
        QCOMPARE(outcome(context.get(), script), QStringLiteral("1"));
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= atLeast, qPrintable(QString::number(elapsed)));
        QVERIFY2(elapsed < below, qPrintable(QString::number(elapsed)));
    }

    void setError_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("result");
        QTest::newRow("a text") << "Studio.SetError('boom'); 1" << "error: boom";
        QTest::newRow("a number, in decimal") << "Studio.SetError(255); 1" << "error: 255";
        // The error leaves the function and the script as well: the closing 2 is never the result.
        QTest::newRow("in a function") << "function f() { Studio.SetError('deep'); } f(); 2" << "error: deep";
        // The sum runs from the left, so the text "function" takes up both lengths as digits:
        // "function" + 1 + 1 gives "function11".
        QTest::newRow("the methods take one argument")
            << "typeof Studio.SetError + Studio.SetError.length + Studio.Delay.length" << "\"function11\"";
    }
    void setError()
    {
        QFETCH(QString, script);
        StudioSettings settings;
        ReactionWindow window;
        auto context = windowContext(window);
        QTEST(outcome(context.get(), script), "result");
    }

    // The "studio" class is made by the first context and shared; every
    // context has its own "Studio" and "studio" objects.
    void contextsShareTheStudioClass()
    {
        StudioSettings settings;
        ReactionWindow window;
        // Must be set before the first context is filled, as that is when the class is made.
        window.makesStudioObject = true;
        auto first = windowContext(window);
        auto second = windowContext(window);
        QCOMPARE(window.studioObjectsMade, 1);
        ESClass *studioClass = window.scriptObjects().studioObjectClass();
        QVERIFY(studioClass);
        ESObject *firstStudio = globalObjectNamed(first.get(), "studio");
        ESObject *secondStudio = globalObjectNamed(second.get(), "studio");
        QVERIFY(firstStudio && secondStudio);
        QCOMPARE(firstStudio->objectClass, studioClass);
        QCOMPARE(secondStudio->objectClass, studioClass);
        ESObject *firstWindow = globalObjectNamed(first.get(), "Studio");
        ESObject *secondWindow = globalObjectNamed(second.get(), "Studio");
        QVERIFY(firstWindow && secondWindow && firstWindow != secondWindow);
        QCOMPARE(evaluateText(second.get(), QStringLiteral("typeof Studio.Delay")), QStringLiteral("\"function\""));
    }

    // Without the product layer's object there is no "studio" object.
    void noStudioObjectWithoutItsClass()
    {
        StudioSettings settings;
        ReactionWindow window;
        auto context = windowContext(window);
        // typeof gives "undefined" for a name that was never declared, where reading the name
        // itself would raise an error.
        QCOMPARE(evaluateText(context.get(), QStringLiteral("typeof studio")), QStringLiteral("\"undefined\""));
        QCOMPARE(window.scriptObjects().studioObjectClass(), nullptr);
    }

    // The base window's object is the one its library registers.
    void studioObjectOfItsLibrary()
    {
        StudioSettings settings;
        QPointer<QObject> made;
        // The factory refers to the local `made`, so it has to be unregistered before this
        // function ends.
        LaterObjects::instance().registerFactory(QStringLiteral("JavaScriptStudioObject"), [&made](QObject *parent) {
            made = new QObject(parent);
            return made.data();
        });
        {
            ReactionWindow window;
            auto context = windowContext(window);
            LaterObjects::instance().unregisterFactory(QStringLiteral("JavaScriptStudioObject"));
            QCOMPARE(evaluateText(context.get(), QStringLiteral("typeof studio")), QStringLiteral("\"object\""));
            QVERIFY(made);
            QCOMPARE(made->parent(), static_cast<QObject *>(&window));
        }
        // The window was the object's parent and deleted it on leaving the block, which set the
        // QPointer to null.
        QVERIFY(!made);
    }

    // load looks in the installation directory too.
    void loadFindsInstallationScripts()
    {
        InstallationTree installation;
        QVERIFY(installation.isValid());
        QFile library(installation.root() + QStringLiteral("/library.js"));
        QVERIFY(library.open(QIODevice::WriteOnly));
        library.write("var fromInstallation = 7;\n");
        // Closing writes out the buffered text, without which load could find an empty file.
        library.close();
        StudioSettings settings;
        ReactionWindow window;
        auto context = windowContext(window);
        // The 42 needs the 7 from the file, so load must run it in the calling script's global
        // scope.
        QCOMPARE(evaluateText(context.get(), QStringLiteral("load('library.js'); fromInstallation * 6")),
                 QStringLiteral("42"));
    }

    void runScript_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("runs");
        QTest::newRow("a JavaScript file") << "/scripts/x.js" << true;
        QTest::newRow("a Forth-named file goes to the same system") << "/scripts/x.fs" << true;
        // The suffix is compared with regard to case, so "JS" is refused although "js" runs.
        QTest::newRow("an upper-case suffix") << "/scripts/a.JS" << false;
        QTest::newRow("another kind of file") << "/scripts/x.txt" << false;
        QTest::newRow("a name without suffix") << "/scripts/js" << false;
    }
    void runScript()
    {
        QFETCH(QString, file);
        QFETCH(bool, runs);
        StudioSettings settings;
        RecordingScripts scripts;
        ReactionWindow window;
        QSignalSpy messages(&window, &StudioWindow::message);
        window.runScript(Path(file), QStringLiteral("Studio.Delay(0);"));
        QList<QStringList> expectedRuns;
        if (runs)
            expectedRuns.append(QStringList{QStringLiteral("Studio.Delay(0);"), QStringLiteral("1"), file, QString(),
                                            QString()});
        QCOMPARE(scripts.runs, expectedRuns);
        QCOMPARE(messages.count(), runs ? 0 : 1);
        // A refused file reaches no script system; the window's single message is the only sign of
        // it.
        if (!runs)
            QCOMPARE(messages.first().first().toString(), QStringLiteral("No script engine registered for this file"));
    }

    // The window's own script system runs a script file's text and keeps
    // its context between runs.
    void ownScriptSystem()
    {
        StudioSettings settings;
        ReactionWindow window;
        QVERIFY(window.runScriptText(QStringLiteral("var kept = 5;")));
        auto *scripts = dynamic_cast<StudioWindowScripts *>(window.scriptRunner());
        QVERIFY(scripts);
        // 5 + "object" gives "5object": one value shows both that the variable outlived its run
        // and that the context has the Studio object.
        QCOMPARE(evaluateText(scripts->context(), QStringLiteral("kept + typeof Studio")),
                 QStringLiteral("\"5object\""));
    }
};

TESSARY_GUI_TEST_MAIN(TestScriptObject)
#include "tst_scriptobject.moc"
