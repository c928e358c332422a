#include "support/filesystem.h"
#include "support/path.h"
#include "tests/permissionbound.h"

#include <QTest>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

QStringList entriesOf(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

} // namespace

class TestFileSystem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void makeDirectoryPathCreatesAncestors();
    void parentOfTopLevelIsRoot();
    void directoryFilePathAsQDir();
    void plainNamesAsQFileInfo_data();
    void encodedNamesAsQFile_data();
    void encodedNamesAsQFile();
    void plainNamesAsQFileInfo();
    void removeEmptyDirectoriesStopsAtNonEmpty();
    void removeDirectoryContentsKeepsLinkTargets();
    void renameWithoutOverwrite();
    void uniqueNames_data();
    void uniqueNames();
    void backupRotation();
    void equalFiles();
    void selfCopyKeepsData();
    void copyFileIntoDirectoryKeepsTimeAndMode();
    void copyFileFailureLeavesTargetAndNoDebris();
    void copyDirectoryTreeRules();
    void copyDirectoryTreeIntoItself();
    void walksSurviveLinkCycles();
    void modificationTimeIsTrueTime();
    void writeFileContentsReplacesWhole();
    void writeFileContentsLeavesReadOnlyFile();
    void readFileContentsWholeOrNothing();
    void temporaryFilesAreOpenAndTaken();
    void textFilesRoundTrip();
    void textFilesInOtherEncodings_data();
    void textFilesInOtherEncodings();
    void relativeNamesInDirectory();
    void linksAndRealPath();
    void copyAttributes();
    void longNamesCopy();

private:
    QString at(const QString &name) const { return root.filePath(name); }
    QTemporaryDir root;
};

void TestFileSystem::init()
{
    removeDirectoryContents(root.path());
}

void TestFileSystem::makeDirectoryPathCreatesAncestors()
{
    QVERIFY(makeDirectoryPath(at("a/b/c")));
    QVERIFY(QFileInfo(at("a/b/c")).isDir());
    QVERIFY(makeDirectoryPath(QDir(at("a/b"))));
    QVERIFY(writeBytes(at("file"), "x"));
    QVERIFY(!makeDirectoryPath(at("file/sub/dir")));
    QVERIFY(!QFileInfo::exists(at("file/sub")));
}

void TestFileSystem::parentOfTopLevelIsRoot()
{
    QCOMPARE(parentDirectory(QDir(QStringLiteral("/usr"))).absolutePath(), QStringLiteral("/"));
    QCOMPARE(parentDirectory(QDir(at("a/b"))).absolutePath(), QDir(at("a")).absolutePath());
}

void TestFileSystem::removeEmptyDirectoriesStopsAtNonEmpty()
{
    QVERIFY(makeDirectoryPath(at("a/b/c")));
    QVERIFY(writeBytes(at("a/other"), "x"));
    QVERIFY(removeEmptyDirectories(at("a/b/c")));
    QVERIFY(!QFileInfo::exists(at("a/b")));
    QVERIFY(QFileInfo::exists(at("a/other")));

    // A directory holding only hidden entries ends the walk.
    QVERIFY(makeDirectoryPath(at("h/d")));
    QVERIFY(writeBytes(at("h/.hidden"), "x"));
    QVERIFY(removeEmptyDirectories(at("h/d")));
    QVERIFY(!QFileInfo::exists(at("h/d")));
    QVERIFY(QFileInfo::exists(at("h/.hidden")));
    QVERIFY(removeEmptyDirectories(at("missing/dir")));
}

void TestFileSystem::removeDirectoryContentsKeepsLinkTargets()
{
    QVERIFY(writeBytes(at("keep/inside.txt"), "kept"));
    QVERIFY(writeBytes(at("tree/.hidden"), "x"));
    QVERIFY(writeBytes(at("tree/sub/.deeper/file"), "x"));
    QVERIFY(createSymbolicLink(at("keep"), at("tree/link")));
    QVERIFY(removeDirectoryContents(at("tree")));
    QCOMPARE(entriesOf(at("tree")), QStringList());
    QCOMPARE(readBytes(at("keep/inside.txt")), QByteArray("kept"));
    QVERIFY(removeDirectoryTree(at("tree")));
    QVERIFY(!QFileInfo::exists(at("tree")));
    QVERIFY(!removeDirectoryTree(at("tree")));
}

