// The window's keys in a floating frame of the product window as the studio
// program starts it: the Project Explorer dragged out of the window with
// Control held (a frame of its own), main.c's code editor dragged into that
// frame beside it, the frame made the active window by a click into it.
// There, as in the main window, Ctrl+S saves main.c, F7 builds the active
// project and Alt+F opens the File menu, each command once, from the editor
// and from the Project Explorer's tree; what the focused widget takes itself
// stays its own (the editor's typing, the filter field's Ctrl+A). The same
// keys work from the window's other floating kind, a tool bar dragged off
// the window by its handle (a window of its own as well).

#include "tests/guitest.h"
#include "tests/mainwindow/floatingframes.h"
#include "tests/mainwindow/menuentries.h"
#include "tests/mainwindow/producttest.h"

#include "framework/docking/studiodockwindow.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "projectexplorer/window/projectwindow.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTreeWidget>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFloatingFrames : public QObject
{
    Q_OBJECT

    std::unique_ptr<producttest::Product> m_product;
    QPointer<HUD> m_frame;
    QPointer<QToolBar> m_bar;
    int m_marks = 0;

    LumoraWindow *window() const { return m_product->window(); }
    QAction *command(const char *name) const { return commandTable->findCommand(QLatin1String(name)); }
    ProjectWindow *projects() const { return dynamic_cast<ProjectWindow *>(window()->projectWindow()); }
    QTreeWidget *projectTree() const { return projects() ? projects()->findChild<QTreeWidget *>() : nullptr; }
    QString mainSource() const { return window()->editor()->path().toString(); }

    QWidget *focusTarget(const QString &focus) const
    {
        if (focus == QLatin1String("editor"))
            return window()->editor();
        return projectTree();
    }

    // A click into the widget: the window system makes its frame the
    // active window, and the widget takes the focus.
    void clickInto(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        widget->window()->activateWindow();
        widget->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::activeWindow(), m_frame.data());
        QTRY_VERIFY(widget == QApplication::focusWidget() || widget->isAncestorOf(QApplication::focusWidget()));
    }

    // A line typed at the end of main.c in its editor, where the focus is
    // (the editor's own keys); the line.
    QByteArray typeLineIntoMain()
    {
        const QByteArray mark = "// typed in a floating window " + QByteArray::number(++m_marks);
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(focused, Qt::Key_Return);
        QTest::keyClicks(focused, QString::fromLatin1(mark));
        return mark;
    }

    // The window's key pressed where the focus is (`focused`), with the
    // floating window `floating` active: Ctrl+S saves main.c (with the
    // line `typed` into it before), F7 builds the active project once,
    // Alt+F opens the File menu, whose Escape leaves `floating` the active
    // window.
    void pressWindowKey(QWidget *focused, const QString &key, QWidget *floating, const QByteArray &typed = {})
    {
        QVERIFY(focused);
        if (key == QLatin1String("Ctrl+S")) {
            QVERIFY(window()->editor()->isModified());
            // File > Save names the document it saves.
            QTRY_COMPARE(command("FileSave")->text(), QStringLiteral("&Save main.c"));
            QSignalSpy saves(command("FileSave"), &QAction::triggered);
            QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
            QTRY_COMPARE(bytesOf(mainSource()).count(typed), 1);
            QCOMPARE(saves.size(), 1);
            QVERIFY(!window()->editor()->isModified());
        } else if (key == QLatin1String("F7")) {
            QSignalSpy builds(command("BuildBuildProject"), &QAction::triggered);
            QSignalSpy titles(window(), &QWidget::windowTitleChanged);
            QTest::keyClick(focused, Qt::Key_F7);
            QCOMPARE(builds.size(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(buildingTitles(titles) == 1 && window()->state() == StudioWindow::Idle
                                         && !window()->builds()->buildRunning(),
                                     180000);
            QCOMPARE(builds.size(), 1);
            QCOMPARE(buildingTitles(titles), 1);
            QVERIFY2(window()->builds()->endedBuildResult() < StudioBuildCommands::Failed,
                     qPrintable(QString::number(window()->builds()->endedBuildResult())));
        } else {
            QMenu *file = menuentries::topMenu(studioMenuBar(window()), QStringLiteral("&File"));
            QVERIFY(file);
            QTest::keyClick(focused, Qt::Key_F, Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), file);
            QTest::keyClick(file, Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QTRY_COMPARE(QApplication::activeWindow(), floating);
        }
    }

    // Waits until no build runs; the titles the window showed meanwhile.
    static int buildingTitles(const QSignalSpy &titles)
    {
        int building = 0;
        for (const QList<QVariant> &title : titles)
            building += title.at(0).toString().endsWith(QLatin1String(" (Building)")) ? 1 : 0;
        return building;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(window(), qPrintable(m_product->error));
        window()->resize(1280, 900);
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(window()->editor());
        window()->setPerspective(QStringLiteral("Standard"));
        QApplication::processEvents();
        auto *explorer = projects();
        QVERIFY(explorer && explorer->isVisible());
        // Dropped with Control held: a frame of its own, beside the window.
        const QPoint aside = window()->mapToGlobal(QPoint(window()->width() + 40, 40));
        WindowGroup *floated = floatingframes::dragPage(explorer, [aside] { return aside; }, true);
        QVERIFY(floated);
        m_frame = floatingframes::frameOf(floated);
        QVERIFY(m_frame);
        QVERIFY(m_frame->isVisible());
        // The editor dropped on the frame's empty left area, which the drag
        // shows, stands beside the Project Explorer.
        WindowGroup *left = m_frame->leftGroup();
        QCOMPARE(floatingframes::dragPage(window()->editor(), [left] { return floatingframes::middleOf(left); },
                                          false),
                 left);
        QCOMPARE(floatingframes::frameOf(window()->editor()), m_frame.data());
        QVERIFY(window()->editor()->isVisible());
        QVERIFY(projectTree() && projectTree()->isVisible());
        // The Build tool bar let go below the window floats on its own.
        m_bar = window()->findChild<QToolBar *>(QStringLiteral("BuildToolbar"));
        QVERIFY(m_bar && m_bar->isVisible());
        QVERIFY(floatingframes::floatToolBar(m_bar, window()->mapToGlobal(QPoint(200, window()->height() + 60))));
    }

    void cleanupTestCase() { m_product.reset(); }

    void windowKeysFromTheFrame_data()
    {
        QTest::addColumn<QString>("focus"); // "editor" (main.c's), "projects" (the Project Explorer's tree)
        QTest::addColumn<QString>("key");
        QTest::newRow("Ctrl+S in the editor") << "editor" << "Ctrl+S";
        QTest::newRow("F7 in the editor") << "editor" << "F7";
        QTest::newRow("Alt+F in the editor") << "editor" << "Alt+F";
        QTest::newRow("F7 in the Project Explorer") << "projects" << "F7";
        QTest::newRow("Alt+F in the Project Explorer") << "projects" << "Alt+F";
    }

    void windowKeysFromTheFrame()
    {
        QFETCH(QString, focus);
        QFETCH(QString, key);
        QWidget *target = focusTarget(focus);
        QVERIFY(target);
        QCOMPARE(floatingframes::frameOf(target), m_frame.data());
        clickInto(target);
        if (QTest::currentTestFailed())
            return;
        const QByteArray typed = key == QLatin1String("Ctrl+S") ? typeLineIntoMain() : QByteArray();
        pressWindowKey(QApplication::focusWidget(), key, m_frame, typed);
    }

    void windowKeysFromAFloatingToolBar_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Ctrl+S") << "Ctrl+S";
        QTest::newRow("F7") << "F7";
        QTest::newRow("Alt+F") << "Alt+F";
    }

    // The Build tool bar dragged off the window by its handle floats, a
    // window of its own; made the active window by a click (its buttons
    // take no focus: the keys go to the bar), the window's keys work there
    // as in the main window. Ctrl+S saves main.c, edited in its frame just
    // before.
    void windowKeysFromAFloatingToolBar()
    {
        QFETCH(QString, key);
        QVERIFY(m_bar && m_bar->isFloating() && m_bar->isVisible());
        QByteArray typed;
        if (key == QLatin1String("Ctrl+S")) {
            clickInto(window()->editor());
            if (QTest::currentTestFailed())
                return;
            typed = typeLineIntoMain();
        }
        m_bar->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_bar.data());
        QWidget *focus = QApplication::focusWidget();
        pressWindowKey(focus && focus->window() == m_bar ? focus : m_bar.data(), key, m_bar, typed);
    }

    // The Project Explorer's filter field in the frame keeps the keys it
    // takes itself: Ctrl+A selects the field's text (the window's Select
    // All does not run) and what is typed then replaces it.
    void theFieldKeepsItsKeys()
    {
        auto *filter = qobject_cast<CommandAction *>(command("ToggleProjectNameFilter"));
        QVERIFY(filter);
        if (!filter->isChecked())
            filter->trigger();
        auto *box = projects()->findChild<SearchBox *>(QStringLiteral("ProjectSearchBox"));
        QVERIFY(box);
        QLineEdit *field = box->lineEdit();
        QTRY_VERIFY(field->isVisible());
        clickInto(field);
        if (QTest::currentTestFailed())
            return;
        QTest::keyClicks(field, QStringLiteral("main"));
        QSignalSpy selectAll(command("EditSelectAll"), &QAction::triggered);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("led"));
        QCOMPARE(field->text(), QStringLiteral("led"));
        QCOMPARE(selectAll.size(), 0);
        field->clear();
        filter->trigger();
    }
};

TESSARY_GUI_TEST_MAIN(TestFloatingFrames)
#include "tst_floatingframes.moc"
