// The File menu's save commands fired through the command table, as a
// menu entry or a key fires them, at the editor that has the focus: a code
// editor and a binary editor. Each check reads the bytes on disk.

#include "editor/companions/binaryedit.h"
#include "editor/core/codeedit.h"
#include "framework/documents/editobserver.h"
#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "tests/codeeditinspector.h"
#include "tests/mainwindow/realbinaryeditors.h"
#include "tests/mainwindow/solutiontest.h"
#include "tests/stoppedsave.h"
#include "widgets/actions/studioaction.h"

#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Fired as the menu entry fires it: the command must be enabled.
void fire(const char *name)
{
    auto *command = qobject_cast<StudioAction *>(commandTable->findCommand(QLatin1String(name)));
    QVERIFY2(command, name);
    QVERIFY2(command->isEnabled(), name);
    command->activate();
    QCoreApplication::processEvents();
}

// The main window with its commands, shown, and the file open in it with
// the focus.
struct SaveWindow
{
    SolutionWindow fixture;
    RealBinaryEditors binaryEditors;
    QTemporaryDir directory;

    SaveWindow()
    {
        fixture.window.createGUI();
        fixture.window.show();
        QApplication::setActiveWindow(&fixture.window);
    }
    QString path(const char *name) const { return directory.filePath(QLatin1String(name)); }
    Edit *open(const char *name, const QByteArray &bytes, bool binary)
    {
        return openPath(writeTestFile(directory, QLatin1String(name), bytes), binary);
    }
    Edit *openPath(const Path &file, bool binary)
    {
        Edit *edit = binary ? fixture.window.fileOpening()->openBinaryFile(file)
                            : fixture.window.fileOpening()->openFile(file);
        if (auto *widget = dynamic_cast<QWidget *>(edit)) {
            widget->setFocus(Qt::OtherFocusReason);
            QCoreApplication::processEvents();
        }
        // The window's commands follow the focus on its refresh.
        fixture.window.updateGUI();
        return edit;
    }
};

// The same with the menus of the shipped GUI definition in its menu bar:
// the definition is loaded before the window builds its commands.
struct DefinedSaveWindow
{
    GUIBuilder builder;
    bool loaded = builder.loadDefinition(QStringLiteral(TESSARY_SOURCE_DIR "/mainwindow/app/studio.xml"));
    SaveWindow window;

    DefinedSaveWindow()
    {
        if (StudioToolsMenu *tools = StudioToolsMenu::of(&window.fixture.window))
            tools->buildMainMenuBar();
    }
};

// The Project window, told of every file saved, and a window that observes
// the editors (as the Outline window does): each registered as the later
// libraries register theirs, and recording the names of the saved files.
class SavedFiles
{
public:
    class Projects : public QObject, public ProjectWindowInterface
    {
    public:
        ProjectElement *activeProject() const override { return nullptr; }
        ProjectElement *currentElement() const override { return nullptr; }
        void editorFocused(const Path &) override {}
        void sourceControlStatusArrived(const QString &, const SourceControlFileStatus &, const QString &) override {}
        void fileSaved(const Path &path) override { saved.append(path.fileName()); }
        QStringList saved;
    };
    class Observer : public QObject, public EditObserver
    {
    public:
        void editorSaved(Edit *editor) override { saved.append(editor->path().fileName()); }
        QStringList saved;
    };

    SavedFiles()
    {
        LaterObjects::instance().registerObject(QStringLiteral("ProjectWindow"), &projects);
        LaterObjects::instance().registerObject(QStringLiteral("SavedFilesObserver"), &observer);
    }
    Projects projects;
    Observer observer;
};

// The texts of the File menu's entries of the menu bar.
QStringList fileMenuTexts(QMenuBar *bar)
{
    QStringList texts;
    for (QAction *top : bar->actions()) {
        if (top->menu() && top->text().remove(QLatin1Char('&')) == QLatin1String("File")) {
            for (QAction *entry : top->menu()->actions())
                texts << entry->text();
        }
    }
    return texts;
}

// Another user's file in the user's own folder: a root-owned file of mode
// 0644 in a folder that belongs to the user "nobody", saved by that user.
// The test runs as root (CI does) and starts its own function again as
// "nobody" (setpriv); that run finds the folder in this variable.
const char *const otherUsersFolderVariable = "TESSARY_OTHER_USERS_FOLDER";
constexpr uid_t nobodyUser = 65534;
constexpr gid_t nobodyGroup = 65534;

