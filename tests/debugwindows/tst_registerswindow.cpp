// A Registers window over a scripted debugger with a CPU group and
// peripheral groups, driven by real mouse and key events where the user
// would act: marks over reads, access rules, editing values and bit fields,
// the commands' enabled states and menus, Show/Hide CPU Registers, the
// chooser dialog, the display options and the per-project state; and rows
// built from real SVD files compared with python3's reading of them.

#include "tests/debugwindows/registertestdebugger.h"
#include "tests/debugwindows/variableviewtest.h"

#include "debugwindows/model/registermodel.h"
#include "debugwindows/registerschooserdialog.h"
#include "debugwindows/registeritems.h"
#include "debugwindows/registerswindow.h"
#include "debugwindows/debugwindowset.h"
#include "debugwindows/memorywindow.h"
#include "debugwindows/registerswindowicons.h"
#include "debugwindows/variableviewitem.h"
#include "debugwindows/watchwindow.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "svd/svdfile.h"
#include "tests/expressions/pythonoracle.h"
#include "tests/guitest.h"
#include "tests/symbolic/recordingowner.h"
#include "tests/testrequire.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace registertest;

namespace {

// Each test gets a scripted target with known numbers, so expected texts and log entries can be
// worked out by hand. The debug window host is a global pointer, which the constructor sets and
// the destructor clears. A window made by a test has to be gone before the fixture is, because the
// host and the debugger live inside it.
struct Fixture
{
    editortest::TemporarySettings settings;
    variableviewtest::SchemeHost scheme;
    TestDebugWindowHost host;
    RegisterDebugger debugger;
    Group *cpu = nullptr;
    Group *gpio = nullptr;

    Fixture()
    {
        host.currentDebugger = &debugger;
        host.targetConnected = true;
        host.state = 3;
        setDebugWindowHost(&host);
        // The two flags make the group visible and open by default. CPU FPU below has both off, so
        // S0 gets a row only when a test adds it or shows all CPU groups.
        cpu = debugger.addCPUGroup(QStringLiteral("CPU"), true, true);
        for (int r = 0; r < 3; ++r) {
            // The fourth argument is the access: 0 is read and write, 1 is read only and 2 is
            // write only. CPU registers are read by number, so R1 appears in the log as "read 0x1"
            // and starts with the value 0x10.
            cpu->add(QStringLiteral("R%1").arg(r), quint64(r), 4, 0, true);
            debugger.values[quint64(r)] = quint64(r * 0x10);
        }
        Group *fpu = debugger.addCPUGroup(QStringLiteral("CPU FPU"), false, false);
        fpu->add(QStringLiteral("S0"), 64, 4, 0, true)->isFloating = true;
        gpio = debugger.addPeripheralGroup(QStringLiteral("GPIO"), 0x4000);
        ScriptedRegister *dir = gpio->add(QStringLiteral("DIR"), 0x4000, 2, 0, false);
        // The order of these calls is the order of DIR's child rows, and the tests pick fields by
        // that index: 0 is EN, 1 is MODE, 2 is CNT and 3 is BAD. A new field belongs at the end,
        // or those indexes shift.
        dir->addField(QStringLiteral("EN"), 3, 1);
        dir->addField(QStringLiteral("MODE"), 4, 2, {{"Slow", 0}, {"Medium", 1}, {"Fast", 2}});
        dir->addField(QStringLiteral("CNT"), 8, 4);
        // Bits 60 to 67 reach past a 64-bit value, which is the case that fieldOutsideTheRegister
        // needs.
        dir->addField(QStringLiteral("BAD"), 60, 8);
        // 0x0020 has only bit 5 set: EN (bit 3) is 0, MODE (bits 5:4) is 2, which is Fast, and CNT
        // (bits 11:8) is 0. The values written in the field tests follow from this start.
        debugger.values[0x4000] = 0x0020;
        gpio->add(QStringLiteral("STATUS"), 0x4004, 4, 1, false);
        debugger.values[0x4004] = 7;
        gpio->add(QStringLiteral("TXDATA"), 0x4008, 4, 2, false);
        debugger.values[0x4008] = 0x55;
        Group *uart = debugger.addPeripheralGroup(QStringLiteral("UART"), 0x5000);
        uart->add(QStringLiteral("DATA"), 0x5000, 1, 0, false);
        // Three bytes match no integer type, so this register can be located in memory but not
        // added to a watch.
        uart->add(QStringLiteral("BAUD"), 0x5004, 3, 0, false);
        uart->add(QStringLiteral("CTRL"), 0x5008, 4, 0, false);
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // host still exists.
    ~Fixture() { setDebugWindowHost(nullptr); }
};

// A window started for a debug session; the CPU group shown by default.
struct Window
{
    explicit Window(const char *name = "Registers1Window")
        : window(QStringLiteral("Registers 1"), QIcon(), name, nullptr, name)
    {
        // Clicks are aimed at row rectangles inside the viewport, so the tree needs enough room
        // for the CPU and GPIO rows with DIR expanded.
        window.resize(600, 500);
        // Starting builds the rows without reading values, so tests that need values call
        // updateDisplay() afterwards.
        window.start(nullptr, QStringLiteral("Debug"));
    }
    RegistersWindow window;
    RegistersWindowListView *list() { return window.list(); }
};

// Lists "group/register" in tree order, two levels deep. Bit fields are left out, and a group
// without registers adds nothing, so a test for an empty group has to look at the top-level items
// itself.
QStringList rowNames(const QTreeWidget *tree)
{
    QStringList names;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = tree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i)
            names << group->text(0) + QLatin1Char('/') + group->child(i)->text(0);
    }
    return names;
}

