// The confined host files of a target program, resolved by descriptor:
// links inside the project's folder work and are removed or renamed as
// links, links that lead out are refused, and a tree changed between one
// step of a resolution and the next (a link swapped in) still leads
// nowhere outside. Every case runs with openat2 and with the walk alone.

#include "debugger/symbolic/hostfileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A project folder inside a scratch directory that also holds a file the
// program must never reach ("outside.txt", "mine").
struct Rooms
{
    QTemporaryDir outer;
    QString room;
    QByteArrayList refused;                // as outside the room
    QByteArrayList refusedAsNoRegularFile; // for a stream that reads
    std::unique_ptr<ConfinedHostFileAccess> host;

    explicit Rooms(bool kernel)
    {
        room = QFileInfo(outer.path()).canonicalFilePath() + QStringLiteral("/project");
        QDir().mkpath(room + QStringLiteral("/sub"));
        write(QStringLiteral("outside.txt"), "mine");
        write(QStringLiteral("project/kept.txt"), "kept");
        link("sub/back", "../kept.txt");
        link("link-in", "kept.txt");
        link("link-out", QFile::encodeName(outerPath(QStringLiteral("outside.txt"))));
        link("dirlink", QFile::encodeName(outerPath(QString())));
        link("up", "..");
        link("abs", QFile::encodeName(room) + "/kept.txt");
        link("dangling-in", "new.txt");
        link("dangling-out", "../created.txt");
        host = std::make_unique<ConfinedHostFileAccess>(room);
        host->tree().setKernelResolution(kernel);
        host->setRefusalHandler([this](const QByteArray &path, const QString &reason) {
            (reason.isEmpty() ? refused : refusedAsNoRegularFile) << path;
        });
    }

    QString outerPath(const QString &name) const
    {
        const QString base = QFileInfo(outer.path()).canonicalFilePath();
        return name.isEmpty() ? base : base + QLatin1Char('/') + name;
    }
    void write(const QString &name, const QByteArray &content) const
    {
        QFile file(outerPath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    void link(const QByteArray &name, const QByteArray &target) const
    {
        if (::symlink(target.constData(), QFile::encodeName(room + QLatin1Char('/')).append(name).constData()) != 0)
            qWarning("cannot make the link %s", name.constData());
    }

    // Checks of the tree, separated by ';': "name=content" (followed as
    // read), "name->target" (a link's text), "!name" (nothing there).
    // Names are relative to the scratch directory.
    QString failedCheck(const QString &checks) const
    {
        for (const QString &check : checks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (check.startsWith(QLatin1Char('!'))) {
                const QFileInfo info(outerPath(check.mid(1)));
                if (info.exists() || info.isSymLink())
                    return check;
            } else if (check.contains(QLatin1String("->"))) {
                const QStringList parts = check.split(QStringLiteral("->"));
                if (QFile::symLinkTarget(outerPath(parts.at(0))).isEmpty()
                    || QFileInfo(outerPath(parts.at(0))).symLinkTarget() != QFileInfo(outerPath(QStringLiteral("project/") + parts.at(1))).absoluteFilePath())
                    return check;
            } else {
                const QStringList parts = check.split(QLatin1Char('='));
                QFile file(outerPath(parts.at(0)));
                if (!file.open(QIODevice::ReadOnly) || QString::fromUtf8(file.readAll()) != parts.value(1))
                    return check;
            }
        }
        // Nothing was made outside the project.
        const QStringList names = QDir(outerPath(QString())).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        if (names != QStringList{QStringLiteral("outside.txt"), QStringLiteral("project")})
            return names.join(QLatin1Char(','));
        return QString();
    }
};

QString readAndClose(FILE *stream)
{
    QByteArray text;
    char buffer[64];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0)
        text.append(buffer, qsizetype(count));
    std::fclose(stream);
    return QString::fromUtf8(text);
}

// Runs "open MODE", "remove" or "rename" on the host; the result as
// 0 or -1 and, for a stream opened for reading, what it reads.
int runOperation(ConfinedHostFileAccess &host, const QString &operation, const QByteArray &path,
                 const QByteArray &to, QString *content)
{
    if (operation.startsWith(QLatin1String("open "))) {
        const QByteArray mode = operation.mid(5).toLatin1();
        FILE *stream = host.open(path, mode.constData());
        if (!stream)
            return -1;
        if (mode.startsWith('r'))
            *content = readAndClose(stream);
        else
            std::fclose(stream);
        return 0;
    }
    if (operation == QLatin1String("remove"))
        return host.remove(path);
    return host.rename(path, to);
}

void addKernelColumns()
{
    QTest::addColumn<bool>("kernel");
}

} // namespace

