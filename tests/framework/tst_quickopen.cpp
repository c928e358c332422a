// The quick-open popup over its store: the shortcuts "$" and "~", narrowing
// a folder's entries with their highlight, entering folders and macro
// folders, Up, the list's height, opening files through the main window,
// closing (Escape, focus, Control+O) and the history buttons.

#include "framework/choosers/quickopendialog.h"
#include "framework/documents/virtualstore.h"
#include "framework/docking/widgetstrip.h"
#include "tests/framework/filetreefixture.h"
#include "settings/macros/macrotable.h"
#include "tests/framework/quickopentesthost.h"
#include "tests/guitest.h"
#include "widgets/itemviews/matchlistboxitem.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/actions/studioaction.h"
#include "widgets/kernel/studiolineargradient.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/itemviews/studiolistbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QKeyEvent>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using Ranges = QList<QPair<int, int>>;

namespace {

using Location = VirtualStore::Location;

// The cast is unchecked: row must be a valid index, and each row of the list must be a
// MatchListBoxItem. Callers fetch the match again after changing the filter, since that can
// replace the rows.
const MatchIterator::Match &rowMatch(const QuickOpenDialog &dialog, int row)
{
    return static_cast<MatchListBoxItem *>(dialog.listBox()->item(row))->match();
}

// Takes the texts from the matches behind the rows, in the order shown.
QStringList rowTexts(const QuickOpenDialog &dialog)
{
    QStringList texts;
    for (int i = 0; i < dialog.listBox()->count(); ++i)
        texts.append(rowMatch(dialog, i).text);
    return texts;
}

// Compares whole texts with case and gives -1 when no row has the text, so callers must name a row
// that the current filter shows.
int rowOf(const QuickOpenDialog &dialog, const QString &text)
{
    return rowTexts(dialog).indexOf(text);
}

// A small folder tree, two macros and a host that records what the dialog asks for. Tests declare
// it before the dialog, so the dialog is destroyed first. Within it, the members are destroyed
// from the bottom up: the host goes before the macro table it points to, and the temporary folder
// is removed last.
struct Fixture
{
    Fixture()
    {
        // A trailing '/' asks for an empty folder, as for src; the other names become files, with
        // their parent folders made as needed.
        makeTree(root.path(), {"parts/src/", "parts/main.c", "parts/Makefile", "parts/util.c", "tools/run.sh"});
        macros.setSystemMacro(QStringLiteral("ToolsDir"), root.filePath(QStringLiteral("tools")));
        // Points at the real home folder on purpose, so that one macro leads to a place the store
        // knows by a kind of its own.
        macros.setSystemMacro(QStringLiteral("HomeDir"), QDir::homePath());
        host.macros = &macros;
    }
    QString parts() const { return root.filePath(QStringLiteral("parts")); }

    QTemporaryDir root;
    MacroTable macros;
    QuickOpenTestHost host;
};

} // namespace

