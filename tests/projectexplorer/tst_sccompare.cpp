// Compare and merge of the Project window: the built-in comparison and the
// external tools' command lines, where the exported revisions live (a
// private directory of the session, never a predictable shared name), and
// how a merged file replaces the working file.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/operationprovider.h"
#include "tests/testrequire.h"

#include "editor/companions/diffdialog.h"
#include "projectexplorer/sourcecontrol/sourcecodecontrolswitchbranchdialog.h"
#include "projectexplorer/core/sourcecontrolscratch.h"
#include "projectexplorer/core/sourcecontroltoolcommand.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace projecttreetest;
using namespace scoperationstest;

namespace {

using F = SourceControlFileStatus;

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file is
// never mistaken for an empty one in a comparison.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Truncates an existing file, and succeeds only if all bytes were taken. Empty contents work too,
// since 0 equals 0; that is how the `go` file is made.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file (not directory) below the directory.
QStringList filesBelow(const QString &directory)
{
    QStringList files;
    // The scratch path is empty until a first run directory is made, and an iterator over an empty
    // path would walk the current directory instead.
    if (directory.isEmpty())
        return files;
    // Hidden and system entries are included so that a leftover with a leading dot or a dangling
    // link is counted as well.
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// What `stat` says of the file's access bits.
QString statMode(const QString &path)
{
    // Prints the mode in octal, so owner-only access to a directory reads "700". If the program
    // cannot run, the result is empty and the comparison fails.
    QProcess stat;
    stat.start(QStringLiteral("stat"), {QStringLiteral("-c"), QStringLiteral("%a"), path});
    stat.waitForFinished();
    return QString::fromLatin1(stat.readAllStandardOutput()).trimmed();
}

ino_t inodeOf(const QString &path)
{
    // The word `struct` is required here, because `stat` also names the function called on the
    // next line.
    struct stat status {};
    // Gives 0 when the file cannot be examined. Symbolic links are followed, so the number is that
    // of the file they lead to.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// The command line of an external tool that runs the python3 script over
// the arguments (sys.argv[1:]).
QStringList pythonTool(const QString &script, const QStringList &arguments)
{
    // With "-c" Python puts the option itself into sys.argv[0], so the first of `arguments` is
    // sys.argv[1].
    return QStringList{QStringLiteral("python3"), QStringLiteral("-c"), script} + arguments;
}

// A tool that tells it runs (it makes the file `started`) and waits, at
// most a minute, for the file `go` before it runs `script` with the file it
// is given as `c`: a test sees it running, whatever the machine's pace.
QStringList awaitingTool(const QString &script, const QString &file, const QString &started, const QString &go)
{
    // The three arguments arrive as argv[1] to argv[3] in the order file, started, go. 6000 rounds
    // of 0.01 seconds make the minute, after which the script runs even without `go`.
    return pythonTool(QStringLiteral("import os, sys, time\n"
                                     "c = sys.argv[1]\n"
                                     "open(sys.argv[2], 'w').close()\n"
                                     "for _ in range(6000):\n"
                                     "    if os.path.exists(sys.argv[3]):\n"
                                     "        break\n"
                                     "    time.sleep(0.01)\n")
                          + script,
                      {file, started, go});
}

void clickButton(QWidget *modal, QMessageBox::StandardButton which, QString *text, bool *noIsDefault)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    QVERIFY(box);
    *text = box->windowTitle() + QLatin1Char('|') + box->text();
    *noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
    // Comes last, since the click ends the dialog; title, text and default button have to be read
    // while it is still up.
    box->button(which)->click();
}

} // namespace

// Tests that need a working copy follow one order: a Copy, an OperationsFixture on its path, then
// connect(). What they set globally, such as the tool commands and TMP, is put back by init() and
// cleanup() around each test.
class TestSourceControlCompare : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void scratchRunsArePrivateAndApart();
    void mergedFileReplacesTarget_data();
    void mergedFileReplacesTarget();
    void toolArgumentsExpanded_data();
    void toolArgumentsExpanded();
    void fileNamesGoInVerbatim_data();
    void fileNamesGoInVerbatim();
    void compareWithoutRevisionDoesNothing();
    void identicalFilesSaySo();
    void differentFilesOpenTheDialog();
    void diffToolGetsPrivateRemoteFile();
    void mergeOutcome_data();
    void mergeOutcome();
    void stopEndsTheMergeTool();
    void switchBranchDialogUnderTheLock();
    void unsavedEditorIsSavedFirst_data();
    void unsavedEditorIsSavedFirst();

private:
    // A working copy in a temporary folder with src/a.c ("one\ntwo\n"),
    // controlled and modified, remote revision 9 and local 5.
    struct Copy
    {
        // Deletes the whole folder when destroyed, so a Copy is declared before the fixture that
        // works in it and thus outlives it.
        QTemporaryDir root;
        QString file() const { return root.filePath(QStringLiteral("src/a.c")); }
    };
    // Hides QObject::connect inside this class, which is why the timers below write that name out
    // in full.
    bool connect(OperationsFixture &f, const Copy &copy);

