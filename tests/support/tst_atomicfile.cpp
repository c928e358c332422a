#include "support/atomicfile.h"
#include "support/filebinaryedit.h"
#include "support/filesystem.h"
#include "tests/filesizelimit.h"
#include "tests/permissionbound.h"
#include "tests/stoppedsave.h"
#include "tests/testrequire.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QProcessEnvironment>

#include <csignal>
#include <memory>
#include <vector>
#include <grp.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

struct stat statusOf(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

bool isCharacterDevice(const char *path)
{
    struct stat status {};
    return ::stat(path, &status) == 0 && S_ISCHR(status.st_mode);
}

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void replacesWholeFileWithoutDebris();
    void permissions_data();
    void permissions();
    void ownerAndGroupKept();
    void ownerChangeOnlyWhenAllowed_data();
    void ownerChangeOnlyWhenAllowed();
    void failedWriteKeepsOldFile();
    void notCommittedKeepsOldFile();
    void devices_data();
    void devices();
    void directoryAtTargetIsRefused();
    void linkIsWrittenThrough();
    void namedTemporaryFileReplacesLeftoverAndLink();
    void finishedFileWaitsForCommit();
    void syncsFileBeforeRenameAndDirectoryAfter_data();
    void syncsFileBeforeRenameAndDirectoryAfter();
    void killedSaveLeavesNothingForGood_data();
    void killedSaveLeavesNothingForGood();
    void liveSaveKeepsItsFiles_data();
    void liveSaveKeepsItsFiles();
    void writersInThisProcess_data();
    void writersInThisProcess();
    void onlyDeadSideFilesGo_data();
    void onlyDeadSideFilesGo();
    void folderRefusingTemporary_data();
    void folderRefusingTemporary();
    void heldSideFileWrittenInPlace();

private:
    QString at(const QString &name) const { return m_root->filePath(name); }
    QStringList entries() const
    {
        return QDir(m_root->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // The hidden files beside the file that a save made on its way.
    QStringList sideFiles() const
    {
        return entries().filter(QRegularExpression(QStringLiteral(R"(^\..*\.(saving|keeping)-[1-8]$)")));
    }

    std::unique_ptr<QTemporaryDir> m_root;
};

void TestAtomicFile::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

void TestAtomicFile::replacesWholeFileWithoutDebris()
{
    const QString path = at("target.xml");
    put(path, QByteArray(1000, 'o'));
    // More than the file's buffer, in pieces of several sizes.
    QByteArray expected;
    AtomicFile file(path);
    QVERIFY(file.open());
    for (int i = 0; i < 300; ++i) {
        const QByteArray piece(i * 7, char('a' + i % 26));
        QVERIFY(file.write(piece));
        expected += piece;
    }
    QVERIFY(file.write(QByteArray(200000, 'z')));
    expected += QByteArray(200000, 'z');
    QCOMPARE(contentsOf(path), QByteArray(1000, 'o'));
    QVERIFY(file.commit());
    QCOMPARE(contentsOf(path), expected);
    QCOMPARE(entries(), QStringList{QStringLiteral("target.xml")});
    QVERIFY(file.errorString().isEmpty());

    QString error;
    QVERIFY(writeFileAtomically(path, "short", &error));
    QCOMPARE(contentsOf(path), QByteArray("short"));
    QVERIFY(error.isEmpty());
}

void TestAtomicFile::permissions_data()
{
    QTest::addColumn<int>("existingMode"); // -1: no file yet
    QTest::addColumn<int>("givenMode");    // -1: none given
    QTest::addColumn<int>("expectedMode");
    const int created = int(0666 & ~fileCreationMask());
    QTest::newRow("new file") << -1 << -1 << created;
    QTest::newRow("replaced file keeps its mode") << 0640 << -1 << 0640;
    QTest::newRow("given mode on a new file") << -1 << 0600 << 0600;
    QTest::newRow("given mode on a replaced file") << 0644 << 0444 << 0444;
}

void TestAtomicFile::permissions()
{
    QFETCH(int, existingMode);
    QFETCH(int, givenMode);
    QFETCH(int, expectedMode);
    const QString path = at("file");
    if (existingMode >= 0) {
        put(path, "old");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(existingMode)), 0);
    }
    AtomicFile file(path);
    if (givenMode >= 0)
        file.setPermissions(mode_t(givenMode));
    QVERIFY(file.open() && file.write("new") && file.commit());
    QCOMPARE(modeOf(path), mode_t(expectedMode));
}

