// The device-tree dialog on trees compiled by dtc: rows of nodes and
// properties with the overlay's properties in bold, values edited in place
// with keys, search, the overlayed-properties view, removing an overlay
// setting; the overlay file the command writes (golden bytes) applied by
// dtc on top of the compiled tree; reading overlays back; and the files
// that cannot be read or written.

#include "tests/guitest.h"
#include "tests/projectexplorer/modalkeys.h"
#include "tests/projectexplorer/projectwindowfixture.h"
#include "tests/testrequire.h"

#include "projectexplorer/core/devicetree.h"
#include "projectexplorer/devicetree/dtseditdialog.h"
#include "projectexplorer/devicetree/dtslistviewitem.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistview.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidgetItemIterator>

using namespace projecttreetest;
using namespace projectwindowtest;
using modalkeys::ModalKeys;

namespace {

// The fixture tree behind the compiled-tree tests. It has one node with status okay (uart0) and
// one disabled (gpio0), so an overlay can flip either one and the other shows that nothing else
// moved. Both nodes own a status and a reg, which is why rows are looked up by parent as well as
// by name. The nodes soc and chosen have no label and cover the naming of unlabelled nodes.
const char boardSource[] = R"(/dts-v1/;
/ {
	model = "Test Board";
	compatible = "acme,board";
	chosen {
		zephyr,console = &uart0;
	};
	soc {
		#address-cells = <1>;
		#size-cells = <1>;
		uart0: serial@1000 {
			reg = <0x1000 0x100>;
			status = "okay";
			current-speed = <115200>;
		};
		gpio0: gpio@2000 {
			reg = <0x2000 0x200>;
			status = "disabled";
			gpio-controller;
		};
	};
};
)";