    std::unique_ptr<EnvironmentFixture> m_environment;
    QString m_python;
    std::unique_ptr<QTemporaryDir> m_sharedTemp;
    // Set by connect() and meaningful only in the test that called it, as it refers to the project
    // of that test's fixture.
    ProjectElement *m_element = nullptr;
};

void TestSourceControlCompare::initTestCase()
{
    m_environment = std::make_unique<EnvironmentFixture>();
}

// Runs before every test and every data row. It resets state shared by the whole process: the log,
// the list of hung providers and both tool commands. With an empty DiffCommand a comparison uses
// the built-in dialog, so a test wanting a tool must set it itself.
void TestSourceControlCompare::init()
{
    SourceControl::instance().clearLog();
    ProjectWindowSourceControl::forgetHungProviders();
    m_environment->setList(QStringLiteral("Environment/Source Code Control/DiffCommand"), {});
    m_environment->setList(QStringLiteral("Environment/Source Code Control/MergeCommand"), {});
    // The shared temporary directory of this test, where a predictable name
    // would have been made.
    m_sharedTemp = std::make_unique<QTemporaryDir>();
    // Has to be set before a test makes a scratch directory, because that directory is created
    // below this path.
    qputenv("TMP", QFile::encodeName(m_sharedTemp->path()));
}

void TestSourceControlCompare::cleanup()
{
    // The variable goes before the directory, so TMP never names a directory that has been
    // deleted.
    qunsetenv("TMP");
    m_sharedTemp.reset();
}

// Returns false instead of checking by itself, so that the caller's QVERIFY ends the test. The
// file is on disk and the provider's answers are set before f.connect(), which may already ask for
// them.
bool TestSourceControlCompare::connect(OperationsFixture &f, const Copy &copy)
{
    if (!QDir(copy.root.path()).mkpath(QStringLiteral("src")) || !write(copy.file(), "one\ntwo\n"))
        return false;
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    m_element = f.addFile(project, copy.file());
    // The provider knows files by their path relative to the working copy, hence "src/a.c" and not
    // the absolute name. Exports are keyed the same way with the revision added, as in
    // "src/a.c@9".
    f.provider.flags["src/a.c"] = F::controlled | F::modified;
    f.provider.remote["src/a.c"] = "9";
    f.provider.local["src/a.c"] = "5";
    if (!f.connect())
        return false;
    // Forgets what connecting itself caused, so operations() later holds only the calls of the
    // command being tested.
    f.provider.forgetCalls();
    // vcsCompare() and vcsMerge() take no file; they work on the current row.
    f.w()->listView()->setCurrentItem(f.row(m_element));
    return true;
}

void TestSourceControlCompare::scratchRunsArePrivateAndApart()
{
    SourceControlScratch scratch;
    // No directory exists until a run asks for one, so a session that never compares leaves
    // nothing on disk.
    QCOMPARE(scratch.path(), QString());
    const QString first = scratch.newRunDirectory();
    const QString second = scratch.newRunDirectory();
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    const QString root = scratch.path();
    // The added slash keeps a neighbouring directory whose name merely begins the same from
    // passing.
    QVERIFY(root.startsWith(m_sharedTemp->path() + QLatin1Char('/')));
    QCOMPARE(statMode(root), QStringLiteral("700"));
    for (const QString &run : {first, second})
        QCOMPARE(QFileInfo(run).absolutePath(), root);
    // Only the last part of the path is used: "/w/src/a.c" with "_remote" becomes "a.c_remote".
    // Files of the same name from different folders would meet, which is why each run has a
    // directory of its own.
    QCOMPARE(SourceControlScratch::scratchFile(first, QStringLiteral("/w/src/a.c"), QStringLiteral("_remote")),
             first + QStringLiteral("/a.c_remote"));
    // Gives clear() a directory that is not empty to remove.
    QVERIFY(write(first + QStringLiteral("/a.c_remote"), "x"));
    scratch.clear();
    QVERIFY(!QFileInfo::exists(root));
    // A later run makes a new private directory.
    QVERIFY(!scratch.newRunDirectory().isEmpty());
    QCOMPARE(statMode(scratch.path()), QStringLiteral("700"));
}