struct stat statusOf(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Runs the current test function's row again as "nobody" (setpriv), with
// the folder in otherUsersFolderVariable and `home` as its home; the run's
// result is the row's.
void runRowAsNobody(const QString &folder, const QString &home)
{
    QProcess user;
    user.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(otherUsersFolderVariable), folder);
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    user.setProcessEnvironment(environment);
    // The user may not reach this program where the clone lies (root's
    // home is 0700): reading and searching every folder is given, and
    // nothing else, so its write rights stay nobody's own.
    user.start(QStringLiteral("setpriv"),
               {QStringLiteral("--reuid=%1").arg(nobodyUser), QStringLiteral("--regid=%1").arg(nobodyGroup),
                QStringLiteral("--clear-groups"), QStringLiteral("--inh-caps=+dac_read_search"),
                QStringLiteral("--ambient-caps=+dac_read_search"), QCoreApplication::applicationFilePath(),
                QStringLiteral(TESSARY_TEST_TOPIC),
                QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char(':')
                    + QString::fromUtf8(QTest::currentDataTag())});
    QVERIFY2(user.waitForStarted(10000), "setpriv (Debian util-linux) could not be started");
    QVERIFY(user.waitForFinished(120000));
    QVERIFY2(user.exitStatus() == QProcess::NormalExit && user.exitCode() == 0,
             qPrintable(QStringLiteral("the run as nobody (uid %1, reading and searching every folder) failed:\n")
                            .arg(nobodyUser)
                        + QString::fromLocal8Bit(user.readAll())));
}

// A temporary folder that all may enter, holding the home folder of
// "nobody"; `ready` once both are made.
struct NobodysHome
{
    NobodysHome()
    {
        home = top.filePath(QStringLiteral("home"));
        ready = QFile::setPermissions(top.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                      | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                      | QFile::ExeOther)
                && QDir().mkpath(home)
                && ::chown(QFile::encodeName(home).constData(), nobodyUser, nobodyGroup) == 0;
    }
    QTemporaryDir top;
    QString home;
    bool ready = false;
};

// The user's file opened in the window, which refreshes its status bar as
// the shipped one does: the editor (null when it did not open) and the
// status field of the write mode.
struct UsersEditor
{
    explicit UsersEditor(const QString &path)
    {
        window.fixture.window.refreshes = true;
        editor = dynamic_cast<CodeEdit *>(window.openPath(Path(path), false));
        writeMode = window.fixture.window.findChild<QLabel *>(QStringLiteral("WriteMode"));
    }
    // "// mine" and a line break typed at the start, edits of read-only
    // files allowed ("Text Editor/Edit Read Only").
    void typeLine()
    {
        inspect(editor).fields().options.editReadOnly = true;
        QTest::keyClicks(editor, QStringLiteral("// mine"));
        QTest::keyClick(editor, Qt::Key_Return);
    }

    SaveWindow window;
    CodeEdit *editor = nullptr;
    QLabel *writeMode = nullptr;
};

// The hidden files that saves made beside their files on the way.
QStringList sideFilesIn(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::Files | QDir::Hidden | QDir::System)
        .filter(QRegularExpression(QStringLiteral(R"(^\..*\.(saving|keeping)-[1-8]$)")));
}

} // namespace

class SaveCommandsTest : public QObject
{
    Q_OBJECT