class TestHostFileRooms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void linksInsideAndOut_data();
    void linksInsideAndOut();
    void treeChangedBetweenSteps_data();
    void treeChangedBetweenSteps();
    void fifoRefusedAtOnce_data();
    void fifoRefusedAtOnce();
    void folderIsNoFileToRead_data();
    void folderIsNoFileToRead();
};

void TestHostFileRooms::linksInsideAndOut_data()
{
    addKernelColumns();
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("checks");
    struct Row
    {
        const char *name, *operation, *path, *to;
        bool succeeds;
        const char *content, *checks;
    };
    const Row rows[] = {
        {"remove a link to a file inside", "remove", "link-in", "", true, "",
         "!project/link-in;project/kept.txt=kept"},
        {"remove a link to a file outside", "remove", "link-out", "", true, "", "!project/link-out;outside.txt=mine"},
        {"remove a link to a folder outside", "remove", "dirlink", "", true, "", "!project/dirlink;outside.txt=mine"},
        {"remove through a link to a folder outside", "remove", "dirlink/outside.txt", "", false, "",
         "outside.txt=mine"},
        {"remove through a relative link out", "remove", "up/outside.txt", "", false, "", "outside.txt=mine"},
        {"open a link inside", "open r", "link-in", "", true, "kept", "project/link-in->kept.txt"},
        {"open a link back up inside", "open r", "sub/back", "", true, "kept", ""},
        {"open an absolute link into the folder", "open r", "abs", "", true, "kept", ""},
        {"open a link to outside", "open r", "link-out", "", false, "", "outside.txt=mine"},
        {"truncate a link to outside", "open w", "link-out", "", false, "", "outside.txt=mine"},
        {"append through a folder link", "open a", "dirlink/outside.txt", "", false, "", "outside.txt=mine"},
        {"read through a relative link out", "open r+", "up/outside.txt", "", false, "", "outside.txt=mine"},
        {"create through a dangling link inside", "open w", "dangling-in", "", true, "", "project/new.txt="},
        {"create through a dangling link outside", "open w", "dangling-out", "", false, "", "!created.txt"},
        {"rename a link", "rename", "link-in", "moved", true, "",
         "project/moved->kept.txt;project/kept.txt=kept;!project/link-in"},
        {"rename over a link to outside", "rename", "kept.txt", "link-out", true, "",
         "project/link-out=kept;outside.txt=mine;!project/kept.txt"},
        {"rename out through a folder link", "rename", "kept.txt", "dirlink/taken.txt", false, "",
         "project/kept.txt=kept"},
        {"rename in from a folder link", "rename", "dirlink/outside.txt", "taken.txt", false, "",
         "outside.txt=mine;!project/taken.txt"},
    };
    for (bool kernel : {true, false}) {
        for (const Row &row : rows) {
            QTest::addRow("%s, %s", row.name, kernel ? "openat2" : "walk")
                << kernel << QString::fromLatin1(row.operation) << QByteArray(row.path) << QByteArray(row.to)
                << row.succeeds << QString::fromLatin1(row.content) << QString::fromLatin1(row.checks);
        }
    }
}