void TestSourceControlCompare::mergedFileReplacesTarget_data()
{
    QTest::addColumn<QString>("merged"); // "file", "missing", "directory"
    QTest::addColumn<QString>("target"); // "file", "no directory"
    QTest::addColumn<QString>("error");  // a part of the error text; empty: success
    QTest::newRow("file over file") << "file" << "file" << "";
    QTest::newRow("merged file missing") << "missing" << "file" << "Cannot read the merged file";
    QTest::newRow("merged file is a directory") << "directory" << "file" << "is a directory";
    // Here the merged file is fine and the target cannot be written, so the message has to speak
    // of the target.
    QTest::newRow("target's directory missing") << "file" << "no directory" << "Cannot write";
}

void TestSourceControlCompare::mergedFileReplacesTarget()
{
    QFETCH(QString, merged);
    QFETCH(QString, target);
    QFETCH(QString, error);
    QTemporaryDir directory;
    const QString mergedPath = directory.filePath(QStringLiteral("a.c_common"));
    // "missing" matches neither branch, so nothing is created at the merged path.
    if (merged == QLatin1String("file"))
        QVERIFY(write(mergedPath, "merged\n"));
    else if (merged == QLatin1String("directory"))
        QVERIFY(QDir().mkdir(mergedPath));
    // The folder "gone" is never made; the function must report that and not create it.
    const QString targetPath = target == QLatin1String("file") ? directory.filePath(QStringLiteral("a.c"))
                                                                : directory.filePath(QStringLiteral("gone/a.c"));
    if (target == QLatin1String("file")) {
        QVERIFY(write(targetPath, "working\n"));
        // Owner read and write plus group read is 0400 + 0200 + 0040 = 0640. The success case
        // expects the same bits afterwards, so the replacement must take over the mode of the old
        // file.
        QVERIFY(QFile::setPermissions(targetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ReadGroup));
    }
    // An empty answer means success; anything else is the text for the user.
    const QString answer = replaceWithMergedFile(mergedPath, targetPath);
    if (error.isEmpty()) {
        QCOMPARE(answer, QString());
        QCOMPARE(contents(targetPath), QByteArray("merged\n"));
        QCOMPARE(statMode(targetPath), QStringLiteral("640"));
    } else {
        QVERIFY2(answer.contains(error), qPrintable(answer));
        // The error names the file it is about.
        QVERIFY2(answer.contains(merged == QLatin1String("file") ? targetPath : mergedPath), qPrintable(answer));
        // After a failure the working file must still have its old contents, since it holds
        // changes that may exist nowhere else.
        if (target == QLatin1String("file"))
            QCOMPARE(contents(targetPath), QByteArray("working\n"));
        else
            QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("gone"))));
    }
    // Nothing is left beside the target.
    const QStringList left = QDir(directory.path()).entryList(QDir::Files | QDir::Hidden);
    // The merged file and the target make at most two. A third would be an intermediate file left
    // over from the replacement.
    QVERIFY2(left.size() <= 2, qPrintable(left.join(QLatin1Char(' '))));
}

