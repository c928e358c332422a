// The product window on the converted sample and the files it shows as
// they are on disk: a source another program rewrote while the window was
// in the background is offered for reloading when the window is activated
// again (the unmodified editor's question, then the two-sided one of a
// modified editor, each asked once per change), also when the change came
// within the same second as the editor's load or save, but never for the
// window's own save; Return in the two-sided question reloads and Undo
// gives the user's edits back; and a program (an ELF file) opened as text
// is never written unless the user edits it, and then not by a single
// Return.

#include "tests/codeeditinspector.h"
#include "tests/filetimes.h"
#include "tests/mainwindow/producttest.h"
#include "tests/mainwindow/solutiontest.h"

#include "editor/companions/binaryedit.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/filestamp.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// How another program's write falls within the second of the stamp the
// editor holds: that second with another sub-second part, or the very same
// time with another size.
enum class SameSecond { OtherSubSecond, SameTimeOtherSize };
enum class EditorKind { Code, Binary };

Q_DECLARE_METATYPE(SameSecond)
Q_DECLARE_METATYPE(EditorKind)

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Another program's write: new contents and a modification time later than
// the one the editor read (set, never waited for).
bool rewrite(const QString &path, const QByteArray &bytes, const QDateTime &readTime)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush()
        && file.setFileTime(readTime.addSecs(30), QFileDevice::FileModificationTime);
}

// Another program's write within the second of the stamp the editor holds.
bool rewriteWithinSecond(const QString &path, const QByteArray &bytes, const FileStamp &known, SameSecond how)
{
    const qint64 time = known.modifiedNanoseconds();
    return filetimes::writeWithTime(path, bytes,
                                    how == SameSecond::OtherSubSecond ? filetimes::sameSecondOtherPart(time) : time);
}

// Runs a command of the window's command table, as its menu entry or key
// does, on the focused editor.
bool runCommand(const char *name)
{
    QAction *command = commandTable ? commandTable->findCommand(QLatin1String(name)) : nullptr;
    if (!command || !command->isEnabled())
        return false;
    command->trigger();
    return true;
}

// The window goes to the background and comes back, as when the user works
// in another program meanwhile.
bool activateAgain(QWidget *window)
{
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another program"));
    other.show();
    other.activateWindow();
    if (!QTest::qWaitForWindowActive(&other))
        return false;
    other.hide();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // The questions come from a zero-delay timer; a box's own loop answers
    // them before this returns.
    QTest::qWait(50);
    QCoreApplication::processEvents();
    return true;
}

QString editorText(const CodeEdit *editor)
{
    return inspect(editor).buffer().wholeText();
}

// What the editor holds: the code editor's text, the binary editor's bytes.
QByteArray shownBytes(Edit *editor)
{
    if (auto *code = dynamic_cast<CodeEdit *>(editor))
        return editorText(code).toUtf8();
    QByteArray bytes;
    if (auto *binary = dynamic_cast<BinaryEdit *>(editor)) {
        uchar value = 0;
        for (quint32 address = 0; binary->core().byteAt(address, value); ++address)
            bytes.append(char(value));
    }
    return bytes;
}

// A new file of sixteen bytes open in the window's binary editor.
BinaryEdit *openBinary(LumoraWindow *window, const QString &path)
{
    if (!rewrite(path, QByteArray(16, 'x'), QDateTime::currentDateTime()))
        return nullptr;
    return dynamic_cast<BinaryEdit *>(window->fileOpening()->openBinaryFile(Path(path)));
}

} // namespace

