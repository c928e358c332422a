// The Watch windows: expressions typed into the blank row with real key
// and mouse events, duplicates refused, the update period and the timer's
// conditions, watches following inserted and deleted lines, adding from the
// editor, the definitions kept when debugging stops, and the session
// element (relative file names, defaults, skipped entries, one element per
// window).

#include "tests/debugwindows/variableviewtest.h"

#include "debugwindows/debugwindowset.h"
#include "debugwindows/model/watchsession.h"
#include "debugwindows/quickwatchdialog.h"
#include "debugwindows/variablewindowhooks.h"
#include "support/hexception.h"
#include "debugwindows/watchwindow.h"
#include "tests/guitest.h"
#include "widgets/inputs/studiocombobox.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace variableviewtest;

namespace {

// The script adds one row whose name and expression are the same text, so the expression looked up
// in the debugger and the row it yields match. Type and address text are fixed because these tests
// compare names and values only.
Script intValue(const QString &name, qint64 value)
{
    // The captures are copies because the script is stored in the debugger's expressions and run
    // at later updates, after the caller's variable may be gone, such as the loop's name in
    // linesMoveAndDropWatches.
    return [=](VariableListBuilder *builder) {
        builder->addValue(name, name, DebugValue(value, 4), QStringLiteral("int"), QStringLiteral("0x2000"));
    };
}

// The point is in viewport coordinates, as the clicks go to the view's viewport: 10 pixels into
// column 0, halfway down the row. The row has to be laid out for its rectangle to be meaningful.
QPoint nameCell(const QTreeWidget &view, QTreeWidgetItem *item)
{
    return QPoint(view.header()->sectionViewportPosition(0) + 10, view.visualItemRect(item).center().y());
}

// The rows' name and value texts, blank row included.
QStringList watchTexts(const QTreeWidget &view)
{
    // The blank row comes out as a bare "=", so an expected list ending in "=" also checks that
    // the blank row exists and is last.
    QStringList rows;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        rows << view.topLevelItem(i)->text(0) + QLatin1Char('=') + view.topLevelItem(i)->text(1);
    return rows;
}

// The window's session element written into a fresh document.
QDomElement savedElement(WatchWindow &window, QDomDocument &document, const QString &directory)
{
    // The tag is fixed whichever window is saved. Reading does not depend on it, as the reading
    // tests below use a plain "w" element.
    QDomElement element = document.createElement(QStringLiteral("Watch1Window"));
    document.appendChild(element);
    // A QDomElement is a handle to a shared node, so what the window adds to its reference is also
    // seen through the copy returned here.
    window.saveSessionState(document, element, directory);
    return element;
}

QDomElement elementOf(QDomDocument &document, const QString &xml)
{
    // setContent replaces what the document held, so one document can serve several elements in
    // turn, as in unknownUpdateTextRenamesTheEntry.
    document.setContent(xml);
    return document.documentElement();
}

// An element as "tag a=1 b=2 ...", attributes in name order, then its
// children.
QString canonical(const QDomElement &element)
{
    // QDom keeps attributes in no dependable order, so they are collected and sorted to make the
    // text comparable. An element with b=2 and a=1 gives "tag[a=1 b=2]".
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QLatin1Char('=') + map.item(i).nodeValue();
    attributes.sort();
    QString text = element.tagName() + QLatin1Char('[') + attributes.join(QLatin1Char(' ')) + QLatin1Char(']');
    // Children stay in document order, since the order of the watches is part of what is checked.
    // Each is wrapped in parentheses, and text nodes are passed over.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        text += QLatin1Char('(') + canonical(child) + QLatin1Char(')');
    return text;
}

} // namespace