void TestSourceControlCompare::toolArgumentsExpanded_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<QStringList>("expected");
    // Placeholders are replaced inside a word too, and the local name is simply the local path:
    // "--L2=$(localname)" becomes "--L2=/w/a.c".
    QTest::newRow("compare")
        << QStringList{"kdiff", "$(remotefile)", "$(localfile)", "--L1=$(remotename)", "--L2=$(localname)"} << false
        << QStringList{"kdiff", "/s/a.c_remote", "/w/a.c", "--L1=svn://r/a.c", "--L2=/w/a.c"};
    // The common name is not a path but the fixed label "[merged]".
    QTest::newRow("merge")
        << QStringList{"m", "$(commonfile)", "$(commonname)", "$(remotefile)", "$(localfile)"} << true
        << QStringList{"m", "/s/a.c_common", "[merged]", "/s/a.c_remote", "/w/a.c"};
    // The first word is the program and is left alone, even if it looks like a placeholder;
    // replacement starts at the second word.
    QTest::newRow("program stays as written")
        << QStringList{"$(localfile)", "$(localfile)"} << false << QStringList{"$(localfile)", "/w/a.c"};
    // For a compare the two common placeholders are not defined, and an undefined one stays in the
    // text as it was.
    QTest::newRow("no common names for a compare")
        << QStringList{"d", "$(commonfile)|$(commonname)"} << false << QStringList{"d", "$(commonfile)|$(commonname)"};
    QTest::newRow("a file name adds no word")
        << QStringList{"d", "$(localfile)"} << false << QStringList{"d", "/w/a.c"};
    // There is no program word to keep apart here; the result must be empty as well.
    QTest::newRow("empty command") << QStringList{} << true << QStringList{};
}

// File names are put in as they are: a name holding a macro reference (or
// the placeholders' own characters) is never expanded, with or without the
// main window's table.
void TestSourceControlCompare::fileNamesGoInVerbatim_data()
{
    QTest::addColumn<QString>("localFile");
    QTest::addColumn<QString>("remoteName");
    // Replacing one placeholder after another over the same text would expand the one that came in
    // with the name; this row catches that.
    QTest::newRow("local macro in a name") << "/w/$(localfile).c" << "svn://r/$(remotefile)";
    // These two names are not among the tool placeholders, so the row matters mainly for the call
    // that passes a macro table.
    QTest::newRow("system macro in a name") << "/w/$(StudioDir)/a.c" << "svn://r/$(UserHomeDir)";
    QTest::newRow("private-use characters") << QString::fromUtf16(u"/w/\uE0000\uE001.c") << "svn://r/a";
}

void TestSourceControlCompare::fileNamesGoInVerbatim()
{
    QFETCH(QString, localFile);
    QFETCH(QString, remoteName);
    const SourceControlToolFiles files{localFile, QStringLiteral("/s/a.c_remote"), remoteName,
                                       QStringLiteral("/s/a.c_common")};
    const QStringList command{"m", "$(localfile)", "--L=$(remotename)|$(localname)", "$(commonfile)"};
    const QStringList expected{"m", localFile, "--L=" + remoteName + "|" + localFile, "/s/a.c_common"};
    QCOMPARE(expandToolCommand(command, sourceControlToolMacros(files, true), nullptr), expected);
    MacroTable table;
    QCOMPARE(expandToolCommand(command, sourceControlToolMacros(files, true), &table), expected);
}

void TestSourceControlCompare::toolArgumentsExpanded()
{
    QFETCH(QStringList, command);
    QFETCH(bool, merge);
    QFETCH(QStringList, expected);
    // The fields are, in order, the local file, the exported remote file, the remote name and the
    // common file. The common file is always given; `merge` decides whether its placeholders are
    // defined.
    const SourceControlToolFiles files{QStringLiteral("/w/a.c"), QStringLiteral("/s/a.c_remote"),
                                       QStringLiteral("svn://r/a.c"), QStringLiteral("/s/a.c_common")};
    QCOMPARE(expandToolCommand(command, sourceControlToolMacros(files, merge), nullptr), expected);
}

void TestSourceControlCompare::compareWithoutRevisionDoesNothing()
{
    Copy copy;
    OperationsFixture f(m_environment.get(), copy.root.path());
    QVERIFY(connect(f, copy));
    ProjectItem *row = f.row(m_element);
    // An empty revision argument means the row's own remote revision. With that cleared too there
    // is nothing to export, so no call and no dialog may follow.
    row->sourceControlStatus().remoteRevision.clear();
    {
        // The inner block ends this watcher before the next one is created, so the two never
        // compete for the same dialog.
        modalkeys::ModalKeys keys({});
        f.w()->operations().compareWithRepository(row, QString());
        QCOMPARE(keys.unexpected(), 0);
        QCOMPARE(f.provider.operations(), QStringList());
    }
    // A revision of the caller's choosing is exported all the same.
    f.provider.exports["src/a.c@HEAD"] = "one\ntwo\n";
    modalkeys::ModalKeys answer({modalkeys::ModalKeys::key(Qt::Key_Return)});
    f.w()->operations().compareWithRepository(row, QStringLiteral("HEAD"));
    QCOMPARE(answer.answered(), 1);
    QCOMPARE(f.provider.operations().size(), 1);
    // Compared only up to the revision, because the destination path that follows differs from run
    // to run.
    QVERIFY(f.provider.operations().first().startsWith(QLatin1String("exportFile src/a.c HEAD ")));
}

