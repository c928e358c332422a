// Saving a code editor's document: the writer (mark, line ending, codec),
// the encoding check, the questions before a file is written, save, save
// as, save a copy, insert a file and the close question. Failures are made
// without permission bits (the tests may run as root): a directory at the
// target, a device that fills up.

#include "editor/core/codeedit.h"

#include "editor/core/editorhost.h"
#include "settings/macros/studiomacros.h"
#include "support/bookmark.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/editor/filetest.h"
#include "tests/guitest.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

using filetest::DialogCodeEdit;
using filetest::QueuedAnswers;

// Accepts `capacity` bytes, then fails every write, as a full disk does.
class FullDevice : public QIODevice
{
public:
    // The device opens itself, so a test can hand it to the writer at once. A QIODevice that isn't
    // open refuses writes before writeData() is reached, and a failure would then say nothing
    // about the capacity.
    explicit FullDevice(qint64 capacity) : m_capacity(capacity) { open(QIODevice::WriteOnly); }
    // The bytes accepted so far; its size is what the capacity is measured against.
    QByteArray written;

protected:
    // Pure virtual in QIODevice, so it has to be defined; -1 reports an error to whoever tries to
    // read.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        // A write is taken whole or refused whole, never in part: with 95 of 100 bytes stored, a
        // write of 10 returns -1 and leaves `written` as it was.
        if (written.size() + length > m_capacity)
            return -1;
        written.append(data, length);
        return length;
    }

private:
    qint64 m_capacity;
};

// Notes the locations closing editors hand to the history, while it lives.
class HistoryRecorder : public EditorHost
{
public:
    // The object is the editor host from construction to destruction. The destructor sets the host
    // to null instead of restoring an earlier one, so two recorders must not overlap.
    HistoryRecorder() { setEditorHost(this); }
    ~HistoryRecorder() override { setEditorHost(nullptr); }
    // The three lists grow together, so the same index in each belongs to the same location.
    void addToHistory(Bookmark &location) override
    {
        urls.append(location.url());
        lines.append(location.line());
        titles.append(location.title());
    }
    QStringList urls;
    QList<int> lines;
    QStringList titles;
};