// Runs dtc from source to source, which gives the normal form the tests search: numbers come out
// in hex, so <115200> turns into <0x1c200>. A failure gives an empty array, which callers notice
// through isEmpty() or a contains() that finds nothing.
QByteArray dtc(const QByteArray &input)
{
    QProcess process;
    process.start(QStringLiteral("dtc"), {QStringLiteral("-q"), QStringLiteral("-I"), QStringLiteral("dts"),
                                          QStringLiteral("-O"), QStringLiteral("dts")});
    process.write(input);
    // dtc reads its source from standard input until end of file; without the close it would wait
    // for more and the call would run into the 60 second limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// Whether dtc compiles the source to a blob with symbols (-@), as a build
// that applies overlays at run time does.
bool compilesToBlob(const QByteArray &source)
{
    QProcess process;
    // The blob goes to /dev/null because the exit code is the whole answer. With -@ dtc also has
    // to generate the symbol data, which the source-to-source run does not ask for.
    process.start(QStringLiteral("dtc"), {QStringLiteral("-q"), QStringLiteral("-@"), QStringLiteral("-I"),
                                          QStringLiteral("dts"), QStringLiteral("-O"), QStringLiteral("dtb"),
                                          QStringLiteral("-o"), QStringLiteral("/dev/null")});
    process.write(source);
    process.closeWriteChannel();
    // The exit code means something only after a normal exit, so the exit status is tested before
    // it. A dtc that could not start or ran out of time fails at waitForFinished().
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("dtc: %s", process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The marker text for a file that cannot be opened differs from an empty file, so a comparison
// against expected bytes fails with a visible reason.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces the file's content and checks that the full count was taken. The QFile closes at the
// end of the helper, so the bytes are flushed before the window under test opens the same path.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// The row of that "name" text under the parent row of that "name" text.
QTreeWidgetItem *row(StudioListView *view, const QString &parent, const QString &name)
{
    // The iterator goes depth first, parents before children, and the first match wins. A
    // top-level row has no parent and so cannot match: the "/" row has to be fetched with
    // topLevelItem(0). A node row is found by its label if it has one (uart0), else by its name
    // (soc).
    for (QTreeWidgetItemIterator it(view); *it; ++it) {
        if ((*it)->text(0) == name && (*it)->parent() && (*it)->parent()->text(0) == parent)
            return *it;
    }
    return nullptr;
}

// A null item, or one of another class, counts as not bold, because the cast then gives null.
bool isBold(QTreeWidgetItem *item)
{
    auto *row = dynamic_cast<StudioListViewItem *>(item);
    return row && row->bold();
}

// Edits the value in place: the editor's text replaced by typed keys.
void typeValue(StudioListView *view, QTreeWidgetItem *item, const QString &text)
{
    // A null item from row() also ends here as a failed check, before anything is dereferenced.
    auto *property = dynamic_cast<DTSListViewItem *>(item);
    QVERIFY(property);
    view->setCurrentItem(item);
    // Column 1 holds the value; column 0 holds the name.
    property->startRename(1);
    // The open editor; closed ones wait hidden for their deletion.
    QLineEdit *editor = nullptr;
    for (QLineEdit *candidate : view->viewport()->findChildren<QLineEdit *>()) {
        if (candidate->isVisible())
            editor = candidate;
    }
    QVERIFY(editor);
    editor->setFocus();
    editor->selectAll();
    // The old text is deleted explicitly rather than typed over, so that an empty text works too:
    // keyClicks() then types nothing and the editor is committed empty, which is how a test clears
    // a value.
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the edit from a queued call.
    QCoreApplication::processEvents();
}

// Names come in tree order, parents first, so an expected list reads as the path down to a match,
// for example "/", "soc", "uart0". Expansion is read per item, whether or not the item has
// children.
QStringList expandedNames(StudioListView *view)
{
    QStringList names;
    for (QTreeWidgetItemIterator it(view); *it; ++it) {
        if ((*it)->isExpanded())
            names.append((*it)->text(0));
    }
    return names;
}

} // namespace

// Qt Test runs initTestCase() once before the other slots, and a slot ending in _data supplies the
// rows for the slot of the same name. The tests share just the two fields set there; each builds
// its own dialog, window or overlay, so they can run singly or in another order.
class TestDeviceTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void rowsOfTheCompiledTree();
    void editsKeepTheirForm();
    void searchAndOverlayedView();
    void removeOverlayFromTheMenu();
    void commandWritesAnOverlayDtcApplies();
    void overlayReadBack_data();
    void overlayReadBack();
    void handWrittenOverlayKept();
    void acceptedOverlayFiles_data();
    void acceptedOverlayFiles();
    void tokens_data();
    void tokens();
    void outsideTheRootIsSkipped();
    void failedOverlayWriteKeepsTheOldFile();
    void unreadableCompiledFileDoesNothing();

private:
    // Window fixtures get this as a raw pointer, so it has to outlive them; it lives as long as
    // the test object.
    std::unique_ptr<EnvironmentFixture> m_environment;
    // dtc's normal form of boardSource. It stays empty when dtc is missing or fails, so tests that
    // need it check it first.
    QByteArray m_compiled;
};

void TestDeviceTree::initTestCase()
{
    // Made before the check for dtc, so that the environment exists even when the early return
    // leaves m_compiled empty.
    m_environment = std::make_unique<EnvironmentFixture>();
    if (testrequire::requireProgram(QStringLiteral("dtc"), QStringLiteral("device-tree-compiler")).isEmpty())
        return;
    m_compiled = dtc(boardSource);
    // The tests find nodes by label, so the labels have to survive the trip through dtc; this
    // catches a loss here instead of as missing rows later.
    QVERIFY(m_compiled.contains("uart0: serial@1000 {"));
}

void TestDeviceTree::rowsOfTheCompiledTree()
{
    QVERIFY2(!m_compiled.isEmpty(), "no compiled fixture (initTestCase compiles it)");
    DTSEditDialog dialog(nullptr, QString::fromLatin1(m_compiled),
                         QStringLiteral("&uart0 { status = \"disabled\"; };\n"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Device Tree"));
    QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("Edit Device Tree Properties"));
    QCOMPARE(dialog.searchBox()->lineEdit()->hintText(), QStringLiteral("Search Properties"));
    QCOMPARE(dialog.overlayedCheckBox()->text(), QStringLiteral("Show Overlayed Properties"));
    StudioListView *view = dialog.listView();
    QCOMPARE(view->topLevelItemCount(), 1);
    QTreeWidgetItem *root = view->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("/"));
    QVERIFY(root->isExpanded());
    QTreeWidgetItem *uart = row(view, QStringLiteral("soc"), QStringLiteral("uart0"));
    QVERIFY(uart);
    // A labelled node shows its label in column 0 and its name with unit address in column 1. The
    // unlabelled chosen, next, shows its name in column 0 and leaves column 1 empty.
    QCOMPARE(uart->text(1), QStringLiteral("serial@1000"));
    QCOMPARE(row(view, QStringLiteral("/"), QStringLiteral("chosen"))->text(1), QString());
    QCOMPARE(row(view, QStringLiteral("/"), QStringLiteral("model"))->text(1), QStringLiteral("\"Test Board\""));
    // Values are shown as tokens joined by one blank, so dtc's <0x1000 0x100> gains blanks inside
    // the brackets. In the same way the source's <1> for #address-cells arrives from dtc as <0x01>
    // and is shown as < 0x01 >.
    QCOMPARE(row(view, QStringLiteral("uart0"), QStringLiteral("reg"))->text(1), QStringLiteral("< 0x1000 0x100 >"));
    QCOMPARE(row(view, QStringLiteral("gpio0"), QStringLiteral("gpio-controller"))->text(1), QString());
    QCOMPARE(row(view, QStringLiteral("soc"), QStringLiteral("#address-cells"))->text(1), QStringLiteral("< 0x01 >"));
    // Bold follows the pair of node and property. The overlay sets status on uart0, so neither the
    // status of gpio0 nor another property of uart0 may turn bold.
    QVERIFY(isBold(row(view, QStringLiteral("uart0"), QStringLiteral("status"))));
    QVERIFY(!isBold(row(view, QStringLiteral("gpio0"), QStringLiteral("status"))));
    QVERIFY(!isBold(row(view, QStringLiteral("uart0"), QStringLiteral("reg"))));
}

void TestDeviceTree::editsKeepTheirForm()
{
    QVERIFY2(!m_compiled.isEmpty(), "no compiled fixture (initTestCase compiles it)");
    // The extra root block is added after dtc has run, so the bare reference reaches the dialog
    // exactly as written. It provides a value that has neither brackets nor quotes, and a node
    // without a label.
    const QString compiled = QString::fromLatin1(m_compiled) + QStringLiteral("/ { extra { link = &uart0; }; };\n");
    DTSEditDialog dialog(nullptr, compiled, QString());
    dialog.show();
    // typeValue() looks for a visible editor, which cannot exist before the dialog itself is on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    StudioListView *view = dialog.listView();
    // The dialog opens with just the root expanded, so the rows to edit would still lie inside
    // collapsed branches.
    view->expandAll();
    QTreeWidgetItem *speed = row(view, QStringLiteral("uart0"), QStringLiteral("current-speed"));
    // The old value was in angle brackets, so the bare 9600 typed here is stored as <9600>. The
    // quoted status below gets its quotes back and loses the blanks around it, while the plain
    // reference is taken as typed.
    typeValue(view, speed, QStringLiteral("9600"));
    QCOMPARE(speed->text(1), QStringLiteral("<9600>"));
    QVERIFY(isBold(speed));
    QTreeWidgetItem *status = row(view, QStringLiteral("gpio0"), QStringLiteral("status"));
    typeValue(view, status, QStringLiteral("  okay  "));
    QCOMPARE(status->text(1), QStringLiteral("\"okay\""));
    QTreeWidgetItem *link = row(view, QStringLiteral("extra"), QStringLiteral("link"));
    QCOMPARE(link->text(1), QStringLiteral("&uart0"));
    typeValue(view, link, QStringLiteral("&gpio0"));
    // A node without a label is named by its path.
    QCOMPARE(dialog.overlayText(), QStringLiteral("&uart0 { current-speed = <9600>; };\n"
                                                  "&gpio0 { status = \"okay\"; };\n"
                                                  "&{/extra} { link = &gpio0; };\n"));
    // Clearing an unbracketed, unquoted value removes its entry (and its
    // line); the row stays bold.
    typeValue(view, link, QString());
    QVERIFY(!dialog.isOverlayed(QStringLiteral("{/extra}"), QStringLiteral("link")));
    QCOMPARE(dialog.overlayText(), QStringLiteral("&uart0 { current-speed = <9600>; };\n"
                                                  "&gpio0 { status = \"okay\"; };\n"));
    QVERIFY(isBold(link));
    // Three edits made three entries and clearing the link took one away.
    QCOMPARE(dialog.overlay().entries().size(), 2);
}

void TestDeviceTree::searchAndOverlayedView()
{
    QVERIFY2(!m_compiled.isEmpty(), "no compiled fixture (initTestCase compiles it)");
    DTSEditDialog dialog(nullptr, QString::fromLatin1(m_compiled), QStringLiteral("&gpio0 { status = \"okay\"; };"));
    StudioListView *view = dialog.listView();
    // "speed" is part of one property name in the tree, so the view opens the path to that row and
    // leaves its siblings, such as gpio0, closed.
    QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("speed"));
    // The matching row is opened too (it has no rows to show).
    QCOMPARE(expandedNames(view), (QStringList{"/", "soc", "uart0", "current-speed"}));
    dialog.searchBox()->lineEdit()->clear();
    // An empty search goes back to the opening state, in which the root alone is expanded.
    QCOMPARE(expandedNames(view), QStringList{"/"});
    QTest::keyClicks(dialog.searchBox()->lineEdit(), QStringLiteral("chosen"));
    QCOMPARE(expandedNames(view), (QStringList{"/", "chosen"}));
    dialog.searchBox()->lineEdit()->clear();
    // The check box uses the same kind of filtering with the overlay as the criterion: gpio0's
    // status is the single entry, so its path opens and uart0 stays closed although it has a
    // status as well.
    dialog.overlayedCheckBox()->setChecked(true);
    QCOMPARE(expandedNames(view), (QStringList{"/", "soc", "gpio0", "status"}));
    dialog.overlayedCheckBox()->setChecked(false);
    QCOMPARE(expandedNames(view), QStringList{"/"});
}

