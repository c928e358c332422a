// Source-control operations on a real Subversion repository (file://, made
// with svnadmin in a temporary directory, the usual trunk and branches
// layout): a checkout shown in the Project window through the test-only
// Subversion provider, a second checkout that commits behind its back, and
// the client's own answers (svn log, svn info, svn status, svn list) read
// with python3 where they are XML, as the oracle of what each operation did:
// Commit with its comment (typed, or none once the dialog is no longer
// shown), Lock and Unlock, Revert then a compare, a compare with a newer
// revision, Update and Get, Add, a Recursive Commit and Remove, a merge
// tool's result replacing a conflicted file, branches created and switched,
// the repository explorer, the Pending Changes window's rows and Commit,
// and the failure box of a refused commit.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"
#include "tests/projectexplorer/svnworkingcopy.h"
#include "tests/testrequire.h"

#include "editor/companions/diffdialog.h"
#include "editor/companions/diffdisplaywidget.h"
#include "project/buildlogmodel.h"
#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontroloperation.h"
#include "projectexplorer/core/sourcecontrolui.h"
#include "projectexplorer/sourcecontrol/pendingchangeswindow.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolexplorer.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolmultidialog.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolswitchbranchdialog.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace projecttreetest;
using namespace projectwindowtest;

namespace {

// The log message of the repository's last revision, from "svn log --xml".
const char lastMessage[] = R"(
import subprocess, sys, xml.etree.ElementTree as ET
out = subprocess.run(['svn', '--non-interactive', 'log', '-l1', '--xml', sys.argv[1]],
                     check=True, capture_output=True).stdout
entry = ET.fromstring(out).find('logentry')
sys.stdout.write(entry.findtext('msg') or '')
)";

// "locked <comment>" or "unlocked", from "svn info --xml" of a file.
const char lockOf[] = R"(
import subprocess, sys, xml.etree.ElementTree as ET
out = subprocess.run(['svn', '--non-interactive', 'info', '--xml', sys.argv[1]],
                     check=True, capture_output=True).stdout
lock = ET.fromstring(out).find('entry/lock')
sys.stdout.write('unlocked' if lock is None else 'locked ' + (lock.findtext('comment') or ''))
)";

// The item states of every entry "svn status --xml" lists (none when the
// working copy has nothing to report), one "<path> <item>" per line.
const char statusOf[] = R"(
import subprocess, sys, xml.etree.ElementTree as ET
out = subprocess.run(['svn', '--non-interactive', 'status', '--xml', sys.argv[1]],
                     check=True, capture_output=True).stdout
for entry in ET.fromstring(out).iter('entry'):
    print(entry.get('path') + ' ' + entry.find('wc-status').get('item'))
)";

// A merge tool: writes the merged text into the common file (its third
// argument) and nothing else.
const char mergeTool[] = R"(
import sys
with open(sys.argv[3], 'w') as common:
    common.write('int merged;\n')
)";

// Runs the script with "python3 -c", so the first argument is sys.argv[1]. A failed run gives a
// text that none of the expected values equals. That matters because several tests expect an empty
// answer, and a script that could not run must not pass for one.
QString python(const char *script, const QStringList &arguments)
{
    QByteArray out;
    if (!svntest::run(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromLatin1(script)} + arguments,
                      QString(), &out))
        return QStringLiteral("(python3 failed)");
    return QString::fromUtf8(out);
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A repository with trunk/ and branches/, a checkout of trunk (wc) with
// the files and the solution file committed, and a second checkout (wc2).
struct Repository
{
    // The directory that holds the repository and both checkouts; the client's commands on URLs
    // are run from here.
    QString root;
    QString url;  // of the repository root
    QString wc;
    QString wc2;
    // x&y.c: the client writes its name "x&amp;y.c" in its XML.
    QStringList files{"a.c", "b.c", "d.c", "src/c.c", "x&y.c"};
    // A file of the project that is not written yet.
    QString loose = QStringLiteral("new.c");

    // Each step needs the one before it, and the first failure ends the chain with false. The
    // result is two revisions, "layout" and then "first". Tests of refused commits rely on "first"
    // still being the last log message.
    bool make(const QString &directory)
    {
        // The links are resolved because paths and URLs are later compared as text with what the
        // client prints. The directory must exist already, since canonicalFilePath gives an empty
        // string for a missing one.
        root = QFileInfo(directory).canonicalFilePath();
        const QString repository = root + QLatin1String("/repo");
        url = QLatin1String("file://") + repository;
        wc = root + QLatin1String("/wc");
        wc2 = root + QLatin1String("/wc2");
        // Making directories by URL commits at once, so trunk and branches exist before there is
        // any checkout. The -m option keeps the client from asking for a message.
        if (!svntest::run(QStringLiteral("svnadmin"), {QStringLiteral("create"), repository})
            || !svntest::svn({QStringLiteral("mkdir"), QStringLiteral("-m"), QStringLiteral("layout"),
                              url + QLatin1String("/trunk"), url + QLatin1String("/branches")},
                             root)
            || !svntest::svn({QStringLiteral("checkout"), url + QLatin1String("/trunk"), wc}, root))
            return false;
        // Every file gets its own second line: a.c holds "int first;" and then "a.c". The file in
        // `loose` is left out, so it starts as a name in the project with nothing on disk.
        for (const QString &file : files)
            if (!svntest::write(wc + QLatin1Char('/') + file, "int first;\n" + file.toLatin1() + "\n"))
                return false;
        // Adding the directory src takes src/c.c with it, which is why that file is not named. The
        // second checkout is made after the commit, so it starts with the same files as the first.
        return svntest::write(wc + QLatin1String("/s.kwp"), "<solution/>\n")

               && svntest::svn({QStringLiteral("add"), QStringLiteral("a.c"), QStringLiteral("b.c"), QStringLiteral("d.c"),
                                QStringLiteral("src"), QStringLiteral("s.kwp"), QStringLiteral("x&y.c")},
                               wc)
               && svntest::svn({QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("first")}, wc)
               && svntest::svn({QStringLiteral("checkout"), url + QLatin1String("/trunk"), wc2}, root);
    }