    // The half of anotherUsersFile that runs as the other user.
    void saveAsAnotherUser(const QString &folder, bool agreed);
    // The half of fileInFolderUserMayNotWrite that runs as the user.
    void saveInFolderUserMayNotWrite(const QString &folder, bool own, bool withBackup);

private Q_SLOTS:
    void codeEditor_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("answerFile"); // the Save As dialog's answer
        QTest::addColumn<bool>("originalChanged");
        QTest::addColumn<bool>("copyWritten");
        QTest::addColumn<bool>("editorStays");
        QTest::newRow("save") << "FileSave" << QString() << true << false << true;
        QTest::newRow("save all") << "FileSaveAll" << QString() << true << false << true;
        QTest::newRow("save and close") << "FileSaveAndClose" << QString() << true << false << false;
        QTest::newRow("save as") << "FileSaveAs" << "renamed.c" << false << true << true;
        QTest::newRow("save copy as") << "FileSaveCopyAs" << "copy.c" << false << true << true;
    }

    void codeEditor()
    {
        QFETCH(QString, command);
        QFETCH(QString, answerFile);
        QFETCH(bool, originalChanged);
        QFETCH(bool, copyWritten);
        QFETCH(bool, editorStays);
        SaveWindow window;
        auto *editor = dynamic_cast<CodeEdit *>(window.open("main.c", "int main(void);\n", false));
        QVERIFY(editor);
        // Typed at the start, as a user types.
        QTest::keyClicks(editor, QStringLiteral("// x"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(editor->isModified());
        const QString copy = answerFile.isEmpty() ? QString() : window.path(qPrintable(answerFile));
        DialogAnswers answers(copy.isEmpty() ? QList<DialogAnswer>()
                                             : QList<DialogAnswer>{DialogAnswer(QDialog::Accepted, copy)});
        fire(qPrintable(command));
        QTRY_VERIFY(answers.allUsed());
        QCOMPARE(answers.unexpected, 0);
        const QByteArray saved("// x\nint main(void);\n");
        QCOMPARE(bytesOf(window.path("main.c")), originalChanged ? saved : QByteArray("int main(void);\n"));
        if (copyWritten)
            QCOMPARE(bytesOf(copy), saved);
        // After Save As the editor holds the new file; a closed one goes
        // from the event loop.
        const Path shown(command == QLatin1String("FileSaveAs") ? copy : window.path("main.c"));
        QTRY_COMPARE(window.fixture.window.findEditor(shown) != nullptr, editorStays);
    }

    // File > Save As onto the document's own file, a
    // Latin-1 file read as UTF-8: after "File exists" it asks what Ctrl+S
    // asks, "Saving rewrites latin1.c"; Cancel, its default, leaves the
    // bytes, Save rewrites them as the question says.
    void saveAsOverAFileThatDidNotRead_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::newRow("cancelled") << false;
        QTest::newRow("saved") << true;
    }
    void saveAsOverAFileThatDidNotRead()
    {
        QFETCH(bool, agreed);
        SaveWindow window;
        const QByteArray latin1("int caf\xE9 = 1; /* na\xEFve */\n");
        CodeEdit *editor = nullptr;
        {
            // Yes to "Error Decoding File", asked while "Text Editor/Verify
            // Decode" is on.
            DialogAnswers decoding({{int(StudioDialog::Yes)}});
            editor = dynamic_cast<CodeEdit *>(window.open("latin1.c", latin1, false));
            QVERIFY(editor);
        }
        QVERIFY(editor->differsFromFile());
        const QString path = window.path("latin1.c");
        DialogAnswers answers({DialogAnswer(QDialog::Accepted, path), {int(StudioDialog::Yes)},
                               {int(agreed ? StudioDialog::Save : StudioDialog::Cancel)}});
        fire("FileSaveAs");
        QTRY_VERIFY(answers.allUsed());
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(answers.answered.at(1).heading, QStringLiteral("File 'latin1.c' exists"));
        QCOMPARE(answers.answered.at(2).heading, QStringLiteral("Saving rewrites latin1.c"));
        QCOMPARE(answers.answered.at(2).defaultButton, QStringLiteral("Cancel"));
        QCOMPARE(bytesOf(path), agreed ? QByteArray("int caf\xEF\xBF\xBD = 1; /* na\xEF\xBF\xBDve */\n") : latin1);
        QCOMPARE(editor->differsFromFile(), !agreed);
    }

    // The save commands name the document they act on; once it is closed
    // none names it any more, also when the menu bar holds the focus (as
    // after Alt, or a menu worked from the keyboard): they name the editor
    // left active, or nothing.
    void saveTitlesForgetAClosedFile_data()
    {
        QTest::addColumn<bool>("menuBarFocused");
        QTest::addColumn<QString>("otherFile"); // opened first, left open
        QTest::addColumn<QString>("saveText"); // the File menu's Save entry after the close
        QTest::newRow("last editor, focused") << false << QString() << "&Save";
        QTest::newRow("last editor, menu bar focused") << true << QString() << "&Save";
        QTest::newRow("another editor stays, menu bar focused") << true << "other.c" << "&Save other.c";
    }

    void saveTitlesForgetAClosedFile()
    {
        QFETCH(bool, menuBarFocused);
        QFETCH(QString, otherFile);
        QFETCH(QString, saveText);
        DefinedSaveWindow defined;
        QVERIFY(defined.loaded);
        SaveWindow &window = defined.window;
        // The window refreshes its commands itself, as the shipped one does.
        window.fixture.window.refreshes = true;
        if (!otherFile.isEmpty())
            QVERIFY(window.open(qPrintable(otherFile), "int other;\n", false));
        QPointer<QWidget> editor = dynamic_cast<QWidget *>(window.open("main.c", "int main(void);\n", false));
        QVERIFY(editor);
        QMenuBar *bar = studioMenuBar(&window.fixture.window);
        QVERIFY(bar);
        QVERIFY2(fileMenuTexts(bar).contains(QStringLiteral("&Save main.c")), qPrintable(fileMenuTexts(bar).join('|')));
        const char *const saves[] = {"FileSave", "FileSaveAs", "FileSaveCopyAs", "FileSaveAndClose"};
        for (const char *name : saves)
            QVERIFY2(commandTable->findCommand(QLatin1String(name))->text().contains(QLatin1String("main.c")), name);
        if (menuBarFocused) {
            bar->setFocus(Qt::MenuBarFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), bar);
        }
        fire("FileClose");
        QTRY_VERIFY(editor.isNull());
        // The window refreshes its commands from the event loop.
        QTRY_VERIFY2(fileMenuTexts(bar).contains(saveText), qPrintable(fileMenuTexts(bar).join('|')));
        for (const char *name : saves) {
            const QString text = commandTable->findCommand(QLatin1String(name))->text();
            QVERIFY2(!text.contains(QLatin1String("main.c")), qPrintable(QLatin1String(name) + QLatin1String(": ") + text));
        }
    }

    // Typing over the first byte of a binary file, then saving.
    void binaryEditor_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("save") << "FileSave";
        QTest::newRow("save all") << "FileSaveAll";
        QTest::newRow("save and close") << "FileSaveAndClose";
    }

    // File > Save writes the file and tells the Project window and the
    // windows that observe editors, each once, for either kind of editor
    // (a binary one opened from its file too).
    void saveIsToldOnce_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("code editor") << false << QByteArray("x") << QByteArray("xint a;\n");
        QTest::newRow("binary editor") << true << QByteArray("41") << QByteArray("A\x02", 2);
    }

    void saveIsToldOnce()
    {
        QFETCH(bool, binary);
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, written);
        SaveWindow window;
        SavedFiles told;
        const char *name = binary ? "image.bin" : "a.c";
        const QByteArray bytes = binary ? QByteArray("\x01\x02", 2) : QByteArray("int a;\n");
        auto *editor = dynamic_cast<QWidget *>(window.open(name, bytes, binary));
        QVERIFY(editor);
        QTest::keyClicks(editor, QString::fromLatin1(typed));
        DialogAnswers none({});
        fire("FileSave");
        QCOMPARE(none.unexpected, 0);
        QCOMPARE(bytesOf(window.path(name)), written);
        QCOMPARE(told.projects.saved, QStringList{QLatin1String(name)});
        QCOMPARE(told.observer.saved, QStringList{QLatin1String(name)});
    }

    // The unprivileged user sees R/O, is asked whether to lift the
    // protection (which another user's file cannot have lifted) and then
    // whether to put a file of the user's own in place of root's: without
    // that answer the file stays root's, as it was.
    void anotherUsersFile_data()
    {
        QTest::addColumn<bool>("agreed");
        QTest::newRow("owner kept") << false;
        QTest::newRow("replaced after agreeing") << true;
    }

    void anotherUsersFile()
    {
        QFETCH(bool, agreed);
        const QString folder = qEnvironmentVariable(otherUsersFolderVariable);
        if (!folder.isEmpty())
            return saveAsAnotherUser(folder, agreed);
        if (::geteuid() != 0)
            QSKIP("the run is not root: only root may make another user's file and become a user");
        const NobodysHome nobody;
        QVERIFY(nobody.ready);
        const QString &home = nobody.home;
        const QString path = home + QStringLiteral("/theirs.c");
        {
            QFile theirs(path);
            QVERIFY(theirs.open(QIODevice::WriteOnly) && theirs.write("int theirs;\n") == 12);
        }
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        runRowAsNobody(home, home);
        if (QTest::currentTestFailed())
            return;
        const struct stat after = statusOf(path);
        QCOMPARE(int(after.st_uid), agreed ? int(nobodyUser) : 0);
        QCOMPARE(bytesOf(path), agreed ? QByteArray("// mine\nint theirs;\n") : QByteArray("int theirs;\n"));
    }

    // A folder of root's (mode 0755) that the user may not write: the
    // user's own file there shows R+W and File > Save writes it in place,
    // the same file with the new contents, the old ones in its existing
    // backup, the status bar saying so and why; root's file there shows
    // R/O, and its save says which folder refused and why.
    void fileInFolderUserMayNotWrite_data()
    {
        QTest::addColumn<bool>("own");        // the file is the user's, else root's (both 0644)
        QTest::addColumn<bool>("withBackup"); // the user's backup of it lies beside it
        QTest::newRow("own file") << true << false;
        QTest::newRow("own file with its backup") << true << true;
        QTest::newRow("root's file") << false << false;
    }

    void fileInFolderUserMayNotWrite()
    {
        QFETCH(bool, own);
        QFETCH(bool, withBackup);
        const QString folder = qEnvironmentVariable(otherUsersFolderVariable);
        if (!folder.isEmpty())
            return saveInFolderUserMayNotWrite(folder, own, withBackup);
        if (::geteuid() != 0)
            QSKIP("the run is not root: only root may make another user's file and become a user");
        const NobodysHome nobody;
        QVERIFY(nobody.ready);
        const QString locked = nobody.top.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(locked));
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        const QString path = locked + QStringLiteral("/main.c");
        const QByteArray old("int main(void);\n");
        for (const QString &file : withBackup ? QStringList{path, path + ".bak"} : QStringList{path}) {
            QFile made(file);
            QVERIFY(made.open(QIODevice::WriteOnly) && made.write(file == path ? old : "older\n") > 0);
            made.close();
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0644), 0);
            if (own)
                QCOMPARE(::chown(QFile::encodeName(file).constData(), nobodyUser, nobodyGroup), 0);
        }
        const struct stat before = statusOf(path);
        runRowAsNobody(locked, nobody.home);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bytesOf(path), own ? QByteArray("// mine\n") + old : old);
        const struct stat after = statusOf(path);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(int(after.st_uid), own ? int(nobodyUser) : 0);
        QCOMPARE(int(after.st_mode & 07777), 0644);
        if (withBackup)
            QCOMPARE(bytesOf(path + ".bak"), old);
        const QStringList files = withBackup ? QStringList{"main.c", "main.c.bak"} : QStringList{"main.c"};
        QCOMPARE(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), files);
    }

    // A save of a large file in another process killed (kill -9) before its
    // rename leaves the file whole and two hidden side files beside it:
    // opening the file in the window, as the start does, or saving it
    // removes them. A save that is still alive keeps its files meanwhile and
    // completes afterwards.
    void saveInAnotherProcess_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::addColumn<bool>("saved"); // File > Save after opening
        QTest::newRow("killed, then opened") << true << false;
        QTest::newRow("killed, then opened and saved") << true << true;
        QTest::newRow("alive while opened and saved") << false << true;
    }

    void saveInAnotherProcess()
    {
        QFETCH(bool, killed);
        QFETCH(bool, saved);
        constexpr qsizetype size = 4 * 1024 * 1024;
        SaveWindow window;
        const QByteArray old = stoppedsave::contents('o', size);
        const QString path = writeTestFile(window.directory, QStringLiteral("big.c"), old).toString();
        stoppedsave::StoppedSave other(path, "renaming", size);
        QVERIFY2(other.isStopped(), other.failure().constData());
        if (killed)
            QVERIFY(other.kill());
        const QStringList left = sideFilesIn(window.directory.path());
        QCOMPARE(left.size(), 2);
        auto *editor = dynamic_cast<CodeEdit *>(window.openPath(Path(path), false));
        QVERIFY(editor);
        QCOMPARE(sideFilesIn(window.directory.path()), killed ? QStringList() : left);
        QCOMPARE(bytesOf(path), old);
        if (saved) {
            QTest::keyClicks(editor, QStringLiteral("x"));
            DialogAnswers none({});
            fire("FileSave");
            QCOMPARE(none.unexpected, 0);
            QCOMPARE(bytesOf(path), "x" + old);
            QCOMPARE(bytesOf(path + ".bak"), old);
            QCOMPARE(sideFilesIn(window.directory.path()), killed ? QStringList() : left);
        }
        if (!killed) {
            QVERIFY(other.resume());
            QCOMPARE(bytesOf(path), stoppedsave::contents('n', size));
            QCOMPARE(sideFilesIn(window.directory.path()), QStringList());
        }
    }

    void binaryEditor()
    {
        QFETCH(QString, command);
        SaveWindow window;
        auto *binary = dynamic_cast<BinaryEdit *>(window.open("image.bin", QByteArray("\x01\x02\x03", 3), true));
        QVERIFY(binary);
        QTest::keyClicks(binary, QStringLiteral("41"));
        QVERIFY(binary->isModified());
        DialogAnswers none({});
        fire(qPrintable(command));
        QCOMPARE(none.unexpected, 0);
        QCOMPARE(bytesOf(window.path("image.bin")), QByteArray("\x41\x02\x03", 3));
    }
};