void TestHostFileRooms::linksInsideAndOut()
{
    QFETCH(bool, kernel);
    QFETCH(QString, operation);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, to);
    QFETCH(bool, succeeds);
    QFETCH(QString, content);
    QFETCH(QString, checks);
    Rooms rooms(kernel);
    QString read;
    errno = 0;
    const int result = runOperation(*rooms.host, operation, path, to, &read);
    const int error = errno;
    QCOMPARE(result, succeeds ? 0 : -1);
    if (succeeds) {
        QCOMPARE(read, content);
        QVERIFY(rooms.refused.isEmpty());
    } else {
        // Refused, reported with the program's own path.
        QCOMPARE(error, EACCES);
        QCOMPARE(rooms.refused.size(), 1);
        QVERIFY(rooms.refused.first() == path || rooms.refused.first() == to);
    }
    QCOMPARE(rooms.failedCheck(checks), QString());
}

// A test seam changes the tree at the given step of the resolution (the
// first step of openat2 is the whole path): a name swapped for a link to
// outside before it is opened is refused; a folder moved away after it was
// entered leaves the resolution in that folder, still inside.
void TestHostFileRooms::treeChangedBetweenSteps_data()
{
    addKernelColumns();
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("swapped");
    QTest::addColumn<int>("swapAt");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("checks");
    struct Row
    {
        const char *name, *operation, *path, *swapped;
        int swapAt;
        bool succeeds;
        const char *checks;
        bool walkOnly = false;
    };
    const Row rows[] = {
        {"file swapped for a link out before its open", "open w", "kept.txt", "kept.txt", 1, false,
         "outside.txt=mine;project/kept.txt.old=kept"},
        {"file swapped before a read", "open r", "kept.txt", "kept.txt", 1, false, "outside.txt=mine;project/kept.txt.old=kept"},
        {"folder swapped for a link out before it is entered", "open w", "d/outside.txt", "d", 1, false,
         "outside.txt=mine;project/d.old/outside.txt=inside"},
        // openat2 takes the whole path in one step: only the walk has a second.
        {"folder moved after it was entered", "open a", "d/outside.txt", "d", 2, true, "outside.txt=mine", true},
        {"folder swapped before a remove", "remove", "d/outside.txt", "d", 1, false,
         "outside.txt=mine;project/d.old/outside.txt=inside"},
    };
    for (bool kernel : {true, false}) {
        for (const Row &row : rows) {
            if (kernel && row.walkOnly)
                continue;
            QTest::addRow("%s, %s", row.name, kernel ? "openat2" : "walk")
                << kernel << QString::fromLatin1(row.operation) << QByteArray(row.path)
                << QString::fromLatin1(row.swapped) << row.swapAt << row.succeeds << QString::fromLatin1(row.checks);
        }
    }
}

void TestHostFileRooms::treeChangedBetweenSteps()
{
    QFETCH(bool, kernel);
    QFETCH(QString, operation);
    QFETCH(QByteArray, path);
    QFETCH(QString, swapped);
    QFETCH(int, swapAt);
    QFETCH(bool, succeeds);
    QFETCH(QString, checks);
    Rooms rooms(kernel);
    QVERIFY(QDir().mkpath(rooms.room + QStringLiteral("/d")));
    rooms.write(QStringLiteral("project/d/outside.txt"), "inside");
    // The swap: the name moves to "<name>.old" and a link to the same name
    // outside takes its place.
    const QString name = rooms.room + QLatin1Char('/') + swapped;
    const QString outsideTwin = swapped == QLatin1String("d") ? rooms.outerPath(QString())
                                                               : rooms.outerPath(QStringLiteral("outside.txt"));
    int steps = 0;
    rooms.host->tree().setStepHook([&](const QByteArray &) {
        if (++steps != swapAt)
            return;
        QVERIFY(QFile::rename(name, name + QStringLiteral(".old")));
        QVERIFY(QFile::link(outsideTwin, name));
    });
    QString read;
    const int result = runOperation(*rooms.host, operation, path, QByteArray(), &read);
    QVERIFY(steps >= swapAt);
    QCOMPARE(result, succeeds ? 0 : -1);
    QCOMPARE(rooms.refused.isEmpty(), succeeds);
    QCOMPARE(rooms.failedCheck(checks), QString());
}

