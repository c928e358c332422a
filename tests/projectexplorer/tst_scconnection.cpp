// The Project window's connection to a source-control provider: choosing
// the provider that owns the solution's directory, the stored and session
// logins, the login dialog with a wrong password and Cancel, configuring
// while not connected, disconnecting, and passwords kept out of every box
// and log line.

#include "tests/guitest.h"
#include "tests/projectexplorer/scriptedprovider.h"

#include "projectexplorer/sourcecontrol/sourcecodecontrolsettingsdialog.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/studiolineedit.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace projecttreetest;
using namespace scstatustest;

namespace {

using F = SourceControlFileStatus;
using S = SourceControlStatus;

// Answers the login dialogs as they open, one action each: a password
// typed and accepted, or Escape.
class LoginAnswers : public QObject
{
public:
    // An empty password text presses Escape.
    explicit LoginAnswers(QStringList passwords) : m_passwords(std::move(passwords))
    {
        // Polling is needed because the login dialog is modal: the call under test does not return
        // until the dialog closes. The dialog's own event loop still delivers timer events, so the
        // answers object must exist before the configure call.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    int answered = 0;
    QList<QLineEdit::EchoMode> echoModes;
    QStringList shownUsers;

private:
    void poll()
    {
        // The cast gives null when no modal widget is open or when it is some other kind of box,
        // so only login dialogs are ever answered.
        auto *dialog = qobject_cast<SourceCodeControlSettingsDialog *>(QApplication::activeModalWidget());
        // A tick can find a dialog that was answered but has not closed yet; m_last keeps it from
        // using up a second answer. Once the answers run out, a further dialog is left alone.
        if (!dialog || dialog == m_last || m_passwords.isEmpty())
            return;
        m_last = dialog;
        ++answered;
        // Echo mode and user name are read before any typing, so shownUsers holds what the dialog
        // was filled with, not the "ann" typed below.
        echoModes.append(dialog->passwordEdit()->echoMode());
        shownUsers.append(dialog->userNameEdit()->text());
        const QString password = m_passwords.takeFirst();
        if (password.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // Typed keys are inserted into the text already there, so without the clear a dialog
        // opened for "bob" would end up with both names in the field.
        dialog->userNameEdit()->clear();
        QTest::keyClicks(dialog->userNameEdit(), QStringLiteral("ann"));
        dialog->passwordEdit()->clear();
        QTest::keyClicks(dialog->passwordEdit(), password);
        dialog->accept();
    }

    QStringList m_passwords;
    // A QPointer turns null when its dialog is destroyed, so a later dialog created at the same
    // address still counts as new.
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

} // namespace

// Each test builds its own ConnectedFixture, sets up the scripted provider, and then compares the
// provider's recorded calls with the window's state. The provider must be set up before the
// connect, since the connect is where its answers are used.
class TestSourceControlConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    // Runs before each test function and each data row. The log belongs to a singleton that
    // outlives the fixtures, so lines of an earlier test would otherwise be found by one that
    // searches the log.
    void init()
    {
        ProjectWindowSourceControl::forgetHungProviders();
        SourceControl::instance().clearLog();
    }
    void noProviderClaimsTheDirectory();
    void login_data();
    void login();
    void wrongPasswordAsksAgainAndCancelKeepsLogin();
    void configureWhileNotConnectedStoresOnly();
    void disconnectForgetsLogin();
    void passwordsNeverShown();

private:
    // The configure command, whose menu text names the provider.
    static StudioAction *addConfigureCommand(ConnectedFixture &f)
    {
        // The command goes into the window host's command table under its object name. The tests
        // add it before connecting and afterwards read the provider's name from its menu text
        // argument.
        auto *command = new StudioAction(&f.window.host.owner, "SourceControlConfigure");
        command->setObjectName(QStringLiteral("SourceControlConfigure"));
        f.window.host.commands.insert(command->objectName(), command);
        return command;
    }

    // Built once and lent to the fixtures as a raw pointer; each fixture is local to its test, so
    // it is gone before this is.
    std::unique_ptr<EnvironmentFixture> m_environment;
};

void TestSourceControlConnection::noProviderClaimsTheDirectory()
{
    ConnectedFixture f(m_environment.get());
    f.provider.root = "/elsewhere";
    StudioAction *configure = addConfigureCommand(f);
    // A leftover text is set first, so the empty text found below shows that connecting cleared
    // it, not that it was never set.
    configure->setMenuTextArgument(QStringLiteral("Old"));
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/a.c"));
    f.connect();
    // Comparing the whole list also rules out a login check, a connect or a refresh after the
    // provider declined the directory.
    QCOMPARE(f.provider.calls(), QStringList{QStringLiteral("isWorkingCopy /w")});
    QCOMPARE(configure->menuTextArgument(), QString());
    QVERIFY(!f.w()->state().sourceControlConnected);
    QCOMPARE(f.system->currentProvider(), nullptr);
    QCOMPARE(f.row(file)->sourceControlStatus().state, int(S::NotControllable));
    // The command has nothing to configure.
    f.w()->configureSourceControl();
    // No LoginAnswers is waiting in this test, so the configure call has to return without opening
    // a dialog.
    QCOMPARE(f.provider.count(QStringLiteral("connect")), 0);
}

void TestSourceControlConnection::login_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("checkAnswer");
    QTest::addColumn<QStringList>("calls");
    // A recorded call is the name, the user and the password joined by single spaces, so "connect"
    // with an empty login ends in two spaces. A rejected stored login is dropped and the connect
    // is still tried, with nothing in it.
    QTest::newRow("stored login rejected")
        << false << false << QStringList{"checkLogin ann secret", "connect  "};
    QTest::newRow("stored login still valid")
        << false << true << QStringList{"checkLogin ann secret", "connect ann secret"};
    // The check would answer false here, yet the connect carries the login: a login known in this
    // session is not checked again.
    QTest::newRow("session login known") << true << false << QStringList{"connect ann secret"};
}

void TestSourceControlConnection::login()
{
    QFETCH(bool, known);
    QFETCH(bool, checkAnswer);
    QFETCH(QStringList, calls);
    ConnectedFixture f(m_environment.get());
    StudioAction *configure = addConfigureCommand(f);
    f.provider.checkLoginAnswer = checkAnswer;
    f.window.make();
    f.window.build();
    // The login is put in after build() and before the connect, because connectSourceControl()
    // works from the login held in the window's state.
    f.w()->state().sourceControlLogin.set(QStringLiteral("ann"), QStringLiteral("secret"));
    f.w()->state().sourceControlLoginKnown = known;
    f.w()->connectSourceControl();
    // Only the login check and the connect are kept, in order; the directory question and the
    // refresh are left out of the comparison.
    QStringList made;
    for (const QString &call : f.provider.calls())
        if (call.startsWith(QLatin1String("checkLogin")) || call.startsWith(QLatin1String("connect")))
            made.append(call);
    QCOMPARE(made, calls);
    QCOMPARE(configure->menuTextArgument(), QStringLiteral("Scripted"));
    QVERIFY(f.w()->state().sourceControlConnected);
    QCOMPARE(f.w()->sourceControl().sourceControlConnectionTexts().workingCopyRoot, QStringLiteral("/w"));
    QCOMPARE(f.w()->sourceControl().sourceControlConnectionTexts().repositoryRoot, QStringLiteral("svn://host/repo"));
    QCOMPARE(f.w()->sourceControl().sourceControlConnectionTexts().repositoryPath, QStringLiteral("trunk"));
    // The user survives when the check passed or was skipped. With known and checkAnswer both
    // false the state's login is emptied too, not just the one sent to the provider.
    QCOMPARE(f.w()->state().sourceControlLogin.user(), checkAnswer || known ? QStringLiteral("ann") : QString());
    // Connected: the status refresh began, and connecting again does nothing.
    QCOMPARE(f.provider.count(QStringLiteral("refresh")), 1);
    f.w()->connectSourceControl();
    // Each row's list ends in a connect, so the expected count is 1 and the second
    // connectSourceControl() must not have added another.
    QCOMPARE(f.provider.count(QStringLiteral("connect")), calls.last().startsWith(QLatin1String("connect")) ? 1 : 0);
}

void TestSourceControlConnection::wrongPasswordAsksAgainAndCancelKeepsLogin()
{
    ConnectedFixture f(m_environment.get());
    f.provider.acceptedPassword = "right";
    f.window.make();
    f.window.build();
    f.w()->state().sourceControlLogin.set(QStringLiteral("bob"), QStringLiteral("right"));
    f.w()->state().sourceControlLoginKnown = true;
    f.w()->connectSourceControl();
    QVERIFY(f.w()->state().sourceControlConnected);
    // Forgetting the first connect leaves only the calls made by configuring in the list compared
    // below.
    f.provider.forgetCalls();
    // Two dialogs are expected from one configure call: the first sends "wrong", the provider
    // refuses it and a box is shown, then the dialog opens again and gets Escape.
    LoginAnswers answers({QStringLiteral("wrong"), QString()});
    f.w()->configureSourceControl();
    QCOMPARE(answers.answered, 2);
    QCOMPARE(answers.echoModes, (QList<QLineEdit::EchoMode>{QLineEdit::Password, QLineEdit::Password}));
    // The second dialog shows "bob" again, so the refused "ann" was not stored between the two.
    QCOMPARE(answers.shownUsers, (QStringList{"bob", "bob"}));
    QStringList connects;
    for (const QString &call : f.provider.calls())
        if (call.startsWith(QLatin1String("connect")))
            connects.append(call);
    // One connect only: neither the refusal nor Cancel makes the window connect again with the old
    // login.
    QCOMPARE(connects, QStringList{QStringLiteral("connect ann wrong")});
    QCOMPARE(f.ui.boxes.size(), 1);
    QCOMPARE(f.ui.boxes[0].text, QStringLiteral("Source control operation failed"));
    QVERIFY(f.ui.boxes[0].detail.startsWith(QLatin1String("Command:\n\n")));
    QVERIFY(f.ui.boxes[0].detail.contains(QLatin1String("\n\nError:\n\n")));
    // Cancel: the previous login stays.
    QCOMPARE(f.w()->state().sourceControlLogin.user(), QStringLiteral("bob"));
    QCOMPARE(f.w()->state().sourceControlLogin.password(), QStringLiteral("right"));
    QVERIFY(f.w()->state().sourceControlConnected);
    // A right password is taken.
    LoginAnswers right({QStringLiteral("right")});
    // The earlier answers object is still polling, but its list is empty, so it returns at once
    // and only the new one answers.
    f.w()->configureSourceControl();
    QCOMPARE(right.answered, 1);
    QCOMPARE(f.w()->state().sourceControlLogin.user(), QStringLiteral("ann"));
    QVERIFY(f.w()->state().sourceControlLoginKnown);
    QCOMPARE(f.ui.boxes.size(), 1);
}

void TestSourceControlConnection::configureWhileNotConnectedStoresOnly()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/a.c"));
    // The provider would report the file as controlled, so NotControllable at the end means that
    // it was never asked.
    f.provider.answers["a.c"] = {F::controlled};
    f.provider.connectAnswer = false;
    f.connect();
    QVERIFY(!f.w()->state().sourceControlConnected);
    QVERIFY(f.ui.boxes.isEmpty()); // a failed connect at load is silent
    // The provider would accept a connect from here on; the window staying unconnected therefore
    // shows that configuring only stored the login.
    f.provider.connectAnswer = true;
    f.provider.forgetCalls();
    LoginAnswers answers({QStringLiteral("pw")});
    f.w()->configureSourceControl();
    QCOMPARE(answers.answered, 1);
    QCOMPARE(f.w()->state().sourceControlLogin.user(), QStringLiteral("ann"));
    QCOMPARE(f.w()->state().sourceControlLogin.password(), QStringLiteral("pw"));
    QVERIFY(f.w()->state().sourceControlLoginKnown);
    QVERIFY(!f.w()->state().sourceControlConnected);
    // Settling first gives any status work that was started time to show up; only then does a
    // count of zero mean something.
    QVERIFY(f.settle());
    QCOMPARE(f.provider.count(QStringLiteral("getStatus")), 0);
    QCOMPARE(f.row(file)->sourceControlStatus().state, int(S::NotControllable));
    QVERIFY(!f.w()->actions().sourceControlFilterAction->isEnabled());
}

