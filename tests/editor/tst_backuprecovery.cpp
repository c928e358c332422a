// Backups beside saved files and the auto-recovery copies of modified
// documents: the rotation of the backups by depth, writing the copy when the
// timer fires, offering it at the next load, its removal, its expiry, and a
// copy that another process holds locked.

#include "editor/core/codeedit.h"

#include "settings/macros/studiomacros.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/editor/filetest.h"
#include "tests/filesizelimit.h"
#include "tests/guitest.h"

#include "support/filesystem.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using filetest::QueuedAnswers;

// The bytes the editor would write.
QByteArray documentBytes(CodeEdit &editor)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Expected copies are produced by the editor's own writer, so comparing with them needs no
    // knowledge of the document's line ends or codec.
    inspect(editor).files().saveToDevice(buffer);
    return bytes;
}

// Moves the modification time back by the given number of days. QFile can set a file time on an
// open file only, and ReadWrite opens it without cutting its contents.
bool setAge(const QString &path, int days)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime);
}

// A second process holding an exclusive lock on a file until it is stopped.
class LockingProcess
{
public:
    // Returns true once the child has reported its lock, so the caller can rely on the file being
    // held from then on. A lock that is refused raises an exception in the script, nothing is
    // printed and the result is false.
    bool lock(const QString &path)
    {
        const QString python = testrequire::requireProgram(QStringLiteral("python3"), QStringLiteral("python3"));
        if (python.isEmpty())
            return false;
        // The lock must come from another process because fcntl record locks do not conflict
        // within one process. The script opens with r+ since an exclusive lock needs a writable
        // descriptor, and then blocks on its standard input to keep the lock.
        m_process.start(python, {QStringLiteral("-c"),
                                 QStringLiteral("import fcntl, sys\n"
                                                "f = open(sys.argv[1], 'r+')\n"
                                                "fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)\n"
                                                "print('locked', flush=True)\n"
                                                "sys.stdin.read()\n"),
                                 path});
        return m_process.waitForReadyRead(10000) && m_process.readAll().startsWith("locked");
    }
    ~LockingProcess()
    {
        // Closing the channel ends the script's read of its standard input; the child exits and
        // the system drops its lock. The wait keeps the process from outliving this object.
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

// Gives 0 when the file cannot be examined, so a missing file does not compare equal to an
// existing one.
ino_t inodeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

class BackupRecoveryTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    // One user folder serves the whole class, which is why cleanup empties the user data directory
    // after each test, while the settings are made anew.
    QTemporaryDir m_userRoot;

private Q_SLOTS:
    void init()
    {
        m_settings = std::make_unique<editortest::TemporarySettings>();
        // Recovery copies are stored below the user data directory; this keeps them inside the
        // temporary folder instead of the real user's data.
        setRootUserDirectory(m_userRoot.path());
        editortest::setSetting("Text Editor/Auto Recovery Backup Time", QStringLiteral("5"));
        editortest::setSetting("Text Editor/Verify Decode", QStringLiteral("true"));
        // Depth and hard linking are set through free functions and outlast a single editor, so
        // each test starts from depth 1 with hard links and changes them itself where needed.
        setBackupDepth(1);
        setBackupsByHardLink(true);
    }
    void cleanup()
    {
        // Repeated here because failedCopyAsideKeepsBackup turns hard links off and a failed check
        // leaves that test early.
        setBackupsByHardLink(true);
        QDir(userDataDirectory()).removeRecursively();
        m_settings.reset();
    }

    void backupDepths_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("before"); // contents of file, .bak, .bak.2, .bak.3
        QTest::addColumn<QStringList>("after");
        // With depth 0 the old text "a" is lost, and a backup already there is neither replaced
        // nor removed. An empty string in these lists stands for a file that does not exist.
        QTest::newRow("depth 0") << 0 << QStringList{"a", "b", "", ""} << QStringList{"new", "b", "", ""};
        QTest::newRow("depth 1, first save") << 1 << QStringList{"a", "", "", ""} << QStringList{"new", "a", "", ""};
        QTest::newRow("depth 1, second save") << 1 << QStringList{"a", "b", "", ""}
                                              << QStringList{"new", "a", "", ""};
        // The backups move up by one: "a" becomes .bak, "b" .bak.2 and "c" .bak.3, and "d" falls
        // off the end.
        QTest::newRow("depth 3") << 3 << QStringList{"a", "b", "c", "d"} << QStringList{"new", "a", "b", "c"};
        // A gap moves along with the others: the missing .bak leaves .bak.2 missing, while "c"
        // still goes from .bak.2 to .bak.3.
        QTest::newRow("depth 3, gap") << 3 << QStringList{"a", "", "c", ""} << QStringList{"new", "a", "", "c"};
    }
    void backupDepths()
    {
        QFETCH(int, depth);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QTemporaryDir directory;
        const Path path(directory.filePath(QStringLiteral("a.c")));
        const QString names[] = {path.toString(), backupFileName(path, 1).toString(), backupFileName(path, 2).toString(),
                                 backupFileName(path, 3).toString()};
        // The first backup carries no number; numbering starts with the second.
        QCOMPARE(names[1], path.toString() + QStringLiteral(".bak"));
        QCOMPARE(names[2], path.toString() + QStringLiteral(".bak.2"));
        for (int index = 0; index < 4; ++index) {
            if (!before[index].isEmpty())
                QVERIFY(filetest::writeFile(names[index], before[index].toUtf8()));
        }
        setBackupDepth(depth);
        CodeEdit editor;
        QVERIFY(editor.load(path));
        editor.setText(QStringLiteral("new"));
        editor.setModified();
        QVERIFY(editor.save());
        for (int index = 0; index < 4; ++index) {
            const bool exists = QFile::exists(names[index]);
            // A missing file is read as a null QString, which compares equal to the empty string
            // that marks it in the table.
            QCOMPARE(exists ? QString::fromUtf8(filetest::readFile(names[index])) : QString(), after[index]);
        }
        // Nothing else is left beside them (no temporary file of the save).
        const qsizetype files = std::count_if(after.begin(), after.end(), [](const QString &text) { return !text.isEmpty(); });
        // Hidden and system entries are listed too, since a leftover temporary file could have a
        // name that a plain listing leaves out.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), files);
    }