// The tests share the fixture's host and scripted debugger and change them in place: a new script
// in expressions is a new value at the target, a host signal is an event of the main window.
// Windows are locals of a test, so they are gone before cleanup() takes the fixture away.
class TestWatchWindow : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test, so lists such as host.calls start empty and can be compared whole.
    std::unique_ptr<Fixture> f;

    // The window gets no parent, so the returned pointer is its sole owner.
    std::unique_ptr<WatchWindow> makeWindow(const char *name = "Watch1Window", const char *title = "Watch 1")
    {
        return std::make_unique<WatchWindow>(QLatin1String(title), QIcon(), name, nullptr);
    }

    // Types the text into the blank row with a click, key clicks and Return.
    void typeIntoBlankRow(WatchWindow &window, const QString &text)
    {
        // The checks in this helper leave the helper alone when they fail; the calling test
        // carries on with its next line.
        VariableView *view = window.view();
        QTreeWidgetItem *blank = view->topLevelItem(view->topLevelItemCount() - 1);
        QVERIFY(blank->text(0).isEmpty());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, nameCell(*view, blank));
        QLineEdit *editor = nullptr;
        // The cell editor is found as a child of the viewport. The search is repeated because the
        // editor need not exist as soon as the click returns, and the assignment inside the
        // condition keeps the last result.
        QTRY_VERIFY((editor = view->viewport()->findChild<QLineEdit *>()) != nullptr);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Waits for the edit to be over, so that the caller does not look at the rows, or click
        // another one, with the editor still open.
        QTRY_VERIFY(!view->isEditing());
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<Fixture>();
        // State 3 is the stopped state, in which an added watch is evaluated at once. Tests that
        // need a running target set 2 themselves.
        f->host.state = 3;
        f->debugger.expressions.insert(QStringLiteral("x"), intValue(QStringLiteral("x"), 5));
        f->debugger.expressions.insert(QStringLiteral("y"), intValue(QStringLiteral("y"), 6));
        // The expected texts such as "x=5" are decimal, and the format number 10 checked in
        // addingWatches comes from this setting too.
        editortest::setSetting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
    }
    void cleanup()
    {
        // The current window is static state of the class, not of the fixture.
        // hooksReachTheWindows counts on starting with none, since that is what sends its first
        // watch to Watch 1.
        WatchWindow::setCurrentWatchWindow(nullptr);
        f.reset();
    }

    void typedExpressionIsEvaluated()
    {
        auto window = makeWindow();
        window->resize(500, 300);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The spaces around the name are dropped from both the shown name and the expression, as
        // the next two checks show. Spaces inside an expression are kept in the row, see "a  +  b"
        // below.
        typeIntoBlankRow(*window, QStringLiteral("  x "));
        QTRY_COMPARE(watchTexts(*window->view()), (QStringList{"x=5", "="}));
        QCOMPARE(row(*window->view(), 0)->expression, QStringLiteral("x"));
        // The duplicate is refused with the simplified text, and the
        // blank row gets its text back.
        window->addWatch(QStringLiteral("a  +  b"));
        typeIntoBlankRow(*window, QStringLiteral("a  +  b"));
        QTRY_VERIFY(f->host.calls.contains(QStringLiteral("showError 'a + b' already watched")));
        // Still three rows: the refused text made no row of its own, and the last row is blank
        // again.
        QCOMPARE(topLevelNames(*window->view()), (QStringList{"x", "a  +  b", ""}));
        // Renaming a watch evaluates the new expression in its row, where
        // the watch was set.
        VariableView *view = window->view();
        // File and line are set by hand to values a newly typed watch would not have by chance, so
        // the checks after the renaming can tell a kept place from a new one.
        row(*view, 0)->contextFile = Path(QStringLiteral("/p/a.c"));
        row(*view, 0)->contextLine = 4;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, nameCell(*view, view->topLevelItem(0)));
        QLineEdit *editor = nullptr;
        QTRY_VERIFY((editor = view->viewport()->findChild<QLineEdit *>()) != nullptr);
        // With the old text selected, the typed "y" replaces "x" instead of being joined to it.
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("y"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(watchTexts(*view).first(), QStringLiteral("y=6"));
        // The rows are y, "a  +  b" and the blank one, so the renamed watch took over its row and
        // none was added.
        QCOMPARE(view->topLevelItemCount(), 3);
        QCOMPARE(row(*view, 0)->contextFile, Path(QStringLiteral("/p/a.c")));
        QCOMPARE(row(*view, 0)->contextLine, 4);
        // Emptying a row deletes it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, nameCell(*view, view->topLevelItem(0)));
        QTRY_VERIFY((editor = view->viewport()->findChild<QLineEdit *>()) != nullptr);
        editor->selectAll();
        // Delete clears the selected text and Return commits the empty name, which removes row 0.
        // Two rows remain.
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(topLevelNames(*view), (QStringList{"a  +  b", ""}));
    }

    // The update entries, chosen with the keyboard: "Never" stops the timer,
    // the last entry runs it every five seconds; debugging's start takes
    // the entry shown.
    void updatePeriod()
    {
        auto window = makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        StudioComboBox *combo = window->updateCombo();
        QCOMPARE(combo->objectName(), QStringLiteral("watch-window-update-frequency-combo:flat"));
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        // The order matters beyond this list, as tests pick entries by index: 1 is "Twice a
        // Second", 2 "Each Second", 3 "Two Seconds" and 6 "Five Seconds".
        QCOMPARE(entries, (QStringList{"Never", "Twice a Second", "Each Second", "Two Seconds", "Three Seconds",
                                       "Four Seconds", "Five Seconds"}));
        QTimer *timer = window->updateTimer();
        QCOMPARE(timer->objectName(), QStringLiteral("watch-window-update-timer"));
        QVERIFY(!timer->isActive());
        // An entry chosen with the keyboard takes effect at once, without debugging having
        // started. End goes to the last entry, giving 5000 ms, and Up from there to "Four
        // Seconds", giving 4000 ms.
        QTest::keyClick(combo, Qt::Key_End);
        QCOMPARE(combo->currentText(), QStringLiteral("Five Seconds"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 5000);
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(timer->interval(), 4000);
        QTest::keyClick(combo, Qt::Key_Home);
        QVERIFY(!timer->isActive());
        // The entry is set from code here, and the timer is checked after the start signal, which
        // has to take over the entry shown: index 1 is 500 ms.
        combo->setCurrentIndex(1);
        Q_EMIT f->host.startingDebugger(nullptr, QString());
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 500);
        // Stopping ends the timer although the combo box has not been put back to "Never".
        Q_EMIT f->host.stoppingDebugger();
        QVERIFY(!timer->isActive());
    }

    // A timer tick evaluates the watches without a frame only while the
    // target runs, the window is visible, the target is not busy and no row
    // is being edited.
    void timerRefreshConditions_data()
    {
        // State 2 is running and 3 is stopped, as in the host's state.
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("refreshed");

        // Every later row differs from this one in a single condition, so a failing row points to
        // the condition that was not respected.
        QTest::newRow("running") << 2 << false << true << false << true;
        QTest::newRow("stopped") << 3 << false << true << false << false;
        QTest::newRow("busy") << 2 << true << true << false << false;
        QTest::newRow("hidden") << 2 << false << false << false << false;
        QTest::newRow("row being edited") << 2 << false << true << true << false;
    }
    void timerRefreshConditions()
    {
        QFETCH(int, state);
        QFETCH(bool, busy);
        QFETCH(bool, visible);
        QFETCH(bool, editing);
        QFETCH(bool, refreshed);
        auto window = makeWindow();
        window->addWatch(QStringLiteral("x"));
        // The watch gets 5 while the target is stopped. The script is then changed to 8 without an
        // update, so the text left at the end tells whether the tick evaluated it.
        QCOMPARE(watchTexts(*window->view()).first(), QStringLiteral("x=5"));
        f->debugger.expressions.insert(QStringLiteral("x"), intValue(QStringLiteral("x"), 8));
        if (visible) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        }
        if (editing) {
            VariableView *view = window->view();
            // Row 1 is the blank row, not the watch itself: an open editor in any row holds back
            // the refresh of the others.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, nameCell(*view, view->topLevelItem(1)));
            QTRY_VERIFY(view->isEditing());
        }
        f->host.state = state;
        f->host.targetBusy = busy;
        // The tick is called directly, so the test depends neither on the period chosen nor on
        // waiting.
        window->timerUpdate();
        QCOMPARE(watchTexts(*window->view()).first(), refreshed ? QStringLiteral("x=8") : QStringLiteral("x=5"));
    }

    // A target error (not an evaluation error) in a timer tick or in the
    // Quick Watch dialog ends as the main window's error text.
    void targetErrorsBecomeErrorTexts()
    {
        auto window = makeWindow();
        window->addWatch(QStringLiteral("x"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The script is replaced after the watch was added, so adding succeeds and the tick is the
        // first to fail. A thrown HException stands for a failing target; an expression that
        // cannot be evaluated ends as text in the row instead, see evaluationErrors.
        f->debugger.expressions.insert(QStringLiteral("x"), [](VariableListBuilder *) { throw HException("link lost"); });
        // A tick evaluates while the target runs, so without this state the script would not be
        // reached.
        f->host.state = 2;
        // Raising the timer's own signal covers its connection to the window as well. Being
        // direct, the call has finished the tick when it returns, and the error can be checked on
        // the next line.
        QVERIFY(QMetaObject::invokeMethod(window->updateTimer(), "timeout", Qt::DirectConnection));
        QCOMPARE(f->host.calls, QStringList{"showError link lost"});
        // The view sorts again afterwards.
        QVERIFY(window->view()->isSortingEnabled());
        QuickWatchDialog dialog(nullptr, Path(), 0);
        // The dialog is tried in the stopped state, with the script still throwing.
        f->host.state = 3;
        dialog.setExpression(QStringLiteral("x"));
        // The host's list was not cleared, so the first text is the tick's and the second the
        // dialog's.
        QCOMPARE(f->host.calls, (QStringList{"showError link lost", "showError link lost"}));
    }

    // Lines inserted or deleted in a watch's file move or drop it; other
    // files' watches stay.
    void linesMoveAndDropWatches_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("three lines inserted at 10")
            << 3 << QStringList{"w9@9", "w10@13", "w11@14", "w12@15", "other@10"};
        QTest::newRow("two lines deleted at 10") << -2 << QStringList{"w9@9", "w12@10", "other@10"};
        QTest::newRow("nothing deleted") << 0 << QStringList{"w9@9", "w10@10", "w11@11", "w12@12", "other@10"};
    }
    void linesMoveAndDropWatches()
    {
        QFETCH(int, delta);
        QFETCH(QStringList, lines);
        auto window = makeWindow();
        const Path file(QStringLiteral("/p/src/main.c"));
        for (int line : {9, 10, 11, 12}) {
            const QString name = QStringLiteral("w%1").arg(line);
            f->debugger.expressions.insert(name, intValue(name, line));
            window->addWatch(file, line, name, name);
        }
        f->debugger.expressions.insert(QStringLiteral("other"), intValue(QStringLiteral("other"), 1));
        // This watch has the same line number as the change but another file, so a comparison by
        // line alone would move or drop it.
        window->addWatch(Path(QStringLiteral("/p/src/other.c")), 10, QStringLiteral("other"), QStringLiteral("other"));
        Q_EMIT f->host.fileLinesChanged(file, 10, delta);
        QStringList shown;
        // The blank row has no text and is left out, so the list holds watches in the order of
        // their rows.
        for (int i = 0; i < window->view()->topLevelItemCount(); ++i)
            if (const VariableViewItem *item = row(*window->view(), i); !item->text(0).isEmpty())
                shown << item->text(0) + QLatin1Char('@') + QString::number(item->contextLine);
        QCOMPARE(shown, lines);
    }

    // Adding what is already watched at the same file and line only
    // selects it; a failing expression shows its error in a row.
    void addingWatches()
    {
        auto window = makeWindow();
        const Path file(QStringLiteral("/p/a.c"));
        window->addWatch(file, 4, QStringLiteral("x"), QStringLiteral("x"));
        window->addWatch(file, 4, QStringLiteral("y"), QStringLiteral("y"));
        // Same file, line and expression as the first watch, so no row is added; the selection
        // goes to row 0 although y was added last.
        window->addWatch(file, 4, QStringLiteral("x"), QStringLiteral("x"));
        QCOMPARE(watchTexts(*window->view()), (QStringList{"x=5", "y=6", "="}));
        QCOMPARE(window->view()->selectedRow(), row(*window->view(), 0));
        // No script exists for this name, which makes the scripted debugger answer with an error
        // text.
        window->addWatch(QStringLiteral("nosuch"));
        // The blank row stays last.
        QCOMPARE(watchTexts(*window->view()), (QStringList{"x=5", "y=6", "nosuch=Unknown symbol", "="}));
        QCOMPARE(row(*window->view(), 2)->state, int(VariableViewItem::NoValue));
        // In the default display format ("Decimal" here).
        QCOMPARE(row(*window->view(), 2)->format, 10);
        // An empty expression adds nothing, as the names two lines below show.
        window->addWatch(QString());
        window->removeWatch(QStringLiteral("y"));
        QCOMPARE(topLevelNames(*window->view()), (QStringList{"x", "nosuch", ""}));
        // Clearing takes the watches but leaves the blank row, without which nothing could be
        // typed any more.
        window->clearWatches();
        QCOMPARE(topLevelNames(*window->view()), QStringList{""});
    }

    // A watch that stops evaluating shows the error in its row without its
    // members; the same error at the next stop is no change any more.
    void evaluationErrors()
    {
        auto window = makeWindow();
        // The script builds a structure with one member, which gives the row a child to lose when
        // evaluation fails later. The group has to be closed with the token that opened it.
        f->debugger.expressions.insert(QStringLiteral("s"), [](VariableListBuilder *b) {
            const auto token = b->beginGroup(QStringLiteral("s"), QStringLiteral("s"), DebugValue(),
                                             QStringLiteral("struct pair"), QStringLiteral("0x1000"), 8);
            b->addValue(QStringLiteral("a"), QStringLiteral("s.a"), DebugValue(qint64(1), 4), QStringLiteral("int"),
                        QStringLiteral("0x1000"));
            b->endGroup(token);
        });
        window->addWatch(QStringLiteral("s"));
        // The pointer is used across the updates below, so the test also relies on an update
        // changing the row in place instead of making a new one.
        VariableViewItem *s = row(*window->view(), 0);
        QCOMPARE(s->childCount(), 1);
        // Without its script the expression fails at the next update, like a symbol that is out of
        // scope.
        f->debugger.expressions.remove(QStringLiteral("s"));
        window->updateDisplay();
        QCOMPARE(s->text(1), QStringLiteral("Unknown symbol"));
        QCOMPARE(s->state, int(VariableViewItem::NoValue));
        QCOMPARE(s->childCount(), 0);
        // An error text is no value, so it must not be open to editing, and the old value must not
        // linger behind it.
        QVERIFY(!s->columnEditable(1));
        QCOMPARE(s->value.kind(), DebugValue::None);
        window->updateDisplay();
        // The row went from a value to the error at the last update, which gave NoValue; the same
        // error again counts as up to date.
        QCOMPARE(s->state, int(VariableViewItem::UpToDate));
        QCOMPARE(s->text(1), QStringLiteral("Unknown symbol"));
        // Without a debugger a new watch shows an empty error.
        f->host.currentDebugger = nullptr;
        // There is nobody to ask, so the row has neither value nor error text. The row of s keeps
        // its text, as adding a watch does not update the others.
        window->addWatch(QStringLiteral("x"));
        QCOMPARE(watchTexts(*window->view()), (QStringList{"s=Unknown symbol", "x=", "="}));
        QCOMPARE(row(*window->view(), 1)->state, int(VariableViewItem::NoValue));
    }

    // When debugging stops every watch keeps its name, expression and
    // display settings, and loses its value.
    void resetKeepsDefinitions()
    {
        auto window = makeWindow();
        window->addWatch(Path(QStringLiteral("/p/a.c")), 7, QStringLiteral("x"), QStringLiteral("x"));
        window->addWatch(QStringLiteral("y"));
        VariableViewItem *x = row(*window->view(), 0);
        // Settings are changed from what a new watch has, so that one lost in the reset shows up
        // in the checks below.
        x->format = 16;
        x->formatChosen = x->modeChosen = true;
        x->displayMode = VariableViewItem::ArrayMode;
        x->elementCount = 12;
        x->firstIndex = 3;
        x->setListNextField(QStringLiteral("next"));
        // The reset is reached through the host's signal, as when a debugging session ends, not by
        // calling the window.
        Q_EMIT f->host.stoppingDebugger();
        QCOMPARE(watchTexts(*window->view()), (QStringList{"x=", "y=", "="}));
        // The row is looked up again, so the test does not depend on the reset keeping the same
        // item.
        x = row(*window->view(), 0);
        QCOMPARE(x->expression, QStringLiteral("x"));
        QCOMPARE(x->state, int(VariableViewItem::NoValue));
        QCOMPARE(x->format, 16);
        QCOMPARE(x->contextLine, 7);
        QCOMPARE(x->displayMode, int(VariableViewItem::ArrayMode));
        QCOMPARE(x->elementCount, qint64(12));
        QCOMPARE(x->firstIndex, qint64(3));
        QCOMPARE(x->listNextField(), QStringLiteral("next"));
        QVERIFY(x->formatChosen);
        QVERIFY(x->columnEditable(0));
        // No format was chosen for y, so it goes back to -1, the mark for the default format,
        // while the chosen 16 of x stays.
        QCOMPARE(row(*window->view(), 1)->format, -1);
    }

    // The session element of a watch at /p/src/main.c saved in /p, and
    // read back from /q.
    void sessionElementRoundTrip()
    {
        auto window = makeWindow();
        // One file lies below the directory saved in and the other outside it. The first is
        // written as src/main.c, the second with its full path.
        window->addWatch(Path(QStringLiteral("/p/src/main.c")), 12, QStringLiteral("x"), QStringLiteral("x"));
        window->addWatch(Path(QStringLiteral("/elsewhere/b.c")), 3, QStringLiteral("y"), QStringLiteral("y"));
        VariableViewItem *y = row(*window->view(), 1);
        y->format = 16;
        // This marks the settings of y as chosen. x has no such mark and is written with radix -1
        // and without evalMode, list and numelements.
        y->formatChosen = true;
        y->elementCount = 4;
        y->displayMode = VariableViewItem::StringMode;
        window->updateCombo()->setCurrentIndex(2);
        // Being the current window is saved too, as active=1.
        WatchWindow::setCurrentWatchWindow(window.get());
        QDomDocument document;
        const QDomElement element = savedElement(*window, document, QStringLiteral("/p"));
        QCOMPARE(canonical(element.firstChildElement()),
                 QStringLiteral("Watches[active=1 update=Each Second]"
                                "(Watchpoint[expression=x filename=src/main.c linenumber=12 name=x radix=-1])"
                                "(Watchpoint[evalMode=3 expression=y filename=/elsewhere/b.c linenumber=3 list= "
                                "name=y numelements=4 radix=16])"));

        // With no current window left, the check after restoring shows that active=1 made the
        // restored window current.
        WatchWindow::setCurrentWatchWindow(nullptr);
        auto restored = makeWindow();
        QDomElement copy = element;
        // Reading from /q resolves src/main.c to /q/src/main.c, so a moved project finds its
        // files, while the full path is taken as it is.
        restored->restoreSessionState(document, copy, QStringLiteral("/q"));
        QCOMPARE(WatchWindow::currentWatchWindow(), restored.get());
        QCOMPARE(restored->updateCombo()->currentText(), QStringLiteral("Each Second"));
        // Both expressions have scripts and the host is stopped, yet the values are empty:
        // restoring brings back definitions and does not evaluate them.
        QCOMPARE(watchTexts(*restored->view()), (QStringList{"x=", "y=", "="}));
        QCOMPARE(row(*restored->view(), 0)->contextFile, Path(QStringLiteral("/q/src/main.c")));
        QCOMPARE(row(*restored->view(), 1)->contextFile, Path(QStringLiteral("/elsewhere/b.c")));
        QCOMPARE(row(*restored->view(), 1)->format, 16);
        QCOMPARE(row(*restored->view(), 1)->elementCount, qint64(4));
        QCOMPARE(row(*restored->view(), 1)->displayMode, int(VariableViewItem::StringMode));
        QVERIFY(row(*restored->view(), 1)->formatChosen);
        QVERIFY(!row(*restored->view(), 0)->formatChosen);
        // Restoring starts from no rows.
        restored->restoreSessionState(document, copy, QStringLiteral("/q"));
        // Two watches and the blank row; adding to the rows already there would make five.
        QCOMPARE(restored->view()->topLevelItemCount(), 3);
        // The reset before another session file is read drops the watches.
        restored->resetSessionState();
        QCOMPARE(topLevelNames(*restored->view()), QStringList{""});
    }

    // Reading what a session file may hold.
    void sessionElementReading_data()
    {
        QTest::addColumn<QString>("xml");
        // Each expected text holds these six fields separated by spaces. A watch without a file
        // leaves that field empty, hence the two spaces in "x x  0 -1 0".
        QTest::addColumn<QStringList>("watches"); // name expression file line radix chosen

        // The missing line number reads as 0, the relative name is resolved against /q, and a
        // radix without evalMode or numelements does not count as chosen.
        QTest::newRow("no line number")
            << "<w><Watches active=\"0\" update=\"Never\"><Watchpoint filename=\"a.c\" name=\"x\" expression=\"x\" "
               "radix=\"10\"/></Watches></w>"
            << QStringList{"x x /q/a.c 0 10 0"};
        // Radix 0 is turned into -1, the value for the default format.
        QTest::newRow("radix 0 is the default")
            << "<w><Watches><Watchpoint filename=\"/abs/a.c\" linenumber=\"5\" name=\"x\" expression=\"x\" "
               "radix=\"0\"/></Watches></w>"
            << QStringList{"x x /abs/a.c 5 -1 0"};
        QTest::newRow("unreadable radix and line")
            << "<w><Watches><Watchpoint linenumber=\"five\" name=\"x\" expression=\"x\" radix=\"hex\"/></Watches></w>"
            << QStringList{"x x  0 -1 0"};
        // An empty name counts as missing, so of the four entries just k is left; the entries
        // before it do not end the reading.
        QTest::newRow("name or expression missing")
            << "<w><Watches><Watchpoint name=\"x\"/><Watchpoint expression=\"y\"/><Watchpoint name=\"\" "
               "expression=\"z\"/><Watchpoint name=\"k\" expression=\"k\"/></Watches></w>"
            << QStringList{"k k  0 -1 0"};
        // The mode marks the format as chosen even though the radix stays at its default.
        QTest::newRow("evalMode alone is a choice")
            << "<w><Watches><Watchpoint name=\"x\" expression=\"x\" evalMode=\"2\"/></Watches></w>"
            << QStringList{"x x  0 -1 1"};
        QTest::newRow("zero elements is no choice")
            << "<w><Watches><Watchpoint name=\"x\" expression=\"x\" numelements=\"0\"/></Watches></w>"
            << QStringList{"x x  0 -1 0"};
        QTest::newRow("other elements ignored")
            << "<w><Watches><Breakpoint name=\"b\" expression=\"b\"/><Watchpoint name=\"x\" expression=\"x\"/>"
               "</Watches></w>"
            << QStringList{"x x  0 -1 0"};
        // The watches have to be inside a Watches element; one directly under the window's element
        // is not picked up.
        QTest::newRow("no Watches element") << "<w><Watchpoint name=\"x\" expression=\"x\"/></w>" << QStringList();
    }
    void sessionElementReading()
    {
        QFETCH(QString, xml);
        QFETCH(QStringList, watches);
        QDomDocument document;
        // The codec is called without a window, so the definitions are seen as read, before any
        // row is made from them.
        const WatchSession session = WatchSessionCodec::read(elementOf(document, xml), QStringLiteral("/q"));
        QStringList read;
        // The three texts are filled in by one arg call, so a percent sign in one of them is not
        // taken for a place marker; the numbers then fill the remaining places in order.
        for (const WatchDefinition &watch : session.watches)
            read << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(watch.name, watch.expression, watch.file.toString())
                        .arg(watch.line)
                        .arg(watch.radix)
                        .arg(watch.formatChosen ? 1 : 0);
        QCOMPARE(read, watches);
    }

    // An "update" text that is no entry renames the entry shown; the period
    // is taken at the next start, not at once.
    void unknownUpdateTextRenamesTheEntry()
    {
        auto window = makeWindow();
        window->updateCombo()->setCurrentIndex(3);
        QDomDocument document;
        QDomElement element =
            elementOf(document, QStringLiteral("<w><Watches active=\"0\" update=\"Every Minute\"/></w>"));
        window->restoreSessionState(document, element, QStringLiteral("/q"));
        // The text matches no entry, so the selection stays at index 3, and that entry, "Two
        // Seconds" until now, takes the text.
        QCOMPARE(window->updateCombo()->currentIndex(), 3);
        QCOMPARE(window->updateCombo()->itemText(3), QStringLiteral("Every Minute"));
        QVERIFY(!window->updateTimer()->isActive());
        // This text is a known entry, so index 6 is selected instead of renaming the one shown.
        element = elementOf(document, QStringLiteral("<w><Watches update=\"Five Seconds\"/></w>"));
        window->restoreSessionState(document, element, QStringLiteral("/q"));
        QCOMPARE(window->updateCombo()->currentIndex(), 6);
        QVERIFY(!window->updateTimer()->isActive());
        // A file with no element for the window leaves the blank row.
        QDomElement none;
        // A null element still clears the rows, so watches of the session before do not stay
        // behind.
        window->restoreSessionState(document, none, QStringLiteral("/q"));
        QCOMPARE(topLevelNames(*window->view()), QStringList{""});
    }

    // The editor's and the main window's requests reach the windows of the
    // set: watches go to the current Watch window (Watch 1 while none is),
    // closing the solution clears them all.
    void hooksReachTheWindows()
    {
        // Declared before the set, so the set is destroyed first, while its main window still
        // exists.
        QWidget mainWindow;
        DebugWindowSet set(&mainWindow, nullptr);
        auto *first = qobject_cast<WatchWindow *>(set.window(QStringLiteral("Watch1Window")));
        auto *third = qobject_cast<WatchWindow *>(set.window(QStringLiteral("Watch3Window")));
        // The hook takes no window. cleanup() left none current, so the watch goes to Watch 1,
        // with its line.
        VariableWindowHooks::addWatch(Path(QStringLiteral("/p/a.c")), 3, QStringLiteral("x"));
        QCOMPARE(topLevelNames(*first->view()), (QStringList{"x", ""}));
        QCOMPARE(row(*first->view(), 0)->contextLine, 3);
        WatchWindow::setCurrentWatchWindow(third);
        VariableWindowHooks::addWatch(Path(), 0, QStringLiteral("y"));
        QCOMPARE(topLevelNames(*third->view()), (QStringList{"y", ""}));
        VariableWindowHooks::removeWatch(QStringLiteral("y"));
        QCOMPARE(topLevelNames(*third->view()), QStringList{""});
        // The first window already has x. Rows are compared within one window, so this is no
        // duplicate, and the clearing below has something to remove in both windows.
        third->addWatch(QStringLiteral("x"));
        VariableWindowHooks::clearWatches();
        QCOMPARE(topLevelNames(*first->view()), QStringList{""});
        QCOMPARE(topLevelNames(*third->view()), QStringList{""});
    }

    // Each window keeps its own watches in its own element; the set made
    // them all and knows the current one.
    void fourWindowsKeepSeparateSessions()
    {
        QWidget mainWindow;
        DebugWindowSet set(&mainWindow, nullptr);
        QList<WatchWindow *> windows;
        // Object names and titles count from 1, the list from 0: windows[2] is Watch 3.
        for (int i = 1; i <= 4; ++i) {
            auto *window = qobject_cast<WatchWindow *>(set.window(QStringLiteral("Watch%1Window").arg(i)));
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("Watch %1").arg(i));
            QCOMPARE(window->view()->action(QStringLiteral("Delete All Watches")) != nullptr, true);
            windows << window;
        }
        // Of these two, Watch 1 alone has the leading asterisk in its place for the Debug layout.
        QCOMPARE(windows[0]->dockSite(QStringLiteral("Debug")), QStringLiteral("*DockRightMiddle"));
        QCOMPARE(windows[1]->dockSite(QStringLiteral("Debug")), QStringLiteral("DockRightMiddle"));
        windows[0]->addWatch(QStringLiteral("x"));
        windows[2]->addWatch(QStringLiteral("y"));
        windows[2]->updateDisplay();
        // No call here names a current window; Watch 3 became current through its own adding and
        // updating.
        QCOMPARE(WatchWindow::currentWatchWindow(), windows[2]);
        QCOMPARE(set.currentWatchWindow(), windows[2]);
        QDomDocument document;
        QList<QDomElement> elements;
        for (WatchWindow *window : windows) {
            // The elements stay outside the document's tree, as each window is handed its element
            // directly.
            QDomElement element = document.createElement(window->objectName());
            window->saveSessionState(document, element, QStringLiteral("/p"));
            elements << element;
        }
        // All rows are removed first, so what the windows show at the end can come from nowhere
        // but their elements.
        for (WatchWindow *window : windows)
            window->clearWatches();
        for (int i = 0; i < 4; ++i)
            windows[i]->restoreSessionState(document, elements[i], QStringLiteral("/p"));
        QCOMPARE(topLevelNames(*windows[0]->view()), (QStringList{"x", ""}));
        QCOMPARE(topLevelNames(*windows[1]->view()), QStringList{""});
        QCOMPARE(topLevelNames(*windows[2]->view()), (QStringList{"y", ""}));
        QCOMPARE(topLevelNames(*windows[3]->view()), QStringList{""});
        // Watch 4 was restored last, but its element was not saved as the active one, so it does
        // not take over from Watch 3.
        QCOMPARE(WatchWindow::currentWatchWindow(), windows[2]);
    }
};

TESSARY_GUI_TEST_MAIN(TestWatchWindow)
#include "tst_watchwindow.moc"