class TestFilesOnDisk : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        MessageBoxAnswerQueue::clear();
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->started, qPrintable(m_product->error));
        m_product->window()->show();
        QVERIFY(QTest::qWaitForWindowActive(m_product->window()));
    }
    void cleanup()
    {
        m_product.reset();
        MessageBoxAnswerQueue::clear();
    }

    // main.c open and unmodified, rewritten by another program: activation
    // asks and Yes shows the new text. Then edited in the window and
    // rewritten again: the two-sided question; No keeps the user's text and
    // the same change is not reported again.
    void changedSourceIsOffered()
    {
        LumoraWindow *window = m_product->window();
        CodeEdit *editor = window->editor();
        QVERIFY(editor);
        const QString path = editor->path().toString();
        QVERIFY(!editor->isModified());
        QVERIFY(rewrite(path, "int rewritten = 1;\n", editor->modificationTime()));
        {
            DialogAnswers answers({{int(StudioDialog::Yes)}});
            QVERIFY(activateAgain(window));
            QTRY_COMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().caption, QStringLiteral("File modified externally"));
            QVERIFY2(answers.answered.first().text.startsWith(path), qPrintable(answers.answered.first().text));
            QVERIFY(!answers.answered.first().text.contains(QLatin1String("modified within")));
            QCOMPARE(answers.answered.first().defaultButton, QStringLiteral("&Yes"));
            QCOMPARE(answers.unexpected, 0);
        }
        QCOMPARE(window->editor(), editor);
        QCOMPARE(editorText(editor), QStringLiteral("int rewritten = 1;\n"));
        QVERIFY(!editor->isModified());

        editor->insertText(QStringLiteral("/* mine */ "));
        QVERIFY(editor->isModified());
        const QString mine = editorText(editor);
        QVERIFY(rewrite(path, "int rewrittenAgain = 2;\n", editor->modificationTime()));
        {
            DialogAnswers answers({{int(StudioDialog::No)}});
            QVERIFY(activateAgain(window));
            QTRY_COMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().caption, QStringLiteral("File modified externally"));
            QVERIFY2(answers.answered.first().text.contains(QLatin1String("and has also been modified externally")),
                     qPrintable(answers.answered.first().text));
            QCOMPARE(answers.unexpected, 0);
        }
        QCOMPARE(editorText(editor), mine);
        QVERIFY(editor->isModified());
        {
            DialogAnswers none({});
            QVERIFY(activateAgain(window));
            QCOMPARE(none.answered.size(), 0);
        }
        QCOMPARE(bytesOf(path), QByteArray("int rewrittenAgain = 2;\n"));
    }

    // A file changed by another program within the same second as the
    // window loaded it, or as the window's own save (Save, which asks
    // nothing when the window is activated again): activation asks, and Yes
    // shows the other program's text. main.c in its code editor, and a file
    // in the binary editor beside it.
    void sameSecondChangeIsOffered_data()
    {
        QTest::addColumn<EditorKind>("kind");
        QTest::addColumn<bool>("afterSave");
        QTest::addColumn<SameSecond>("how");
        for (const EditorKind kind : {EditorKind::Code, EditorKind::Binary}) {
            const char *editor = kind == EditorKind::Code ? "main.c" : "binary";
            for (const bool afterSave : {false, true}) {
                const char *after = afterSave ? "after save" : "after load";
                QTest::addRow("%s, %s, other sub-second", editor, after)
                    << kind << afterSave << SameSecond::OtherSubSecond;
                QTest::addRow("%s, %s, same time, other size", editor, after)
                    << kind << afterSave << SameSecond::SameTimeOtherSize;
            }
        }
    }
    void sameSecondChangeIsOffered()
    {
        QFETCH(EditorKind, kind);
        QFETCH(bool, afterSave);
        QFETCH(SameSecond, how);
        LumoraWindow *window = m_product->window();
        QTemporaryDir directory;
        Edit *editor = kind == EditorKind::Code ? static_cast<Edit *>(window->editor())
                                                : openBinary(window, directory.filePath(QStringLiteral("image.bin")));
        QVERIFY(editor);
        auto *widget = dynamic_cast<QWidget *>(editor);
        QVERIFY(widget);
        const QString path = editor->path().toString();
        if (afterSave) {
            const QByteArray before = bytesOf(path);
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Delete);
            QVERIFY(editor->isModified());
            QVERIFY(runCommand("FileSave"));
            QVERIFY(!editor->isModified());
            QCOMPARE(bytesOf(path), before.mid(1));
            DialogAnswers none({});
            QVERIFY(activateAgain(window));
            QCOMPARE(none.answered.size(), 0);
        }
        const FileStamp known = editor->fileStamp();
        QCOMPARE(known, FileStamp::of(path));
        // The same size for another sub-second, another size for the same time.
        QByteArray theirs("/* another program's text */\n");
        if (how == SameSecond::OtherSubSecond)
            theirs = theirs.leftJustified(known.size(), ' ', true);
        QCOMPARE(theirs.size() == known.size(), how == SameSecond::OtherSubSecond);
        QVERIFY(rewriteWithinSecond(path, theirs, known, how));
        {
            DialogAnswers answers({{int(StudioDialog::Yes)}});
            QVERIFY(activateAgain(window));
            QTRY_COMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().caption, QStringLiteral("File modified externally"));
            QCOMPARE(answers.unexpected, 0);
        }
        QCOMPARE(shownBytes(editor), theirs);
        QVERIFY(!editor->isModified());
    }

    // main.c edited in the window and changed on disk: Return in the
    // two-sided question (Yes, the default) shows the other program's text,
    // unmodified, and Undo brings the user's text back, modified again (it
    // is not what the file holds), with nothing more asked.
    void reloadOverEditsIsUndone()
    {
        LumoraWindow *window = m_product->window();
        CodeEdit *editor = window->editor();
        QVERIFY(editor);
        const QString path = editor->path().toString();
        editor->setFocus();
        editor->insertText(QStringLiteral("/* mine */ "));
        const QString mine = editorText(editor);
        QVERIFY(rewrite(path, "int theirs = 3;\n", editor->modificationTime()));
        {
            DialogAnswers answers({{DialogAnswer::pressReturn}});
            QVERIFY(activateAgain(window));
            QTRY_COMPARE(answers.answered.size(), 1);
            QVERIFY2(answers.answered.first().text.contains(QLatin1String("and has also been modified externally")),
                     qPrintable(answers.answered.first().text));
            QCOMPARE(answers.answered.first().defaultButton, QStringLiteral("&Yes"));
            QCOMPARE(answers.unexpected, 0);
        }
        QCOMPARE(editorText(editor), QStringLiteral("int theirs = 3;\n"));
        QVERIFY(!editor->isModified());

        editor->setFocus();
        window->updateGUI();
        QVERIFY(runCommand("EditUndo"));
        QCOMPARE(editorText(editor), mine);
        QVERIFY(editor->isModified());
        {
            DialogAnswers none({});
            QVERIFY(activateAgain(window));
            QCOMPARE(none.answered.size(), 0);
        }
        QCOMPARE(bytesOf(path), QByteArray("int theirs = 3;\n"));
        editor->setUnmodified();
    }

    // The binary editor cannot take a reload back: Return in its two-sided
    // question keeps the user's bytes (No is the default there).
    void binaryEditsAreKeptByDefault()
    {
        LumoraWindow *window = m_product->window();
        QTemporaryDir directory;
        BinaryEdit *editor = openBinary(window, directory.filePath(QStringLiteral("image.bin")));
        QVERIFY(editor);
        const QString path = editor->path().toString();
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Delete);
        QVERIFY(editor->isModified());
        QVERIFY(rewrite(path, QByteArray(16, 'y'), editor->modificationTime()));
        {
            DialogAnswers answers({{DialogAnswer::pressReturn}});
            QVERIFY(activateAgain(window));
            QTRY_COMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().defaultButton, QStringLiteral("&No"));
            QCOMPARE(answers.unexpected, 0);
        }
        QVERIFY(editor->isModified());
        QCOMPARE(editor->core().size(), 15u);
        editor->setUnmodified();
    }

    // A program opened as text (Open With's text editor) and closed: no
    // question, the file as it was, no backup made. Edited, its close
    // question warns and does not default to saving; Cancel keeps it open.
    void programOpenedAsText()
    {
        LumoraWindow *window = m_product->window();
        QTemporaryDir directory;
        const QString program = directory.filePath(QStringLiteral("wsconvert"));
        QVERIFY(QFile::copy(QStringLiteral(WSCONVERT_PATH), program));
        QVERIFY(bytesOf(program).startsWith("\x7f" "ELF"));
        const QByteArray digest = QCryptographicHash::hash(bytesOf(program), QCryptographicHash::Md5);
        CodeEdit *editor = nullptr;
        {
            // The decoding does not give the bytes back: asked (No is the
            // default), answered Yes to edit it anyway.
            DialogAnswers answers({{int(StudioDialog::Yes)}, {int(StudioDialog::Ok)}});
            editor = window->openTextFile(Path(program), Edit::Writable);
            QVERIFY(editor);
            for (const AnsweredDialog &seen : answers.answered)
                QVERIFY2(seen.heading == QLatin1String("Error Decoding File")
                             || seen.heading == QLatin1String("Inconsistent line endings"),
                         qPrintable(seen.heading));
        }
        QVERIFY(!editor->isModified());
        QVERIFY(editor->differsFromFile());
        {
            DialogAnswers none({});
            QPointer<CodeEdit> closing(editor);
            QVERIFY(editor->close(true));
            QTRY_VERIFY(!closing);
            QCOMPARE(none.answered.size(), 0);
        }
        QCOMPARE(QCryptographicHash::hash(bytesOf(program), QCryptographicHash::Md5), digest);
        QCOMPARE(QDir(directory.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"wsconvert"});

        {
            DialogAnswers answers({{int(StudioDialog::Yes)}, {int(StudioDialog::Ok)}});
            editor = window->openTextFile(Path(program), Edit::Writable);
            QVERIFY(editor);
        }
        editor->insertText(QStringLiteral("x"));
        {
            DialogAnswers answers({{int(StudioDialog::Cancel)}});
            QVERIFY(!editor->close(true));
            QCOMPARE(answers.answered.size(), 1);
            QCOMPARE(answers.answered.first().heading, QStringLiteral("File wsconvert is modified"));
            QCOMPARE(answers.answered.first().defaultButton, QStringLiteral("&No"));
            QVERIFY2(answers.answered.first().text.contains(QLatin1String("may corrupt it")),
                     qPrintable(answers.answered.first().text));
        }
        QCOMPARE(QCryptographicHash::hash(bytesOf(program), QCryptographicHash::Md5), digest);
        editor->setUnmodified();
    }

private:
    std::unique_ptr<producttest::Product> m_product;
};

TESSARY_GUI_TEST_MAIN(TestFilesOnDisk)
#include "tst_filesondisk.moc"