void SaveCommandsTest::saveAsAnotherUser(const QString &folder, bool agreed)
{
    QVERIFY(::geteuid() == nobodyUser);
    UsersEditor user(folder + QStringLiteral("/theirs.c"));
    QVERIFY(user.editor && user.writeMode);
    CodeEdit *editor = user.editor;
    QCOMPARE(user.writeMode->text(), QStringLiteral("R/O"));
    user.typeLine();
    QVERIFY(editor->isModified());
    DialogAnswers answers({{int(StudioDialog::Overwrite)}, {int(agreed ? StudioDialog::Save : StudioDialog::Cancel)}});
    fire("FileSave");
    QTRY_VERIFY(answers.allUsed());
    QCOMPARE(answers.unexpected, 0);
    QCOMPARE(answers.answered.size(), 2);
    QCOMPARE(answers.answered.at(0).heading, QStringLiteral("File is write protected"));
    QCOMPARE(answers.answered.at(1).heading, QStringLiteral("File belongs to another user"));
    QVERIFY2(answers.answered.at(1).text.contains(QLatin1String("belongs to root:root")),
             qPrintable(answers.answered.at(1).text));
    QCOMPARE(answers.answered.at(1).defaultButton, QStringLiteral("Cancel"));
    QCOMPARE(editor->isModified(), !agreed);
}