void TestSourceControlCompare::identicalFilesSaySo()
{
    Copy copy;
    OperationsFixture f(m_environment.get(), copy.root.path());
    QVERIFY(connect(f, copy));
    // The same bytes that connect() wrote to the working file, under the remote revision 9 it set.
    f.provider.exports["src/a.c@9"] = "one\ntwo\n";
    modalkeys::ModalKeys keys({modalkeys::ModalKeys::key(Qt::Key_Return)});
    f.w()->vcsCompare();
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(keys.titles, QStringList{"File Difference"});
    QCOMPARE(keys.texts, QStringList{"Files are identical."});
    QCOMPARE(filesBelow(f.w()->operations().sourceControlScratch().path()), QStringList());
    // Nothing may be left on the window's list of temporary files either; the built-in comparison
    // is over when the command returns.
    QVERIFY(f.w()->state().temporaryFiles.isEmpty());
    QCOMPARE(filesBelow(m_sharedTemp->path()), QStringList());
}

void TestSourceControlCompare::differentFilesOpenTheDialog()
{
    Copy copy;
    OperationsFixture f(m_environment.get(), copy.root.path());
    QVERIFY(connect(f, copy));
    f.provider.exports["src/a.c@9"] = "one\n2\n";
    QStringList labels;
    bool isDiffDialog = false;
    // The labels are collected while the dialog exists; afterwards only the copied texts remain to
    // be checked.
    modalkeys::ModalKeys keys({[&](QWidget *modal) {
        isDiffDialog = qobject_cast<DiffDialog *>(modal) != nullptr;
        for (const QLabel *label : modal->findChildren<QLabel *>())
            labels.append(label->text());
        qobject_cast<QDialog *>(modal)->accept();
    }});
    f.w()->vcsCompare();
    QCOMPARE(keys.answered(), 1);
    QVERIFY(isDiffDialog);
    // The first label is the repository address of the file, the second its bare name, and the 9
    // in the third is the remote revision set by connect().
    for (const char *text : {"svn://host/repo/trunk/src/a.c", "a.c", "Compare editor copy to source control copy 9"})
        QVERIFY2(labels.contains(QString::fromLatin1(text)), qPrintable(labels.join(QLatin1Char('|'))));
    QCOMPARE(filesBelow(f.w()->operations().sourceControlScratch().path()), QStringList());
}