void TestFileSystem::renameWithoutOverwrite()
{
    QVERIFY(writeBytes(at("from"), "from"));
    QVERIFY(writeBytes(at("to"), "to"));
    QVERIFY(!renameFile(at("from"), at("to"), false));
    QCOMPARE(readBytes(at("from")), QByteArray("from"));
    QCOMPARE(readBytes(at("to")), QByteArray("to"));
    QVERIFY(renameFile(at("from"), at("to"), true));
    QCOMPARE(readBytes(at("to")), QByteArray("from"));
    QVERIFY(!QFileInfo::exists(at("from")));
    QVERIFY(renameFile(at("to"), at("new"), false));
    QCOMPARE(readBytes(at("new")), QByteArray("from"));
}

// The join answers what QDir would, for every kind of directory and name
// the build's checks pass it.
void TestFileSystem::directoryFilePathAsQDir()
{
    const QStringList directories = {QString(), QStringLiteral("/"), QStringLiteral("//"), QStringLiteral("/a"),
                                     QStringLiteral("/a/"), QStringLiteral("/a//"), QStringLiteral("a"),
                                     QStringLiteral("a/"), QStringLiteral("."), QStringLiteral(" "),
                                     QStringLiteral("/d i r/x"), QStringLiteral("/long/") + QString(300, QLatin1Char('l'))};
    const QStringList names = {QString(), QStringLiteral("b"), QStringLiteral("/b"), QStringLiteral(":b"),
                               QStringLiteral("b/c"), QStringLiteral("../b"), QStringLiteral("./b"),
                               QStringLiteral("b c.h")};
    for (const QString &directory : directories) {
        for (const QString &name : names) {
            QCOMPARE(directoryFilePath(directory, name), QDir(directory).filePath(name));
            // The same join in room of its own.
            QCOMPARE(JoinedFilePath(directory, name).view().toString(), QDir(directory).filePath(name));
        }
    }
}

// Names taken apart as text answer what QFileInfo answers; names with an
// engine prefix go to QFileInfo itself.
void TestFileSystem::plainNamesAsQFileInfo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("prefixed");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<QString>("fileName"); // of Path(name)
    QTest::newRow("empty") << "" << false << true << "";
    QTest::newRow("bare") << "main.c" << false << true << "main.c";
    QTest::newRow("relative") << "src/main.c" << false << true << "main.c";
    QTest::newRow("absolute") << "/src/main.c" << false << false << "main.c";
    QTest::newRow("root") << "/" << false << false << "";
    QTest::newRow("dotted directory, no suffix") << "obj.v1/main" << false << true << "main";
    QTest::newRow("trailing separator") << "src/" << false << true << "src";
    QTest::newRow("colon after a separator") << "src/a:b.c" << false << true << "a:b.c";
    QTest::newRow("resource") << ":/icons/a.png" << true << false << "a.png";
    QTest::newRow("search-path prefix") << "icons:a.png" << true << true << "icons:a.png";
    QTest::newRow("drive-like prefix") << "C:/a.c" << true << true << "a.c";
}

void TestFileSystem::plainNamesAsQFileInfo()
{
    QFETCH(QString, name);
    QFETCH(bool, prefixed);
    QFETCH(bool, relative);
    QFETCH(QString, fileName);
    QCOMPARE(hasFileEnginePrefix(name), prefixed);
    QCOMPARE(isRelativeFilePath(name), relative);
    QCOMPARE(isRelativeFilePath(name), QDir::isRelativePath(name));
    const Path path(name);
    QCOMPARE(path.fileName(), fileName);
    QCOMPARE(path.fileName(), QFileInfo(path.toString()).fileName());
}

