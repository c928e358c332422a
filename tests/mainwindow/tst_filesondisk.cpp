// The product window on the converted sample and the files it shows as
// they are on disk: a source another program rewrote while the window was
// in the background is offered for reloading when the window is activated
// again (the unmodified editor's question, then the two-sided one of a
// modified editor, each asked once per change), and a program (an ELF
// file) opened as text is never written unless the user edits it, and then
// not by a single Return.

#include "tests/codeeditinspector.h"
#include "tests/mainwindow/producttest.h"
#include "tests/mainwindow/solutiontest.h"

#include "editor/core/codeedit.h"
#include "mainwindow/product/lumorawindow.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
        QVERIFY(rewrite(path, "int rewritten = 1;\n", editor->modificationTime));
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
        QVERIFY(rewrite(path, "int rewrittenAgain = 2;\n", editor->modificationTime));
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