void TestDeviceTree::removeOverlayFromTheMenu()
{
    QVERIFY2(!m_compiled.isEmpty(), "no compiled fixture (initTestCase compiles it)");
    DTSEditDialog dialog(nullptr, QString::fromLatin1(m_compiled),
                         QStringLiteral("&uart0 { status = \"disabled\"; };\n&gpio0 { status = \"okay\"; };\n"));
    StudioListView *view = dialog.listView();
    // A property the overlay does not set has nothing to remove and therefore gets no menu.
    QVERIFY(!dialog.contextMenuFor(row(view, QStringLiteral("uart0"), QStringLiteral("reg"))));
    QTreeWidgetItem *status = row(view, QStringLiteral("uart0"), QStringLiteral("status"));
    StudioPopupMenu *menu = dialog.contextMenuFor(status);
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Remove &Overlay"));
    view->setCurrentItem(status);
    menu->actions().at(0)->trigger();
    QVERIFY(!row(view, QStringLiteral("uart0"), QStringLiteral("status")));
    // The uart0 block held one property, so the block and its line go with it, and the other block
    // keeps its bytes.
    QCOMPARE(dialog.overlayText(), QStringLiteral("&gpio0 { status = \"okay\"; };\n"));
}

void TestDeviceTree::commandWritesAnOverlayDtcApplies()
{
    QVERIFY2(!m_compiled.isEmpty(), "no compiled fixture (initTestCase compiles it)");
    WindowFixture f(m_environment.get());
    f.host.addCommand(QStringLiteral("RunCMakeDialog"), QKeySequence());
    // The spy needs an existing action, so the command is added first. It counts how often the
    // window starts the CMake run after the edit.
    QSignalSpy runs(f.host.commands.value(QStringLiteral("RunCMakeDialog")), &QAction::triggered);
    f.make();
    QTemporaryDir directory;
    // The paths are set on the window's state, which exists only once make() has built the window.
    f.window->state().dtsCompiledFileName = directory.filePath(QStringLiteral("zephyr.dts"));
    f.window->state().dtsOverlayFileName = directory.filePath(QStringLiteral("app.overlay"));
    write(f.window->state().dtsCompiledFileName, m_compiled);
    // An overlay with the marker loses exactly the marker line.
    write(f.window->state().dtsOverlayFileName, "// Varnel Orvane auto generated\n&uart0 { status = \"disabled\"; };\n");
    // Set up before editDTSFile(), because the dialog is answered while that call is still
    // running.
    ModalKeys keys({[](QWidget *modal) {
        auto *dialog = qobject_cast<DTSEditDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->overlay().entries().size(), 1);
        StudioListView *view = dialog->listView();
        view->expandAll();
        typeValue(view, row(view, QStringLiteral("uart0"), QStringLiteral("current-speed")), QStringLiteral("9600"));
        typeValue(view, row(view, QStringLiteral("/"), QStringLiteral("model")), QStringLiteral("Other Board"));
        // Accepting is put off to the event loop, so this function has finished with the dialog
        // before it closes. With the dialog as context object, the call is dropped if the dialog
        // is destroyed first.
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    }});
    f.window->editDTSFile();
    QCOMPARE(keys.answered(), 1);
    QCOMPARE(keys.unexpected(), 0);
    const QByteArray overlay = contents(f.window->state().dtsOverlayFileName);
    // The existing block stays as it was and each new setting is appended as a block of its own,
    // in the order of the edits, even though uart0 already has one. The root is written as "/"
    // without an ampersand, and the marker appears once.
    QCOMPARE(overlay, QByteArray("// Varnel Orvane auto generated\n"
                                 "&uart0 { status = \"disabled\"; };\n"
                                 "&uart0 { current-speed = <9600>; };\n"
                                 "/ { model = \"Other Board\"; };\n"));
    QCOMPARE(runs.size(), 1);
    // dtc applies the whole overlay on top of the compiled tree, the root's
    // entry too, and compiles it with symbols.
    const QByteArray applied = dtc(m_compiled + overlay);
    // dtc prints cells in hex: 9600 is 0x2580.
    QVERIFY2(applied.contains("current-speed = <0x2580>;"), applied.constData());
    // gpio0 is disabled too, so the text alone would prove nothing. A current-speed right after it
    // ties the match to uart0.
    QVERIFY(applied.contains("status = \"disabled\";\n\t\t\tcurrent-speed"));
    QVERIFY2(applied.contains("model = \"Other Board\";"), applied.constData());
    QVERIFY(compilesToBlob(m_compiled + overlay));
    DeviceTreeOverlay again;
    again.read(overlayBody(QString::fromLatin1(overlay)));
    // Read back, the overlay gives the same entries (values in the reader's
    // joined form: one blank between tokens).
    QStringList entries;
    for (const DeviceTreeOverlayEntry &entry : again.entries())
        entries.append(entry.label + QLatin1Char('|') + entry.property + QLatin1Char('|') + entry.value);
    // The file has <9600>, and reading it splits the value into tokens and joins them with blanks,
    // so it comes back as < 9600 >.
    QCOMPARE(entries, (QStringList{"uart0|status|\"disabled\"", "uart0|current-speed|< 9600 >",
                                   "/|model|\"Other Board\""}));
}