    // A change committed from the second checkout.
    bool commitFromSecond(const QString &file, const QByteArray &text) const
    {
        // The update comes first because the client refuses to commit a file that is out of date.
        // The first checkout is not touched, so it is one revision behind afterwards, and the last
        // log message is "second".
        return svntest::svn({QStringLiteral("update")}, wc2) && svntest::write(wc2 + QLatin1Char('/') + file, text)
               && svntest::svn({QStringLiteral("commit"), QStringLiteral("-m"), QStringLiteral("second")}, wc2);
    }
    // The address the first checkout is attached to. Switching a branch changes it, so it tells
    // trunk from a branch without asking the window. The client ends its answer with a line break,
    // which is trimmed.
    QString itemUrl() const
    {
        QByteArray out;
        svntest::run(QStringLiteral("svn"), {QStringLiteral("info"), QStringLiteral("--show-item"), QStringLiteral("url"), wc},
                     root, &out);
        return QString::fromUtf8(out).trimmed();
    }
    // One name per entry directly below the address, as the client prints them: directories end
    // with a slash, files do not. Skipping empty parts drops the piece after the last line break.
    QStringList list(const QString &at) const
    {
        QByteArray out;
        svntest::run(QStringLiteral("svn"), {QStringLiteral("list"), at}, root, &out);
        return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

// Every test function, and every data row, gets a new repository, provider system and window from
// init, so a test may commit, lock or leave conflicts freely. Most tests change files, let the
// window refresh, run an operation, and then check both the row's status and the client's own
// answer. Checking one alone would miss a window that disagrees with the working copy.
class TestSvnOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void commitKeepsTheComment_data();
    void commitKeepsTheComment();
    void commitTypedThenImmediate();
    void lockAndUnlockReachTheRepository();
    void revertLeavesNothingToCompare();
    void compareShowsTheRepositoryRevision();
    void updateBringsTheOtherCommit_data();
    void updateBringsTheOtherCommit();
    void mergeToolResolvesTheConflict();
    void branchCreatedAndSwitched();
    void explorerListsAndMakesDirectories();
    void addCommitRecursivelyAndRemove();
    void pendingChangesCommitWhatSvnReports();
    void failedCommitShowsTheClientsWords();
    void failureIsReportedWithTheClientsWords();

private:
    // The provider the window connected to.
    SourceCodeControlSystemInterface *provider() const { return currentSourceControlInterface; }
    ProjectWindow *window() const { return m_window->window.get(); }
    // The key is the name relative to the checkout, such as "src/c.c", exactly as init entered it
    // in m_elements.
    ProjectItem *row(const QString &file) const { return window()->itemOf(m_elements.value(file)); }
    // Runs the operation on the file's row as its command does, and lets
    // the rows' status come back.
    bool run(int operation, const QString &file);
    QString statusText(const QString &file) const { return row(file)->sourceControlStatus().statusText; }
    // Runs the refresh queues until every status has come back.
    bool settle();
    // The file written as an editor saves it (the window told).
    bool edit(const QString &file, const QByteArray &text);
    // A full status refresh, as after changes the window was not told of.
    bool refreshAll();

    // Made once for the whole run, unlike the members below that init replaces. Values set through
    // it can outlast a test, so init puts back the ones that tests change.
    std::unique_ptr<EnvironmentFixture> m_environment;
    // Removes the repository and both checkouts when destroyed. It is declared before the system
    // and the window, so even without cleanup it would go after them.
    std::unique_ptr<QTemporaryDir> m_dir;
    Repository m_repository;
    std::unique_ptr<SourceCodeControlSystem> m_system;
    // Collects the failure boxes instead of showing them. An empty list at the end of a test means
    // that no operation reported a failure.
    RecordingSourceControlUi m_ui;
    std::unique_ptr<WindowFixture> m_window;
    // Relative file name to its element in the project tree. The elements belong to the tree of
    // m_window, so the pointers are good only until that fixture is reset; init fills the table
    // again.
    QHash<QString, ProjectElement *> m_elements;
    // The parent of all the file elements, used to run an operation on the project's row.
    ProjectElement *m_project = nullptr;
    bool m_ready = false;
};

void TestSvnOperations::initTestCase()
{
    m_environment = std::make_unique<EnvironmentFixture>();
    // The answer is kept because the programs are looked for once, while init has to check it
    // before each test.
    m_ready = testrequire::requirePrograms({{"svn", "subversion"}, {"svnadmin", "subversion"}, {"python3", "python3"}});
}

void TestSvnOperations::init()
{
    // Comes before anything is built, as the repository cannot be made without these programs.
    QVERIFY2(m_ready, "the Subversion client or python3 is missing (reported by initTestCase)");
    // What a failed init left (cleanup does not run then).
    cleanup();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Keep the client's configuration out of the home directory.
    qputenv("HOME", m_dir->path().toLocal8Bit());
    // Starts the first client processes. They inherit the environment, so HOME has to be set
    // before this call.
    QVERIFY(m_repository.make(m_dir->path()));
    svntest::WorkingCopy install;
    // The provider is installed under the same root as the checkouts, so it goes away with the
    // temporary directory.
    install.root = m_repository.root;
    const QString installation = install.install(QStringLiteral(SVNPROVIDER_PATH));
    QVERIFY(!installation.isEmpty());
    m_system = std::make_unique<SourceCodeControlSystem>(installation, nullptr);
    // The global only borrows the system that m_system owns; cleanup clears it before the system
    // is destroyed.
    sourceCodeControlSystem = m_system.get();
    m_system->readProviders();
    m_system->loadProviders();
    m_ui.boxes.clear();
    SourceControl::instance().setUi(&m_ui);
    // Every run asks with its dialog unless the test says otherwise.
    for (int operation = 0; operation < SourceControlOperation::Count; ++operation)
        if (EnvironmentPropertyValue *setting = SourceControl::instance().immediateSetting(operation))
            setting->setValue(false);
    // Both commands are emptied because the environment fixture outlives the test: the merge tool
    // set by the conflict test would otherwise still be configured in the tests after it.
    m_environment->setList(QStringLiteral("Environment/Source Code Control/MergeCommand"), QStringList());
    m_environment->setList(QStringLiteral("Environment/Source Code Control/DiffCommand"), QStringList());

    m_window = std::make_unique<WindowFixture>(m_environment.get());
    WindowFixture &f = *m_window;
    // The solution is placed inside the checkout, and the checkout is named as its source control
    // directory. The window connects with these values, so they are set before
    // connectSourceControl.
    f.tree.solution->setResolvedPath(m_repository.wc + QLatin1String("/s.kwp"));
    f.tree.set(f.tree.solution, QStringLiteral("Common"), QStringLiteral("source_code_control_directory"),
               m_repository.wc);
    ProjectElement *project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("P"));
    m_project = project;
    m_elements.clear();
    // The loose file is put in the project as well, although it does not exist yet, so that there
    // is a row on which Add can be run later.
    for (const QString &file : m_repository.files + QStringList{m_repository.loose}) {
        ProjectElement *element = f.tree.add(project, QStringLiteral("file"));
        element->setFileName(m_repository.wc + QLatin1Char('/') + file);
        m_elements.insert(file, element);
    }
    f.make();
    f.build();
    // Done after the tree is filled and the window built, so that the rows whose status is asked
    // for are there.
    f.window->connectSourceControl();
    QVERIFY(f.window->state().sourceControlConnected);
    QVERIFY(provider());
    // The statuses arrive through queues and events, not with the connection itself, so they can
    // be read only after this.
    QVERIFY(settle());
    // The file's name is added to both sides so that a failed comparison says which file it was.
    for (const QString &file : m_repository.files)
        QCOMPARE(statusText(file) + QLatin1Char(' ') + file, QStringLiteral("Clean ") + file);
    QCOMPARE(statusText(m_repository.loose), QStringLiteral("Not Controlled"));
}

