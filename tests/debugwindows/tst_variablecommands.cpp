// The commands on a variable view's rows, driven by real key and mouse
// events: editing a value in place, the data commands from the context
// menu, expanding a large array through the slice dialog, the count dialogs,
// deleting watches, the list mode over a real program, and the properties.

#include "tests/debugwindows/variableviewtest.h"

#include "debugwindows/elementcountdialog.h"
#include "framework/options/environmentpropertyoptionswidget.h"
#include "framework/options/optionspropertylist.h"
#include "properties/propertylistviewitem.h"
#include "properties/simplepropertiesdialog.h"
#include "support/xmldocument.h"
#include "tests/debugwindows/variableprogram.h"
#include "widgets/dialogs/messageboxtitlelabel.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

using namespace variableviewtest;

namespace {

// Builds a script that delivers one row named "count", under the given expression, holding the
// signed two-byte value 7 at 0x2000. The string is captured by copy because the script is stored
// in the debugger and runs later, when a view asks for its values.
Script countStop(const QString &expression)
{
    return [=](VariableListBuilder *builder) {
        builder->addValue(QStringLiteral("count"), expression, DebugValue(qint64(7), 2), QStringLiteral("short"),
                          QStringLiteral("0x2000"));
    };
}

// Runs `action` once the next modal widget of the type is up.
template<class Widget>
void whenShown(const std::function<void(Widget *)> &action)
{
    // The timer has no parent, so the deleteLater() below is what frees it. Arm it before the call
    // that opens the widget: a modal dialog or menu keeps that call from returning, and only the
    // timer can still run the test's part.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        // A menu is a popup and not a modal widget, hence the second lookup. A widget of another
        // type casts to null, and polling goes on.
        Widget *widget = qobject_cast<Widget *>(QApplication::activeModalWidget());
        if (!widget)
            widget = qobject_cast<Widget *>(QApplication::activePopupWidget());
        if (!widget)
            return;
        // Stopped before the action runs, since the action sends keys that may process events; a
        // running timer could then fire again and start the action twice. deleteLater() is used
        // because this code runs inside the timer's own signal.
        poll->stop();
        poll->deleteLater();
        action(widget);
    });
    poll->start(10);
}

QPoint valueCell(const QTreeWidget &view, QTreeWidgetItem *item)
{
    // Both coordinates are relative to the viewport, which is where the mouse events are sent: the
    // row gives the height, the header gives the left edge of column 1, and 10 pixels more land
    // inside the cell.
    const QRect rect = view.visualItemRect(item);
    return QPoint(view.header()->sectionViewportPosition(1) + 10, rect.center().y());
}

} // namespace

// Shows the view with the one row of `expression` delivered.
bool showCountRow(ListingView &view, Fixture &f, const QString &expression)
{
    // The size leaves room for the Value column, and waiting for exposure matters because clicks
    // need a laid-out window. The listing has to be in place before updateValues(), which asks for
    // it. The result is that of the wait, so callers check it before touching a row.
    view.resize(600, 200);
    f.debugger.listing = countStop(expression);
    view.updateValues(&f.context);
    view.show();
    return QTest::qWaitForWindowExposed(&view);
}

