// The variable view as the debugger's builder: rows updated in place over
// two stops, changed values coloured up to the top row, type changes,
// character pointers, arrays, sorting, structure offsets, column widths,
// the actions and menus, the reactions to the window's settings, and real
// values from the ELF/DWARF debugger.

#include "tests/debugwindows/variableviewtest.h"

#include "debugwindows/variableviewdynamictip.h"
#include "tests/debugwindows/variableprogram.h"
#include "tests/dwarf/gdbanswers.h"
#include "tests/testrequire.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace variableviewtest;

namespace {

// s {a, b} at 0x1000 and x, with the given value of s.b.
Script structureStop(qint64 b, const QString &bType = QStringLiteral("int"))
{
    // The lambda captures b and bType by value, because the script is stored in the debugger's
    // listing and runs later, during updateValues, when this function's arguments are gone.
    return [=](VariableListBuilder *builder) {
        // Rows added between beginGroup and endGroup become children of s. The group's own value
        // is the text {...} at every stop, so any change shown on s has to come from a child.
        const auto token = builder->beginGroup(QStringLiteral("s"), QStringLiteral("s"),
                                               DebugValue(QStringLiteral("{...}"), 0, 0), QStringLiteral("struct pair"),
                                               QStringLiteral("0x1000"), 8);
        builder->addValue(QStringLiteral("a"), QStringLiteral("s.a"), DebugValue(qint64(1), 4), QStringLiteral("int"),
                          QStringLiteral("0x1000"));
        // b lies at 0x1010 while s starts at 0x1000, a distance of 0x10. The offset test counts on
        // that gap, so moving either address changes its expected +0x10.
        builder->addValue(QStringLiteral("b"), QStringLiteral("s.b"), DebugValue(b, 4), bType,
                          QStringLiteral("0x1010"));
        // The token from beginGroup closes that same group. x follows the close and is therefore a
        // second top-level row, not a third child of s.
        builder->endGroup(token);
        builder->addValue(QStringLiteral("x"), QStringLiteral("x"), DebugValue(qint64(5), 4), QStringLiteral("int"),
                          QStringLiteral("0x2000"));
    };
}

// Whether the painted cell holds a pixel of the colour's hue (text is
// antialiased, so the probe looks for a strongly red pixel, not the exact
// colour).
bool cellHasRed(QTreeWidget &view, QTreeWidgetItem *item, int column)
{
    // The viewport is grabbed, not the whole view, so the image has the same origin as
    // visualItemRect, which is given in viewport coordinates.
    const QImage image = view.viewport()->grab().toImage();
    // The row's rectangle is cut down to one column's strip, so a red neighbour cell cannot count.
    // An item inside a collapsed parent has an empty rectangle; the loops then do not run and the
    // answer is false.
    const QRect cell = view.visualItemRect(item).intersected(
        QRect(view.header()->sectionViewportPosition(column), 0, view.columnWidth(column), image.height()));
    // QRect's bottom and right are the last row and column inside the rectangle, hence the
    // inclusive comparisons.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (const QColor pixel = image.pixelColor(x, y);
                pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100)
                return true;
    return false;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the suffix then runs once per table row. init and cleanup surround each of
// these runs, so tests share no debugger or rows through the fixture. Views are locals of the test
// functions and are destroyed before cleanup drops the fixture.
class TestVariableView : public QObject
{
    Q_OBJECT

private:
    // Holds the debugger, host and context the views work with. It exists from init to cleanup, so
    // a test can replace the debugger's listing without restoring it.
    std::unique_ptr<Fixture> f;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<Fixture>();
        // Tests that compare value texts such as 3 or 1234567 rely on decimal as the default. A
        // test needing another default sets it after this point, as formatActionsFollowTheRow
        // does.
        editortest::setSetting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
    }
    void cleanup() { f.reset(); }