void TestDeviceTree::overlayReadBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries"); // label|property|value
    QTest::newRow("plain") << "&a { p = <1 2>; };" << QStringList{"a|p|< 1 2 >"};
    QTest::newRow("no marker read from the start") << "&a { p = \"x\"; };\n&b { q = <3>; };"
                                                   << QStringList{"a|p|\"x\"", "b|q|< 3 >"};
    // The second value replaces the first, so one entry is left, not two.
    QTest::newRow("later value wins") << "&a { p = <1>; };\n&a { p = <2>; };" << QStringList{"a|p|< 2 >"};
    // A bare "p;" removes an entry read earlier for p. In the row after next to this idea, "flag;"
    // has no earlier entry, and there the same form adds an entry with an empty value.
    QTest::newRow("empty value removes") << "&a { p = <1>; };\n&a { p; };" << QStringList{};
    QTest::newRow("property without =") << "&a { flag; };" << QStringList{"a|flag|"};
    QTest::newRow("reference joined") << "&a { p = & b; };" << QStringList{"a|p|&b"};
    QTest::newRow("two in one group") << "&a { p = <1>; q = \"s\"; };" << QStringList{"a|p|< 1 >", "a|q|\"s\""};
    // "&a p = 1;" has no opening brace and is passed over up to its semicolon; the block that
    // follows is read normally.
    QTest::newRow("no brace gives nothing") << "&a p = 1; &b { q = <1>; };" << QStringList{"b|q|< 1 >"};
    QTest::newRow("root and path") << "/ { model = \"m\"; };\n&{/soc/x@1} { status = \"okay\"; };"
                                   << QStringList{"/|model|\"m\"", "{/soc/x@1}|status|\"okay\""};
    // Comments, directives and groups holding more than properties give no
    // entries (and are kept).
    QTest::newRow("comments and directives")
        << "#include <dt.h>\n// &c { p = <1>; };\n/* \"; */ &a { /* why */ p = <1>; // x\n };"
        << QStringList{"a|p|< 1 >"};
    // A child node rules out the whole group: p is not reported either, although it is a plain
    // property.
    QTest::newRow("group with a node") << "&a { p = <1>; child { q = <2>; }; };\n&b { r; };"
                                       << QStringList{"b|r|"};
    QTest::newRow("delete directives") << "/delete-node/ &x;\n&a { /delete-property/ p; };\n&b { r = <1>; };"
                                       << QStringList{"b|r|< 1 >"};
    // The string is one token, so the semicolon in it does not end p's value and q is still found.
    QTest::newRow("semicolon in a string") << "&a { p = \"x;y\"; q = <1>; };"
                                           << QStringList{"a|p|\"x;y\"", "a|q|< 1 >"};
}

