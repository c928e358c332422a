// The single-instance channel: a second start of the IDE hands its file to
// the running one; the channel is the user's alone and survives bad input
// and a socket left behind by a killed instance.

#include "tests/guitest.h"

#include "mainwindow/studiowindow/singleinstance.h"
#include "mainwindow/studiowindow/studioapplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A message is four bytes of length, most significant first, then the payload. The length is
// passed apart from the payload so that a test can announce more than it sends: "abc" with
// 0x7fffffff becomes 7F FF FF FF and three letters.
QByteArray framed(const QByteArray &payload, quint32 length)
{
    QByteArray header(4, '\0');
    qToBigEndian<quint32>(length, header.data());
    return header + payload;
}

// The honest form: "/tmp/a.c" has 8 bytes and gets the header 00 00 00 08.
QByteArray framed(const QByteArray &payload)
{
    return framed(payload, quint32(payload.size()));
}

// A client of the channel made of plain socket calls that never block, so
// that the server in this process goes on serving meanwhile.
class RawClient
{
public:
    // The server runs on this same thread, so a blocking call would wait for a server that cannot
    // run until the call returns.
    explicit RawClient(const QString &path) : m_descriptor(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0))
    {
        // Zeroed first, and the copy below stops one byte short of the array, so the path is
        // zero-terminated whatever its length.
        struct sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::copy(name.begin(), name.begin() + qMin(name.size(), qsizetype(sizeof address.sun_path - 1)),
                  address.sun_path);
        m_connected = m_descriptor >= 0
                   && ::connect(m_descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    }
    ~RawClient()
    {
        // The descriptor is -1 when no socket could be made, and then there is nothing to close.
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    // A copy would close the same descriptor a second time, by then perhaps one that belongs to
    // something else.
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    // Sends all bytes (letting the server read meanwhile); false when the
    // connection failed or the server closed it first.
    bool send(const QByteArray &bytes)
    {
        qsizetype sent = 0;
        // Bounds the loop when the server keeps the connection open but stops reading.
        QDeadlineTimer deadline(10000);
        while (m_connected && sent < bytes.size() && !deadline.hasExpired()) {
            // MSG_NOSIGNAL turns a write to a connection the server has closed into an error.
            // Without it SIGPIPE would end the test program.
            const ssize_t n = ::send(m_descriptor, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            // Part of the bytes may be taken, so sending resumes at the offset. EAGAIN and
            // EWOULDBLOCK only mean that the buffer is full for now; other errors end the attempt.
            if (n > 0)
                sent += n;
            else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            // Lets the server read and so empty the buffer. Without this a message larger than the
            // socket's buffer would never get through.
            QCoreApplication::processEvents();
        }
        return sent == bytes.size();
    }
    // Whether the server closed the connection without answering.
    bool closedWithoutAnswer()
    {
        // One look that does not wait, meant to be polled with QTRY_VERIFY. A result of 0 is the
        // end of the stream, while EAGAIN means that the connection is still open and quiet.
        char answer = 0;
        const ssize_t n = ::recv(m_descriptor, &answer, 1, MSG_DONTWAIT);
        if (n == 1)
            m_answered = true;
        return !m_answered && (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK));
    }

private:
    int m_descriptor;
    bool m_connected = false;
    // Once set it stays set: a server that answers and closes afterwards must not count as having
    // closed without an answer.
    bool m_answered = false;
};

mode_t modeOf(const QString &path)
{
    // lstat() judges the path itself and does not follow a link. When it fails, the result has
    // every permission bit set and no file type, so a missing file fails the privacy checks and is
    // not taken for a socket.
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0777;
    return status.st_mode;
}

// Leaves a socket file bound by a listener that is gone, as a killed
// instance does.
bool leaveStaleSocket(const QString &path)
{
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // A name that fills the array leaves no room for the terminating zero, hence >= and not >.
    if (descriptor < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = ::bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                    && ::listen(descriptor, 1) == 0;
    ::close(descriptor);
    // Closing a bound socket does not remove its file. What is left is a path that exists but
    // refuses connections.
    return bound && QFile::exists(path);
}

} // namespace

// Servers and raw clients share the test's thread, so the tests wait with calls that run the event
// loop. Each test serves in temporary directories of its own and so cannot meet an IDE the user
// has open.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void secondStartHandsItsFileOver()
    {
        QTemporaryDir runtime;
        QTemporaryDir work;
        SingleInstance first(StudioApplication::identityText(), runtime.path());
        QVERIFY(!first.isRunning());
        QVERIFY(first.isServing());
        QSignalSpy messages(&first, &SingleInstance::messageReceived);
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The second program is a real process and finds its channel through the environment. It
        // must be given the directory that the first instance was constructed with.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Gives the started program a user folder of its own, so the run leaves the real one
        // alone.
        environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), work.filePath(QStringLiteral("user")));
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(work.path());
        second.start(QStringLiteral(STUDIO_PATH), {QStringLiteral("src/main.c")});
        QVERIFY(second.waitForStarted());
        // QTRY keeps the event loop running while it waits, which the first instance needs to take
        // the message. A blocking wait for the process would hold up both sides.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(messages.count(), 1);
        // The relative argument arrives as an absolute path, resolved in the second program's
        // working directory, since the running instance may have another. The file need not exist:
        // only its name is handed over.
        QCOMPARE(messages.at(0).at(0).toString(), QDir(work.path()).filePath(QStringLiteral("src/main.c")));
    }

    void usersDoNotSeeEachOther()
    {
        // Two runtime directories stand in for two users. The identity text is the same for both,
        // so only the directory can keep the channels apart.
        QTemporaryDir mine;
        QTemporaryDir theirs;
        SingleInstance first(StudioApplication::identityText(), mine.path());
        SingleInstance other(StudioApplication::identityText(), theirs.path());
        QVERIFY(!first.isRunning());
        QVERIFY(!other.isRunning());
        QVERIFY(first.isServing());
        QVERIFY(other.isServing());
        QVERIFY(first.serverPath() != other.serverPath());
        QVERIFY(first.serverPath().contains(QString::number(::geteuid())));
    }

    // The socket and its directory are the user's alone, also when the
    // directory was open before.
    void channelIsPrivate_data()
    {
        QTest::addColumn<int>("directoryMode");
        QTest::newRow("private directory") << 0700;
        // The wide modes are the telling rows: 0777 & 077 is 077 and 0750 & 077 is 050, so both
        // pass only if the instance narrows the directory itself.
        QTest::newRow("directory open to all") << 0777;
        QTest::newRow("directory readable by the group") << 0750;
    }

    void channelIsPrivate()
    {
        QFETCH(int, directoryMode);
        QTemporaryDir runtime;
        // chmod() sets the mode exactly, without the process's umask taking bits away as it would
        // on creation.
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), mode_t(directoryMode)) == 0);
        SingleInstance instance(StudioApplication::identityText(), runtime.path());
        QVERIFY(!instance.isRunning());
        QVERIFY(instance.isServing());
        // The file type is checked as well, because the mode of some other private file would pass
        // the two checks below.
        QVERIFY(S_ISSOCK(modeOf(instance.serverPath())));
        QCOMPARE(modeOf(instance.serverPath()) & 077, mode_t(0));
        QCOMPARE(modeOf(runtime.path()) & 077, mode_t(0));
    }

    // A folder too deep for a socket's path (a user data folder far below
    // the root, as a journey's is): a second start still reaches the first,
    // and an instance of another such folder stays apart.
    void deepFolderStillServes_data()
    {
        QTest::addColumn<int>("depth"); // characters below the temporary folder
        // A socket's path must fit into 108 bytes with its terminating zero. With 70 characters
        // the folder still fits but not with the socket's name added; with 120 the folder alone is
        // over.
        QTest::newRow("the name makes it too long") << 70;
        QTest::newRow("the folder alone is too long") << 120;
    }
    void deepFolderStillServes()
    {
        QFETCH(int, depth);
        QTemporaryDir root;
        const QString deep = root.filePath(QString(depth, u'd'));
        // As long as the first folder and different only in its last character. A path merely cut
        // to length would come out the same for both, and the two instances would meet.
        const QString other = root.filePath(QString(depth - 1, u'd') + u'e');
        SingleInstance first(StudioApplication::identityText(), deep);
        QVERIFY(!first.isRunning());
        QVERIFY(first.isServing());
        QVERIFY(QFile::encodeName(first.serverPath()).size() < 108);
        QCOMPARE(modeOf(first.serverPath()) & 077, mode_t(0));
        QCOMPARE(modeOf(QFileInfo(first.serverPath()).path()) & 077, mode_t(0));
        SingleInstance second(StudioApplication::identityText(), deep);
        // The short path must follow from the folder alone. Were it random, a second start could
        // not find the first.
        QCOMPARE(second.serverPath(), first.serverPath());
        QVERIFY(second.isRunning());
        QSignalSpy messages(&first, &SingleInstance::messageReceived);
        RawClient client(first.serverPath());
        QVERIFY(client.send(framed("/work/main.c")));
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("/work/main.c"));
        SingleInstance apart(StudioApplication::identityText(), other);
        QVERIFY(apart.serverPath() != first.serverPath());
        QVERIFY(!apart.isRunning());
        QVERIFY(apart.isServing());
    }

    void openRuntimeDirectoryIsNotUsed()
    {
        QTemporaryDir runtime;
        QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0777) == 0);
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString chosen = SingleInstance::defaultDirectory();
        // Put back before the checks, because a failing check returns at once and would leave the
        // changed variable to the tests after it.
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY(chosen != runtime.path());
        // The directory is passed over, not narrowed: choosing a default must not change
        // permissions. A directory handed to the constructor is treated otherwise, as
        // channelIsPrivate() shows.
        QCOMPARE(modeOf(runtime.path()) & 0777, mode_t(0777));
    }

    void peerOfAnotherUserIsDropped()
    {
        QTemporaryDir runtime;
        SingleInstance instance(StudioApplication::identityText(), runtime.path());
        QVERIFY(!instance.isRunning());
        QSignalSpy messages(&instance, &SingleInstance::messageReceived);
        // Replaces the lookup of the peer's user id, since a test cannot connect as another user.
        // The reported id is one above the real one.
        instance.setPeerUserIdReader([](qintptr) { return static_cast<long long>(::geteuid()) + 1; });
        RawClient foreign(instance.serverPath());
        // The result is left unchecked: the server may drop the connection before all bytes are
        // sent.
        foreign.send(framed("/tmp/evil.kwq"));
        QTRY_VERIFY(foreign.closedWithoutAnswer());
        instance.setPeerUserIdReader([](qintptr) { return static_cast<long long>(::geteuid()); });
        RawClient own(instance.serverPath());
        QVERIFY(own.send(framed("/tmp/own.c")));
        QVERIFY(messages.wait(5000));
        // A count of 1 after both clients shows that the first client's message was dropped and
        // not just delivered late.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("/tmp/own.c"));
    }

    // Bad messages close their connection; the channel goes on serving.
    void badMessagesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 71680 letters under a truthful header, so the size alone must be the reason to drop
        // them.
        QTest::newRow("70 KiB") << framed(QByteArray(70 * 1024, 'a'));
        QTest::newRow("length beyond the limit, little sent") << framed("abc", 0x7fffffff);
        // C3 opens a two-byte character and must be followed by a byte from 80 to BF; 28 is a
        // plain parenthesis.
        QTest::newRow("invalid UTF-8") << framed(QByteArray("/tmp/\xc3\x28.c"));
        // The header announces 8 bytes and 12 follow.
        QTest::newRow("bytes after the message") << framed("/tmp/a.c") + QByteArray("tail");
        // The size of 10 is given explicitly, because the constructor would otherwise stop at the
        // zero and the message would be just "/tmp/a".
        QTest::newRow("embedded zero") << framed(QByteArray("/tmp/a\0b.c", 10));
        QByteArray random(512, '\0');
        // A fixed seed gives the same bytes in each run, so a failure can be repeated.
        QRandomGenerator generator(20261218);
        for (char &byte : random)
            byte = char(generator.bounded(256));
        // With the top bit set the length is at least 2147483648. A small random length could
        // leave the server rightly waiting for more bytes, and the connection would not close.
        random[0] = char(0x80); // a length beyond the limit, not a wait
        QTest::newRow("random bytes") << random;
    }

    void badMessagesAreDropped()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir runtime;
        SingleInstance instance(StudioApplication::identityText(), runtime.path());
        QVERIFY(!instance.isRunning());
        QSignalSpy messages(&instance, &SingleInstance::messageReceived);
        RawClient bad(instance.serverPath());
        bad.send(bytes);
        QTRY_VERIFY(bad.closedWithoutAnswer());
        QCOMPARE(messages.count(), 0);
        // A new connection after the dropped one: the bad message must cost only its own
        // connection, not the listening socket.
        RawClient next(instance.serverPath());
        QVERIFY(next.send(framed("/tmp/next.c")));
        QVERIFY(messages.wait(5000));
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("/tmp/next.c"));
    }

    void staleSocketIsReplaced()
    {
        QTemporaryDir runtime;
        SingleInstance instance(StudioApplication::identityText(), runtime.path());
        // The path is known once the instance is constructed, but nothing is bound there until
        // isRunning() is asked. The leftover must therefore be put in place between the two.
        QVERIFY(leaveStaleSocket(instance.serverPath()));
        QVERIFY(!instance.isRunning());
        QVERIFY(instance.isServing());
        QSignalSpy messages(&instance, &SingleInstance::messageReceived);
        RawClient client(instance.serverPath());
        QVERIFY(client.send(framed("/tmp/after.c")));
        QVERIFY(messages.wait(5000));
    }
};

TESSARY_GUI_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
