// The debug display windows for review: a variables window without rows
// showing its status text (debugwindows-status.png), the same window
// filled (debugwindows-filled.png), and its "display-popup" context menu
// opened by a context-menu event, with the window's own entry and the save
// and export entries (debugwindows-menu.png), and a variable view after two
// stops, one member changed and coloured up to its structure, with the tool
// tip of the changed row open (debugwindows-variables.png); the Watch 1
// window with a value, an opened structure, an error row and the blank row
// (debugwindows-watch.png), the empty Globals window with its status text
// (debugwindows-globals.png) and the Quick Watch dialog on a structure
// (debugwindows-quickwatch.png); the Breakpoints window with two groups and
// an enabled, a disabled, a not-set and a trace breakpoint
// (debugwindows-breakpoints.png), the source-line breakpoint dialog with a
// file picked (debugwindows-breakpointdialog.png) and the properties dialog
// of a breakpoint (debugwindows-breakpointproperties.png); the Registers
// window and a real Cortex-M session's debug layout (shotregisters.h).
// Exits 1 when a probe fails.

#include "tests/shots/shotsheet.h"
#include "tests/shots/shotcodewindows.h"
#include "tests/shots/shotregisters.h"

#include "debugwindows/breakpointdialogs.h"
#include "debugwindows/breakpointitems.h"
#include "debugwindows/breakpointwindow.h"
#include "console/consolewidget.h"
#include "debugwindows/calcpadwindow.h"
#include "debugwindows/datasheetpane.h"
#include "support/xmldocument.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/displaywindow.h"
#include "debugwindows/model/debugstatus.h"
#include "debugwindows/variableview.h"
#include "debugwindows/variableviewitem.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "debugwindows/quickwatchdialog.h"
#include "debugwindows/variablewindow.h"
#include "debugwindows/watchwindow.h"
#include "tests/debugwindows/variableviewtest.h"
#include "widgets/inputs/studiolineedit.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

// The stopped target of a debug session.
class StoppedHost : public DebugWindowHost
{
public:
    // Both answers are fixed, so a window that asks this host finds itself at a stop with a
    // connected target, without any debugger running.
    int mainWindowState() const override { return DebugStatus::Stopped; }
    bool isTargetConnected() const override { return true; }
};

// A variables window: three columns, the status text in place of the rows
// while there are none.
class ShotVariablesWindow : public DisplayWindow
{
public:
    ShotVariablesWindow() : DisplayWindow(QStringLiteral("Locals"), QIcon(), "LocalsWindow", nullptr, "LocalsWindow", {}, true)
    {
        m_tree = new QTreeWidget(this);
        m_tree->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Type")});
        m_tree->setRootIsDecorated(true);
        boxLayout()->addWidget(m_tree);
        // A child of the viewport and not of the layout, so the text lies over the empty list.
        // Nothing resizes it automatically; showStatusText() does that.
        m_status = new QLabel(m_tree->viewport());
        m_status->setAlignment(Qt::AlignCenter);
        setEmptyText(QStringLiteral("No locals"));
    }

    // Read by updateDisplay(). Changing it has no effect on the rows until the window is
    // refreshed.
    bool filled = false;

    QString dockSite(const QString &) const override { return QStringLiteral("DockRightMiddle"); }
    void updateDisplay() override
    {
        showDebugStatus();
        // Clearing on each update keeps a second refresh from doubling the rows. It deletes the
        // items, while the status label stays, being a child of the viewport and not an item.
        m_tree->clear();
        // Status texts are seen only while the list has no rows.
        m_status->setVisible(!filled);
        if (!filled)
            return;
        // Passing the tree or an item as parent inserts the new row there and hands over its
        // ownership. The members a and b thus go below s, and counter stands at the top level.
        auto *s = new QTreeWidgetItem(m_tree, {QStringLiteral("s"), QStringLiteral("{...}"), QStringLiteral("struct S")});
        new QTreeWidgetItem(s, {QStringLiteral("a"), QStringLiteral("11"), QStringLiteral("int")});
        new QTreeWidgetItem(s, {QStringLiteral("b"), QStringLiteral("-22"), QStringLiteral("short")});
        new QTreeWidgetItem(m_tree, {QStringLiteral("counter"), QStringLiteral("5"), QStringLiteral("int")});
        // Comes last because it opens the items that exist at that moment.
        m_tree->expandAll();
    }
    // Saying yes goes with the save and export entries that the context menu picture is meant to
    // show.
    bool canSaveToFile() override { return true; }
    void addContextMenuItems(QMenu *menu) override { menu->addAction(QStringLiteral("&Add Watch")); }
    void showStatusText(const QString &text) override
    {
        m_status->setText(text);
        // The label takes the full size of the viewport, so that its centred alignment puts the
        // text in the middle of the list, where main() looks for dark pixels.
        m_status->resize(m_tree->viewport()->size());
    }
    QTreeWidget *tree() const { return m_tree; }

private:
    QTreeWidget *m_tree;
    QLabel *m_status;
};

