// The window's keys in a floating frame of the product window as the studio
// program starts it: the Project Explorer dragged out of the window with
// Control held (a frame of its own), main.c's code editor dragged into that
// frame beside it, the frame made the active window by a click into it.
// There, as in the main window, Ctrl+S saves main.c, F7 builds the active
// project and Alt+F opens the File menu, each command once, from the editor
// and from the Project Explorer's tree; what the focused widget takes itself
// stays its own (the editor's typing, the filter field's Ctrl+A).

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
        QWidget *focused = QApplication::focusWidget();
        if (key == QLatin1String("Ctrl+S")) {
            // A line typed at the end of main.c: the editor's own keys.
            const QByteArray mark = "// typed in the floating frame " + QByteArray::number(++m_marks);
            QTest::keyClick(focused, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(focused, Qt::Key_Return);
            QTest::keyClicks(focused, QString::fromLatin1(mark));
            QSignalSpy saves(command("FileSave"), &QAction::triggered);
            QTest::keyClick(focused, Qt::Key_S, Qt::ControlModifier);
            QTRY_COMPARE(bytesOf(mainSource()).count(mark), 1);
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
            QTRY_COMPARE(QApplication::activeWindow(), m_frame.data());
        }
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