void SaveCommandsTest::saveInFolderUserMayNotWrite(const QString &folder, bool own, bool withBackup)
{
    QVERIFY(::geteuid() == nobodyUser);
    const QString path = folder + QStringLiteral("/main.c");
    UsersEditor user(path);
    QVERIFY(user.editor && user.writeMode);
    CodeEdit *editor = user.editor;
    QLabel *writeMode = user.writeMode;
    QCOMPARE(writeMode->text(), own ? QStringLiteral("R+W") : QStringLiteral("R/O"));
    user.typeLine();
    DialogAnswers answers(own ? QList<DialogAnswer>()
                              : QList<DialogAnswer>{{int(StudioDialog::Overwrite)}, {int(StudioDialog::Ok)}});
    fire("FileSave");
    QTRY_VERIFY(answers.allUsed());
    QCOMPARE(answers.unexpected, 0);
    if (own) {
        QVERIFY(!editor->isModified());
        QCOMPARE(user.window.fixture.window.statusBar()->currentMessage(),
                 QStringLiteral("Saved ") + path + QStringLiteral(" in place: the folder ") + folder
                     + QStringLiteral(" may not be written")
                     + (withBackup ? QStringLiteral(", the old contents are in ") + path + QStringLiteral(".bak")
                                   : QStringLiteral(", so no backup was kept")));
        QCOMPARE(writeMode->text(), QStringLiteral("R+W"));
        return;
    }
    QCOMPARE(answers.answered.size(), 2);
    QCOMPARE(answers.answered.at(0).heading, QStringLiteral("File is write protected"));
    QCOMPARE(answers.answered.at(1).heading, QStringLiteral("Can't write file"));
    QCOMPARE(answers.answered.at(1).text, QStringLiteral("Can't open ") + path
                                              + QStringLiteral(" for writing: cannot create a file in the folder ")
                                              + folder + QStringLiteral(" beside ") + path
                                              + QStringLiteral(": Permission denied"));
    QVERIFY(editor->isModified());
    QCOMPARE(writeMode->text(), QStringLiteral("R/O"));
}

TESSARY_GUI_TEST_MAIN(SaveCommandsTest)
#include "tst_savecommands.moc"
