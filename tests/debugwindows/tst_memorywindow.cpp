// The Memory window, offscreen, over a scripted debugger with memory
// spaces, ranges and a secured range: the fields typed with real keys, the
// size questions and the cap on a display, the invalid-address box, the
// status texts, moving below address 0, the refresh period, the context
// menu's enabled commands, an edited entry written and read back, loading
// a raw binary in every address order, the per-project states, and saving
// and loading the five file formats checked with srecord's tools.

#include "debugwindows/memorywindow.h"

#include "debugwindows/debugwindowset.h"
#include "icons/iconregistry.h"
#include "support/gui/guihost.h"
#include "target/hexloadfile.h"
#include "tests/debugwindows/memorytestdebugger.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/editor/editorsettings.h"
#include "tests/testrequire.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using memorytest::MemoryDebugger;

namespace {

// The world around a window: settings, both hosts and the debugger. A test's window is a local, so
// it is destroyed when the test returns, before cleanup() takes the fixture down. The window can
// therefore use these objects until its end.
struct Fixture
{
    editortest::TemporarySettings settings;
    WindowOnlyGuiHost gui;
    TestDebugWindowHost host;
    MemoryDebugger debugger;

    Fixture()
    {
        setGuiHost(&gui);
        // The debugger and the connected flag are in place before the host is registered, so a
        // window finds a complete host from its first call on.
        host.currentDebugger = &debugger;
        host.targetConnected = true;
        host.state = 3;
        setDebugWindowHost(&host);
        debugger.spaces = QStringList{QStringLiteral("RAM"), QStringLiteral("Flash")};
        // This block covers 0x1000 to 0x13FF. Its bytes are multiples of 7 cut to 8 bits, and as 7
        // is odd, 256 neighbouring bytes all differ. Data shifted by a few bytes would therefore
        // be noticed.
        QByteArray ram(0x400, '\0');
        for (int i = 0; i < ram.size(); ++i)
            ram[i] = char(i * 7);
        debugger.addBlock(QStringLiteral("RAM"), 0x1000, ram);
        // One MiB, enough to show 100000 bytes from its start within a single valid range.
        debugger.addBlock(QStringLiteral("Flash"), 0x20000000, QByteArray(0x100000, '\x5A'));
        // This block ends at 0xFFFFFFFF, the top of a 32-bit address space, for the tests that
        // wrap around address 0.
        debugger.addBlock(QStringLiteral("RAM"), 0xFFFFFF00, QByteArray(0x100, '\x11'));
        // The range is valid but secured, so its address is accepted and the failure comes from
        // reading it.
        debugger.addBlock(QStringLiteral("RAM"), 0x3000, QByteArray(0x100, '\0')).secured = true;
        // All zeros, so a typed digit gives a known value, and apart from the other blocks, so
        // edits there leave the reference bytes alone.
        debugger.addBlock(QStringLiteral("RAM"), 0x40000000, QByteArray(0x10000, '\0'));
        editortest::setSetting("Environment/Memory Window/Confirm Size", QStringLiteral("Yes"));
        // The queue is shared by the whole program, so answers or log entries left from elsewhere
        // would count in this test.
        MessageBoxAnswerQueue::clear();
    }
    ~Fixture()
    {
        MessageBoxAnswerQueue::clear();
        // The question is static and the tests' lambdas capture locals by reference. Those are
        // gone by now, so the function must not stay installed for the next test.
        MemoryWindow::setFileQuestion(nullptr);
        // The global pointers are cleared before the members they point to are destroyed.
        setDebugWindowHost(nullptr);
        setGuiHost(nullptr);
    }
};

// Returns null if the window was not exposed in time, which callers check first. The title can
// vary, while the window's name stays the one of the first Memory window, on which the dock site
// depends.
std::unique_ptr<MemoryWindow> shownWindow(const QString &title = QStringLiteral("Memory 1"))
{
    auto window = std::make_unique<MemoryWindow>(title, QIcon(), "Memory1Window", nullptr, "Memory1Window");
    window->resize(900, 320);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// Replaces the text of a field with typed keys and presses Return.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The texts of the next modal box, read and closed from a timer.
void answerNextBoxFromTimer(QStringList *texts)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The timer fires inside the box's own event loop. It notes the title first, then each label
    // that has a text, and closes the box, which lets the blocked caller go on.
    QObject::connect(timer, &QTimer::timeout, [timer, texts] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        *texts << box->windowTitle();
        for (const QLabel *label : box->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                *texts << label->text();
        box->close();
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

// Keeps the order of the calls, so last() is the newest read. An entry reads "dump", the space,
// the address, the number of bytes and the unit size: "dump RAM 0x1000 32 2" is 32 bytes in units
// of 2.
QStringList dumps(const MemoryDebugger &debugger)
{
    QStringList found;
    for (const QString &call : debugger.calls)
        if (call.startsWith(QLatin1String("dump ")))
            found << call;
    return found;
}

// QIcon has no comparison, so both icons are drawn at the same size and their pixels compared. An
// unknown name gives false and not a match of two empty images.
bool sameIcon(const QIcon &icon, const char *name)
{
    const QIcon *named = iconForName(QLatin1String(name));
    return named && icon.pixmap(16, 16).toImage() == named->pixmap(16, 16).toImage();
}

// An empty path reports a failed or short write. The file is closed when the function returns, so
// its content is complete for whoever opens the path next.
QString writeTemporary(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

} // namespace

// Every test function and data row gets a fixture of its own from init(), so changes to the
// scripted memory, the values or the settings end with it.
class MemoryWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    void toolBarFields()
    {
        // Not started yet: this test checks the window before any debugger has given it memory
        // spaces, so their bar is still hidden.
        auto window = shownWindow();
        QVERIFY(window);
        QCOMPARE(window->addressField()->objectName(), QStringLiteral("memory-address-line-edit:flat"));
        QCOMPARE(window->sizeField()->hintText(), QStringLiteral("Auto"));
        QCOMPARE(window->columnsField()->hintText(), QStringLiteral("Auto"));
        QCOMPARE(window->sizeField()->toolTip(), QStringLiteral("The number of bytes to view (optional)"));
        const int space = QFontMetrics(debugWindowFont()).horizontalAdvance(QLatin1Char(' '));
        // The width follows the font of the debug windows: eleven times the advance of a space,
        // not a fixed number of pixels.
        QCOMPARE(window->sizeField()->width(), 11 * space);
        QVERIFY(window->memorySpaceBar()->isHidden());
        // The validator takes 0 to 256 columns.
        typeInto(window->columnsField(), QStringLiteral("300"));
        QVERIFY(!window->columnsField()->hasAcceptableInput());
        // 0 is accepted and stands for automatic, so the field empties itself to show its hint
        // again, and the view works out a column count of its own.
        typeInto(window->columnsField(), QStringLiteral("0"));
        QVERIFY(window->columnsField()->text().isEmpty());
        QCOMPARE(window->view()->columns() > 0, true);
        // The starred site is given to the first window under "Debug" alone: the same window under
        // "Edit" and the second window under "Debug" both get the plain one.
        QCOMPARE(window->dockSite(QStringLiteral("Debug")), QStringLiteral("*DockBottom"));
        QCOMPARE(window->dockSite(QStringLiteral("Edit")), QStringLiteral("DockBottom"));
        auto second = std::make_unique<MemoryWindow>(QStringLiteral("Memory 2"), QIcon(), "Memory2Window", nullptr);
        QCOMPARE(second->dockSite(QStringLiteral("Debug")), QStringLiteral("DockBottom"));
    }

    void updateWithSpaceText()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        // The first start fills the memory spaces.
        QCOMPARE(window->memorySpaceBox()->count(), 2);
        QVERIFY(!window->memorySpaceBar()->isHidden());
        // The size is set beforehand and update() gets an empty one, which must leave the field as
        // it is.
        window->sizeField()->setText(QStringLiteral("32"));
        f->debugger.calls.clear();
        // A spare answer: if a box came up against expectation, it would take this answer and
        // leave a log entry instead of blocking the test. The empty log below thus proves that
        // nothing was asked.
        MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
        // The part after the colon names the memory space. It is taken off the address and
        // selected in the box, so the field shows the bare address.
        window->update(QStringLiteral("0x20000000:Flash"), QString());
        QCOMPARE(window->addressField()->text(), QStringLiteral("0x20000000"));
        QCOMPARE(window->memorySpaceBox()->currentText(), QStringLiteral("Flash"));
        QCOMPARE(window->sizeField()->text(), QStringLiteral("32"));
        // The whole list is compared, so changing address and space together must cause one read,
        // not one for each field.
        QCOMPARE(dumps(f->debugger), QStringList{"dump Flash 0x20000000 32 1"});
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        QCOMPARE(window->view()->count(), 32u);
    }

    void sizeQuestions()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        // The Flash block is large enough for the sizes below, so the size alone decides whether a
        // question comes.
        window->update(QStringLiteral("0x20000000:Flash"), QString());
        // 4096 is shown without a question (a spare answer would be logged).
        MessageBoxAnswerQueue::push({StudioMessageBox::No});
        typeInto(window->sizeField(), QStringLiteral("4096"));
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        QCOMPARE(window->byteCount(), 4096u);
        MessageBoxAnswerQueue::clear();
        // 4097 asks once per edit of the field.
        MessageBoxAnswerQueue::push({StudioMessageBox::Yes, StudioMessageBox::No});
        typeInto(window->sizeField(), QStringLiteral("4097"));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Excessive size in Memory 1"});
        QCOMPARE(window->byteCount(), 4097u);
        // The same size was confirmed just before, so evaluating again must not take the second
        // answer from the queue.
        window->evaluate();
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 1);
        // Declined: nothing changes and the question comes again.
        typeInto(window->sizeField(), QStringLiteral("5000"));
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 2);
        QCOMPARE(window->byteCount(), 4097u);
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioMessageBox::Yes});
        // Nothing was edited since the No, yet the question returns: an accepted size is
        // remembered, a declined one is not.
        window->evaluate();
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 1);
        QCOMPARE(window->byteCount(), 5000u);
        MessageBoxAnswerQueue::clear();
        // With the question switched off 100000 bytes show without one.
        editortest::setSetting("Environment/Memory Window/Confirm Size", QStringLiteral("No"));
        // Another spare answer. With No as the answer, an unexpected question would also leave the
        // old size in place and fail the check of the count.
        MessageBoxAnswerQueue::push({StudioMessageBox::No});
        typeInto(window->sizeField(), QStringLiteral("100000"));
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        QCOMPARE(window->byteCount(), 100000u);
        QCOMPARE(window->view()->count(), 100000u);
        MessageBoxAnswerQueue::clear();
        // 20 MiB is refused whatever the setting, and nothing is read.
        f->debugger.calls.clear();
        MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
        // 20971520 is 20 times 1048576, above the cap of 16 MiB. The box only informs here, so its
        // answer is Ok, and the 100000 bytes shown before remain.
        typeInto(window->sizeField(), QStringLiteral("20971520"));
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Excessive size in Memory 1"});
        QVERIFY(dumps(f->debugger).isEmpty());
        QCOMPARE(window->byteCount(), 100000u);
        // Also through update(address, count).
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
        // 0x1400000 is the same 20971520. This way in does not go through the typed size, so the
        // cap has to hold here as well.
        window->update(SymbolicDebuggerAddress(0x20000000), 0x1400000u);
        QCOMPARE(MessageBoxAnswerQueue::log().size(), 1);
        QVERIFY(dumps(f->debugger).isEmpty());
    }

    void updateWithCountAsksNothing()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        MessageBoxAnswerQueue::push({StudioMessageBox::No});
        // The numbers are written back into the fields as text, the size in decimal and the
        // address in hexadecimal. Evaluating those texts must give the same range, or the next
        // refresh would show something else.
        window->update(SymbolicDebuggerAddress(0x1000), 0x400u);
        QCOMPARE(window->sizeField()->text(), QStringLiteral("1024"));
        QCOMPARE(window->addressField()->text(), QStringLiteral("0x1000"));
        window->evaluate();
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        QCOMPARE(window->view()->count(), 1024u);
    }

    void invalidAddressKeepsTheContents()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        typeInto(window->addressField(), QStringLiteral("0x1000"));
        // The automatic size fills the view, so the count depends on the window's height. It is
        // noted here to compare it after the failed change.
        const uint32_t count = window->view()->count();
        QVERIFY(count > 0);
        QStringList texts;
        // The answer queue is empty, so a real box opens inside the next call. The timer has to be
        // running before that.
        answerNextBoxFromTimer(&texts);
        // 0x9000 lies in none of the fixture's blocks. The address is checked before anything is
        // taken over, so the start address, the count and the entries all stay as they were.
        typeInto(window->addressField(), QStringLiteral("0x9000"));
        QVERIFY(texts.contains(QStringLiteral("Memory 1 address error")));
        QVERIFY(texts.contains(QStringLiteral("Address 0x0000000000009000 not in a valid memory range")));
        QCOMPARE(window->startAddress(), quint64(0x1000));
        QCOMPARE(window->view()->count(), count);
        QCOMPARE(window->view()->startAddress(), quint64(0x1000));
    }

    void unknownSizeIsAutomatic()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        // The debugger has no value for this expression. A size that cannot be evaluated counts as
        // 0, which means automatic, and the view then fills its visible lines.
        window->update(QStringLiteral("0x1000"), QStringLiteral("sizeof(x)"));
        QCOMPARE(window->byteCount(), 0u);
        QCOMPARE(window->view()->count(), window->view()->visibleCapacity());
    }

    void securedMemoryShowsTheBadge()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        // Unlike an address outside all ranges, a secured one is taken over. The field shows it,
        // no entries are listed, and the view's status gives the reason instead of a box.
        window->update(QStringLiteral("0x3000"), QStringLiteral("16"));
        QCOMPARE(window->view()->statusText(), QStringLiteral("Memory secured or not readable"));
        QVERIFY(window->view()->statusIsError());
        QCOMPARE(window->view()->count(), 0u);
        QCOMPARE(window->addressField()->text(), QStringLiteral("0x3000"));
    }

    void updateDisplayTexts()
    {
        // The parent is declared first, so it outlives the set that was built on it.
        QWidget main;
        DebugWindowSet set(&main);
        auto *window = qobject_cast<MemoryWindow *>(set.window(QStringLiteral("Memory1Window")));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Memory 1"));
        QVERIFY(qobject_cast<MemoryWindow *>(set.window(QStringLiteral("Memory4Window"))));
        // The states are checked in the order in which they take precedence: not connected first,
        // then no address, then an address that cannot be read yet.
        f->host.targetConnected = false;
        window->updateDisplay();
        QCOMPARE(window->view()->statusText(), QStringLiteral("Target not connected"));
        QCOMPARE(window->view()->count(), 0u);
        // A window without a connected target does not count as active, so a locate command would
        // find none to use.
        QVERIFY(!set.activeMemoryWindow());
        f->host.targetConnected = true;
        window->updateDisplay();
        QCOMPARE(window->view()->statusText(), QStringLiteral("No address range selected"));
        QCOMPARE(set.activeMemoryWindow(), window);
        // Only the field's text is set and start() has not been called, so there is an address but
        // no stopped program to read from.
        window->addressField()->setText(QStringLiteral("0x1000"));
        window->updateDisplay();
        QCOMPARE(window->view()->statusText(), QStringLiteral("Program running"));
        // The editor's locate command reaches the active window.
        window->start(nullptr, QStringLiteral("Debug"));
        // The locate command turns the name into two expressions, one for the address and one for
        // the size. Both need a value here, and 0x1010 lies inside the first RAM block.
        f->debugger.values.insert(QStringLiteral("&counter"), 0x1010);
        f->debugger.values.insert(QStringLiteral("sizeof(counter)"), 4);
        f->host.calls.clear();
        // The call names no window. It finds the active one, fills its fields and has the host
        // bring it to the front, which is the single call logged below.
        QVERIFY(locateMemoryOfExpression(QStringLiteral("counter")));
        QCOMPARE(window->addressField()->text(), QStringLiteral("&counter"));
        QCOMPARE(window->sizeField()->text(), QStringLiteral("sizeof(counter)"));
        QCOMPARE(window->startAddress(), quint64(0x1010));
        QCOMPARE(f->host.calls, QStringList{"showWindow Memory1Window"});
    }

    void movingBelowAddressZero()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        window->update(QStringLiteral("0x1000"), QStringLiteral("16"));
        // Address 0 is in no range: the box, answered.
        MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
        window->update(SymbolicDebuggerAddress(0), 16u);
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Memory 1 address error"});
        // With a block at 0 the same call succeeds, so the earlier box came from the missing range
        // and not from the value 0.
        f->debugger.addBlock(QStringLiteral("RAM"), 0, QByteArray(0x100, '\0'));
        window->update(SymbolicDebuggerAddress(0), 16u);
        QCOMPARE(window->startAddress(), quint64(0));
        f->debugger.calls.clear();
        // 0 - 16 wraps in 32 bits to 0xFFFFFFF0. The 16 bytes from there end exactly at
        // 0xFFFFFFFF, inside the block at the top, so the read is valid.
        window->adjustAddress(-16);
        QCOMPARE(window->addressField()->text(), QStringLiteral("0xFFFFFFF0"));
        QCOMPARE(dumps(f->debugger), QStringList{"dump RAM 0xfffffff0 16 1"});
    }

    void refreshPeriods()
    {
        auto window = shownWindow();
        QVERIFY(window);
        QAction *everySecond = nullptr;
        // The entry is found by its text, so the test does not depend on its position in the menu.
        for (QAction *entry : window->refreshMenu()->actions())
            if (entry->text() == QLatin1String("Refresh Every Second"))
                everySecond = entry;
        QVERIFY(everySecond);
        QCOMPARE(window->refreshMenu()->actions().size(), 9);
        // Triggering the entry must keep four things in step: the timer, its interval, the
        // button's tip and icon, and the check mark in the menu.
        everySecond->trigger();
        QVERIFY(window->refreshTimer()->isActive());
        QCOMPARE(window->refreshTimer()->interval(), 1000);
        QVERIFY(!window->refreshTimer()->isSingleShot());
        QCOMPARE(window->refreshButton()->toolTip(), QStringLiteral("Refresh Every Second"));
        QVERIFY(sameIcon(window->refreshButton()->icon(), "AutoRefresh"));
        QVERIFY(everySecond->isChecked());
        // Period 0 means no automatic refresh. It stops the timer and undoes the check mark, the
        // tip and the icon together.
        window->setRefreshPeriod(0);
        QVERIFY(!window->refreshTimer()->isActive());
        QVERIFY(!everySecond->isChecked());
        QCOMPARE(window->refreshButton()->toolTip(), QStringLiteral("Refresh"));
        QVERIFY(sameIcon(window->refreshButton()->icon(), "Refresh"));
        // A delayed refresh fires once.
        window->delayedRefresh();
        QVERIFY(window->refreshTimer()->isSingleShot());
        QCOMPARE(window->refreshTimer()->interval(), 1000);
    }

    // An error of the debugger from the refresh timer ends as an error
    // text, never in the event loop.
    void timerErrorsAreCaught()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        // This read succeeds. The error is set only afterwards, so it can come up in the timer's
        // read and not in this call.
        window->update(QStringLiteral("0x1000"), QStringLiteral("16"));
        f->debugger.dumpError = QStringLiteral("link lost");
        f->host.calls.clear();
        // One millisecond makes the error come quickly. The period is set back to 0 at the end, so
        // no further read fails while the window goes away.
        window->setRefreshPeriod(1);
        QTRY_VERIFY(f->host.calls.contains(QStringLiteral("showError link lost")));
        window->setRefreshPeriod(0);
    }

    void contextMenuCommands_data()
    {
        // The third column has one character for each of the 16 file actions, in the order of
        // their indexes: + for enabled, - for disabled.
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("no target") << false << false << "----------------";
        // Indexes 6 to 10 are the five actions that depend on a selection. The rest need just the
        // connected target.
        QTest::newRow("target, no selection") << true << false << "++++++-----+++++";
        QTest::newRow("target and selection") << true << true << "++++++++++++++++";
    }
    void contextMenuCommands()
    {
        QFETCH(bool, connected);
        QFETCH(bool, selection);
        QFETCH(QString, enabled);
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        window->update(QStringLiteral("0x1000"), QStringLiteral("64"));
        if (selection)
            window->selectAll();
        // The flag changes only after the memory was shown. In the first row the window thus still
        // has entries, and the missing connection alone disables the actions.
        f->host.targetConnected = connected;
        // Showing the menu blocks until it is closed, so the closing is scheduled before the event
        // is sent.
        QTimer::singleShot(50, window->contextMenu(), &QMenu::close);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), window->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(window.get(), &event);
        QVERIFY(event.isAccepted());
        QString states;
        // The states are set up when the menu opens, so they are read after the event has been
        // handled.
        for (int i = 0; i < 16; ++i)
            states += window->fileAction(i)->isEnabled() ? QLatin1Char('+') : QLatin1Char('-');
        QCOMPARE(states, enabled);
        QStringList texts;
        for (QAction *entry : window->contextMenu()->actions())
            texts << (entry->isSeparator() ? QStringLiteral("|") : entry->text());
        // Separators are written as a bar. The text pins order, grouping and the marked shortcut
        // letters in a single comparison.
        QCOMPARE(texts.join(QLatin1Char(';')),
                 QStringLiteral("&Binary;&Octal;&Unsigned Decimal;&Signed Decimal;&Hexadecimal;|;&8 Bits;1&6 Bits;"
                                "&32 Bits;&64 Bits;|;View Data &and Text;View &Data Only;View &Text Only;|;"
                                "Access Memory By Display &Width;Add&ress Order;Auto &Evaluate;Auto &Refresh;|;"
                                "E&xport To Binary Editor;Sa&ve As;Save Se&lection As;&Load From;|;Select &All;&Copy"));
    }

    void groupActions()
    {
        auto window = shownWindow();
        QVERIFY(window);
        QStringList orders;
        // Text and stored number are joined, since the position in the group is not the value: the
        // third action carries 3 and the fourth carries 2.
        for (QAction *action : window->actionGroup(3)->actions())
            orders << action->iconText() + QLatin1Char('=') + action->data().toString();
        QCOMPARE(orders, (QStringList{"Addresses Increment From Address=0", "Addresses Decrement From Address=1",
                                      "Addresses Increment To Address=3", "Addresses Decrement To Address=2"}));
        QCOMPARE(window->groupButton(0)->toolTip(), QStringLiteral("Hexadecimal"));
        QVERIFY(sameIcon(window->groupButton(0)->icon(), "ViewBase16"));
        // Triggering an action has to change the view and the button's tip together, as the button
        // shows the current choice.
        window->actionGroup(0)->actions().at(3)->trigger();
        QCOMPARE(window->view()->viewType(), MemoryWindowView::SignedDecimal);
        QCOMPARE(window->groupButton(0)->toolTip(), QStringLiteral("Signed Decimal"));
        // A false argument changes nothing.
        window->viewBase2Toggled(false);
        QCOMPARE(window->view()->viewType(), MemoryWindowView::SignedDecimal);
        // The width keeps the line's bytes: 16 bytes become 4 words.
        window->columnsField()->setText(QStringLiteral("16"));
        window->actionGroup(1)->actions().at(2)->trigger();
        QCOMPARE(window->unitSize(), 4u);
        QCOMPARE(window->columnsField()->text(), QStringLiteral("4"));
        // Only a change of bit 0 of the order evaluates again.
        window->start(nullptr, QStringLiteral("Debug"));
        window->update(QStringLiteral("0x1000"), QStringLiteral("16"));
        f->debugger.calls.clear();
        // The order goes from 0 to 2. Bit 0 stays 0, so the address need not be evaluated again.
        window->viewToAddressDescendingToggled(true);
        QVERIFY(!f->debugger.calls.contains(QStringLiteral("evaluate 0x1000")));
        // From 2 to 3 bit 0 changes, which brings the evaluation. The address now names the last
        // unit of the range: 16 bytes in units of 4 start at 0x1000 + 4 - 16 = 0xFF4 and end with
        // the unit at 0x1000.
        window->viewToAddressAscendingToggled(true);
        QVERIFY(f->debugger.calls.contains(QStringLiteral("evaluate 0x1000")));
        QCOMPARE(dumps(f->debugger).last(), QStringLiteral("dump RAM 0xff4 16 4"));
    }

    // The view shows what the target holds after a write: the value read
    // back, the old one where the write was refused, and no value at all
    // (an unreadable entry) where the read-back gave nothing, never the
    // value typed; the windows showing the target are then read again.
    void editedEntryIsReadBack_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("readBackFails");
        // What the entry shows after the write: a value, or none (unreadable).
        QTest::addColumn<bool>("readable");
        QTest::addColumn<quint64>("shown");
        // Typing F on 0x00 writes 0xF0. Bit 7 is stuck low, so the target holds 0x70, which
        // differs from both the old and the typed value.
        QTest::newRow("written, a bit stuck") << false << false << true << quint64(0x70);
        // A refused write leaves 0x00 in the memory, and reading it back still works.
        QTest::newRow("refused, read back") << true << false << true << quint64(0x00);
        QTest::newRow("written, not read back") << false << true << false << quint64(0);
        // Without a read-back the entry is unreadable whether or not the write went through, since
        // the window cannot know what the target holds.
        QTest::newRow("refused, not read back") << true << true << false << quint64(0);
    }
    void editedEntryIsReadBack()
    {
        QFETCH(bool, refused);
        QFETCH(bool, readBackFails);
        QFETCH(bool, readable);
        QFETCH(quint64, shown);
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        window->update(QStringLiteral("0x40000000"), QStringLiteral("16"));
        // The mask is set after the first display, so the entry starts as a plain readable 0x00.
        f->debugger.blockAt(QStringLiteral("RAM"), 0x40000000)->stuckLow = 0x80;
        f->debugger.writesRefused = refused;
        f->debugger.readBackFails = readBackFails;
        f->debugger.calls.clear();
        window->view()->setFocus();
        QTest::keyClick(window->view(), Qt::Key_F);
        // One key makes exactly this pair: the write of the whole unit, then a read of that unit
        // alone and not of the whole range.
        QCOMPARE(f->debugger.calls.value(0), QStringLiteral("write RAM 0x40000000 0xf0 1"));
        QCOMPARE(f->debugger.calls.value(1), QStringLiteral("dump RAM 0x40000000 1 1"));
        const MemoryEntry &entry = window->view()->entries().entry(0);
        QCOMPARE(entry.readable(), readable);
        if (readable)
            QCOMPARE(entry.value, shown);
        // The windows that show the target read it again.
        QTRY_VERIFY(f->host.calls.contains(QStringLiteral("setCurrentFrame -1")));
        // No key builds on digits the target did not take.
        f->debugger.calls.clear();
        QTest::keyClick(window->view(), Qt::Key_1);
        // A readable entry takes the next digit, which gives a write and a read-back, two calls.
        // An unreadable one ignores the key and calls nothing.
        QCOMPARE(f->debugger.calls.size(), readable ? 2 : 0);
    }

    // The view lists, reads and writes addresses as wide as the debugger
    // gives them: the 32-bit board's wrap at 4 GiB, a 64-bit program's
    // stack lies above it and is written where it was read.
    void addressesOfTheDebuggersWidth_data()
    {
        QTest::addColumn<int>("digits");
        QTest::addColumn<quint64>("start");
        QTest::addColumn<quint64>("lastListed");
        // The last of 16 entries is at 0xFFFFFFF8 + 15 = 0x100000007, which in 32 bits is 0x7.
        QTest::newRow("board, 32 bits") << 8 << quint64(0xFFFFFFF8) << quint64(0x7);
        // In 64 bits nothing wraps: 0x7FFFFFFFE0B8 + 15 = 0x7FFFFFFFE0C7. Cut to 32 bits, this
        // address would lose its upper digits.
        QTest::newRow("host program, 64 bits") << 16 << quint64(0x7FFFFFFFE0B8) << quint64(0x7FFFFFFFE0C7);
    }
    void addressesOfTheDebuggersWidth()
    {
        QFETCH(int, digits);
        QFETCH(quint64, start);
        QFETCH(quint64, lastListed);
        // 8 digits stand for 32 bits and 16 for 64. The width is set before the window starts, as
        // the window takes it from the debugger.
        f->debugger.addressDigits = digits;
        // The board's top of memory is the fixture's block of 0x11 bytes.
        if (!f->debugger.blockAt(QStringLiteral("RAM"), start))
            f->debugger.addBlock(QStringLiteral("RAM"), start, QByteArray(16, '\x11'));
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        window->update(QStringLiteral("0x%1").arg(start, 0, 16), QStringLiteral("16"));
        MemoryWindowView *view = window->view();
        QCOMPARE(view->entries().addressDigits(), uint32_t(digits));
        QCOMPARE(view->addressOfIndex(0), start);
        QCOMPARE(view->addressOfIndex(15), lastListed);
        // 0 and 7 typed on the first byte (0x11): each written at its address.
        f->debugger.calls.clear();
        view->setFocus();
        QCOMPARE(view->cursorIndex(), 0u);
        // The first key replaces the high digit of 0x11 and gives 0x01, the second the low one and
        // gives 0x07. The list below is compared in full, so each key makes one write and one
        // read-back at the full address.
        QTest::keyClick(view, Qt::Key_0);
        QTest::keyClick(view, Qt::Key_7);
        const QString at = QStringLiteral("0x%1").arg(start, 0, 16);
        QCOMPARE(f->debugger.calls,
                 (QStringList{QStringLiteral("write RAM %1 0x1 1").arg(at), QStringLiteral("dump RAM %1 1 1").arg(at),
                              QStringLiteral("write RAM %1 0x7 1").arg(at), QStringLiteral("dump RAM %1 1 1").arg(at)}));
        QCOMPARE(view->entries().entry(0).value, 7u);
        // The target's own bytes are checked as well, since the view could show 7 while the write
        // went to another address.
        QCOMPARE(f->debugger.bytesAt(QStringLiteral("RAM"), start, 1), QByteArray("\x07"));
    }

    void rawLoadWritesFromTheStartAddress_data()
    {
        QTest::addColumn<int>("order");
        for (int order = 0; order < 4; ++order)
            QTest::newRow(qPrintable(QStringLiteral("order %1").arg(order))) << order;
    }
    void rawLoadWritesFromTheStartAddress()
    {
        QFETCH(int, order);
        QTemporaryDir directory;
        // The bytes contain no zero, so the literal converts to exactly four bytes. An embedded
        // zero would end it early.
        const QString path = writeTemporary(directory.filePath(QStringLiteral("image.bin")), "\x01\x02\x03\x04");
        QVERIFY(!path.isEmpty());
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        // The group lists order 3 before order 2, so these two are swapped to get from the order's
        // number to its position.
        window->actionGroup(3)->actions().at(order == 2 ? 3 : order == 3 ? 2 : order)->trigger();
        window->update(QStringLiteral("0x1100"), QStringLiteral("16"));
        // Only a question for opening a .bin file gets the path. Any other gets an empty answer,
        // which cancels, and the check of the first call would then fail.
        MemoryWindow::setFileQuestion([&](QWidget *, bool save, const QString &filter) {
            return !save && filter == QLatin1String("*.bin") ? path : QString();
        });
        f->debugger.calls.clear();
        window->loadFromBinary();
        // The load starts at 0x1100 in all four orders, also where that address is the end of the
        // displayed range. The file's bytes go upwards from there in every case.
        QCOMPARE(f->debugger.calls.value(0), QStringLiteral("writeMemory RAM 0x1100 4"));
        QCOMPARE(f->debugger.bytesAt(QStringLiteral("RAM"), 0x1100, 4), QByteArray("\x01\x02\x03\x04"));
    }

    void statesPerProject()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("A"));
        window->update(QStringLiteral("0x1000"), QStringLiteral("16"));
        window->columnsField()->setText(QStringLiteral("8"));
        window->viewBase8Toggled(true);
        window->setRefreshPeriod(2000);
        // A new project keeps the fields.
        window->switched(nullptr, QStringLiteral("B"));
        QCOMPARE(window->addressField()->text(), QStringLiteral("0x1000"));
        QCOMPARE(window->view()->viewType(), MemoryWindowView::Octal);
        // Most settings are changed under B, so that finding the values of A afterwards proves a
        // restore and not just unchanged fields.
        window->addressField()->setText(QStringLiteral("0x20000000"));
        window->sizeField()->setText(QStringLiteral("64"));
        window->viewBase16Toggled(true);
        window->setRefreshPeriod(0);
        // Back to the first: its fields and display settings return.
        window->switched(nullptr, QStringLiteral("A"));
        QCOMPARE(window->addressField()->text(), QStringLiteral("0x1000"));
        QCOMPARE(window->sizeField()->text(), QStringLiteral("16"));
        QCOMPARE(window->columnsField()->text(), QStringLiteral("8"));
        QCOMPARE(window->view()->viewType(), MemoryWindowView::Octal);
        QCOMPARE(window->refreshPeriod(), 2000);
        // A debug session for a project seen before restores it at start.
        window->resetSessionState();
        QVERIFY(window->states().isEmpty());
    }

    void sessionRoundTrip()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("A"));
        window->addressField()->setText(QStringLiteral("&buffer"));
        // The first state is stored here with the address &buffer and the default view mode. What
        // follows belongs to B.
        window->switched(nullptr, QStringLiteral("B"));
        window->addressField()->setText(QStringLiteral("0x2000"));
        window->viewDataOnlyToggled(true);
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("Memory1Window"));
        document.appendChild(element);
        // Saving includes the current project, whose state has not been stored by a switch yet.
        // That gives two elements, and B, the current one, is the last.
        window->saveSessionState(document, element, QString());
        QCOMPARE(element.childNodes().size(), 2);
        QCOMPARE(element.lastChildElement().attribute(QStringLiteral("addressText")), QStringLiteral("0x2000"));
        QCOMPARE(element.lastChildElement().attribute(QStringLiteral("viewMode")), QStringLiteral("1"));
        // The saved element is edited to name a space other than the first, so the check at the
        // end cannot pass by the default choice.
        element.firstChildElement().setAttribute(QStringLiteral("addressSpace"), QStringLiteral("Flash"));
        auto restored = shownWindow();
        QVERIFY(restored);
        restored->restoreSessionState(document, element, QString());
        QCOMPARE(restored->states().states().size(), size_t(2));
        // After the restore the window shows the first saved state, the one of A. Its view mode is
        // still the default, as the data-only mode was set under B.
        QCOMPARE(restored->addressField()->text(), QStringLiteral("&buffer"));
        QCOMPARE(restored->view()->viewMode(), MemoryWindowView::DataAndText);
        // The session's project starts again: its space is filled and chosen.
        restored->start(nullptr, QStringLiteral("A"));
        QCOMPARE(restored->memorySpaceBox()->count(), 2);
        QCOMPARE(restored->memorySpace(), QStringLiteral("Flash"));
    }

    void locate()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        editortest::setSetting("Environment/Memory Window/Locate Sets Size", QStringLiteral("Yes"));
        editortest::setSetting("Environment/Memory Window/Locate Sets Entry Width", QStringLiteral("Yes"));
        f->debugger.values.insert(QStringLiteral("&table"), 0x1000);
        f->debugger.values.insert(QStringLiteral("sizeof(table)"), 32);
        // The declared type has two dimensions, so the element is reached with one [0] for each.
        // Its size of 2 becomes the unit size, and 4 times 4 elements of 2 bytes make the 32 of
        // the whole table.
        f->debugger.values.insert(QStringLiteral("sizeof(table[0][0])"), 2);
        window->locate(QStringLiteral("table"), QStringLiteral("short [4][4]"), QStringLiteral("{...}"));
        QCOMPARE(window->addressField()->text(), QStringLiteral("&table"));
        QCOMPARE(window->sizeField()->text(), QStringLiteral("sizeof(table)"));
        QCOMPARE(window->unitSize(), 2u);
        // Size and width are both applied before the read, so the last dump has 32 bytes in units
        // of 2.
        QCOMPARE(dumps(f->debugger).last(), QStringLiteral("dump RAM 0x1000 32 2"));
    }

    // The five formats saved from a range at 0x1000, checked with srecord's
    // tools (the listing read back by the hex-listing reader), and files
    // made by srec_cat loaded back.
    void savesAndLoadsAgainstSrecord()
    {
        const QString compare = testrequire::requireProgram(QStringLiteral("srec_cmp"), QStringLiteral("srecord"));
        const QString make = testrequire::requireProgram(QStringLiteral("srec_cat"), QStringLiteral("srecord"));
        // An empty path ends the test here, as both tools are needed below.
        if (compare.isEmpty() || make.isEmpty())
            return;
        QTemporaryDir directory;
        // The bytes are copied before anything is saved or cleared, so they stay the reference for
        // all formats. 300 bytes do not fit into a single record and are no multiple of 16, so the
        // last record is a short one.
        const QByteArray reference = f->debugger.bytesAt(QStringLiteral("RAM"), 0x1000, 300);
        const QString referencePath = writeTemporary(directory.filePath(QStringLiteral("ref.bin")), reference);
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        window->update(SymbolicDebuggerAddress(0x1000), 300u);
        // A format is described by its two member functions and the tools' option for it. A null
        // option marks the listing, which is read back by the project's own reader instead.
        struct Format
        {
            const char *extension;
            void (MemoryWindow::*save)();
            void (MemoryWindow::*load)();
            const char *srecordFormat;
        };
        const Format formats[] = {
            {"bin", &MemoryWindow::saveToBinary, &MemoryWindow::loadFromBinary, "-binary"},
            {"srec", &MemoryWindow::saveToSRecord, &MemoryWindow::loadFromSRecord, "-motorola"},
            {"hex", &MemoryWindow::saveToIntelHex, &MemoryWindow::loadFromIntelHex, "-intel"},
            {"txt", &MemoryWindow::saveToTIHex, &MemoryWindow::loadFromTIHex, "-ti-txt"},
            {"lst", &MemoryWindow::saveToHex, &MemoryWindow::loadFromHex, nullptr},
        };
        for (const Format &format : formats) {
            const QString extension = QLatin1String(format.extension);
            // Typed without an extension: the format's is appended.
            const QString typed = directory.filePath(QStringLiteral("saved-") + extension);
            // The lambda refers to a local of this pass. Each pass sets new ones before it saves
            // or loads, so an old reference is not used.
            MemoryWindow::setFileQuestion([&](QWidget *, bool, const QString &) { return typed; });
            (window.get()->*format.save)();
            const QString saved = typed + QLatin1Char('.') + extension;
            QVERIFY2(QFileInfo::exists(saved), qPrintable(saved));
            if (extension == QLatin1String("bin")) {
                QFile file(saved);
                QVERIFY(file.open(QIODevice::ReadOnly));
                // The raw file has no addresses and no padding, so it must equal the reference
                // byte for byte.
                QCOMPARE(file.readAll(), reference);
            } else if (format.srecordFormat) {
                QProcess process;
                // The reference is a raw file that starts at 0, so it is moved by 0x1000 to match
                // the addresses in the saved file. Exit code 0 then means the same bytes at the
                // same addresses.
                process.start(compare, {saved, QLatin1String(format.srecordFormat), referencePath,
                                        QStringLiteral("-binary"), QStringLiteral("-offset"), QStringLiteral("0x1000")});
                QVERIFY(process.waitForFinished(30000));
                QVERIFY2(process.exitCode() == 0, qPrintable(extension + QLatin1Char(' ') +
                                                             QString::fromLocal8Bit(process.readAllStandardError())));
            } else {
                HexLoadFile listing(saved);
                LoadFileSections &sections = listing.sections();
                QByteArray read;
                // The reader may split the data into several sections. The first must start at
                // 0x1000, and joined in their order they must give the reference.
                for (int i = 0; i < sections.count(); ++i) {
                    if (i == 0)
                        QCOMPARE(sections.at(i).address(), quint64(0x1000));
                    read.append(reinterpret_cast<const char *>(sections.at(i).data(false)),
                                qsizetype(sections.at(i).size()));
                }
                QCOMPARE(read, reference);
            }
            // srec_cat's file (or the saved listing) loaded into cleared
            // memory gives the same bytes.
            QString loadPath = saved;
            // For the three formats with records the load gets a file made by srec_cat, so an
            // error shared by saving and loading cannot cancel itself out. The raw file and the
            // listing load what was saved above.
            if (format.srecordFormat && extension != QLatin1String("bin")) {
                loadPath = directory.filePath(QStringLiteral("made.") + extension);
                QProcess process;
                process.start(make, {referencePath, QStringLiteral("-binary"), QStringLiteral("-offset"),
                                     QStringLiteral("0x1000"), QStringLiteral("-o"), loadPath,
                                     QLatin1String(format.srecordFormat)});
                QVERIFY(process.waitForFinished(30000));
                QCOMPARE(process.exitCode(), 0);
            }
            // The memory is cleared so that the bytes can only come from the load, and the next
            // line makes sure that clearing made a difference. A successful load also puts the
            // reference back for the next pass.
            f->debugger.blockAt(QStringLiteral("RAM"), 0x1000)->bytes.fill('\0');
            QVERIFY(f->debugger.bytesAt(QStringLiteral("RAM"), 0x1000, 300) != reference);
            MemoryWindow::setFileQuestion([&](QWidget *, bool save, const QString &) { return save ? QString() : loadPath; });
            (window.get()->*format.load)();
            QCOMPARE(f->debugger.bytesAt(QStringLiteral("RAM"), 0x1000, 300), reference);
        }
    }

    void failedSavesLeaveNothing()
    {
        QTemporaryDir directory;
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        window->update(SymbolicDebuggerAddress(0x1000), 64u);
        // A directory at the path: reported, and no file or temporary left.
        const QString blocked = directory.filePath(QStringLiteral("blocked.srec"));
        QVERIFY(QDir().mkdir(blocked));
        MemoryWindow::setFileQuestion([&](QWidget *, bool, const QString &) { return blocked; });
        for (void (MemoryWindow::*save)() : {&MemoryWindow::saveToSRecord, &MemoryWindow::saveToBinary}) {
            MessageBoxAnswerQueue::clear();
            // Each pass needs its own answer, since the box of the pass before has used one up.
            MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
            (window.get()->*save)();
            QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Save failed"});
            // The listing shows the directory alone, so a save that writes to a temporary name
            // first has removed it again after failing.
            QCOMPARE(QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList{"blocked.srec"});
            QVERIFY(QFileInfo(blocked).isDir());
        }
        // A cancelled dialog does nothing, and asks nothing.
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
        // An empty path is the answer of a cancelled dialog. The spare answer pushed before would
        // show up in the log if a box came all the same.
        MemoryWindow::setFileQuestion([](QWidget *, bool, const QString &) { return QString(); });
        window->saveToBinary();
        window->loadFromIntelHex();
        QVERIFY(MessageBoxAnswerQueue::log().isEmpty());
        // The one entry left is the blocking directory from above.
        QCOMPARE(QDir(directory.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
        // A read the target cannot complete writes no file.
        window->update(SymbolicDebuggerAddress(0x13F0), 64u);
        const QString partial = directory.filePath(QStringLiteral("partial.bin"));
        MemoryWindow::setFileQuestion([&](QWidget *, bool, const QString &) { return partial; });
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
        window->saveToBinary();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Save failed"});
        QVERIFY(!QFileInfo::exists(partial));
        // An unreadable load file is reported and writes nothing.
        const QString damaged = writeTemporary(directory.filePath(QStringLiteral("damaged.srec")), "S1zz\n");
        MemoryWindow::setFileQuestion([&](QWidget *, bool, const QString &) { return damaged; });
        MessageBoxAnswerQueue::clear();
        MessageBoxAnswerQueue::push({StudioMessageBox::Ok});
        f->debugger.calls.clear();
        window->loadFromSRecord();
        QCOMPARE(MessageBoxAnswerQueue::log(), QStringList{"Load failed"});
        // The other calls may still occur, so the list is searched and not expected to be empty. A
        // write before the file was read in full would leave the target half loaded.
        for (const QString &call : f->debugger.calls)
            QVERIFY2(!call.startsWith(QLatin1String("writeMemory")), qPrintable(call));
    }

    void exportAndCopy()
    {
        auto window = shownWindow();
        QVERIFY(window);
        window->start(nullptr, QStringLiteral("Debug"));
        // 48 bytes are the whole range shown. Without a selection the export takes all of them,
        // and the host's single call names that size.
        window->update(SymbolicDebuggerAddress(0x1000), 48u);
        f->host.calls.clear();
        window->exportToBinary();
        QCOMPARE(f->host.calls, QStringList{"newBinaryDocument 48"});
    }
};

// The macro supplies main() with an application object for the widgets. The class with Q_OBJECT is
// declared in this source file, so its generated code has to be included below, after the class.
QTEST_MAIN(MemoryWindowTest)
#include "tst_memorywindow.moc"