// The entries read; the text itself stays exactly as read.
void TestDeviceTree::overlayReadBack()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    DeviceTreeOverlay overlay;
    overlay.read(text);
    QStringList read;
    for (const DeviceTreeOverlayEntry &entry : overlay.entries())
        read.append(entry.label + QLatin1Char('|') + entry.property + QLatin1Char('|') + entry.value);
    QCOMPARE(read, entries);
    // The text is kept apart from the entries: where a later line overrides or removes an entry,
    // both lines are still in the text.
    QCOMPARE(overlay.overlayText(), text);
    QVERIFY(overlay.isClosed());
}

// A hand-written overlay keeps every part the dialog does not read, byte for
// byte, also when a property is edited; dtc -@ compiles the compiled tree
// with it.
void TestDeviceTree::handWrittenOverlayKept()
{
    QVERIFY2(!m_compiled.isEmpty(), "no compiled fixture (initTestCase compiles it)");
    const QString handWritten = QStringLiteral(
        "/* Board tweaks, by hand. */\n"
        "&uart0 {\n"
        "\tcurrent-speed = <115200>; /* the usual */\n"
        "\tstatus = \"okay\";\n"
        "};\n"
        "\n"
        "// A node of our own: the dialog does not read it.\n"
        "&gpio0 {\n"
        "\tled0: led@0 { reg = <0>; label = \"LED; green\"; };\n"
        "};\n"
        "/delete-node/ &{/chosen};\n");
    DeviceTreeOverlay overlay;
    overlay.read(handWritten);
    QCOMPARE(overlay.overlayText(), handWritten);
    // The untouched overlay has to compile first, so that a failure further down can be put down
    // to the edit.
    QVERIFY(compilesToBlob(m_compiled + handWritten.toLatin1()));
    // This property is in the text already, so its value is replaced on the spot and the comment
    // behind it stays. The #size-cells setting after it occurs nowhere in the text and is appended
    // as a new block.
    overlay.setOverlayEntry(QStringLiteral("uart0"), QStringLiteral("current-speed"), QStringLiteral("<9600>"));
    // A node without a label is given as its path in braces; the ampersand is added when the block
    // is written, giving &{/soc}.
    overlay.setOverlayEntry(QStringLiteral("{/soc}"), QStringLiteral("#size-cells"), QStringLiteral("<1>"));
    QString expected = handWritten;
    expected.replace(QStringLiteral("current-speed = <115200>;"), QStringLiteral("current-speed = <9600>;"));
    expected += QStringLiteral("&{/soc} { #size-cells = <1>; };\n");
    QCOMPARE(overlay.overlayText(), expected);
    QVERIFY(compilesToBlob(m_compiled + overlay.overlayText().toLatin1()));
    QVERIFY(overlay.removeOverlayEntry(QStringLiteral("uart0"), QStringLiteral("status")));
    // Removing one property of several takes its whole line, with the tab and the line end, and
    // leaves the group and its other lines.
    expected.remove(QStringLiteral("\tstatus = \"okay\";\n"));
    QCOMPARE(overlay.overlayText(), expected);
    QVERIFY(compilesToBlob(m_compiled + overlay.overlayText().toLatin1()));
}