// Also called at the start of init, so it must cope with a half-built state, with nothing at all,
// and with being run twice in a row; hence the null checks. The order runs from user to used:
// window, UI hook, provider, system, directory.
void TestSvnOperations::cleanup()
{
    // Disconnects while both the window and the provider system still exist.
    if (m_window && m_window->window)
        m_window->window->disconnectSourceControl();
    m_window.reset();
    SourceControl::instance().setUi(nullptr);
    // The system lets go of its provider before it is destroyed itself, and the global is cleared
    // in between so that it does not point at a destroyed object.
    if (m_system)
        m_system->setCurrentProvider(nullptr);
    sourceCodeControlSystem = nullptr;
    m_system.reset();
    m_dir.reset();
}

// Drives the refresh by hand: each round takes one step from the queues and then handles events,
// through which the answers come in. It is done when the queues are empty, no query is running and
// no refresh is waiting. The loop ends after 60 seconds at the latest, so a stuck query gives a
// failed test and not a hanging one.
bool TestSvnOperations::settle()
{
    ProjectWindow *window = m_window->window.get();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000
           && !(window->refreshQueues().isEmpty() && !window->sourceControl().statusQueryBusy && !window->sourceControl().statusRefreshPending)) {
        window->refreshNext();
        QCoreApplication::processEvents();
    }
    // False when time ran out with rows still queued or a query still running.
    return window->refreshQueues().isEmpty() && !window->sourceControl().statusQueryBusy;
}

// True means that the operation came to its end, gave back the source control lock and left the
// statuses settled. It does not mean that the client succeeded: a refused commit gives true as
// well, so the callers check the result themselves.
bool TestSvnOperations::run(int operation, const QString &file)
{
    // The operation works on the window's current row, so the row has to be chosen first.
    window()->listView()->setCurrentItem(row(file));
    window()->runSourceControlOperation(operation);
    // The lock is looked at before settling, so one still held when the operation returns counts
    // as a failure straight away.
    return !window()->sourceControl().sourceControlLockHeld() && settle();
}

bool TestSvnOperations::edit(const QString &file, const QByteArray &text)
{
    const QString path = m_repository.wc + QLatin1Char('/') + file;
    if (!svntest::write(path, text))
        return false;
    // The window is told by absolute path, the same form that init gave the elements.
    m_window->window->fileSaved(Path(path));
    return settle();
}

// For changes made outside the window: commits from the second checkout, and files written or
// added directly. Without it the rows would keep their old status.
bool TestSvnOperations::refreshAll()
{
    m_window->window->refreshSourceControlStatus();
    return settle();
}

