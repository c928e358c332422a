// Loading, closing and reloading solutions in the main window, with their
// session files.

#include "editor/core/codeedit.h"
#include "help/historymanager.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/windowgroup.h"
#include "framework/documents/sessionobject.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "framework/startup/sessionfile.h"
#include "mainwindow/studiowindow/studiobuildlogs.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studioprojectexplorer.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "projectexplorer/window/projectexplorerhost.h"
#include "support/gui/guihost.h"
#include "support/hexception.h"
#include "support/productidentity.h"
#include "tests/mainwindow/solutiontest.h"
#include "tests/testrequire.h"
#include "target/studiocancelexception.h"
#include "widgets/actions/studioaction.h"

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <new>

#include <sys/stat.h>
#include <stdexcept>

namespace {

// The dialog answers take plain button numbers, so the enumerators are converted once here.
constexpr int ok = int(StudioDialog::Ok);
constexpr int no = int(StudioDialog::No);
constexpr int retry = int(StudioDialog::Retry);
constexpr int ignore = int(StudioDialog::Ignore);
constexpr int cancel = int(StudioDialog::Cancel);

// Later tests expect these names: "App" in the label of the reload command and "Blink" as the
// active project. The file main.c is only listed; a test that needs it on disk writes it.
const QByteArray handMadeSolution = "<solution Name=\"App\">\n"
                                    "  <project Name=\"Blink\">\n"
                                    "    <configuration Name=\"Common\" />\n"
                                    "    <file file_name=\"main.c\" />\n"
                                    "  </project>\n"
                                    "</solution>\n";

// A session participant that keeps one attribute.
class RecordingParticipant : public SessionObject
{
public:
    // Clearing on reset means that a value found after a load came from the session file.
    void resetSessionState() override { value.clear(); }
    void saveSessionState(QDomDocument &, QDomElement &element, const QString &) override
    {
        // Writes a constant and not the current value, so a session file can be made before
        // anything was restored.
        element.setAttribute(QStringLiteral("value"), QStringLiteral("kept"));
    }
    void restoreSessionState(QDomDocument &, QDomElement &element, const QString &) override
    {
        value = element.attribute(QStringLiteral("value"));
    }
    QString value;
};

// The script system as the window asks it: running or not.
class FakeScriptSystem : public QObject
{
    Q_OBJECT
public:
    // Invokable, so that it can be called by name through the meta-object on a plain QObject
    // pointer, without this class being known.
    Q_INVOKABLE bool isRunning() const { return running; }
    bool running = false;
};

// A script system registered while the object lives.
class ScriptState
{
public:
    explicit ScriptState(bool running)
    {
        m_scripts.running = running;
        LaterObjects::instance().registerObject(QStringLiteral("StudioScriptSystem"), &m_scripts);
    }
    // The destructor's body runs before the members are destroyed, so the registry lets go of
    // m_scripts while it still exists.
    ~ScriptState() { LaterObjects::instance().registerObject(QStringLiteral("StudioScriptSystem"), nullptr); }

private:
    FakeScriptSystem m_scripts;
};

// A Project window that records the project a session restored.
class RestoringProjectWindow : public TestProjectWindow
{
public:
    // Records the call in place of carrying it out. Project "Blink" with configuration "Release"
    // is kept as "Blink|Release", and a call made twice shows as two entries.
    void selectActiveProject(const QString &project, const QString &configuration) override
    {
        selected.append(project + QLatin1Char('|') + configuration);
    }
    QStringList selected;
};

// Groups and entries of the build log, depth first.
void collectLogTexts(const std::vector<std::unique_ptr<BuildLogEntry>> &entries, QStringList &texts)
{
    // A group's own text comes before those of its children. Texts are appended, so the caller
    // passes an empty list to see only this log.
    for (const auto &entry : entries) {
        texts.append(entry->messageText());
        collectLogTexts(entry->children(), texts);
    }
}

// A solution of two projects, Debug and Release, as a converted uVision
// project has one per target: each Common configuration with the
// attributes, then the children.
QByteArray twoTargetSolution(const QByteArray &commonAttributes, const QByteArray &children)
{
    // Both arguments are pasted in as they are: the attributes must begin with a space, and the
    // children bring their own indentation and line ends.
    QByteArray body = "<solution Name=\"App\">\n";
    for (const char *project : {"Debug", "Release"}) {
        body += QByteArray("  <project Name=\"") + project + "\">\n    <configuration Name=\"Common\"" + commonAttributes
                + " />\n" + children + "  </project>\n";
    }
    return body + "</solution>\n";
}

// Reduces the recorded states to the changes between them. Idle, Idle, StateNotSet, Building,
// Building, Idle becomes Idle, Building, Idle; a StateNotSet between two equal states does not
// split them.
QList<int> distinctStates(const QList<int> &states)
{
    QList<int> distinct;
    for (int state : states) {
        if (state != StudioWindow::StateNotSet && (distinct.isEmpty() || distinct.last() != state))
            distinct.append(state);
    }
    return distinct;
}

// Compares the whole path text, so the caller must pass the path in the form in which it was
// opened.
bool historyHolds(const QString &url)
{
    const QList<Bookmark> entries = projectHistory->items({}, -1);
    return std::any_of(entries.cbegin(), entries.cend(), [&url](const Bookmark &entry) { return entry.url() == url; });
}

// A solution file in the directory; the empty text when it cannot be made.
QString handMade(const QTemporaryDir &directory, const QString &name = QStringLiteral("app.kwp"))
{
    const QString path = directory.filePath(name);
    return writeSolutionFile(path, handMadeSolution) ? path : QString();
}

// The example workspace converted to a solution by the built converter;
// the empty text when that fails.
QString convertedExample(const QTemporaryDir &directory)
{
    // Works on a copy, because the converter writes its result beside its input and the source
    // tree must stay as it is.
    if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-R"), QStringLiteral(TESSARY_SOURCE_DIR "/examples/uvision"),
                                                 directory.path()})
        != 0)
        return QString();
    QProcess converter;
    // The converter gets a relative path, which is resolved in this directory.
    converter.setWorkingDirectory(directory.path());
    converter.start(QStringLiteral(WSCONVERT_PATH),
                    {QStringLiteral("uvision2kwp"), QStringLiteral("uvision/Blinky/Blinky.uvprojx")});
    // A timeout, a crash and an error code all give the empty text, which the caller checks before
    // it opens anything.
    if (!converter.waitForFinished(60000) || converter.exitStatus() != QProcess::NormalExit || converter.exitCode() != 0)
        return QString();
    return directory.filePath(QStringLiteral("uvision/Blinky/Blinky.kwp"));
}

} // namespace