// The colour scheme of the value columns.
class ShotSchemeHost : public WindowOnlyGuiHost
{
public:
    // Knows three entries: changed values are red, addresses dark blue and other values black. Any
    // other name gives an invalid colour.
    QColor schemeColor(const QString &entry) const override
    {
        if (entry == QLatin1String("Value Changed"))
            return QColor(220, 0, 0);
        if (entry == QLatin1String("Address"))
            return QColor(0, 0, 160);
        return entry == QLatin1String("Value") ? QColor(0, 0, 0) : QColor();
    }
};

// Locals whose member s.b is the given number.
class ShotLocalsView : public VariableView
{
public:
    ShotLocalsView() : VariableView(nullptr) {}
    // Set from outside between two calls of updateValues(); the new number reaches the rows with
    // the next call.
    qint64 b = 0;
    void updateValues(DebugContext *context) override
    {
        // The callback describes the complete list again at each stop. Names, expressions and
        // addresses stay the same, so s.b is the one value that can differ from the stop before.
        refreshRows(context, [this] {
            // Rows added before endGroup(token) become members of s. The addresses fit the sizes:
            // s starts at 0x20000000 and takes 20 bytes, so counter follows at 0x20000014.
            const auto token = beginGroup(QStringLiteral("s"), QStringLiteral("s"),
                                          DebugValue(QStringLiteral("{...}"), 0, 0), QStringLiteral("struct S"),
                                          QStringLiteral("0x20000000"), 20);
            addValue(QStringLiteral("a"), QStringLiteral("s.a"), DebugValue(qint64(11), 4), QStringLiteral("int"),
                     QStringLiteral("0x20000000"));
            addValue(QStringLiteral("b"), QStringLiteral("s.b"), DebugValue(b, 2), QStringLiteral("short"),
                     QStringLiteral("0x20000004"));
            endGroup(token);
            addValue(QStringLiteral("counter"), QStringLiteral("counter"), DebugValue(qint64(5), 4),
                     QStringLiteral("int"), QStringLiteral("0x20000014"));
        });
    }
};

void setShotSetting(const char *key, const QString &text)
{
    // Goes through the global settings object, so main() has to create its EnvironmentSettings
    // first. A key without a setting is skipped without a message.
    if (EnvironmentPropertyValue *value = environmentSettings->setting(QLatin1String(key)))
        value->setPropertyValue(text);
}

