// The environment maintenance commands on user data below a temporary
// XDG_DATA_HOME, their boxes answered from a timer: No and Escape change
// nothing, restoring the default options keeps each store's file as its
// backup and restarts, restoring the window settings removes the keys of
// its three patterns, removing all user data removes only the versioned
// directory (links removed, never followed) and refuses any other
// directory, a solution that will not close stops each command; the
// options dialog's restart question; the status-bar note.

#include "editor/companions/diffdocument.h"
#include "framework/options/environmentoptionsdialog.h"
#include "mainwindow/studiowindow/studiomaintenance.h"
#include "project/propertyclass.h"
#include "mainwindow/studiowindow/studiosettingreactions.h"
#include "settings/macros/studiomacros.h"
#include "support/productidentity.h"
#include "support/settings.h"
#include "tests/mainwindow/solutiontest.h"
#include "widgets/controls/studiostatusbar.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QSignalSpy>

namespace {

// Creates missing parent directories and replaces an existing file. The flush matters: QFile
// buffers, so a failed write might otherwise not show until the file closes, after true was
// returned.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A file that cannot be opened gives a marker instead of empty bytes, so a missing file is not
// mistaken for an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A window whose solution closes or refuses to, recording the reasons.
class MaintenanceWindow : public TestStudioWindow
{
public:
    // Closes nothing. It notes the operation's name and gives the answer set by the test, so a
    // command's path can be steered without a real solution.
    bool tryCloseSolution(const QString &operation) override
    {
        closeReasons.append(operation);
        return closes;
    }
    bool closes = true;
    // An empty list means that the command stopped before it asked the solution to close.
    QStringList closeReasons;
};

QString product()
{
    return QString::fromLatin1(ideProductName());
}

// User data below a temporary XDG_DATA_HOME: the root and versioned
// directories, each with a settings store of the environment settings.
struct MaintenanceFixture
{
    // Declared first and so destroyed last: the directory outlives the settings and the window
    // that use files in it.
    QTemporaryDir directory;
    // These initialisers run before the constructor's body, so they catch the values from before
    // the fixture changes the environment.
    QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
    QByteArray savedRoot = qgetenv("TESSARY_ROOT_USER_DIR");
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for an empty one.
    bool hadRoot = qEnvironmentVariableIsSet("TESSARY_ROOT_USER_DIR");
    std::unique_ptr<EnvironmentSettings> settings;
    std::unique_ptr<MaintenanceWindow> window;

    MaintenanceFixture()
    {
        // The environment is redirected before the first directory is asked for. In the other
        // order the settings could be opened on the real user's data.
        qputenv("XDG_DATA_HOME", directory.filePath(QStringLiteral("data")).toUtf8());
        qunsetenv("TESSARY_ROOT_USER_DIR");
        setRootUserDirectory(QString());
        // The versioned directory lies below the root, so this one call creates both before the
        // stores are opened.
        QDir().mkpath(userDataDirectory());
        settings = std::make_unique<EnvironmentSettings>(false, rootUserDirectory(), userDataDirectory(),
                                                         QStringList{QStringLiteral("UTF-8")});
        window = std::make_unique<MaintenanceWindow>();
    }
    ~MaintenanceFixture()
    {
        // Window and settings go in reverse order of construction and while the environment still
        // points to the temporary directory, so anything written at their end lands there.
        window.reset();
        settings.reset();
        qputenv("XDG_DATA_HOME", savedXdg);
        if (hadRoot)
            qputenv("TESSARY_ROOT_USER_DIR", savedRoot);
        setRootUserDirectory(QString());
    }