// The bytes system calls get are QFile's, on the stack or not.
void TestFileSystem::encodedNamesAsQFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("ascii") << "/tmp/P0/obj/f0.o";
    QTest::newRow("not ascii") << QStringLiteral("/tmp/gr\u00fc\u00dfe/\u65e5.c");
    QTest::newRow("longest kept on the stack") << QString(255, QLatin1Char('a'));
    QTest::newRow("one longer") << QString(256, QLatin1Char('a'));
    QTest::newRow("long, not ascii at the end") << QString(QString(300, QLatin1Char('b')) + QChar(0xe9));
    QTest::newRow("seven") << "/tmp/ab";
    QTest::newRow("eight") << "/tmp/abc";
    QTest::newRow("nine") << "/tmp/abcd";
    QTest::newRow("sixteen and one") << "/tmp/P0/obj/f0.o.";
    QTest::newRow("not ascii first") << QStringLiteral("é/tmp/P0/obj/f0.o");
    QTest::newRow("not ascii eighth") << QStringLiteral("/tmp/abé/obj/f0.o");
    QTest::newRow("not ascii ninth") << QStringLiteral("/tmp/abcé/obj/f0.o");
    QTest::newRow("not ascii in the tail") << QStringLiteral("/tmp/P0/obj/fé");
    QTest::newRow("above Latin-1") << QStringLiteral("/tmp/P0/Ābj/f0.o");
    QTest::newRow("DEL") << QStringLiteral("/tmp/P0/bj/f0.o");
}

void TestFileSystem::encodedNamesAsQFile()
{
    QFETCH(QString, name);
    QCOMPARE(QByteArray(EncodedFileName(name).constData()), QFile::encodeName(name));
}

void TestFileSystem::uniqueNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList{} << "dir/report.tar.gz" << "dir/report.tar.gz";
    QTest::newRow("complete suffix kept") << QStringList{"dir/report.tar.gz"} << "dir/report.tar.gz"
                                          << "dir/report2.tar.gz";
    QTest::newRow("no suffix still gets the dot") << QStringList{"dir/README"} << "dir/README" << "dir/README2.";
    QTest::newRow("counts on") << QStringList{"dir/a.c", "dir/a2.c", "dir/a3.c"} << "dir/a.c" << "dir/a4.c";
}

void TestFileSystem::uniqueNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, asked);
    QFETCH(QString, expected);
    for (const QString &name : existing)
        QVERIFY(writeBytes(at(name), "x"));
    QCOMPARE(uniqueFileName(at(asked)), at(expected));
}

void TestFileSystem::backupRotation()
{
    const QString path = at("settings.xml");
    QVERIFY(writeBytes(path, "current"));
    QVERIFY(writeBytes(path + ".1", "first"));
    QVERIFY(writeBytes(path + ".3", "third"));
    rotateBackups(path, 3);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(readBytes(path + ".1"), QByteArray("current"));
    QCOMPARE(readBytes(path + ".2"), QByteArray("first"));
    QVERIFY(!QFileInfo::exists(path + ".3"));

    QVERIFY(writeBytes(path, "new"));
    rotateBackups(path, 3);
    QCOMPARE(readBytes(path + ".1"), QByteArray("new"));
    QCOMPARE(readBytes(path + ".2"), QByteArray("current"));
    QCOMPARE(readBytes(path + ".3"), QByteArray("first"));

    QVERIFY(writeBytes(path, "stays"));
    rotateBackups(path, 0);
    QCOMPARE(readBytes(path), QByteArray("stays"));
}

void TestFileSystem::equalFiles()
{
    QByteArray big(200000, 'x');
    QVERIFY(writeBytes(at("a"), big));
    QVERIFY(writeBytes(at("b"), big));
    QVERIFY(filesEqual(at("a"), at("b")));
    big[big.size() - 1] = 'y';
    QVERIFY(writeBytes(at("b"), big));
    QVERIFY(!filesEqual(at("a"), at("b")));
    QVERIFY(writeBytes(at("e1"), ""));
    QVERIFY(writeBytes(at("e2"), ""));
    QVERIFY(filesEqual(at("e1"), at("e2")));
    QVERIFY(!filesEqual(at("a"), at("e1")));
    QVERIFY(!filesEqual(at("a"), at("missing")));
}