// Each row pairs what is typed with the message expected in the repository. Blanks at the ends are
// dropped and runs inside shrink to one, so "  two   words " becomes "two words" and three blanks
// become no message at all.
void TestSvnOperations::commitKeepsTheComment_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("words") << QStringLiteral("Blink at 2 Hz") << QStringLiteral("Blink at 2 Hz");
    QTest::newRow("blanks only") << QStringLiteral("   ") << QString();
    QTest::newRow("blanks folded") << QStringLiteral("  two   words ") << QStringLiteral("two words");
    // Neither an option nor a file name to the client.
    QTest::newRow("option-like") << QStringLiteral("-m --force") << QStringLiteral("-m --force");
    QTest::newRow("a file's name") << QStringLiteral("b.c") << QStringLiteral("b.c");
    // Quotes and semicolons must arrive as plain text, which they would not if the command went
    // through a shell.
    QTest::newRow("quotes and semicolons") << QStringLiteral("it's \"done\"; rm -rf /")
                                           << QStringLiteral("it's \"done\"; rm -rf /");
}

void TestSvnOperations::commitKeepsTheComment()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QVERIFY(edit(QStringLiteral("a.c"), "int changed;\n"));
    QCOMPARE(statusText(QStringLiteral("a.c")), QStringLiteral("Modified"));

    // Set up before the run, because the dialog opens inside run() and blocks it until it is
    // answered. Each function in the list answers one dialog.
    modalkeys::ModalKeys keys({[&](QWidget *modal) {
        auto *dialog = qobject_cast<SourceCodeControlMultiDialog *>(modal);
        // Leaves any other kind of dialog alone, as well as one without a comment field.
        if (!dialog || !dialog->commentEdit())
            return;
        QTest::keyClicks(dialog->commentEdit(), typed);
        dialog->accept();
    }});
    QVERIFY(run(SourceControlOperation::Commit, QStringLiteral("a.c")));
    QCOMPARE(keys.answered(), 1);
    // Read back from the repository and not from the window, so the comment is checked after its
    // whole way through the dialog, the provider and the client.
    QCOMPARE(python(lastMessage, {m_repository.url}), message);
    QCOMPARE(statusText(QStringLiteral("a.c")), QStringLiteral("Clean"));
    QVERIFY(m_ui.boxes.isEmpty());
}

// The comment typed with "Show this dialog next time" unticked; the next
// Commit runs at once, without a dialog and so without a comment.
void TestSvnOperations::commitTypedThenImmediate()
{
    // Two files are changed so that the second Commit has something of its own to send.
    QVERIFY(edit(QStringLiteral("a.c"), "int changed;\n"));
    QVERIFY(edit(QStringLiteral("src/c.c"), "int changed;\n"));
    modalkeys::ModalKeys keys({[](QWidget *modal) {
        auto *dialog = qobject_cast<SourceCodeControlMultiDialog *>(modal);
        if (!dialog || !dialog->commentEdit())
            return;
        QTest::keyClicks(dialog->commentEdit(), QStringLiteral("First of two"));
        QVERIFY(dialog->checkBox());
        // Turns on the immediate setting for Commit in the shared settings object; init turns it
        // off again for the next test.
        dialog->checkBox()->setChecked(false);
        dialog->accept();
    }});
    QVERIFY(run(SourceControlOperation::Commit, QStringLiteral("a.c")));
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(python(lastMessage, {m_repository.url}), QStringLiteral("First of two"));

    QVERIFY(run(SourceControlOperation::Commit, QStringLiteral("src/c.c")));
    // Still 1 after the second Commit: no dialog was answered, and the check below says that none
    // came up unexpectedly.
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(keys.unexpected(), 0);
    // An empty text here is a real answer, as a script that fails returns a text of its own.
    QCOMPARE(python(lastMessage, {m_repository.url}), QString());
    QCOMPARE(python(statusOf, {m_repository.wc}), QString());
    QCOMPARE(statusText(QStringLiteral("src/c.c")), QStringLiteral("Clean"));
}

// Locks with a comment from the dialog, then unlocks without one. Each time the lock is checked in
// the client's answer and in the row's flag.
void TestSvnOperations::lockAndUnlockReachTheRepository()
{
    const QString file = m_repository.wc + QLatin1String("/b.c");
    modalkeys::ModalKeys keys({[](QWidget *modal) {
        auto *dialog = qobject_cast<SourceCodeControlMultiDialog *>(modal);
        if (!dialog || !dialog->commentEdit())
            return;
        QTest::keyClicks(dialog->commentEdit(), QStringLiteral("mine for now"));
        dialog->accept();
    }});
    QVERIFY(run(SourceControlOperation::Lock, QStringLiteral("b.c")));
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(python(lockOf, {file}), QStringLiteral("locked mine for now"));
    QVERIFY(row(QStringLiteral("b.c"))->sourceControlStatus().flags & SourceControlFileStatus::locked);

    // The Immediate bit asks for a run without a dialog, whatever the setting says, so no second
    // answer is prepared.
    QVERIFY(run(SourceControlOperation::Unlock | SourceControlOperation::Immediate, QStringLiteral("b.c")));
    QCOMPARE(python(lockOf, {file}), QStringLiteral("unlocked"));
    QVERIFY(!(row(QStringLiteral("b.c"))->sourceControlStatus().flags & SourceControlFileStatus::locked));
    QVERIFY(m_ui.boxes.isEmpty());
}

