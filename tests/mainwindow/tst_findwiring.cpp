// The main window's Find window and find-in-files dialog: both made once
// with the window and found by its find commands, the dialog run modally by
// the find-in-files command, its search listed in the Find window, and a
// listed match opened at its line in a code editor.

#include "editor/companions/findcombobox.h"
#include "editor/companions/findresultswidget.h"
#include "editor/core/codeedit.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/propertyhistorycombobox.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofind.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "support/findparameters.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/inputs/fileselectorcombobox.h"
#include "widgets/inputs/studiocombobox.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace findwiring {

StudioFindWindow *registeredFindWindow()
{
    return qobject_cast<StudioFindWindow *>(LaterObjects::instance().object(QStringLiteral("FindWindow")));
}

StudioFindFilesDialog *registeredDialog()
{
    return qobject_cast<StudioFindFilesDialog *>(LaterObjects::instance().object(QStringLiteral("FindFilesDialog")));
}

// Fills the find-in-files dialog once it runs modally, records how it
// arrived, then presses "&Find" (or Escape when told to). Never hangs: at
// the deadline a dialog still shown is closed directly (recorded as not
// answered), so a dialog that never became the active modal window fails
// the test instead of waiting for ever.
class DialogFiller : public QObject
{
public:
    using Fill = std::function<void(StudioFindFilesDialog *)>;

    DialogFiller(Fill fill, bool press, int timeoutMs = 20000)
        : m_fill(std::move(fill)), m_press(press), m_deadline(timeoutMs)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    bool answered = false;
    QString arrivedText;
    bool entryFocused = false;
    bool findEnabled = false;

private:
    void poll()
    {
        StudioFindFilesDialog *dialog = registeredDialog();
        if (!dialog || QApplication::activeModalWidget() != dialog) {
            if (m_deadline.hasExpired()) {
                m_timer.stop();
                if (dialog && dialog->isVisible())
                    dialog->done(0);
            }
            return;
        }
        m_timer.stop();
        answered = true;
        arrivedText = dialog->findEntry()->currentText();
        // The dialog's own focus widget: the one that has the keys once the
        // window system has activated it, which a loaded machine may not
        // have done yet.
        QWidget *focus = dialog->focusWidget();
        entryFocused = focus && (focus == dialog->findEntry() || dialog->findEntry()->isAncestorOf(focus));
        if (m_fill)
            m_fill(dialog);
        findEnabled = dialog->findButton() && dialog->findButton()->isEnabled();
        if (m_press && findEnabled) {
            dialog->findButton()->click();
            return;
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &escape);
    }

    Fill m_fill;
    bool m_press;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
};

// The listed matches as "file:line" from their location texts, in tree order.
QStringList listedMatches(FindResultsWidget *results)
{
    QStringList rows;
    for (QTreeWidgetItemIterator it(results); *it; ++it) {
        if (auto *result = dynamic_cast<ResultItemInterface *>(*it)) {
            QString location = result->locationText();
            location.remove(QLatin1Char('"'));
            rows.append(location.replace(QStringLiteral(", line "), QStringLiteral(":")));
        }
    }
    rows.sort();
    return rows;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct Fixture
{
    StudioSettings settings;
    TestStudioWindow window;
    QTemporaryDir tree;

    Fixture()
    {
        // The commands reach their receivers once the menus are built.
        window.createGUI();
        window.resize(900, 700);
        QDir(tree.path()).mkpath(QStringLiteral("sub"));
        writeFile(tree.filePath(QStringLiteral("top.c")), "int a;\n\nint needle = 1;\n");
        writeFile(tree.filePath(QStringLiteral("notes.txt")), "needle and thread\n");
        writeFile(tree.filePath(QStringLiteral("sub/deep.c")), "  return needle;\n");
        writeFile(tree.filePath(QStringLiteral("sub/other.h")), "nothing here\n");
    }

    void triggerFindInFiles()
    {
        QAction *command = commandTable->findCommand(QStringLiteral("ToolFindInFiles"));
        QVERIFY(command);
        command->trigger();
    }
};

} // namespace findwiring

using namespace findwiring;

class TestFindWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void madeOnceAndRegistered()
    {
        Fixture fixture;
        StudioFindWindow *find = registeredFindWindow();
        StudioFindFilesDialog *dialog = registeredDialog();
        QVERIFY(find);
        QVERIFY(dialog);
        QCOMPARE(fixture.window.findChildren<FindWindow *>().size(), 1);
        QCOMPARE(fixture.window.findChildren<FindFilesDialog *>().size(), 1);
        QVERIFY(fixture.window.isAncestorOf(find));
        QCOMPARE(dialog->parentWidget(), &fixture.window);
        // The searches of the window reach them through their services.
        QVERIFY(dynamic_cast<FindWindowService *>(LaterObjects::instance().object(QStringLiteral("FindWindow"))));
        QVERIFY(dynamic_cast<FindFilesDialogService *>(
            LaterObjects::instance().object(QStringLiteral("FindFilesDialog"))));
        // Closed at its dock site until a search shows it.
        QVERIFY(!find->isVisible());
        QVERIFY(!dialog->isVisible());
        WindowGroup *site = nullptr;
        for (QWidget *above = find->parentWidget(); above && !site; above = above->parentWidget())
            site = qobject_cast<WindowGroup *>(above);
        QVERIFY(site);
        QCOMPARE(site->objectName(), QStringLiteral("DockLeftMiddle"));
        // Searching twice uses the same window.
        FindParameters parameters;
        parameters.findText = QStringLiteral("needle");
        parameters.context = FindParameters::FolderAndSubfolders;
        parameters.folder = fixture.tree.path();
        for (int run = 0; run < 2; ++run) {
            find->search(parameters, false);
            QTRY_COMPARE_WITH_TIMEOUT(find->runState(), 0, 20000);
        }
        QCOMPARE(fixture.window.findChildren<FindWindow *>().size(), 1);
        QCOMPARE(registeredFindWindow(), find);
        QCOMPARE(find->matchCount(), 3);
    }

    // The command runs the dialog modally; accepting it searches with what
    // was filled in, and the Find window lists the matches.
    void findInFilesCommand_data()
    {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("patterns");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("folder and sub-folders") << 5 << "" << "needle"
                                                << QStringList{"deep.c:1", "notes.txt:1", "top.c:3"};
        QTest::newRow("single folder") << 4 << "" << "needle" << QStringList{"notes.txt:1", "top.c:3"};
        QTest::newRow("patterns") << 5 << "*.c" << "needle" << QStringList{"deep.c:1", "top.c:3"};
        QTest::newRow("no match") << 5 << "" << "haystack" << QStringList{};
    }

    void findInFilesCommand()
    {
        QFETCH(int, context);
        QFETCH(QString, patterns);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        Fixture fixture;
        fixture.window.show();
        const QString folder = fixture.tree.path();
        DialogFiller filler(
            [&](StudioFindFilesDialog *dialog) {
                dialog->findEntry()->setText(text);
                dialog->contextList()->setCurrentIndex(context);
                dialog->contextChanged();
                dialog->folderEntry()->setFileName(folder);
                dialog->patternsEntry()->setEditText(patterns);
            },
            true);
        fixture.triggerFindInFiles();
        QVERIFY2(filler.answered, "the find-in-files dialog never became the active modal window");
        QVERIFY(filler.entryFocused);
        QVERIFY(!registeredDialog()->isVisible());
        StudioFindWindow *find = registeredFindWindow();
        QTRY_COMPARE_WITH_TIMEOUT(find->runState(), 0, 20000);
        QVERIFY(find->isVisible());
        // Shown by the search: the locate commands step through its results.
        QCOMPARE(fixture.window.locateTarget(), static_cast<LocateInterface *>(find));
        QCOMPARE(listedMatches(find->results()), expected);
        QCOMPARE(find->matchCount(), int(expected.size()));
        QCOMPARE(find->findParameters().findText, text);
    }

    // The word at the caret of the active editor fills the dialog; with an
    // empty text "&Find" is disabled and Escape starts no run.
    void findInFilesTakesTheEditorsWord()
    {
        Fixture fixture;
        fixture.window.show();
        const QString path = fixture.tree.filePath(QStringLiteral("top.c"));
        CodeEdit *editor = fixture.window.openTextFile(Path(path), 0);
        QVERIFY(editor);
        editor->setCaretPosition({2, 6});
        DialogFiller taken(nullptr, false);
        fixture.triggerFindInFiles();
        QVERIFY(taken.answered);
        QCOMPARE(taken.arrivedText, QStringLiteral("needle"));
        QVERIFY(taken.findEnabled);
        QCOMPARE(registeredFindWindow()->runState(), 0);
        QCOMPARE(registeredFindWindow()->matchCount(), 0);

        DialogFiller emptied([](StudioFindFilesDialog *dialog) { dialog->findEntry()->setText(QString()); }, true);
        editor->setCaretPosition({1, 0});
        fixture.triggerFindInFiles();
        QVERIFY(emptied.answered);
        QVERIFY(!emptied.findEnabled);
        QVERIFY(!registeredDialog()->isVisible());
        QCOMPARE(registeredFindWindow()->runState(), 0);
        QCOMPARE(registeredFindWindow()->results()->topLevelItemCount(), 0);
    }

    // A listed match opened by a double click: an editor on its file with
    // the caret on the match in its line.
    void doubleClickOpensTheLine()
    {
        Fixture fixture;
        fixture.window.show();
        StudioFindWindow *find = registeredFindWindow();
        FindParameters parameters;
        parameters.findText = QStringLiteral("needle");
        parameters.context = FindParameters::SingleFolder;
        parameters.folder = fixture.tree.path();
        parameters.fileTypes = QStringLiteral("*.c");
        find->search(parameters, false);
        QTRY_COMPARE_WITH_TIMEOUT(find->runState(), 0, 20000);
        FindResultsWidget *results = find->results();
        QCOMPARE(listedMatches(results), QStringList{"top.c:3"});
        QTreeWidgetItem *row = nullptr;
        for (QTreeWidgetItemIterator it(results); *it && !row; ++it)
            if (dynamic_cast<ResultItemInterface *>(*it))
                row = *it;
        QVERIFY(row);
        results->scrollToItem(row);
        const QRect rect = results->visualItemRect(row);
        QVERIFY(rect.isValid());
        // As a user's double click arrives: press, release, double click, release.
        QTest::mouseClick(results->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(results->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseRelease(results->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.window.codeEditors().isEmpty(), 5000);
        CodeEdit *editor = fixture.window.codeEditors().last();
        QCOMPARE(editor->path().toString(), Path(fixture.tree.filePath(QStringLiteral("top.c"))).toString());
        // "int needle = 1;": the caret on the match, line 3 (0-based 2), column 4.
        QCOMPARE(inspect(editor).caret().position().line, 2);
        QCOMPARE(inspect(editor).caret().position().column, 4);
    }
};

TESSARY_GUI_TEST_MAIN(TestFindWiring)
#include "tst_findwiring.moc"
