// Menu entries of the real product window that act on the current editor
// whatever has the keyboard focus, fired through the command table as a
// menu fires them, each checked by what a user sees: the Go To Line
// prompt over main.c, its text one point larger or smaller, the column
// guide painted at the caret; a disabled Build entry's reason in the status
// bar under the pointer; and the Help menu's Contents showing its window on
// its own search, not the word Help (F1) looked up.

#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "help/help/helpcontentswindow.h"
#include "help/webpages.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "widgets/actions/commandaction.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

CommandAction *command(const QString &name)
{
    return qobject_cast<CommandAction *>(commandTable ? commandTable->findCommand(name) : nullptr);
}

// The dock window of that object name among the main window's.
QWidget *dockWindow(const QString &name)
{
    for (QWidget *dock : StudioDockWindow::dockWindowList()) {
        if (dock->objectName() == name)
            return dock;
    }
    return nullptr;
}

} // namespace

class TestMenuEffects : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;

    LumoraWindow *window() const { return m_product->window(); }
    CodeEdit *mainC() const { return window()->editor(); }

    // The keyboard focus in a widget of a tool window, as a user leaves it
    // after working there; the Project Explorer's tree when `where` is
    // "projects", the Find window's text box when "find".
    void focusToolWindow(const QString &where)
    {
        QWidget *target = nullptr;
        if (where == QLatin1String("find")) {
            CommandAction *find = command(QStringLiteral("EditFindInDocument"));
            QVERIFY(find);
            find->activate();
            QApplication::processEvents();
            QWidget *findWindow = dockWindow(QStringLiteral("FindWindow"));
            QVERIFY(findWindow && findWindow->isVisible());
            for (QLineEdit *edit : findWindow->findChildren<QLineEdit *>()) {
                if (!target && edit->isVisible())
                    target = edit;
            }
        } else {
            auto *explorer = qobject_cast<QWidget *>(LaterObjects::instance().object(QStringLiteral("ProjectWindow")));
            QVERIFY(explorer);
            window()->showWindow(explorer, false);
            target = explorer->findChild<QTreeWidget *>();
        }
        QVERIFY(target);
        window()->activateWindow();
        target->setFocus();
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), target->focusProxy() ? target->focusProxy() : target);
        window()->updateGUI();
    }

    // With TESSARY_SHOT_DIR set, the window with the View menu open and the
    // entry highlighted (its status tip in the status bar) is written there
    // for review (under tools/xvfb-own.sh for a real display's fonts).
    void saveHoveredPicture(QAction *entry, const QByteArray &name)
    {
        const QString directory = qEnvironmentVariable("TESSARY_SHOT_DIR");
        QMenuBar *bar = studioMenuBar(window());
        if (directory.isEmpty() || !bar)
            return;
        for (QAction *top : bar->actions()) {
            QMenu *menu = top->menu();
            if (!menu || !menu->actions().contains(entry))
                continue;
            const QSize size = window()->size();
            window()->resize(1280, 1024);
            QApplication::processEvents();
            menu->popup(window()->mapToGlobal(QPoint(80, 30)));
            menu->setActiveAction(entry);
            window()->statusBar()->showMessage(entry->statusTip());
            QApplication::processEvents();
            QImage picture = window()->grab().toImage();
            QPainter painter(&picture);
            painter.drawPixmap(window()->mapFromGlobal(menu->pos()), menu->grab());
            painter.end();
            picture.save(QDir(directory).filePath(QString::fromLatin1(name)), "PNG");
            menu->hide();
            window()->resize(size);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->window(), qPrintable(m_product->error));
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanupTestCase() { m_product.reset(); }

    void init()
    {
        window()->activateWindow();
        mainC()->setFocus();
        mainC()->gotoLine(1);
        QApplication::processEvents();
    }

    // Edit > Go To Line asks for a line over main.c; with the focus in a
    // tool window there is no code editor to go in: it waits saying why.
    void goToLineAsksOverTheCodeEditor_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("in main.c") << "editor";
        QTest::newRow("in the Find window") << "find";
        QTest::newRow("in the Project Explorer") << "projects";
    }

    void goToLineAsksOverTheCodeEditor()
    {
        QFETCH(QString, focus);
        if (focus != QLatin1String("editor"))
            focusToolWindow(focus);
        if (QTest::currentTestFailed())
            return;
        window()->updateGUI();
        CommandAction *goToLine = command(QStringLiteral("EditGoToLine"));
        QVERIFY(goToLine);
        if (focus != QLatin1String("editor")) {
            QVERIFY(!goToLine->isEnabled());
            QVERIFY2(goToLine->statusTip().contains(QLatin1String("Put the keyboard focus in a code editor")),
                     qPrintable(goToLine->statusTip()));
            return;
        }
        QVERIFY(goToLine->isEnabled());
        QString asked;
        QWidget *over = nullptr;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            asked = dialog->windowTitle() + QLatin1Char('|') + dialog->labelText();
            over = dialog->parentWidget();
            dialog->setIntValue(5);
            dialog->accept();
        });
        goToLine->activate();
        QApplication::processEvents();
        QCOMPARE(asked, QStringLiteral("Go To Line|Enter line number"));
        QCOMPARE(over, static_cast<QWidget *>(mainC()));
        QCOMPARE(inspect(mainC()).caret().position().line, 4);
    }

    // View > Text Size steps main.c's text by a point, also while a tool
    // window has the focus: its lines grow or shrink on the screen.
    void textSizeStepsTheEditorOfTheMainArea_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("step");
        QTest::newRow("increase in main.c") << "EditIncreaseTextSize" << "editor" << 1;
        QTest::newRow("decrease in main.c") << "EditDecreaseTextSize" << "editor" << -1;
        QTest::newRow("increase from the Project Explorer") << "EditIncreaseTextSize" << "projects" << 1;
        QTest::newRow("decrease from the Find window") << "EditDecreaseTextSize" << "find" << -1;
    }

    void textSizeStepsTheEditorOfTheMainArea()
    {
        QFETCH(QString, name);
        QFETCH(QString, focus);
        QFETCH(int, step);
        if (focus != QLatin1String("editor"))
            focusToolWindow(focus);
        if (QTest::currentTestFailed())
            return;
        CommandAction *entry = command(name);
        QVERIFY(entry && entry->isEnabled());
        const int size = inspect(mainC()).fields().textFont.pointSize();
        const int lineHeight = inspect(mainC()).fields().lineHeight;
        entry->activate();
        QApplication::processEvents();
        QCOMPARE(inspect(mainC()).fields().textFont.pointSize(), size + step);
        QVERIFY2(step > 0 ? inspect(mainC()).fields().lineHeight > lineHeight
                          : inspect(mainC()).fields().lineHeight < lineHeight,
                 qPrintable(QStringLiteral("%1 -> %2").arg(lineHeight).arg(inspect(mainC()).fields().lineHeight)));
    }

    // View > Show Column Guide at the caret's column (0, main.c's first)
    // paints a line down the whole view, more than a blinking caret.
    void columnGuideShowsDownTheView()
    {
        QWidget *view = mainC()->view(0);
        QVERIFY(view);
        CommandAction *guide = command(QStringLiteral("EditToggleColumnGuide"));
        QVERIFY(guide && guide->isEnabled());
        mainC()->caretOff();
        const QImage before = view->grab().toImage();
        guide->activate();
        QApplication::processEvents();
        mainC()->caretOff();
        const QImage after = view->grab().toImage();
        guide->activate();
        QApplication::processEvents();
        QCOMPARE(after.size(), before.size());
        QRect changed;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                if (before.pixel(x, y) != after.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
            }
        }
        QVERIFY2(changed.height() > 10 * inspect(mainC()).fields().lineHeight,
                 qPrintable(QStringLiteral("changed %1x%2").arg(changed.width()).arg(changed.height())));
    }

    // With the dock titles hidden the document buttons they hold cannot
    // show; with every dock window hidden neither can their tool bars: the
    // entries wait saying why, and act again once those are back.
    void entriesWaitingForWhatShowsTheirEffect_data()
    {
        QTest::addColumn<QString>("hider");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("single button, titles hidden") << "ViewToggleDockTitles" << "ViewSingleDocumentButton"
                                                      << "show them first (View > Dock Titles)";
        QTest::newRow("several buttons, titles hidden") << "ViewToggleDockTitles" << "ViewMultipleDocumentButtons"
                                                        << "show them first (View > Dock Titles)";
        QTest::newRow("hide tool bars, docks hidden") << "ViewToggleDocks" << "ViewHideDockToolbars"
                                                      << "show them first (View > Toggle Docks)";
        QTest::newRow("show tool bars, docks hidden") << "ViewToggleDocks" << "ViewShowDockToolbars"
                                                      << "show them first (View > Toggle Docks)";
    }

    void entriesWaitingForWhatShowsTheirEffect()
    {
        QFETCH(QString, hider);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        window()->setPerspective(QStringLiteral("Standard"));
        QApplication::processEvents();
        window()->updateGUI();
        CommandAction *toggle = command(hider);
        QAction *entry = commandTable->findCommand(name);
        QVERIFY(toggle && entry);
        QVERIFY2(entry->isEnabled(), qPrintable(entry->statusTip()));
        const QString ownTip = entry->statusTip();
        toggle->activate();
        QApplication::processEvents();
        window()->updateGUI();
        const bool waited = !entry->isEnabled();
        const QString tip = entry->statusTip();
        saveHoveredPicture(entry, "waiting-" + name.toLatin1() + ".png");
        toggle->activate();
        QApplication::processEvents();
        window()->updateGUI();
        QVERIFY(waited);
        QVERIFY2(tip.contains(reason), qPrintable(tip));
        QVERIFY(entry->isEnabled());
        QCOMPARE(entry->statusTip(), ownTip);
    }

    // A disabled entry of the Build menu (Batch Build > Build Solution: the
    // sample's batch set is empty) says why while the pointer rests on it:
    // its reason shows in the status bar, and goes once the pointer is off
    // the rows.
    void disabledEntryTellsWhyOnHover()
    {
        CommandAction *entry = command(QStringLiteral("BuildBatchBuildSolution"));
        QVERIFY(entry);
        QVERIFY(!entry->isEnabled());
        const QString reason = entry->statusTip();
        QVERIFY2(reason.contains(QLatin1String("Batch Build Configurations")), qPrintable(reason));
        QMenuBar *bar = studioMenuBar(window());
        QVERIFY(bar);
        QMenu *batch = nullptr;
        QMenu *build = nullptr;
        for (QAction *top : bar->actions()) {
            for (QAction *row : top->menu() ? top->menu()->actions() : QList<QAction *>()) {
                if (row->menu() && row->menu()->actions().contains(entry)) {
                    build = top->menu();
                    batch = row->menu();
                }
            }
        }
        QVERIFY(build && batch);
        QCOMPARE(build->title(), QStringLiteral("&Build"));
        window()->statusBar()->clearMessage();
        batch->popup(window()->mapToGlobal(QPoint(200, 60)));
        QVERIFY(QTest::qWaitForWindowExposed(batch));
        QTest::mouseMove(batch, batch->actionGeometry(entry).center());
        QTRY_COMPARE(window()->statusBar()->currentMessage(), reason);
        QTest::mouseMove(batch, QPoint(-30, -30));
        QTRY_COMPARE(window()->statusBar()->currentMessage(), QString());
        batch->hide();
    }

    // Help > Contents shows the help contents window, on its own search:
    // after Help > Help (F1's command) searched the word at the caret, the
    // contents again with an empty search field; a search the user typed
    // is kept.
    void contentsShowsTheHelpContents()
    {
        HelpContentsWindow *contents = HelpContentsWindow::instance();
        QVERIFY(contents);
        auto *field = contents->findChild<QLineEdit *>();
        QVERIFY(field);
        window()->hideWindow(contents);
        QApplication::processEvents();
        QVERIFY(!contents->isVisible());
        CommandAction *show = command(QStringLiteral("ShowHelpContentsWindow"));
        QVERIFY(show && show->isEnabled());
        show->activate();
        QApplication::processEvents();
        QVERIFY(contents->isVisible());
        QVERIFY(!contents->showsSearchList());

        // The caret on "include" of main.c's first line.
        inspect(mainC()).caret().setPosition(CodeEditBufferPosition(0, 3));
        mainC()->setFocus();
        command(QStringLiteral("HelpF1Help"))->activate();
        QApplication::processEvents();
        QCOMPARE(field->text(), QStringLiteral("include"));
        QVERIFY(contents->showsSearchList());
        // The best hit's page shows over main.c, its header naming the page
        // (not main.c, whose tab it covers).
        auto *page = dynamic_cast<HelpPane *>(LaterObjects::instance().object(QStringLiteral("HelpView")));
        QVERIFY(page && !page->title().isEmpty());
        const StudioToolButton *caption = window()->mainWindowGroup()->titleButton();
        QTRY_VERIFY(caption->isVisible());
        QVERIFY2(page->title().startsWith(caption->text().remove(QStringLiteral("..."))),
                 qPrintable(caption->text() + QStringLiteral(" | ") + page->title()));
        show->activate();
        QApplication::processEvents();
        QCOMPARE(field->text(), QString());
        QVERIFY(!contents->showsSearchList());

        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("flash"));
        // Back into main.c (the keyword's help page covers it), as a click
        // on its tab and into it does.
        window()->focusWindow(mainC());
        QTRY_VERIFY(!field->hasFocus());
        command(QStringLiteral("HelpF1Help"))->activate();
        QApplication::processEvents();
        QCOMPARE(field->text(), QStringLiteral("include"));
        show->activate();
        QApplication::processEvents();
        QCOMPARE(field->text(), QStringLiteral("flash"));
    }
};

TESSARY_GUI_TEST_MAIN(TestMenuEffects)
#include "tst_menueffects.moc"