// Accepting the dialog without an edit leaves the file alone; a file whose
// string does not close is never written, even with an edit (the quote once
// joined the blocks after it).
void TestDeviceTree::acceptedOverlayFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("message");
    const QByteArray handWritten = "// mine\n/* kept */ &uart0 { status = \"okay\"; };\n";
    QTest::newRow("no edit") << handWritten << false << false << QString();
    QTest::newRow("edit") << handWritten << true << true << QString();
    QTest::newRow("unclosed quote, edited")
        << QByteArray("&uart0 { status = \"okay; };\n&gpio0 { status = \"disabled\"; };\n") << true << false
        << QStringLiteral("does not close (line 1)");
    QTest::newRow("unclosed comment, edited")
        << QByteArray("// Varnel Orvane auto generated\n&gpio0 { status = \"disabled\"; };\n/* open\n") << true << false
        << QStringLiteral("does not close (line 3)");
}

void TestDeviceTree::acceptedOverlayFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, edit);
    QFETCH(bool, written);
    QFETCH(QString, message);
    QVERIFY2(!m_compiled.isEmpty(), "no compiled fixture (initTestCase compiles it)");
    WindowFixture f(m_environment.get());
    f.host.addCommand(QStringLiteral("RunCMakeDialog"), QKeySequence());
    QSignalSpy runs(f.host.commands.value(QStringLiteral("RunCMakeDialog")), &QAction::triggered);
    f.make();
    QTemporaryDir directory;
    f.window->state().dtsCompiledFileName = directory.filePath(QStringLiteral("zephyr.dts"));
    f.window->state().dtsOverlayFileName = directory.filePath(QStringLiteral("app.overlay"));
    write(f.window->state().dtsCompiledFileName, m_compiled);
    write(f.window->state().dtsOverlayFileName, file);
    QList<ModalKeys::Answer> answers{[edit](QWidget *modal) {
        auto *dialog = qobject_cast<DTSEditDialog *>(modal);
        QVERIFY(dialog);
        if (edit) {
            StudioListView *view = dialog->listView();
            view->expandAll();
            typeValue(view, row(view, QStringLiteral("uart0"), QStringLiteral("current-speed")),
                      QStringLiteral("9600"));
        }
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    }};
    // A refused overlay brings up a message box after the dialog, a second modal that Return
    // dismisses. The number of answers is thus 2 with a message and 1 without.
    if (!message.isEmpty())
        answers.append(ModalKeys::key(Qt::Key_Return));
    ModalKeys keys(answers);
    f.window->editDTSFile();
    QCOMPARE(keys.answered(), int(answers.size()));
    // value(0) gives an empty string if no text was recorded, so the check fails instead of
    // reading past the end.
    if (!message.isEmpty())
        QVERIFY2(keys.texts.value(0).contains(message), qPrintable(keys.texts.value(0)));
    const QByteArray after = contents(f.window->state().dtsOverlayFileName);
    // The CMake run goes with a written file: neither an accept without edits nor a refused write
    // may start it.
    QCOMPARE(runs.size(), written ? 1 : 0);
    if (!written) {
        QCOMPARE(after, file);
        return;
    }
    // This file came without the marker, so saving puts the marker line in front. The old text
    // follows unchanged, and the new setting is a block at the end.
    QByteArray expected = "// Varnel Orvane auto generated\n" + file + "&uart0 { current-speed = <9600>; };\n";
    QCOMPARE(after, expected);
    QVERIFY(compilesToBlob(m_compiled + after));
}