void TestSvnOperations::revertLeavesNothingToCompare()
{
    const QString file = m_repository.wc + QLatin1String("/src/c.c");
    // Read before the edit, so that the text after Revert can be compared byte for byte with what
    // was committed.
    const QByteArray committed = contents(file);
    QVERIFY(edit(QStringLiteral("src/c.c"), "int changed;\n"));
    // The client prints the path in the form it was asked with, so an absolute path goes in and
    // comes out, followed by the state.
    QCOMPARE(python(statusOf, {m_repository.wc}), file + QLatin1String(" modified\n"));

    QVERIFY(run(SourceControlOperation::Revert | SourceControlOperation::Immediate, QStringLiteral("src/c.c")));
    QCOMPARE(python(statusOf, {m_repository.wc}), QString());
    QCOMPARE(contents(file), committed);
    QCOMPARE(statusText(QStringLiteral("src/c.c")), QStringLiteral("Clean"));

    // The repository's revision and the working file compare equal.
    modalkeys::ModalKeys keys({[](QWidget *modal) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->accept();
    }});
    window()->listView()->setCurrentItem(row(QStringLiteral("src/c.c")));
    window()->vcsCompare();
    QCOMPARE(keys.answered(), 1);
    // The titles and texts are collected by the helper, which is why the answer only has to close
    // the dialog.
    QCOMPARE(keys.titles, QStringList{QStringLiteral("File Difference")});
    QCOMPARE(keys.texts, QStringList{QStringLiteral("Files are identical.")});
    QVERIFY(m_ui.boxes.isEmpty());
}

// A file changed here and, newer, in the repository: the comparison shows
// the repository's newest revision (not the one checked out) beside the
// working file.
void TestSvnOperations::compareShowsTheRepositoryRevision()
{
    QVERIFY(m_repository.commitFromSecond(QStringLiteral("a.c"), "int second;\nint more;\n"));
    // Written without telling the window, as the other commit also happened out of its sight; one
    // full refresh then picks up both changes.
    QVERIFY(svntest::write(m_repository.wc + QLatin1String("/a.c"), "int mine;\n"));
    QVERIFY(refreshAll());
    // Both bits have to be set on the one row: changed here and newer in the repository. The mask
    // leaves out the row's other flags.
    QCOMPARE(row(QStringLiteral("a.c"))->sourceControlStatus().flags
                 & (SourceControlFileStatus::modified | SourceControlFileStatus::updateAvailable),
             SourceControlFileStatus::modified | SourceControlFileStatus::updateAvailable);
    QByteArray head;
    // Asked by URL, the client gives the newest revision and not the one checked out, which makes
    // it a fair measure for the left side.
    QVERIFY(svntest::run(QStringLiteral("svn"), {QStringLiteral("cat"), m_repository.url + QLatin1String("/trunk/a.c")},
                         m_repository.root, &head));
    QCOMPARE(head, QByteArray("int second;\nint more;\n"));

    QStringList left;
    QStringList right;
    bool difference = false;
    modalkeys::ModalKeys keys({[&](QWidget *modal) {
        auto *dialog = qobject_cast<DiffDialog *>(modal);
        // Noted here and checked after the comparison returns, as a failed check inside this
        // function would only leave the function and not the test.
        difference = dialog != nullptr;
        if (dialog) {
            left = dialog->display()->leftLines();
            right = dialog->display()->rightLines();
        }
        // Any dialog is accepted, even one of another kind, because vcsCompare does not return
        // while it is open.
        if (auto *any = qobject_cast<QDialog *>(modal))
            any->accept();
    }});
    window()->listView()->setCurrentItem(row(QStringLiteral("a.c")));
    window()->vcsCompare();
    QCOMPARE(keys.answered(), 1);
    QVERIFY(difference);
    // The text ends with a line break, so the display is expected to hold one empty last line:
    // "int second;", "int more;" and "" joined with line breaks give the committed text again.
    QCOMPARE(left.join(QLatin1Char('\n')), QString::fromUtf8(head));
    QCOMPARE(right.join(QLatin1Char('\n')), QStringLiteral("int mine;\n"));
    QVERIFY(m_ui.boxes.isEmpty());
}

// Update and Get are held to the same result here, so one test body serves both.
void TestSvnOperations::updateBringsTheOtherCommit_data()
{
    QTest::addColumn<int>("operation");
    QTest::newRow("update") << int(SourceControlOperation::Update);
    QTest::newRow("get") << int(SourceControlOperation::Get);
}

void TestSvnOperations::updateBringsTheOtherCommit()
{
    QFETCH(int, operation);
    QVERIFY(m_repository.commitFromSecond(QStringLiteral("src/c.c"), "int second;\n"));
    QVERIFY(refreshAll());
    // Checked before the run, so that a clean row afterwards is known to come from the operation.
    QCOMPARE(statusText(QStringLiteral("src/c.c")), QStringLiteral("Update Available"));

    // The file has no change of its own here, so the newer text simply replaces it and no conflict
    // can arise.
    QVERIFY(run(operation | SourceControlOperation::Immediate, QStringLiteral("src/c.c")));
    QCOMPARE(contents(m_repository.wc + QLatin1String("/src/c.c")), QByteArray("int second;\n"));
    QCOMPARE(statusText(QStringLiteral("src/c.c")), QStringLiteral("Clean"));
    QVERIFY(m_ui.boxes.isEmpty());
}

