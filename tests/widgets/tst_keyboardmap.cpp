/*
 * Tests the keyboard map dialog, its text report and the menu paths shown in its rows. Before each
 * test function or data row, init() makes a new window with an empty command table, and cleanup()
 * destroys it. A test first adds commands from short text descriptions and then opens the dialog,
 * whose rows are compared as joined strings. Menu paths are tested by recording parent links by
 * hand, and the report by comparing it with a stored file and with the contents of the clipboard.
 */
#include "widgets/dialogs/keyboardmapdialog.h"

#include "framework/guibuilder/actions.h"
#include "framework/guibuilder/guibuilder.h"
#include "tests/guitest.h"
#include "widgets/actions/studioaction.h"
#include "widgets/itemviews/studiolistview.h"

#include <QAction>
#include <QActionGroup>
#include <QByteArray>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QProcess>
#include <QPushButton>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTreeWidgetItem>
#include <QWidget>

#include <memory>

namespace {

// Portable text reads the same in every locale. A chord such as "Ctrl+K, Ctrl+Z" becomes one
// sequence of two steps, and an empty string gives an empty sequence.
QKeySequence key(const QString &text)
{
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// The rows as "command|menu|keys|description", sorted.
QStringList rowTexts(const StudioListView *view)
{
    QStringList rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = view->topLevelItem(i);
        rows.append(QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(QLatin1Char('|')));
    }
    // Sorting makes the comparison independent of the order in the view, so expected lists have to
    // be sorted too. The order on screen is checked separately in rows().
    rows.sort();
    return rows;
}

// A file that cannot be opened gives an empty array, so callers must check for that first.
// Otherwise a missing file would look the same as an expected empty result.
QByteArray golden(const char *name)
{
    QFile file(QStringLiteral(TESSARY_TEST_DATA "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestKeyboardMap : public QObject
{
    Q_OBJECT

private:
    // Parent of the commands and of the dialogs. Replacing it between tests keeps the commands of
    // one test out of the next one's table.
    std::unique_ptr<QWidget> m_window;

    // A command of the table from "name|primary|alternative|status".
    StudioAction *addCommand(const QString &description, const QString &menuText = QString(),
                             const QString &text = QString())
    {
        // Missing fields are filled up with empty strings, so "Quiet" alone becomes a name without
        // keys and tip, and parts.at(3) below is always valid.
        QStringList parts = description.split(QLatin1Char('|'));
        while (parts.size() < 4)
            parts.append(QString());
        // The name is a pointer into a temporary byte array that lives until the end of this
        // statement. The keys are left empty here and set by the calls that follow.
        auto *command = new StudioAction(text, menuText, QKeySequence(), m_window.get(),
                                         parts.at(0).toUtf8().constData());
        command->setAccel(key(parts.at(1))); // chords too
        // The alternative key is touched only if the description has one. "AltOnly||F7" thus ends
        // up with an empty primary key and F7 as the alternative.
        if (!parts.at(2).isEmpty())
            command->setAlternateAccel(key(parts.at(2)));
        command->setStatusTip(parts.at(3));
        return command;
    }

    void addCommands(const QStringList &descriptions)
    {
        for (const QString &description : descriptions)
            addCommand(description);
    }

    // Commands that the list leaves out and the report (partly) keeps.
    void addHiddenCommands()
    {
        // These cover a name in parentheses, the name "unnamed" with and without a tip, and an
        // empty name. They all have a key, so it is not a missing key that keeps them out of the
        // list.
        addCommands({QStringLiteral("(Internal)|F2||Kept in the report"), QStringLiteral("unnamed|F3||Has a tip"),
                     QStringLiteral("unnamed|F4"), QStringLiteral("|F6")});
        // Two further kinds to leave out: a command whose parent is an action group instead of the
        // window, and a plain QAction that is no StudioAction.
        auto *group = new QActionGroup(m_window.get());
        new StudioAction(QString(), QString(), key(QStringLiteral("F9")), group, "Grouped");
        auto *plain = new QAction(m_window.get());
        plain->setObjectName(QStringLiteral("Plain"));
    }

private Q_SLOTS:
    void init()
    {
        // The window has to come first because the command table is created as its child.
        // NoCommands leaves that table empty, which the exact row lists and
        // emptyTableEmptiesClipboard() rely on.
        m_window = std::make_unique<QWidget>();
        new Actions(m_window.get(), Actions::Contents::NoCommands);
    }

    void cleanup() { m_window.reset(); }

    void dialogLayout()
    {
        KeyboardMapDialog dialog(m_window.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Keyboard Map"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.minimumSize(), QSize(700, 450));
        QCOMPARE(dialog.listView()->objectName(), QStringLiteral("keyboard-map-listview:flat"));
        QCOMPARE(dialog.listView()->columnCount(), 4);
        QStringList titles;
        for (int column = 0; column < 4; ++column)
            titles.append(dialog.listView()->headerItem()->text(column));
        QCOMPARE(titles, QStringList({QStringLiteral("Command"), QStringLiteral("Menu"), QStringLiteral("Keys"),
                                      QStringLiteral("Description")}));
        QVERIFY(dialog.listView()->header()->stretchLastSection());
        QVERIFY(dialog.closeButton()->isDefault());
        QCOMPARE(dialog.closeButton()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
        QCOMPARE(dialog.reportButton()->text(), QStringLiteral("Report"));
        // The dialog is never executed. Clicking the button is enough to set its result, so the
        // test needs no modal loop.
        dialog.closeButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void rows_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("rows");
        // A command takes one row per key, so a second key repeats its name and description. The
        // names are expected with two leading spaces.
        QTest::newRow("two keys") << QStringList{QStringLiteral("EditCopy|Ctrl+C|Ctrl+Ins|Copies")}
                                  << QStringList{QStringLiteral("  EditCopy||Ctrl+C|Copies"),
                                                 QStringLiteral("  EditCopy||Ctrl+Ins|Copies")};
        // The primary key has its row even when it is empty, so a command with just an alternative
        // shows a row without a key and then the row for F7.
        QTest::newRow("alternative only") << QStringList{QStringLiteral("AltOnly||F7|Only the second")}
                                          << QStringList{QStringLiteral("  AltOnly|||Only the second"),
                                                         QStringLiteral("  AltOnly||F7|Only the second")};
        QTest::newRow("no key") << QStringList{QStringLiteral("Quiet")} << QStringList{QStringLiteral("  Quiet|||")};
        // Both steps of a chord stay together in one row, unlike a primary and an alternative key.
        QTest::newRow("chord, sorted by name")
            << QStringList{QStringLiteral("Zoom|Ctrl+K, Ctrl+Z"), QStringLiteral("Alpha|F1")}
            << QStringList{QStringLiteral("  Alpha||F1|"), QStringLiteral("  Zoom||Ctrl+K, Ctrl+Z|")};
    }
    void rows()
    {
        QFETCH(QStringList, commands);
        QFETCH(QStringList, rows);
        addCommands(commands);
        // Added on top of the expected commands without being mentioned in the rows, so any of
        // them that reached the list would make the comparison fail.
        addHiddenCommands();
        KeyboardMapDialog dialog(m_window.get());
        rows.sort();
        QCOMPARE(rowTexts(dialog.listView()), rows);
        // Shown sorted by the Command column.
        StudioListView *view = dialog.listView();
        // Equal neighbours are allowed, since a command with two keys has two rows with the same
        // name.
        for (int i = 1; i < view->topLevelItemCount(); ++i)
            QVERIFY(view->topLevelItem(i - 1)->text(0) <= view->topLevelItem(i)->text(0));
    }

    void menuPaths_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<bool>("intoMenuBar");
        QTest::addColumn<QString>("path");
        // The path leaves out the mnemonic ampersands and the trailing dots: "&File", "Recent
        // &Files..." and "&Open..." become "File > Recent Files > Open".
        QTest::newRow("recorded chain") << true << true << "File > Recent Files > Open";
        QTest::newRow("never placed") << false << true << "";
        // The links are recorded here as in the first row, yet the path stays empty because the
        // last build did not go into a menu bar.
        QTest::newRow("built outside a menu bar") << true << false << "";
    }
    void menuPaths()
    {
        QFETCH(bool, recorded);
        QFETCH(bool, intoMenuBar);
        QFETCH(QString, path);
        StudioAction *open = addCommand(QStringLiteral("FileOpenFile|Ctrl+O||Opens a file"),
                                        QStringLiteral("&Open..."));
        QMenuBar bar;
        // A plain widget serves as a build target that is not a menu bar.
        QWidget toolBarStandIn;
        QMenu file;
        file.setWindowTitle(QStringLiteral("&File"));
        QMenu recent;
        recent.setWindowTitle(QStringLiteral("Recent &Files..."));
        GUIBuilder builder;
        // The flag follows the target of the last build.
        builder.build(intoMenuBar ? static_cast<QWidget *>(&bar) : &toolBarStandIn, QStringLiteral("NoSuchMenu"));
        if (recorded) {
            // Each call links a child to its parent, and menuPath() follows the links upwards from
            // the command to the menu bar.
            GUIBuilder::recordMenuParent(&file, &bar);
            GUIBuilder::recordMenuParent(&recent, &file);
            GUIBuilder::recordMenuParent(open, &recent);
        }
        QCOMPARE(GUIBuilder::menuPath(open), path);
        KeyboardMapDialog dialog(m_window.get());
        QCOMPARE(rowTexts(dialog.listView()),
                 QStringList{QStringLiteral("  FileOpenFile|%1|Ctrl+O|Opens a file").arg(path)});
        if (recorded && intoMenuBar) {
            // The path of a menu ends with its own title, while the menu bar adds nothing and has
            // an empty path itself.
            QCOMPARE(GUIBuilder::menuPath(&recent), QStringLiteral("File > Recent Files"));
            QCOMPARE(GUIBuilder::menuPath(&bar), QString());
        }
    }

    void menuPathForgetsDestroyedObjects()
    {
        QMenuBar bar;
        GUIBuilder builder;
        builder.build(&bar, QStringLiteral("NoSuchMenu"));
        // Held by pointer so that the menu can be destroyed in the middle of the test while the
        // command and the menu bar live on.
        auto file = std::make_unique<QMenu>();
        file->setWindowTitle(QStringLiteral("File"));
        StudioAction *save = addCommand(QStringLiteral("FileSave"), QStringLiteral("&Save"));
        GUIBuilder::recordMenuParent(file.get(), &bar);
        GUIBuilder::recordMenuParent(save, file.get());
        QCOMPARE(GUIBuilder::menuPath(save), QStringLiteral("File > Save"));
        file.reset();
        // With the menu gone the chain breaks right above the command, so only its own text is
        // left. The path must not go through the destroyed menu.
        QCOMPARE(GUIBuilder::menuPath(save), QStringLiteral("Save"));
        // A chain that comes back to itself ends.
        QMenu a;
        a.setWindowTitle(QStringLiteral("A"));
        QMenu b;
        b.setWindowTitle(QStringLiteral("B"));
        GUIBuilder::recordMenuParent(&a, &b);
        GUIBuilder::recordMenuParent(&b, &a);
        // Going up from A leads to B and then back to A, which has been visited already. The walk
        // stops there, with each title used once.
        QCOMPARE(GUIBuilder::menuPath(&a), QStringLiteral("B > A"));
    }

    void report()
    {
        // Quotes, an ampersand, angle brackets and a character outside ASCII have to come through
        // the report correctly. It is therefore compared as UTF-8 bytes.
        addCommand(QStringLiteral("EditCopy|Ctrl+C|Ctrl+Ins|Copies \"it\" & <more> \u00b7 fast"), QStringLiteral("&Copy"),
                   QStringLiteral("Copy"));
        // "%1" must stay as it is, which would go wrong if this text became the template of a
        // later QString::arg() call. The double ampersand is how a menu text writes a literal one.
        addCommand(QStringLiteral("A<B|F8||Tip's"), QStringLiteral("Save && Close %1"), QStringLiteral("S&C"));
        addHiddenCommands();
        const QByteArray expected = golden("keyboardmap-report.txt");
        QVERIFY(!expected.isEmpty());
        QCOMPARE(KeyboardMapDialog::reportText().toUtf8(), expected);
        KeyboardMapDialog dialog(m_window.get());
        // A known text is put there first, so the comparison after the click proves that the
        // button wrote to the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        dialog.reportButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text().toUtf8(), expected);
    }

    void emptyTableEmptiesClipboard()
    {
        KeyboardMapDialog dialog(m_window.get());
        QCOMPARE(dialog.listView()->topLevelItemCount(), 0);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Without commands the report is empty, and it must still replace the old text. Leaving
        // "before" in place would pass off stale contents as the report.
        dialog.generateReport();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }

    // Another program reads the report from the X clipboard; this process
    // keeps its event loop running to answer the selection request.
    void clipboardThroughXclip()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X display: ctest runs it as widgets_keyboardmap_xclip under tools/xvfb-own.sh");
        const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        REQUIRE_TOOL(xclip, "xclip", "xclip");
        addCommand(QStringLiteral("EditCopy|Ctrl+C||Copies & more"), QStringLiteral("&Copy"), QStringLiteral("Copy"));
        KeyboardMapDialog dialog(m_window.get());
        dialog.generateReport();
        QProcess reader;
        reader.start(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")});
        QVERIFY(reader.waitForStarted(10000));
        // The wait has to process events: xclip gets the text by asking this process, the owner of
        // the selection. QProcess::waitForFinished() would block the event loop, and both sides
        // would wait for each other until the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 20000);
        QCOMPARE(reader.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), KeyboardMapDialog::reportText());
        // The comparison above would also hold if both sides lacked escaping, so this checks
        // separately that "&" is written as an entity.
        QVERIFY(KeyboardMapDialog::reportText().contains(QStringLiteral("<tip>Copies &amp; more</tip>")));
    }
};

TESSARY_GUI_TEST_MAIN(TestKeyboardMap)
#include "tst_keyboardmap.moc"
