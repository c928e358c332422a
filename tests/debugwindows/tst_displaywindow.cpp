// The display-window base: when a window fills itself (never before a
// debugger event, once per stale showing, not for a show by the window
// system), which status texts it shows for the debugger's state, its
// context menu opened by a real right click, saving its text to a file
// (complete or not at all) and exporting it.

#include "debugwindows/model/debugstatus.h"
#include "editor/core/codeedit.h"
#include "support/gui/guihost.h"
#include "tests/codeeditinspector.h"
#include "tests/debugwindows/countingdisplaywindow.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/guitest.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/printing/listviewprinter.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QShowEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

namespace {

// Answers every modal box that opens while it lives: Yes where the box has
// it, else OK; records "title: text" of each.
class DisplayBoxAnswers : public QObject
{
public:
    DisplayBoxAnswers()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    QStringList boxes;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->done(QMessageBox::Ok);
        } else if (auto *studioBox = qobject_cast<StudioMessageBox *>(modal)) {
            boxes << studioBox->windowTitle() + QStringLiteral(": ") + studioBox->text();
            studioBox->done(StudioDialog::Ok);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        }
    }
    QTimer m_timer;
};

// Records the text exports that go through GuiHost (the list printer's).
class ExportRecordingHost : public WindowOnlyGuiHost
{
public:
    QStringList exported;
    QString title;
    void exportToTextEditor(const QString &exportTitle, const QStringList &lines) override
    {
        title = exportTitle;
        exported = lines;
    }
};

} // namespace

class TestDisplayWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDebugWindowHost> m_host;

    // Plays a step on the window or the host (see reactions_data).
    void play(CountingDisplayWindow &window, const QString &step)
    {
        if (step == QLatin1String("show")) {
            window.show();
        } else if (step == QLatin1String("hide")) {
            window.hide();
        } else if (step == QLatin1String("spontaneous show")) {
            QShowEvent event;
            QSpontaneKeyEvent::setSpontaneous(&event);
            // Delivered directly: sendEvent would clear the mark.
            static_cast<QObject &>(window).event(&event);
        } else if (step == QLatin1String("empty text")) {
            window.setEmptyText(QStringLiteral("No locals"));
        } else if (step == QLatin1String("target")) {
            m_host->targetConnected = true;
        } else if (step.startsWith(QLatin1String("state "))) {
            m_host->state = step.mid(6).toInt();
        } else if (step == QLatin1String("refresh")) {
            window.refresh();
        } else if (step == QLatin1String("invalidate")) {
            Q_EMIT m_host->invalidateDisplayWindows();
        } else if (step == QLatin1String("connect")) {
            Q_EMIT m_host->onConnect();
        } else if (step == QLatin1String("disconnect")) {
            Q_EMIT m_host->onDisconnect();
        } else if (step == QLatin1String("start")) {
            Q_EMIT m_host->startingDebugger(nullptr, QStringLiteral("Debug"));
        } else if (step == QLatin1String("switch")) {
            Q_EMIT m_host->switchingDebugger(nullptr, QStringLiteral("Release"));
        } else if (step == QLatin1String("stop")) {
            Q_EMIT m_host->stoppingDebugger();
        } else if (step == QLatin1String("execute")) {
            Q_EMIT m_host->startingExecution();
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    // The entries of the context menu opened by a right click on the window.
    QStringList contextMenuEntries(CountingDisplayWindow &window, QString &menuName)
    {
        window.resize(200, 120);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return {QStringLiteral("(window not exposed)")};
        QStringList entries;
        QTimer::singleShot(50, &window, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            menuName = menu->objectName();
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    entries << action->text();
            menu->close();
        });
        // Clicked on the window's native window, so that the press travels
        // the way a user's does (a click sent to the widget itself would
        // skip the step that turns a right press into a context menu).
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
        // The menu runs its own loop inside the click; wait in case it opens later.
        (void)QTest::qWaitFor([&] { return !entries.isEmpty(); }, 2000); // the caller checks what it saw
        return entries;
    }

private Q_SLOTS:
    void init()
    {
        m_host = std::make_unique<TestDebugWindowHost>();
        setDebugWindowHost(m_host.get());
    }
    void cleanup() { m_host.reset(); }

    // The base's reactions to the debugger signals and to showing: how
    // often the window fills itself and which status texts it shows.
    void reactions_data()
    {
        QTest::addColumn<bool>("followInvalidate");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("updates");
        QTest::addColumn<QStringList>("texts");

        QTest::newRow("shown before any event") << true << QStringList{"show"} << 0 << QStringList();
        QTest::newRow("invalidated while hidden") << true << QStringList{"invalidate"} << 0 << QStringList();
        QTest::newRow("stale, then shown twice")
            << true << QStringList{"invalidate", "show", "hide", "show"} << 1 << QStringList();
        QTest::newRow("invalidated while visible") << true << QStringList{"show", "invalidate"} << 1 << QStringList();
        QTest::newRow("invalidate not followed") << false << QStringList{"show", "invalidate", "hide", "show"} << 0
                                                 << QStringList();
        QTest::newRow("shown by the window system while stale")
            << true << QStringList{"invalidate", "spontaneous show"} << 0 << QStringList();
        QTest::newRow("refresh fills, stale or not") << true << QStringList{"refresh", "refresh"} << 2
                                                     << QStringList();
        QTest::newRow("no status texts without an empty text")
            << true
            << QStringList{"target", "state 3", "show", "connect", "disconnect", "start", "switch", "execute", "stop",
                           "invalidate"}
            << 3 << QStringList();
        QTest::newRow("empty text shows no connection") << true << QStringList{"empty text"} << 0
                                                        << QStringList{"No target connection"};
        QTest::newRow("reset without a target")
            << true << QStringList{"empty text", "stop"} << 0
            << QStringList{"No target connection", "No target connection"};
        QTest::newRow("reset with a target") << true << QStringList{"target", "empty text", "stop"} << 0
                                             << QStringList{"No target connection", "Not debugging"};
        QTest::newRow("stopped: the window's own text")
            << true << QStringList{"empty text", "target", "state 3", "refresh"} << 1
            << QStringList{"No target connection", "No locals"};
        QTest::newRow("running") << true << QStringList{"empty text", "target", "state 2", "refresh"} << 1
                                 << QStringList{"No target connection", "Running..."};
        QTest::newRow("building") << true << QStringList{"empty text", "target", "state 1", "refresh"} << 1
                                  << QStringList{"No target connection", "Not debugging"};
        QTest::newRow("idle") << true << QStringList{"empty text", "target", "state 0", "refresh"} << 1
                              << QStringList{"No target connection", "Not debugging"};
        QTest::newRow("stopped, no target") << true << QStringList{"empty text", "state 3", "refresh"} << 1
                                            << QStringList{"No target connection", "No target connection"};
        QTest::newRow("start and execution") << true << QStringList{"empty text", "start", "switch", "execute"} << 0
                                             << QStringList{"No target connection", "Running...", "Running..."};
        QTest::newRow("connect while visible: replaced at once")
            << true << QStringList{"empty text", "show", "target", "state 3", "connect"} << 1
            << QStringList{"No target connection", "Not attached", "No locals"};
        QTest::newRow("disconnect while visible: replaced at once")
            << true << QStringList{"empty text", "show", "disconnect"} << 1
            << QStringList{"No target connection", "No connection", "No target connection"};
        QTest::newRow("connect while hidden") << true << QStringList{"empty text", "connect"} << 0
                                              << QStringList{"No target connection", "Not attached"};
        // The Call Stack and Threads windows ignore invalidation, not the
        // connection.
        QTest::newRow("connect, invalidate not followed")
            << false << QStringList{"show", "connect", "invalidate"} << 1 << QStringList();
    }
    void reactions()
    {
        QFETCH(bool, followInvalidate);
        QFETCH(QStringList, steps);
        QFETCH(int, updates);
        QFETCH(QStringList, texts);
        CountingDisplayWindow window(followInvalidate);
        for (const QString &step : steps)
            play(window, step);
        QCOMPARE(window.updates, updates);
        QCOMPARE(window.statusTexts, texts);
    }

    // A fill that throws ends in the main window's error text, not in the
    // event loop; the window counts as filled.
    void failingFillBecomesErrorText()
    {
        CountingDisplayWindow window;
        window.failingFill = true;
        window.show();
        Q_EMIT m_host->invalidateDisplayWindows();
        QCOMPARE(window.updates, 1);
        QCOMPARE(m_host->calls, QStringList{"showError target memory unreadable"});
        QVERIFY(window.isUpToDate());
    }

    void contextMenu_data()
    {
        QTest::addColumn<bool>("saveable");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("cannot save") << false << QStringList{"Own", "&Refresh"};
        QTest::newRow("can save") << true << QStringList{"Own", "&Refresh", "&Save To File", "&Export To Studio"};
    }
    void contextMenu()
    {
        QFETCH(bool, saveable);
        QFETCH(QStringList, entries);
        CountingDisplayWindow window;
        window.saveable = saveable;
        window.ownEntries = QStringList{QStringLiteral("Own")};
        QString menuName;
        QCOMPARE(contextMenuEntries(window, menuName), entries);
        QCOMPARE(menuName, QStringLiteral("display-popup"));
        // No entry has a shortcut, and opening the menu filled nothing.
        QCOMPARE(window.updates, 0);
    }

    // What lands in the file: every line followed by "\n", or nothing at
    // all; a failure is reported naming the file and leaves no temporary
    // file behind.
    void saveToPath_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<int>("boxes");
        QTest::newRow("empty list: empty file") << QStringList() << false << QByteArray() << 0;
        QTest::newRow("lines") << QStringList{"x = 1", "y = 2"} << false << QByteArray("x = 1\ny = 2\n") << 0;
        QTest::newRow("non-ASCII text as UTF-8") << QStringList{"s = \"gr\u00fc\u00df\""} << false
                                                 << QByteArray("s = \"gr\xc3\xbc\xc3\x9f\"\n") << 0;
        // A directory where the file should be: the replace question, then
        // the error.
        QTest::newRow("directory at the path") << QStringList{"x = 1"} << true << QByteArray() << 2;
    }
    void saveToPath()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, blocked);
        QFETCH(QByteArray, contents);
        QFETCH(int, boxes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("display.txt"));
        if (blocked)
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("display.txt")));
        CountingDisplayWindow window;
        window.saveable = true;
        window.lines = lines;
        DisplayBoxAnswers answers;
        QCOMPARE(window.saveToPath(path), !blocked);
        QCOMPARE(answers.boxes.size(), boxes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QStringLiteral("display.txt")});
        if (blocked) {
            QVERIFY2(answers.boxes.last().contains(path), qPrintable(answers.boxes.join(QLatin1Char('\n'))));
            return;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), contents);
    }

    // An existing file is replaced only when the user agrees.
    void replacingAsks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("display.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
        old.close();
        CountingDisplayWindow window;
        window.lines = QStringList{QStringLiteral("new")};
        {
            guitest::ModalAnswer declined(QMessageBox::No);
            QVERIFY(!window.saveToPath(path));
            QVERIFY(declined.answered());
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old\n"));
    }

    // Export opens an editor named from "File%1.txt" holding the lines;
    // nothing to export opens none.
    void exportToStudio_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("lines") << QStringList{"a", "b"} << QStringList{"newTextEditor File%1.txt"};
        QTest::newRow("nothing") << QStringList() << QStringList();
    }
    void exportToStudio()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, calls);
        CodeEdit editor;
        m_host->textEditor = &editor;
        CountingDisplayWindow window;
        window.lines = lines;
        window.exportToStudio();
        QCOMPARE(m_host->calls, calls);
        if (lines.isEmpty())
            return;
        QStringList shown;
        for (int i = 0; i < inspect(editor).buffer().lineCount(); ++i)
            shown << inspect(editor).buffer().lineText(i);
        QCOMPARE(shown, lines);
    }

    // The list printer gives the same lines to a text editor and to the
    // clipboard, where each line ends with "\n".
    void exportAndClipboardAgree()
    {
        ExportRecordingHost guiHostForExport;
        setGuiHost(&guiHostForExport);
        QTreeWidget tree;
        tree.setColumnCount(2);
        auto *top = new QTreeWidgetItem(&tree, QStringList{"s", "{...}"});
        new QTreeWidgetItem(top, QStringList{"a", "1"});
        new QTreeWidgetItem(&tree, QStringList{"count", "42"});
        ListViewPrinter printer;
        printer.setTreeWidget(&tree);
        printer.exportToTextEditor(QStringLiteral("Variables"));
        printer.copyToClipboard();
        setGuiHost(nullptr);
        QCOMPARE(guiHostForExport.title, QStringLiteral("Variables"));
        QStringList firstWords;
        for (const QString &line : std::as_const(guiHostForExport.exported))
            firstWords << line.simplified().section(QLatin1Char(' '), 0, 0);
        // Every row, children after their parent.
        QCOMPARE(firstWords, (QStringList{"s", "a", "count"}));
        const QString clipboard = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        QCOMPARE(clipboard, guiHostForExport.exported.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }
};

TESSARY_GUI_TEST_MAIN(TestDisplayWindow)
#include "tst_displaywindow.moc"
