// The session's source-control login against a real Secret Service: a
// private session bus and gnome-keyring in a temporary HOME, secret-tool
// reading back what was stored, openssl making an old session's password.

#include "projectexplorer/core/secretstore.h"
#include "projectexplorer/core/sessionlogin.h"
#include "tests/testrequire.h"

#include <QDomDocument>
#include <QDomElement>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// A store in memory that counts what it is asked to store.
class CountingSecretStore : public SecretStore
{
public:
    // Constant, so the counting test needs neither bus nor keyring.
    bool isAvailable() const override { return true; }
    // Counts the call before the entry is written, so storing the same attributes twice raises the
    // count by two but leaves one entry. Label and error text are ignored, as this store cannot
    // fail.
    bool store(const Attributes &attributes, const QString &, const QString &secret, QString *) override
    {
        ++stores;
        secrets[attributes] = secret;
        return true;
    }
    // The output is written on a hit only; on a miss the caller's text stays as it was.
    bool lookup(const Attributes &attributes, QString *secret, QString *) override
    {
        if (!secrets.contains(attributes))
            return false;
        *secret = secrets.value(attributes);
        return true;
    }
    // QMap::remove() gives the number of entries taken out, so removing unknown attributes reports
    // false.
    bool remove(const Attributes &attributes, QString *) override { return secrets.remove(attributes) > 0; }

    // Keyed by the whole set of attributes: a change in a single one, such as the user, makes a
    // separate entry.
    QMap<Attributes, QString> secrets;
    int stores = 0;
};

} // namespace

// initTestCase() builds one bus, one keyring and one store for all slots, and what a slot stores
// stays there for the next. The slots therefore use user names of their own: bob, carol and one
// per row of the legacy test. onlyAChangedPasswordIsStored() stands apart and works on the store
// in memory.
class TestSessionSecrets : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the directory is removed after the store and the
    // keyring process that use it.
    QTemporaryDir home;
    // The bus forks into the background, out of reach of a QProcess, so its process id is kept to
    // end it by signal. Zero means that none was started.
    qint64 busPid = 0;
    std::unique_ptr<QProcess> keyring;
    std::unique_ptr<SecretStore> store;
    // Set as the last step of initTestCase(), so it stays false whenever that returns early. The
    // slots that need the keyring check it first.
    bool ready = false;

    // Serves as an attribute of the stored secrets, for which the text alone matters; no file is
    // created there.
    QString solutionPath() const { return home.filePath(QStringLiteral("work/app.kwp")); }

    // Runs a program to its end, for at most ten seconds, and returns its standard output. Its
    // error output goes to that of the test, so messages can be read there and do not mix with the
    // result.
    static QString run(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray(),
                       int *status = nullptr)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        process.write(input);
        // Programs that read their input up to its end, as secret-tool does for a secret, would
        // wait on without this.
        process.closeWriteChannel();
        process.waitForFinished(10000);
        if (status)
            *status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // gnome-keyring on the private bus, its login collection unlocked with
    // a password from standard input: true once a secret can be stored.
    bool startKeyring()
    {
        // On a second attempt the daemon of the first is still there; it has to be gone before a
        // new one can take its place on the bus.
        if (keyring) {
            keyring->kill();
            keyring->waitForFinished(3000);
        }
        keyring = std::make_unique<QProcess>();
        // In the foreground the daemon stays the child of this QProcess, so kill() and terminate()
        // reach it.
        keyring->start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                        QStringLiteral("--components=secrets")});
        if (!keyring->waitForStarted(5000))
            return false;
        keyring->write("login-password");
        if (!keyring->waitForBytesWritten(5000))
            return false;
        // The end of the input marks the end of the password, so it is closed only after the bytes
        // are written.
        keyring->closeWriteChannel();
        int status = -1;
        // Storing a probe is the test of readiness, since a started process says nothing about its
        // collection. The attempt is repeated until it succeeds or 30 seconds have passed.
        return QTest::qWaitFor(
            [&] {
                // The operands of && run from left to right, so status already holds the exit code
                // of this very run when it is compared.
                const bool stored = run(QStringLiteral("secret-tool"),
                                        {QStringLiteral("store"), QStringLiteral("--label=probe"),
                                         QStringLiteral("kind"), QStringLiteral("probe")},
                                        "x", &status)
                                        .isEmpty()
                                    && status == 0;
                return stored;
            },
            30000);
    }

    // Reads through a separate program, so a mistake shared by storing and reading in the tested
    // code cannot hide. The three attributes must match those that SessionLogin stores; without a
    // match the text is empty.
    QString lookup(const QString &user) const
    {
        return run(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("kind"),
                                                  QStringLiteral("source-control-login"), QStringLiteral("solution"),
                                                  solutionPath(), QStringLiteral("user"), user});
    }

    // The element of a fresh session document, written by the codec.
    QDomElement writeSession(QDomDocument &document, SessionLogin &login, const QString &user,
                             const QString &password)
    {
        QDomElement parent = document.createElement(QStringLiteral("ProjectExplorerWindow"));
        document.appendChild(parent);
        // The document belongs to the caller, who can afterwards search its whole text and not
        // just the returned element.
        login.write(document, parent, solutionPath(), user, password);
        return parent;
    }