// Root saving another user's file gives the new file to that user again,
// with the mode (set-user-ID bit included: a change of owner would clear it).
void TestAtomicFile::ownerAndGroupKept()
{
    if (::geteuid() != 0)
        QSKIP("only root may save another user's file as that user's");
    const QString path = at("theirs.c");
    put(path, "old");
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), 1000, 1000), 0);
    QCOMPARE(::chmod(name.constData(), 04750), 0);
    QString error;
    QVERIFY2(writeFileAtomically(path, "new", &error), qPrintable(error));
    const struct stat status = statusOf(path);
    QCOMPARE(int(status.st_uid), 1000);
    QCOMPARE(int(status.st_gid), 1000);
    QCOMPARE(int(status.st_mode & 07777), 04750);
    QCOMPARE(contentsOf(path), QByteArray("new"));
    QCOMPARE(entries(), QStringList{QStringLiteral("theirs.c")});
}

// A writer that may not give the file to its owner changes the owner only
// when the caller allows it (the user agreed): a child process that has
// become user 1000 (primary group 1000, also in group 1001) saves a file of
// root's in group 1001 in a folder it may write. Not allowed, the write
// fails with the reason and the file stays root's as it was; allowed, the
// new file is the writer's and keeps the group, one the writer belongs to.
void TestAtomicFile::ownerChangeOnlyWhenAllowed_data()
{
    QTest::addColumn<bool>("allowed");
    QTest::newRow("not allowed") << false;
    QTest::newRow("allowed") << true;
}

void TestAtomicFile::ownerChangeOnlyWhenAllowed()
{
    QFETCH(bool, allowed);
    if (::geteuid() != 0)
        QSKIP("only root may become another user for the test");
    const QString path = at("shared.c");
    put(path, "old");
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), 0, 1001), 0);
    QCOMPARE(::chmod(name.constData(), 0664), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_root->path()).constData(), 0777), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const gid_t groups[] = {1000, 1001};
        if (::setgroups(2, groups) != 0 || ::setgid(1000) != 0 || ::setuid(1000) != 0)
            ::_exit(64);
        // Told beforehand, then done (or refused) with the reason.
        const bool predicted = AtomicFile::keepsOwner(path);
        AtomicFile file(path);
        if (allowed)
            file.allowOwnerChange();
        const bool written = file.open() && file.write("new") && file.commit();
        const bool reasonGiven = file.errorString().startsWith(QStringLiteral("cannot keep the owner of ") + path);
        ::_exit((written ? 1 : 0) | (predicted ? 2 : 0) | (reasonGiven ? 4 : 0));
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), allowed ? 1 : 4);
    const struct stat after = statusOf(path);
    QCOMPARE(int(after.st_uid), allowed ? 1000 : 0);
    QCOMPARE(int(after.st_gid), 1001);
    QCOMPARE(int(after.st_mode & 07777), 0664);
    QCOMPARE(contentsOf(path), allowed ? QByteArray("new") : QByteArray("old"));
    QCOMPARE(entries(), QStringList{QStringLiteral("shared.c")});
}

void TestAtomicFile::failedWriteKeepsOldFile()
{
    const QString path = at("settings.xml");
    put(path, "the old contents");
    AtomicFile file(path);
    QVERIFY(file.open());
    {
        const FileSizeLimit limit(4096);
        if (!limit.isActive())
            QSKIP("cannot limit the file size");
        file.write(QByteArray(300000, 'x'));
        QVERIFY(!file.commit());
    }
    QVERIFY(!file.errorString().isEmpty());
    QVERIFY(!file.write("more"));
    QCOMPARE(contentsOf(path), QByteArray("the old contents"));
    QCOMPARE(entries(), QStringList{QStringLiteral("settings.xml")});
}