// An editor holding the lines of a loaded file at `path`.
bool loadText(CodeEdit &editor, const QString &path, const QByteArray &bytes)
{
    // Loading is tried only once the file has been written. A failure of either step comes back as
    // false and stops the calling test at its QVERIFY, before it works on an empty editor.
    return filetest::writeFile(path, bytes) && editor.load(Path(path));
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data fills a table, and the slot it is
// named after runs once per row. Questions are answered from QueuedAnswers and file dialogs from
// the editor's `fileNames`, so both must be filled before the call that asks. Files are kept in a
// temporary directory made by the test itself.
class FileSaveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pin the document's numbers to bytes: line ending 0 is CR LF, 1 is LF and 2 is CR;
    // mark 0 writes nothing, 1 writes EF BB BF and 2 writes FF FE. Breaks stand between lines and
    // not after the last, so {"a", ""} gives "a\n" while {"a", "b"} gives no trailing break.
    void writeDocument_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("mark");
        QTest::addColumn<int>("lineEnding");
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("last line empty ends with a break") << QStringList{"a", ""} << 0 << 1 << "UTF-8" << QByteArray("a\n");
        QTest::newRow("one empty line with a mark") << QStringList{""} << 1 << 0 << "UTF-8" << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("CR LF") << QStringList{"a", "b"} << 0 << 0 << "UTF-8" << QByteArray("a\r\nb");
        QTest::newRow("CR") << QStringList{"a", "b"} << 0 << 2 << "UTF-8" << QByteArray("a\rb");
        // The length is given because the text contains zero bytes, at the first of which
        // QByteArray would otherwise stop: 2 bytes of mark and 3 characters of 2 bytes make 8. The
        // literal is split after \xFE because the "a" that follows is a hex digit and would be
        // read as part of the escape.
        QTest::newRow("UTF-16LE mark and text") << QStringList{"a", "b"} << 2 << 1 << "UTF-16LE"
                                                << QByteArray("\xFF\xFE" "a\0\n\0b\0", 8);
        // U+00E9 is the single byte E9 in Latin-1 but two bytes, C3 A9, in UTF-8, so the row fails
        // if the codec name is ignored.
        QTest::newRow("Latin-1") << QStringList{"\u00e9"} << 0 << 1 << "ISO-8859-1" << QByteArray("\xE9");
    }
    void writeDocument()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, mark);
        QFETCH(int, lineEnding);
        QFETCH(QString, codecName);
        QFETCH(QByteArray, bytes);
        CodeEdit editor;
        editor.setLines(lines);
        // Mark, line ending and codec are set straight on the document, so that no detection
        // during a load has a part in the result.
        inspect(editor).document().setByteOrderMark(mark);
        inspect(editor).document().setLineEnding(lineEnding);
        inspect(editor).document().setCodecName(codecName);
        QByteArray written;
        // The buffer writes into `written` through the pointer, so the array is declared first and
        // outlives it.
        QBuffer buffer(&written);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(inspect(editor).files().saveToDevice(buffer));
        QCOMPARE(written, bytes);
    }

    void undecidedLineEndingTakesTheDefault()
    {
        CodeEdit editor;
        editor.setLines({QStringLiteral("a"), QStringLiteral("b")});
        inspect(editor).fields().options.defaultLineEndings = 0;
        // 3 is the undecided state of a document that was filled without loading a file. The check
        // makes sure that the default is really needed in the save below.
        QCOMPARE(inspect(editor).document().lineEnding(), 3);
        QByteArray written;
        QBuffer buffer(&written);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(inspect(editor).files().saveToDevice(buffer));
        QCOMPARE(written, QByteArray("a\r\nb"));
        // The ending chosen while writing is stored in the document, which is no longer undecided
        // afterwards.
        QCOMPARE(inspect(editor).document().lineEnding(), 0);
    }

    void fullDeviceFails()
    {
        CodeEdit editor;
        // 50 lines of 10 characters are 500 bytes even before the breaks. That is far more than
        // the 100 the device takes, so the writer must meet a refusal whether it writes in one
        // piece or line by line.
        editor.setLines(QStringList(50, QStringLiteral("0123456789")));
        FullDevice device(100);
        QVERIFY(!inspect(editor).files().saveToDevice(device));
    }

    void untitledSavesAs()
    {
        QTemporaryDir directory;
        DialogCodeEdit editor;
        editor.setText(QStringLiteral("text"));
        // No file name is queued, so the dialog yields none and the save fails. The recorded title
        // shows that save() turns to Save As when the document has no file yet.
        QVERIFY(!editor.save());
        QCOMPARE(editor.dialogTitles, QStringList{QStringLiteral("Save As")});
        const QString path = directory.filePath(QStringLiteral("new.c"));
        editor.fileNames = {path};
        QSignalSpy renamed(&editor, &CodeEdit::renamed);
        // With a name from the dialog the same call succeeds, and the editor adopts the new file:
        // path, window title, one renamed() signal and the cleared modified flag belong together.
        // No answers are queued, as the target doesn't exist and nothing has to be asked.
        QVERIFY(editor.save());
        QCOMPARE(filetest::readFile(path), QByteArray("text"));
        QCOMPARE(editor.path().toString(), path);
        QCOMPARE(editor.windowTitle(), QStringLiteral("new.c"));
        QCOMPARE(renamed.count(), 1);
        QVERIFY(!editor.isModified());
    }

    void replaceQuestion_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("save as, yes") << false << int(StudioDialog::Yes) << QByteArray("new");
        QTest::newRow("save as, no") << false << int(StudioDialog::No) << QByteArray("old");
        QTest::newRow("copy, yes") << true << int(StudioDialog::Yes) << QByteArray("new");
        QTest::newRow("copy, no") << true << int(StudioDialog::No) << QByteArray("old");
    }
    void replaceQuestion()
    {
        QFETCH(bool, copy);
        QFETCH(int, answer);
        QFETCH(QByteArray, content);
        QTemporaryDir directory;
        const QString target = directory.filePath(QStringLiteral("target.c"));
        QVERIFY(filetest::writeFile(target, "old"));
        DialogCodeEdit editor;
        editor.setText(QStringLiteral("new"));
        editor.fileNames = {target};
        QueuedAnswers answers({answer});
        // Declining counts as a failed save: both calls return true for Yes only, and after No the
        // target still holds "old".
        QCOMPARE(copy ? editor.saveCopyAs() : editor.saveAs(), answer == StudioDialog::Yes);
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("File 'target.c' exists")});
        QCOMPARE(filetest::readFile(target), content);
        QCOMPARE(editor.dialogTitles, QStringList{copy ? QStringLiteral("Save Copy As") : QStringLiteral("Save As")});
        // A copy is confirmed by the dialog and then by the question; save as
        // only by the question.
        QCOMPARE(editor.dialogConfirmsReplace, QList<bool>{copy});
    }

    void missingFolderIsCreatedOnYes()
    {
        QTemporaryDir directory;
        // Two levels are missing, "deeper" and "still", and a single Yes has to create both.
        const QString target = directory.filePath(QStringLiteral("deeper/still/file.c"));
        DialogCodeEdit editor;
        editor.setText(QStringLiteral("x"));
        // Each saveAs() opens the dialog and uses up one name, so the same target is queued twice.
        // The inner block ends the first set of answers before the second is made, which keeps the
        // questions of the two attempts apart.
        editor.fileNames = {target, target};
        {
            QueuedAnswers answers({StudioDialog::No});
            QVERIFY(!editor.saveAs());
            QCOMPARE(answers.asked(), QStringList{QStringLiteral("Directory does not exist")});
        }
        QueuedAnswers answers({StudioDialog::Yes});
        QVERIFY(editor.saveAs());
        QCOMPARE(filetest::readFile(target), QByteArray("x"));
    }

    void readOnlyTargetAsksForAnotherName()
    {
        QTemporaryDir directory;
        const QString locked = directory.filePath(QStringLiteral("locked.c"));
        const QString other = directory.filePath(QStringLiteral("other.c"));
        QVERIFY(filetest::writeFile(locked, "locked"));
        // Root may write to a file of mode 0440 all the same. Under root the question therefore
        // appears only if the mode bits themselves are looked at, not if a failed open is waited
        // for.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup));
        DialogCodeEdit editor;
        editor.setText(QStringLiteral("text"));
        // The first name is turned down and the dialog opens a second time for the next one, hence
        // two dialog titles below.
        editor.fileNames = {locked, other};
        QueuedAnswers answers({StudioDialog::Ok});
        QVERIFY(editor.saveAs());
        // The read-only message takes the place of the replace question, although locked.c exists;
        // other.c is new and raises no question.
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Write to read-only file")});
        QCOMPARE(editor.dialogTitles.size(), 2);
        QCOMPARE(filetest::readFile(locked), QByteArray("locked"));
        QCOMPARE(filetest::readFile(other), QByteArray("text"));
    }

    void writeProtectedOwnFile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<mode_t>("mode");
        // Overwriting adds the owner's write bit and leaves it set, so 0440 becomes 0640.
        // Cancelling must leave the mode alone as well as the content.
        QTest::newRow("overwrite") << int(StudioDialog::Overwrite) << true << mode_t(0640);
        QTest::newRow("cancel") << int(StudioDialog::Cancel) << false << mode_t(0440);
    }
    void writeProtectedOwnFile()
    {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(mode_t, mode);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("own.c"));
        DialogCodeEdit editor;
        QVERIFY(loadText(editor, path, "old"));
        // The file is protected after loading, so the protection has to be noticed by the save
        // itself. chmod() takes the path as file system bytes, which encodeName() provides.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0440) == 0);
        // The caret is at the start after a load, so "new " goes in front of "old".
        editor.insertText(QStringLiteral("new "));
        QueuedAnswers answers({answer});
        QCOMPARE(editor.save(), saved);
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("File is write protected")});
        QCOMPARE(filetest::modeOf(path), mode);
        QCOMPARE(filetest::readFile(path), saved ? QByteArray("new old") : QByteArray("old"));
        QCOMPARE(editor.isModified(), !saved);
    }

    void scriptModeSurvives()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("run.sh"));
        CodeEdit editor;
        QVERIFY(loadText(editor, path, "#!/bin/sh\n"));
        // Set separately, since a newly written file doesn't get execute bits by default. A save
        // that created the file anew without carrying the mode over would lose them.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
        editor.insertText(QStringLiteral("# "));
        // With one level of backups, the save keeps the previous content as run.sh.bak.
        setBackupDepth(1);
        QVERIFY(editor.save());
        QCOMPARE(filetest::modeOf(path), mode_t(0755));
        QCOMPARE(filetest::readFile(path), QByteArray("# #!/bin/sh\n"));
        // The backup is the old script, with its mode.
        QCOMPARE(filetest::readFile(path + QStringLiteral(".bak")), QByteArray("#!/bin/sh\n"));
        QCOMPARE(filetest::modeOf(path + QStringLiteral(".bak")), mode_t(0755));
    }

    void failedSaveKeepsFileBackupsAndState_data()
    {
        // Both obstacles stop root too. A directory can't be opened for writing at all, while
        // /dev/full can be opened and then refuses the data, so failing to open and failing to
        // write are both covered.
        QTest::addColumn<bool>("deviceAtPath");
        QTest::newRow("directory at the path") << false;
        QTest::newRow("link to /dev/full") << true;
    }
    void failedSaveKeepsFileBackupsAndState()
    {
        QFETCH(bool, deviceAtPath);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("file.c"));
        const QString backup = path + QStringLiteral(".bak");
        CodeEdit editor;
        QVERIFY(loadText(editor, path, "old\n"));
        QVERIFY(filetest::writeFile(backup, "older\n"));
        // The editor has its path and text by now; the file only makes way for the obstacle of the
        // same name.
        QVERIFY(QFile::remove(path));
        if (deviceAtPath)
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));
        else
            QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("file.c")));
        editor.insertText(QStringLiteral("new "));
        QTemporaryDir userRoot;
        // Set before the recovery copy is made and its name is computed, so that both use the
        // temporary user directory.
        setRootUserDirectory(userRoot.path());
        // Called directly, so that the recovery copy exists without waiting for a timer.
        editor.autoRecoveryTimeout();
        const QString copy = autoRecoveryFileName(Path(path));
        QVERIFY(QFile::exists(copy));
        QueuedAnswers answers({StudioDialog::Ok});
        QVERIFY(!editor.save());
        QCOMPARE(answers.asked(), QStringList{QStringLiteral("Can't write file")});
        QVERIFY(editor.isModified());
        // The recovery copy still holds the unsaved text.
        QVERIFY(inspect(editor).document().holdsRecoveryCopy());
        QVERIFY(filetest::readFile(copy).startsWith("new old"));
        // Backups must not be shifted by a save that fails: the old backup still reads "older",
        // neither replaced nor removed.
        QCOMPARE(filetest::readFile(backup), QByteArray("older\n"));
        // What stood at the path must still be there: the link is still a link and has not been
        // replaced by a regular file, and the directory is still a directory.
        if (deviceAtPath)
            QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/full"));
        else
            QVERIFY(QFileInfo(path).isDir());
        // A temporary file left behind would raise the count. The link and the backup make 2; in
        // the other row the directory is not counted, which leaves 1. Hidden includes names
        // starting with a dot, and System is needed to list a link to a device.
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), deviceAtPath ? 2 : 1);
    }

    void checkEncodable_data()
    {
        QTest::addColumn<bool>("ask");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("asked");
        // An answer of 0 means that none is queued. Without permission to ask, the check just
        // reports the loss as false.
        QTest::newRow("without asking") << false << 0 << false << QStringList();
        QTest::newRow("cancel") << true << int(StudioDialog::Cancel) << false
                                << QStringList{"Possible loss when encoding document"};
        QTest::newRow("save") << true << int(StudioDialog::Save) << true
                              << QStringList{"Possible loss when encoding document"};
    }
    void checkEncodable()
    {
        QFETCH(bool, ask);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QStringList, asked);
        CodeEdit editor;
        // U+00E9 exists in Latin-1 and the euro sign U+20AC does not, so one character on the
        // second line decides the result.
        editor.setText(QStringLiteral("caf\u00e9\n5 \u20ac"));
        inspect(editor).document().setCodecName(QStringLiteral("ISO-8859-1"));
        QueuedAnswers answers(answer ? QList<int>{answer} : QList<int>{});
        QCOMPARE(inspect(editor).files().checkEncodable(ask), result);
        QCOMPARE(answers.asked(), asked);
        inspect(editor).document().setCodecName(QStringLiteral("UTF-8"));
        // UTF-8 can encode both characters, so the same text now passes without a question.
        QVERIFY(inspect(editor).files().checkEncodable(false));
    }

    void encodingLossCancelWritesNothing()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("latin.txt"));
        CodeEdit editor;
        QVERIFY(filetest::writeFile(path, "abc"));
        // The codec is named because plain "abc" would not show that Latin-1 is meant; the euro
        // sign inserted next can't be encoded in it.
        QVERIFY(inspect(editor).files().loadWithCodec(Path(path), QStringLiteral("ISO-8859-1")));
        editor.insertText(QStringLiteral("\u20ac"));
        QueuedAnswers answers({StudioDialog::Cancel});
        QVERIFY(!editor.save());
        // The question has to come before the file is opened for writing, as truncating it would
        // already have lost "abc".
        QCOMPARE(filetest::readFile(path), QByteArray("abc"));
    }

    void saveCopyKeepsTheDocument()
    {
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("own.c"));
        const QString copy = directory.filePath(QStringLiteral("copy.c"));
        DialogCodeEdit editor;
        QVERIFY(loadText(editor, path, "own"));
        const FileStamp ownStamp = editor.fileStamp();
        // Two null stamps could compare equal, so a real one is required before the comparisons
        // below can prove anything.
        QVERIFY(!ownStamp.isNull());
        editor.insertText(QStringLiteral("x"));
        editor.fileNames = {copy};
        QVERIFY(editor.saveCopyAs());
        QCOMPARE(filetest::readFile(copy), QByteArray("xown"));
        // Path, modified flag and stamp still describe own.c, whose file lacks the inserted "x". A
        // stamp taken from copy.c would no longer match the file the editor stands for.
        QCOMPARE(editor.path().toString(), path);
        QVERIFY(editor.isModified());
        QCOMPARE(editor.fileStamp(), ownStamp);
        QCOMPARE(editor.codeDocument().fileStamp(), ownStamp);
        QVERIFY(!QFile::exists(copy + QStringLiteral(".bak")));
    }

    void insertFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("message");
        // The selection "BC" gives way to the file's text: "A" joins "one" and "D" joins "two".
        // The break at the end of the file adds no line, otherwise "D" would stand alone on a
        // third one.
        QTest::newRow("over a selection") << QByteArray("one\r\ntwo\n") << QStringList{"Aone", "twoD"} << true;
        QTest::newRow("empty file") << QByteArray() << QStringList{"ABCD"} << false;
    }
    void insertFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        QFETCH(bool, message);
        QTemporaryDir directory;
        const QString inserted = directory.filePath(QStringLiteral("inserted.txt"));
        QVERIFY(filetest::writeFile(inserted, content));
        DialogCodeEdit editor;
        editor.setText(QStringLiteral("ABCD"));
        // The flag also decides whether there is a selection. It runs from column 1 up to but not
        // including column 3, which is "BC" in "ABCD".
        if (message)
            editor.setSelection(CodeEditSelection{{0, 1}, {0, 3}}, true);
        editor.fileNames = {inserted};
        QSignalSpy messages(&editor, &CodeEdit::message);
        editor.insertFile();
        QCOMPARE(editortest::lineTexts(editor), lines);
        QCOMPARE(editor.dialogTitles, QStringList{QStringLiteral("Insert File")});
        QCOMPARE(messages.isEmpty(), !message);
        if (!message)
            return;
        QCOMPARE(messages.last().first().toString(), QStringLiteral("Inserted from file '%1'").arg(inserted));
        // Removing the selection and inserting the text form one step of the Paste kind, so a
        // single undo() brings back "ABCD".
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().size(), std::size_t(1));
        QCOMPARE(inspect(editor).document().undoHistory().undoSteps().front()->kind, int(CodeEditTransaction::Paste));
        editor.undo();
        QCOMPARE(editortest::lineTexts(editor), QStringList{QStringLiteral("ABCD")});
    }

    void queryClose_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("saveName");
        QTest::addColumn<int>("result");
        // The result is 1 if nothing is left to save, 0 if the changes are to be dropped and -1 if
        // the editor must stay open.
        QTest::newRow("unmodified") << false << QList<int>{} << QString() << 1;
        QTest::newRow("no") << true << QList<int>{StudioDialog::No} << QString() << 0;
        QTest::newRow("cancel") << true << QList<int>{StudioDialog::Cancel} << QString() << -1;
        // Yes alone is not enough: with no name queued Save As yields nothing, and the result is
        // the same as for Cancel, so the text isn't lost.
        QTest::newRow("yes, save as cancelled") << true << QList<int>{StudioDialog::Yes} << QString() << -1;
        QTest::newRow("yes, saved") << true << QList<int>{StudioDialog::Yes} << QStringLiteral("saved.c") << 1;
    }
    void queryClose()
    {
        QFETCH(bool, modified);
        QFETCH(QList<int>, answers);
        QFETCH(QString, saveName);
        QFETCH(int, result);
        QTemporaryDir directory;
        DialogCodeEdit editor;
        editor.setPath(Path(QStringLiteral("untitled.c")), false);
        if (modified)
            editor.insertText(QStringLiteral("x"));
        if (!saveName.isEmpty())
            editor.fileNames = {directory.filePath(saveName)};
        QueuedAnswers queued(answers);
        QCOMPARE(editor.queryClose(), result);
        QCOMPARE(queued.asked(), modified ? QStringList{QStringLiteral("File untitled.c is modified")} : QStringList());
    }

    void closeDiscardsOrKeeps_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("no discards") << int(StudioDialog::No) << true;
        QTest::newRow("cancel keeps the editor") << int(StudioDialog::Cancel) << false;
    }
    void closeDiscardsOrKeeps()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        editortest::TemporarySettings settings;
        QTemporaryDir userRoot;
        setRootUserDirectory(userRoot.path());
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("kept.c"));
        DialogCodeEdit editor;
        QVERIFY(loadText(editor, path, "one\ntwo\n"));
        // An editor that was never shown would be invisible in both rows, and the visibility check
        // after closing would mean nothing.
        editor.show();
        editor.setCaretPosition(CodeEditBufferPosition(1, 0));
        editor.insertText(QStringLiteral("x"));
        editor.autoRecoveryTimeout();
        const QString copy = autoRecoveryFileName(Path(path));
        QVERIFY(QFile::exists(copy));
        // Installed after loading and editing, so only what happens from here on is recorded.
        // Declared after the editor, it is destroyed first, and the host is null again by the time
        // the editor goes.
        HistoryRecorder history;
        QueuedAnswers answers({answer});
        QCOMPARE(editor.close(false), closed);
        QCOMPARE(inspect(editor).fields().closing, closed);
        QCOMPARE(editor.isModified(), !closed);
        QCOMPARE(editor.isVisible(), !closed);
        // Discarding removes the recovery copy; a cancelled close keeps it.
        QCOMPARE(QFile::exists(copy), !closed);
        // The place the editor was left at goes to the history of visits.
        QCOMPARE(history.urls, closed ? QStringList{path} : QStringList());
        QCOMPARE(history.lines, closed ? QList<int>{2} : QList<int>());
        // The title is the caret's line as edited, "xtwo" and not "two", even though the change
        // itself is discarded.
        QCOMPARE(history.titles, closed ? QStringList{QStringLiteral("xtwo")} : QStringList());
        // After a cancelled close the editor still counts as modified; the flag is cleared before
        // it is destroyed.
        editor.setUnmodified();
    }
};

// The Q_OBJECT class is defined in a source file, so the output of moc is included below, where
// the class is complete. Without it the class's meta-object would be missing when linking.
TESSARY_GUI_TEST_MAIN(FileSaveTest)
#include "tst_filesave.moc"