void TestSourceControlCompare::diffToolGetsPrivateRemoteFile()
{
    // The result is only tested for being empty, which ends the test early; the tool command
    // itself starts "python3" by name.
    m_python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
    if (m_python.isEmpty())
        return;
    Copy copy;
    OperationsFixture f(m_environment.get(), copy.root.path());
    QVERIFY(connect(f, copy));
    f.provider.exports["src/a.c@9"] = "remote\n";
    // A link planted where a shared, predictable name used to be made.
    const QString victim = m_sharedTemp->filePath(QStringLiteral("victim"));
    // If the export wrote to the planted name, it would go through the link and overwrite this
    // file, so its unchanged contents are the proof.
    QVERIFY(write(victim, "keep me\n"));
    const QString planted = m_sharedTemp->filePath(QStringLiteral("a.c_remote"));
    QVERIFY(QFile::link(victim, planted));

    const QString record = copy.root.filePath(QStringLiteral("arguments.json"));
    // The script writes all its arguments as JSON into the file named by the first one. The record
    // therefore holds five entries: its own path at 0, then local file, remote file, remote name
    // and local name at 1 to 4.
    m_environment->setList(QStringLiteral("Environment/Source Code Control/DiffCommand"),
                           pythonTool(QStringLiteral("import json, sys; json.dump(sys.argv[1:], open(sys.argv[1], 'w'))"),
                                      {record, QStringLiteral("$(localfile)"), QStringLiteral("$(remotefile)"),
                                       QStringLiteral("$(remotename)"), QStringLiteral("$(localname)")}));
    f.w()->vcsCompare();
    // The command does not wait for a compare tool, so the test does. Waiting for a size above 0
    // skips the moment when the file has been opened but not yet written.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(record).size() > 0, 10000);
    const QJsonArray arguments = QJsonDocument::fromJson(contents(record)).array();
    QCOMPARE(arguments.size(), 5);
    QCOMPARE(arguments.at(1).toString(), copy.file());
    QCOMPARE(arguments.at(3).toString(), QStringLiteral("svn://host/repo/trunk/src/a.c"));
    QCOMPARE(arguments.at(4).toString(), copy.file());
    const QString remote = arguments.at(2).toString();
    QCOMPARE(QFileInfo(remote).fileName(), QStringLiteral("a.c_remote"));
    // The tool has already written its record, yet the exported file is still there: a tool that
    // runs on its own may read it at any later time.
    QCOMPARE(contents(remote), QByteArray("remote\n"));
    // The private directory of the session holds it, for the owner alone.
    const QString scratch = f.w()->operations().sourceControlScratch().path();
    QVERIFY(remote.startsWith(scratch + QLatin1Char('/')));
    QVERIFY(scratch.startsWith(m_sharedTemp->path() + QLatin1Char('/')));
    QCOMPARE(statMode(scratch), QStringLiteral("700"));
    // The planted link and what it names are untouched.
    QVERIFY(QFileInfo(planted).isSymLink());
    QCOMPARE(contents(victim), QByteArray("keep me\n"));

    // A second row's file of the same name gets a file of its own.
    f.w()->operations().compareWithRepository(f.row(m_element), QString());
    // The first exported file is still in place, so the count of 2 shows that the second run did
    // not reuse its name.
    QTRY_COMPARE_WITH_TIMEOUT(filesBelow(scratch).size(), 2, 10000);

    // Until the solution closes.
    f.w()->clear();
    // Closing removes the whole scratch directory and not just the files, while the link beside it
    // stays.
    QVERIFY(!QFileInfo::exists(remote));
    QVERIFY(!QFileInfo::exists(scratch));
    QVERIFY(QFileInfo(planted).isSymLink());
}

void TestSourceControlCompare::mergeOutcome_data()
{
    QTest::addColumn<QString>("tool");   // what the merge tool does to $(commonfile)
    // 0 can stand for "no question" because neither Yes nor No has that value.
    QTest::addColumn<int>("answer");     // 0: no question expected
    QTest::addColumn<bool>("errorBox");
    QTest::addColumn<QByteArray>("working");
    QTest::addColumn<bool>("mergedCalled");
    const QByteArray original = "one\ntwo\n";
    // The common file starts as the exported base, so a tool that leaves it alone has merged
    // nothing, and the user is not asked.
    QTest::newRow("tool writes nothing") << "pass" << 0 << false << original << false;
    QTest::newRow("answered No") << "open(c, 'w').write('merged\\n')" << int(QMessageBox::No) << false << original
                                 << false;
    QTest::newRow("answered Yes") << "open(c, 'w').write('merged\\n')" << int(QMessageBox::Yes) << false
                                  << QByteArray("merged\n") << true;
    // The tool swaps the file for a directory of the same name. That counts as a change, so the
    // question comes, but the replacement then fails and the working file must survive.
    QTest::newRow("merged file cannot be copied")
        << "os.remove(c); os.mkdir(c)" << int(QMessageBox::Yes) << true << original << false;
}

