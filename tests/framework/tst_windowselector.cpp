#include "framework/docking/windowselector.h"

#include "support/filedialogfilters.h"
#include "tests/framework/recordinghost.h"
#include "tests/framework/testeditor.h"
#include "tests/guitest.h"
#include "widgets/dialogs/messageboxtitlelabel.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using frameworktest::RecordingHost;
using frameworktest::TestEditor;

namespace {

// Runs `steps` one after the other from the event loop that exec() runs,
// and dismisses the selector after a while should they not end its run.
// Nothing runs once the selector is gone.
void drive(WindowSelector *selector, std::vector<std::function<void()>> steps)
{
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto next = std::make_shared<std::function<void(size_t)>>();
    std::weak_ptr<std::function<void(size_t)>> weakNext = next;
    QPointer<WindowSelector> alive(selector);
    *next = [alive, shared, weakNext](size_t index) {
        if (index >= shared->size())
            return;
        (*shared)[index]();
        auto following = weakNext.lock();
        if (following && alive)
            QTimer::singleShot(0, alive.data(), [following, index] { (*following)(index + 1); });
    };
    QTimer::singleShot(0, selector, [next] { (*next)(0); });
    QTimer::singleShot(5000, selector, &WindowSelector::dismiss);
}

// A key event as the platform sends it: QTest would also release the
// modifiers it is given.
void sendKey(QWidget *widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestWindowSelector : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<RecordingHost> m_host;

    // `count` editors "doc0.c" ... as the host's document order.
    void makeDocuments(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto *editor = new TestEditor(QStringLiteral("/src/doc%1.c").arg(i), m_mainWindow.get());
            editor->setWindowTitle(QStringLiteral("doc%1.c").arg(i));
            editor->setObjectName(QStringLiteral("doc%1").arg(i));
            m_host->documents.append(editor);
        }
    }

    QString checkedTitle(const WindowSelector &selector) const
    {
        return selector.documentButtons().at(selector.checkedIndex())->text();
    }

private Q_SLOTS:
    void init()
    {
        m_mainWindow = std::make_unique<QWidget>();
        m_mainWindow->setGeometry(200, 100, 800, 600);
        m_host = std::make_unique<RecordingHost>(m_mainWindow.get());
        setGuiHost(m_host.get());
    }

    void cleanup()
    {
        setGuiHost(nullptr);
        m_host.reset();
        m_mainWindow.reset();
    }