// Most tests build a dialog on a location, act through its line edit, list or buttons, and then
// read the result from three sides: the store's location, the rows shown and the calls recorded by
// the host. Many never show the dialog, as filtering and moving between places work without it.
// Those that check visibility after a close, or need real rows on screen, show it and wait for
// exposure first.
class TestQuickOpen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shortcuts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::newRow("$ goes to the macro folders") << "$" << int(VirtualStore::Macros);
        QTest::newRow("~ goes home") << "~" << int(VirtualStore::Home);
    }
    void shortcuts()
    {
        QFETCH(QString, typed);
        QFETCH(int, kind);
        Fixture fixture;
        QuickOpenDialog dialog(Location::forFolder(fixture.parts()));
        // The shortcut takes effect as soon as the text changes, without Return. The typed
        // character is used up: the field is empty afterwards, so it does not filter the new
        // place.
        dialog.lineEdit()->setText(typed);
        QCOMPARE(dialog.store()->location().kind, kind);
        QCOMPARE(dialog.lineEdit()->text(), QString());
        // The jump is recorded like any other move, so Back can return to the folder.
        QVERIFY(dialog.store()->canGoBack());
    }

    void narrowingAFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("current");
        // Sorting ignores case: main.c comes before Makefile because 'i' sorts before 'k', while a
        // case-sensitive sort would put the capital first.
        QTest::newRow("empty filter: folders first, then by name")
            << "" << QStringList{"src", "main.c", "Makefile", "util.c"} << 0;
        // The filter matches anywhere in the name, so src stays because of its last letter, and
        // only Makefile, which has no c, drops out.
        QTest::newRow("c: no text starts with c, row 0") << "c" << QStringList{"src", "main.c", "util.c"} << 0;
        // Typed in capitals, it still finds main.c, so case does not matter for matching either.
        QTest::newRow("the first text starting with the filter") << "MA" << QStringList{"main.c", "Makefile"} << 0;
        QTest::newRow("u") << "u" << QStringList{"util.c"} << 0;
        QTest::newRow("a later row starts with it") << "il" << QStringList{"Makefile", "util.c"} << 0;
        QTest::newRow("in the middle and at the start") << "s" << QStringList{"src"} << 0;
    }
    void narrowingAFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(int, current);
        Fixture fixture;
        QuickOpenDialog dialog(Location::forFolder(fixture.parts()));
        dialog.lineEdit()->setText(typed);
        QCOMPARE(rowTexts(dialog), rows);
        QCOMPARE(dialog.listBox()->currentItem(), current);
        QCOMPARE(dialog.lineEdit()->hintText(), QStringLiteral("parts"));
        // The row shows only the name, while the match's value carries the absolute path that
        // opening or entering needs.
        QCOMPARE(rowMatch(dialog, 0).value,
                 QFileInfo(fixture.parts() + QLatin1Char('/') + rows.first()).absoluteFilePath());
    }

    void highlightFollowsTheFilter()
    {
        Fixture fixture;
        QuickOpenDialog dialog(Location::forFolder(fixture.parts()));
        dialog.lineEdit()->setText(QStringLiteral("ma"));
        // A range is a start and a length: "ma" covers two characters from position 0.
        QCOMPARE(rowMatch(dialog, 0).ranges, (Ranges{{0, 2}}));
        dialog.lineEdit()->setText(QStringLiteral("m"));
        QCOMPARE(rowTexts(dialog), (QStringList{"main.c", "Makefile"}));
        // With the shorter filter both names still match, but the ranges must shrink from two
        // characters to one, so they are worked out again for each filter.
        for (int row = 0; row < 2; ++row)
            QCOMPARE(rowMatch(dialog, row).ranges, (Ranges{{0, 1}}));
        dialog.lineEdit()->setText(QStringLiteral("l"));
        // In util.c the l is at position 3, counted from 0. Makefile matches as well and also has
        // a row, so the row is looked up by its text.
        QCOMPARE(rowMatch(dialog, rowOf(dialog, QStringLiteral("util.c"))).ranges, (Ranges{{3, 1}}));
        QCOMPARE(dialog.currentFilter(), QStringLiteral("l"));
    }

    void noMatch()
    {
        Fixture fixture;
        QuickOpenDialog dialog(Location::forFolder(fixture.parts()));
        dialog.lineEdit()->setText(QStringLiteral("nothing"));
        QCOMPARE(dialog.listBox()->count(), 0);
        // isHidden() is used because the dialog is never shown here: isVisible() would be false
        // anyway, while isHidden() tells that the list itself was hidden.
        QVERIFY(dialog.listBox()->isHidden());
        QCOMPARE(dialog.lineEdit()->badgeText(), QStringLiteral("No match"));
        QCOMPARE(dialog.lineEdit()->badgeGradient().fill(), 0xF01);
        // Without rows the dialog shrinks to its base height, the part taken up by everything but
        // the list.
        QCOMPARE(dialog.height(), dialog.baseHeight());
        dialog.lineEdit()->setText(QStringLiteral("main"));
        // The badge must go again as soon as a filter finds something.
        QCOMPARE(dialog.lineEdit()->badgeText(), QString());
    }

    void macroRowEntersItsFolder_data()
    {
        QTest::addColumn<QString>("macro");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("hint");
        QTest::newRow("a folder of its own") << "$(ToolsDir)" << int(VirtualStore::Folder) << "tools";
        // This macro's folder is the home folder, so entering it leads to the Home place with its
        // own title and not to a plain folder of that path.
        QTest::newRow("a known place") << "$(HomeDir)" << int(VirtualStore::Home) << "Home";
    }
    void macroRowEntersItsFolder()
    {
        QFETCH(QString, macro);
        QFETCH(int, kind);
        QFETCH(QString, hint);
        Fixture fixture;
        QuickOpenDialog dialog(Location(VirtualStore::Macros));
        QCOMPARE(dialog.lineEdit()->hintText(), QStringLiteral("Macros"));
        // Activates the row directly by its index, without showing the dialog or sending keys.
        dialog.matchActivated(rowOf(dialog, macro));
        QCOMPARE(dialog.store()->location().kind, kind);
        QCOMPARE(dialog.lineEdit()->text(), QString());
        QCOMPARE(dialog.lineEdit()->hintText(), hint);
        // Entering a folder only changes the location; the host must not be asked to open
        // anything.
        QVERIFY(fixture.host.opened.isEmpty());
    }

    void up()
    {
        Fixture fixture;
        QuickOpenDialog dialog(Location(VirtualStore::Macros));
        QVERIFY(!dialog.upAction()->isEnabled());
        // The action is disabled here, but cdUp() can still be called directly and then has to
        // leave the location alone.
        dialog.cdUp();
        QCOMPARE(dialog.store()->location().kind, int(VirtualStore::Macros));

        dialog.store()->goToFolder(fixture.parts() + QStringLiteral("/src"));
        QVERIFY(dialog.upAction()->isEnabled());
        // A filter without matches, typed to show that moving up clears it; left in place it would
        // hide the entries of the parent folder too.
        dialog.lineEdit()->setText(QStringLiteral("zz"));
        dialog.cdUp();
        // Compared by canonical path, because the temporary folder may be reached through a
        // symbolic link on some systems.
        QCOMPARE(dialog.store()->location().dir().canonicalPath(), QDir(fixture.parts()).canonicalPath());
        QCOMPARE(dialog.lineEdit()->text(), QString());

        dialog.store()->goToFolder(QStringLiteral("/"));
        dialog.cdUp();
        // Above the root folder comes the Computer place, where the chain ends and Up is disabled.
        QCOMPARE(dialog.store()->location().kind, int(VirtualStore::Computer));
        QVERIFY(!dialog.upAction()->isEnabled());
    }

    void listHeight_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("rows");
        // The height stops growing at 20 rows; the other 5 entries are still in the list and are
        // reached by scrolling.
        QTest::newRow("25 entries show 20 rows") << 25 << 20;
        QTest::newRow("4 entries") << 4 << 4;
    }
    void listHeight()
    {
        QFETCH(int, files);
        QFETCH(int, rows);
        QTemporaryDir root;
        QStringList names;
        // Numbers are padded to two digits, file00.c to file24.c in the longer row, so the order
        // by name is also the numeric order.
        for (int i = 0; i < files; ++i)
            names.append(QStringLiteral("file%1.c").arg(i, 2, 10, QLatin1Char('0')));
        makeTree(root.path(), names);
        QuickOpenTestHost host;
        QuickOpenDialog dialog(Location::forFolder(root.path()));
        QCOMPARE(dialog.listBox()->count(), files);
        const int rowHeight = dialog.listBox()->item(0)->height(dialog.listBox());
        // With 25 files the list is 20 row heights plus 1 pixel tall, and with 4 files 4 row
        // heights plus 1. The row height is asked of a real item, so the test does not depend on
        // the font.
        QCOMPARE(dialog.listBox()->height(), rows * rowHeight + 1);
        QCOMPARE(dialog.height(), rows * rowHeight + dialog.baseHeight());
        // The base is the search box, 8 pixels, the strip and 2 more pixels. It does not depend on
        // the number of rows.
        QCOMPARE(dialog.baseHeight(),
                 dialog.searchBox()->sizeHint().height() + 8 + dialog.strip()->sizeHint().height() + 2);
    }

    void openFilesHidesTheStrip()
    {
        QuickOpenTestHost host;
        // A single open editor known only by its path; the row shows just the file name from it.
        host.editors = {{nullptr, QStringLiteral("/w/a.c"), QIcon()}};
        QuickOpenDialog dialog(Location(VirtualStore::OpenFiles));
        QVERIFY(dialog.strip()->isHidden());
        // With the strip hidden, both its height and the 2 pixels that go with it drop out of the
        // base height.
        QCOMPARE(dialog.baseHeight(), dialog.searchBox()->sizeHint().height() + 8);
        QCOMPARE(rowTexts(dialog), QStringList{"a.c"});
    }

    void choosingRows_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("removeFirst");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("entered");
        QTest::newRow("a file opens and closes") << "main.c" << false << true << false;
        QTest::newRow("a vanished file does nothing") << "main.c" << true << false << false;
        QTest::newRow("a folder is entered") << "src" << false << false << true;
    }
    void choosingRows()
    {
        QFETCH(QString, row);
        QFETCH(bool, removeFirst);
        QFETCH(bool, opened);
        QFETCH(bool, entered);
        Fixture fixture;
        QuickOpenDialog dialog(Location::forFolder(fixture.parts()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString path = fixture.parts() + QLatin1Char('/') + row;
        // Deleted after the dialog has listed the folder, so its row can still be chosen although
        // the file is gone.
        if (removeFirst)
            QVERIFY(QFile::remove(path));
        dialog.listBox()->setCurrentItem(rowOf(dialog, row));
        // Return is sent to the dialog itself, which acts on the list's current row set just
        // before.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QCOMPARE(fixture.host.opened, opened ? QStringList{QFileInfo(path).absoluteFilePath()} : QStringList());
        // Only opening a file closes the dialog. It stays open for a vanished file, so another can
        // be picked, and for a folder, whose entries it shows next.
        QCOMPARE(dialog.isVisible(), !opened);
        // Choosing src moves the store into src; in the two file cases the location stays at
        // parts, whether or not the file could be opened.
        QCOMPARE(dialog.store()->location().dir().dirName(), entered ? row : QStringLiteral("parts"));
    }

    void closing_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("Escape") << int(QEvent::KeyPress) << false;
        QTest::newRow("focus leaving the field") << int(QEvent::FocusOut) << false;
    }
    void closing()
    {
        QFETCH(int, event);
        QFETCH(bool, consumed);
        Fixture fixture;
        QuickOpenDialog dialog(Location::forFolder(fixture.parts()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Held by the base type, since the two rows need different event classes; QEvent has a
        // virtual destructor, so either is deleted correctly.
        std::unique_ptr<QEvent> sent;
        if (event == QEvent::KeyPress)
            sent = std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        else
            sent = std::make_unique<QFocusEvent>(QEvent::FocusOut, Qt::MouseFocusReason);
        // Calls the filter directly with the line edit as the watched object, which makes its
        // return value visible. False means the event goes on to the line edit even though the
        // dialog has closed.
        QCOMPARE(dialog.eventFilter(dialog.lineEdit(), sent.get()), consumed);
        QVERIFY(!dialog.isVisible());
        QVERIFY(fixture.host.projectOpenCalls.isEmpty());
    }

    void controlOHandsOverToTheProjectOpenDialog()
    {
        Fixture fixture;
        QWidget owner;
        // Created with new and owned by its parent: the owner deletes it at the end of the test,
        // before the fixture declared above it goes.
        auto *dialog = new QuickOpenDialog(Location::forFolder(fixture.parts()), &owner);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier);
        QVERIFY(dialog->eventFilter(dialog->lineEdit(), &press));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(fixture.host.projectOpenCalls.size(), 1);
        // The next dialog gets the popup's parent as its own parent and not the popup, which is
        // closing, and it starts at the solution files.
        QCOMPARE(fixture.host.projectOpenCalls.constFirst().first, &owner);
        QCOMPARE(fixture.host.projectOpenCalls.constFirst().second, int(VirtualStore::SolutionFiles));

        QKeyEvent shifted(QEvent::KeyPress, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        // The shortcut needs Control alone. With Shift added the event is passed on, and the count
        // below stays at 1.
        QVERIFY(!dialog->eventFilter(dialog->lineEdit(), &shifted));
        QCOMPARE(fixture.host.projectOpenCalls.size(), 1);
    }

    void tabWraps_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // The fixture's folder has four entries, rows 0 to 3, so moving on from 3 wraps to 0 and
        // moving back from 0 wraps to 3.
        QTest::newRow("Tab on the last row") << 3 << int(Qt::Key_Tab) << 0;
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, so the test sends that key.
        QTest::newRow("Shift+Tab on row 0") << 0 << int(Qt::Key_Backtab) << 3;
    }
    void tabWraps()
    {
        QFETCH(int, start);
        QFETCH(int, key);
        QFETCH(int, expected);
        Fixture fixture;
        QuickOpenDialog dialog(Location::forFolder(fixture.parts()));
        dialog.listBox()->setCurrentItem(start);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // The filter must consume the key; passed on, Tab would move the keyboard focus out of the
        // field.
        QVERIFY(dialog.eventFilter(dialog.lineEdit(), &press));
        QCOMPARE(dialog.listBox()->currentItem(), expected);
    }

    void historyButtonsFollowTheStore()
    {
        Fixture fixture;
        QuickOpenDialog dialog(Location(VirtualStore::Home));
        // The starting place is not counted as a step, so a new dialog has nowhere to go back to.
        QVERIFY(!dialog.backButton()->isEnabled());
        QVERIFY(!dialog.forwardButton()->isEnabled());
        QCOMPARE(dialog.backButton()->toolTip(), QStringLiteral("Back"));
        // Choosing a place by its button adds a step to the history, just as typing a shortcut
        // does.
        dialog.placeAction(VirtualStore::Computer)->activate();
        QCOMPARE(dialog.store()->location().kind, int(VirtualStore::Computer));
        QVERIFY(dialog.backButton()->isEnabled());
        dialog.backButton()->click();
        QCOMPARE(dialog.store()->location().kind, int(VirtualStore::Home));
        // Going back keeps the place just left as the forward step, and with a history of two
        // places Back is now used up.
        QVERIFY(dialog.forwardButton()->isEnabled());
        QVERIFY(!dialog.backButton()->isEnabled());
        dialog.forwardButton()->click();
        QCOMPARE(dialog.store()->location().kind, int(VirtualStore::Computer));
        QCOMPARE(dialog.lineEdit()->hintText(), QStringLiteral("Computer"));
    }

    void toolTipShowsTheFullPath()
    {
        Fixture fixture;
        QuickOpenDialog dialog(Location::forFolder(fixture.parts()));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const int row = rowOf(dialog, QStringLiteral("util.c"));
        // The qualified call picks the item() of QListWidget, because visualItemRect() needs a
        // QListWidgetItem, while the list's own item() gives the type used for row heights and
        // matches.
        const QRect rect = dialog.listBox()->visualItemRect(dialog.listBox()->QListWidget::item(row));
        QWidget *viewport = dialog.listBox()->viewport();
        QHelpEvent help(QEvent::ToolTip, rect.center(), viewport->mapToGlobal(rect.center()));
        // Sent to the viewport, since item views receive their tooltip events there; the position
        // is therefore relative to the viewport, with the global one alongside.
        QApplication::sendEvent(viewport, &help);
        // Retries until the text appears, so a tooltip that is shown with a delay does not fail
        // the test.
        QTRY_COMPARE(QToolTip::text(), QFileInfo(fixture.parts() + QStringLiteral("/util.c")).absoluteFilePath());
        // The tooltip is shared by the whole application, so it is taken down before the next test
        // runs.
        QToolTip::hideText();
    }

    void placeButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("solution files") << int(VirtualStore::SolutionFiles) << "Solution Files";
        QTest::newRow("home") << int(VirtualStore::Home) << "Home";
        QTest::newRow("computer") << int(VirtualStore::Computer) << "Computer";
        QTest::newRow("macros") << int(VirtualStore::Macros) << "Macros";
        // An empty title stands for a kind without a button, for which placeAction() returns null.
        QTest::newRow("no button for recent files") << int(VirtualStore::RecentFiles) << "";
    }
    void placeButtons()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        Fixture fixture;
        QuickOpenDialog dialog(Location::forFolder(fixture.parts()));
        StudioAction *action = dialog.placeAction(kind);
        QCOMPARE(action != nullptr, !title.isEmpty());
        // Ends the row without a button here, before the pointer is used.
        if (!action)
            return;
        QCOMPARE(action->text(), title);
        action->activate();
        QCOMPARE(dialog.store()->location().kind, kind);
    }
};

TESSARY_GUI_TEST_MAIN(TestQuickOpen)
#include "tst_quickopen.moc"
