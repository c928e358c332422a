/*
 * Tests what the program learns about its surroundings: where it is installed, the user's folders,
 * environment variables, queued arguments and the machine. One slot copies a helper program into a
 * temporary tree and reads the paths it prints; the others call the functions in this process. The
 * install directory, the argument queue and the environment are shared by the whole process, so
 * slots set them before checking, and guards put changed variables back.
 */
#include "support/installation.h"

#include "support/hexception.h"
#include "support/process.h"

#include <QTest>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

QString helperPath()
{
    // The macro must expand to a string literal, since it is joined to the rest of the path by
    // literal concatenation.
    return QStringLiteral(TESSARY_BINARY_DIR "/tests/childhelper");
}

// Restores an environment variable when the test is done with it.
class EnvironmentGuard
{
public:
    // An unset variable and an empty one both read as an empty value, so the flag is kept as well;
    // without it the destructor would leave an unset variable set to nothing. Only the pointer to
    // the name is stored, so the name must outlive the guard, as a string literal does.
    explicit EnvironmentGuard(const char *name) : name(name), set(qEnvironmentVariableIsSet(name)), value(qgetenv(name)) {}
    ~EnvironmentGuard()
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

private:
    const char *name;
    bool set;
    QByteArray value;
};

} // namespace

class TestInstallation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void foundFromCopyInInstallationTree_data();
    void foundFromCopyInInstallationTree();
    void installDirectoryLevels();
    void userDirectories();
    void temporaryDirectoryVariables();
    void environmentVariables();
    void argumentQueue();
    void machine();
    void hooksOfferNothing();
};

void TestInstallation::foundFromCopyInInstallationTree_data()
{
    QTest::addColumn<QString>("levels");
    QTest::addColumn<QString>("expectedInstall"); // relative to the tree
    // One level up from Tool/bin is Tool, none is the bin folder itself, and two is the top of the
    // tree, written here as an empty relative path. The levels are text because they are handed
    // over on the command line.
    QTest::newRow("bin folder") << "1" << "Tool";
    QTest::newRow("same folder") << "0" << "Tool/bin";
    QTest::newRow("two up") << "2" << "";
}

void TestInstallation::foundFromCopyInInstallationTree()
{
    QFETCH(QString, levels);
    QFETCH(QString, expectedInstall);
    QTemporaryDir tree;
    // The temporary directory may itself be reached through a link, so its path is resolved first;
    // the helper reports resolved paths, and the comparison would otherwise fail.
    const QString top = QFileInfo(tree.path()).canonicalFilePath();
    QVERIFY(QDir().mkpath(top + "/Tool/bin"));
    const QString copy = top + "/Tool/bin/tool";
    // QFile::copy carries the permissions over, so the copy can be run.
    QVERIFY(QFile::copy(helperPath(), copy));
    // Started through a symbolic link elsewhere: the link is resolved.
    QVERIFY(QDir().mkpath(top + "/links"));
    QVERIFY(QFile::link(copy, top + "/links/tool"));

    QStringList lines, errors;
    QTxProcess process(&lines, &errors);
    QStringList arguments{top + "/links/tool", QStringLiteral("install"), levels};
    QCOMPARE(process.start(arguments, QString(), true, false), 0);
    // Starts as a value other than the expected one, so that the 0 checked below must come from
    // the finished child.
    int status = -1;
    QVERIFY(process.waitForFinished(10000, status));
    QCOMPARE(status, 0);
    QCOMPARE(errors, QStringList());
    // The helper prints the program, its directory and the install directory. All three must lie
    // under Tool/bin's tree, with no trace of the links folder it was started from.
    QCOMPARE(lines, (QStringList{copy, top + "/Tool/bin",
                                 expectedInstall.isEmpty() ? top : top + "/" + expectedInstall}));
}