void TestDeviceTree::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("label and node") << "uart0: serial@1000 {" << QStringList{"uart0", ":", "serial", "@", "1000", "{"};
    QTest::newRow("string") << "a = \"x y\";" << QStringList{"a", "=", "\"x y\"", ";"};
    // The token list ends at the string that does not close: the opening quote yields no token,
    // and neither does anything after it, such as b.
    QTest::newRow("unclosed string ends") << "a = \"x; b = <1>;" << QStringList{"a", "="};
    // The characters # - , . + _ belong to names, so this text stays one token, whereas the colon
    // and at sign in the first row are tokens of their own.
    QTest::newRow("token characters") << "#size-cells,x.y+z_1" << QStringList{"#size-cells,x.y+z_1"};
}

void TestDeviceTree::tokens()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QCOMPARE(DeviceTreeTokens(text).tokens(), tokens);
}

void TestDeviceTree::outsideTheRootIsSkipped()
{
    DeviceTreeOverlay overlay;
    overlay.read(QStringLiteral("&n { p = <1>; };"));
    // Statements stand before and after the root block, and one of them is a reference to a node
    // inside it. The tree must hold just what the root block has: the single child n, without the
    // property late.
    const std::unique_ptr<DeviceTreeNode> tree = readCompiledDeviceTree(
        QStringLiteral("before = <1>;\nstray { q = <2>; };\n/ { n: node { p = <1>; }; };\n&n { late = <3>; };\nafter;"),
        overlay);
    QVERIFY(tree);
    QCOMPARE(tree->children.size(), size_t(1));
    const DeviceTreeNode &node = *tree->children.at(0);
    // first is the label and second the node name, the same split the dialog's columns show.
    QCOMPARE(node.first, QStringLiteral("n"));
    QCOMPARE(node.second, QStringLiteral("node"));
    QCOMPARE(node.children.size(), size_t(1));
    // p is marked because the overlay read above has an entry for n and p; the mark is set while
    // the tree is read.
    QVERIFY(node.children.at(0)->overlayed);
    // Text without a root block gives a null tree, not an empty one, so callers have to test the
    // pointer.
    QVERIFY(!readCompiledDeviceTree(QStringLiteral("x = <1>;"), overlay));
}