void TestAtomicFile::notCommittedKeepsOldFile()
{
    const QString path = at("kept");
    put(path, "old");
    {
        AtomicFile file(path);
        QVERIFY(file.open());
        QVERIFY(file.write(QByteArray(100000, 'n')));
        QVERIFY(file.flush());
        QVERIFY(QFileInfo::exists(file.writingPath()));
    }
    QCOMPARE(contentsOf(path), QByteArray("old"));
    QCOMPARE(entries(), QStringList{QStringLiteral("kept")});
}

void TestAtomicFile::devices_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("written");
    QTest::newRow("full device") << QStringLiteral("/dev/full") << false;
    QTest::newRow("null device") << QStringLiteral("/dev/null") << true;
}

// A device is written in place; renaming a file over it would replace it.
void TestAtomicFile::devices()
{
    QFETCH(QString, device);
    QFETCH(bool, written);
    const QByteArray name = QFile::encodeName(device);
    if (!isCharacterDevice(name.constData()))
        QSKIP("device missing");
    AtomicFile file(device);
    QVERIFY(file.open());
    QVERIFY(file.writesInPlace());
    file.write("<settings/>\n");
    QCOMPARE(file.commit(), written);
    QCOMPARE(file.errorString().isEmpty(), written);
    QVERIFY(isCharacterDevice(name.constData()));
}

void TestAtomicFile::directoryAtTargetIsRefused()
{
    const QString path = at("occupied");
    QVERIFY(QDir().mkdir(path));
    AtomicFile file(path);
    QVERIFY(!file.open());
    QVERIFY(!file.commit());
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(entries(), QStringList{QStringLiteral("occupied")});
}

void TestAtomicFile::linkIsWrittenThrough()
{
    QVERIFY(QDir().mkdir(at("real")));
    put(at("real/file"), "old");
    QVERIFY(QFile::link(at("real/file"), at("link")));
    QVERIFY(writeFileAtomically(at("link"), "new"));
    QVERIFY(QFileInfo(at("link")).isSymLink());
    QCOMPARE(contentsOf(at("real/file")), QByteArray("new"));
    QCOMPARE(QDir(at("real")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("file")});
}

// A caller that names the temporary file holds a lock for it: a file left
// there is stale, and a link put there must not redirect the write.
void TestAtomicFile::namedTemporaryFileReplacesLeftoverAndLink()
{
    const QString path = at("store");
    put(at("victim"), "untouched");
    for (const bool asLink : {false, true}) {
        if (asLink)
            QVERIFY(QFile::link(at("victim"), path + ".new"));
        else
            put(path + ".new", "left by a crash");
        AtomicFile file(path);
        file.setTemporaryPath(path + ".new");
        QVERIFY(file.open());
        QCOMPARE(file.writingPath(), path + ".new");
        QVERIFY(file.write(asLink ? "second" : "first"));
        QVERIFY(file.commit());
        QCOMPARE(contentsOf(path), QByteArray(asLink ? "second" : "first"));
        QVERIFY(!QFileInfo::exists(path + ".new") && !QFileInfo(path + ".new").isSymLink());
    }
    QCOMPARE(contentsOf(at("victim")), QByteArray("untouched"));
}

void TestAtomicFile::finishedFileWaitsForCommit()
{
    const QString path = at("target");
    put(path, "old");
    AtomicFile file(path);
    QVERIFY(file.open() && file.write("new"));
    QVERIFY(file.finishWriting());
    QVERIFY(!file.isOpen());
    QCOMPARE(contentsOf(file.writingPath()), QByteArray("new"));
    QCOMPARE(contentsOf(path), QByteArray("old"));
    QVERIFY(file.commit());
    QCOMPARE(contentsOf(path), QByteArray("new"));
    QCOMPARE(entries(), QStringList{QStringLiteral("target")});
}

void TestAtomicFile::syncsFileBeforeRenameAndDirectoryAfter_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("synced") << QStringLiteral("replace")
                            << QStringList{QStringLiteral("sync file"), QStringLiteral("rename"),
                                           QStringLiteral("sync directory")};
    QTest::newRow("unsynced") << QStringLiteral("replace-unsynced") << QStringList{QStringLiteral("rename")};
}