// The view after two stops with the tip of s.b open, drawn into one
// picture; a null image when the tip did not open.
QImage variableViewPicture()
{
    // Turned on before the view is built and bound, so that it starts with all optional columns
    // and a tip listing the three number formats.
    for (const char *key : {"Environment/LocalsWindow/Show Address Column", "Environment/LocalsWindow/Show Size Column",
                            "Environment/LocalsWindow/Show Type Column",
                            "Environment/Debugger/Extended Tooltip Display Mode/Decimal",
                            "Environment/Debugger/Extended Tooltip Display Mode/Hexadecimal",
                            "Environment/Debugger/Extended Tooltip Display Mode/Binary"})
        setShotSetting(key, QStringLiteral("Yes"));
    setShotSetting("Environment/Debugger/Default Variable Display Mode", QStringLiteral("Decimal"));
    ShotLocalsView view;
    view.resize(560, 150);
    view.bindSettings(0);
    DebugContext context;
    view.b = -22;
    view.updateValues(&context);
    // The first update supplies the value to compare with. Going from -22 to 40 makes s.b count as
    // changed at the second one and colours it and its structure.
    view.b = 40;
    view.updateValues(&context);
    // Without this s could stay closed, and visualItemRect() would give an empty rectangle for its
    // child s.b.
    view.expandAll();
    view.show();
    QApplication::processEvents();
    // Follows the order in updateValues(): s is the first top-level row and b its second member.
    QTreeWidgetItem *changed = view.topLevelItem(0)->child(1);
    const QPoint at = view.visualItemRect(changed).center();
    // Stands in for a resting mouse. Item views handle tool tips on their viewport, so the event
    // is sent there, with the position in viewport coordinates and again in screen coordinates.
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    QApplication::processEvents();
    QWidget *tip = nullptr;
    // Qt shows tool tips in a private top-level widget without a public accessor, so it is looked
    // up by its class name among the visible windows.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->inherits("QTipLabel"))
            tip = widget;
    if (!tip)
        return QImage();
    const QImage list = view.grab().toImage();
    const QImage tipImage = tip->grab().toImage();
    // Places the tip 12 pixels right of and below the pointer. mapTo() adds the height of the
    // header, which viewport coordinates leave out.
    const QPoint tipAt(at.x() + 12, view.viewport()->mapTo(&view, at).y() + 12);
    // Grows when the tip sticks out: with the pointer at x = 280 a tip 300 wide ends at 592, which
    // beats the view's 560.
    QImage picture(qMax(list.width(), tipAt.x() + tipImage.width()), qMax(list.height(), tipAt.y() + tipImage.height()),
                   QImage::Format_ARGB32);
    picture.fill(QColor(238, 238, 238));
    QPainter painter(&picture);
    painter.drawImage(0, 0, list);
    painter.drawImage(tipAt, tipImage);
    return picture;
}

// The Breakpoints window with two groups and four kinds of rows, and the
// properties dialog of its trace breakpoint (`properties`).
QImage breakpointWindowPicture(QImage &properties)
{
    // Returns the picture of the window; that of the dialog goes out through `properties`, which
    // stays as it was passed in if the dialog never runs.
    BreakpointWindow window(QStringLiteral("Breakpoints"), QIcon(), "BreakpointWindow", nullptr);
    window.resize(340, 210);
    const auto add = [&](const QString &file, int line, BreakpointState state, const QString &action) {
        BreakpointListItem *row = window.newBreakpointRow();
        row->record().file = Path(file);
        row->record().line = line;
        row->record().action = action;
        // The action decides about the hardware: "Trace" sets the flag and names U1, while an
        // empty action clears the flag and leaves the name empty.
        row->record().useHardware = !action.isEmpty();
        row->record().hardware = action.isEmpty() ? QString() : QStringLiteral("U1");
        row->setState(state);
    };
    add(QStringLiteral("/src/main.c"), 12, BreakpointEnabled, QString());
    add(QStringLiteral("/src/main.c"), 27, BreakpointDisabled, QString());
    // New rows join the active group, so the two rows added before this stay in the first group
    // and the two after it go into "Start-up".
    window.setActiveGroup(window.createGroup(QStringLiteral("Start-up")));
    add(QStringLiteral("/src/startup.c"), 40, BreakpointNotSet, QString());
    add(QStringLiteral("/src/timer.c"), 8, BreakpointEnabled, QStringLiteral("Trace"));
    window.show();
    QApplication::processEvents();
    const QImage picture = window.grab().toImage();
    // Makes the trace breakpoint, the row added last, the one whose properties are opened. The
    // window was grabbed before this, so its picture is not affected.
    window.showRow(window.allRows().last());
    // Takes the place of running the dialog modally, which would wait for a user. The dialog is
    // shown, grabbed into `properties` and answered with Rejected, as if it had been cancelled.
    window.setDialogRunner([&](QDialog *dialog) {
        dialog->resize(420, 420);
        dialog->show();
        QApplication::processEvents();
        properties = dialog->grab().toImage();
        return int(QDialog::Rejected);
    });
    window.breakpointProperties();
    return picture;
}

