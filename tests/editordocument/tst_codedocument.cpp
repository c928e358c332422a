// Loading and saving the code editor's document on its own, without an
// editor or a widget: codecs and marks, line endings, the file's
// permission, failed reads and writes that leave the document and the old
// file as they were, backups and the auto-recovery copy. Failures are made
// without permission bits (the tests may run as root): a missing file, a
// directory at the target, a link to /dev/full, a file-size limit.

#include "editor/document/codedocument.h"

#include "editor/parsers/codeeditline.h"
#include "tests/filesizelimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

// Runs a document through real files in temporary folders and compares bytes, lines and recorded
// properties before and after. Most tests write a file, read it with a callback that decides on
// lossy decoding, then check what the document took over. Failures are provoked through the file
// system, and the tests then look at what must have survived: the document's state, the old file,
// its backup or the last recovery copy. Each test has a folder of its own, so counting its entries
// also shows leftover files.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The placeholder keeps a file that cannot be opened from being taken for an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList linesOf(const CodeDocument &document)
{
    return document.buffer().lineList();
}

// Gives the bytes the document would write, with its codec and line ending applied, without
// touching a file.
QByteArray documentBytes(CodeDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    document.writeDocument(buffer);
    return bytes;
}

// A question that must not be asked.
bool neverAsked(const Path &path)
{
    // The warning names the file in the test log; answering false then refuses the decoding, so
    // the caller's check of the status fails too.
    qWarning("asked about %s", qPrintable(path.toString()));
    return false;
}

} // namespace

class CodeDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A file read and written back gives its own bytes; the codec, mark and
    // line ending follow the file, and an explicit codec wins.
    void readAndWriteBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("chosenCodec");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("codecName");
        // 0 is no mark, 1 UTF-8, 2 UTF-16LE and 3 UTF-16BE.
        QTest::addColumn<int>("mark");
        // 0 is CR LF, 1 is LF and 2 is CR.
        QTest::addColumn<int>("lineEnding");
        // Plain UTF-8 leaves the codec's name empty; only a mark or an explicit choice gives it
        // one.
        QTest::newRow("UTF-8, LF") << QByteArray("a\n\xC3\xA9") << QString() << QStringList{"a", "\u00e9"}
                                   << QString() << 0 << 1;
        // A line end at the end of the file gives a last empty line, which is how writing back
        // restores it.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QString() << QStringList{"a", "b", ""} << QString()
                               << 0 << 0;
        QTest::newRow("CR") << QByteArray("a\rb") << QString() << QStringList{"a", "b"} << QString() << 0 << 2;
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFx\ny") << QString() << QStringList{"x", "y"}
                                    << QStringLiteral("UTF-8") << 1 << 1;
        // The literal is split because the hex escape would otherwise take in the letter a. The
        // length is given since the text holds zero bytes: 2 for the mark and 3 characters of 2.
        QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFE" "a\0\n\0b\0", 8) << QString()
                                       << QStringList{"a", "b"} << QStringLiteral("UTF-16LE") << 2 << 1;
        QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF\0a\0\r\0\n\0b", 10) << QString()
                                       << QStringList{"a", "b"} << QStringLiteral("UTF-16BE") << 3 << 0;
        // The byte E9 before a line feed is not valid UTF-8, so the file reads without a question
        // only because the codec was chosen.
        QTest::newRow("Latin-1 chosen") << QByteArray("caf\xE9\n") << QStringLiteral("ISO-8859-1")
                                        << QStringList{"caf\u00e9", ""} << QStringLiteral("ISO-8859-1") << 0 << 1;
    }
    void readAndWriteBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, chosenCodec);
        QFETCH(QStringList, lines);
        QFETCH(QString, codecName);
        QFETCH(int, mark);
        QFETCH(int, lineEnding);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.txt"));
        QVERIFY(writeFile(path, bytes));
        CodeDocument document;
        // Must come before the read, which decodes with the chosen codec.
        document.setCodecName(chosenCodec);
        const CodeDocument::ReadOutcome outcome = document.read(Path(path), neverAsked);
        QCOMPARE(outcome.status, CodeDocument::ReadOutcome::Read);
        QVERIFY(!outcome.inconsistentLineEndings);
        QCOMPARE(linesOf(document), lines);
        QCOMPARE(document.codecName(), codecName);
        QCOMPARE(document.byteOrderMark(), mark);
        QCOMPARE(document.lineEnding(), lineEnding);
        // The size is that of the file, mark included: the row with a UTF-8 mark holds 3
        // characters but 6 bytes.
        QCOMPARE(document.fileByteSize(), int(bytes.size()));
        QCOMPARE(document.path(), Path(path));
        QVERIFY(document.hasFile());
        QCOMPARE(document.fileStamp(), FileStamp::of(path));

        const QString copy = directory.filePath(QStringLiteral("copy.txt"));
        QString error;
        // The false asks for no backup; the copy's path is new, so there is no old file to keep.
        QVERIFY2(document.writeToFile(Path(copy), false, error), qPrintable(error));
        QCOMPARE(readFile(copy), bytes);
    }

    // Lines that end in more than one way, or not at all, take the default
    // ending; the mixed case is reported.
    void lineEndingDefault_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("inconsistent");
        QTest::newRow("mixed") << QByteArray("a\r\nb\nc") << true;
        // There is no line end to learn from, which is not an inconsistency, so the default
        // applies without a report.
        QTest::newRow("one line") << QByteArray("abc") << false;
    }
    void lineEndingDefault()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, inconsistent);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.txt"));
        QVERIFY(writeFile(path, bytes));
        CodeDocument document;
        CodeDocumentFileOptions options;
        // CR occurs in neither row, so an ending of 2 can only come from the default.
        options.defaultLineEnding = 2;
        document.setFileOptions(options);
        const CodeDocument::ReadOutcome outcome = document.read(Path(path), neverAsked);
        QCOMPARE(outcome.status, CodeDocument::ReadOutcome::Read);
        QCOMPARE(outcome.inconsistentLineEndings, inconsistent);
        QCOMPARE(document.lineEnding(), 2);
        // CR LF has to be replaced first; the other way round it would become two CRs. The mixed
        // row is expected as "a\rb\rc".
        QCOMPARE(documentBytes(document), QByteArray(bytes).replace("\r\n", "\r").replace('\n', '\r'));
    }

    // The owner's write bit of the file as read (the mode, not the access:
    // root reads it as anyone does).
    void permission_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("writable") << true;
        QTest::newRow("read-only") << false;
    }
    void permission()
    {
        QFETCH(bool, writable);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.txt"));
        QVERIFY(writeFile(path, "text\n"));
        // The two modes differ only in the owner's write bit.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), writable ? 0644 : 0444) == 0);
        CodeDocument document;
        QCOMPARE(document.read(Path(path), neverAsked).status, CodeDocument::ReadOutcome::Read);
        QCOMPARE(document.fileWritable(), writable);
    }

    // A read that fails or a decoding that is refused leaves the lines, the
    // codec, the mark and the path as they were; a failure names the file.
    void failedReadKeepsTheDocument_data()
    {
        // Empty bytes with missing unset stand for a directory at the path.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("missing file") << QByteArray() << true << false << int(CodeDocument::ReadOutcome::Failed)
                                      << QStringList{"kept"};
        QTest::newRow("directory") << QByteArray() << false << false << int(CodeDocument::ReadOutcome::Failed)
                                   << QStringList{"kept"};
        // C3 begins a two-byte sequence that the file does not finish, so decoding it loses
        // something and the question is asked.
        QTest::newRow("lossy decoding refused") << QByteArray("ok\xC3") << false << false
                                                << int(CodeDocument::ReadOutcome::Refused) << QStringList{"kept"};
        // Once accepted, the broken byte becomes the replacement character U+FFFD.
        QTest::newRow("lossy decoding accepted") << QByteArray("ok\xC3") << false << true
                                                 << int(CodeDocument::ReadOutcome::Read)
                                                 << QStringList{"ok\ufffd"};
    }
    void failedReadKeepsTheDocument()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        QFETCH(bool, accept);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.txt"));
        if (bytes.isEmpty() && !missing)
            QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("file.txt")));
        else if (!missing)
            QVERIFY(writeFile(path, bytes));
        CodeDocument document;
        // Gives lines, path, codec and mark values of their own, so that a read that fails halfway
        // shows in whichever it has touched.
        document.buffer().setLines({QStringLiteral("kept")});
        document.setPath(Path(QStringLiteral("/earlier.txt")), true);
        document.setCodecName(QStringLiteral("UTF-8"));
        document.setByteOrderMark(1);
        QStringList asked;
        const CodeDocument::ReadOutcome outcome = document.read(Path(path), [&](const Path &question) {
            asked.append(question.toString());
            return accept;
        });
        QCOMPARE(int(outcome.status), status);
        QCOMPARE(linesOf(document), lines);
        // The question comes once, with the file's path, and only when there are bytes to decode;
        // a file that cannot be read fails without asking.
        QCOMPARE(asked, bytes.isEmpty() ? QStringList() : QStringList{path});
        if (outcome.status == CodeDocument::ReadOutcome::Read) {
            QCOMPARE(document.path(), Path(path));
            return;
        }
        QCOMPARE(document.path(), Path(QStringLiteral("/earlier.txt")));
        QCOMPARE(document.codecName(), QStringLiteral("UTF-8"));
        QCOMPARE(document.byteOrderMark(), 1);
        // Only a failure needs a message; a refusal was the user's own answer.
        if (outcome.status == CodeDocument::ReadOutcome::Failed)
            QVERIFY2(outcome.error.contains(path), qPrintable(outcome.error));
    }

    // A write that cannot complete leaves the old file, its backup and the
    // document's size as they were, and names the file; one that completes
    // keeps the old file as its first backup.
    void writeKeepsTheOldFileUntilItSucceeds_data()
    {
        // Empty keeps the ordinary file, "directory" puts a folder in its place, and anything else
        // is the target of a link.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("file") << QString() << true;
        QTest::newRow("directory at the path") << QStringLiteral("directory") << false;
        QTest::newRow("link to /dev/full") << QStringLiteral("/dev/full") << false;
    }
    void writeKeepsTheOldFileUntilItSucceeds()
    {
        QFETCH(QString, target);
        QFETCH(bool, succeeds);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.c"));
        const QString backup = path + QStringLiteral(".bak");
        QVERIFY(writeFile(path, "old\n"));
        QVERIFY(writeFile(backup, "older\n"));
        CodeDocument document;
        // Read while the path is still an ordinary file, so the document has a known state before
        // the target is swapped.
        QCOMPARE(document.read(Path(path), neverAsked).status, CodeDocument::ReadOutcome::Read);
        // The empty last line stands for the final line end, so the document is written as
        // "new\n".
        document.buffer().setLines({QStringLiteral("new"), QString()});
        if (!target.isEmpty()) {
            // Frees the name for the directory or the link.
            QVERIFY(QFile::remove(path));
            if (target == QStringLiteral("directory"))
                QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("file.c")));
            else
                QVERIFY(QFile::link(target, path));
        }
        QString error;
        // The true asks for a backup of the old file.
        QCOMPARE(document.writeToFile(Path(path), true, error), succeeds);
        if (succeeds) {
            QVERIFY(error.isEmpty());
            QCOMPARE(readFile(path), QByteArray("new\n"));
            // The file just replaced becomes the backup, and the earlier "older" backup is gone.
            QCOMPARE(readFile(backup), QByteArray("old\n"));
            QCOMPARE(document.fileByteSize(), 4);
            return;
        }
        QVERIFY2(error.contains(path), qPrintable(error));
        // The backup must not be replaced before the new content is written, or a failed write
        // would cost the older version.
        QCOMPARE(readFile(backup), QByteArray("older\n"));
        QCOMPARE(document.fileByteSize(), 4);
        // Counts what is left, so a temporary file would be noticed. The directory itself is not
        // listed, leaving the backup alone; with the link there are two. The System filter is
        // needed because the link leads to a device.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                 target == QStringLiteral("directory") ? 1 : 2);
    }

    // Every line must come back the same through the write codec.
    void encodable_data()
    {
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("encodable");
        QTest::newRow("Latin-1 fits") << QStringLiteral("ISO-8859-1") << QStringLiteral("caf\u00e9") << true;
        // ISO-8859-1 has no euro sign, so the line would not come back the same.
        QTest::newRow("Latin-1 loses") << QStringLiteral("ISO-8859-1") << QStringLiteral("\u20ac") << false;
        QTest::newRow("UTF-8 fits all") << QStringLiteral("UTF-8") << QStringLiteral("\u20ac") << true;
    }
    void encodable()
    {
        QFETCH(QString, codecName);
        QFETCH(QString, text);
        QFETCH(bool, encodable);
        CodeDocument document;
        // The first line fits every codec here, so a check that stopped after it would miss the
        // second.
        document.buffer().setLines({QStringLiteral("plain"), text});
        document.setCodecName(codecName);
        QCOMPARE(document.isEncodable(), encodable);
    }

    // The copy holds what the document writes, is held locked, reads back,
    // and goes with its empty folder when dropped.
    void recoveryCopy()
    {
        QTemporaryDir directory;
        // Neither folder exists yet; holding the copy has to make both.
        const QString copy = directory.filePath(QStringLiteral("backups/abc/doc.c"));
        // The folders are dropped up to the first that is not empty.
        QVERIFY(writeFile(directory.filePath(QStringLiteral("kept")), "k"));
        // This document has no file, so a recovery copy does not depend on one having been read or
        // saved.
        CodeDocument document;
        document.buffer().setLines({QStringLiteral("caf\u00e9"), QStringLiteral("two")});
        document.setCodecName(QStringLiteral("ISO-8859-1"));
        // CR LF, so the copy shows that the document's own line ending is used.
        document.setLineEnding(0);
        // The copy must be held before it can be written.
        QVERIFY(document.holdRecoveryCopy(copy));
        QVERIFY(document.writeRecoveryCopy());
        QVERIFY(document.holdsRecoveryCopy());
        QCOMPARE(readFile(copy), QByteArray("caf\xE9\r\ntwo"));
        // The text is decoded but its line ends are left as they are in the copy.
        QCOMPARE(document.recoveryCopyText(document.writeCodec()), QStringLiteral("caf\u00e9\r\ntwo"));
        // Any value but 0 will do; dropping the copy must set it back.
        document.setAutoRecoverySaved(7);
        document.dropRecoveryCopy();
        QVERIFY(!document.holdsRecoveryCopy());
        QVERIFY(!QFile::exists(copy));
        // Both folders go, while the file "kept" stops the removal at the temporary folder.
        QVERIFY(!QFileInfo::exists(directory.filePath(QStringLiteral("backups"))));
        QVERIFY(QFile::exists(directory.filePath(QStringLiteral("kept"))));
        QVERIFY(!document.autoRecoverySaved());
    }

    // A copy found at load is held to be offered; none is there to offer
    // for a file without one.
    void existingRecoveryCopy_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("copy found") << true;
        QTest::newRow("no copy") << false;
    }
    void existingRecoveryCopy()
    {
        QFETCH(bool, exists);
        QTemporaryDir directory;
        const QString copy = directory.filePath(QStringLiteral("doc.c"));
        if (exists)
            QVERIFY(writeFile(copy, "\xEF\xBB\xBFrecovered\n"));
        CodeDocument document;
        // The document has a UTF-8 mark set, and the copy's text is expected without it.
        document.setByteOrderMark(1);
        QCOMPARE(document.holdExistingRecoveryCopy(copy), exists);
        QCOMPARE(document.holdsRecoveryCopy(), exists);
        // The name is remembered even if there is no copy to hold.
        QCOMPARE(document.recoveryCopyName(), copy);
        if (exists)
            QCOMPARE(document.recoveryCopyText(TextCodec("UTF-8")), QStringLiteral("recovered\n"));
        // Releasing only lets go of the copy and leaves the file, whereas dropping deletes it.
        document.releaseRecoveryCopy();
        QVERIFY(!document.holdsRecoveryCopy());
        QCOMPARE(QFile::exists(copy), exists);
    }

    // A copy that cannot be written leaves the last good one whole and says
    // so once, with the system's reason, until a write succeeds again.
    void failedRecoveryWriteKeepsTheOldCopy()
    {
        QTemporaryDir directory;
        const QString copy = directory.filePath(QStringLiteral("doc.c"));
        CodeDocument document;
        QSignalSpy errors(&document, &CodeDocument::error);
        document.buffer().setLines({QStringLiteral("good")});
        QVERIFY(document.holdRecoveryCopy(copy));
        QVERIFY(document.writeRecoveryCopy());
        // 64 KiB in a single line, eight times the limit set below, so the write has to break off.
        document.buffer().setLines({QString(64 * 1024, QLatin1Char('x'))});
        {
            // Holds for this block only; the write after it must run without a limit.
            const FileSizeLimit limit(8 * 1024);
            if (!limit.isActive())
                QFAIL("cannot limit the file size");
            QVERIFY(!document.writeRecoveryCopy());
            // A second failure in a row, which must not send a second error.
            QVERIFY(!document.writeRecoveryCopy());
        }
        // The failed writes must not have emptied or cut the old copy, which would happen if it
        // were written in place.
        QCOMPARE(readFile(copy), QByteArray("good"));
        QCOMPARE(errors.size(), 1);
        const QString message = errors.at(0).at(0).toString();
        QVERIFY2(message.contains(copy), qPrintable(message));
        // EFBIG is the error for a write past the file-size limit. The system's text comes in the
        // locale's encoding, so it is converted from that.
        QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(message));
        // Only the copy is left; an unfinished temporary file would make two.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // Earlier failures must not stop later attempts once there is room again.
        QVERIFY(document.writeRecoveryCopy());
        QCOMPARE(readFile(copy).size(), 64 * 1024);
    }

    // Copies older than the keep time go, newer ones stay; 0 keeps all.
    void expiredRecoveryCopies_data()
    {
        QTest::addColumn<int>("keepDays");
        QTest::addColumn<bool>("oldKept");
        QTest::newRow("kept for 3 days") << 3 << false;
        // 0 turns the removal off instead of meaning an age of zero days, which would take every
        // copy.
        QTest::newRow("kept for ever") << 0 << true;
    }
    void expiredRecoveryCopies()
    {
        QFETCH(int, keepDays);
        QFETCH(bool, oldKept);
        QTemporaryDir root;
        // Each copy has a folder of its own, so the removal of an emptied one can be seen.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("old")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("new")));
        const QString old = root.filePath(QStringLiteral("old/a.c"));
        const QString fresh = root.filePath(QStringLiteral("new/b.c"));
        QVERIFY(writeFile(old, "a"));
        QVERIFY(writeFile(fresh, "b"));
        {
            QFile file(old);
            // The time can only be set on an open file; the block closes it again before the
            // removal runs.
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Ten days back is well past the 3 days of the first row.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-10), QFileDevice::FileModificationTime));
        }
        CodeDocument::removeExpiredRecoveryCopies(root.path(), keepDays);
        QCOMPARE(QFile::exists(old), oldKept);
        // The folder goes with its last copy and stays if the copy stays.
        QCOMPARE(QFileInfo::exists(root.filePath(QStringLiteral("old"))), oldKept);
        // The new copy survives in both rows, so the age decides and not the place.
        QVERIFY(QFile::exists(fresh));
    }
};

QTEST_GUILESS_MAIN(CodeDocumentTest)
#include "tst_codedocument.moc"