// Texts are taken as stored, with the mnemonic ampersand, which is why the expected lists contain
// "Pr&operties". A separator becomes "-", so its position is compared too.
QStringList menuTexts(QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Cache keys are equal for copies of one QIcon and differ for icons built separately. The
// comparison therefore depends on registersWindowIcon() handing out the same icon for a name on
// each call.
bool sameIcon(const QIcon &icon, const char *name)
{
    return icon.cacheKey() == registersWindowIcon(name).cacheKey();
}

// Gives the centre of the row's cell in column 1, in viewport coordinates. A row that is not laid
// out, for instance below a collapsed parent, has an empty rectangle whose centre is (0, 0); the
// result is then that corner, and a click there misses the row. Expand the parents first.
QPoint valueCell(QTreeWidget *tree, QTreeWidgetItem *row)
{
    return tree->visualItemRect(row).center().isNull() ? QPoint()
                                                      : tree->visualRect(tree->indexFromItem(row, 1)).center();
}

// A double click as a person makes it: a click, then the second press
// that the system reports as a double click, and its release.
void doubleClick(QWidget *viewport, const QPoint &pos)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    const QPointF local(pos);
    const QPointF global(viewport->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers the event before it returns, so the event may live on the stack and an
    // editor opened by the press can be looked up right after this function.
    QApplication::sendEvent(viewport, &press);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}

// Finds the line edit or combo box that the item delegate has placed in the viewport, or null when
// no cell is being edited. The visibility test matters because a view hides a closed editor and
// deletes it later from the event loop, so a finished one can still be among the children.
QWidget *openEditor(QTreeWidget *tree)
{
    for (QWidget *child : tree->viewport()->findChildren<QWidget *>())
        if ((qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child)) && child->isVisible())
            return child;
    return nullptr;
}

} // namespace