void TestFileSystem::selfCopyKeepsData()
{
    QVERIFY(writeBytes(at("self.c"), "int main;"));
    QVERIFY(copyFile(at("self.c"), at("self.c"), false));
    QCOMPARE(readBytes(at("self.c")), QByteArray("int main;"));
    // The same file under other names: a directory holding it, a hard link, a
    // symbolic link, a path with "..".
    QVERIFY(copyFile(at("self.c"), root.path(), false));
    QVERIFY(::link(QFile::encodeName(at("self.c")).constData(), QFile::encodeName(at("hard.c")).constData()) == 0);
    QVERIFY(copyFile(at("hard.c"), at("self.c"), false));
    QVERIFY(createSymbolicLink(at("self.c"), at("soft.c")));
    QVERIFY(copyFile(at("self.c"), at("soft.c"), false));
    QVERIFY(QFileInfo(at("soft.c")).isSymLink());
    QVERIFY(makeDirectoryPath(at("d")));
    QVERIFY(copyFile(at("d/../self.c"), at("self.c"), false));
    QCOMPARE(readBytes(at("self.c")), QByteArray("int main;"));
    QCOMPARE(readBytes(at("hard.c")), QByteArray("int main;"));
}

void TestFileSystem::copyFileIntoDirectoryKeepsTimeAndMode()
{
    QByteArray data(300000, Qt::Uninitialized);
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 7);
    QVERIFY(writeBytes(at("src/blob.bin"), data));
    const QDateTime when = QDateTime::fromSecsSinceEpoch(1500000000, Qt::UTC);
    QVERIFY(setFileTimes(at("src/blob.bin"), when, when));
    QCOMPARE(setFileMode(at("src/blob.bin"), 0751), 0);
    QVERIFY(makeDirectoryPath(at("dst")));
    QVERIFY(copyFile(at("src/blob.bin"), at("dst"), false));
    QCOMPARE(readBytes(at("dst/blob.bin")), data);
    QCOMPARE(fileModificationTime(at("dst/blob.bin")), qint64(1500000000));
    QCOMPARE(modeOf(at("dst/blob.bin")), mode_t(0751 & ~fileCreationMask()));

    QVERIFY(!copyFile(at("src/blob.bin"), at("new/deep/copy.bin"), false));
    QVERIFY(copyFile(at("src/blob.bin"), at("new/deep/copy.bin"), true));
    QCOMPARE(readBytes(at("new/deep/copy.bin")), data);
    QVERIFY(!copyFile(at("src/none"), at("dst/none"), false));
    QVERIFY(!QFileInfo::exists(at("dst/none")));
}

void TestFileSystem::copyFileFailureLeavesTargetAndNoDebris()
{
    QVERIFY(makeDirectoryPath(at("adir")));
    QVERIFY(writeBytes(at("out/target"), "old"));
    QVERIFY(!copyFile(at("adir"), at("out/target"), false));
    QCOMPARE(readBytes(at("out/target")), QByteArray("old"));
    QCOMPARE(entriesOf(at("out")), QStringList{"target"});
}

void TestFileSystem::copyDirectoryTreeRules()
{
    QVERIFY(writeBytes(at("src/a.txt"), "a"));
    QVERIFY(writeBytes(at("src/.hidden"), "h"));
    QVERIFY(writeBytes(at("src/sub/b.txt"), "b"));
    QVERIFY(writeBytes(at("src/.git/config"), "c"));
    QVERIFY(makeDirectoryPath(at("dst")));
    QVERIFY(copyDirectoryTree(at("src"), at("dst")));
    QCOMPARE(entriesOf(at("dst")), (QStringList{"a.txt", "sub"}));
    QCOMPARE(readBytes(at("dst/sub/b.txt")), QByteArray("b"));

    QVERIFY(makeDirectoryPath(at("clash")));
    QVERIFY(writeBytes(at("clash/sub"), "plain file"));
    QVERIFY(!copyDirectoryTree(at("src"), at("clash")));
    QVERIFY(!copyDirectoryTree(at("src"), at("missing")));
    QVERIFY(!copyDirectoryTree(at("src"), at("clash/sub")));
    QVERIFY(!copyDirectoryTree(at("src/a.txt"), at("dst")));
}