void TestSvnOperations::mergeToolResolvesTheConflict()
{
    const QString file = m_repository.wc + QLatin1String("/d.c");
    // Both sides replace the whole text of d.c, starting from the same revision, so the client
    // cannot join the changes and marks the file as conflicted on Update.
    QVERIFY(m_repository.commitFromSecond(QStringLiteral("d.c"), "int theirs;\n"));
    QVERIFY(edit(QStringLiteral("d.c"), "int mine;\n"));
    QVERIFY(refreshAll());
    QVERIFY(run(SourceControlOperation::Update | SourceControlOperation::Immediate, QStringLiteral("d.c")));
    QCOMPARE(python(statusOf, {file}), file + QLatin1String(" conflicted\n"));
    QVERIFY(row(QStringLiteral("d.c"))->sourceControlStatus().flags & SourceControlFileStatus::inConflict);

    // Set after the Update, just before the merge. Python counts what follows the script from 1,
    // so the local file is argument 1, the remote file 2 and the common file 3, the one the tool
    // writes to.
    m_environment->setList(QStringLiteral("Environment/Source Code Control/MergeCommand"),
                           {QStringLiteral("python3"), QStringLiteral("-c"), QString::fromLatin1(mergeTool),
                            QStringLiteral("$(localfile)"), QStringLiteral("$(remotefile)"),
                            QStringLiteral("$(commonfile)")});
    QString question;
    modalkeys::ModalKeys keys({[&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        // Kept for the check below, because the box is gone once the button is clicked.
        question = box->windowTitle() + QLatin1String(": ") + box->text();
        box->button(QMessageBox::Yes)->click();
    }});
    window()->listView()->setCurrentItem(row(QStringLiteral("d.c")));
    window()->vcsMerge();
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(question, QLatin1String("Save Merge: Do you want to overwrite ") + file + QLatin1String(" with the merged file"));
    // The tool wrote its text into the common file only, so finding it in the working file shows
    // that the window copied the result over after the Yes.
    QCOMPARE(contents(file), QByteArray("int merged;\n"));
    // merged told the client: the conflict is over, the merge is a change.
    QCOMPARE(python(statusOf, {file}), file + QLatin1String(" modified\n"));
    // The merge queues a new status query; until it has come back the row still shows the old
    // state.
    QVERIFY(settle());
    QVERIFY(!(row(QStringLiteral("d.c"))->sourceControlStatus().flags & SourceControlFileStatus::inConflict));
    QCOMPARE(statusText(QStringLiteral("d.c")), QStringLiteral("Modified"));
    QVERIFY(m_ui.boxes.isEmpty());
}

// Creates a branch, which also switches to it, then switches back to trunk. The address of the
// checkout is the proof, and the dialog shows what the window knows at each step.
void TestSvnOperations::branchCreatedAndSwitched()
{
    QCOMPARE(m_repository.itemUrl(), m_repository.url + QLatin1String("/trunk"));
    QString current;
    QStringList offered;
    // Builds an answer for the dialog. The two names are copied into it because they are
    // parameters that end with this call, while the answer runs later; the results are shared by
    // reference.
    const auto answer = [&](const QString &create, const QString &choose) {
        return [&, create, choose](QWidget *modal) {
            auto *dialog = qobject_cast<SourceCodeControlSwitchBranchDialog *>(modal);
            if (!dialog)
                return;
            current = dialog->currentBranchLabel()->text();
            // The same list serves both dialogs, so it is emptied before it is filled again.
            offered.clear();
            for (int i = 0; i < dialog->branchChooser()->count(); ++i)
                offered.append(dialog->branchChooser()->itemText(i));
            // Set even when empty: the second answer creates nothing and goes by the chosen
            // branch.
            dialog->newBranchEdit()->setText(create);
            if (!choose.isEmpty())
                dialog->branchChooser()->setCurrentIndex(dialog->branchChooser()->findText(choose));
            dialog->accept();
        };
    };
    {
        modalkeys::ModalKeys keys({answer(QStringLiteral("feature"), QString())});
        window()->vcsSwitchBranch();
        QCOMPARE(keys.answered(), 1);
    }
    QCOMPARE(current, QStringLiteral("trunk"));
    // Collected before the dialog is accepted, so the branch being created is not in the list yet.
    QCOMPARE(offered, QStringList{QStringLiteral("trunk")});
    QCOMPARE(m_repository.itemUrl(), m_repository.url + QLatin1String("/branches/feature"));
    {
        modalkeys::ModalKeys keys({answer(QString(), QStringLiteral("trunk"))});
        window()->vcsSwitchBranch();
        QCOMPARE(keys.answered(), 1);
    }
    QCOMPARE(current, QStringLiteral("feature"));
    // Now the new branch is offered too, after trunk.
    QCOMPARE(offered, (QStringList{"trunk", "feature"}));
    QCOMPARE(m_repository.itemUrl(), m_repository.url + QLatin1String("/trunk"));
    QVERIFY(m_ui.boxes.isEmpty());
    QVERIFY(!window()->sourceControl().sourceControlLockHeld());
}