void TestInstallation::installDirectoryLevels()
{
    QTemporaryDir tree;
    const QString top = QFileInfo(tree.path()).canonicalFilePath();
    QVERIFY(QDir().mkpath(top + "/Apps/X/bin"));
    QVERIFY(QFile::link(top + "/Apps", top + "/Alias"));
    // The program file named here was not created; only its directory has to exist. Alias is
    // resolved to Apps before the level is taken off, giving Apps/X/bin and Apps/X.
    setInstallDirectory(top + "/Alias/X/bin/tool", 1);
    QCOMPARE(executableDirectory().toString(), top + "/Apps/X/bin");
    QCOMPARE(installDirectory().toString(), top + "/Apps/X");
    setInstallDirectory(top + "/Apps/X/bin/tool", 0);
    QCOMPARE(installDirectory().toString(), top + "/Apps/X/bin");
    QCOMPARE(executableDirectory().toString(), top + "/Apps/X/bin");
    // A directory that does not exist clears both results, instead of leaving those of the call
    // before.
    setInstallDirectory(top + "/Missing/bin/tool", 1);
    QVERIFY(installDirectory().isEmpty());
    QVERIFY(executableDirectory().isEmpty());
    // These two describe the running test program itself and do not follow what was passed to
    // setInstallDirectory.
    QCOMPARE(executablePath(), QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    QCOMPARE(executableDirectoryPath(), QFileInfo(executablePath()).absolutePath());
    QCOMPARE(rootDirectory(), QStringLiteral("/"));
}

void TestInstallation::userDirectories()
{
    // Both guards are made before the first change, so the real values return even when a check
    // fails and leaves the function early.
    EnvironmentGuard homeGuard("HOME"), dataGuard("XDG_DATA_HOME");
    qputenv("HOME", "/home/someone");
    qunsetenv("XDG_DATA_HOME");
    QCOMPARE(homeDirectory(), QStringLiteral("/home/someone"));
    QCOMPARE(documentsDirectory(), QStringLiteral("/home/someone/Documents"));
    QCOMPARE(desktopDirectory(), QStringLiteral("/home/someone/Desktop"));
    QCOMPARE(userLibraryDirectory(), QStringLiteral("/home/someone/.local/share"));
    QCOMPARE(userLibrarySubdirectory(QStringLiteral("Maker")), QStringLiteral("/home/someone/.local/share/Maker"));
    QCOMPARE(userApplicationsDirectory(), QStringLiteral("/home/someone/Applications"));
    // There is a per-user applications folder here but no system-wide one, which is reported as a
    // null string.
    QVERIFY(applicationsDirectory().isNull());
    qputenv("XDG_DATA_HOME", "/data/user");
    QCOMPARE(userLibrarySubdirectory(QStringLiteral("Maker")), QStringLiteral("/data/user/Maker"));
    // A relative XDG_DATA_HOME counts as not set, so the default below the home directory is used
    // again.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    QCOMPARE(userLibraryDirectory(), QStringLiteral("/home/someone/.local/share"));
    qunsetenv("HOME");
    QVERIFY(homeDirectory().isNull());
    // With no home the folder name is joined to an empty path, which yields a path at the root.
    QCOMPARE(documentsDirectory(), QStringLiteral("/Documents"));
}

void TestInstallation::temporaryDirectoryVariables()
{
    EnvironmentGuard tmp("TMP"), temp("TEMP"), tmpdir("TMPDIR");
    // The variables are tried in the order TMP, TEMP, TMPDIR, and an empty one is passed over. So
    // TEMP answers first, TMPDIR once TEMP is gone, TMP as soon as it has a value, and /tmp when
    // none is left.
    qputenv("TMP", "");
    qputenv("TEMP", "/from/temp");
    qputenv("TMPDIR", "/from/tmpdir");
    QCOMPARE(temporaryDirectory(), QStringLiteral("/from/temp"));
    qunsetenv("TEMP");
    QCOMPARE(temporaryDirectory(), QStringLiteral("/from/tmpdir"));
    qputenv("TMP", "/from/tmp");
    QCOMPARE(temporaryDirectory(), QStringLiteral("/from/tmp"));
    qunsetenv("TMP");
    qunsetenv("TMPDIR");
    QCOMPARE(temporaryDirectory(), QStringLiteral("/tmp"));
}

void TestInstallation::environmentVariables()
{
    EnvironmentGuard guard("TESSARY_TEST_VARIABLE");
    qunsetenv("TESSARY_TEST_VARIABLE");
    QCOMPARE(environmentVariable(QStringLiteral("TESSARY_TEST_VARIABLE"), QStringLiteral("default")),
             QStringLiteral("default"));
    QVERIFY(setEnvironmentVariable(QStringLiteral("TESSARY_TEST_VARIABLE"), QString()));
    const QString empty = environmentVariable(QStringLiteral("TESSARY_TEST_VARIABLE"), QStringLiteral("default"));
    // A variable that is set but empty must not bring up the default; it comes back empty yet not
    // null, which tells it from an absent one.
    QVERIFY(empty.isEmpty() && !empty.isNull());
    QVERIFY(setEnvironmentVariable(QStringLiteral("TESSARY_TEST_VARIABLE"), QString::fromUtf8("caf\xc3\xa9")));
    // Read back as raw bytes to show that the text was stored as UTF-8.
    QCOMPARE(qgetenv("TESSARY_TEST_VARIABLE"), QByteArray("caf\xc3\xa9"));
    QCOMPARE(environmentVariable(QStringLiteral("TESSARY_TEST_VARIABLE")), QString::fromUtf8("caf\xc3\xa9"));
}

void TestInstallation::argumentQueue()
{
    // takeFirstArgument loads a new queue and returns its head; takeNextArgument goes on from
    // there, so this order of calls matters. The message is only used once the queue is empty.
    QCOMPARE(takeFirstArgument({QStringLiteral("a"), QStringLiteral("b")}, QString()), QStringLiteral("a"));
    QCOMPARE(takeNextArgument(QStringLiteral("missing")), QStringLiteral("b"));
    // On an empty queue a null message asks for a null result, while a message with text, as
    // below, is thrown as an HException.
    QVERIFY(takeNextArgument(QString()).isNull());
    try {
        takeNextArgument(QStringLiteral("option -o needs a file name"));
        QFAIL("no exception");
    } catch (const HException &e) {
        QCOMPARE(e.message, std::string("option -o needs a file name"));
    }
    QVERIFY_THROWS_EXCEPTION(HException, takeFirstArgument({}, QStringLiteral("nothing")));
}

void TestInstallation::machine()
{
    QVERIFY(!machineArchitecture().isEmpty());
    QVERIFY(QRegularExpression(QStringLiteral("^Linux \\d+\\.\\d+\\.\\d+$")).match(operatingSystemVersion()).hasMatch());
    // The pattern above would also accept a version of all zeros, so that is ruled out separately.
    QCOMPARE(operatingSystemVersion() == QLatin1String("Linux 0.0.0"), false);
    QVERIFY(processorCount() >= 1);
    QVERIFY(isParentProcess(getppid()));
    QVERIFY(!isParentProcess(getpid()));
    QVERIFY(isConsoleApplication());
    QVERIFY(!applicationArguments().isEmpty());
    QCOMPARE(displayScaleFactor(), 1.0);
    QList<EthernetInterface> all, universal;
    ethernetInterfaces(all, false);
    ethernetInterfaces(universal, true);
    QVERIFY(universal.size() <= all.size());
    for (const EthernetInterface &interface : universal) {
        // Bit 0x02 of the first address byte marks a locally administered address; asking for
        // universal ones must leave those out.
        QVERIFY(!(interface.address[0] & 0x02));
        QVERIFY(!interface.name.isEmpty());
    }
}

void TestInstallation::hooksOfferNothing()
{
    QString host = QStringLiteral("kept");
    int port = 8080;
    // Refusing must leave the caller's host and port as they were, hence the values set
    // beforehand.
    QVERIFY(!systemProxySettings(host, port));
    QCOMPARE(host, QStringLiteral("kept"));
    QCOMPARE(port, 8080);
    QString version = QStringLiteral("x");
    int number = 5;
    // Here, by contrast, both outputs are overwritten: the text becomes null and the number 0.
    fileVersion(Path(QStringLiteral("/bin/sh")), version, number);
    QVERIFY(version.isNull());
    QCOMPARE(number, 0);
    QVERIFY(!hasNativeAppearance(nullptr, 0xFFFFFFu));
    QCOMPARE(setNativeAppearance(nullptr, true), 0);
    // Nothing is returned to compare; the call only has to come back.
    setApplicationProgress(1, 2);
}

// The paths and arguments checked above come from a QCoreApplication, which this macro creates.
QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