private Q_SLOTS:
    void initTestCase()
    {
        static const testrequire::Program programs[] = {{"dbus-daemon", "dbus-daemon"},
                                                        {"gnome-keyring-daemon", "gnome-keyring"},
                                                        {"secret-tool", "libsecret-tools"},
                                                        {"openssl", "openssl"}};
        if (!testrequire::requirePrograms(programs))
            return;
        QVERIFY(home.isValid());
        // Everything the keyring keeps lies in the temporary HOME.
        qputenv("HOME", home.path().toLocal8Bit());
        // HOME alone would not do: where the XDG variables are set they take precedence over the
        // directories derived from it.
        qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        int status = 0;
        // Both numbers are file descriptors, so address and process id arrive on standard output.
        // With --fork the started process ends once the daemon runs, which lets run() return.
        const QStringList bus = run(QStringLiteral("dbus-daemon"),
                                    {QStringLiteral("--session"), QStringLiteral("--fork"),
                                     QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")},
                                    QByteArray(), &status)
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(status, 0);
        // One line holds the address and the next the process id; the two are taken by position.
        QCOMPARE(bus.size(), 2);
        busPid = bus.at(1).toLongLong();
        // Has to come before the keyring and the store are started, as both find the bus through
        // this variable and would otherwise turn to the user's own session.
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.at(0).toLocal8Bit());
        // The keyring answers once its login collection is made and
        // unlocked; a daemon that has not made it after a while (seen once
        // on a loaded machine) is started again, once.
        QVERIFY2(startKeyring() || startKeyring(), "the keyring made no login collection");
        store = makeDesktopSecretStore();
        QVERIFY(store->isAvailable());
        ready = true;
    }

    // Also runs when initTestCase() failed, hence the checks for parts never started. The keyring
    // ends before the bus it is connected to.
    void cleanupTestCase()
    {
        if (keyring) {
            keyring->terminate();
            keyring->waitForFinished(3000);
        }
        // A process id of 0 would send the signal to the whole process group of the test.
        if (busPid > 0)
            ::kill(pid_t(busPid), SIGTERM);
    }

    void writtenLoginKeepsOnlyTheUser()
    {
        QVERIFY2(ready, "no Secret Service (initTestCase starts it)");
        SessionLogin login(*store);
        QDomDocument document;
        const QDomElement parent = writeSession(document, login, QStringLiteral("bob"), QStringLiteral("s3cret pw"));
        const QDomElement element = parent.firstChildElement(QStringLiteral("SourceCodeControlLogin"));
        QVERIFY(!element.isNull());
        // Counting the attributes also catches a password written under some other name.
        QCOMPARE(element.attributes().count(), 1);
        QCOMPARE(element.attribute(QStringLiteral("user")), QStringLiteral("bob"));
        // Neither the attribute nor the password's enciphered form anywhere.
        const QString text = document.toString();
        QVERIFY(!text.contains(QStringLiteral("password")));
        QVERIFY(!text.contains(QStringLiteral("s3cret")));
        // An empty log means that storing reported no trouble.
        QVERIFY(login.takeLogLines().isEmpty());
        QCOMPARE(lookup(QStringLiteral("bob")), QStringLiteral("s3cret pw"));

        // Reading the session gives the known login back.
        const SessionLogin::Read read = SessionLogin(*store).read(parent, solutionPath(), QString());
        // A new SessionLogin did the reading, so the password came from the store and not from
        // anything the writing object remembered.
        QVERIFY(read.present);
        QVERIFY(read.known);
        QCOMPARE(read.user, QStringLiteral("bob"));
        QCOMPARE(read.password, QStringLiteral("s3cret pw"));

        // Another solution's session finds nothing: the login is unknown.
        const SessionLogin::Read other =
            SessionLogin(*store).read(parent, home.filePath(QStringLiteral("other.kwp")), QString());
        // Present speaks of the element in the session, known of the secret in the store. The
        // solution path is part of the attributes, so the same user under another solution has no
        // secret.
        QVERIFY(other.present);
        QVERIFY(!other.known);
        QVERIFY(other.password.isEmpty());
    }

    // Each save of the session writes the store only for a password that
    // changed, and never an empty one.
    void onlyAChangedPasswordIsStored()
    {
        CountingSecretStore counting;
        // Every save makes a new SessionLogin and a new document, so whether a password has
        // changed can only be learned from the store.
        const auto save = [&](const QString &user, const QString &password) {
            SessionLogin login(counting);
            QDomDocument document;
            QDomElement parent = document.createElement(QStringLiteral("Session"));
            login.write(document, parent, QStringLiteral("/w/s.kwp"), user, password);
            return login.takeLogLines();
        };
        QCOMPARE(save(QStringLiteral("ann"), QStringLiteral("pw1")), QStringList());
        QCOMPARE(counting.stores, 1);
        save(QStringLiteral("ann"), QStringLiteral("pw1"));
        QCOMPARE(counting.stores, 1);
        save(QStringLiteral("ann"), QString());
        QCOMPARE(counting.stores, 1);
        save(QStringLiteral("ann"), QStringLiteral("pw2"));
        QCOMPARE(counting.stores, 2);
        // The password is the one last stored for ann, but the user differs, so it is a new entry
        // and must be stored.
        save(QStringLiteral("bob"), QStringLiteral("pw2"));
        QCOMPARE(counting.stores, 3);
        // Three stores but two entries, since "pw2" replaced "pw1" for ann and bob has his own.
        QCOMPARE(counting.secrets.size(), 2);
        // The empty save kept what was stored.
        QDomDocument document;
        QDomElement parent = document.createElement(QStringLiteral("Session"));
        SessionLogin(counting).write(document, parent, QStringLiteral("/w/s.kwp"), QStringLiteral("ann"), QString());
        const SessionLogin::Read read = SessionLogin(counting).read(parent, QStringLiteral("/w/s.kwp"), QString());
        QVERIFY(read.known);
        QCOMPARE(read.password, QStringLiteral("pw2"));
        QCOMPARE(counting.stores, 3);
    }

    void withoutSessionBusNothingIsStored()
    {
        QVERIFY2(ready, "no Secret Service (initTestCase starts it)");
        const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        // The store was made while the address was set, so it is the write that meets the missing
        // bus. The address has to be back before lookup() runs, as secret-tool needs it too.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        SessionLogin login(*store);
        QDomDocument document;
        QElapsedTimer clock;
        clock.start();
        const QDomElement parent = writeSession(document, login, QStringLiteral("carol"), QStringLiteral("pw"));
        // Without a bus the write must give up soon and not hold up the saving of a session.
        QVERIFY(clock.elapsed() < 6000);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // The user is written even though the password could not be stored; the failure shows as a
        // single log line.
        QCOMPARE(parent.firstChildElement().attribute(QStringLiteral("user")), QStringLiteral("carol"));
        QCOMPARE(login.takeLogLines().size(), 1);
        QCOMPARE(lookup(QStringLiteral("carol")), QString());
    }

    void legacyPassword_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("migrated");
        // The key under which the test enciphers, so the one row that can be deciphered. The other
        // rows leave the password unknown.
        QTest::newRow("legacy key set") << QStringLiteral("0123456789ABCDEF") << true;
        QTest::newRow("no legacy key") << QString() << false;
        QTest::newRow("key not 16 digits") << QStringLiteral("0123456789ABCDE") << false;
        // Right in length but ending in G, so checking the number of digits is not enough.
        QTest::newRow("key not hexadecimal") << QStringLiteral("0123456789ABCDEG") << false;
    }

    void legacyPassword()
    {
        QVERIFY2(ready, "no Secret Service (initTestCase starts it)");
        QFETCH(QString, key);
        QFETCH(bool, migrated);
        // The old form: "Now is t" and eight zero bytes, DES-ECB without padding.
        int status = 0;
        // Not done through run(), which decodes the output as UTF-8 and would spoil the binary
        // cipher text.
        QProcess openssl;
        // OpenSSL 3 keeps single DES in its legacy provider. Naming a provider turns off the
        // automatic loading of the default one, so that is named as well.
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("enc"), QStringLiteral("-des-ecb"), QStringLiteral("-provider"),
                       QStringLiteral("legacy"), QStringLiteral("-provider"), QStringLiteral("default"),
                       QStringLiteral("-nopad"), QStringLiteral("-K"), QStringLiteral("0123456789ABCDEF")});
        // Without padding the length must be a multiple of the 8-byte DES block: 8 and 8 make two
        // blocks, 16 bytes, and so 32 hexadecimal digits below.
        openssl.write(QByteArray("Now is t") + QByteArray(8, '\0'));
        openssl.closeWriteChannel();
        QVERIFY(openssl.waitForFinished(10000));
        status = openssl.exitCode();
        QCOMPARE(status, 0);
        const QString hex = QString::fromLatin1(openssl.readAllStandardOutput().toHex().toUpper());
        QCOMPARE(hex.size(), 32);

        // A name for each row, such as "old-legacy-key-set", since the store is shared and a
        // secret migrated by one row must not be found by another.
        const QString user = QStringLiteral("old-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), '-');
        QDomDocument old;
        QDomElement parent = old.createElement(QStringLiteral("ProjectExplorerWindow"));
        QDomElement element = old.createElement(QStringLiteral("SourceCodeControlLogin"));
        element.setAttribute(QStringLiteral("user"), user);
        element.setAttribute(QStringLiteral("password"), hex);
        parent.appendChild(element);

        SessionLogin login(*store);
        const SessionLogin::Read read = login.read(parent, solutionPath(), key);
        QCOMPARE(read.user, user);
        QCOMPARE(read.known, migrated);
        // The zero bytes that filled the second block are not part of the password.
        QCOMPARE(read.password, migrated ? QStringLiteral("Now is t") : QString());
        // Nothing has been written yet, so it was read() itself that moved the password into the
        // store.
        QCOMPARE(lookup(user), migrated ? QStringLiteral("Now is t") : QString());

        // The next write drops the attribute.
        QDomDocument next;
        // In the rows without a usable key the password is empty here, and the old attribute is
        // dropped all the same.
        const QDomElement written = writeSession(next, login, read.user, read.password);
        QVERIFY(!next.toString().contains(QStringLiteral("password")));
        QVERIFY(!next.toString().contains(hex));
        QCOMPARE(written.firstChildElement().attributes().count(), 1);
    }
};

// QProcess and the bus need an application object, but no display.
QTEST_GUILESS_MAIN(TestSessionSecrets)
#include "tst_sessionsecrets.moc"