QTEST_GUILESS_MAIN(TestHostFileRooms)
void TestHostFileRooms::fifoRefusedAtOnce_data()
{
    addKernelColumns();
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("error");
    for (const bool kernel : {true, false}) {
        const char *const how = kernel ? "openat2" : "walk";
        QTest::addRow("%s, read", how) << kernel << QByteArray("r") << EACCES;
        QTest::addRow("%s, read and write", how) << kernel << QByteArray("r+") << EACCES;
        // Nothing reads it, so the kernel itself says no.
        QTest::addRow("%s, write", how) << kernel << QByteArray("w") << ENXIO;
        QTest::addRow("%s, append", how) << kernel << QByteArray("a") << ENXIO;
    }
}

// A FIFO in the room, directly or through a link, is never waited for (the
// serving thread would hang until something opened its other end); it is
// not counted as a path outside the room either.
void TestHostFileRooms::fifoRefusedAtOnce()
{
    QFETCH(bool, kernel);
    QFETCH(QByteArray, mode);
    QFETCH(int, error);
    Rooms rooms(kernel);
    const QByteArray fifo = QFile::encodeName(rooms.room) + "/pipe";
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    rooms.link("pipe-link", "pipe");
    for (const QByteArray &path : {QByteArray("pipe"), QByteArray("pipe-link"), fifo}) {
        errno = 0;
        FILE *stream = rooms.host->open(path, mode.constData());
        const int got = errno;
        if (stream)
            std::fclose(stream);
        QVERIFY2(!stream, path.constData());
        QCOMPARE(got, error);
    }
    QVERIFY(rooms.refused.isEmpty());
    // A stream that reads is told as one on no regular file; the kernel's
    // own answer to a writer is not.
    QCOMPARE(rooms.refusedAsNoRegularFile,
             error == EACCES ? (QByteArrayList{"pipe", "pipe-link", fifo}) : QByteArrayList());
    // A plain file still opens for reading and writing alike.
    FILE *kept = rooms.host->open("kept.txt", mode.constData());
    QVERIFY(kept);
    std::fclose(kept);
}

void TestHostFileRooms::folderIsNoFileToRead_data()
{
    addKernelColumns();
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("told");
    for (const bool kernel : {true, false}) {
        const char *const how = kernel ? "openat2" : "walk";
        QTest::addRow("%s, read", how) << kernel << QByteArray("r") << EACCES << true;
        QTest::addRow("%s, append and read", how) << kernel << QByteArray("a+") << EISDIR << false;
        QTest::addRow("%s, write", how) << kernel << QByteArray("w") << EISDIR << false;
    }
}

// A folder of the room opened for reading gave a stream whose reads all
// fail; it is refused at once, as any stream that reads what is no regular
// file (a folder opened for writing is refused by the kernel itself).
void TestHostFileRooms::folderIsNoFileToRead()
{
    QFETCH(bool, kernel);
    QFETCH(QByteArray, mode);
    QFETCH(int, error);
    QFETCH(bool, told);
    Rooms rooms(kernel);
    errno = 0;
    FILE *stream = rooms.host->open("sub", mode.constData());
    const int got = errno;
    if (stream)
        std::fclose(stream);
    QVERIFY(!stream);
    QCOMPARE(got, error);
    QVERIFY(rooms.refused.isEmpty());
    QCOMPARE(rooms.refusedAsNoRegularFile, told ? QByteArrayList{"sub"} : QByteArrayList());
}

#include "tst_hostfilerooms.moc"
