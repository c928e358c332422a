// Files dropped from a file manager on the product window as the studio
// program starts it (a real drop's enter and drop events, sent to the real
// target): on main.c's code editor, on a dock (the Targets window's docking
// area) and on the main window. A .bin opens in the binary editor, placed in
// the docking area it was dropped on, and Ctrl+S there writes its bytes back
// as they were. A file opened as text whose bytes are not UTF-8 is not
// rewritten by Ctrl+S without an edit unless the user says so.

#include "editor/companions/binaryedit.h"
#include "framework/docking/windowgroup.h"
#include "support/binaryeditinterface.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"
#include "tests/mainwindow/solutiontest.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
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
bool dropFile(QWidget *target, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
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
        window()->resize(1280, 900);
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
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
};

TESSARY_GUI_TEST_MAIN(TestDroppedFiles)
#include "tst_droppedfiles.moc"
