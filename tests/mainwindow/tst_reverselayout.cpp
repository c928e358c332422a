/*
 * Checks that reversing the layout swaps dock windows between the left and right areas, leaves the
 * edit and bottom areas alone, and undoes itself when repeated. The layout test fills areas found
 * by object name, turns the position of each dock window into a line of text, and compares those
 * lists around the calls. A separate test toggles the ribbon twice and follows its setting.
 */
#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"

#include <QLineEdit>

namespace {

// Searches the window's children recursively and returns null when no area has that name; the
// callers use the result directly, so names must match exactly.
WindowGroup *area(StudioWindow &window, const char *name)
{
    return window.findChild<WindowGroup *>(QLatin1String(name));
}

// A dock window without a recorded site.
class Dock : public StudioDockWindow
{
public:
    explicit Dock(const char *name) : StudioDockWindow(QLatin1String(name), QIcon(), name, nullptr, name) {}
    QString dockSite(const QString &) const override { return QString(); }
};

StudioDockWindow *dock(const char *name)
{
    return new Dock(name);
}

// Where each dock window sits, and how.
QStringList placement(StudioWindow &window, const QList<StudioDockWindow *> &docks)
{
    // Rows follow the order of the list passed in, not the order in the areas, so two snapshots of
    // the same list can be compared directly.
    QStringList rows;
    for (StudioDockWindow *each : docks) {
        WindowGroup *holder = StudioWindow::windowGroupOf(each);
        // The null test comes first, so a window without a holder is reported as hidden before the
        // holder is used. A window can also have a holder and still be hidden, when the area no
        // longer lists it among its pages.
        const QString state = !holder || holder->indexOfWindow(each) < 0 ? QStringLiteral("hidden")
                              : holder->activeWidget() == each         ? QStringLiteral("raised")
                                                                        : QStringLiteral("open");
        // The multi-argument arg() replaces the markers in one pass, so a percent sign in a name
        // is not expanded again.
        rows << QStringLiteral("%1 %2 %3").arg(each->objectName(), holder ? holder->objectName() : QString(), state);
    }
    Q_UNUSED(window);
    return rows;
}

} // namespace

class TestReverseLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mirrorsLeftAndRight()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        StudioDockWindow *raised = dock("Raised");
        StudioDockWindow *open = dock("Open");
        StudioDockWindow *hidden = dock("Hidden");
        StudioDockWindow *right = dock("Right");
        StudioDockWindow *edit = dock("Edit");
        StudioDockWindow *editRight = dock("EditRight");
        StudioDockWindow *bottom = dock("Bottom");
        StudioDockWindow *bottomRight = dock("BottomRight");
        // Two pages share this area so that both states are covered: Raised ends in front and Open
        // stays behind it.
        area(window, "DockLeftTop")->addWidget(open, PageShown);
        area(window, "DockLeftTop")->addWidget(raised, PageActive);
        area(window, "DockLeftMiddle")->addWidget(hidden, PageShown);
        // Adding the page and then hiding it leaves the area as its holder without an open page,
        // giving the row "Hidden DockLeftMiddle hidden".
        area(window, "DockLeftMiddle")->addWidget(hidden, PageHidden);
        area(window, "DockRightBottom")->addWidget(right, PageActive);
        area(window, "DockEditLeft")->addWidget(edit, PageActive);
        area(window, "DockEditRight")->addWidget(editRight, PageActive);
        area(window, "DockBottom")->addWidget(bottom, PageActive);
        area(window, "DockBottomRight")->addWidget(bottomRight, PageActive);
        const QList<StudioDockWindow *> docks{raised, open, hidden, right, edit, editRight, bottom, bottomRight};
        auto *focused = new QLineEdit;
        area(window, "DockEditLeft")->addWidget(focused, PageActive);
        // Taken after the line edit joined DockEditLeft, because that page covers Edit and changes
        // its state from raised to open.
        const QStringList before = placement(window, docks);
        focused->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focused);

        window.reverseLayout();
        // Only the side changes, not the height: DockLeftTop becomes DockRightTop and
        // DockRightBottom becomes DockLeftBottom. DockBottomRight keeps its window despite its
        // name.
        QCOMPARE(placement(window, docks),
                 (QStringList{QStringLiteral("Raised DockRightTop raised"), QStringLiteral("Open DockRightTop open"),
                              QStringLiteral("Hidden DockRightMiddle hidden"),
                              QStringLiteral("Right DockLeftBottom raised"), QStringLiteral("Edit DockEditLeft open"),
                              QStringLiteral("EditRight DockEditRight raised"),
                              QStringLiteral("Bottom DockBottom raised"),
                              QStringLiteral("BottomRight DockBottomRight raised")}));
        QVERIFY(raised->isVisible());
        // The focus must survive the moving of the dock windows around it.
        QCOMPARE(QApplication::focusWidget(), focused);

        window.reverseLayout();
        QCOMPARE(placement(window, docks), before);
    }

    void ribbonToggleTwiceKeepsTheSetting()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // The object is looked up once and read after each toggle, so the toggles have to change
        // this same object.
        EnvironmentPropertyValue *shown =
            settings.settings->setting(QStringLiteral("Environment/General/Ribbon/Show"));
        const bool before = shown->booleanValue();
        window.StudioWindow::toggleRibbon();
        QCOMPARE(shown->booleanValue(), !before);
        window.StudioWindow::toggleRibbon();
        QCOMPARE(shown->booleanValue(), before);
    }
};

TESSARY_GUI_TEST_MAIN(TestReverseLayout)
#include "tst_reverselayout.moc"