void TestFileSystem::copyDirectoryTreeIntoItself()
{
    QVERIFY(writeBytes(at("tree/f.txt"), "f"));
    QVERIFY(makeDirectoryPath(at("tree/copy")));
    QVERIFY(copyDirectoryTree(at("tree"), at("tree/copy")));
    QCOMPARE(entriesOf(at("tree/copy")), QStringList{"f.txt"});
}

void TestFileSystem::walksSurviveLinkCycles()
{
    QVERIFY(writeBytes(at("w/x.c"), "12345"));
    QVERIFY(writeBytes(at("w/B/y.c"), "123"));
    QVERIFY(writeBytes(at("w/a/z.h"), "1"));
    QVERIFY(writeBytes(at("w/.h/hidden.c"), "1"));
    QVERIFY(createSymbolicLink(at("w"), at("w/a/loop")));
    QStringList files;
    findFilesWithSuffix(at("w"), QStringLiteral("c"), files);
    // Depth first in name order ignoring case ("a", "B", "x.c"); the link back
    // to the top is not entered again.
    QCOMPARE(files, (QStringList{QFileInfo(at("w/B/y.c")).absoluteFilePath(), QFileInfo(at("w/x.c")).absoluteFilePath()}));
    QVERIFY(directorySize(at("w")) >= 9);
}

void TestFileSystem::modificationTimeIsTrueTime()
{
    // Whatever the local zone, the answer is plain seconds since the epoch.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    QVERIFY(writeBytes(at("t"), "x"));
    QVERIFY(setFileTimes(at("t"), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC),
                         QDateTime::fromSecsSinceEpoch(1600000000, Qt::UTC)));
    const qint64 seconds = fileModificationTime(at("t"));
    const qint64 readBack = QFileInfo(at("t")).lastRead().toSecsSinceEpoch();
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    QCOMPARE(seconds, qint64(1700000000));
    QCOMPARE(readBack, qint64(1600000000));
    QCOMPARE(fileModificationTime(at("missing")), qint64(0));
}

void TestFileSystem::writeFileContentsReplacesWhole()
{
    const QString path = at("out/data.bin");
    QVERIFY(!writeFileContents(path, QByteArray("x"), false, 1000));
    QVERIFY(makeDirectoryPath(at("out")));
    QVERIFY(writeFileContents(path, QByteArray("first version"), false, 1234567890));
    QCOMPARE(readBytes(path), QByteArray("first version"));
    QCOMPARE(modeOf(path), mode_t(0600));
    QCOMPARE(fileModificationTime(path), qint64(1234567890));
    QCOMPARE(setFileMode(path, 0644), 0);
    QVERIFY(writeFileContents(path, QByteArray("two"), true, 1000000000));
    QCOMPARE(QFileInfo(path).lastRead().toSecsSinceEpoch(), qint64(1000000000));
    QCOMPARE(readBytes(path), QByteArray("two"));
    QCOMPARE(modeOf(path), mode_t(0444));
    QCOMPARE(entriesOf(at("out")), QStringList{"data.bin"});
    QVERIFY(setFileWritable(path, true));
    QCOMPARE(modeOf(path), mode_t(0644));
    QVERIFY(setFileWritable(path, false));
    QCOMPARE(modeOf(path), mode_t(0444));
    QVERIFY(!setFileWritable(at("out/none"), true));
}

// A file this process may not write is not replaced either, though its
// directory would allow the rename.
void TestFileSystem::writeFileContentsLeavesReadOnlyFile()
{
    RUN_BOUND_BY_PERMISSIONS();
    const QString path = at("kept.bin");
    QVERIFY(writeFileContents(path, QByteArray("two"), true, 1000000000));
    QCOMPARE(modeOf(path), mode_t(0400));
    QVERIFY(!writeFileContents(path, QByteArray("three"), false, 0));
    QCOMPARE(readBytes(path), QByteArray("two"));
    QCOMPARE(fileModificationTime(path), qint64(1000000000));
    QCOMPARE(entriesOf(root.path()), QStringList{"kept.bin"});
}