void TestDeviceTree::failedOverlayWriteKeepsTheOldFile()
{
    QVERIFY2(!m_compiled.isEmpty(), "no compiled fixture (initTestCase compiles it)");
    WindowFixture f(m_environment.get());
    f.host.addCommand(QStringLiteral("RunCMakeDialog"), QKeySequence());
    QSignalSpy runs(f.host.commands.value(QStringLiteral("RunCMakeDialog")), &QAction::triggered);
    f.make();
    QTemporaryDir directory;
    f.window->state().dtsCompiledFileName = directory.filePath(QStringLiteral("zephyr.dts"));
    write(f.window->state().dtsCompiledFileName, m_compiled);
    // A directory at the overlay's path: it can be neither read nor replaced.
    f.window->state().dtsOverlayFileName = directory.filePath(QStringLiteral("app.overlay"));
    // The inner directory leaves a trace: if it is still there afterwards, nothing was put in the
    // place of the overlay's path.
    QVERIFY(QDir().mkpath(f.window->state().dtsOverlayFileName + QStringLiteral("/inside")));
    // Two modals are expected. The dialog opens with no entries although the overlay cannot be
    // read, and after it is accepted a message box naming the path is closed with Return.
    ModalKeys keys({[](QWidget *modal) {
                        auto *dialog = qobject_cast<DTSEditDialog *>(modal);
                        QVERIFY(dialog);
                        QVERIFY(dialog->overlay().entries().isEmpty());
                        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
                    },
                    ModalKeys::key(Qt::Key_Return)});
    f.window->editDTSFile();
    QCOMPARE(keys.answered(), 2);
    QVERIFY2(keys.texts.value(0).contains(f.window->state().dtsOverlayFileName), qPrintable(keys.texts.value(0)));
    QVERIFY(QFileInfo(f.window->state().dtsOverlayFileName + QStringLiteral("/inside")).isDir());
    // Without a written overlay the CMake run must not start.
    QCOMPARE(runs.size(), 0);
}

void TestDeviceTree::unreadableCompiledFileDoesNothing()
{
    WindowFixture f(m_environment.get());
    f.make();
    f.window->state().dtsCompiledFileName = QStringLiteral("/nonexistent/zephyr.dts");
    // The empty list means that no modal is expected; the call has to return without opening the
    // dialog.
    ModalKeys keys({});
    f.window->editDTSFile();
    QCOMPARE(keys.unexpected(), 0);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so moc's output has
// to be included after it.
TESSARY_GUI_TEST_MAIN(TestDeviceTree)
#include "tst_devicetree.moc"