// Tests drive the window through its public commands or through events sent to the tree's
// viewport. They then compare three things: the row texts and icons, the scripted debugger's log
// of reads and writes, and the calls recorded by the host.
class TestRegistersWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Fixture> f;

    // Adds rows to the tree only and does not record them in the window's state, which
    // showAddressRebuilds relies on. UART stays out, so a test that needs BAUD adds it. The
    // returned DIR row is valid until the tree is rebuilt or emptied.
    RegistersWindowListViewItem *showGPIO(RegistersWindow &window)
    {
        for (const char *name : {"DIR", "STATUS", "TXDATA"})
            window.addRegister(QStringLiteral("GPIO"), QLatin1String(name));
        return window.findRegisterItem(QStringLiteral("GPIO"), QStringLiteral("DIR"));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row, so changed
    // settings, register values and log entries do not carry over.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup() { f.reset(); }

    // The CPU group is default-visible and default-open; the rebuild reads
    // nothing, the next update reads every readable register.
    void firstSessionShowsTheDefaultGroups()
    {
        Window w;
        QCOMPARE(rowNames(w.list()), (QStringList{"CPU/R0", "CPU/R1", "CPU/R2"}));
        QVERIFY(w.list()->topLevelItem(0)->isExpanded());
        // The log must be empty here to show that starting built the rows without touching the
        // target. The three reads checked below then come from updateDisplay() alone; S0 is not
        // among them because it has no row.
        QVERIFY(f->debugger.log.isEmpty());
        QCOMPARE(w.window.cpuGroupNames(), (QStringList{"CPU", "CPU FPU"}));
        QVERIFY(w.window.action("Show CPU Registers")->isEnabled());
        w.window.updateDisplay();
        QCOMPARE(f->debugger.log, (QStringList{"read 0x0", "read 0x1", "read 0x2"}));
        QCOMPARE(w.window.findRegisterItem("CPU", "R1")->text(1), QStringLiteral("0x00000010"));
    }

    void noRegistersText()
    {
        // This window is not started, so it has no rows although the fixture's CPU group is
        // visible by default.
        RegistersWindow window(QStringLiteral("Registers 2"), QIcon(), "Registers2Window", nullptr, "Registers2Window");
        window.updateDisplay();
        QCOMPARE(window.list()->emptyMessage(), QStringLiteral("No registers selected"));
        QCOMPARE(window.list()->emptyMessageFill(), 3873);
    }

    void dockSites_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("perspective");
        QTest::addColumn<QString>("site");
        // The caret prefix needs both conditions, the title "Registers 1" and the Debug
        // perspective. Each of the other two rows changes one of them and loses it.
        QTest::newRow("first in Debug") << "Registers 1" << "Debug" << "^DockRightBottom";
        QTest::newRow("first elsewhere") << "Registers 1" << "Edit" << "DockRightBottom";
        QTest::newRow("second in Debug") << "Registers 2" << "Debug" << "DockRightBottom";
    }
    void dockSites()
    {
        QFETCH(QString, title);
        QFETCH(QString, perspective);
        QFETCH(QString, site);
        // The object name is the same in each data row, so a different result can only come from
        // the title or the perspective.
        RegistersWindow window(title, QIcon(), "Registers1Window", nullptr);
        QCOMPARE(window.dockSite(perspective), site);
    }

    // A value shows as changed only after the read that changed it.
    void changedMarksOverTwoReads()
    {
        Window w;
        w.window.updateDisplay();
        RegistersWindowListViewItem *r1 = w.window.findRegisterItem("CPU", "R1");
        // The first read fills an empty cell, and that does not count as a change: the icon is
        // plain and the text black.
        QVERIFY(sameIcon(r1->icon(0), "unchanged"));
        QCOMPARE(r1->foreground(1).color(), QColor(0, 0, 0));
        f->debugger.values[1] = 0x11;
        w.window.updateDisplay();
        QVERIFY(sameIcon(r1->icon(0), "changed"));
        QCOMPARE(r1->foreground(1).color(), QColor(255, 0, 0));
        QVERIFY(sameIcon(w.window.findRegisterItem("CPU", "R0")->icon(0), "unchanged"));
        // The target still holds 0x11, so this second read finds no difference and takes the mark
        // away again.
        w.window.updateDisplay();
        QVERIFY(sameIcon(r1->icon(0), "unchanged"));
        // A format change shows the stored value again as unchanged.
        f->debugger.values[1] = 0x12;
        // This read goes from 0x11 to 0x12 and leaves the row marked. The unchanged icon checked
        // at the end therefore comes from the format change, not from another read with an equal
        // value.
        w.window.updateDisplay();
        // The format commands work on the current row, so it has to be set first.
        w.list()->setCurrentItem(r1);
        w.window.showAsDecimal();
        QCOMPARE(r1->text(1), QStringLiteral("18"));
        QVERIFY(sameIcon(r1->icon(0), "unchanged"));
    }

    // While the program runs (a step's run included) the readable rows show
    // no value; the next stop's read shows them again, a change marked
    // against the value of the stop before.
    void noValuesWhileRunning()
    {
        Window w;
        w.window.updateDisplay();
        RegistersWindowListViewItem *r1 = w.window.findRegisterItem("CPU", "R1");
        QCOMPARE(r1->text(1), QStringLiteral("0x00000010"));
        // Blanking the text must keep the stored value. R1 goes from 0x10 to 0x11 and is marked at
        // the next read, while R0 stays 0 and is not; comparing with the blank text would mark
        // both.
        Q_EMIT f->host.startingExecution();
        QCOMPARE(r1->text(1), QString());
        QCOMPARE(w.window.findRegisterItem("CPU", "R0")->text(1), QString());
        f->debugger.values[1] = 0x11;
        w.window.updateDisplay();
        QCOMPARE(r1->text(1), QStringLiteral("0x00000011"));
        QVERIFY(sameIcon(r1->icon(0), "changed"));
        QVERIFY(sameIcon(w.window.findRegisterItem("CPU", "R0")->icon(0), "unchanged"));
    }

    // WriteOnly is read only by Force Read; an edit shows the written value.
    // ReadOnly is drawn at half alpha and an edit writes nothing.
    void accessRules()
    {
        Window w;
        showGPIO(w.window);
        w.window.updateDisplay();
        // An ordinary update skips the write-only register, so its cell stays empty until the
        // forced read.
        QVERIFY(!f->debugger.log.contains("read 0x4008"));
        RegistersWindowListViewItem *tx = w.window.findRegisterItem("GPIO", "TXDATA");
        QCOMPARE(tx->text(1), QString());
        w.list()->setCurrentItem(tx);
        w.window.forceRead();
        QVERIFY(f->debugger.log.contains("read 0x4008"));
        QCOMPARE(tx->text(1), QStringLiteral("0x00000055"));
        f->debugger.log.clear();
        tx->writeText(QStringLiteral("0x66"));
        // The whole log is compared, so the write is not followed by a read. The 0x66 in the cell
        // is the value just written, not one fetched from the target.
        QCOMPARE(f->debugger.log, QStringList{"write 0x4008 0x66"});
        QCOMPARE(tx->text(1), QStringLiteral("0x00000066"));

        RegistersWindowListViewItem *status = w.window.findRegisterItem("GPIO", "STATUS");
        // 128 of 255 is the half alpha that marks a read-only value.
        QCOMPARE(status->foreground(1).color().alpha(), 128);
        f->debugger.log.clear();
        status->writeText(QStringLiteral("9"));
        // The refused edit reads the register again, which puts the real value 7 back into the
        // cell in place of the entered 9.
        QCOMPARE(f->debugger.log, QStringList{"read 0x4004"});
        QCOMPARE(status->text(1), QStringLiteral("0x00000007"));
    }

    // Valid entries typed into the value cell write their value; texts that
    // are no number write nothing and are reported.
    void typedEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QString>("error");
        QTest::newRow("hex") << "0x1F" << QStringList{"write 0x1 0x1f"} << "";
        // The register is 4 bytes wide, so -5 is written as 2^32 - 5, which is 0xfffffffb and not
        // a 64-bit pattern.
        QTest::newRow("negative") << "-5" << QStringList{"write 0x1 0xfffffffb"} << "";
        // The separators are dropped before conversion: 1'000 is 1000, or 0x3e8.
        QTest::newRow("separators") << "1'000" << QStringList{"write 0x1 0x3e8"} << "";
        QTest::newRow("invalid") << "12z" << QStringList{} << "showError Not a number: 12z";
        QTest::newRow("prefix only") << "0x" << QStringList{} << "showError Not a number: 0x";
        // Each text is one step past a 64-bit limit: 2^64 in decimal, 2^64 in hexadecimal with
        // separators, and -2^63 - 1. They must be refused and not wrapped, since 2^64 cut to 64
        // bits would write 0.
        for (const char *past : {"18446744073709551616", "0x1'0000'0000'0000'0000", "-9223372036854775809"})
            QTest::newRow(past) << past << QStringList{} << QStringLiteral("showError Not a number: ") + past;
    }
    void typedEntries()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, writes);
        QFETCH(QString, error);
        Window w;
        // Cell rectangles, mouse clicks and editor visibility need a window that is really on
        // screen, hence the wait for exposure.
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.window.updateDisplay();
        RegistersWindowListViewItem *r1 = w.window.findRegisterItem("CPU", "R1");
        // Drops the reads of the update, so what the log holds afterwards comes from the edit.
        f->debugger.log.clear();
        doubleClick(w.list()->viewport(), valueCell(w.list(), r1));
        auto *edit = qobject_cast<QLineEdit *>(openEditor(w.list()));
        QVERIFY(edit);
        // Typing replaces selected text. Without this the keys would be added to the value already
        // in the editor.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // The delegate commits on its next turn of the event loop.
        QTRY_VERIFY(!openEditor(w.list()));
        // Only writes are collected, because reads made around the edit are not the subject here.
        QStringList written;
        for (const QString &entry : std::as_const(f->debugger.log))
            if (entry.startsWith(QLatin1String("write")))
                written << entry;
        QCOMPARE(written, writes);
        // A refused entry is reported exactly once with the text as typed, and an accepted one
        // reports nothing.
        QCOMPARE(f->host.calls.filter(QStringLiteral("showError")), error.isEmpty() ? QStringList() : QStringList{error});
        if (writes.isEmpty())
            QCOMPARE(r1->text(1), QStringLiteral("0x00000010"));
        // The item flags of a tree widget row cover all its columns. The editable flag must be off
        // again after the edit, or the name column could be edited as well.
        QVERIFY(!(r1->flags() & Qt::ItemIsEditable));
    }

    // Double clicks edit only the value of rows that are not ReadOnly.
    void doubleClicks()
    {
        Window w;
        showGPIO(w.window);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.window.updateDisplay();
        QTreeWidgetItem *status = w.window.findRegisterItem("GPIO", "STATUS");
        doubleClick(w.list()->viewport(), valueCell(w.list(), status));
        // An editor would already be open at this point, as the double click is delivered
        // synchronously, so no wait is needed. typedEntries shows the opposite case, where the
        // same gesture on R1 opens one.
        QCOMPARE(openEditor(w.list()), nullptr);
        QTreeWidgetItem *group = w.window.findGroupItem("GPIO");
        doubleClick(w.list()->viewport(), valueCell(w.list(), group));
        QCOMPARE(openEditor(w.list()), nullptr);
        QVERIFY(!(group->flags() & Qt::ItemIsEditable));
    }

    // A click on a one-bit field's check box writes the bit at once.
    void checkBoxWritesTheBit()
    {
        Window w;
        RegistersWindowListViewItem *dir = showGPIO(w.window);
        // Field rows have no rectangle while DIR is collapsed, so it is expanded before EN's cell
        // is measured.
        dir->setExpanded(true);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.window.updateDisplay();
        QTreeWidgetItem *en = dir->child(0);
        QCOMPARE(en->checkState(1), Qt::Unchecked);
        f->debugger.log.clear();
        const QRect cell = w.list()->visualRect(w.list()->indexFromItem(en, 1));
        // The position of the check box inside the cell depends on the style, so the style is
        // asked for it with the cell's rectangle. The feature flag is needed for the style to
        // reserve room for an indicator at all.
        QStyleOptionViewItem option;
        option.initFrom(w.list());
        option.rect = cell;
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = w.list()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, w.list());
        QTest::mouseClick(w.list()->viewport(), Qt::LeftButton, {}, box.center());
        // The write carries the whole register with only EN changed: 0x20 with bit 3 set is 0x28,
        // so MODE keeps its 2. The second click clears the bit again and gives 0x20.
        QCOMPARE(f->debugger.log.filter("write"), QStringList{"write 0x4000 0x28"});
        QCOMPARE(en->checkState(1), Qt::Checked);
        QCOMPARE(en->text(1), QStringLiteral("1"));
        QTest::mouseClick(w.list()->viewport(), Qt::LeftButton, {}, box.center());
        QCOMPARE(f->debugger.log.filter("write"), (QStringList{"write 0x4000 0x28", "write 0x4000 0x20"}));
    }

    // A click on an enumerated field opens its combo box on the current
    // enumerator; choosing another writes it.
    void enumeratedFieldCombo()
    {
        Window w;
        RegistersWindowListViewItem *dir = showGPIO(w.window);
        dir->setExpanded(true);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.window.updateDisplay();
        // The cast also checks the row's class: a field with enumerators is built as the
        // controller kind of item.
        auto *mode = dynamic_cast<BitFieldControllerListItem *>(dir->child(1));
        QVERIFY(mode);
        QCOMPARE(mode->text(1), QStringLiteral("Fast (2)"));
        // The cell shows the enumerator with its number, while currentValueText() gives the bare
        // number.
        QCOMPARE(mode->currentValueText(), QStringLiteral("2"));
        // One plain click is enough here, unlike the double click that a register value needs.
        QTest::mouseClick(w.list()->viewport(), Qt::LeftButton, {}, valueCell(w.list(), mode));
        auto *box = qobject_cast<QComboBox *>(openEditor(w.list()));
        QVERIFY(box);
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentText(), QStringLiteral("Fast (2)"));
        // The list may drop down only on a later turn of the event loop. Keys sent to its view
        // before then would not choose anything.
        QTRY_VERIFY(box->view()->isVisible());
        f->debugger.log.clear();
        // Up moves from Fast at index 2 to Medium at index 1. MODE starts at bit 4, so the value
        // becomes 1 << 4 = 0x10, and the old 2 in that field is replaced, not combined.
        QTest::keyClick(box->view(), Qt::Key_Up);
        QTest::keyClick(box->view(), Qt::Key_Return);
        QCOMPARE(f->debugger.log.filter("write"), QStringList{"write 0x4000 0x10"});
        QCOMPARE(mode->text(1), QStringLiteral("Medium (1)"));
    }

    // A field past 64 bits keeps its row but has no value and takes no edit.
    void fieldOutsideTheRegister()
    {
        Window w;
        RegistersWindowListViewItem *dir = showGPIO(w.window);
        w.window.updateDisplay();
        auto *bad = dynamic_cast<BitFieldListItem *>(dir->child(3));
        QVERIFY(bad);
        // The last bit is 60 + 8 - 1 = 67. The range is stored in column 2 even while the Address
        // column is off, because a tree widget item keeps texts for columns that are not
        // displayed.
        QCOMPARE(bad->text(2), QStringLiteral("[67:60]"));
        QVERIFY(!bad->hasValue);
        QCOMPARE(bad->text(1), QString());
        f->debugger.log.clear();
        bad->writeText(QStringLiteral("1"));
        QVERIFY(f->debugger.log.filter("write").isEmpty());
        // The neighbouring field is unaffected by the bad one: CNT reads 0 from 0x0020, shown as a
        // single hexadecimal digit for its four bits.
        QCOMPARE(dir->child(2)->text(1), QStringLiteral("0x0"));
        QCOMPARE(dir->child(2)->text(2), QStringLiteral("[11:8]"));
    }

    void enabledStates_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QList<bool>>("enabled");  // Force Read, Refresh, Locate, Add To Watch, Properties
        QTest::newRow("group") << "CPU" << QList<bool>{false, true, false, false, false};
        // A CPU register has no memory address, so Locate Memory and Add To Watch are both off.
        QTest::newRow("CPU register") << "CPU/R0" << QList<bool>{true, false, false, false, true};
        QTest::newRow("mapped register") << "GPIO/DIR" << QList<bool>{true, false, true, true, true};
        // Locating needs only an address and a size, but a watch needs a type of that size, so
        // with 3 bytes just the latter is off.
        QTest::newRow("3-byte register") << "UART/BAUD" << QList<bool>{true, false, true, false, true};
        QTest::newRow("bit field") << "GPIO/DIR/CNT" << QList<bool>{false, false, false, false, true};
    }
    void enabledStates()
    {
        QFETCH(QString, row);
        QFETCH(QList<bool>, enabled);
        Window w;
        showGPIO(w.window);
        // findRegisterItem() looks among the rows of the tree, so BAUD needs a row before the
        // 3-byte case can select it.
        w.window.addRegister("UART", "BAUD");
        const QStringList parts = row.split(u'/');
        // One part names a group, two a register, and three a field. For a field the third part is
        // only a label: the code takes child(2), which is CNT, whatever the text says.
        QTreeWidgetItem *item = parts.size() == 1   ? static_cast<QTreeWidgetItem *>(w.window.findGroupItem(parts[0]))
                                : parts.size() == 2 ? w.window.findRegisterItem(parts[0], parts[1])
                                                    : w.window.findRegisterItem(parts[0], parts[1])->child(2);
        // The actions' states follow the current row, so they are read only after it has been set.
        w.list()->setCurrentItem(item);
        QList<bool> states;
        for (const char *name : {"Force Read", "Refresh", "Locate Memory", "Add To Watch", "Properties"})
            states << w.window.action(name)->isEnabled();
        QCOMPARE(states, enabled);
    }

    void contextMenus_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("entries");
        // The list ends with a separator, so the entries appended to it form the next section of
        // the menu.
        const QStringList formats{"Binary", "Octal", "Decimal", "Hexadecimal", "Unsigned", "Character", "-"};
        QTest::newRow("register") << "GPIO/DIR"
                                  << formats + QStringList{"Force Read", "Refresh", "-", "Locate Memory",
                                                           "Add To Watch", "-", "Pr&operties"};
        // The third part is a child index here: 2 is CNT, 1 is MODE and 0 is EN. MODE and EN are
        // edited by combo box and check box and have an empty menu, without even the formats.
        QTest::newRow("plain field") << "GPIO/DIR/2" << formats + QStringList{"Pr&operties"};
        QTest::newRow("group") << "GPIO" << QStringList{"Hide Register Group"};
        QTest::newRow("enumerated field") << "GPIO/DIR/1" << QStringList{};
        QTest::newRow("one-bit field") << "GPIO/DIR/0" << QStringList{};
        QTest::newRow("no row") << "" << QStringList{};
    }
    void contextMenus()
    {
        QFETCH(QString, row);
        QFETCH(QStringList, entries);
        Window w;
        showGPIO(w.window);
        // Skipping empty parts makes the empty row name give no parts at all, so the item stays
        // null and no row is current. A plain split would give one empty part and search for a
        // group without a name.
        const QStringList parts = row.split(u'/', Qt::SkipEmptyParts);
        QTreeWidgetItem *item = nullptr;
        if (parts.size() == 1)
            item = w.window.findGroupItem(parts[0]);
        else if (parts.size() >= 2)
            item = w.window.findRegisterItem(parts[0], parts[1]);
        if (parts.size() == 3)
            item = item->child(parts[2].toInt());
        w.list()->setCurrentItem(item);
        QMenu menu;
        w.window.fillContextMenu(&menu);
        QCOMPARE(menuTexts(menu), entries);
        // The entries must carry no shortcut. Qt triggers neither of two actions that share a
        // shortcut in the same context, so a repeated one would be ambiguous.
        for (QAction *action : menu.actions())
            QVERIFY(action->shortcut().isEmpty());
    }

    // Add To Watch on the 2-byte register at 0x4000 (4-byte words) watches
    // it under its name; a 3-byte register adds nothing.
    void addToWatch()
    {
        Window w;
        showGPIO(w.window);
        w.window.addRegister("UART", "BAUD");
        WatchWindow watch(QStringLiteral("Watch 1"), QIcon(), "Watch1Window", nullptr, "Watch1Window");
        // The command finds its target through this static pointer. It is set back to null before
        // the first check, because a failing check leaves the function at once and would otherwise
        // leave the pointer on a destroyed local window.
        WatchWindow::setCurrentWatchWindow(&watch);
        w.list()->setCurrentItem(w.window.findRegisterItem("GPIO", "DIR"));
        w.window.addToWatch();
        w.list()->setCurrentItem(w.window.findRegisterItem("UART", "BAUD"));
        w.window.addToWatch();
        WatchWindow::setCurrentWatchWindow(nullptr);
        QStringList watches;
        // Rows without an expression are skipped, so only real watches are compared.
        for (int i = 0; i < watch.view()->topLevelItemCount(); ++i)
            if (auto *row = dynamic_cast<VariableViewItem *>(watch.view()->topLevelItem(i)); row && !row->expression.isEmpty())
                watches << row->text(0) + QLatin1Char('=') + row->expression;
        // Two bytes at 0x4000 become an unsigned short read through a pointer, and the row is
        // labelled with the register name instead of that expression.
        QCOMPARE(watches, QStringList{"DIR=*(unsigned short *)0x4000"});
        // A single showWindow call for two commands shows that the 3-byte register did not even
        // bring up the Watch window.
        QCOMPARE(f->host.calls.filter("showWindow"), QStringList{"showWindow Watch1Window"});
    }

    // Locate Memory puts the register's address and size into the active
    // Memory window and shows it; the windows of the set are the main
    // window's.
    void locateMemory()
    {
        // Declared before the set, so it is destroyed after it; the set receives it as the main
        // window of its windows.
        QWidget mainWindow;
        DebugWindowSet set(&mainWindow, nullptr);
        auto *window = qobject_cast<RegistersWindow *>(set.window(QStringLiteral("Registers1Window")));
        auto *memory = qobject_cast<MemoryWindow *>(set.window(QStringLiteral("Memory2Window")));
        QVERIFY(window && memory);
        // The second Memory window is made the active one, so the checks below show that the
        // command uses the active window and not simply the first.
        set.setActiveMemoryWindow(memory);
        window->start(nullptr, QStringLiteral("Debug"));
        showGPIO(*window);
        window->list()->setCurrentItem(window->findRegisterItem("GPIO", "STATUS"));
        window->locateMemory();
        QCOMPARE(memory->addressField()->text(), QStringLiteral("0x4004"));
        QCOMPARE(memory->sizeField()->text(), QStringLiteral("4"));
        QCOMPARE(f->host.calls.filter("showWindow"), QStringList{"showWindow Memory2Window"});
        window->reset();
    }

    // Checks the flat list of alternating names and values that Properties passes on. A field
    // gives its own pairs first and then those of its register, a CPU register has no address
    // pair, and a group gives nothing.
    void addToWatchAndProperties()
    {
        Window w;
        RegistersWindowListViewItem *dir = showGPIO(w.window);
        QStringList shown;
        // The runner takes the place of the modal dialog, which would block the test, and keeps
        // the list it was given.
        w.window.setPropertiesRunner([&shown](const QStringList &values) { shown = values; });
        w.list()->setCurrentItem(dir->child(2));
        w.window.properties();
        QCOMPARE(shown, (QStringList{"name", "CNT", "bitoffset", "8", "bitsize", "4", "name", "DIR", "address",
                                     "0x4000", "size", "2", "access", "Read/Write"}));
        w.list()->setCurrentItem(w.window.findRegisterItem("CPU", "R0"));
        w.window.properties();
        QCOMPARE(shown, (QStringList{"name", "R0", "size", "4", "access", "Read/Write"}));
        // Cleared first, so an empty list afterwards proves that the runner was not called for the
        // group.
        shown.clear();
        w.list()->setCurrentItem(w.window.findGroupItem("CPU"));
        w.window.properties();
        QVERIFY(shown.isEmpty());
    }

    // The tip: the register and bit range of a field, nothing for a CPU
    // register without value or description, nothing with every tip format
    // off, descriptions escaped, floating registers as floating point.
    void toolTips()
    {
        editortest::setSetting("Environment/Debugger/Extended Tooltip Display Mode/Decimal", QStringLiteral("Yes"));
        // Set before the window is built. The characters <, > and & have a meaning in rich text,
        // so a description containing them must be escaped to show as written.
        f->cpu->registers.at(2)->description = QStringLiteral("a < b & c");
        // As an IEEE 754 single, 0x3FC00000 has exponent 127, a factor of 1, and the fraction 0.5,
        // which makes 1.5. Shown as an integer the tip would not contain that text.
        f->debugger.values[64] = 0x3FC00000;
        Window w;
        RegistersWindowListViewItem *dir = showGPIO(w.window);
        w.window.addRegister("CPU FPU", "S0");
        // Taken before the first update, when R0 has neither a value nor a description, so the tip
        // is empty.
        QCOMPARE(BitFieldListViewDynamicTip::tipText(w.window.findRegisterItem("CPU", "R0")), QString());
        w.window.updateDisplay();
        w.window.forceRead();
        const QString field = BitFieldListViewDynamicTip::tipText(dir->child(2));
        QVERIFY2(field.contains(QLatin1String("<u>CNT</u>")) && field.contains(QLatin1String("<b>DIR[11:8]</b>")),
                 qPrintable(field));
        QVERIFY2(BitFieldListViewDynamicTip::tipText(dir).contains(QLatin1String("<b>0x4000</b>")), "address");
        const QString described = BitFieldListViewDynamicTip::tipText(w.window.findRegisterItem("CPU", "R2"));
        QVERIFY2(described.contains(QLatin1String("a &lt; b &amp; c")), qPrintable(described));
        const QString floating = BitFieldListViewDynamicTip::tipText(w.window.findRegisterItem("CPU FPU", "S0"));
        QVERIFY2(floating.contains(QLatin1String("1.5")), qPrintable(floating));
        editortest::setSetting("Environment/Debugger/Extended Tooltip Display Mode/Decimal", QStringLiteral("No"));
        // Together with Decimal above, these are all the formats switched off here. With none
        // left, even a field that has a value gives an empty tip.
        for (const char *name : {"ASCII", "Binary", "Octal", "Unsigned Decimal", "Hexadecimal"})
            editortest::setSetting(
                QByteArray(QByteArray("Environment/Debugger/Extended Tooltip Display Mode/") + name).constData(),
                QStringLiteral("No"));
        QCOMPARE(BitFieldListViewDynamicTip::tipText(dir->child(2)), QString());
    }

    // Show CPU Registers after Hide puts the CPU groups first, expanded and
    // read, and back into the shown list.
    void showCPURegistersAfterHide()
    {
        Window w;
        showGPIO(w.window);
        w.window.hideCPURegistersGroup();
        QCOMPARE(w.window.findGroupItem("CPU"), nullptr);
        // Hiding also takes the registers out of the recorded list, so a later rebuild from the
        // state would not bring them back.
        QVERIFY(w.window.currentState()->shown.filter(QRegularExpression("^CPU")).isEmpty());
        f->debugger.log.clear();
        w.window.showCPURegistersGroup();
        QCOMPARE(w.list()->topLevelItem(0)->text(0), QStringLiteral("CPU"));
        QCOMPARE(w.list()->topLevelItem(1)->text(0), QStringLiteral("CPU FPU"));
        QCOMPARE(w.list()->topLevelItem(2)->text(0), QStringLiteral("GPIO"));
        QVERIFY(w.list()->topLevelItem(0)->isExpanded());
        QVERIFY(w.list()->topLevelItem(1)->isExpanded());
        // Only the CPU groups are read, not the GPIO rows already present. S0 is register 64,
        // hence 0x40, and it is included although its group is hidden by default.
        QCOMPARE(f->debugger.log, (QStringList{"read 0x0", "read 0x1", "read 0x2", "read 0x40"}));
        QCOMPARE(w.window.findRegisterItem("CPU", "R2")->text(1), QStringLiteral("0x00000020"));
        QVERIFY(w.window.currentState()->shown.contains("CPU FPU/S0"));
    }

    // The chooser: partial ticks, groups ticking their visible registers,
    // selected rows ticked together, the address filter, and OK's list.
    void chooser()
    {
        // The given list is not in the debugger's order and holds one name that matches no
        // register. The result of OK below is in tree order and lacks the unknown name.
        RegistersChooserDialog dialog(&f->debugger, {"UART/BAUD", "CPU/R1", "NOPE/X"});
        RegistersChooserTreeWidget *tree = dialog.tree();
        QStringList groups;
        for (int g = 0; g < tree->topLevelItemCount(); ++g)
            groups << tree->topLevelItem(g)->text(0);
        QCOMPARE(groups, (QStringList{"CPU", "CPU FPU", "GPIO", "UART"}));
        QTreeWidgetItem *uart = tree->topLevelItem(3);
        QCOMPARE(uart->text(1), QStringLiteral("0x5000"));
        // One of UART's three registers is ticked, which makes the group partial. Ticking the
        // group then spreads to all three.
        QCOMPARE(uart->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(uart->child(1)->text(1), QStringLiteral("0x5004"));
        uart->setCheckState(0, Qt::Checked);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(uart->child(i)->checkState(0), Qt::Checked);

        QTreeWidgetItem *gpio = tree->topLevelItem(2);
        gpio->child(0)->setSelected(true);
        gpio->child(2)->setSelected(true);
        // DIR and TXDATA are both selected, so ticking one ticks the other, while STATUS between
        // them is not selected and stays clear.
        gpio->child(0)->setCheckState(0, Qt::Checked);
        QCOMPARE(gpio->child(2)->checkState(0), Qt::Checked);
        QCOMPARE(gpio->child(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(gpio->checkState(0), Qt::PartiallyChecked);
        // Without this, later ticks would still spread over the selected rows.
        tree->clearSelection();

        dialog.show();
        // The group's address matches every register of the group.
        QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("0x4000"));
        QVERIFY(!gpio->child(1)->isHidden());
        QVERIFY(gpio->isExpanded());
        QVERIFY(uart->isHidden());
        // The text goes from "0x4000" to "0x400" and then to "0x4004". That no longer matches the
        // group's address, so each register is judged by its own and only STATUS remains.
        QTest::keyClick(dialog.searchBox()->lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("4"));
        QVERIFY(gpio->child(0)->isHidden());
        QVERIFY(!gpio->child(1)->isHidden());
        QVERIFY(gpio->child(2)->isHidden());
        QVERIFY(gpio->isExpanded());
        QVERIFY(uart->isHidden());
        // CPU registers have no address to match, so their group disappears under an address
        // filter.
        QVERIFY(tree->topLevelItem(0)->isHidden());
        // A group ticks only its visible registers: the hidden ones keep
        // their ticks.
        gpio->setCheckState(0, Qt::Checked);
        QCOMPARE(gpio->child(1)->checkState(0), Qt::Checked);
        gpio->setCheckState(0, Qt::Unchecked);
        QCOMPARE(gpio->child(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(gpio->child(0)->checkState(0), Qt::Checked);
        QCOMPARE(gpio->child(2)->checkState(0), Qt::Checked);
        // An empty filter shows all groups again and undoes the expansion that the filter had
        // caused.
        dialog.searchBox()->lineEdit()->clear();
        QVERIFY(!uart->isHidden());
        QVERIFY(!gpio->isExpanded());

        dialog.accept();
        // STATUS is missing because its tick was taken away under the filter, while DIR and TXDATA
        // kept theirs although they were hidden at that time.
        QCOMPARE(dialog.selectedRegisters(),
                 (QStringList{"CPU/R1", "GPIO/DIR", "GPIO/TXDATA", "UART/DATA", "UART/BAUD", "UART/CTRL"}));
    }

    // Choose Registers through the window: the dialog is kept and ticked
    // again, the tree follows the choice, cancelling changes nothing.
    void chooseRegisters()
    {
        Window w;
        int runs = 0;
        RegistersChooserDialog *first = nullptr;
        QList<Qt::CheckState> cpuStates;
        // The runner replaces the modal run of the dialog, and its return value tells the window
        // whether the choice was accepted or cancelled.
        w.window.setChooserRunner([&](RegistersChooserDialog *dialog) -> int {
            ++runs;
            if (!first)
                first = dialog;
            QTreeWidgetItem *cpu = dialog->tree()->topLevelItem(0);
            // Recorded before this run changes anything, so it shows how the window ticked the
            // dialog: fully on the first run, partially on the second because R0 was taken out.
            cpuStates << cpu->checkState(0);
            if (runs == 1) {
                cpu->child(0)->setCheckState(0, Qt::Unchecked);
                dialog->tree()->topLevelItem(2)->child(0)->setCheckState(0, Qt::Checked);
                dialog->accept();
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        w.window.chooseRegisters();
        // R0 is gone and DIR has been added, and the recorded list matches the tree.
        QCOMPARE(rowNames(w.list()), (QStringList{"CPU/R1", "CPU/R2", "GPIO/DIR"}));
        QVERIFY(w.window.findGroupItem("GPIO")->isExpanded());
        QCOMPARE(w.window.currentState()->shown, (QStringList{"CPU/R1", "CPU/R2", "GPIO/DIR"}));
        w.window.chooseRegisters();
        QCOMPARE(runs, 2);
        QCOMPARE(cpuStates, (QList<Qt::CheckState>{Qt::Checked, Qt::PartiallyChecked}));
        QCOMPARE(w.window.chooser(), first);
        // The second run was rejected, so the rows are those of the first choice.
        QCOMPARE(rowNames(w.list()), (QStringList{"CPU/R1", "CPU/R2", "GPIO/DIR"}));
    }

    // Without a target the digit-separator toggle changes the setting only.
    void digitSeparatorWithoutTarget()
    {
        Window w;
        w.window.updateDisplay();
        QVERIFY(w.window.digitSeparatorSetting());
        const QString before = w.window.findRegisterItem("CPU", "R1")->text(1);
        f->host.targetConnected = false;
        w.window.showDigitSeparator();
        QVERIFY(w.window.digitSeparatorSetting()->booleanValue());
        // The text stays as it was although the setting is already on. The next update with a
        // target applies it, grouping the hexadecimal digits by four: 0x0000'0010.
        QCOMPARE(w.window.findRegisterItem("CPU", "R1")->text(1), before);
        f->host.targetConnected = true;
        w.window.updateDisplay();
        QCOMPARE(w.window.findRegisterItem("CPU", "R1")->text(1), QStringLiteral("0x0000'0010"));
    }

    // Show Address adds the column and rebuilds from the state without
    // recording the tree first.
    void showAddressRebuilds()
    {
        Window w;
        showGPIO(w.window);
        QCOMPARE(w.list()->columnCount(), 2);
        w.window.showAddress();
        QCOMPARE(w.list()->columnCount(), 3);
        QCOMPARE(w.list()->headerItem()->text(2), QStringLiteral("Address"));
        // The GPIO rows were never recorded: they are gone.
        QCOMPARE(rowNames(w.list()), (QStringList{"CPU/R0", "CPU/R1", "CPU/R2"}));
    }

    // A stop records the tree; the next session of the project shows the
    // same rows, expansions and formats; another project starts with the
    // defaults; the session keeps both.
    void statePerProject()
    {
        Window w;
        showGPIO(w.window);
        RegistersWindowListViewItem *r1 = w.window.findRegisterItem("CPU", "R1");
        w.list()->setCurrentItem(r1);
        w.window.showAsBinary();
        w.window.findRegisterItem("GPIO", "DIR")->setExpanded(true);
        // Ending the session records the rows before it empties the tree. Row pointers such as r1
        // must not be used after this, so the checks below look the rows up again.
        w.window.reset();
        QCOMPARE(w.list()->topLevelItemCount(), 0);
        QVERIFY(!w.window.action("Show CPU Registers")->isEnabled());
        w.window.start(nullptr, QStringLiteral("Debug"));
        QCOMPARE(rowNames(w.list()),
                 (QStringList{"CPU/R0", "CPU/R1", "CPU/R2", "GPIO/DIR", "GPIO/STATUS", "GPIO/TXDATA"}));
        // The format is held as the number base: 2 for the binary chosen on R1 and 16 for the
        // hexadecimal default that R0 still has.
        QCOMPARE(w.window.findRegisterItem("CPU", "R1")->format, 2);
        QCOMPARE(w.window.findRegisterItem("CPU", "R0")->format, 16);
        QVERIFY(w.window.findRegisterItem("GPIO", "DIR")->isExpanded());

        QDomDocument document;
        QDomElement element = document.createElement("Registers1Window");
        w.window.saveSessionState(document, element, QString());
        // One child element, as only one project has recorded a state in this window.
        QCOMPARE(element.childNodes().count(), 1);
        RegistersWindow restored(QStringLiteral("Registers 1"), QIcon(), "Registers1Window", nullptr);
        // The order matters: clear the state, restore it, then start, since starting builds the
        // rows from whatever state is present.
        restored.resetSessionState();
        restored.restoreSessionState(document, element, QString());
        restored.start(nullptr, QStringLiteral("Debug"));
        QCOMPARE(rowNames(restored.list()), rowNames(w.list()));
        QCOMPARE(restored.findRegisterItem("CPU", "R1")->format, 2);
    }

    // Rows built from the corpus's SVD files: names, addresses and bit
    // ranges as python3's ElementTree reading of the same file gives them.
    void rowsFromSVDFiles_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *name : {"ARM_Example.svd", "nrf51.svd"})
            QTest::newRow(name) << QStringLiteral("svd/") + QLatin1String(name);
    }
    void rowsFromSVDFiles()
    {
        QFETCH(QString, path);
        // An empty path means that the corpus file is not available, and the test ends before it
        // needs python3.
        if ((path = testrequire::requireCorpus(path)).isEmpty())
            return;
        REQUIRE_PROGRAM("python3");
        QString error;
        // Each line the script prints describes one row, in the forms built further down:
        // "register group name address" or "field group register field range". The second word is
        // thus the group name in both.
        const QList<QByteArrayList> oracle = pythonOracleLines("svdrows.py", {path}, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList expected;
        QStringList groups;
        for (const QByteArrayList &words : oracle) {
            expected << QString::fromUtf8(words.join(' '));
            if (!groups.contains(QString::fromUtf8(words.at(1))))
                groups << QString::fromUtf8(words.at(1));
        }
        // Without this check, a script that printed nothing would make two empty lists equal and
        // the test would pass.
        QVERIFY(!groups.isEmpty());

        RecordingOwner owner;
        // The path is captured by value, so the function does not depend on the local variable
        // when the owner calls it. Addresses are resolved only after a successful load, as they
        // are worked out from the root element of the loaded file.
        owner.makeMemoryMap = [path](MacroTable &macros) {
            auto file = std::make_unique<SVDFile>(macros);
            if (file->loadFile(path, 0))
                file->resolveAddresses(file->rootElement(), 0);
            return std::unique_ptr<MemoryMap>(std::move(file));
        };
        TestDebugger debugger(&owner);
        debugger.peripheralGroupNames();
        f->host.currentDebugger = &debugger;
        // The setting's path contains the window's name, and it is written before that window is
        // constructed.
        editortest::setSetting("Environment/Registers3Window/Show Address Column", QStringLiteral("Yes"));
        // Declared after the debugger, so the window is destroyed first and does not outlive the
        // registers its rows were built from.
        RegistersWindow window(QStringLiteral("Registers 3"), QIcon(), "Registers3Window", nullptr);
        window.start(nullptr, QStringLiteral("Debug"));
        for (const QString &group : std::as_const(groups)) {
            quint64 start = 0;
            const QList<DebuggerRegister *> *registers = debugger.registersOfPeripheralGroup(group, start);
            // A group that the script found but the debugger does not know fails here, and the
            // message lists the names the debugger does have.
            QVERIFY2(registers, qPrintable(group + QLatin1String(" of ") + debugger.peripheralGroupNames().join(u' ')));
            for (const DebuggerRegister *reg : *registers)
                window.addRegister(group, reg->name);
        }
        // Groups are walked in the script's order and rows in tree order, with each register
        // followed by its fields. The lists are compared in order, so a row out of place fails as
        // much as a wrong address.
        QStringList ours;
        for (const QString &group : std::as_const(groups)) {
            RegisterGroupListItem *row = window.findGroupItem(group);
            QVERIFY(row);
            for (int i = 0; i < row->childCount(); ++i) {
                QTreeWidgetItem *reg = row->child(i);
                // Column 2 holds the address for a register and the bit range for a field, so both
                // kinds of line take their last word from it.
                ours << QStringLiteral("register %1 %2 %3").arg(group, reg->text(0), reg->text(2));
                for (int b = 0; b < reg->childCount(); ++b)
                    ours << QStringLiteral("field %1 %2 %3 %4")
                                .arg(group, reg->text(0), reg->child(b)->text(0), reg->child(b)->text(2));
            }
        }
        QCOMPARE(ours, expected);
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so moc's output has to be
// included after it for the test slots to be found.
TESSARY_GUI_TEST_MAIN(TestRegistersWindow)
#include "tst_registerswindow.moc"