void TestSvnOperations::explorerListsAndMakesDirectories()
{
    const QString root = m_repository.url;
    // The client marks directories with a trailing slash, which the explorer's rows do not have:
    // "branches/" becomes "branches".
    const auto directories = [](const QStringList &entries) {
        QStringList names;
        for (const QString &entry : entries)
            if (entry.endsWith(QLatin1Char('/')))
                names.append(entry.chopped(1));
        return names;
    };
    const auto files = [](const QStringList &entries) {
        QStringList names;
        for (const QString &entry : entries)
            if (!entry.endsWith(QLatin1Char('/')))
                names.append(entry);
        return names;
    };
    // Accepts a null item and gives an empty list, so a missing row shows up as a failed
    // comparison later and not as a crash in the dialog's answer.
    const auto children = [](QTreeWidgetItem *item) {
        QStringList names;
        for (int i = 0; item && i < item->childCount(); ++i)
            names.append(item->child(i)->text(0));
        return names;
    };
    // Finds a row directly below the item by its text. The cast relies on the directory view
    // holding rows of this one type.
    const auto child = [](QTreeWidgetItem *item, const QString &name) -> SourceCodeControlExplorerDirectoryItem * {
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == name)
                return static_cast<SourceCodeControlExplorerDirectoryItem *>(item->child(i));
        return nullptr;
    };

    // Filled in while the explorer is open and compared after it has closed.
    QString rootPath;
    QStringList rootChildren;
    QStringList trunkChildren;
    QStringList trunkFiles;
    QStringList branchesAfterNew;
    bool held = false;
    modalkeys::ModalKeys keys({[&](QWidget *modal) {
                                   auto *explorer = qobject_cast<SourceCodeControlExplorer *>(modal);
                                   if (!explorer)
                                       return;
                                   // The lock must be held for as long as the explorer is open;
                                   // the last check of this test sees that it is free again.
                                   held = m_window->window->sourceControl().sourceControlLockHeld();
                                   auto *top = static_cast<SourceCodeControlExplorerDirectoryItem *>(
                                       explorer->directoryView()->topLevelItem(0));
                                   rootPath = top ? top->path : QString();
                                   rootChildren = children(top);
                                   SourceCodeControlExplorerDirectoryItem *trunk = child(top, QStringLiteral("trunk"));
                                   if (trunk) {
                                       // The row is opened first because its children are read
                                       // right after, and the selection below is what fills the
                                       // file view.
                                       trunk->setOpen(true);
                                       trunkChildren = children(trunk);
                                       explorer->directorySelected(trunk);
                                       for (int i = 0; i < explorer->fileView()->topLevelItemCount(); ++i)
                                           trunkFiles.append(explorer->fileView()->topLevelItem(i)->text(0));
                                   }
                                   // Out of this answer, so that the next one can type into the name dialog.
                                   QTimer::singleShot(0, explorer, [&, explorer, top] {
                                       if (SourceCodeControlExplorerDirectoryItem *branches =
                                               child(top, QStringLiteral("branches"))) {
                                           explorer->runMenuChoice(branches, SourceCodeControlExplorer::NewChoice);
                                           // The New choice returns after the name dialog has been
                                           // answered, so the row's children can be read at once.
                                           // The row is looked up again by name and not through
                                           // the earlier pointer.
                                           branchesAfterNew = children(child(top, QStringLiteral("branches")));
                                       }
                                       explorer->accept();
                                   });
                               },
                               [](QWidget *modal) {
                                   auto *edit = modal->findChild<QLineEdit *>();
                                   if (edit)
                                       edit->setText(QStringLiteral("made"));
                                   QTest::keyClick(edit ? static_cast<QWidget *>(edit) : modal, Qt::Key_Return);
                               }});
    // Returns once the explorer has been accepted, so the local variables used in the answers are
    // still there whenever those run.
    m_window->window->vcsShowSourceControlExplorer();
    QCOMPARE(keys.answered(), 2);
    QVERIFY(held);
    QCOMPARE(rootPath, root);
    QCOMPARE(rootChildren, directories(m_repository.list(root)));
    QCOMPARE(trunkChildren, directories(m_repository.list(root + QLatin1String("/trunk"))));
    QCOMPARE(trunkFiles, files(m_repository.list(root + QLatin1String("/trunk"))));
    // The names are also spelled out, so that two empty lists cannot agree by accident. The
    // directory src is not among them, and x&y.c shows with a plain ampersand.
    QCOMPARE(trunkFiles, (QStringList{"a.c", "b.c", "d.c", "s.kwp", "x&y.c"}));
    // "New" made the directory in the repository and lists it below its row.
    QCOMPARE(m_repository.list(root + QLatin1String("/branches")), QStringList{QStringLiteral("made/")});
    QCOMPARE(branchesAfterNew, QStringList{QStringLiteral("made")});
    QVERIFY(m_ui.boxes.isEmpty());
    QVERIFY(!m_window->window->sourceControl().sourceControlLockHeld());
}

void TestSvnOperations::addCommitRecursivelyAndRemove()
{
    const QString wc = m_repository.wc;
    QVERIFY(svntest::write(wc + QLatin1String("/new.c"), "int added;\n"));
    QVERIFY(refreshAll());
    QCOMPARE(python(statusOf, {wc}), wc + QLatin1String("/new.c unversioned\n"));
    // Add only schedules the file: the client reports it as "added" until the commit below.
    QVERIFY(run(SourceControlOperation::Add | SourceControlOperation::Immediate, m_repository.loose));
    QCOMPARE(python(statusOf, {wc}), wc + QLatin1String("/new.c added\n"));
    QCOMPARE(statusText(m_repository.loose), QStringLiteral("Added"));

    // The project's row has no status of its own: the files below it do the work.
    QVERIFY(edit(QStringLiteral("src/c.c"), "int changed;\n"));
    ProjectItem *project = window()->itemOf(m_project);
    QVERIFY(project);
    window()->listView()->setCurrentItem(project);
    window()->runSourceControlOperation(SourceControlOperation::Commit | SourceControlOperation::Recursive
                                        | SourceControlOperation::Immediate);
    QVERIFY(settle());
    // Nothing is left to report, so the one recursive run committed both the added file and the
    // changed one.
    QCOMPARE(python(statusOf, {wc}), QString());
    QCOMPARE(statusText(m_repository.loose), QStringLiteral("Clean"));
    QCOMPARE(statusText(QStringLiteral("src/c.c")), QStringLiteral("Clean"));

    QVERIFY(run(SourceControlOperation::Remove | SourceControlOperation::Immediate, QStringLiteral("b.c")));
    // Remove is a scheduled change too: the client reports the file as deleted, and this test does
    // not commit it.
    QCOMPARE(python(statusOf, {wc}), wc + QLatin1String("/b.c deleted\n"));
    QCOMPARE(statusText(QStringLiteral("b.c")), QStringLiteral("Removed"));
    QVERIFY(m_ui.boxes.isEmpty());
}