// The system calls of a replacement, as strace records them: the new file is
// on disk before it takes the target's name, and the directory entry after;
// a program that turned the syncs off only renames.
void TestAtomicFile::syncsFileBeforeRenameAndDirectoryAfter()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, steps);
    const QString strace = testrequire::requireProgram(QStringLiteral("strace"));
    if (strace.isEmpty())
        return;
    const QString path = at("target");
    const QString trace = at("trace");
    put(path, "old");
    QProcess process;
    // A sanitized build's leak check cannot run under ptrace and would fail
    // the traced helper.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(strace, {QStringLiteral("-o"), trace, QStringLiteral("-e"),
                           QStringLiteral("trace=openat,fsync,rename,renameat,renameat2"),
                           QStringLiteral(TESSARY_BINARY_DIR "/tests/childhelper"), mode, path,
                           QStringLiteral("new")});
    QVERIFY(process.waitForFinished(10000));
    if (process.exitCode() != 0 && contentsOf(path) == "old")
        QSKIP("strace cannot trace here");
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(contentsOf(path), QByteArray("new"));

    const QRegularExpression opened(QString::fromLatin1(R"re(^openat\(AT_FDCWD, "([^"]*)", ([^,)]*).*\)\s*= (\d+)$)re"));
    const QRegularExpression synced(QString::fromLatin1(R"re(^fsync\((\d+)\)\s*= 0$)re"));
    const QRegularExpression renamed(QString::fromLatin1(R"re(^rename(?:at2?)?\(.*"([^"]*)"(?:, \w+)?\)\s*= 0$)re"));
    const QString temporaryPrefix = QFileInfo(path).absolutePath() + QLatin1String("/.target.");
    QString temporaryDescriptor, directoryDescriptor;
    QStringList seen;
    for (const QString &line : QString::fromUtf8(contentsOf(trace)).split(u'\n')) {
        if (const auto match = opened.match(line); match.hasMatch()) {
            if (match.captured(1).startsWith(temporaryPrefix))
                temporaryDescriptor = match.captured(3);
            else if (match.captured(1) == QFileInfo(path).absolutePath() && match.captured(2).contains("O_DIRECTORY"))
                directoryDescriptor = match.captured(3);
        } else if (const auto match = synced.match(line); match.hasMatch()) {
            if (match.captured(1) == temporaryDescriptor)
                seen << QStringLiteral("sync file");
            else if (match.captured(1) == directoryDescriptor)
                seen << QStringLiteral("sync directory");
            temporaryDescriptor.clear();
            directoryDescriptor.clear();
        } else if (const auto match = renamed.match(line); match.hasMatch()) {
            if (match.captured(1) == path)
                seen << QStringLiteral("rename");
        }
    }
    QCOMPARE(seen, steps);
}

// A large save killed (SIGKILL) at a step leaves the file whole, old or
// new, and its hidden side files; the next save of the file, or opening it
// (as the editors do at the start), removes them.
void TestAtomicFile::killedSaveLeavesNothingForGood_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<bool>("newInPlace"); // the killed save had put the new file in place
    QTest::addColumn<bool>("thenSaved");  // else opened
    QTest::newRow("killed while writing, then saved") << QByteArray("writing") << false << true;
    QTest::newRow("killed while writing, then opened") << QByteArray("writing") << false << false;
    QTest::newRow("killed before the sync, then opened") << QByteArray("syncing") << false << false;
    QTest::newRow("killed before the rename, then saved") << QByteArray("renaming") << false << true;
    QTest::newRow("killed before the backup, then opened") << QByteArray("keeping") << true << false;
}

void TestAtomicFile::killedSaveLeavesNothingForGood()
{
    QFETCH(QByteArray, step);
    QFETCH(bool, newInPlace);
    QFETCH(bool, thenSaved);
    constexpr qsizetype size = 8 * 1024 * 1024;
    const QString path = at("image.bin");
    const QByteArray old = stoppedsave::contents('o', size / 2);
    put(path, old);
    {
        stoppedsave::StoppedSave save(path, step.constData(), size);
        QVERIFY2(save.isStopped(), save.failure().constData());
        QVERIFY(save.kill());
    }
    QCOMPARE(contentsOf(path), newInPlace ? stoppedsave::contents('n', size) : old);
    QVERIFY2(!sideFiles().isEmpty(), qPrintable(entries().join(u' ')));
    if (thenSaved) {
        QVERIFY(writeFileAtomically(path, "saved"));
        QCOMPARE(contentsOf(path), QByteArray("saved"));
    } else {
        const FileBinaryEdit opened{Path(path)};
        QCOMPARE(int(opened.size()), int(newInPlace ? size : old.size()));
    }
    QCOMPARE(entries(), QStringList{QStringLiteral("image.bin")});
}

// Another process's save that is still alive keeps its side files while
// this one saves and opens the same file, and completes afterwards.
void TestAtomicFile::liveSaveKeepsItsFiles_data()
{
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<int>("itsSideFiles");
    QTest::newRow("while it writes") << QByteArray("writing") << 1;
    QTest::newRow("before its rename") << QByteArray("renaming") << 2;
}

void TestAtomicFile::liveSaveKeepsItsFiles()
{
    QFETCH(QByteArray, step);
    QFETCH(int, itsSideFiles);
    constexpr qsizetype size = 1024 * 1024;
    const QString path = at("image.bin");
    put(path, "old");
    stoppedsave::StoppedSave save(path, step.constData(), size);
    QVERIFY2(save.isStopped(), save.failure().constData());
    const QStringList its = sideFiles();
    QCOMPARE(its.size(), itsSideFiles);
    QVERIFY(writeFileAtomically(path, "meanwhile"));
    const FileBinaryEdit opened{Path(path)};
    QCOMPARE(sideFiles(), its);
    QVERIFY(save.resume());
    QCOMPARE(contentsOf(path), stoppedsave::contents('n', size));
    QCOMPARE(contentsOf(path + ".bak"), QByteArray(itsSideFiles == 2 ? "old" : "meanwhile"));
    QCOMPARE(sideFiles(), QStringList());
}

// Writers of one file in this process keep each other's temporary files:
// each commits its own contents; once every name for a temporary is taken,
// another writer fails naming the file and leaves it as it was.
void TestAtomicFile::writersInThisProcess_data()
{
    QTest::addColumn<int>("others"); // writers open before the last one
    QTest::newRow("one other") << 1;
    QTest::newRow("every name taken") << int(SaveSideFile::slotCount);
}

void TestAtomicFile::writersInThisProcess()
{
    QFETCH(int, others);
    const QString path = at("image.bin");
    put(path, "old");
    std::vector<std::unique_ptr<AtomicFile>> writers;
    for (int i = 0; i < others; ++i) {
        writers.push_back(std::make_unique<AtomicFile>(path));
        QVERIFY(writers.back()->open() && writers.back()->write(QByteArray("other ").append(QByteArray::number(i))));
    }
    AtomicFile last(path);
    const bool free = others < SaveSideFile::slotCount;
    QCOMPARE(last.open() && last.write("last") && last.commit(), free);
    QCOMPARE(contentsOf(path), QByteArray(free ? "last" : "old"));
    if (!free)
        QCOMPARE(last.errorString(), QStringLiteral("cannot create a file beside %1: File exists").arg(path));
    QCOMPARE(sideFiles().size(), others);
    for (const auto &writer : writers)
        QVERIFY(writer->commit());
    QCOMPARE(contentsOf(path), QByteArray("other ") + QByteArray::number(others - 1));
    QCOMPARE(entries(), QStringList{QStringLiteral("image.bin")});
}

// Only a file of exactly a side file's name, beside the saved file, that
// nobody holds is taken for one a dead save left.
void TestAtomicFile::onlyDeadSideFilesGo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("directory");
    QTest::addColumn<bool>("removed");
    QTest::newRow("new contents left") << ".image.bin.saving-1" << false << true;
    QTest::newRow("old contents left in the last slot") << ".image.bin.keeping-8" << false << true;
    QTest::newRow("beyond the slots") << ".image.bin.saving-9" << false << false;
    QTest::newRow("a longer number") << ".image.bin.saving-10" << false << false;
    QTest::newRow("not a number") << ".image.bin.saving-a" << false << false;
    QTest::newRow("a user's hidden copy") << ".image.bin.backup" << false << false;
    QTest::newRow("not hidden") << "image.bin.saving-1" << false << false;
    QTest::newRow("another file's") << ".other.bin.saving-1" << false << false;
    QTest::newRow("a directory") << ".image.bin.saving-1" << true << false;
}