// Each test drives a SolutionWindow, whose system object stands in for the one that holds the
// project tree. DialogAnswers holds the replies for the dialogs a step may raise, used in order; a
// dialog beyond them is counted as unexpected, so an empty list asserts that nothing is asked.
class TestSolution : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadRunsItsSteps_data()
    {
        QTest::addColumn<bool>("converted");
        QTest::newRow("hand-made") << false;
        QTest::newRow("converted example") << true;
    }

    // Follows one load from start to end: the states the window passes through, the log, the
    // history, the session and the focus.
    void loadRunsItsSteps()
    {
        QFETCH(bool, converted);
        QTemporaryDir directory;
        const QString path = converted ? convertedExample(directory) : handMade(directory);
        QVERIFY(!path.isEmpty());
        SolutionWindow fixture;
        StudioWindow &window = fixture.window;
        // The load reports to the window's main build log.
        BuildLogModel *log = registeredBuildLogModel();
        QVERIFY(log);
        RecordingParticipant participant;
        // Registered before the session file is written, since the file is made from the host's
        // list of participants. It stays registered, so the load below finds it and restores its
        // value.
        guiHost()->addSessionObject(QStringLiteral("Recording"), &participant);
        // The session of an earlier run, where the path rule finds it.
        QVERIFY(writeSessionFile(guiHost()->sessionObjects(), path.chopped(4) + QStringLiteral(".kws")));
        window.show();
        // The focus check at the end can only hold in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *page = new QLineEdit;
        window.mainWindowGroup()->addWidget(page, PageActiveWithFocus);
        fixture.window.setState(StudioWindow::Idle);
        // Forgets the states set while the window was prepared, so that the list holds only what
        // the load causes.
        fixture.window.states.clear();
        QSignalSpy loaded(&fixture.solution(), &StudioSolution::solutionLoaded);
        // Loading a sound solution must raise no dialog.
        DialogAnswers none({});

        fixture.solution().openSolution(path, true);

        QCOMPARE(none.unexpected, 0);
        // Closing the empty window re-applies idle, then the load builds.
        QCOMPARE(distinctStates(fixture.window.states),
                 (QList<int>{StudioWindow::Idle, StudioWindow::Building, StudioWindow::Idle}));
        QStringList texts;
        collectLogTexts(log->topLevel(), texts);
        for (const char *group : {"Restoring state from previous session", "Preparing to load data",
                                  "Loading session data from file"})
            QVERIFY2(texts.contains(QLatin1String(group)), group);
        QVERIFY(texts.contains(QString::fromLatin1(ideFamilyName()) + QStringLiteral(" is ready to use")));
        const QList<Bookmark> history = projectHistory->items({}, -1);
        // One entry exactly: the load adds the solution once, and no earlier test's solutions are
        // left in the history.
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().url(), path);
        QCOMPARE(history.first().title(), fixture.system.elementName(fixture.system.solution()));
        // The participant starts out empty and writes "kept" only to the file, so this value has
        // made the whole way through the session file.
        QCOMPARE(participant.value, QStringLiteral("kept"));
        QCOMPARE(window.perspective(), QStringLiteral("Standard"));
        QCOMPARE(window.solutionFileName(), path);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().value<Path>(), Path(path));
        QCOMPARE(fixture.window.afterLoads, QStringList{path});
        // Polled, since the focus may return to the page only once the event loop has run.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page));

        // The host holds a plain pointer to a local object, which must be taken out before the
        // object goes out of scope.
        guiHost()->removeSessionObject(&participant);
    }

    void missingFileKeepsTheOpenSolution()
    {
        QTemporaryDir directory;
        const QString path = handMade(directory);
        const QString missing = directory.filePath(QStringLiteral("gone.kwp"));
        SolutionWindow fixture;
        fixture.solution().openSolution(path, true);
        QCOMPARE(fixture.window.solutionFileName(), path);
        // Puts the missing file into the history, so that its absence below shows that the failed
        // load removed it.
        Bookmark stale(missing, -1, -1, QStringLiteral("gone"), 0, 0, 0, QString(), 0);
        projectHistory->add(stale);

        DialogAnswers answers({{ok}});
        // The file has to be found unreadable before the open solution is closed; with the order
        // reversed, the user would be left with neither.
        fixture.solution().openSolution(missing, true);

        QCOMPARE(answers.answered.size(), 1);
        QCOMPARE(answers.answered.first().heading, QStringLiteral("Can't load project file"));
        QCOMPARE(answers.answered.first().text, QStringLiteral("The project file '%1' cannot be read.").arg(missing));
        QCOMPARE(fixture.window.solutionFileName(), path);
        QVERIFY(fixture.system.solution());
        // Only the first load is listed, so the failed one did not run the steps that follow a
        // load.
        QCOMPARE(fixture.window.afterLoads, QStringList{path});
        QVERIFY(!historyHolds(missing));
        QVERIFY(historyHolds(path));
    }

    // A solution whose files are not all on disk loads all the same; one
    // row of the log names the missing ones once each (a file of two
    // projects too), relative to the solution, the first 20 and a count of
    // the rest; a solution whose files are there gets no such row.
    void missingFilesAreNamedInOneRow_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QString>("row");
        QTest::newRow("all there") << QStringList{QStringLiteral("src/main.c")}
                                   << QStringList{QStringLiteral("src/main.c")} << QString();
        QTest::newRow("one of two") << QStringList{QStringLiteral("src/main.c"), QStringLiteral("src/led.c")}
                                    << QStringList{QStringLiteral("src/main.c")}
                                    << QStringLiteral("Files of the solution not found: src/led.c");
        // The files are f0.c to f24.c, of which f0.c to f19.c are named and the last five only
        // counted, giving " and 5 more".
        QStringList many;
        for (int i = 0; i < 25; ++i)
            many << QStringLiteral("f%1.c").arg(i);
        QTest::newRow("25 missing") << many << QStringList()
                                    << QStringLiteral("Files of the solution not found: ")
                                           + many.mid(0, 20).join(QStringLiteral(", ")) + QStringLiteral(" and 5 more");
    }
    void missingFilesAreNamedInOneRow()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, written);
        QFETCH(QString, row);
        QTemporaryDir directory;
        for (const QString &file : written) {
            // A listed file may lie in a folder such as src, which must exist before the file can
            // be written.
            QVERIFY(QDir().mkpath(QFileInfo(directory.filePath(file)).path()));
            QFile source(directory.filePath(file));
            QVERIFY(source.open(QIODevice::WriteOnly));
        }
        // Two projects list every file.
        QByteArray children;
        for (const QString &file : files)
            children += "    <file file_name=\"" + file.toUtf8() + "\" />\n";
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        QVERIFY(writeSolutionFile(path, twoTargetSolution(QByteArray(), children)));
        SolutionWindow fixture;
        DialogAnswers none({});

        fixture.solution().openSolution(path, true);

        QCOMPARE(none.unexpected, 0);
        QCOMPARE(fixture.window.solutionFileName(), path);
        QStringList texts;
        collectLogTexts(registeredBuildLogModel()->topLevel(), texts);
        const QStringList rows = texts.filter(QStringLiteral("Files of the solution not found"));
        // The whole list of matching rows is compared, so a second row fails the test as surely as
        // a wrong one.
        QCOMPARE(rows, row.isEmpty() ? QStringList() : QStringList{row});
        QVERIFY(texts.contains(QString::fromLatin1(ideFamilyName()) + QStringLiteral(" is ready to use")));
    }

    // A property groups file a project names that does not load (a link
    // to a device, a pipe, a folder, a file not there or not parsing) gave
    // its groups to nothing: one warning row among the load's names it,
    // relative to the solution, with why and the projects that name it; a
    // file that loads, or none named, gets no row. Nothing hangs or ends.
    void unloadedGroupFilesAreNamed_data()
    {
        QTest::addColumn<QString>("stands"); // what is at groups.xml
        QTest::addColumn<QString>("row");
        // Each row below fills in only the reason. Both project names are expected because
        // twoTargetSolution() gives both the same attribute.
        const QString row = QStringLiteral("Property groups file groups.xml of projects 'Debug', 'Release' %1; "
                                           "its groups are not used");
        // Reading /dev/zero never reaches an end, and opening a pipe for reading waits for a
        // writer. Both must be recognised by their file type before they are read, or the load
        // would hang.
        QTest::newRow("a link to /dev/zero") << "device link" << row.arg("cannot be read (not a regular file)");
        QTest::newRow("a pipe with no writer") << "pipe" << row.arg("cannot be read (not a regular file)");
        QTest::newRow("a folder") << "folder" << row.arg("cannot be read (not a regular file)");
        QTest::newRow("not there") << "nothing" << row.arg("cannot be read (No such file or directory)");
        QTest::newRow("not parsing") << "garbled"
                                     << row.arg("does not parse (line 1: tagName mismatch)");
        QTest::newRow("groups that load") << "groups" << QString();
        QTest::newRow("none named") << "unnamed" << QString();
    }

    void unloadedGroupFilesAreNamed()
    {
        QFETCH(QString, stands);
        QFETCH(QString, row);
        QTemporaryDir directory;
        const QString groups = directory.filePath(QStringLiteral("groups.xml"));
        // mkfifo() takes the file's name as bytes in the encoding of the file system; the same
        // bytes go into the solution's attribute below.
        const QByteArray name = QFile::encodeName(groups);
        // The stands "nothing" and "unnamed" match no branch: no file is made for either, and they
        // differ only in whether the solution names it.
        if (stands == QLatin1String("device link"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), groups));
        else if (stands == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (stands == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(groups));
        else if (stands == QLatin1String("garbled") || stands == QLatin1String("groups")) {
            QFile file(groups);
            const QByteArray text = stands == QLatin1String("garbled") ? "<groups><group name=\"a\"></groups>\n"
                                                                        : "<groups><group name=\"Target\"/></groups>\n";
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        }
        // Two projects name the same file.
        const QString path = directory.filePath(QStringLiteral("app.kwp"));
        // The solution names the file by its absolute path, while the expected row calls it just
        // groups.xml: the message shortens it.
        const QByteArray named = stands == QLatin1String("unnamed")
                                     ? QByteArray()
                                     : " property_groups_file_path=\"" + name + "\"";
        QVERIFY(writeSolutionFile(path, twoTargetSolution(named, QByteArray())));
        SolutionWindow fixture;
        DialogAnswers none({});

        fixture.solution().openSolution(path, true);

        QCOMPARE(none.unexpected, 0);
        QCOMPARE(fixture.window.solutionFileName(), path);
        const BuildLogModel *log = registeredBuildLogModel();
        QStringList texts;
        collectLogTexts(log->topLevel(), texts);
        // Case is ignored so that a differently written row about the same file is caught as well,
        // above all in the cases that expect none.
        const QStringList rows = texts.filter(QStringLiteral("property groups file"), Qt::CaseInsensitive);
        QCOMPARE(rows, row.isEmpty() ? QStringList() : QStringList{row});
        QVERIFY(texts.contains(QString::fromLatin1(ideFamilyName()) + QStringLiteral(" is ready to use")));
        // A warning row, counted as one.
        for (const auto &entry : log->topLevel()) {
            // The text alone would not show how the row is classed, so the entry's kind is
            // compared too.
            if (entry->messageText() == row)
                QCOMPARE(entry->kind(), BuildLogFlag::Warning);
        }
    }

    // A close the Project window asks for (the New Project wizard's
    // "Close"): a cancelled question keeps the solution quietly, a failure
    // of the IDE's own keeps it and is shown, and anything else (out of
    // memory, a fault) is no answer and goes on to the caller. Once nothing
    // throws, the solution closes.
    void closeRequestsCatchOnlyTheirOwnFailures_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<bool>("propagates");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cancelled") << 0 << false << "";
        QTest::newRow("failed") << 1 << false << "The solution could not be closed";
        QTest::newRow("out of memory") << 2 << true << "";
        QTest::newRow("a fault") << 3 << true << "";
    }

    // Numbers stand for the exceptions in the data rows because the exception types themselves
    // cannot be put in a column. The same numbers are reused for what reaches the caller.
    void closeRequestsCatchOnlyTheirOwnFailures()
    {
        QFETCH(int, thrown);
        QFETCH(bool, propagates);
        QFETCH(QString, shown);
        QTemporaryDir directory;
        const QString path = handMade(directory);
        SolutionWindow fixture;
        fixture.solution().openSolution(path, true);
        QVERIFY(fixture.system.solution());
        // Throws from inside the close, at the point where the project system is asked to do it.
        // The number is captured by value.
        fixture.system.onClose = [thrown] {
            switch (thrown) {
            case 0: throw StudioCancelException();
            case 1: throw HException("The solution could not be closed");
            case 2: throw std::bad_alloc();
            default: throw std::logic_error("a fault");
            }
        };
        ProjectExplorerHost *host = projectExplorerHost();
        QVERIFY(dynamic_cast<StudioProjectExplorer *>(host));

        // One answer is ready for the failure message. The rows that show nothing leave it unused,
        // which the size check below confirms.
        DialogAnswers answers({{int(QMessageBox::Ok)}});
        // -1 means that nothing reached the caller; 2 and 3 match the data row's number for the
        // same exception.
        int propagated = -1;
        try {
            // False tells the caller that the solution is still open. For the two propagating rows
            // the call throws, and the check is never made.
            QVERIFY(!host->requestCloseSolution(QStringLiteral("Close")));
        } catch (const std::bad_alloc &) {
            propagated = 2;
        } catch (const std::logic_error &) {
            propagated = 3;
        }
        QCOMPARE(propagated, propagates ? thrown : -1);
        QCOMPARE(answers.answered.size(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty())
            QCOMPARE(answers.answered.first().text, shown);
        // Holds for all four rows: a close that did not finish leaves the window with its
        // solution, whether or not the exception went on.
        QCOMPARE(fixture.window.solutionFileName(), path);

        // The same request now succeeds, so the interrupted attempt left nothing behind that
        // blocks a later close.
        QVERIFY(host->requestCloseSolution(QStringLiteral("Close")));
        QVERIFY(fixture.window.solutionFileName().isEmpty());
        QCOMPARE(answers.unexpected, 0);
    }

    void refusalsLeaveEverythingAsItWas_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("script");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("text");
        QTest::newRow("debugging") << int(StudioWindow::DebugStopped) << false << "Close"
                                   << "You cannot exit or close a solution while debugging.";
        QTest::newRow("running") << int(StudioWindow::DebugRunning) << false << "Close"
                                 << "You cannot exit or close a solution while debugging.";
        // The one row with "Exit", which shows that the dialog's heading follows the operation
        // passed in while the text stays the same.
        QTest::newRow("building") << int(StudioWindow::Building) << false << "Exit"
                                  << "You cannot exit or close a solution while building.";
        QTest::newRow("script") << int(StudioWindow::Idle) << true << "Close"
                                << "You cannot exit or close a solution while a script is running.";
    }

    // A refusal has to come before any step of the close. The checks at the end look for traces of
    // such steps: a cleared file name, a closed solution, a disabled display or a session file.
    void refusalsLeaveEverythingAsItWas()
    {
        QFETCH(int, state);
        QFETCH(bool, script);
        QFETCH(QString, operation);
        QFETCH(QString, text);
        QTemporaryDir directory;
        const QString path = handMade(directory);
        SolutionWindow fixture;
        fixture.solution().openSolution(path, true);
        // Set up after the solution is open, as is the state below, so that neither can interfere
        // with the load. With false, the script system is registered but answers that it is not
        // running.
        ScriptState scripts(script);
        fixture.window.setState(state);

        DialogAnswers answers({{ok}});
        QVERIFY(!fixture.solution().tryCloseSolution(operation));

        QCOMPARE(answers.answered.size(), 1);
        QCOMPARE(answers.answered.first().heading, operation);
        QCOMPARE(answers.answered.first().text, text);
        QCOMPARE(fixture.window.solutionFileName(), path);
        QVERIFY(fixture.system.solution());
        QVERIFY(fixture.window.displayEnabled());
        // The session is written when a solution closes, so this file would show that the close
        // got further than the refusal.
        QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("app.kws"))));
    }

    // The untitled editor's own question comes first; the file editor is
    // then listed, and "&No" closes both without writing the file.
    void unsavedEditorsAreAskedAbout()
    {
        QTemporaryDir directory;
        const QString path = handMade(directory);
        const Path source = writeTestFile(directory, QStringLiteral("main.c"), "int main;\n");
        SolutionWindow fixture;
        fixture.solution().openSolution(path, true);
        CodeEdit *untitled = fixture.window.newTextEditor(QStringLiteral("Untitled%1.txt"));
        untitled->insertText(QStringLiteral("draft"));
        CodeEdit *file = fixture.window.openTextFile(source, 0);
        QVERIFY(file);
        file->insertText(QStringLiteral("changed "));
        // Only modified editors are asked about. Were either one unchanged, the answers below
        // would go to the wrong dialogs.
        QVERIFY(untitled->isModified() && file->isModified());

        // Used in order: "No" goes to the untitled editor's own question, then DontSave to the
        // dialog that lists the files.
        DialogAnswers answers({{no}, {int(StudioSaveFilesDialog::DontSave)}});
        QVERIFY(fixture.solution().tryCloseSolution(QStringLiteral("Close")));

        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.answered.size(), 2);
        QVERIFY2(answers.answered.at(0).heading.endsWith(QStringLiteral(" is modified")),
                 qPrintable(answers.answered.at(0).heading));
        // The list names only the file editor, as the untitled one was settled by the first
        // question.
        QCOMPARE(answers.answered.at(1).text, source.toString());
        // Polled, because the editors may be gone only after the event loop has run.
        QTRY_VERIFY(fixture.window.codeEditors().isEmpty());
        QFile written(source.toString());
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The text on disk is still the original without "changed ", so the edit was dropped and
        // not saved on the way.
        QCOMPARE(written.readAll(), QByteArray("int main;\n"));
        QVERIFY(fixture.window.solutionFileName().isEmpty());
    }

    void sessionPathRule_data()
    {
        QTest::addColumn<QString>("solution");
        QTest::addColumn<QString>("session");
        // Only the last suffix is replaced, so "c.d.kwp" keeps its inner dot. A name without a
        // directory gets "./" put in front.
        QTest::newRow("dotted name, relative") << "a/b/c.d.kwp" << "a/b/c.d.kws";
        QTest::newRow("plain name") << "app.kwp" << "./app.kws";
    }

    // The rule keeps a relative directory relative; every session file
    // written is well-formed XML.
    void sessionPathRule()
    {
        QFETCH(QString, solution);
        QFETCH(QString, session);
        QTemporaryDir directory;
        // The current directory belongs to the whole process, so it is remembered here and put
        // back before the last check.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(directory.path()));
        QVERIFY(QDir().mkpath(QFileInfo(solution).path()));
        QVERIFY(writeSolutionFile(solution, handMadeSolution));
        {
            // The inner block ends the window's life before the file is examined, so nothing the
            // fixture holds can still be writing it.
            SolutionWindow fixture;
            RecordingParticipant participant;
            guiHost()->addSessionObject(QStringLiteral("Recording"), &participant);
            fixture.solution().openSolution(solution, true);
            QCOMPARE(fixture.solution().sessionFilePath(), session);
            QVERIFY(fixture.solution().saveSession());
            guiHost()->removeSessionObject(&participant);
        }
        QVERIFY(QFileInfo::exists(session));
        const QString xmllint = testrequire::requireProgram(QStringLiteral("xmllint"), QStringLiteral("libxml2-utils"));
        // Without the program the check counts as passed here; whether a missing program is a
        // failure is left to requireProgram().
        const int wellFormed = xmllint.isEmpty() ? 0 : QProcess::execute(xmllint, {QStringLiteral("--noout"), session});
        // Comes before the comparison of the result, as a failed comparison returns at once and
        // would leave later tests in a directory about to be deleted.
        QVERIFY(QDir::setCurrent(previous));
        QCOMPARE(wellFormed, 0);
    }

    void sessionWriteFailure_data()
    {
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<bool>("closed");
        // Retry tries the write again, which fails again and brings a second dialog; ignore then
        // closes without a session file.
        QTest::newRow("retry, then ignore") << QList<int>{retry, ignore} << true;
        QTest::newRow("ignore") << QList<int>{ignore} << true;
        QTest::newRow("cancel") << QList<int>{cancel} << false;
        // -1 is no button: the dialog is dismissed, which must count as cancel and not as consent
        // to lose the session.
        QTest::newRow("escape") << QList<int>{-1} << false;
    }

    // The user decides whether a failed write stops the close. In each row window, project system
    // and perspective must agree on the outcome, and the display must be enabled again.
    void sessionWriteFailure()
    {
        QFETCH(QList<int>, buttons);
        QFETCH(bool, closed);
        QTemporaryDir directory;
        const QString path = handMade(directory);
        const QString session = directory.filePath(QStringLiteral("app.kws"));
        SolutionWindow fixture;
        fixture.solution().openSolution(path, true);
        // A directory where the session file would go: no write succeeds.
        QVERIFY(QDir().mkpath(session));
        QList<DialogAnswer> answers;
        for (int button : buttons)
            answers.append({button, QString()});
        DialogAnswers boxes(answers);

        fixture.solution().closeSolution();

        QCOMPARE(boxes.unexpected, 0);
        // Each button answers one dialog, so "retry, then ignore" must show exactly two, both with
        // the same heading and text.
        QCOMPARE(boxes.answered.size(), buttons.size());
        for (const AnsweredDialog &box : boxes.answered) {
            QCOMPARE(box.heading, QStringLiteral("Cannot save session file"));
            QCOMPARE(box.text, QStringLiteral("Cannot open %1 for writing.").arg(session));
        }
        // The two checks go together: a file name without a solution, or a solution without its
        // name, would be a close that stopped halfway.
        QCOMPARE(fixture.window.solutionFileName().isEmpty(), closed);
        QCOMPARE(fixture.system.solution() == nullptr, closed);
        QCOMPARE(fixture.window.perspective(), closed ? QStringLiteral("Welcome") : QStringLiteral("Standard"));
        QVERIFY(fixture.window.displayEnabled());
    }

    void readOnlySolutionGetsNoSession()
    {
        QTemporaryDir directory;
        const QString path = handMade(directory);
        // Only the solution file loses its write permission. The directory can still be written
        // to, so the missing session file is a decision and not a failed write.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        SolutionWindow fixture;
        fixture.solution().openSolution(path, true);
        fixture.solution().closeSolution();
        QVERIFY(fixture.window.solutionFileName().isEmpty());
        QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("app.kws"))));
    }

    void closeWhileBuildingWaitsForTheBuild()
    {
        QTemporaryDir directory;
        const QString path = handMade(directory);
        SolutionWindow fixture;
        fixture.solution().openSolution(path, true);
        fixture.window.setState(StudioWindow::Building);

        DialogAnswers none({});
        // Returns without having closed: the build is asked to stop, once, and the solution stays
        // until the build has ended.
        fixture.solution().closeSolution();
        QCOMPARE(fixture.system.cancellations, 1);
        QCOMPARE(fixture.window.solutionFileName(), path);
        // Runs the event loop for a moment while the state is still Building. The pending close
        // must wait for the state and not just for the next event.
        QTest::qWait(20);
        QCOMPARE(fixture.window.solutionFileName(), path);
        // Leaving the building state is what sets the waiting close going; it then completes
        // without a further request.
        fixture.window.setState(StudioWindow::Idle);
        QTRY_VERIFY(fixture.window.solutionFileName().isEmpty());
        QCOMPARE(none.unexpected, 0);
    }

    void externalChangeAnsweredNoIsNotReportedAgain()
    {
        QTemporaryDir directory;
        const QString path = handMade(directory);
        SolutionWindow fixture;
        fixture.solution().openSolution(path, true);
        // The new times are counted from this one, so each is sure to be later than the time at
        // which the file was loaded.
        const QDateTime read = QFileInfo(path).lastModified();
        // Sets the modification time outright and leaves the content alone. A real write could
        // fall within the resolution of the file system's clock and go unnoticed.
        const auto touch = [&path](const QDateTime &time) {
            QFile file(path);
            return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
        };

        // Each check with the answers it may use; a question beyond them fails.
        const auto check = [&fixture](QList<DialogAnswer> given) {
            DialogAnswers answers(std::move(given));
            fixture.solution().checkProjectChanged();
            return answers.answered;
        };
        // The starting case: a file with the time it had when loaded raises no question.
        QVERIFY(check({}).isEmpty());

        QVERIFY(touch(read.addSecs(10)));
        const QList<AnsweredDialog> asked = check({{no}});
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().heading, QStringLiteral("Project modified externally"));
        QCOMPARE(asked.first().text,
                 QStringLiteral("The project file been modified externally.\n\nDo you want to re-load the project?"));
        // "No" settles this change: the same file time must not be asked about again, or the user
        // would be asked at each check.
        QVERIFY(check({}).isEmpty());

        // The refusal holds for that one change only. A still later time, 20 seconds after the
        // load against 10 before, is a new change and is asked about again.
        QVERIFY(touch(read.addSecs(20)));
        QCOMPARE(check({{no}}).size(), 1);
        QCOMPARE(fixture.window.solutionFileName(), path);
    }

    // The solution file saved from an editor is checked once the event
    // loop runs: the change is reported.
    void savingTheSolutionFileInAnEditorChecksIt()
    {
        QTemporaryDir directory;
        const QString path = handMade(directory);
        SolutionWindow fixture;
        fixture.solution().openSolution(path, true);
        fixture.window.setState(StudioWindow::Idle);
        CodeEdit *editor = fixture.window.openTextFile(Path(path), 0);
        QVERIFY(editor);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Moves the file's time 5 seconds on, in place of what a real save would do, so that the
        // check finds a difference.
        QVERIFY(file.setFileTime(QFileInfo(path).lastModified().addSecs(5), QFileDevice::FileModificationTime));
        file.close();

        DialogAnswers answers({{no}});
        // Only the signal is sent and nothing is written. The test is about the connection from an
        // editor's save to the check of the solution file.
        Q_EMIT editor->saved(editor);
        // Must be polled: the check runs from the event loop and not inside the signal, so
        // directly after the emit no dialog has come yet.
        QTRY_COMPARE(answers.answered.size(), 1);
        QCOMPARE(answers.answered.first().heading, QStringLiteral("Project modified externally"));
    }

    void reloadLabelFollowsTheHistory()
    {
        SolutionWindow fixture;
        StudioAction *reload = commandTable->command(Actions::ProjectReload);
        // Called by hand, because nothing has changed the history yet and the command would
        // otherwise not be brought up to date.
        fixture.solution().projectHistoryChanged();
        QVERIFY(!reload->isEnabled());
        // With an empty history there is no name to show, so the label falls back to the general
        // word. After the load it carries the solution's own name.
        QCOMPARE(reload->menuTextArgument(), QStringLiteral("Project"));

        QTemporaryDir directory;
        const QString path = handMade(directory);
        QSignalSpy recent(&fixture.solution(), &StudioSolution::recentSolutionsChanged);
        fixture.solution().openSolution(path, true);
        QVERIFY(reload->isEnabled());
        QCOMPARE(reload->menuTextArgument(), QStringLiteral("App"));
        QVERIFY(!recent.isEmpty());
    }

    // The chosen configuration and the active project go into the session
    // file as the window's values; the next load of the solution restores
    // them through applySessionConfiguration, and a closed solution leaves
    // none behind for the next one.
    void sessionKeepsConfigurationAndActiveProject()
    {
        QTemporaryDir directory;
        const QString path = handMade(directory);
        SolutionWindow fixture;
        // Stands in for the Project window in both directions: its active project is read when the
        // session is saved, and what a load selects is recorded in it.
        RestoringProjectWindow projects;
        auto *chooser = qobject_cast<QComboBox *>(
            GUIBuilder::lookupWidget(QStringLiteral("BuildConfigurationComboBox")));
        QVERIFY(chooser);
        fixture.solution().openSolution(path, true);
        QCOMPARE(fixture.window.solutionFileName(), path);
        QVERIFY(fixture.system.solution());
        // Children of other kinds are passed over and the last project wins. The hand-made
        // solution has only "Blink".
        for (ProjectElement *element = fixture.system.solution()->firstChildElement(); element;
             element = element->nextSiblingElement()) {
            if (element->kind() == ProjectElement::Project)
                projects.active = element;
        }
        QVERIFY(projects.active);
        chooser->clear();
        chooser->addItem(QStringLiteral("Debug"));
        chooser->addItem(QStringLiteral("Release"));
        // Chooses the second entry, so that saving the first one by default would show as "Debug"
        // in the session file.
        chooser->setCurrentIndex(1);

        DialogAnswers none({});
        fixture.solution().closeSolution();
        // The element belonged to the tree of the solution just closed, so the pointer must not be
        // used after this point.
        projects.active = nullptr;
        QCOMPARE(none.unexpected, 0);

        QFile file(path.chopped(4) + QStringLiteral(".kws"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument session;
        QVERIFY(session.setContent(&file));
        // The window's values stand in an element named after its class, taken from the
        // meta-object because the fixture's window may be a subclass.
        const QDomElement values = session.documentElement().firstChildElement(
            QString::fromLatin1(fixture.window.metaObject()->className()));
        QVERIFY(!values.isNull());
        QCOMPARE(values.attribute(QStringLiteral("buildConfiguration")), QStringLiteral("Release"));
        QCOMPARE(values.attribute(QStringLiteral("activeProject")), QStringLiteral("Blink"));
        // A value left over here would be applied to the next solution opened, even one that has
        // no such configuration.
        QVERIFY(fixture.solution().restoredBuildConfiguration().isEmpty());
        QVERIFY(fixture.solution().restoredActiveProject().isEmpty());

        chooser->addItem(QStringLiteral("Debug"));
        fixture.solution().openSolution(path, true);
        QCOMPARE(fixture.window.solutionFileName(), path);
        // One entry only: the load selects project and configuration together, in a single call.
        QCOMPARE(projects.selected, QStringList{QStringLiteral("Blink|Release")});
        QCOMPARE(chooser->itemText(chooser->count() - 1), QStringLiteral("Release"));
        // The restored configuration is added as the last entry while the first stays current. The
        // choice itself goes through the Project window's selection, recorded above.
        QCOMPARE(chooser->currentIndex(), 0);
    }

    void sessionConfigurationIsApplied()
    {
        SolutionWindow fixture;
        RestoringProjectWindow projects;
        auto *chooser = qobject_cast<QComboBox *>(
            GUIBuilder::lookupWidget(QStringLiteral("BuildConfigurationComboBox")));
        QVERIFY(chooser);
        chooser->clear();
        chooser->addItem(QStringLiteral("Debug"));
        chooser->addItem(QStringLiteral("Release"));
        chooser->setCurrentIndex(1);
        // Takes the configuration first and the project second, the other way round from
        // selectActiveProject(), which is why the record below reads "Blink|Flash".
        fixture.solution().setRestoredConfiguration(QStringLiteral("Flash"), QStringLiteral("Blink"));

        // "Flash" is not among the entries, so it has to be added at the end. The current entry
        // moves from "Release" at 1 back to 0.
        guiHost()->applySessionConfiguration();

        QCOMPARE(chooser->itemText(chooser->count() - 1), QStringLiteral("Flash"));
        QCOMPARE(chooser->currentIndex(), 0);
        QCOMPARE(projects.selected, QStringList{QStringLiteral("Blink|Flash")});
    }
};

TESSARY_GUI_TEST_MAIN(TestSolution)
#include "tst_solution.moc"