    // The old file becomes the first backup by a hard link: the backup is
    // the old file itself (its inode), not a copy of it.
    void oldFileKeptByHardLink()
    {
        QTemporaryDir directory;
        const Path path(directory.filePath(QStringLiteral("a.c")));
        QVERIFY(filetest::writeFile(path.toString(), "old"));
        QVERIFY(filetest::writeFile(backupFileName(path, 1).toString(), "older"));
        // Taken before the editor touches the file, so the comparison after the save shows where
        // the original inode went.
        const ino_t old = inodeOf(path.toString());
        CodeEdit editor;
        QVERIFY(editor.load(path));
        editor.setText(QStringLiteral("new"));
        editor.setModified();
        QVERIFY(editor.save());
        QCOMPARE(filetest::readFile(path.toString()), QByteArray("new"));
        QCOMPARE(filetest::readFile(backupFileName(path, 1).toString()), QByteArray("old"));
        // The old inode now sits under the backup name while the document name holds "new", so the
        // save must have written a new file instead of overwriting the old one in place.
        QCOMPARE(inodeOf(backupFileName(path, 1).toString()), old);
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
    }

    // A file that vanished while it was open has nothing to keep: the save
    // writes it anew and every backup stays as it was.
    void vanishedFileKeepsBackups_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("depth 1") << 1;
        QTest::newRow("depth 3") << 3;
    }
    void vanishedFileKeepsBackups()
    {
        QFETCH(int, depth);
        QTemporaryDir directory;
        const Path path(directory.filePath(QStringLiteral("gone.c")));
        QVERIFY(filetest::writeFile(path.toString(), "file"));
        QStringList backups;
        // The texts are numbered, so a backup that moved to another place would be noticed by its
        // content.
        for (int n = 1; n <= depth; ++n) {
            backups.append(QStringLiteral("backup %1").arg(n));
            QVERIFY(filetest::writeFile(backupFileName(path, n).toString(), backups.last().toUtf8()));
        }
        setBackupDepth(depth);
        CodeEdit editor;
        QVERIFY(editor.load(path));
        // Removed only after the load: the editor still has the document and its path, but there
        // is no old file left to rotate.
        QVERIFY(QFile::remove(path.toString()));
        editor.setText(QStringLiteral("new"));
        editor.setModified();
        QVERIFY(editor.save());
        QCOMPARE(filetest::readFile(path.toString()), QByteArray("new"));
        for (int n = 1; n <= depth; ++n)
            QCOMPARE(QString::fromUtf8(filetest::readFile(backupFileName(path, n).toString())), backups.at(n - 1));
        // The count is the backups plus the newly written document, so no further backup and no
        // temporary file may appear.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), depth + 1);
    }

    // Where no hard link can be made the old file is copied aside; a copy
    // that fails (the disk full: here the largest file this process may
    // write is below the old file's size) keeps the backup it would have
    // replaced, and the save still succeeds.
    void failedCopyAsideKeepsBackup()
    {
        QTemporaryDir directory;
        const Path path(directory.filePath(QStringLiteral("big.c")));
        // The sizes are chosen around the limit of 8 KiB below: copying these 64 KiB aside fails,
        // while the three bytes of the new text can be written.
        const QByteArray old(64 * 1024, 'o');
        QVERIFY(filetest::writeFile(path.toString(), old));
        QVERIFY(filetest::writeFile(backupFileName(path, 1).toString(), "backup"));
        // Forces the copying path; with hard links the old file would be kept without writing its
        // data, and the size limit would have no effect on it.
        setBackupsByHardLink(false);
        CodeEdit editor;
        QVERIFY(editor.load(path));
        editor.setText(QStringLiteral("new"));
        editor.setModified();
        {
            // The limit holds until the end of this block, so the later save runs without it. If
            // it could not be set the copy would succeed and the test would prove nothing, hence
            // the QFAIL.
            const FileSizeLimit limit(8 * 1024);
            if (!limit.isActive())
                QFAIL("cannot limit the file size");
            QVERIFY(editor.save());
        }
        QCOMPARE(filetest::readFile(path.toString()), QByteArray("new"));
        QCOMPARE(filetest::readFile(backupFileName(path, 1).toString()), QByteArray("backup"));
        // Two files means that the copy which broke off was cleaned away as well.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
        // Without the limit the copy is made and becomes the backup.
        editor.setText(QStringLiteral("newer"));
        editor.setModified();
        // The file to be copied aside is now the three bytes of "new", which replace "backup" at
        // last.
        QVERIFY(editor.save());
        QCOMPARE(filetest::readFile(backupFileName(path, 1).toString()), QByteArray("new"));
    }

    // The copy is replaced by a rename: a write that fails (the disk full)
    // leaves the last good copy whole, says so once, and the copy stays
    // this editor's (locked) through every replacement.
    void failedCopyWriteKeepsTheOldCopy()
    {
        QTemporaryDir directory;
        const Path path(directory.filePath(QStringLiteral("doc.c")));
        QVERIFY(filetest::writeFile(path.toString(), "one\n"));
        const QString copy = autoRecoveryFileName(path);
        CodeEdit editor;
        // Connected before the load so that errors from loading would count too; the test expects
        // one error in its whole run.
        QSignalSpy errors(&editor, &CodeEdit::error);
        QVERIFY(editor.load(path));
        editor.insertText(QStringLiteral("zero "));
        // The timeout handler is called directly, so the test does not wait for the timer and the
        // copy can be checked on the next lines.
        editor.autoRecoveryTimeout();
        const QByteArray good = documentBytes(editor);
        QCOMPARE(filetest::readFile(copy), good);
        // Makes the document larger than the 8 KiB limit set next, so the replacement copy cannot
        // be written completely.
        editor.insertText(QString(64 * 1024, QLatin1Char('x')));
        {
            const FileSizeLimit limit(8 * 1024);
            if (!limit.isActive())
                QFAIL("cannot limit the file size");
            // Two failures in a row, yet one message is expected below: a lasting failure is not
            // reported again at each timeout.
            editor.autoRecoveryTimeout();
            editor.autoRecoveryTimeout();
        }
        QCOMPARE(filetest::readFile(copy), good);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.at(0).at(0).toString().contains(copy), qPrintable(errors.at(0).at(0).toString()));
        // The system's own reason, not a lock failure that did not happen.
        QVERIFY2(errors.at(0).at(0).toString().contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(errors.at(0).at(0).toString()));
        QVERIFY(!errors.at(0).at(0).toString().contains(QStringLiteral("lock")));
        // Nothing is left beside the copy.
        QCOMPARE(QDir(QFileInfo(copy).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // With the limit gone the next timeout succeeds and puts the large document in place of
        // the old copy.
        editor.autoRecoveryTimeout();
        // Held still: another process cannot take it. (Asked first: a read
        // of the copy here would release this process's lock.)
        {
            LockingProcess other;
            QVERIFY(!other.lock(copy));
        }
        // Closing a descriptor of a file drops the fcntl locks its process holds on that file, so
        // this read had to wait until the other process had tried to lock the copy.
        QCOMPARE(filetest::readFile(copy), documentBytes(editor));
        QCOMPARE(errors.size(), 1);
        editor.undoAll();
        QVERIFY(!editor.isModified());
        // Undoing back to the loaded text makes the copy pointless, and the editor removes it by
        // itself.
        QVERIFY(!QFile::exists(copy));
    }

    void copyFollowsTheDocument()
    {
        QTemporaryDir directory;
        const Path path(directory.filePath(QStringLiteral("doc.c")));
        QVERIFY(filetest::writeFile(path.toString(), "one\r\ntwo\r\n"));
        const QString copy = autoRecoveryFileName(path);
        CodeEdit editor;
        QVERIFY(editor.load(path));
        editor.autoRecoveryTimeout();
        QVERIFY2(!QFile::exists(copy), "an unmodified document made a copy");
        editor.insertText(QStringLiteral("zero "));
        // The edit itself starts the timer; the timeouts in this test are still called by hand.
        QVERIFY(inspect(editor).fields().autoRecoveryTimer.isActive());
        editor.autoRecoveryTimeout();
        QCOMPARE(filetest::readFile(copy), documentBytes(editor));
        // No change since: the copy is not written again.
        QVERIFY(filetest::writeFile(copy, "untouched"));
        // The marker text written from outside survives because the document has not changed since
        // the last copy; a needless rewrite would replace it with the document's bytes.
        editor.autoRecoveryTimeout();
        QCOMPARE(filetest::readFile(copy), QByteArray("untouched"));
        editor.undo();
        QVERIFY(!editor.isModified());
        QVERIFY(!QFile::exists(copy));
        // The folder made for the copy goes as well once it is empty.
        QVERIFY(!QFileInfo::exists(QFileInfo(copy).absolutePath()));
    }

    // An empty codec name leaves the choice to the editor. The last column serves three checks:
    // after Recover the document is modified and the copy exists and is held, after Discard none
    // of these is true.
    void recoveryOffer_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("copyKept");
        QTest::newRow("CR LF, recover") << QByteArray("one\r\ntwo\r\n") << QString() << int(StudioDialog::Recover)
                                        << QStringList{"zero one", "two", ""} << true;
        QTest::newRow("discard") << QByteArray("one\r\ntwo\r\n") << QString() << int(StudioDialog::Discard)
                                 << QStringList{"one", "two", ""} << false;
        // Read as ISO-8859-1 the three bytes of the UTF-8 mark EF BB BF are ordinary characters,
        // so the first line begins with them and the inserted text goes before them.
        QTest::newRow("chosen codec with a mark") << QByteArray("\xEF\xBB\xBFone\n") << QStringLiteral("ISO-8859-1")
                                                  << int(StudioDialog::Recover)
                                                  << QStringList{"zero \u00ef\u00bb\u00bfone", ""} << true;
    }
    void recoveryOffer()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, codecName);
        QFETCH(int, answer);
        QFETCH(QStringList, lines);
        QFETCH(bool, copyKept);
        QTemporaryDir directory;
        const Path path(directory.filePath(QStringLiteral("doc.c")));
        QVERIFY(filetest::writeFile(path.toString(), file));
        const QString copy = autoRecoveryFileName(path);
        {
            // The session that ends without saving leaves its copy.
            QueuedAnswers answers({StudioDialog::Yes});
            auto editor = std::make_unique<CodeEdit>();
            QVERIFY(inspect(*editor).files().loadWithCodec(path, codecName));
            editor->insertText(QStringLiteral("zero "));
            editor->autoRecoveryTimeout();
            QVERIFY(QFile::exists(copy));
            // Gives up the copy while the editor still exists, so that ending this session leaves
            // the file for the second one to find.
            inspect(*editor).document().releaseRecoveryCopy();
        }
        QVERIFY(QFile::exists(copy));
        // A chosen codec that keeps the mark as text is asked about first.
        const QList<int> decodeAnswer = codecName.isEmpty() ? QList<int>{} : QList<int>{StudioDialog::Yes};
        // The answers are queued in the order of the questions: first the one about the codec, if
        // a codec was chosen, then the one about recovery.
        QueuedAnswers answers(decodeAnswer + QList<int>{answer});
        CodeEdit editor;
        QVERIFY(inspect(editor).files().loadWithCodec(path, codecName));
        QCOMPARE(answers.asked().last(), QStringLiteral("Recover File"));
        // Together with the title of the last question this shows that the questions came in the
        // expected number and order.
        QVERIFY(answers.allTaken());
        QCOMPARE(editortest::lineTexts(editor), lines);
        QCOMPARE(editor.isModified(), copyKept);
        QCOMPARE(QFile::exists(copy), copyKept);
        QCOMPARE(inspect(editor).document().holdsRecoveryCopy(), copyKept);
    }

    void recoveryIntoReadOnlyFileGoesThroughTheEditGate()
    {
        QTemporaryDir directory;
        const Path path(directory.filePath(QStringLiteral("locked.c")));
        QVERIFY(filetest::writeFile(path.toString(), "file\n"));
        const QString copy = autoRecoveryFileName(path);
        // No earlier session made this copy, so its folder has to be created before the file can
        // be written.
        QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
        QVERIFY(filetest::writeFile(copy, "copy\n"));
        QVERIFY(QFile::setPermissions(path.toString(), QFile::ReadOwner));
        editortest::setSetting("Text Editor/Edit Read Only", QStringLiteral("false"));
        QueuedAnswers answers({StudioDialog::Recover});
        CodeEdit editor;
        QVERIFY(editor.load(path));
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Recover File")});
        // Recover was answered, but with editing of read-only files switched off the text of the
        // file stays. The copy is kept and held, so the recovered text is not lost.
        QCOMPARE(editortest::lineTexts(editor), (QStringList{"file", ""}));
        QVERIFY(inspect(editor).document().holdsRecoveryCopy());
        QVERIFY(QFile::exists(copy));
    }

    void copyHeldByAnotherProcess()
    {
        QTemporaryDir directory;
        const Path path(directory.filePath(QStringLiteral("shared.c")));
        QVERIFY(filetest::writeFile(path.toString(), "file\n"));
        const QString copy = autoRecoveryFileName(path);
        QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
        QVERIFY(filetest::writeFile(copy, "theirs\n"));
        LockingProcess other;
        // The lock must be in place before the load, because the load is what decides whether a
        // copy is offered. It lasts until the other process object is destroyed, after the editor.
        if (!other.lock(copy))
            QFAIL("the second process did not lock the copy");
        QueuedAnswers answers({StudioDialog::Recover});
        CodeEdit editor;
        QVERIFY(editor.load(path));
        // The queued Recover is not used: a copy locked by someone else is loaded past without a
        // question.
        QCOMPARE(answers.asked(), QStringList());
        editor.insertText(QStringLiteral("mine "));
        editor.autoRecoveryTimeout();
        // The timeout leaves the foreign copy alone. Reading it here does not disturb the other
        // process, as closing a descriptor drops only the locks of the closing process.
        QCOMPARE(filetest::readFile(copy), QByteArray("theirs\n"));
        // Back to unmodified: the copy is not this editor's to delete.
        editor.undo();
        QVERIFY(!editor.isModified());
        QCOMPARE(filetest::readFile(copy), QByteArray("theirs\n"));
        editortest::setSetting("Text Editor/Auto Recovery Keep Time", QStringLiteral("7"));
        // With 30 days the copy is well over the limit of 7, so only the lock can be what saves it
        // from removal.
        QVERIFY(setAge(copy, 30));
        CodeEditFileOperations::removeExpiredAutoRecoveryFiles();
        QVERIFY(QFile::exists(copy));
    }

    void expiry_data()
    {
        QTest::addColumn<int>("keepDays");
        QTest::addColumn<int>("age");
        QTest::addColumn<bool>("kept");
        QTest::newRow("8 days, keep 7") << 7 << 8 << false;
        // A copy exactly as old as the limit is still kept; it goes when it is older, as the 8
        // days of the row above.
        QTest::newRow("7 days, keep 7") << 7 << 7 << true;
        // A keep time of 0 switches the expiry off instead of removing everything at once.
        QTest::newRow("keeping disabled") << 0 << 400 << true;
    }
    void expiry()
    {
        QFETCH(int, keepDays);
        QFETCH(int, age);
        QFETCH(bool, kept);
        // The source file need not exist, as the name of the copy is worked out from the path
        // alone.
        const QString copy = autoRecoveryFileName(Path(QStringLiteral("/some/folder/old.c")));
        QVERIFY(QDir().mkpath(QFileInfo(copy).absolutePath()));
        QVERIFY(filetest::writeFile(copy, "old"));
        QVERIFY(setAge(copy, age));
        editortest::setSetting("Text Editor/Auto Recovery Keep Time", QString::number(keepDays));
        CodeEditFileOperations::removeExpiredAutoRecoveryFiles();
        QCOMPARE(QFile::exists(copy), kept);
        // Removing the last copy of a folder removes the folder too.
        QCOMPARE(QFileInfo::exists(QFileInfo(copy).absolutePath()), kept);
    }

    void copyNames()
    {
        const QString root = userDataDirectory() + QStringLiteral("/backups/");
        // A document without a folder has nothing to derive a folder name from, so its copy goes
        // into the fixed folder "unsaved".
        QCOMPARE(autoRecoveryFileName(Path(QStringLiteral("Untitled1.c"))), root + QStringLiteral("unsaved/Untitled1.c"));
        const QString first = autoRecoveryFileName(Path(QStringLiteral("/tmp/\u00c4/a.c")));
        // The same file name in two folders that differ in one non-ASCII letter must give two
        // copies; a conversion that lost such letters would make them share one.
        const QString second = autoRecoveryFileName(Path(QStringLiteral("/tmp/\u00d6/a.c")));
        QVERIFY(first != second);
        // The folder is the MD5 of the folder path's UTF-8 bytes ("/tmp/Ä").
        QCOMPARE(first, root + QStringLiteral("064bccb231982cb2eed37589f4a67232/a.c"));
    }
};

TESSARY_GUI_TEST_MAIN(BackupRecoveryTest)
#include "tst_backuprecovery.moc"