void TestSourceControlCompare::mergeOutcome()
{
    QFETCH(QString, tool);
    QFETCH(int, answer);
    QFETCH(bool, errorBox);
    QFETCH(QByteArray, working);
    QFETCH(bool, mergedCalled);
    m_python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
    if (m_python.isEmpty())
        return;
    Copy copy;
    OperationsFixture f(m_environment.get(), copy.root.path());
    QVERIFY(connect(f, copy));
    // The two exports differ from each other and from the working file, so the final contents tell
    // which of them, if any, ended up there.
    f.provider.exports["src/a.c@9"] = "one\nremote\n";
    f.provider.exports["src/a.c@5"] = "one\nbase\n";
    // A second name of the working file shows whether it was written in
    // place or replaced by a rename.
    const QString otherName = copy.root.filePath(QStringLiteral("hardlink"));
    // The second name also keeps the old inode in use after a replacement, so its number cannot be
    // given to the new file and the comparison of inodes below is reliable.
    QVERIFY(::link(QFile::encodeName(copy.file()).constData(), QFile::encodeName(otherName).constData()) == 0);
    const ino_t before = inodeOf(copy.file());
    // The tool waits until the probe below has seen the lock held while
    // it runs.
    QTemporaryDir signalFiles;
    const QString started = signalFiles.filePath(QStringLiteral("started"));
    const QString go = signalFiles.filePath(QStringLiteral("go"));
    m_environment->setList(QStringLiteral("Environment/Source Code Control/MergeCommand"),
                           awaitingTool(tool, QStringLiteral("$(commonfile)"), started, go));
    QString question;
    bool noIsDefault = false;
    bool lockHeldDuringTool = false;
    // Listed in the order the boxes appear: first the question whether to overwrite, then the
    // error box.
    QList<modalkeys::ModalKeys::Answer> answers;
    if (answer)
        answers.append([&](QWidget *modal) {
            clickButton(modal, QMessageBox::StandardButton(answer), &question, &noIsDefault);
        });
    if (errorBox)
        answers.append(modalkeys::ModalKeys::key(Qt::Key_Return));
    modalkeys::ModalKeys keys(answers);
    QTimer probe;
    // Fires while vcsMerge() waits for the tool. It does nothing until the tool has made
    // `started`, then notes the lock and creates `go`, which lets the tool carry on.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (lockHeldDuringTool || !QFileInfo::exists(started))
            return;
        lockHeldDuringTool = f.w()->sourceControl().sourceControlLockHeld();
        QVERIFY(write(go, QByteArray()));
    });
    probe.start(1);
    f.w()->vcsMerge();
    probe.stop();

    QCOMPARE(keys.answered(), int(answers.size()));
    QCOMPARE(keys.unexpected(), 0);
    if (answer) {
        QCOMPARE(question, QStringLiteral("Save Merge|Do you want to overwrite ") + copy.file()
                               + QStringLiteral(" with the merged file"));
        // With No as the default, a Return pressed without reading does not overwrite the working
        // file.
        QVERIFY(noIsDefault);
    }
    if (errorBox) {
        QCOMPARE(keys.titles, QStringList{"Save Merge"});
        QVERIFY2(keys.texts.first().contains(QLatin1String("a.c_common")), qPrintable(keys.texts.first()));
    }
    QCOMPARE(contents(copy.file()), working);
    // A new inode means the file was replaced by a rename. It must change exactly when the merge
    // was accepted and went through.
    QCOMPARE(inodeOf(copy.file()) != before, mergedCalled);
    // The second name still shows the old text in every row, so the old file was never written in
    // place.
    QCOMPARE(contents(otherName), QByteArray("one\ntwo\n"));
    const QStringList calls = f.provider.operations();
    QCOMPARE(calls.size(), mergedCalled ? 3 : 2);
    // The remote revision 9 is exported first, then the local revision 5 as the common base. The
    // base goes into "a.c_common", the very file the tool is expected to overwrite with its
    // result.
    QVERIFY(calls.at(0).startsWith(QLatin1String("exportFile src/a.c 9 ")));
    QVERIFY(calls.at(0).endsWith(QLatin1String("/a.c_remote")));
    QVERIFY(calls.at(1).startsWith(QLatin1String("exportFile src/a.c 5 ")));
    QVERIFY(calls.at(1).endsWith(QLatin1String("/a.c_common")));
    // The provider is told of the merge, with the remote revision, only after the working file has
    // been replaced; a No or a failed copy leaves just the two exports.
    if (mergedCalled)
        QCOMPARE(calls.at(2), QStringLiteral("merged src/a.c 9"));
    // Both temporaries are gone, whatever happened.
    QCOMPARE(filesBelow(f.w()->operations().sourceControlScratch().path()), QStringList());
    QVERIFY(lockHeldDuringTool);
    QVERIFY(!f.w()->sourceControl().sourceControlLockHeld());
}