    // Two stops that differ only in s.b, first 2 and then 3. The first supplies the values to
    // compare with; the second must mark b and its parent s as changed and leave a and x black.
    void changedValuesColourTheirAncestors()
    {
        ListingView view;
        view.resize(600, 200);
        view.bindSettings(0);
        f->debugger.listing = structureStop(2);
        view.updateValues(&f->context);
        // Replacing the listing and updating again plays the next stop. The names, expressions and
        // types stay the same, so the rows are matched with those of the first stop.
        f->debugger.listing = structureStop(3);
        view.updateValues(&f->context);
        // The pixel probe needs a laid-out, painted window, so the view is shown and its exposure
        // awaited before any cell is grabbed.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(topLevelNames(view), (QStringList{"s", "x"}));
        VariableViewItem *s = row(view, 0);
        // b must be visible for cellHasRed; under a closed s it would have no rectangle and the
        // probe would find nothing.
        s->setOpen(true);
        VariableViewItem *b = childRow(s, 1);
        const QColor changed(255, 0, 0);
        QCOMPARE(b->text(1), QStringLiteral("3"));
        QCOMPARE(b->foreground(1).color(), changed);
        // The text of s is {...} at both stops, so its red can only have been passed up from b.
        QCOMPARE(s->foreground(1).color(), changed);
        QCOMPARE(b->state, int(VariableViewItem::Changed));
        QCOMPARE(s->state, int(VariableViewItem::Changed));
        QCOMPARE(childRow(s, 0)->foreground(1).color(), QColor(0, 0, 0));
        QCOMPARE(row(view, 1)->foreground(1).color(), QColor(0, 0, 0));
        QCOMPARE(row(view, 1)->state, int(VariableViewItem::UpToDate));
        QVERIFY(cellHasRed(view, b, 1));
        QVERIFY(!cellHasRed(view, row(view, 1), 1));
        // The row keeps the value of the stop before, here 2, next to the current 3.
        QCOMPARE(b->previousValue.toSigned(), qint64(2));
    }

    // The name and expression p stay the same between the stops while the type goes from struct a
    // with one member to int. The row must lose m and take the new type text, otherwise a plain
    // number would still show a structure's member.
    void typeChangeDropsChildren()
    {
        ListingView view;
        f->debugger.listing = [](VariableListBuilder *builder) {
            const auto token = builder->beginGroup("p", "p", DebugValue(), "struct a", "0x10", 4);
            builder->addValue("m", "p.m", DebugValue(qint64(1), 4), "int", "0x10");
            builder->endGroup(token);
        };
        view.updateValues(&f->context);
        QCOMPARE(row(view, 0)->childCount(), 1);
        f->debugger.listing = [](VariableListBuilder *builder) {
            builder->addValue("p", "p", DebugValue(qint64(7), 4), "int", "0x10");
        };
        view.updateValues(&f->context);
        QCOMPARE(row(view, 0)->childCount(), 0);
        QCOMPARE(row(view, 0)->text(4), QStringLiteral("int"));
    }

