// The incremental find bar of the product window's editor, opened with the
// keys a user presses (Ctrl+I, and Ctrl+F while Control is held) with the
// window maximised and at other places, some reaching past the screen's
// edges: the bar lies over the editor's view and on the screen, and what is
// typed next goes into its field.

#include "tests/guitest.h"
#include "tests/mainwindow/producttest.h"

#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace {

// The bar the keys opened: the pop-up shown now.
CodeEditFindIncrementalDialog *openBar()
{
    return qobject_cast<CodeEditFindIncrementalDialog *>(QApplication::activePopupWidget());
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class TestFindBarPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_product = std::make_unique<producttest::Product>();
        QVERIFY2(m_product->started, qPrintable(m_product->error));
    }
    void cleanupTestCase() { m_product.reset(); }

    void barOnTheViewAndTheScreen_data()
    {
        QTest::addColumn<QRect>("geometry"); // a null one: maximised
        QTest::addColumn<bool>("controlF");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        const QList<std::pair<const char *, QRect>> places{
            {"maximised", QRect()},
            {"inside the screen", QRect(screen.left() + 60, screen.top() + 40, 560, 520)},
            {"past the bottom and right", QRect(screen.right() - 400, screen.bottom() - 380, 700, 620)},
            {"past the top and left", QRect(screen.left() - 200, screen.top() - 150, 700, 620)},
        };
        for (const auto &[name, geometry] : places) {
            QTest::addRow("%s, Ctrl+I", name) << geometry << false;
            QTest::addRow("%s, Ctrl+F", name) << geometry << true;
        }
    }
    void barOnTheViewAndTheScreen()
    {
        QFETCH(QRect, geometry);
        QFETCH(bool, controlF);
        LumoraWindow *window = m_product->window();
        if (geometry.isNull()) {
            window->showMaximized();
        } else {
            window->showNormal();
            window->setGeometry(geometry);
        }
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        CodeEdit *editor = window->editor();
        QVERIFY(editor);
        CodeEditView *view = editor->view(0);
        QVERIFY(view && view->isVisible());
        view->setFocus();
        QApplication::processEvents();

        if (controlF) {
            QTest::keyPress(view, Qt::Key_Control);
            QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
            QTest::keyRelease(view, Qt::Key_Control);
        } else {
            QTest::keyClick(view, Qt::Key_I, Qt::ControlModifier);
        }
        QTRY_VERIFY(openBar());
        CodeEditFindIncrementalDialog *bar = openBar();
        const QRect shown = bar->frameGeometry();
        const QRect viewRect(view->mapToGlobal(QPoint(0, 0)), view->size());
        const QRect screen = view->screen()->availableGeometry();
        const QString where = QStringLiteral("bar %1, view %2, screen %3")
                                  .arg(rectText(shown), rectText(viewRect), rectText(screen));
        QVERIFY2(shown.height() > 10 && shown.width() > 100, qPrintable(where));
        QVERIFY2(viewRect.contains(shown), qPrintable(where));
        QVERIFY2(screen.contains(shown), qPrintable(where));

        // The keys go to the bar's field at once.
        QWidget *focus = QApplication::focusWidget();
        QCOMPARE(focus, static_cast<QWidget *>(bar->findEdit()));
        QTest::keyClicks(focus, QStringLiteral("led_t"));
        QCOMPARE(bar->findEdit()->text(), QStringLiteral("led_t"));
        bar->close();
        QApplication::processEvents();
        QTRY_VERIFY(!openBar());
    }

private:
    std::unique_ptr<producttest::Product> m_product;
};

TESSARY_GUI_TEST_MAIN(TestFindBarPlacement)
#include "tst_findbarplacement.moc"
