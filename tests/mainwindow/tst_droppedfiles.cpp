// Files dropped from a file manager on the product window as the studio
// program starts it (a real drop's enter and drop events, sent to the real
// target): on main.c's code editor, on a dock (the Targets window's docking
// area) and on the main window. A .bin opens in the binary editor, placed in
// the docking area it was dropped on, and Ctrl+S there writes its bytes back
// as they were. A file opened as text whose bytes are not UTF-8 is not
// rewritten by Ctrl+S without an edit unless the user says so. A drop that
// carries a solution with other files loads the solution first and then
// opens every other file, whatever their order; the open solution's own
// file is not loaded again; what a drop could not open is named in the
// status bar.

#include "editor/companions/binaryedit.h"
#include "framework/docking/windowgroup.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "support/binaryeditinterface.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/mainwindow/solutiontest.h"
#include "widgets/controls/studiostatusbar.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrl>

namespace {

QByteArray binaryImage()
{
    // An image as a linker writes it: every byte value, CR and LF among
    // them, so that a text editor could not give it back.
    QByteArray bytes;
    for (int index = 0; index < 4096; ++index)
        bytes.append(char((index * 7 + index / 256) & 0xFF));
    return bytes;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A file manager's drop of the file on the widget: the drag enters it, then
// drops (the application delivers a drop only to a widget that accepted the
// drag's entry).
bool dropFiles(QWidget *target, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPoint point = target->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

bool dropFile(QWidget *target, const QString &path)
{
    return dropFiles(target, {path});
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The window's editors of the file (a closed one waiting to be deleted is
// none), once the deletions the drop left to the event loop are done.
QList<Edit *> editorsOf(StudioWindow *window, const QString &path)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<Edit *> found;
    const QString wanted = QFileInfo(path).canonicalFilePath();
    for (Edit *editor : window->editors()) {
        auto *code = dynamic_cast<CodeEdit *>(editor);
        if (QFileInfo(editor->path().toString()).canonicalFilePath() == wanted && !(code && code->isClosing()))
            found.append(editor);
    }
    return found;
}

// Ctrl+S pressed in the widget that has the focus, as the user presses it.
void pressSave(QWidget *focused)
{
    QApplication::setActiveWindow(focused->window());
    focused->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
}

} // namespace

class TestDroppedFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;

    LumoraWindow *window() const { return m_product->window(); }

    // The docking area of the dock window titled `title`.
    WindowGroup *dockArea(const QString &title) const
    {
        for (WindowGroup *group : window()->windowGroups()) {
            for (QWidget *page : group->pageStack()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (QString(page->windowTitle()).remove(QLatin1Char('&')) == title)
                    return group;
            }
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(window(), qPrintable(m_product->error));
        QVERIFY(m_product->showWindow());
        QVERIFY(window()->editor());
    }

    void cleanupTestCase() { m_product.reset(); }

    void binaryFileOpensInTheBinaryEditor_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("main.c's code editor") << QStringLiteral("editor");
        QTest::newRow("the Targets dock") << QStringLiteral("dock");
        QTest::newRow("the main window") << QStringLiteral("window");
    }

    void binaryFileOpensInTheBinaryEditor()
    {
        QFETCH(QString, target);
        const QString path = m_product->work.filePath(target + QStringLiteral(".bin"));
        const QByteArray bytes = binaryImage();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        QWidget *dropTarget = nullptr;
        WindowGroup *area = nullptr;
        if (target == QLatin1String("editor")) {
            dropTarget = window()->editor();
            area = StudioWindow::windowGroupOf(dropTarget);
        } else if (target == QLatin1String("dock")) {
            area = dockArea(QStringLiteral("Targets"));
            dropTarget = area;
        } else {
            dropTarget = window();
            area = window()->mainWindowGroup();
        }
        QVERIFY(dropTarget && area);
        DialogAnswers none({});
        QVERIFY(dropFile(dropTarget, path));
        QCOMPARE(none.unexpected, 0);
        auto *binary = dynamic_cast<BinaryEdit *>(window()->findEditor(Path(path)));
        QVERIFY2(binary, "the dropped .bin did not open in the binary editor");
        QCOMPARE(StudioWindow::windowGroupOf(binary), area);
        QCOMPARE(binary->data()->size(), uint(bytes.size()));

        QSignalSpy saved(binary, &BinaryEdit::saved);
        pressSave(binary);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(none.unexpected, 0);
        QCOMPARE(bytesOf(path), bytes);
        QVERIFY(binary->close(true));
    }

    // Opened as text (File > Open File's way for a .txt) after the decode
    // question: Ctrl+S without an edit asks what the save would change;
    // Cancel, the default, leaves the bytes; Save rewrites them.
    void undecodedTextIsKeptUnlessTheUserSaves()
    {
        const QString path = m_product->work.filePath(QStringLiteral("notes.txt"));
        const QByteArray bytes("Temp\xE9rature: 21\xB0" "C\n", 18);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        DialogAnswers answers({int(StudioDialog::Yes), DialogAnswer::pressReturn, int(StudioDialog::Save)});
        window()->openFile(path, 0);
        auto *editor = qobject_cast<CodeEdit *>(dynamic_cast<QWidget *>(window()->findEditor(Path(path))));
        QVERIFY(editor);
        QVERIFY(!editor->isModified());
        pressSave(editor);
        QCOMPARE(bytesOf(path), bytes);
        QCOMPARE(answers.answered.size(), 2);
        const AnsweredDialog &question = answers.answered.at(1);
        QCOMPARE(question.heading, QStringLiteral("Saving rewrites notes.txt"));
        QVERIFY2(question.text.contains(QLatin1String("not valid UTF-8")), qPrintable(question.text));
        QCOMPARE(question.defaultButton, QStringLiteral("Cancel"));
        pressSave(editor);
        QCOMPARE(answers.answered.size(), 3);
        QVERIFY(bytesOf(path) != bytes);
        QCOMPARE(answers.unexpected, 0);
        QVERIFY(editor->close(true));
    }

    // A solution dropped with a binary file and a C source, in either
    // order, on main.c's code editor (which the load closes while its drop
    // runs) or on the main window: the solution loads first, then both
    // files open, each in one editor of its kind. The open solution's own
    // file among them is not loaded again: the editors open before stay.
    void dropWithASolutionOpensEveryFile_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QString>("target");
        QTest::newRow("kwp, .bin, .c on the code editor")
            << QStringList{QStringLiteral("kwp"), QStringLiteral("bin"), QStringLiteral("c")} << QStringLiteral("editor");
        QTest::newRow(".bin, .c, kwp on the main window")
            << QStringList{QStringLiteral("bin"), QStringLiteral("c"), QStringLiteral("kwp")} << QStringLiteral("window");
        QTest::newRow(".bin, .c, kwp on the code editor")
            << QStringList{QStringLiteral("bin"), QStringLiteral("c"), QStringLiteral("kwp")} << QStringLiteral("editor");
        QTest::newRow(".bin, the open kwp, .c")
            << QStringList{QStringLiteral("bin"), QStringLiteral("open kwp"), QStringLiteral("c")}
            << QStringLiteral("editor");
    }