    void grid_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QPoint>>("places"); // (column, row) of some buttons by index
        QTest::addColumn<QList<int>>("indexes");
        QTest::newRow("five: four rows, then one")
            << 5 << QList<QPoint>{{0, 3}, {1, 0}} << QList<int>{3, 4};
        QTest::newRow("six: three rows of two columns")
            << 6 << QList<QPoint>{{0, 2}, {1, 0}, {1, 2}} << QList<int>{2, 3, 5};
        QTest::newRow("twelve: one column of fifteen rows")
            << 12 << QList<QPoint>{{0, 0}, {0, 11}} << QList<int>{0, 11};
        QTest::newRow("three: one column") << 3 << QList<QPoint>{{0, 2}} << QList<int>{2};
    }

    void grid()
    {
        QFETCH(int, count);
        QFETCH(QList<QPoint>, places);
        QFETCH(QList<int>, indexes);
        makeDocuments(count);
        WindowSelector selector(m_mainWindow.get(), nullptr, 1);
        QCOMPARE(selector.documentButtons().size(), count);
        int columns = 0;
        for (QToolButton *button : selector.documentButtons()) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            selector.grid()->getItemPosition(selector.grid()->indexOf(button), &row, &column, &rowSpan, &columnSpan);
            columns = std::max(columns, column + 1);
        }
        QCOMPARE(columns, places.last().x() + 1);
        for (int i = 0; i < indexes.size(); ++i) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            QToolButton *button = selector.documentButtons().at(indexes.at(i));
            selector.grid()->getItemPosition(selector.grid()->indexOf(button), &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(QPoint(column, row), places.at(i));
            QVERIFY(button->isCheckable());
            QCOMPARE(button->toolTip(), button->text());
            QVERIFY(!button->icon().isNull());
        }
    }

    void steps_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("checked");
        QTest::newRow("next: the second") << 3 << 1 << 1;
        QTest::newRow("previous: the last") << 3 << -1 << 2;
        QTest::newRow("one document, next") << 1 << 1 << 0;
        QTest::newRow("one document, previous") << 1 << -1 << 0;
    }

    void steps()
    {
        QFETCH(int, count);
        QFETCH(int, step);
        QFETCH(int, checked);
        makeDocuments(count);
        WindowSelector selector(m_mainWindow.get(), nullptr, step);
        QCOMPARE(selector.checkedIndex(), checked);
        for (int i = 0; i < count; ++i)
            QCOMPARE(selector.documentButtons().at(i)->isChecked(), i == checked);
        QCOMPARE(selector.titleLabel()->text(), QStringLiteral("doc%1.c").arg(checked));
    }

    void keys_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("checked");
        QTest::newRow("tab four times") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << 2;
        QTest::newRow("backtab") << QList<int>{Qt::Key_Backtab} << 0;
        QTest::newRow("backtab twice") << QList<int>{Qt::Key_Backtab, Qt::Key_Backtab} << 2;
        QTest::newRow("other keys change nothing") << QList<int>{Qt::Key_A, Qt::Key_Space} << 1;
    }

    void keys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, checked);
        makeDocuments(3);
        WindowSelector selector(m_mainWindow.get(), nullptr, 1);
        for (int key : keys)
            QTest::keyPress(&selector, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(selector.checkedIndex(), checked);
        QCOMPARE(selector.titleLabel()->text(), QStringLiteral("doc%1.c").arg(checked));
        QVERIFY(m_host->calls.isEmpty());
    }

    void releasingTheModifier()
    {
        makeDocuments(3);
        WindowSelector selector(m_mainWindow.get(), nullptr, 1);
        bool openAfterShift = false;
        QStringList callsAfterShift{QStringLiteral("none yet")};
        drive(&selector, {[&] { QTest::keyPress(&selector, Qt::Key_Tab, Qt::ControlModifier); },
               [&] { sendKey(&selector, QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier); },
               [&] {
                   openAfterShift = selector.isVisible();
                   callsAfterShift = m_host->calls;
                   sendKey(&selector, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
               }});
        selector.exec();
        QVERIFY(openAfterShift);
        QVERIFY(callsAfterShift.isEmpty());
        QVERIFY(!selector.isVisible());
        QCOMPARE(m_host->calls, QStringList{QStringLiteral("focusWindow doc2")});
    }

    void clickSwitchesAtOnce()
    {
        makeDocuments(4);
        WindowSelector selector(m_mainWindow.get(), nullptr, 1);
        drive(&selector, {[&] { selector.documentButtons().at(3)->click(); }});
        selector.exec();
        QVERIFY(!selector.isVisible());
        QCOMPARE(m_host->calls, QStringList{QStringLiteral("focusWindow doc3")});
    }

    void informationFrame_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("directory");
        QTest::newRow("c source: the row with fewer extensions")
            << "/src/app/main.c" << "C Source File" << "/src/app";
        QTest::newRow("c header") << "/src/app/main.h" << "C Header File" << "/src/app";
        QTest::newRow("fewer extensions also when listed later")
            << "/src/app/a.skx" << "Sketch Source File" << "/src/app";
        QTest::newRow("unregistered suffix") << "/src/app/notes.zzq" << ".zzq File" << "/src/app";
        QTest::newRow("last suffix counts") << "/src/app/lib.tar.zzq" << ".zzq File" << "/src/app";
    }

    void informationFrame()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        QFETCH(QString, directory);
        // A row listing several extensions before one listing only "skx".
        static const bool added = [] {
            addFileDialogFilter(fileDialogFilters(), QStringLiteral("Sketch Files|skx;sky;skz"));
            addFileDialogFilter(fileDialogFilters(), QStringLiteral("Sketch Source Files|skx"));
            return true;
        }();
        QVERIFY(added);
        auto *editor = new TestEditor(path, m_mainWindow.get());
        editor->setWindowTitle(QStringLiteral("the editor"));
        m_host->documents = {editor, editor};
        WindowSelector selector(m_mainWindow.get(), nullptr, 1);
        QCOMPARE(selector.titleLabel()->text(), QStringLiteral("the editor"));
        QCOMPARE(selector.kindLabel()->text(), kind);
        QCOMPARE(selector.directoryLabel()->text(), directory);
    }

    void longDirectoryShortened()
    {
        const QString folder = QStringLiteral("/home/someone/projects/a-rather-long-folder/firmware/board/src");
        auto *editor = new TestEditor(folder + QStringLiteral("/main.c"), m_mainWindow.get());
        m_host->documents = {editor};
        WindowSelector selector(m_mainWindow.get(), nullptr, 1);
        QCOMPARE(selector.directoryLabel()->text(), QStringLiteral("/ho.../firmware/board/src"));
    }

    void notAnEditor()
    {
        auto *page = new QWidget(m_mainWindow.get());
        page->setWindowTitle(QStringLiteral("Welcome"));
        auto *editor = new TestEditor(QStringLiteral("/src/main.c"), m_mainWindow.get());
        m_host->documents = {editor, page};
        WindowSelector selector(m_mainWindow.get(), nullptr, 1);
        QCOMPARE(selector.titleLabel()->text(), QStringLiteral("Welcome"));
        QVERIFY(selector.kindLabel()->text().isEmpty());
        QVERIFY(selector.directoryLabel()->text().isEmpty());
        // Back to the editor: its lines are filled, and cleared again.
        QTest::keyPress(&selector, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(selector.kindLabel()->text(), QStringLiteral("C Source File"));
        QTest::keyPress(&selector, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(selector.kindLabel()->text().isEmpty());
    }

    void noDocuments()
    {
        WindowSelector selector(m_mainWindow.get(), nullptr, 1);
        QCOMPARE(selector.titleLabel()->text(), QStringLiteral("No documents"));
        QVERIFY(selector.kindLabel()->text().isEmpty());
        QVERIFY(selector.directoryLabel()->text().isEmpty());
        drive(&selector, {[&] { QTest::keyRelease(&selector, Qt::Key_Control); }});
        selector.exec();
        QVERIFY(!selector.isVisible());
        QVERIFY(m_host->calls.isEmpty());
    }

    void centredOnItsParent()
    {
        makeDocuments(9);
        m_mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_mainWindow.get()));
        WindowSelector selector(m_mainWindow.get(), nullptr, 1);
        selector.show();
        const QRect parent = m_mainWindow->geometry();
        const QPoint expected((parent.left() + parent.right()) / 2 - selector.width() / 2,
                              (parent.top() + parent.bottom()) / 2 - selector.height() / 2);
        QCOMPARE(selector.pos(), expected);
        QVERIFY(selector.width() >= 400 && selector.height() >= 200);
        selector.hide();
    }

    // The creator deletes the selector after exec(); one carrying the
    // delete-on-close flag must not have been deleted by exec() before.
    void deletedOnce_data()
    {
        QTest::addColumn<bool>("deleteOnClose");
        QTest::newRow("plain") << false;
        QTest::newRow("with the delete-on-close flag") << true;
    }

    void deletedOnce()
    {
        QFETCH(bool, deleteOnClose);
        makeDocuments(2);
        auto *selector = new WindowSelector(m_mainWindow.get(), nullptr, 1);
        selector->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
        QPointer<WindowSelector> alive(selector);
        drive(selector, {[&] { QTest::keyRelease(selector, Qt::Key_Control); }});
        selector->exec();
        QVERIFY(alive);
        delete selector;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(!alive);
        QCOMPARE(m_host->calls, QStringList{QStringLiteral("focusWindow doc1")});
    }

    void destroyedWhileRunning()
    {
        makeDocuments(2);
        QPointer<WindowSelector> selector = new WindowSelector(m_mainWindow.get(), nullptr, 1);
        drive(selector, {[&] { delete selector.data(); }});
        selector->exec();
        QVERIFY(!selector);
    }
};

TESSARY_GUI_TEST_MAIN(TestWindowSelector)
#include "tst_windowselector.moc"