// The Pending Changes window lists what svn status reports as changed;
// its Commit on every row goes through the Project window to the client,
// after which neither has anything left.
void TestSvnOperations::pendingChangesCommitWhatSvnReports()
{
    // Made before the changes and the refresh, so it is there when the new statuses come in.
    PendingChangesWindow pending(QStringLiteral("Pending Changes"), QIcon(), "PendingChangesWindow", nullptr,
                                 "PendingChangesWindow");
    const QString wc = m_repository.wc;
    QVERIFY(svntest::write(wc + QLatin1String("/a.c"), "int changed;\n"));
    QVERIFY(svntest::write(wc + QLatin1String("/new.c"), "int added;\n"));
    // Added with the client, as a file that is merely written would be reported as unversioned and
    // not as a change.
    QVERIFY(svntest::svn({QStringLiteral("add"), QStringLiteral("new.c")}, wc));
    QVERIFY(refreshAll());
    // Sorted, because the order of the rows is not what is being compared.
    const auto rows = [&pending] {
        QStringList paths;
        for (int i = 0; i < pending.listView()->topLevelItemCount(); ++i)
            paths.append(static_cast<PendingChangesItem *>(pending.listView()->topLevelItem(i))->relativePath());
        paths.sort();
        return paths;
    };
    QStringList changed;
    // Cuts the state off the end and the checkout's path off the front: "<wc>/a.c modified"
    // becomes "a.c". Taking all but the last field keeps a path that contains blanks whole.
    for (const QString &line : python(statusOf, {wc}).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        changed.append(line.section(QLatin1Char(' '), 0, -2).mid(wc.size() + 1));
    changed.sort();
    QCOMPARE(changed, (QStringList{"a.c", "new.c"}));
    // The expected list comes from the client, so the window is held to what the working copy
    // really contains.
    QCOMPARE(rows(), changed);

    pending.listView()->selectAll();
    pending.runVCS(SourceControlOperation::Commit | SourceControlOperation::Immediate);
    QVERIFY(settle());
    QCOMPARE(python(statusOf, {wc}), QString());
    QCOMPARE(rows(), QStringList());
    QVERIFY(m_ui.boxes.isEmpty());
}

// A file the second checkout holds locked cannot be committed from the
// first: the box names the file, the client's command and what it said,
// and the run does not end as complete.
void TestSvnOperations::failedCommitShowsTheClientsWords()
{
    // A lock belongs to the checkout that took it, so the first one is refused even though the
    // same user runs both.
    QVERIFY(svntest::svn({QStringLiteral("lock"), QStringLiteral("-m"), QStringLiteral("theirs"), QStringLiteral("a.c")},
                         m_repository.wc2));
    QVERIFY(edit(QStringLiteral("a.c"), "int changed;\n"));
    // True here although the commit is refused, as run() reports only that the operation ended;
    // the failure is found in the box.
    QVERIFY(run(SourceControlOperation::Commit | SourceControlOperation::Immediate, QStringLiteral("a.c")));
    QCOMPARE(m_ui.boxes.size(), 1);
    const RecordingSourceControlUi::Box &box = m_ui.boxes.first();
    QCOMPARE(box.text, QLatin1String("Commit failed on ") + m_repository.wc + QLatin1String("/a.c"));
    QVERIFY2(box.detail.startsWith(QLatin1String("Command:\n\n")) && box.detail.contains(QLatin1String(" commit ")),
             qPrintable(box.detail));
    // The client starts its error lines with "svn: E" and a number. Only that start is compared,
    // so the test does not depend on the rest of the wording.
    QVERIFY2(box.detail.contains(QLatin1String("\n\nReturned:\n\nsvn: E")), qPrintable(box.detail));
    // Still the message of the setup, so nothing reached the repository; taking a lock makes no
    // revision.
    QCOMPARE(python(lastMessage, {m_repository.url}), QStringLiteral("first"));
    QCOMPARE(statusText(QStringLiteral("a.c")), QStringLiteral("Modified"));
    const BuildLogModel &log = *SourceControl::instance().buildLog();
    QStringList results;
    for (const auto &entry : log.topLevel())
        results.append(entry->messageText());
    QVERIFY2(!results.contains(QStringLiteral("Commit complete")), qPrintable(results.join(u'|')));
}

// Calls the provider directly, without the window or its dialogs, to check that a refusal comes
// back as false and that the last command and output can be read afterwards.
void TestSvnOperations::failureIsReportedWithTheClientsWords()
{
    // A file the repository does not know cannot be committed, locked or reverted to anything.
    QVERIFY(svntest::write(m_repository.wc + QLatin1String("/loose.c"), "int loose;\n"));
    QVERIFY(!provider()->commit("loose.c", "never"));
    // Read straight after the refused commit, as the next call to the provider has a command and
    // output of its own.
    QVERIFY2(QByteArray(provider()->lastOutput()).contains("loose.c"), provider()->lastOutput());
    QVERIFY(QByteArray(provider()->lastCommand()).contains("commit"));
    QVERIFY(!provider()->lock("loose.c", "never"));
    // Refused because branches already exists from the setup.
    QVERIFY(!provider()->makeDirectory((m_repository.url + QLatin1String("/branches")).toLatin1().constData(), ""));
    // None of the three refused calls left a revision behind.
    QCOMPARE(python(lastMessage, {m_repository.url}), QStringLiteral("first"));
}

TESSARY_GUI_TEST_MAIN(TestSvnOperations)
#include "tst_svnoperations.moc"