// Test class whose slots share one Fixture, renewed around each data row. Views are locals of the
// slots, so they are gone before cleanup() destroys the Fixture whose context they were given.
class TestVariableCommands : public QObject
{
    Q_OBJECT

private:
    // Holds the scripted debugger, the recording host and the context. Calls and assignments
    // accumulate in it, so a fresh one per run lets a test compare whole lists.
    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<Fixture>();
        // Pins the display mode, because tests compare shown texts such as "9" that depend on it.
        editortest::setSetting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
    }
    // Qt Test calls this after a failed check too, so a failing row leaves no recorded calls to
    // the next one.
    void cleanup() { f.reset(); }

    // A click on the Value cell opens the editor; the typed text is written
    // to the expression up to its "#", then the frame is selected again.
    void editValueInPlace_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        // An assignment is recorded as expression=value/size in bytes, so "count=65/2" is 65
        // written to count as two bytes.
        QTest::addColumn<QString>("assigned");
        // With format 1 the letter is read as a character, and "A" has the code 65. The same
        // letter typed in a decimal row would be no number.
        QTest::newRow("character format takes the code") << "count" << 1 << "A" << "count=65/2";
        // The row's expression is "count#3", but what follows the "#" belongs to the display and
        // must not reach the target: the assignment names plain "count".
        QTest::newRow("display suffix cut") << "count#3" << 10 << "12" << "count=12/2";
        QTest::newRow("hexadecimal text") << "count" << 16 << "0x20" << "count=32/2";
    }
    void editValueInPlace()
    {
        QFETCH(QString, expression);
        QFETCH(int, format);
        QFETCH(QString, typed);
        QFETCH(QString, assigned);
        ListingView view;
        QVERIFY(showCountRow(view, *f, expression));
        VariableViewItem *count = row(view, 0);
        // Set before the editor opens, since the row's format takes part in how the typed text is
        // read.
        count->setFormatRecursive(format);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, valueCell(view, count));
        QLineEdit *editor = nullptr;
        // The editor is created as a child of the viewport. The search is repeated while events
        // are processed, so the test does not depend on the editor opening within the click
        // itself.
        QTRY_VERIFY((editor = view.viewport()->findChild<QLineEdit *>()) != nullptr);
        // Selecting first makes the typed keys replace the old value; otherwise "12" would be
        // joined to the text already there.
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Comparing the whole list also catches a second, unwanted assignment.
        QTRY_COMPARE(f->debugger.assigned, QStringList{assigned});
        QVERIFY(f->host.calls.contains(QStringLiteral("setCurrentFrame -1")));
    }

    // A value typed into the Value cell is written only when it is a number
    // (or true, false) of the row's kind, or an expression the debugger
    // evaluates; anything else is refused with one message naming it, no
    // assignment and no refresh, and the row shows its old value.
    void typedValuesOfTheRowsKind_data()
    {
        // The model's type and size set the kind of number the row accepts. An empty "assigned"
        // marks a text that must be refused.
        QTest::addColumn<DebugValue>("model");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("assigned");
        // The integer constructors take the value first and the size second, the floating one the
        // size first. These sizes come back after the slash of the expected assignments, while the
        // boolean row expects 0 there.
        const DebugValue shortValue(qint64(7), 2);
        const DebugValue unsignedValue(quint64(7), 4);
        const DebugValue doubleValue(8, 7.0);
        const DebugValue boolValue(true);
        QTest::newRow("letters") << shortValue << "zzz" << "";
        QTest::newRow("letter O for zero") << shortValue << "1O" << "";
        QTest::newRow("hexadecimal digit G") << shortValue << "0x1G" << "";
        // A leading zero makes the number octal, so "09" is refused although it would pass as
        // decimal.
        QTest::newRow("eight and nine are no octal digits") << unsignedValue << "09" << "";
        QTest::newRow("prefix without digits") << unsignedValue << "0x" << "";
        QTest::newRow("separator at the end") << unsignedValue << "1'" << "";
        QTest::newRow("suffix before digits") << unsignedValue << "1u2" << "";
        // This is 2 to the power of 64, one more than the largest unsigned 64-bit value; it must
        // be refused and not wrap to 0.
        QTest::newRow("beyond 64 bits") << unsignedValue << "18446744073709551616" << "";
        QTest::newRow("nothing") << shortValue << "" << "";
        QTest::newRow("floating with a letter") << doubleValue << "1O" << "";
        QTest::newRow("boolean word") << boolValue << "yes" << "";
        QTest::newRow("decimal") << shortValue << "12" << "count=12/2";
        QTest::newRow("negative") << shortValue << "-3" << "count=-3/2";
        QTest::newRow("hexadecimal, blanks around") << shortValue << " 0x1f " << "count=31/2";
        // The separator and the suffix are dropped, leaving octal 017: 1 * 8 + 7 = 15.
        QTest::newRow("octal, separator and suffix") << unsignedValue << "01'7u" << "count=15/4";
        QTest::newRow("binary") << unsignedValue << "0b101" << "count=5/4";
        QTest::newRow("floating") << doubleValue << "2.5e1" << "count=25/8";
        QTest::newRow("false") << boolValue << "false" << "count=0/0";
        // The text is no number, so the debugger evaluates it. The result 8 is written with its
        // own size of 8 bytes, not the two bytes of the row.
        QTest::newRow("an expression the debugger evaluates") << shortValue << "count+1" << "count=8/8";
    }
    void typedValuesOfTheRowsKind()
    {
        QFETCH(DebugValue, model);
        QFETCH(QString, typed);
        QFETCH(QString, assigned);
        // The scripted answer for the one expression among the typed texts. Texts such as "zzz"
        // have no entry here, and their rows expect a refusal.
        f->debugger.results.insert(QStringLiteral("count+1"), DebugValue(quint64(8), 8));
        ListingView view;
        view.resize(600, 200);
        // Set up here and not through showCountRow() because the kind of value changes from row to
        // row. The model is captured by reference, so this script must not run after the function
        // returns.
        f->debugger.listing = [&](VariableListBuilder *builder) {
            builder->addValue(QStringLiteral("count"), QStringLiteral("count"), model, QStringLiteral("short"),
                              QStringLiteral("0x2000"));
        };
        view.updateValues(&f->context);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        VariableViewItem *count = row(view, 0);
        // Kept from before the edit, to show later that a refusal leaves the cell unchanged.
        const QString shown = count->text(VariableViewItem::ValueColumn);
        // Drops what was recorded while the view was filled, so that the checks on messages and on
        // frame selection see the edit alone.
        f->host.calls.clear();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, valueCell(view, count));
        QLineEdit *editor = nullptr;
        QTRY_VERIFY((editor = view.viewport()->findChild<QLineEdit *>()) != nullptr);
        editor->selectAll();
        // Typing an empty string sends no keys, so the selected old value has to be deleted
        // explicitly to submit an empty text.
        if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        if (!assigned.isEmpty()) {
            QTRY_COMPARE(f->debugger.assigned, QStringList{assigned});
            QVERIFY(f->host.calls.contains(QStringLiteral("setCurrentFrame -1")));
            return;
        }
        // Collects the messages anew on each call, as the waiting comparison below evaluates it
        // repeatedly until the count fits.
        const auto messages = [&] {
            QStringList found;
            for (const QString &call : std::as_const(f->host.calls))
                if (call.startsWith(QLatin1String("showError ")))
                    found << call;
            return found;
        };
        // Waiting for the message comes first: the checks that nothing was assigned or refreshed
        // would pass trivially if they ran before the edit had been handled.
        QTRY_COMPARE(messages().size(), 1);
        QVERIFY2(messages().constFirst().contains(QStringLiteral("'%1'").arg(typed)), qPrintable(messages().constFirst()));
        QVERIFY(f->debugger.assigned.isEmpty());
        QVERIFY(!f->host.calls.contains(QStringLiteral("setCurrentFrame -1")));
        // The same item pointer shows that the row was not rebuilt.
        QCOMPARE(row(view, 0), count);
        QCOMPARE(count->text(VariableViewItem::ValueColumn), shown);
    }

    void dataCommandsFromTheMenu_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("command");
        // The command is named by the object name of its menu action, and "evaluated" is the full
        // C expression the debugger must receive.
        QTest::addColumn<QString>("evaluated");
        QTest::newRow("set to zero") << "x" << "DebugSetToZero" << "x=0";
        QTest::newRow("invert") << "x" << "DebugInvert" << "x=~x";
        QTest::newRow("increment") << "x" << "DebugIncrement" << "x++";
        // The parentheses keep the operand whole: without them, negating a+b would give -a+b.
        QTest::newRow("negate a sum") << "a+b" << "DebugNegate" << "(a+b)=-(a+b)";
        QTest::newRow("suffix cut") << "count#3" << "DebugSetToOne" << "count=1";
    }
    void dataCommandsFromTheMenu()
    {
        QFETCH(QString, expression);
        QFETCH(QString, command);
        QFETCH(QString, evaluated);
        ListingView view;
        QVERIFY(showCountRow(view, *f, expression));
        view.setCurrentItem(row(view, 0));
        // The entry is reached with the arrow keys and chosen with Return.
        whenShown<QMenu>([command](QMenu *menu) {
            // The active entry is checked before each step down, so the first entry can match as
            // well. The bound of 30 ends the search when the command is absent; the comparison
            // after the menu then fails instead of the test hanging.
            for (int step = 0; step < 30; ++step) {
                if (menu->activeAction() && menu->activeAction()->objectName() == command)
                    break;
                QTest::keyClick(menu, Qt::Key_Down);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The event carries the position twice, in viewport coordinates to find the row and in
        // global ones to place the menu.
        const QPoint point(20, view.visualItemRect(row(view, 0)).center().y());
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, view.viewport()->mapToGlobal(point));
        QApplication::sendEvent(view.viewport(), &event);
        QTRY_COMPARE(f->debugger.evaluated, QStringList{evaluated});
    }

    // A target that fails while a command runs is reported; nothing leaves
    // the slot, and the view keeps its rows.
    void debuggerFailuresStayInTheSlots_data()
    {
        // Names a slot of the view to invoke, except for "setting" and "edit", which are carried
        // out by their own branches.
        QTest::addColumn<QString>("slot");
        QTest::newRow("data command") << "dataIncrement";
        QTest::newRow("display mode") << "showAsValue";
        QTest::newRow("string mode") << "showAsString";
        QTest::newRow("option change") << "setting";
        QTest::newRow("edit") << "edit";
    }
    void debuggerFailuresStayInTheSlots()
    {
        QFETCH(QString, slot);
        ListingView view;
        QVERIFY(showCountRow(view, *f, QStringLiteral("count")));
        view.bindSettings(0);
        view.setCurrentItem(row(view, 0));
        // The link breaks after the row has been delivered, so the failure hits the command and
        // there is a row left to keep.
        f->debugger.linkLost = true;
        if (slot == QLatin1String("setting")) {
            editortest::setSetting("Environment/LocalsWindow/Show Digit Separator", QStringLiteral("Yes"));
        } else if (slot == QLatin1String("edit")) {
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, valueCell(view, row(view, 0)));
            QLineEdit *editor = nullptr;
            QTRY_VERIFY((editor = view.viewport()->findChild<QLineEdit *>()) != nullptr);
            QTest::keyClicks(editor, QStringLiteral("3"));
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            // invokeMethod() returns false when no slot has this name, so a renamed slot fails
            // here and does not pass as a command that did nothing.
            QVERIFY(QMetaObject::invokeMethod(&view, slot.toLatin1().constData()));
        }
        QTRY_VERIFY(f->host.calls.contains(QStringLiteral("showError link lost")));
        QCOMPARE(view.topLevelItemCount(), 1);
        // A delivery cut short must still restore the view's state: a leftover parent would take
        // in the next rows, and suspended sorting would leave them unordered.
        QVERIFY(!view.currentParent());
        QVERIFY(!view.sortingSuspended());
    }

    // With a prompt size of 1000, expanding an array of 5000 elements opens the slice dialog.
    // Cancelling it must leave the row collapsed and without children.
    void largeArrayAsksForASlice()
    {
        editortest::setSetting("Environment/Debugger/Array Elements Prompt Size", QStringLiteral("1000"));
        ListingView view;
        f->debugger.listing = [](VariableListBuilder *builder) {
            // Both are locals because arrayDisplay() takes them by reference and may change them.
            // It is called before addValue(), so the view knows the extent of the array when its
            // row arrives.
            qint64 first = 0, count = 5000;
            builder->arrayDisplay(QStringLiteral("buf"), QStringLiteral("int [5000]"), first, count);
            builder->addValue(QStringLiteral("buf"), QStringLiteral("buf"), DebugValue(quint64(0x4000), 4),
                              QStringLiteral("int [5000]"), QStringLiteral("0x4000"));
        };
        view.updateValues(&f->context);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        bool asked = false;
        // Field 1 is the number of elements and has to be prefilled with the full 5000. The flag
        // is set inside the dialog, so it also proves that the dialog appeared.
        whenShown<ArrayStartSizeDialog>([&asked](ArrayStartSizeDialog *dialog) {
            asked = dialog->field(1)->text() == QLatin1String("5000");
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        row(view, 0)->setExpanded(true);
        // Checked without waiting: setExpanded() is expected to return after the dialog has
        // closed.
        QVERIFY(asked);
        QVERIFY(!row(view, 0)->isExpanded());
        QCOMPARE(row(view, 0)->childCount(), 0);
    }

    void countDialogs_data()
    {
        QTest::addColumn<bool>("slice");
        // In the slice dialog field 0 is the start and field 1 the count; the pointer dialog has
        // the count as field 0.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("slice start cleared") << true << 0 << "" << false;
        QTest::newRow("slice count cleared") << true << 1 << "" << false;
        QTest::newRow("slice count refused") << true << 1 << "4000000000" << false;
        // The bound is inclusive: a count of 1000000 is accepted, while 4000000000 above is
        // refused.
        QTest::newRow("slice count at the bound") << true << 1 << "1000000" << true;
        // The start is not held to the bound of the count, so the number refused as a count is
        // fine here.
        QTest::newRow("large start allowed") << true << 0 << "4000000000" << true;
        QTest::newRow("pointer count cleared") << false << 0 << "" << false;
        QTest::newRow("pointer count refused") << false << 0 << "4000000000" << false;
        QTest::newRow("pointer count fine") << false << 0 << "12" << true;
    }
    void countDialogs()
    {
        QFETCH(bool, slice);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, okEnabled);
        std::unique_ptr<ElementCountDialog> dialog;
        if (slice)
            dialog = std::make_unique<ArrayStartSizeDialog>(nullptr, 0, 10);
        else
            dialog = std::make_unique<PointerSizeDialog>(nullptr, 10);
        // The initial values are valid, so a disabled button further down results from the edit.
        QVERIFY(dialog->okButton()->isEnabled());
        QLineEdit *edit = dialog->field(field);
        edit->selectAll();
        // Clearing is a step of its own: for the rows with an empty text the typing below sends
        // nothing, and the field stays empty.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QCOMPARE(dialog->okButton()->isEnabled(), okEnabled);
        // A refusal text is expected just for a count that is too large. A cleared field disables
        // OK without one, and 4000000000 as the start of a slice (field 0) is valid and gives none
        // either.
        QCOMPARE(dialog->refusalText().isEmpty(), text != QLatin1String("4000000000") || (field == 0 && slice));
        QVERIFY(dialog->minimumWidth() >= 200 && dialog->minimumHeight() >= 100);
    }

    // Names, captions, title bands, field labels and their what's-this
    // texts, the initial counts, and the buttons.
    void countDialogTexts_data()
    {
        QTest::addColumn<bool>("slice");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("fields"); // label|what's this|initial text
        // The start 3 and the count 40 differ, so fields in the wrong order would show up in the
        // comparison.
        QTest::newRow("slice") << true << "Array Start Size Dialog" << "Array Slice" << "Specify Array Slice"
                               << QStringList{"Start Element|The start element of the array slice.|3",
                                              "Number Of Elements|The number of elements of the array slice.|40"};
        QTest::newRow("pointer") << false << "Pointer Size Dialog" << "Array Size" << "Specify Array Size"
                                 << QStringList{"Number Of Elements|The number of elements of the array.|40"};
    }
    void countDialogTexts()
    {
        QFETCH(bool, slice);
        QFETCH(QString, objectName);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QStringList, fields);
        std::unique_ptr<ElementCountDialog> dialog;
        if (slice)
            dialog = std::make_unique<ArrayStartSizeDialog>(nullptr, 3, 40);
        else
            dialog = std::make_unique<PointerSizeDialog>(nullptr, 40);
        QCOMPARE(dialog->objectName(), objectName);
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->titleLabel()->text(), title);
        QVERIFY(dialog->isModal());
        QStringList shown;
        // field() returns null past the last field, which ends the loop. A surplus or missing
        // field therefore changes the length of the list and fails the comparison.
        for (int i = 0; dialog->field(i); ++i) {
            QLineEdit *edit = dialog->field(i);
            QString label;
            // The label is found through its buddy link and not by position, so a label that is
            // not tied to its field yields an empty caption and fails.
            for (const QLabel *candidate : dialog->findChildren<QLabel *>())
                if (candidate->buddy() == edit)
                    label = candidate->text();
            shown << label + QLatin1Char('|') + edit->whatsThis() + QLatin1Char('|') + edit->text();
        }
        QCOMPARE(shown, fields);
        QVERIFY(dialog->okButton()->isDefault());
        // The mnemonic marker is removed because a platform may put one into the button text.
        QCOMPARE(dialog->okButton()->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
    }

    void deleteOnlyWhereRowsAreExpressions_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("afterDelete");
        QTest::addColumn<QStringList>("afterDeleteAll");
        QTest::newRow("locals keep their rows") << 0 << QStringList{"a", "b"} << QStringList{"a", "b"};
        // Deleting one watch leaves just "b", but deleting them all leaves one row with an empty
        // name, which is why the list holds an empty string and is not itself empty.
        QTest::newRow("watches delete") << int(VariableView::DeletableRows) << QStringList{"b"} << QStringList{""};
    }
    void deleteOnlyWhereRowsAreExpressions()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, afterDelete);
        QFETCH(QStringList, afterDeleteAll);
        ListingView view(flags);
        f->debugger.listing = [](VariableListBuilder *builder) {
            for (const char *name : {"a", "b"})
                builder->addValue(QLatin1String(name), QLatin1String(name), DebugValue(qint64(1), 4),
                                  QStringLiteral("int"), QString());
        };
        view.updateValues(&f->context);
        // deleteWatch() works on the current row, here "a".
        view.setCurrentItem(row(view, 0));
        view.deleteWatch();
        QCOMPARE(topLevelNames(view), afterDelete);
        view.deleteAllWatches();
        QCOMPARE(topLevelNames(view), afterDeleteAll);
    }

    // "List" with the proposed member hands the debugger a walk through
    // that member, bounded by the displayed-elements setting so that a
    // circular list ends.
    void listModeHandsTheBoundedWalkToTheDebugger()
    {
        editortest::setSetting("Environment/Debugger/Maximum Array Elements Displayed", QStringLiteral("5"));
        ListingView view;
        QByteArray next, length;
        // Each delivery asks for a template for "head" and notes its attributes when there is one,
        // so both stay empty until list mode supplies it. The script serves as the listing and as
        // the answer for the expression, which lets the row be delivered again on its own.
        const Script head = [&](VariableListBuilder *builder) {
            if (const XMLElement *list = builder->templateFor(QStringLiteral("head"))) {
                next = list->attribute("Next");
                length = list->attribute("Length");
            }
            qint64 count = 0;
            builder->pointerDisplay(QStringLiteral("head"), QStringLiteral("struct node"), 0x100, count);
            builder->addValue(QStringLiteral("head"), QStringLiteral("head"), DebugValue(quint64(0x100), 4),
                              QStringLiteral("struct node *"), QStringLiteral("0x200"));
        };
        f->debugger.listing = head;
        f->debugger.expressions.insert(QStringLiteral("head"), head);
        view.updateValues(&f->context);
        view.setCurrentItem(row(view, 0));
        // Return accepts the proposed member unchanged. The key goes to the focused child, or to
        // the dialog itself when nothing in it has the focus.
        whenShown<QInputDialog>([](QInputDialog *dialog) {
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
        });
        view.showAsList();
        // The pattern ends in the member accepted in the dialog, and the length is the setting of
        // 5 made above.
        QCOMPARE(next, QByteArray("(*($(T))CURRENT).next"));
        QCOMPARE(length, QByteArray("5"));
        QVERIFY(row(view, 0)->modeChosen);
    }

    // "List" through "next" over the test program's lists, walked by the
    // ELF/DWARF debugger: one row per node, and a circular list ends at
    // "Maximum Array Elements Displayed" nodes.
    void listModeWalksTheProgramsLists_data()
    {
        QTest::addColumn<QString>("pointer");
        QTest::addColumn<QStringList>("data");
        QTest::newRow("three nodes") << "chain" << QStringList{"1", "2", "3"};
        // The ring alternates between two nodes, so a bound of 5 cuts it after the third visit to
        // the first: 10, 20, 10, 20, 10.
        QTest::newRow("circular, bounded") << "ring" << QStringList{"10", "20", "10", "20", "10"};
    }
    void listModeWalksTheProgramsLists()
    {
        QFETCH(QString, pointer);
        QFETCH(QStringList, data);
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        QTemporaryDir dir;
        QString error;
        // An empty path means that the build failed, with the reason in the error text.
        const QString program = buildVariableProgram(dir.path(), error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        debuggerfixture::Rig rig;
        rig.load(program);
        // Replaces the scripted debugger by the real one before the first evaluation, so the rows
        // come from the built program.
        f->host.currentDebugger = &rig.debugger;
        editortest::setSetting("Environment/Debugger/Maximum Array Elements Displayed", QStringLiteral("5"));
        ListingView view;
        view.evaluate(f->context, pointer, pointer);
        QCOMPARE(topLevelNames(view), QStringList{pointer});
        view.setCurrentItem(row(view, 0));
        whenShown<QInputDialog>([](QInputDialog *dialog) {
            QCOMPARE(dialog->textValue(), QStringLiteral("next"));
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
        });
        view.showAsList();
        VariableViewItem *list = row(view, 0);
        QVERIFY(list->listDescription());
        QVERIFY(list->isExpanded());
        QStringList names, shown;
        // Column 0 holds a row's name and column 1 its value. Each node is searched for its "data"
        // member, and its other members are passed over.
        for (int i = 0; i < list->childCount(); ++i) {
            names << list->child(i)->text(0);
            const QTreeWidgetItem *node = list->child(i);
            for (int m = 0; m < node->childCount(); ++m)
                if (node->child(m)->text(0) == QLatin1String("data"))
                    shown << node->child(m)->text(1);
        }
        QCOMPARE(shown, data);
        // Nodes are named by their position in the walk, so the ring's repeated nodes still get
        // distinct names, "0" to "4".
        QStringList indexes;
        for (int i = 0; i < data.size(); ++i)
            indexes << QString::number(i);
        QCOMPARE(names, indexes);
        // The next stop delivers the same rows again, in place.
        QTreeWidgetItem *first = list->child(0);
        view.evaluate(f->context, pointer, pointer);
        QCOMPARE(list->childCount(), data.size());
        // Comparing the pointer proves that the item was reused; a new item would have lost its
        // expansion and selection.
        QCOMPARE(list->child(0), first);
    }

    // A list member that is not a name never reaches the walk: the text is
    // evaluated at every node, so "next=0" would write the target.
    void listModeRefusesOtherTexts()
    {
        ListingView view;
        f->debugger.listing = countStop(QStringLiteral("head"));
        f->debugger.expressions.insert(QStringLiteral("head"), countStop(QStringLiteral("head")));
        view.updateValues(&f->context);
        view.setCurrentItem(row(view, 0));
        whenShown<QInputDialog>([](QInputDialog *dialog) {
            dialog->setTextValue(QStringLiteral("next=0"));
            dialog->accept();
        });
        view.showAsList();
        // A refused text must leave the row as it was, with neither a list description nor a
        // chosen format.
        QVERIFY(!row(view, 0)->listDescription());
        QVERIFY(!row(view, 0)->formatChosen);
        QVERIFY(f->host.calls.contains(QStringLiteral("showError 'next=0' is not the name of a member.")));
    }

    // Two deliveries are needed to get a previous value: the first brings 7, the second 9 for the
    // same name, expression and address, so the row is updated and 7 becomes the previous value.
    void propertyValuesInOrder()
    {
        ListingView view;
        // File and line of the context end up as the last two properties.
        f->context.file = Path(QStringLiteral("/src/main.c"));
        f->context.line = 12;
        f->debugger.listing = countStop(QStringLiteral("count"));
        view.updateValues(&f->context);
        f->debugger.listing = [](VariableListBuilder *builder) {
            builder->addValue(QStringLiteral("count"), QStringLiteral("count"), DebugValue(qint64(9), 2),
                              QStringLiteral("short"), QStringLiteral("0x2000"));
        };
        view.updateValues(&f->context);
        // The order is name, expression, type, address, size, value, previous value, file and
        // line; the titles further down follow the same order.
        QCOMPARE(VariableView::propertyValues(row(view, 0)),
                 (QStringList{"count", "count", "short", "0x2000", "2", "9", "7", "/src/main.c", "12"}));
        // The dialog lists them read-only under their titles, and a row
        // keeps its texts whatever happens in it.
        view.setCurrentItem(row(view, 0));
        QStringList listed;
        QString caption, heading;
        // Starts true and is cleared by the first writable property. An empty dialog would leave
        // it true, but the comparison of the listed texts catches that case.
        bool readOnly = true;
        whenShown<SimplePropertiesDialog>([&](SimplePropertiesDialog *dialog) {
            caption = dialog->windowTitle();
            heading = dialog->titleLabel()->text();
            auto *list = qobject_cast<QTreeWidget *>(dialog->optionPages().first()->propertyList()->widget());
            // Rows that carry no property value, such as group headings, are passed over.
            for (QTreeWidgetItemIterator it(list); list && *it; ++it)
                if (auto *item = dynamic_cast<PropertyListViewItem *>(*it); item && item->propertyValue()) {
                    listed << item->text(0) + QStringLiteral("=") + item->propertyValue()->propertyValue();
                    readOnly = readOnly && item->propertyValue()->isReadOnly();
                }
            // Closing the dialog lets properties() return, and the checks after that call rely on
            // what was collected here.
            dialog->reject();
        });
        view.properties();
        QCOMPARE(caption, QStringLiteral("Variable Properties"));
        QCOMPARE(heading, QStringLiteral("Set variable properties"));
        const QStringList expected{"(Name)=count", "Expression=count", "Type=short", "Address=0x2000",
                                   "Size In Bytes=2", "Value=9", "Previous Value=7", "Filename=/src/main.c",
                                   "Line number=12"};
        QStringList ordered;
        // The caller owns the returned list, and the pointers used in the loop are valid as long
        // as it lives.
        const std::unique_ptr<PropertyValueList> values = VariableView::propertyValueList(row(view, 0));
        for (const PropertyValue *value : std::as_const(*values))
            ordered << value->propertyClass()->shortDescription() + QStringLiteral("=") + value->propertyValue();
        QCOMPARE(ordered, expected);
        // The property list shows them by group and title.
        QStringList sorted = expected;
        // Both sides are sorted because the dialog's order differs from that of the value list,
        // which was checked unsorted above.
        sorted.sort();
        listed.sort();
        QCOMPARE(listed, sorted);
        QVERIFY(readOnly);
        // Opening the properties must neither change the shown value nor write to the target.
        QCOMPARE(row(view, 0)->text(1), QStringLiteral("9"));
        QVERIFY(f->debugger.assigned.isEmpty());
    }
};

// Widgets need a QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(TestVariableCommands)
#include "tst_variablecommands.moc"