void TestAtomicFile::onlyDeadSideFilesGo()
{
    QFETCH(QString, name);
    QFETCH(bool, directory);
    QFETCH(bool, removed);
    const QString path = at("image.bin");
    put(path, "old");
    if (directory)
        QVERIFY(QDir().mkdir(at(name)));
    else
        put(at(name), "kept?");
    QVERIFY(writeFileAtomically(path, "new"));
    QCOMPARE(QFileInfo::exists(at(name)), !removed);
    QCOMPARE(contentsOf(path), QByteArray("new"));
}

// A side file this process holds (a conversion's staged solution) written
// through AtomicFile keeps its identity and so its hold: a sweep by another
// save of the file leaves it, and it goes only with its holder.
void TestAtomicFile::heldSideFileWrittenInPlace()
{
    const QString path = at("image.bin");
    put(path, "old");
    int descriptor = -1;
    SaveSideFile stage = SaveSideFile::create(QFile::encodeName(path), SaveSideFile::NewContents, descriptor);
    QVERIFY(stage.isHeld());
    ::close(descriptor);
    const QString staged = QFile::decodeName(stage.name());
    const ino_t inode = statusOf(staged).st_ino;
    QVERIFY(writeFileAtomically(staged, "staged"));
    QCOMPARE(contentsOf(staged), QByteArray("staged"));
    QCOMPARE(statusOf(staged).st_ino, inode);
    QCOMPARE(sideFiles(), QStringList{QStringLiteral(".image.bin.saving-1")});
    QVERIFY(writeFileAtomically(path, "new"));
    QCOMPARE(contentsOf(staged), QByteArray("staged"));
    stage.remove();
    QCOMPARE(entries(), QStringList{QStringLiteral("image.bin")});
    QCOMPARE(contentsOf(path), QByteArray("new"));
}