void TestSourceControlConnection::disconnectForgetsLogin()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/a.c"));
    f.provider.known = {"a.c"};
    f.provider.answers["a.c"] = {F::controlled};
    f.window.make();
    f.window.build();
    f.w()->state().sourceControlLogin.set(QStringLiteral("ann"), QStringLiteral("pw"));
    f.w()->state().sourceControlLoginKnown = true;
    f.w()->connectSourceControl();
    QVERIFY(f.settle());
    // The starting point matters: the row has to be Controlled here for NotControllable further
    // down to be the work of the disconnect.
    QCOMPARE(f.row(file)->sourceControlStatus().state, int(S::Controlled));
    f.provider.forgetCalls();
    f.w()->disconnectSourceControl();
    QCOMPARE(f.provider.calls(), QStringList{QStringLiteral("disconnect")});
    QVERIFY(!f.w()->state().sourceControlConnected);
    QVERIFY(!f.w()->state().sourceControlLoginKnown);
    QCOMPARE(f.w()->state().sourceControlLogin.user(), QString());
    QCOMPARE(f.w()->state().sourceControlLogin.password(), QString());
    QVERIFY(f.settle());
    QCOMPARE(f.row(file)->sourceControlStatus().state, int(S::NotControllable));
    QVERIFY(!f.w()->actions().sourceControlFilterAction->isEnabled());
    // Disconnecting again does nothing; the next connect checks an empty login.
    f.w()->disconnectSourceControl();
    QCOMPARE(f.provider.count(QStringLiteral("disconnect")), 1);
    f.w()->connectSourceControl();
    // mid(2) skips the earlier disconnect and the one call made before the login check. The check
    // is back because disconnecting cleared sourceControlLoginKnown.
    QCOMPARE(f.provider.calls().mid(2), (QStringList{"checkLogin  ", "connect  ", "refresh"}));
}