// Larger than one read, so that the pieces must be joined; a directory opens
// but cannot be read.
void TestFileSystem::readFileContentsWholeOrNothing()
{
    QByteArray large(40000, 'a');
    for (qsizetype i = 0; i < large.size(); i += 7)
        large[i] = char('0' + i % 10);
    QVERIFY(makeDirectoryPath(at("in")));
    QVERIFY(writeFileContents(at("in/large"), large, false, 1000));
    QByteArray bytes("stale");
    QVERIFY(readFileContents(at("in/large"), bytes));
    QCOMPARE(bytes, large);
    QVERIFY(writeFileContents(at("in/empty"), QByteArray(), false, 1000));
    QVERIFY(readFileContents(at("in/empty"), bytes));
    QVERIFY(bytes.isEmpty());
    bytes = "stale";
    QVERIFY(!readFileContents(at("in/missing"), bytes));
    QVERIFY(bytes.isEmpty());
    bytes = "stale";
    QVERIFY(!readFileContents(at("in"), bytes));
    QVERIFY(bytes.isEmpty());
}

void TestFileSystem::temporaryFilesAreOpenAndTaken()
{
    const TemporaryFile first = openTemporaryFile(root.path());
    const TemporaryFile second = openTemporaryFile(root.path());
    QVERIFY(first.file && second.file);
    QVERIFY(first.name != second.name);
    for (const TemporaryFile *made : {&first, &second}) {
        const QFileInfo info(made->name);
        QVERIFY(made->file->isOpen());
        QVERIFY(info.fileName().startsWith(QLatin1String("tmp")));
        QCOMPARE(info.fileName().size(), 9);
        QCOMPARE(info.absolutePath(), QFileInfo(root.path()).absoluteFilePath());
        QVERIFY(info.isFile());
        QCOMPARE(modeOf(made->name), mode_t(0600));
    }
    // What is written through the open file is the file of that name.
    QCOMPARE(first.file->write("kept"), qint64(4));
    QVERIFY(first.file->flush());
    QFile reread(first.name);
    QVERIFY(reread.open(QIODevice::ReadOnly));
    QCOMPARE(reread.readAll(), QByteArray("kept"));
    const TemporaryFile none = openTemporaryFile(at("missing"));
    QVERIFY(!none.file);
    QVERIFY(none.name.isNull());
}

void TestFileSystem::textFilesRoundTrip()
{
    const QString text = QString::fromUtf8("caf\xc3\xa9\nline two\n");
    QVERIFY(writeTextFile(at("t.txt"), text));
    QCOMPARE(readBytes(at("t.txt")), QByteArray("caf\xc3\xa9\nline two\n"));
    QCOMPARE(readTextFile(at("t.txt")), text);
    QVERIFY(writeTextFile(at("l.txt"), text, "ISO-8859-1"));
    QCOMPARE(readBytes(at("l.txt")), QByteArray("caf\xe9\nline two\n"));
    QCOMPARE(readTextFile(at("l.txt"), "ISO-8859-1"), text);
    // An encoding nobody knows is an error, not UTF-8 in disguise.
    QVERIFY(readTextFile(at("t.txt"), "no-such-codec").isNull());
    QVERIFY(!writeTextFile(at("u.txt"), text, "no-such-codec"));
    QVERIFY(!QFileInfo::exists(at("u.txt")));
    QVERIFY(readTextFile(at("missing.txt")).isNull());
    QVERIFY(!readTextFile(at("l.txt")).isNull());
    QVERIFY(writeTextFile(at("empty.txt"), QString()));
    QVERIFY(!readTextFile(at("empty.txt")).isNull());
    QVERIFY(!writeTextFile(at("no/dir/t.txt"), text));
}

// Encodings beyond UTF and Latin-1 go through the compatibility codecs,
// both ways, byte for byte.
void TestFileSystem::textFilesInOtherEncodings_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("Shift-JIS") << QByteArray("Shift-JIS") << QByteArray("\x93\xfa\x96\x7b\n")
                               << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\n");
    QTest::newRow("KOI8-R") << QByteArray("KOI8-R") << QByteArray("\xd2\xd5\xd3\n")
                            << QString::fromUtf8("\xd1\x80\xd1\x83\xd1\x81\n");
    QTest::newRow("windows-1252") << QByteArray("windows-1252") << QByteArray("\x80 \x9c\n")
                                  << QString::fromUtf8("\xe2\x82\xac \xc5\x93\n");
    QTest::newRow("UTF-16LE") << QByteArray("UTF-16LE") << QByteArray("a\0\n\0", 4) << QStringLiteral("a\n");
}