    // A string is expected only when the setting is on and the pointee is char, with or without
    // const. unsigned char stays an ordinary pointer even with the setting on.
    void characterPointers_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("pointee");
        QTest::addColumn<bool>("string");
        QTest::newRow("char as string") << "Yes" << "char" << true;
        QTest::newRow("const char as string") << "Yes" << "const char" << true;
        QTest::newRow("setting off") << "No" << "char" << false;
        QTest::newRow("other pointee") << "Yes" << "unsigned char" << false;
    }
    void characterPointers()
    {
        QFETCH(QString, setting);
        QFETCH(QString, pointee);
        QFETCH(bool, string);
        editortest::setSetting("Environment/Debugger/Display Char Ptr As String", setting);
        ListingView view;
        f->debugger.listing = [&](VariableListBuilder *builder) {
            qint64 count = 0;
            // The builder is asked how to show the pointer before the row is added, and that
            // answer shapes the row that addValue then makes.
            const int mode = builder->pointerDisplay("text", pointee, 0x3000, count);
            // A failed QCOMPARE returns from the enclosing function, which here is only the
            // lambda. The test is still recorded as failed, but the checks after updateValues run
            // as well.
            QCOMPARE(mode, string ? int(VariableListBuilder::Text) : int(VariableListBuilder::Plain));
            builder->addValue("text", "text", DebugValue(quint64(0x3000), 4), pointee + " *", "0x2000");
        };
        view.updateValues(&f->context);
        VariableViewItem *text = row(view, 0);
        QCOMPARE(text->displayMode, string ? int(VariableViewItem::StringMode) : 0);
        // A pointer shown as its string has no pointee row to open and its value cannot be edited;
        // a plain pointer allows both.
        QCOMPARE(text->isExpandable(), !string);
        QCOMPARE(text->columnEditable(1), !string);
    }

    // An array of 5000 elements is announced through arrayDisplay and gets the answer Plain, so
    // the listing adds a single row and no elements. The row must still be expandable, stay closed
    // and remember the count, so that opening it later has something to work from.
    void arrayFirstCollapsedKeepsCount()
    {
        ListingView view;
        f->debugger.listing = [](VariableListBuilder *builder) {
            qint64 first = 0, count = 5000;
            QCOMPARE(builder->arrayDisplay("buf", "int [5000]", first, count), int(VariableListBuilder::Plain));
            builder->addValue("buf", "buf", DebugValue(quint64(0x4000), 4), "int [5000]", "0x4000");
        };
        view.updateValues(&f->context);
        VariableViewItem *buf = row(view, 0);
        QVERIFY(buf->isExpandable());
        QVERIFY(!buf->isOpen());
        QCOMPARE(buf->elementCount, qint64(5000));
        QVERIFY(buf->arrayQueried);
    }

    // Header clicks sort ascending, then descending; the blank row for a new
    // expression stays last either way, and numeric names compare as numbers.
    void newExpressionRowLastInBothOrders()
    {
        ListingView view(VariableView::DeletableRows);
        view.resize(500, 200);
        f->debugger.listing = [](VariableListBuilder *builder) {
            // The names arrive unsorted and mix numbers with letters, so neither expected order
            // can come from the order of insertion.
            for (const char *name : {"10", "b", "2", "a"})
                builder->addValue(name, name, DebugValue(qint64(1), 4), "int", "");
        };
        view.updateValues(&f->context);
        // Adds the row with the empty name, which shows up as the last entry in both expected
        // lists.
        view.ensureNewExpressionRow();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The point lies five pixels into the first column and halfway down the header. The clicks
        // go to the header's viewport, the widget that receives its mouse events.
        const QPoint expressionHeader(view.header()->sectionViewportPosition(0) + 5, view.header()->height() / 2);
        QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, {}, expressionHeader);
        // Compared as text, 10 would come before 2. As numbers 2 is less than 10, and numeric
        // names precede the letters.
        QCOMPARE(topLevelNames(view), (QStringList{"2", "10", "a", "b", ""}));
        QTest::mouseClick(view.header()->viewport(), Qt::LeftButton, {}, expressionHeader);
        // Descending reverses the named rows only. A plain reversal of the whole list would bring
        // the blank row to the top.
        QCOMPARE(topLevelNames(view), (QStringList{"b", "a", "10", "2", ""}));
    }

    void structureOffsets_data()
    {
        QTest::addColumn<QString>("offsets");
        QTest::addColumn<QString>("address");
        QTest::newRow("offsets on") << "Yes" << "+0x10";
        QTest::newRow("offsets off") << "No" << "0x1010";
    }
    // The same member b is shown as the distance 0x1010 - 0x1000 = +0x10 or as its full address,
    // depending on the setting. The cell is blue in both cases.
    void structureOffsets()
    {
        QFETCH(QString, offsets);
        QFETCH(QString, address);
        editortest::setSetting("Environment/LocalsWindow/Show Struct Offsets", offsets);
        ListingView view;
        view.bindSettings(0);
        f->debugger.listing = structureStop(2);
        view.updateValues(&f->context);
        QCOMPARE(childRow(row(view, 0), 1)->text(2), address);
        QCOMPARE(childRow(row(view, 0), 1)->foreground(2).color(), QColor(0, 0, 255));
    }

    void columnWidths_data()
    {
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<QString>("typeShown");
        QTest::addColumn<QList<int>>("widths");
        // With a character width of 8 the address, size and type columns take 80 + 56 + 120 = 256,
        // and the first two share the remaining 744 as 372 each.
        QTest::newRow("wide, all shown") << 1000 << "Yes" << QList<int>{372, 372, 80, 56, 120};
        // Only 300 - 256 = 44 pixels would remain for two columns, so both fall back to their
        // minimum, 80 and 96. The total of 432 is then wider than the view.
        QTest::newRow("narrow: value and expression minima") << 300 << "Yes" << QList<int>{80, 96, 80, 56, 120};
        // Without the type column 1000 - 80 - 56 = 864 remains, which gives 432 for each of the
        // first two.
        QTest::newRow("type column off") << 1000 << "No" << QList<int>{432, 432, 80, 56, 0};
    }
    void columnWidths()
    {
        QFETCH(int, viewWidth);
        QFETCH(QString, typeShown);
        QFETCH(QList<int>, widths);
        editortest::setSetting("Environment/LocalsWindow/Show Address Column", QStringLiteral("Yes"));
        editortest::setSetting("Environment/LocalsWindow/Show Size Column", QStringLiteral("Yes"));
        editortest::setSetting("Environment/LocalsWindow/Show Type Column", typeShown);
        ListingView view;
        // A fixed character width makes the expected widths independent of the font; only the
        // titles still depend on it.
        view.setCharWidth(8);
        view.resize(viewWidth, 200);
        view.bindSettings(0);
        // A shown column is at least as wide as its title (which depends
        // on the font) and otherwise as the table gives.
        for (int column = 0; column < 5; ++column) {
            // A hidden column is expected to be 0 wide, so the title's width must not raise it.
            if (widths[column] > 0) {
                const int title =
                    view.header()->fontMetrics().horizontalAdvance(view.headerItem()->text(column)) + 16;
                widths[column] = qMax(widths[column], title);
            }
        }
        QList<int> actual;
        for (int column = 0; column < 5; ++column)
            actual << view.columnWidth(column);
        QCOMPARE(actual, widths);
        // Only a visible type column may stretch as the last section and be resized by the user,
        // so the expected width decides both checks.
        const bool typeOn = widths[4] > 0;
        QCOMPARE(view.header()->stretchLastSection(), typeOn);
        QCOMPARE(view.header()->sectionResizeMode(4) == QHeaderView::Interactive, typeOn);
    }

    // The digit separator changes value texts, so the view refreshes; struct
    // offsets only change addresses, which are drawn again before the
    // refresh that follows every option change.
    void optionChanges()
    {
        // Turned off explicitly before binding, so that setting it to Yes further down is a real
        // change and the view has to react to it.
        editortest::setSetting("Environment/LocalsWindow/Show Struct Offsets", QStringLiteral("No"));
        ListingView view;
        view.bindSettings(0);
        f->debugger.listing = [](VariableListBuilder *builder) {
            const auto token = builder->beginGroup("s", "s", DebugValue(), "struct big", "0x1000", 8);
            builder->addValue("n", "s.n", DebugValue(qint64(1234567), 4), "int", "0x1010");
            builder->endGroup(token);
        };
        view.updateValues(&f->context);
        VariableViewItem *n = childRow(row(view, 0), 0);
        QCOMPARE(n->text(1), QStringLiteral("1234567"));
        editortest::setSetting("Environment/LocalsWindow/Show Digit Separator", QStringLiteral("Yes"));
        // The row is looked up again after each option change, so the check does not depend on the
        // refresh keeping the same item.
        QCOMPARE(childRow(row(view, 0), 0)->text(1), QStringLiteral("1'234'567"));
        // The text went from 1234567 to 1'234'567 but the value is the same, so the refresh must
        // not mark the row as changed.
        QCOMPARE(childRow(row(view, 0), 0)->state, int(VariableViewItem::UpToDate));
        editortest::setSetting("Environment/LocalsWindow/Show Struct Offsets", QStringLiteral("Yes"));
        QCOMPARE(childRow(row(view, 0), 0)->text(2), QStringLiteral("+0x10"));
    }

    void actionTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("statusTip");
        QTest::addColumn<bool>("checkable");
        QTest::newRow("binary") << "Binary" << "&Binary" << "Show the selected item as binary." << true;
        QTest::newRow("octal") << "Octal" << "&Octal" << "Show the selected item as octal." << true;
        QTest::newRow("decimal") << "Decimal" << "&Decimal" << "Show the selected item as decimal." << true;
        QTest::newRow("unsigned") << "Unsigned" << "&Unsigned" << "Show as the selected item as unsigned decimal."
                                  << true;
        QTest::newRow("hexadecimal") << "Hexadecimal" << "&Hexadecimal" << "Show the selected item as hexadecimal."
                                     << true;
        QTest::newRow("character") << "Character" << "&Character" << "Show the selected item as a character."
                                   << true;
        QTest::newRow("string") << "String" << "&String"
                                << "Show the selected pointer item as a null terminated string." << true;
        QTest::newRow("array") << "Array" << "A&rray" << "Show the selected pointer item as an array." << true;
        QTest::newRow("value") << "Value" << "Va&lue" << "Show the value of the selected pointer item." << true;
        QTest::newRow("list") << "List" << "L&ist" << "Show the selected pointer item as a list." << true;
        QTest::newRow("delete all") << "Delete All Watches" << "Delete &All Watches" << "" << false;
    }
    void actionTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, statusTip);
        QFETCH(bool, checkable);
        // The view is made with deletable rows because the table includes Delete All Watches,
        // which belongs to views whose rows are expressions.
        ListingView view(VariableView::DeletableRows);
        QAction *action = view.action(name);
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->statusTip(), statusTip);
        QCOMPARE(action->isCheckable(), checkable);
        QVERIFY(!action->icon().isNull());
    }

    // The context menu and the tool bar in their orders; the delete entries
    // only where rows are expressions.
    void menuAndToolBarOrders_data()
    {
        // The expected orders are strings of action names joined by blanks, with - for a
        // separator. Since some names contain blanks themselves, the | in the table shows where
        // one name ends and the next begins; the test turns it into a blank before comparing.
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("toolBar");
        const QString formats = QStringLiteral("Binary Octal Decimal Hexadecimal Unsigned Character - String Array "
                                               "Value List - DebugSetToZero DebugSetToOne DebugIncrement "
                                               "DebugDecrement DebugInvert DebugNegate - DebugLocateMemory");
        // The bar is not simply the start of the menu: Unsigned and Hexadecimal come before
        // Decimal here, and the pointer modes are absent.
        const QString bar = QStringLiteral("Binary Octal Unsigned Hexadecimal Decimal Character - DebugLocateMemory");
        QTest::newRow("locals") << 0 << formats + " - Properties" << bar;
        QTest::newRow("watches") << int(VariableView::DeletableRows)
                                 << formats + " - Delete All Watches|DebugDeleteWatch - Properties"
                                 << bar + " Delete All Watches";
    }
    void menuAndToolBarOrders()
    {
        QFETCH(int, flags);
        QFETCH(QString, menu);
        QFETCH(QString, toolBar);
        ListingView view(flags);
        const auto names = [](const QList<QAction *> &actions) {
            QStringList shown;
            for (const QAction *action : actions)
                shown << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
            return shown.join(QLatin1Char(' '));
        };
        QCOMPARE(names(view.contextMenu()->actions()), QString(menu).replace(QLatin1Char('|'), QLatin1Char(' ')));
        QToolBar bar;
        view.addActionsTo(&bar);
        QCOMPARE(names(bar.actions()), toolBar);
    }

    // The format actions follow the selected row: enabled for numbers, the
    // row's format checked (its default through the display-mode setting),
    // and the pointer modes only for pointers.
    void formatActionsFollowTheRow()
    {
        // Replaces the decimal default from init before the view exists. Row n has no format of
        // its own, so the checked action must come from this setting.
        editortest::setSetting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Hexadecimal"));
        ListingView view;
        f->debugger.listing = [](VariableListBuilder *builder) {
            builder->addValue("n", "n", DebugValue(qint64(1), 4), "int", "0x10");
            qint64 count = 0;
            // Asking for the pointer display just before adding p makes that row a pointer row.
            // Its answer is not needed here.
            builder->pointerDisplay("p", "int", 0x20, count);
            builder->addValue("p", "p", DebugValue(quint64(0x20), 4), "int*", "0x14");
            builder->addValue("t", "t", DebugValue(QStringLiteral("text"), 0, 0), "char [5]", "0x18");
        };
        view.updateValues(&f->context);
        view.setCurrentItem(row(view, 0));
        QVERIFY(view.action("Hexadecimal")->isChecked());
        QVERIFY(view.action("Binary")->isEnabled());
        QVERIFY(!view.action("String")->isEnabled());
        // The format is set on the row directly and the current item does not change, so the
        // actions are brought up to date by an explicit call.
        row(view, 0)->setFormatRecursive(8);
        view.updateFormatActions(row(view, 0));
        QVERIFY(view.action("Octal")->isChecked());
        QVERIFY(!view.action("Hexadecimal")->isChecked());
        // A check the view made itself chose nothing.
        QCOMPARE(row(view, 0)->format, 8);
        // This takes the user's path: triggering the action has to write 10 into the current row's
        // format and redraw its value as 1.
        view.action("Decimal")->trigger();
        QCOMPARE(row(view, 0)->format, 10);
        QCOMPARE(row(view, 0)->text(1), QStringLiteral("1"));
        view.setCurrentItem(row(view, 1));
        QVERIFY(view.action("String")->isEnabled());
        QVERIFY(view.action("Value")->isEnabled());
        QVERIFY(view.action("List")->isEnabled());
        // t holds a text and no number, so neither the number formats nor the pointer modes apply,
        // although its type is a character array.
        view.setCurrentItem(row(view, 2));
        QVERIFY(!view.action("Binary")->isEnabled());
        QVERIFY(!view.action("Array")->isEnabled());
    }

    void tipTexts()
    {
        ListingView view;
        // The type text contains angle brackets on purpose: the tip is rich text, so they must
        // appear escaped or they would be read as a tag.
        f->debugger.listing = structureStop(2, QStringLiteral("list<int>"));
        view.updateValues(&f->context);
        VariableViewItem *b = childRow(row(view, 0), 1);
        editortest::setSetting("Environment/Debugger/Extended Tooltip Display Mode/Hexadecimal", QStringLiteral("Yes"));
        const QString tip = VariableViewDynamicTip::tipText(b);
        QVERIFY2(tip.contains(QStringLiteral("<u>s.b</u>")), qPrintable(tip));
        // b is 2 in four bytes, and the hexadecimal line pads it to eight digits.
        QVERIFY2(tip.contains(QStringLiteral("<td>0x00000002</td>")), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("list&lt;int&gt;")), qPrintable(tip));
        // Without a value the number formats drop out of the tip, even those switched on, while
        // the address line stays.
        b->state = VariableViewItem::NoValue;
        QVERIFY(!VariableViewDynamicTip::tipText(b).contains(QStringLiteral("Hexadecimal")));
        QVERIFY(VariableViewDynamicTip::tipText(b).contains(QStringLiteral("Address:")));
        editortest::setSetting("Environment/Debugger/Extended Tooltip Display Mode/Hexadecimal", QStringLiteral("No"));
        // Together with Hexadecimal, switched off just above, these are the six formats set in
        // this test. With all of them off the tip is empty, without even the address.
        for (const char *name : {"Decimal", "Binary", "Octal", "ASCII", "Unsigned Decimal"})
            editortest::setSetting(
                QByteArray(QByteArrayLiteral("Environment/Debugger/Extended Tooltip Display Mode/") + name).constData(),
                QStringLiteral("No"));
        QCOMPARE(VariableViewDynamicTip::tipText(b), QString());
    }

    // The test program's structure and array, delivered by the ELF/DWARF
    // debugger into the view: each row's expression, when printed and typed
    // by the tool chain's debugger from the file, gives the row's value, and
    // the row's type text names the type gdb gives (gdb spells both its way).
    void realValuesMatchTheToolChainsDebugger()
    {
        REQUIRE_PROGRAM("arm-none-eabi-gcc", "gcc-arm-none-eabi");
        REQUIRE_PROGRAM("gdb-multiarch", "gdb-multiarch");
        // Declared before the rig and the view and so destroyed after them; the built program
        // stays on disk while the debugger and gdb read it.
        QTemporaryDir dir;
        QString error;
        const QString program = buildVariableProgram(dir.path(), error);
        QVERIFY2(!program.isEmpty(), qPrintable(error));
        debuggerfixture::Rig rig;
        rig.load(program);
        f->host.currentDebugger = &rig.debugger;
        editortest::setSetting("Environment/Debugger/Array Elements Prompt Size", QStringLiteral("1000"));
        ListingView view;
        view.evaluate(f->context, QStringLiteral("g_s"), QStringLiteral("g_s"));
        view.evaluate(f->context, QStringLiteral("arr"), QStringLiteral("arr"));
        QCOMPARE(topLevelNames(view), (QStringList{"g_s", "arr"}));
        row(view, 1)->setExpanded(true);
        // Only direct children that cannot be opened are compared, because each of them has a
        // single value that gdb can print on one line.
        QList<VariableViewItem *> leaves;
        for (int top = 0; top < 2; ++top)
            for (int i = 0; i < row(view, top)->childCount(); ++i)
                if (VariableViewItem *leaf = childRow(row(view, top), i); leaf->childCount() == 0 && !leaf->isExpandable())
                    leaves << leaf;
        // Guards against an empty or nearly empty list, with which the loop below would pass
        // without comparing much.
        QVERIFY(leaves.size() >= 6);
        QStringList commands;
        // Each leaf asks three questions: its value, the type of its expression, and the type
        // named by the row's own type text. Leaf i therefore owns answers 3i to 3i + 2; leaf 2,
        // for example, owns 6, 7 and 8.
        for (const VariableViewItem *leaf : leaves)
            commands << QStringLiteral("print ") + leaf->expression << QStringLiteral("ptype ") + leaf->expression
                     << QStringLiteral("ptype ") + leaf->text(4);
        const QStringList answers = gdbAnswers(program, commands);
        // Checked before the loop, which indexes the answers by position and would read wrong or
        // absent entries if one were missing.
        QCOMPARE(answers.size(), commands.size());
        for (qsizetype i = 0; i < leaves.size(); ++i) {
            const VariableViewItem *leaf = leaves[i];
            const QString value = answers[3 * i], type = answers[3 * i + 1], ourType = answers[3 * i + 2];
            const QString context = leaf->expression + QStringLiteral(": gdb ") + value.trimmed()
                                    + QStringLiteral(" / ") + type.trimmed() + QStringLiteral(", we ");
            QVERIFY2(leaf->text(1) == gdbValue(value), qPrintable(context + leaf->text(1)));
            // Both types go through ptype, so two spellings of one type compare equal. The check
            // for an empty answer matters because two failed questions would also be equal.
            QVERIFY2(!type.isEmpty() && ourType == type, qPrintable(context + leaf->text(4)));
        }
        // The character pointer: as a pointer (gdb prints the address, the
        // symbol and the string), then as its string.
        editortest::setSetting("Environment/Debugger/Display Char Ptr As String", QStringLiteral("No"));
        view.evaluate(f->context, QStringLiteral("msg"), QStringLiteral("msg"));
        // g_s and arr take the first two rows, so the newly evaluated msg is the third.
        const VariableViewItem *msg = row(view, 2);
        QCOMPARE(msg->text(0), QStringLiteral("msg"));
        QVERIFY(msg->isExpandable());
        const QStringList pointer = gdbAnswers(
            program, {QStringLiteral("print msg"), QStringLiteral("ptype msg"), QStringLiteral("ptype ") + msg->text(4)});
        QCOMPARE(pointer.size(), 3);
        bool isNumber = false;
        // gdb prints the address in hexadecimal and the view in decimal, so it is converted before
        // comparing. A failed conversion gives 0, which is why isNumber is checked as well.
        QCOMPARE(msg->text(1), QString::number(gdbValue(pointer[0]).toULongLong(&isNumber, 16)));
        QVERIFY(isNumber);
        QCOMPARE(pointer[2], pointer[1]);
        editortest::setSetting("Environment/Debugger/Display Char Ptr As String", QStringLiteral("Yes"));
        VariableViewItem *asString = row(view, 2);
        // The row is marked stale so that evaluating the same expression again updates it under
        // the new setting. The comparison of pointers below shows that the item was reused and no
        // second msg row was added.
        asString->markStale();
        view.evaluate(f->context, QStringLiteral("msg"), QStringLiteral("msg"));
        QCOMPARE(row(view, 2), asString);
        // gdb's answer has the form of an address, a symbol in angle brackets and the quoted
        // string. section takes everything after the first "> ", so a string that itself contains
        // those characters is kept whole, quotes included.
        QCOMPARE(asString->text(1), pointer[0].trimmed().section(QStringLiteral("> "), 1));
        QVERIFY(!asString->isExpandable());
        QVERIFY(!asString->columnEditable(1));
    }
};

// The macro supplies main with the application object that widgets need. The class is declared in
// this source file, so its generated meta-object code is included below.
QTEST_MAIN(TestVariableView)
#include "tst_variableview.moc"