    // Looks the object up through the window on every call, so it must not be used once a test has
    // reset the window.
    StudioMaintenance *maintenance() const { return StudioMaintenance::of(window.get()); }
    QString root() const { return rootUserDirectory(); }
    QString versioned() const { return userDataDirectory(); }
    // Both stores hold the keys and are written.
    void store(const QStringList &keys) const
    {
        // The two stores are the root's and the versioned directory's. Saving at once puts the
        // keys on disk, where the tests compare files as well as memory.
        for (int n = 0; n < 2; ++n) {
            for (const QString &key : keys)
                settings->settingsStore(n)->setValue(key, QStringLiteral("v"));
            settings->settingsStore(n)->save();
        }
    }
    // What is on disk below the data directory, one path per entry.
    QStringList tree() const
    {
        QStringList entries;
        // Hidden entries are asked for explicitly, since they would otherwise be missing from the
        // snapshot. Links to directories are listed but not entered, as the iterator follows them
        // only on request.
        QDirIterator it(directory.filePath(QStringLiteral("data")), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries.append(it.next() + QLatin1Char(':') + readFile(it.filePath()).toHex());
        // The iteration order is not fixed, so without sorting two snapshots of the same tree
        // could differ. File contents are in the entries as hex, so a changed byte shows as well
        // as a changed name.
        entries.sort();
        return entries;
    }
};

using Command = void (StudioMaintenance::*)();

} // namespace

// The commands open modal boxes and return only when these are closed, so a test prepares its
// DialogAnswers before calling one. The spy on quitRequested records the wish to quit while the
// test process goes on running. Snapshots and spies come after the set-up, so that they see the
// command's effects alone.
class TestMaintenance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Crosses three commands with two ways of declining, which gives six rows.
    void answeringNoChangesNothing_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("heading");
        const QList<std::pair<const char *, const char *>> commands{
            {"restore options", "Restoring Default Environment Options"},
            {"restore window settings", "Restoring Default Window Settings"},
            {"remove user data", "Removing All User Data"}};
        // The row carries n as an index into the test's table of member functions, so both lists
        // must keep the same order.
        for (int n = 0; n < commands.size(); ++n) {
            QTest::addRow("%s, No", commands.at(n).first) << n << int(StudioDialog::No) << commands.at(n).second;
            // Escape is passed as -1, apart from the button value used for No.
            QTest::addRow("%s, Escape", commands.at(n).first) << n << -1 << commands.at(n).second;
        }
    }
    void answeringNoChangesNothing()
    {
        QFETCH(int, command);
        QFETCH(int, answer);
        QFETCH(QString, heading);
        MaintenanceFixture fixture;
        // Both keys are among those that restoring the window settings removes, so a command that
        // ran in spite of the answer would change the files.
        fixture.store({QStringLiteral("Environment/Main Window/Geometry"), QStringLiteral("Environment/HUD 1")});
        QVERIFY(writeFile(fixture.versioned() + QStringLiteral("/packages/p.txt"), "package"));
        const QStringList before = fixture.tree();
        QSignalSpy quits(fixture.maintenance(), &StudioMaintenance::quitRequested);
        // Same order as the data rows: 0 restores the options, 1 the window settings, 2 removes
        // the user data.
        static const Command commands[] = {&StudioMaintenance::restoreDefaultEnvironmentSettingsClicked,
                                           &StudioMaintenance::restoreDefaultWindowSettingsClicked,
                                           &StudioMaintenance::removeAllUserDataClicked};
        DialogAnswers answers({DialogAnswer(answer)});
        (fixture.maintenance()->*commands[command])();
        // One box means that the command ended at its question, with no restart or shutdown notice
        // after it.
        QCOMPARE(answers.answered.size(), 1);
        QCOMPARE(answers.answered.first().heading, heading);
        QCOMPARE(answers.unexpected, 0);
        QCOMPARE(fixture.tree(), before);
        // The question comes before the solution is asked to close, so declining leaves the open
        // solution alone too.
        QVERIFY(fixture.window->closeReasons.isEmpty());
        QCOMPARE(quits.size(), 0);
        QVERIFY(!fixture.maintenance()->restartRequested());
    }

    void restoringDefaultOptions()
    {
        MaintenanceFixture fixture;
        fixture.store({QStringLiteral("Environment/Build/Keep Going On Error")});
        // Backups already exist in both directories, so the command has to replace them. A plain
        // rename onto an existing file would fail with QFile.
        for (const QString &store : {fixture.root(), fixture.versioned()})
            QVERIFY(writeFile(store + QStringLiteral("/settings.xml.bak"), "older backup"));
        // Taken before the command runs, since these bytes must turn up later in the backup files.
        const QByteArray shared = readFile(fixture.root() + QStringLiteral("/settings.xml"));
        const QByteArray versioned = readFile(fixture.versioned() + QStringLiteral("/settings.xml"));
        // Makes sure the settings really reached the disk. If file and backup were both missing,
        // both would read as the same marker and compare equal.
        QVERIFY(shared.contains("Keep Going On Error"));
        QSignalSpy quits(fixture.maintenance(), &StudioMaintenance::quitRequested);
        // Yes answers the question and Ok the notice that the program restarts.
        DialogAnswers answers({DialogAnswer(StudioDialog::Yes), DialogAnswer(StudioDialog::Ok)});
        fixture.maintenance()->restoreDefaultEnvironmentSettingsClicked();
        QCOMPARE(answers.answered.size(), 2);
        QCOMPARE(answers.answered.at(0).text,
                 QStringLiteral("<p>All environment options will be reset to their default value.</p><p>This "
                                "operation cannot be undone, are you certain you want to continue?</p>"));
        QCOMPARE(answers.answered.at(1).heading, QStringLiteral("Restarting ") + product());
        QCOMPARE(answers.answered.at(1).text, product() + QStringLiteral(" will now restart"));
        QCOMPARE(fixture.window->closeReasons, QStringList{QStringLiteral("Restoring Default Environment Options")});
        QVERIFY(!QFile::exists(fixture.root() + QStringLiteral("/settings.xml")));
        QVERIFY(!QFile::exists(fixture.versioned() + QStringLiteral("/settings.xml")));
        QCOMPARE(readFile(fixture.root() + QStringLiteral("/settings.xml.bak")), shared);
        QCOMPARE(readFile(fixture.versioned() + QStringLiteral("/settings.xml.bak")), versioned);
        // The store in memory must be empty as well as the file gone, or a later save would write
        // the old options back.
        QVERIFY(fixture.settings->settingsStore(0)->keys().isEmpty());
        QVERIFY(fixture.maintenance()->restartRequested());
        // The same request has to be visible through the window, for code that does not hold the
        // maintenance object.
        QVERIFY(studioRestartRequested(fixture.window.get()));
        QCOMPARE(quits.size(), 1);
        // The signal's argument tells a restart from a plain exit: true here, false after removing
        // the user data.
        QCOMPARE(quits.first().first().toBool(), true);
    }

    // Exactly the keys the three patterns match, in both stores and files.
    void restoringWindowSettings()
    {
        MaintenanceFixture fixture;
        // Covers a key ending in a number, one directly below its group, one two levels down and
        // one below Perspectives.
        const QStringList removed{QStringLiteral("Environment/HUD 2"), QStringLiteral("Environment/Main Window/Geometry"),
                                  QStringLiteral("Environment/Main Window/Left/Sizes"),
                                  QStringLiteral("Environment/Debug/Perspectives/Standard")};
        // Near misses that must survive: HUDx lacks the space after HUD, environment differs in
        // case only, and Environment/Perspectives lacks the Debug level.
        const QStringList kept{QStringLiteral("Environment/HUDx"), QStringLiteral("Environment/Build/Keep Going On Error"),
                               QStringLiteral("environment/Main Window/Geometry"),
                               QStringLiteral("Environment/Perspectives")};
        fixture.store(removed + kept);
        QSignalSpy quits(fixture.maintenance(), &StudioMaintenance::quitRequested);
        DialogAnswers answers({DialogAnswer(StudioDialog::Yes), DialogAnswer(StudioDialog::Ok)});
        fixture.maintenance()->restoreDefaultWindowSettingsClicked();
        QCOMPARE(answers.answered.size(), 2);
        QCOMPARE(answers.answered.at(1).heading, QStringLiteral("Restarting ") + product());
        for (int n = 0; n < 2; ++n) {
            // The file is read back on its own because keys() shows the store in memory. A removal
            // that was never saved would pass there and return at the next start.
            Settings::Entries entries;
            QVERIFY(Settings::readFile(fixture.settings->settingsStore(n)->file(), entries));
            const QStringList stored = fixture.settings->settingsStore(n)->keys();
            for (const QString &key : removed) {
                // The key is printed on failure, since the loop would otherwise not show which one
                // was wrong.
                QVERIFY2(!stored.contains(key), qPrintable(key));
                QVERIFY2(!entries.contains(key), qPrintable(key));
            }
            for (const QString &key : kept) {
                QVERIFY2(stored.contains(key), qPrintable(key));
                QVERIFY2(entries.contains(key), qPrintable(key));
            }
        }
        QVERIFY(fixture.maintenance()->restartRequested());
        QCOMPARE(quits.size(), 1);
    }

    // The versioned directory and its emptied parent go, a link is removed
    // and what it pointed to stays, the root's settings file stays; the
    // IDE shuts down without a restart; the store writes nothing back.
    void removingAllUserData()
    {
        MaintenanceFixture fixture;
        fixture.store({QStringLiteral("Environment/Build/Keep Going On Error")});
        // Lies beside the data directory and not below it, so its file can vanish only if the
        // removal follows a link.
        const QString outside = fixture.directory.filePath(QStringLiteral("outside"));
        QVERIFY(writeFile(outside + QStringLiteral("/precious.txt"), "keep me"));
        QVERIFY(writeFile(fixture.versioned() + QStringLiteral("/packages/a/b.txt"), "b"));
        // A removal that skipped hidden entries would leave this file behind, and the directory
        // could then not be removed.
        QVERIFY(writeFile(fixture.versioned() + QStringLiteral("/.hidden"), "h"));
        // The first argument is the existing target and the second the link to create. Both kinds
        // are covered, since a link to a directory is the one a recursive removal could descend
        // into.
        QVERIFY(QFile::link(outside, fixture.versioned() + QStringLiteral("/linked-directory")));
        QVERIFY(QFile::link(outside + QStringLiteral("/precious.txt"), fixture.versioned() + QStringLiteral("/linked-file")));
        // Read before the command, because the root's settings file must come through byte for
        // byte.
        const QByteArray rootSettings = readFile(fixture.root() + QStringLiteral("/settings.xml"));
        QSignalSpy quits(fixture.maintenance(), &StudioMaintenance::quitRequested);
        DialogAnswers answers({DialogAnswer(StudioDialog::Yes), DialogAnswer(StudioDialog::Ok)});
        fixture.maintenance()->removeAllUserDataClicked();
        QCOMPARE(answers.answered.size(), 2);
        QCOMPARE(answers.answered.at(0).text,
                 QStringLiteral("<p>All user data will be removed, this includes:  <ul>    <li>Support package "
                                "files.</li>    <li>Environment options.</li>    <li>Downloaded files.</li>  </ul></p>"
                                "<p>Please note that the data being removed is shared by all %1.x releases of %2."
                                "</p><p>This operation cannot be undone, are you certain you want to continue?</p>")
                     .arg(productMajorVersion())
                     .arg(product()));
        QCOMPARE(answers.answered.at(1).heading, QStringLiteral("Shutting down ") + product());
        QCOMPARE(answers.answered.at(1).text, product() + QStringLiteral(" will now shut down"));
        QCOMPARE(fixture.window->closeReasons, QStringList{QStringLiteral("Removing All User Data")});
        QVERIFY(!QFileInfo::exists(fixture.versioned()));
        // The parent held nothing else, so it goes too. The root above it stays, as the next check
        // shows.
        QVERIFY(!QFileInfo::exists(QFileInfo(fixture.versioned()).path()));
        QCOMPARE(readFile(fixture.root() + QStringLiteral("/settings.xml")), rootSettings);
        QCOMPARE(readFile(outside + QStringLiteral("/precious.txt")), QByteArray("keep me"));
        QCOMPARE(quits.size(), 1);
        // False asks for an exit without a restart.
        QCOMPARE(quits.first().first().toBool(), false);
        QVERIFY(!fixture.maintenance()->restartRequested());
        // At shutdown the stores go: the versioned one must not bring the
        // directory back.
        fixture.window.reset();
        // Destroying the settings ends the stores, the moment at which a pending save could
        // recreate the directory. The fixture's destructor resets both pointers again, which does
        // nothing once they are empty.
        fixture.settings.reset();
        QVERIFY(!QFileInfo::exists(fixture.versioned()));
        QVERIFY(QFile::exists(fixture.root() + QStringLiteral("/settings.xml")));
    }

    // Any directory but root + "/" + product + "/v" + major, or that one
    // reached through a link, is named and left alone.
    void refusingOtherDirectories_data()
    {
        // The kind is a keyword and not a path, because the paths depend on the fixture's
        // temporary directory, which does not exist yet when the rows are built.
        QTest::addColumn<QString>("kind");
        QTest::newRow("a home directory") << "home";
        QTest::newRow("the root itself") << "root";
        QTest::newRow("another version") << "v1";
        QTest::newRow("the versioned directory a link") << "link";
    }
    void refusingOtherDirectories()
    {
        QFETCH(QString, kind);
        MaintenanceFixture fixture;
        // The default target, used as it is for the home row. The link row also needs it, as the
        // place the link leads to.
        QString target = fixture.directory.filePath(QStringLiteral("home"));
        QVERIFY(writeFile(target + QStringLiteral("/document.txt"), "mine"));
        QVERIFY(writeFile(fixture.versioned() + QStringLiteral("/x.txt"), "x"));
        if (kind == QLatin1String("root")) {
            target = fixture.root();
        } else if (kind == QLatin1String("v1")) {
            // A sibling of the real versioned directory: right root and right product, but another
            // version number.
            target = QFileInfo(fixture.versioned()).path() + QStringLiteral("/v1");
            QVERIFY(writeFile(target + QStringLiteral("/y.txt"), "y"));
        } else if (kind == QLatin1String("link")) {
            // The real directory has to go first, since a link cannot be created under a name that
            // is taken. The target is switched to the link's own path afterwards, so the path has
            // the allowed spelling but is no real directory.
            QVERIFY(QDir(fixture.versioned()).removeRecursively());
            QVERIFY(QFile::link(target, fixture.versioned()));
            target = fixture.versioned();
        }
        // Replaces the directory that the command would remove, which is how a wrong one reaches
        // it.
        fixture.maintenance()->setUserDataDirectory(target);
        const QStringList before = fixture.tree();
        QSignalSpy quits(fixture.maintenance(), &StudioMaintenance::quitRequested);
        // The user still answers Yes first. The second box is then the refusal and not the
        // shutdown notice, and it has the question's heading.
        DialogAnswers answers({DialogAnswer(StudioDialog::Yes), DialogAnswer(StudioDialog::Ok)});
        fixture.maintenance()->removeAllUserDataClicked();
        QCOMPARE(answers.answered.size(), 2);
        QCOMPARE(answers.answered.at(1).heading, QStringLiteral("Removing All User Data"));
        // The refusal must quote the exact directory, so the user can see which one was meant. The
        // box's text is printed if it does not.
        QVERIFY2(answers.answered.at(1).text.contains(QLatin1Char('"') + target + QLatin1Char('"')),
                 qPrintable(answers.answered.at(1).text));
        QCOMPARE(fixture.tree(), before);
        QCOMPARE(quits.size(), 0);
        // The refusal comes before the solution is asked to close, so a wrong directory costs the
        // user no open work.
        QVERIFY(fixture.window->closeReasons.isEmpty());
    }

    void refusalRule_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("allowed");
        // The one allowed shape below a root: for the root /r it is /r, then the product's full
        // name, then v and the major version.
        const QString versioned = QStringLiteral("/%1/v%2").arg(QString::fromLatin1(productFullName())).arg(productMajorVersion());
        QTest::newRow("the versioned directory") << "/r" + versioned << "/r" << true;
        // Both sides are normalised before they are compared: /r/./x/.. comes down to /r, and the
        // trailing and doubled slashes drop out.
        QTest::newRow("spelt with dots and slashes") << "/r/./x/.." + versioned + "/" << "/r//" << true;
        QTest::newRow("outside the root") << "/other" + versioned << "/r" << false;
        // The ending is right and the path lies below the root, but the extra level x makes it
        // another directory. Checking prefix and suffix alone would let it through.
        QTest::newRow("deeper inside the root") << "/r/x" + versioned << "/r" << false;
        QTest::newRow("the root") << "/r" << "/r" << false;
        QTest::newRow("a home directory") << "/home/someone" << "/home/someone" << false;
        QTest::newRow("no root") << versioned << "" << false;
        // The text starts with the allowed path, yet the dots lead up to the product's directory,
        // so the comparison has to work on the resolved path.
        QTest::newRow("climbing out") << "/r" + versioned + "/.." << "/r" << false;
    }
    void refusalRule()
    {
        QFETCH(QString, directory);
        QFETCH(QString, root);
        QFETCH(bool, allowed);
        // The function returns the reason for a refusal, so an empty text means that removal is
        // allowed. It is static and these paths are never created here, so the rows test the rule
        // by itself.
        QCOMPARE(StudioMaintenance::userDataRemovalRefusal(directory, root).isEmpty(), allowed);
    }

    // Yes at the question, then the solution refuses to close: nothing goes.
    void refusingSolutionStopsEachCommand_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("restore options") << 0;
        QTest::newRow("restore window settings") << 1;
        QTest::newRow("remove user data") << 2;
    }
    void refusingSolutionStopsEachCommand()
    {
        QFETCH(int, command);
        MaintenanceFixture fixture;
        // From here on the window turns down every request to close, as when a user cancels at
        // unsaved changes.
        fixture.window->closes = false;
        fixture.store({QStringLiteral("Environment/Main Window/Geometry"), QStringLiteral("Environment/HUD 1")});
        QVERIFY(writeFile(fixture.versioned() + QStringLiteral("/packages/p.txt"), "package"));
        const QStringList before = fixture.tree();
        // The keys in memory are noted besides the files, as a command could clear the store
        // without saving it.
        const QStringList keys = fixture.settings->settingsStore(1)->keys();
        QSignalSpy quits(fixture.maintenance(), &StudioMaintenance::quitRequested);
        static const Command commands[] = {&StudioMaintenance::restoreDefaultEnvironmentSettingsClicked,
                                           &StudioMaintenance::restoreDefaultWindowSettingsClicked,
                                           &StudioMaintenance::removeAllUserDataClicked};
        // A single answer is enough, because no notice may follow once the solution has refused.
        DialogAnswers answers({DialogAnswer(StudioDialog::Yes)});
        (fixture.maintenance()->*commands[command])();
        QCOMPARE(answers.answered.size(), 1);
        QCOMPARE(answers.unexpected, 0);
        // The solution was asked once, which shows that the command passed its question and
        // stopped at the refusal.
        QCOMPARE(fixture.window->closeReasons.size(), 1);
        QCOMPARE(fixture.tree(), before);
        QCOMPARE(fixture.settings->settingsStore(1)->keys(), keys);
        QCOMPARE(quits.size(), 0);
    }

    // The question only when the dialog just closed made a restart needed;
    // Yes closes the solution, saves and restarts.
    void optionsDialogRestart()
    {
        // Runs the dialog three times on one window: a needed restart declined, no restart needed,
        // and a needed restart accepted.
        MaintenanceFixture fixture;
        StudioSettingReactions *reactions = StudioSettingReactions::of(fixture.window.get());
        QVERIFY(reactions);
        bool needsRestart = true;
        int dialogs = 0;
        // The lambda captures by reference, so changing needsRestart between the runs changes what
        // the next dialog does without a new factory.
        fixture.maintenance()->setOptionsDialogFactory([&](QWidget *parent) {
            ++dialogs;
            // What a changed font or theme does while the dialog runs.
            if (needsRestart)
                reactions->setRestartRequired(true);
            auto dialog = std::make_unique<QDialog>(parent);
            dialog->setWindowTitle(QStringLiteral("Options"));
            return dialog;
        });
        QSignalSpy quits(fixture.maintenance(), &StudioMaintenance::quitRequested);
        {
            // The first answer closes the options dialog and the second answers the restart
            // question. The inner block ends this set of answers before the next one starts.
            DialogAnswers answers({DialogAnswer(QDialog::Accepted), DialogAnswer(StudioDialog::No)});
            fixture.maintenance()->toolOptionsClicked();
            QCOMPARE(answers.answered.size(), 2);
            QCOMPARE(answers.answered.at(1).heading, QStringLiteral("Restart Required"));
            QCOMPARE(answers.answered.at(1).text,
                     QStringLiteral("<p>") + product()
                         + QStringLiteral(" needs to be restarted in order for the setting changes to take effect."
                                          "</p><p>Do you want to restart now?</p>"));
        }
        QCOMPARE(quits.size(), 0);
        // The first run left a restart marked as needed and the user declined it. This run changes
        // nothing, so that old mark must not bring the question up again.
        needsRestart = false;
        {
            DialogAnswers answers({DialogAnswer(QDialog::Accepted)});
            fixture.maintenance()->toolOptionsClicked();
            QCOMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.unexpected, 0);
        }
        QVERIFY(fixture.window->closeReasons.isEmpty());
        needsRestart = true;
        {
            // The dialog is rejected here and the question still appears: what counts is that a
            // restart became necessary, not how the dialog was closed.
            DialogAnswers answers({DialogAnswer(QDialog::Rejected), DialogAnswer(StudioDialog::Yes)});
            fixture.maintenance()->toolOptionsClicked();
            QCOMPARE(answers.answered.size(), 2);
        }
        // Three calls made three dialogs, so the factory is asked afresh each time and no closed
        // dialog is shown again.
        QCOMPARE(dialogs, 3);
        // One reason in total: declining in the first run never reached the solution, and the Yes
        // in the third did so once.
        QCOMPARE(fixture.window->closeReasons, QStringList{QStringLiteral("Restarting")});
        QCOMPARE(quits.size(), 1);
        QVERIFY(fixture.maintenance()->restartRequested());
    }

    // The text editor's page of the options dialog, with no window icon.
    void editorProperties()
    {
        MaintenanceFixture fixture;
        // Registers one setting for each of two pages. With Environment there as well, landing on
        // Text Editor shows that the page was chosen.
        for (const char *page : {"Environment", "Text Editor"})
            fixture.settings->adoptSetting(
                std::make_unique<PropertyClass>(QStringLiteral("Test/") + QLatin1String(page), PropertyClass::String,
                                                QLatin1String(page), QStringLiteral("Group"), QStringLiteral("Title"),
                                                QString(), QString(), 0),
                1);
        QString page;
        // Starts as false, and the page name as empty, so the checks at the end fail if the dialog
        // was never seen.
        bool iconless = false;
        {
            // viewEditorProperties does not return until the dialog closes, so the checks run from
            // a timer inside the dialog's own event loop.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                // No modal widget gives a null pointer, which qobject_cast passes through, so a
                // tick before the dialog opens does nothing and the next one tries again.
                if (auto *dialog = qobject_cast<EnvironmentOptionsDialog *>(QApplication::activeModalWidget())) {
                    // Both values are copied out before reject, since the dialog may no longer
                    // exist when the call returns.
                    page = dialog->currentPageName();
                    iconless = dialog->windowIcon().isNull();
                    dialog->reject();
                }
            });
            poll.start(5);
            fixture.maintenance()->viewEditorProperties();
        }
        QCOMPARE(page, QStringLiteral("Text Editor"));
        QVERIFY(iconless);
    }

    // A new comparison document among the editors, titled, its messages on
    // the status bar.
    void fileComparison()
    {
        MaintenanceFixture fixture;
        fixture.maintenance()->toolDiffClicked();
        // findChildren searches the whole tree below the window, so the document is found however
        // deep it is nested among the editor groups.
        const QList<DiffDocument *> documents = fixture.window->findChildren<DiffDocument *>();
        QCOMPARE(documents.size(), 1);
        QCOMPARE(documents.first()->windowTitle(), QStringLiteral("File Comparison"));
        // Belonging to a window group shows that the document was placed among the editors and not
        // merely created as a child.
        QVERIFY(fixture.window->windowGroupOf(documents.first()));
        // Emits the document's signal by hand, which tests the connection to the status bar
        // without running a comparison.
        Q_EMIT documents.first()->message(QStringLiteral("compared"));
        QCOMPARE(fixture.window->studioStatusBar()->currentMessage(), QStringLiteral("compared"));
    }

    // A note replaces the message shown, a warning among them, and stays.
    void notesAndWarnings()
    {
        MaintenanceFixture fixture;
        StudioStatusBar *bar = fixture.window->studioStatusBar();
        QVERIFY(bar);
        fixture.maintenance()->showWarning(QStringLiteral("careful"));
        // The kind is compared as an int, so the enumerator needs the cast for both sides of
        // QCOMPARE to have the same type.
        QCOMPARE(bar->messageKind(), int(StudioStatusBar::Warning));
        QCOMPARE(bar->messageText(), QStringLiteral("careful"));
        fixture.maintenance()->showNote(QStringLiteral("Downloading 1 of 3"));
        QCOMPARE(bar->currentMessage(), QStringLiteral("Downloading 1 of 3"));
        // Lets the event loop run for a moment, so a timer or queued event that cleared or
        // restored a message would show up here.
        QTest::qWait(50);
        QCOMPARE(bar->currentMessage(), QStringLiteral("Downloading 1 of 3"));
        // A second note takes the place of the first without a clearing step in between, as a
        // progress text needs.
        fixture.maintenance()->showNote(QStringLiteral("Downloading 2 of 3"));
        QCOMPARE(bar->currentMessage(), QStringLiteral("Downloading 2 of 3"));
    }
};

// Supplies the program's entry point. The moc output is included after it because the Q_OBJECT
// class is defined in a source file and not in a header.
TESSARY_GUI_TEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