void TestSourceControlConnection::passwordsNeverShown()
{
    ConnectedFixture f(m_environment.get());
    ProjectElement *project = f.addProject(QStringLiteral("P"));
    ProjectElement *file = f.addFile(project, QStringLiteral("/w/src/a.c"));
    f.provider.answers["src/a.c"] = {F::controlled};
    f.provider.acceptedPassword = "stored-secret";
    f.provider.echoPassword = true;
    // The provider's output repeats the stored password, so the log would hold it if the text were
    // written as it came.
    f.provider.threadOutput = "svn: E170001: bad credentials stored-secret";
    f.window.make();
    f.window.build();
    f.w()->state().sourceControlLogin.set(QStringLiteral("ann"), QStringLiteral("stored-secret"));
    f.w()->state().sourceControlLoginKnown = true;
    f.w()->connectSourceControl();
    QVERIFY(f.settle());
    QCOMPARE(f.row(file)->sourceControlStatus().state, int(S::Controlled));
    // A failed save with the stored password in command and output.
    f.provider.fileSavedAnswer = false;
    f.w()->fileSaved(Path(QStringLiteral("/w/src/a.c")));
    QCOMPARE(f.ui.boxes.size(), 1);
    // A typed password that the provider rejects and echoes.
    LoginAnswers answers({QStringLiteral("typed-secret"), QString()});
    f.w()->configureSourceControl();
    QCOMPARE(answers.answered, 2);
    // And a save after it, echoing the typed one.
    f.w()->fileSaved(Path(QStringLiteral("/w/src/a.c")));
    // One box for the first failed save, one for the refused login and one for the second save;
    // Escape adds none.
    QCOMPARE(f.ui.boxes.size(), 3);
    // The provider's own texts carry both passwords.
    QVERIFY(QByteArray(f.provider.lastCommand()).contains("--password"));
    for (const RecordingSourceControlUi::Box &box : f.ui.boxes) {
        QVERIFY2(!box.detail.contains(QLatin1String("typed-secret")), qPrintable(box.detail));
        QVERIFY2(!box.detail.contains(QLatin1String("stored-secret")), qPrintable(box.detail));
        // The option name has to remain, so a box whose command was dropped altogether would not
        // pass.
        QVERIFY(box.detail.contains(QLatin1String("--password")));
    }
    const QString log = logLines(versionControlLog()).join(QLatin1Char('\n'));
    // These two checks prove that the status lines reached the log; an empty log would pass the
    // password check below without showing anything.
    QVERIFY(log.contains(QLatin1String("status with --password")));
    QVERIFY(log.contains(QLatin1String("bad credentials")));
    // Both passwords end in "secret", so one search covers the stored and the typed one.
    QVERIFY2(!log.contains(QLatin1String("secret")), qPrintable(log));
    for (const QString &line : f.system->pendingLogLines())
        QVERIFY(!line.contains(QLatin1String("secret")));
}

QTEST_MAIN(TestSourceControlConnection)
#include "tst_scconnection.moc"