// A file in a folder that refuses the temporary file (one this user may
// not write) is written in place where the caller allows it: the same file,
// new contents, or on a failed write the old ones back. Otherwise the
// reason names the folder, and a caller that does not allow it keeps the
// plain refusal.
void TestAtomicFile::folderRefusingTemporary_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("sizeLimited");
    QTest::addColumn<QString>("error"); // %1 the file, %2 its folder; empty: written
    QTest::newRow("written in place") << 0644 << true << false << QString();
    QTest::newRow("write fails, old contents back")
        << 0644 << true << true << "cannot write %1: File too large (its old contents were written back)";
    QTest::newRow("not allowed") << 0644 << false << false << "cannot create a file beside %1: Permission denied";
    QTest::newRow("read-only file")
        << 0444 << true << false << "cannot create a file in the folder %2 beside %1: Permission denied";
}

void TestAtomicFile::folderRefusingTemporary()
{
    RUN_BOUND_BY_PERMISSIONS();
    QFETCH(int, mode);
    QFETCH(bool, allowed);
    QFETCH(bool, sizeLimited);
    QFETCH(QString, error);
    const QString folder = at("locked");
    const QString path = folder + "/file.c";
    QVERIFY(QDir().mkdir(folder));
    const QByteArray old(5000, 'o');
    put(path, old);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const struct stat before = statusOf(path);
    const QByteArray written(sizeLimited ? 300000 : 3000, 'n');
    AtomicFile file(path);
    if (allowed)
        file.allowWritingInPlace();
    QVERIFY(!AtomicFile::mayCreateBeside(path));
    bool done = file.open() && file.write(written);
    {
        const FileSizeLimit limit(sizeLimited ? 100000 : RLIM_INFINITY);
        done = done && file.commit();
    }
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    QCOMPARE(file.errorString(), error.arg(path, folder));
    QCOMPARE(done, error.isEmpty());
    QCOMPARE(contentsOf(path), done ? written : old);
    const struct stat after = statusOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(int(after.st_mode & 07777), mode);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("file.c")});
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