void TestSourceControlCompare::stopEndsTheMergeTool()
{
    m_python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
    if (m_python.isEmpty())
        return;
    Copy copy;
    OperationsFixture f(m_environment.get(), copy.root.path());
    QVERIFY(connect(f, copy));
    f.provider.exports["src/a.c@5"] = "base\n";
    // Stopped once the tool runs; it would write on a go that never comes.
    QTemporaryDir signalFiles;
    const QString started = signalFiles.filePath(QStringLiteral("started"));
    m_environment->setList(QStringLiteral("Environment/Source Code Control/MergeCommand"),
                           awaitingTool(QStringLiteral("open(c, 'w').write('late')"), QStringLiteral("$(commonfile)"),
                                        started, signalFiles.filePath(QStringLiteral("go"))));
    // Handed over before the merge begins and cancelled from the timer, since vcsMerge() blocks
    // this function until the tool is gone.
    Cancellation stop;
    f.system->setCancellation(stop);
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        // Cancelling waits for `started`, so the test covers ending a running tool and not merely
        // refusing to start one.
        if (QFileInfo::exists(started))
            stop.cancel();
    });
    probe.start(1);
    modalkeys::ModalKeys keys({});
    QElapsedTimer elapsed;
    elapsed.start();
    f.w()->vcsMerge();
    // Left alone, the tool would wait a full minute for `go`; returning within ten seconds means
    // it was ended early.
    QVERIFY(elapsed.elapsed() < 10000);
    QCOMPARE(keys.unexpected(), 0);
    QCOMPARE(contents(copy.file()), QByteArray("one\ntwo\n"));
    QCOMPARE(filesBelow(f.w()->operations().sourceControlScratch().path()), QStringList());
    // Puts an uncancelled token back, so that taking the fixture down does not run under the
    // cancelled one.
    f.system->setCancellation(Cancellation());
}

void TestSourceControlCompare::switchBranchDialogUnderTheLock()
{
    Copy copy;
    OperationsFixture f(m_environment.get(), copy.root.path());
    QVERIFY(connect(f, copy));
    bool isBranchDialog = false;
    bool held = false;
    modalkeys::ModalKeys keys({[&](QWidget *modal) {
        isBranchDialog = qobject_cast<SourceCodeControlSwitchBranchDialog *>(modal) != nullptr;
        held = f.w()->sourceControl().sourceControlLockHeld();
        // Rejecting closes the dialog without switching anything and lets the command return.
        qobject_cast<QDialog *>(modal)->reject();
    }});
    f.w()->vcsSwitchBranch();
    QCOMPARE(keys.answered(), 1);
    QVERIFY(isBranchDialog);
    QVERIFY(held);
    QVERIFY(!f.w()->sourceControl().sourceControlLockHeld());
}

void TestSourceControlCompare::unsavedEditorIsSavedFirst_data()
{
    QTest::addColumn<bool>("merge");
    QTest::addColumn<bool>("saved");
    QTest::newRow("compare, saved") << false << true;
    QTest::newRow("compare, save failed") << false << false;
    QTest::newRow("merge, saved") << true << true;
    QTest::newRow("merge, save failed") << true << false;
}

void TestSourceControlCompare::unsavedEditorIsSavedFirst()
{
    QFETCH(bool, merge);
    QFETCH(bool, saved);
    // An editor of the file whose save answers as the row says.
    struct SavingHost : projectwindowtest::TestProjectExplorerHost
    {
        QStringList asked;
        bool answer = true;
        // Notes the path it was asked to save and gives the answer of the data row; false stands
        // for a save that did not work.
        bool saveModifiedEditor(const Path &path) override
        {
            asked.append(path.toString());
            return answer;
        }
    };
    Copy copy;
    OperationsFixture f(m_environment.get(), copy.root.path());
    QVERIFY(connect(f, copy));
    // Equal to the working file, so a compare that gets past the save ends in the "identical" box,
    // for which the one Return is queued.
    f.provider.exports["src/a.c@9"] = "one\ntwo\n";
    SavingHost host;
    host.answer = saved;
    modalkeys::ModalKeys keys({modalkeys::ModalKeys::key(Qt::Key_Return)});
    if (merge)
        f.w()->vcsMerge();
    else
        f.w()->vcsCompare();
    // Puts the fixture's host back before `host` is destroyed, which happens ahead of the fixture
    // because it was declared later.
    setProjectExplorerHost(&f.window.host);
    QCOMPARE(host.asked, QStringList{copy.file()});
    // A failed save does nothing more; a merge without a tool asks nothing.
    QCOMPARE(f.provider.operations().isEmpty(), !saved);
    QCOMPARE(keys.answered(), saved && !merge ? 1 : 0);
    // Holds for all four rows, so giving up after a failed save must release the lock as well.
    QVERIFY(!f.w()->sourceControl().sourceControlLockHeld());
}

// The include after it brings in the generated meta-object code, needed because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSourceControlCompare)
#include "tst_sccompare.moc"