void TestFileSystem::textFilesInOtherEncodings()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = at(QStringLiteral("encoded-") + QString::fromLatin1(codec) + QStringLiteral(".txt"));
    QVERIFY(writeTextFile(path, text, codec));
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(readTextFile(path, codec), text);
}

void TestFileSystem::relativeNamesInDirectory()
{
    const QString before = currentDirectory();
    QVERIFY(writeBytes(at("in/name.txt"), "x"));
    QVERIFY(setFileWritableIn(at("in"), QStringLiteral("name.txt"), false));
    QCOMPARE(modeOf(at("in/name.txt")) & S_IWUSR, mode_t(0));
    QVERIFY(removeFileIn(at("in"), QStringLiteral("name.txt")));
    QVERIFY(!QFileInfo::exists(at("in/name.txt")));
    QVERIFY(!removeFileIn(at("in"), QStringLiteral("name.txt")));
    QCOMPARE(currentDirectory(), before);

    // A missing directory never sends the name to the current directory.
    QVERIFY(writeBytes(at("victim.txt"), "x"));
    QVERIFY(changeDirectory(root.path()));
    QVERIFY(!removeFileIn(at("absent"), QStringLiteral("victim.txt")));
    QVERIFY(changeDirectory(before));
    QVERIFY(QFileInfo::exists(at("victim.txt")));
    QVERIFY(!changeDirectory(at("absent")));
}

void TestFileSystem::linksAndRealPath()
{
    QVERIFY(writeBytes(at("real/file"), "x"));
    QVERIFY(createSymbolicLink(QStringLiteral("real"), at("alias")));
    QCOMPARE(readSymbolicLink(at("alias")), QStringLiteral("real"));
    QVERIFY(readSymbolicLink(at("real/file")).isEmpty());
    QCOMPARE(realPath(at("alias/file")), QFileInfo(at("real/file")).canonicalFilePath());
    QCOMPARE(realPath(at("none/x")), at("none/x"));
    QVERIFY(!createSymbolicLink(QStringLiteral("real"), at("alias")));
    QVERIFY(removeFile(at("alias")));
    QVERIFY(QFileInfo::exists(at("real/file")));
}

void TestFileSystem::copyAttributes()
{
    QVERIFY(writeBytes(at("from"), "a"));
    QVERIFY(writeBytes(at("to"), "b"));
    QVERIFY(setFileTimes(at("from"), QDateTime::fromSecsSinceEpoch(1400000000, Qt::UTC),
                         QDateTime::fromSecsSinceEpoch(1400000000, Qt::UTC)));
    QCOMPARE(setFileMode(at("from"), 0700), 0);
    QVERIFY(copyFileAttributes(at("from"), at("to")));
    QCOMPARE(fileModificationTime(at("to")), qint64(1400000000));
    QCOMPARE(modeOf(at("to")), mode_t(0700 & ~fileCreationMask()));
    QVERIFY(!copyFileAttributes(at("none"), at("to")));
    const int descriptor = openFileDescriptor(at("from"), O_RDONLY, 0);
    QVERIFY(descriptor >= 0);
    ::close(descriptor);
    FILE *file = openFile(at("from"), "rb");
    QVERIFY(file);
    std::fclose(file);
    QVERIFY(!openFile(at("none"), "rb"));
}

void TestFileSystem::longNamesCopy()
{
    const QString name = QString(250, QLatin1Char('n'));
    QVERIFY(writeBytes(at(name), "long"));
    QVERIFY(makeDirectoryPath(at("copies")));
    QVERIFY(copyFile(at(name), at("copies"), false));
    QCOMPARE(readBytes(at("copies/" + name)), QByteArray("long"));
    QVERIFY(writeFileContents(at("copies/" + name), QByteArray("again"), false, 0));
    QCOMPARE(readBytes(at("copies/" + name)), QByteArray("again"));
}

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