    void dropWithASolutionOpensEveryFile()
    {
        QFETCH(QStringList, order);
        QFETCH(QString, target);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).remove(QRegularExpression(QStringLiteral("\\W")));
        const QString binary = m_product->work.filePath(tag + QStringLiteral(".bin"));
        const QString source = m_product->work.filePath(tag + QStringLiteral(".c"));
        QVERIFY(writeBytes(binary, binaryImage()));
        QVERIFY(writeBytes(source, "int dropped(void) { return 1; }\n"));
        // Another solution over the same files: the sample's, named anew.
        const QString open = window()->solutionFileName();
        const QString other = QFileInfo(m_product->solution).path() + QLatin1Char('/') + tag + QStringLiteral(".kwp");
        QVERIFY(QFile::copy(m_product->solution, other));
        QStringList files;
        for (const QString &kind : order)
            files.append(kind == QLatin1String("bin")        ? binary
                         : kind == QLatin1String("c")        ? source
                         : kind == QLatin1String("open kwp") ? open
                                                              : other);
        const bool reloads = order.contains(QStringLiteral("kwp"));
        const QString mainSource = QFileInfo(m_product->solution).path() + QStringLiteral("/src/main.c");
        const QPointer<QWidget> before = window()->openTextFile(Path(mainSource), 0);
        QVERIFY(before);
        QSignalSpy loaded(window()->solution(), &StudioSolution::solutionLoaded);
        QWidget *dropTarget = target == QLatin1String("window") ? static_cast<QWidget *>(window()) : before.data();
        DialogAnswers none({});
        QVERIFY(dropFiles(dropTarget, files));
        QCOMPARE(none.unexpected, 0);

        QCOMPARE(loaded.size(), reloads ? 1 : 0);
        QCOMPARE(window()->solutionFileName(), reloads ? other : open);
        const QList<Edit *> binaries = editorsOf(window(), binary);
        const QList<Edit *> sources = editorsOf(window(), source);
        QCOMPARE(binaries.size(), 1);
        QVERIFY(dynamic_cast<BinaryEdit *>(binaries.constFirst()));
        QCOMPARE(sources.size(), 1);
        QVERIFY(dynamic_cast<CodeEdit *>(sources.constFirst()));
        QCOMPARE(bool(before), !reloads);
        QVERIFY(binaries.constFirst()->close(true));
        QVERIFY(sources.constFirst()->close(true));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What a drop cannot open is named in the status bar, and the rest
    // opens: a folder, a file gone before the drop came, a second solution
    // (one loads at a time).
    void dropNamesWhatItDidNotOpen()
    {
        const QString source = m_product->work.filePath(QStringLiteral("kept.c"));
        QVERIFY(writeBytes(source, "int kept(void) { return 2; }\n"));
        const QString folder = m_product->work.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder));
        const QString gone = m_product->work.filePath(QStringLiteral("gone.c"));
        const QString open = window()->solutionFileName();
        const QString second = QFileInfo(open).path() + QStringLiteral("/Second.kwp");
        QVERIFY(QFile::copy(open, second));
        DialogAnswers none({});
        QVERIFY(dropFiles(window(), {folder, open, gone, second, source}));
        QCOMPARE(none.unexpected, 0);
        QCOMPARE(window()->solutionFileName(), open);
        const QList<Edit *> sources = editorsOf(window(), source);
        QCOMPARE(sources.size(), 1);
        const QString shown = window()->studioStatusBar()->currentMessage();
        for (const QString &name : {QStringLiteral("folder"), QStringLiteral("gone.c"), QStringLiteral("Second.kwp")})
            QVERIFY2(shown.contains(name), qPrintable(shown));
        QVERIFY2(!shown.contains(QLatin1String("kept.c")), qPrintable(shown));
        QVERIFY(sources.constFirst()->close(true));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TESSARY_GUI_TEST_MAIN(TestDroppedFiles)
#include "tst_droppedfiles.moc"