// The source-line dialog over a stand-in list of files, one picked.
QImage breakpointDialogPicture()
{
    SourceCodeBreakpointDialog dialog(nullptr);
    // Typed first: the edit filters the list (there is no debugger here).
    dialog.fileEdit()->setText(QStringLiteral("/src/main"));
    // Both names begin with the typed "/src/main", so they agree with the filter text. Inserting
    // after the last item keeps them in this order, and main.c becomes row 0, which is selected
    // next.
    for (const char *file : {"/src/main.c", "/src/mainloop.c"})
        new StudioListViewItem(dialog.list(), lastTopLevelItem(dialog.list()), QLatin1String(file));
    dialog.list()->topLevelItem(0)->setSelected(true);
    dialog.lineBox()->addItems({QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("27")});
    dialog.actionBox()->addItems({QStringLiteral("Break"), QStringLiteral("Trace")});
    dialog.hardwareBox()->addItems({QStringLiteral("U1"), QStringLiteral("U2")});
    dialog.resize(460, 380);
    dialog.show();
    QApplication::processEvents();
    return dialog.grab().toImage();
}

// Whether some pixel of the rectangle is dark (text was drawn there).
bool hasDarkPixel(const QImage &image, const QRect &area)
{
    // bottom() and right() are inclusive. The bounds test allows an area larger than the picture,
    // and a null image simply gives false. Not just black counts as dark: the red (220, 0, 0) has
    // a qGray() of 75, below the limit of 100.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

// The Watch, Globals and Quick Watch pictures over a scripted debugger.
bool variableWindowPictures(const QString &output)
{
    using namespace variableviewtest;
    TestDebugWindowHost host;
    ScriptedDebugger debugger;
    DebugContext context;
    host.state = DebugStatus::Stopped;
    host.targetConnected = true;
    host.currentDebugger = &debugger;
    host.context = &context;
    // Takes the place of main()'s StoppedHost. The host points to the debugger and context
    // declared above, which live until this function returns.
    setDebugWindowHost(&host);
    // Maps the text of an expression to a function that adds its rows. "missing + 1" is left out
    // on purpose further down, to get an error row.
    debugger.expressions.insert(QStringLiteral("counter"), [](VariableListBuilder *b) {
        b->addValue(QStringLiteral("counter"), QStringLiteral("counter"), DebugValue(qint64(5), 4),
                    QStringLiteral("int"), QStringLiteral("0x20000014"));
    });
    debugger.expressions.insert(QStringLiteral("g_s"), [](VariableListBuilder *b) {
        const auto token = b->beginGroup(QStringLiteral("g_s"), QStringLiteral("g_s"),
                                         DebugValue(QStringLiteral("{...}"), 0, 0), QStringLiteral("struct S"),
                                         QStringLiteral("0x20000000"), 20);
        b->addValue(QStringLiteral("a"), QStringLiteral("g_s.a"), DebugValue(qint64(11), 4), QStringLiteral("int"),
                    QStringLiteral("0x20000000"));
        b->addValue(QStringLiteral("b"), QStringLiteral("g_s.b"), DebugValue(qint64(-22), 2), QStringLiteral("short"),
                    QStringLiteral("0x20000004"));
        b->endGroup(token);
    });
    bool ok = true;
    {
        // Each window lives in a block of its own, so it is destroyed while the scripted host is
        // still installed.
        WatchWindow watch(QStringLiteral("Watch 1"), QIcon(), "Watch1Window", nullptr, "Watch1Window");
        watch.resize(520, 200);
        watch.addWatch(QStringLiteral("counter"));
        watch.addWatch(QStringLiteral("g_s"));
        watch.addWatch(QStringLiteral("missing + 1"));
        // Row 1 is g_s, the second watch added. It is opened by hand here, whereas the Quick Watch
        // dialog has to open its structure by itself.
        watch.view()->topLevelItem(1)->setExpanded(true);
        watch.show();
        QApplication::processEvents();
        const QImage picture = watch.grab().toImage();
        ok = picture.save(output + QStringLiteral("/debugwindows-watch.png")) && ok;
        // Three watches and the blank row make 4; the members of g_s are children and do not
        // count. The rectangle covers the top left corner, where the tool bar is.
        if (watch.view()->topLevelItemCount() != 4 || !hasDarkPixel(picture, QRect(0, 0, 100, 30))) {
            std::fprintf(stderr, "probe failed: the Watch window lacks its rows or its tool bar\n");
            ok = false;
        }
    }
    {
        GlobalsWindow globals(QStringLiteral("Globals"), QIcon(), "GlobalsWindow", nullptr, "GlobalsWindow");
        globals.resize(420, 180);
        globals.show();
        globals.refresh();
        QApplication::processEvents();
        ok = globals.grab().toImage().save(output + QStringLiteral("/debugwindows-globals.png")) && ok;
        // The debugger was given expressions but no globals, so the list stays empty. This probe
        // compares the message itself and not pixels.
        if (globals.view()->emptyMessage() != QLatin1String("No globals")) {
            std::fprintf(stderr, "probe failed: the Globals window shows no status text\n");
            ok = false;
        }
    }
    {
        QuickWatchDialog dialog(nullptr, Path(), 0);
        dialog.setExpression(QStringLiteral("g_s"));
        dialog.show();
        QApplication::processEvents();
        ok = dialog.grab().toImage().save(output + QStringLiteral("/debugwindows-quickwatch.png")) && ok;
        // No code here expands the row, so an open structure shows that setExpression() led the
        // dialog to do it.
        if (dialog.view()->topLevelItemCount() != 1 || !dialog.view()->topLevelItem(0)->isExpanded()) {
            std::fprintf(stderr, "probe failed: the Quick Watch dialog did not open its structure\n");
            ok = false;
        }
    }
    // Cleared before the local host goes away. The StoppedHost of main() is not put back, so the
    // pictures after this one do not start with it.
    setDebugWindowHost(nullptr);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    StoppedHost host;
    setDebugWindowHost(&host);

    bool ok = true;
    ShotVariablesWindow window;
    window.resize(360, 200);
    window.show();
    // Refreshed after the show because the status label copies the size the viewport has at that
    // moment.
    window.refresh();
    QApplication::processEvents();
    const QImage status = window.grab().toImage();
    ok = status.save(output + QStringLiteral("/debugwindows-status.png")) && ok;
    // Covers x from 120 to 239 and y from 90 to 129, around the middle of the list in a window of
    // 360 by 200 pixels. The frame, the title and the header lie outside it.
    if (!hasDarkPixel(status, QRect(120, 90, 120, 40))) {
        std::fprintf(stderr, "probe failed: no status text in the middle of the list\n");
        ok = false;
    }

    window.filled = true;
    window.refresh();
    QApplication::processEvents();
    ok = window.grab().toImage().save(output + QStringLiteral("/debugwindows-filled.png")) && ok;

    QImage menuImage;
    // Armed before the event is sent, because an open context menu runs its own event loop and
    // sendEvent() returns only once the menu has closed. The timer fires inside that loop, takes
    // the picture and closes the menu, which lets main() go on.
    QTimer::singleShot(100, &window, [&] {
        if (QWidget *menu = QApplication::activePopupWidget()) {
            menuImage = menu->grab().toImage();
            menu->close();
        }
    });
    const QPoint at(60, 60);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, window.mapToGlobal(at));
    QApplication::sendEvent(&window, &event);
    // Still null when no popup was active as the timer fired, or when sendEvent() returned without
    // waiting for a menu.
    if (menuImage.isNull()) {
        std::fprintf(stderr, "probe failed: the context menu did not open\n");
        ok = false;
    } else {
        ok = menuImage.save(output + QStringLiteral("/debugwindows-menu.png")) && ok;
    }

    QTemporaryDir settingsDir;
    // Needed from here on, as setShotSetting() reaches it through the global pointer. The
    // temporary directory is declared first and therefore outlives the settings stored in it.
    EnvironmentSettings settings(false, settingsDir.filePath(QStringLiteral("shared")),
                                 settingsDir.filePath(QStringLiteral("version")), QStringList{QStringLiteral("UTF-8")});
    ShotSchemeHost scheme;
    // Installed before the variable view is built, which takes the colours of its values from
    // here.
    setGuiHost(&scheme);
    const QImage variables = variableViewPicture();
    if (variables.isNull()) {
        std::fprintf(stderr, "probe failed: the variable view's tool tip did not open\n");
        ok = false;
    } else {
        ok = variables.save(output + QStringLiteral("/debugwindows-variables.png")) && ok;
    }
    ok = variableWindowPictures(output) && ok;
    QImage properties;
    // Fills `properties` on the way, so this call has to come before the check below.
    const QImage breakpoints = breakpointWindowPicture(properties);
    // A null image means that the properties dialog was never run. The check comes first and skips
    // the save in that case.
    ok = !properties.isNull() && properties.save(output + QStringLiteral("/debugwindows-breakpointproperties.png")) && ok;
    ok = breakpoints.save(output + QStringLiteral("/debugwindows-breakpoints.png")) && ok;
    if (!hasDarkPixel(breakpoints, QRect(40, 60, 120, 60))) {
        std::fprintf(stderr, "probe failed: no breakpoint rows in the Breakpoints window\n");
        ok = false;
    }
    ok = breakpointDialogPicture().save(output + QStringLiteral("/debugwindows-breakpointdialog.png")) && ok;
    {
        // The calculator pad with four cells in hex mode.
        CalcpadWindow pad(QStringLiteral("Calculator"), QIcon(), "CalcpadWindow", nullptr, "CalcpadWindow");
        pad.resize(320, 260);
        pad.show();
        // Typed as a user types them, Return being a carriage return.
        for (QChar key : QStringLiteral("add $ff00 3 4 -\r12 34\r5 /\r"))
            pad.console()->typeCharacter(key);
        QApplication::processEvents();
        ok = pad.grab().toImage().save(output + QStringLiteral("/debugwindows-calculator.png")) && ok;
    }
    {
        // A datasheet of three registers: a field, reserved runs, a read-only
        // badge, a byte-wide register with a name turned on its side.
        XMLDocument map;
        // Sizes are in bytes, fields in bits. CTRL has 32 bits with EN at 0 and MODE at 4 to 7,
        // which leaves 1 to 3 and 8 to 31 reserved. CNT uses 0 to 11 of 16. In FLAGS, OVERFLOW has
        // just bit 7 for its long name, and 2 to 6 are free.
        map.parse("<Root><RegisterGroup name=\"TIM\">\n"
                  "<Register name=\"CTRL\" size=\"4\" access=\"ReadOnly\"><BitField name=\"MODE\" start=\"4\" size=\"4\"/>"
                  "<BitField name=\"EN\" start=\"0\" size=\"1\"/></Register>\n"
                  "<Register name=\"CNT\" size=\"2\"><BitField name=\"VALUE\" start=\"0\" size=\"12\"/></Register>\n"
                  "<Register name=\"FLAGS\" size=\"1\"><BitField name=\"OVERFLOW\" start=\"7\" size=\"1\"/>"
                  "<BitField name=\"READY\" start=\"0\" size=\"2\"/></Register>\n"
                  "</RegisterGroup></Root>");
        DatasheetPane pane;
        pane.resize(1010, 330);
        // The document is declared before the pane and so outlives it, which matters if the pane
        // goes on using the element.
        pane.showElement(map.root());
        pane.show();
        QApplication::processEvents();
        ok = pane.grab().toImage().save(output + QStringLiteral("/debugwindows-datasheet.png")) && ok;
    }
    // hasDarkPixel is local to this file, so it is handed to the helpers as an argument for their
    // own probes.
    ok = codewindowshots::codeWindowPictures(output, hasDarkPixel) && ok;
    ok = registershots::registersPicture(output, hasDarkPixel) && ok;
    // CORTEXM_DATA_DIR has to expand to a string literal, since QStringLiteral accepts nothing
    // else.
    ok = registershots::cortexmPicture(output, QStringLiteral(CORTEXM_DATA_DIR), hasDarkPixel) && ok;
    // Both hosts are locals of main(), so the global pointers are reset before they are destroyed.
    setGuiHost(nullptr);
    setDebugWindowHost(nullptr);
    return ok ? 0 : 1;
}
