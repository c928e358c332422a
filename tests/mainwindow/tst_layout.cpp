/*
 * Checks how the studio main window builds, saves and restores its layout: the splitter tree, the
 * dock areas and their windows, the HUD frames, the window geometry, and the handling of dropped
 * files. A test puts values into a StudioSettings object where it needs them, builds a
 * TestStudioWindow, drives it directly and compares the resulting widgets or stored settings. What
 * the window reads while it is being built must be set before its construction, and what
 * restoreSettings() reads must be set before that call. TestStudioWindow also records opened files
 * and applied setting changes, which some tests compare as ordered lists.
 */
#include "framework/docking/hud.h"
#include "framework/docking/pagestate.h"
#include "framework/docking/studiodockwindow.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "support/gui/widgethelpers.h"
#include "tests/guitest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "widgets/controls/studiosplitter.h"
#include "widgets/menus/fluentribbon.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests declare the settings before the window, so the settings exist
// when the window is built and are destroyed after it. Keep that order in new tests.
class TestLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitterTree()
    {
        StudioSettings settings;
        TestStudioWindow window;
        struct Row
        {
            const char *name;
            Qt::Orientation orientation;
            const char *parent;
            QList<float> ratios;
        };
        // Three of these shares add up to 0.99, not 1, and the comparison below expects them
        // exactly as given, without scaling.
        const float third = 0.33f;
        const QList<Row> rows{
            {"Main Splitter", Qt::Horizontal, "", {0.2f, 0.6f, 0.2f}},
            {"Left Splitter", Qt::Vertical, "Main Splitter", {third, third, third}},
            {"Central Splitter", Qt::Vertical, "Main Splitter", {0.8f, 0.2f}},
            {"Edit Splitter", Qt::Horizontal, "Central Splitter", {0.5f, 0.5f}},
            {"Bottom Splitter", Qt::Horizontal, "Central Splitter", {0.5f, 0.5f}},
            {"Right Splitter", Qt::Vertical, "Main Splitter", {third, third, third}},
        };
        const QList<StudioSplitter *> splitters = window.findChildren<StudioSplitter *>();
        for (const Row &row : rows) {
            auto *splitter = window.findChild<StudioSplitter *>(QLatin1String(row.name));
            // A missing splitter ends the test here and reports its name, before the pointer is
            // used.
            QVERIFY2(splitter, row.name);
            QCOMPARE(splitter->orientation(), row.orientation);
            QCOMPARE(splitter->defaultFractions(), row.ratios);
            // Looks at the first character of the parent name. A row that names a parent must hang
            // below that splitter, while one with an empty name must sit directly on the central
            // widget.
            if (*row.parent)
                QCOMPARE(splitter->parentWidget()->objectName(), QLatin1String(row.parent));
            else
                QCOMPARE(splitter->parentWidget(), window.centralWidget());
        }
        QVERIFY(ribbon && ribbon->parentWidget() == window.centralWidget() && !ribbon->isVisibleTo(&window));
    }

    void dockingAreas()
    {
        StudioSettings settings;
        TestStudioWindow window;
        // Object name, title and parent splitter of each area, in the order windowGroups() returns
        // them. The order matters, since splitterSizesPerPerspective() picks its second group by
        // index 1, the "Edit Right" row.
        const QList<QStringList> rows{
            {"DockEditLeft", "Edit Left", "Edit Splitter"},       {"DockEditRight", "Edit Right", "Edit Splitter"},
            {"DockLeftTop", "Left Top", "Left Splitter"},         {"DockLeftMiddle", "Left Middle", "Left Splitter"},
            {"DockLeftBottom", "Left Bottom", "Left Splitter"},   {"DockBottom", "Bottom Left", "Bottom Splitter"},
            {"DockBottomRight", "Bottom Right", "Bottom Splitter"}, {"DockRightTop", "Right Top", "Right Splitter"},
            {"DockRightMiddle", "Right Middle", "Right Splitter"}, {"DockRightBottom", "Right Bottom", "Right Splitter"},
        };
        const QList<WindowGroup *> groups = window.windowGroups();
        // Checked first so that the index below is valid in both lists.
        QCOMPARE(groups.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(groups.at(i)->objectName(), rows.at(i).at(0));
            QCOMPARE(groups.at(i)->windowTitle(), rows.at(i).at(1));
            QCOMPARE(groups.at(i)->parentWidget()->objectName(), rows.at(i).at(2));
            // The window itself is not shown here, so isVisible() would be false for every group.
            // isVisibleTo() asks whether the group would appear if the window were shown.
            QVERIFY(!groups.at(i)->isVisibleTo(&window));
        }
        // These two flags are what emptyEditorAreaStaysAnEmptiedBottomAreaHides() sees in action.
        QVERIFY(!window.editLeftGroup()->hideWhenEmpty());
        QVERIFY(window.bottomLeftGroup()->hideWhenEmpty());
    }

    // The dock windows the window makes start closed at their sites of the
    // current perspective: hidden, a page of the area the site names
    // without a button among its open windows, and found by their names
    // among the later objects, so that a command can show them.
    void dockWindowsStartClosedAtTheirSites_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"WindowsWindow", "DiskExplorerWindow", "ScriptWindow", "TerminalEmulatorWindow",
                                 "MemoryUsageWindow", "OutputWindow", "BookmarksWindow", "ClipboardRingWindow",
                                 "ErrorsWindow", "PendingChangesWindow", "FindWindow", "SourceNavigatorWindow",
                                 "ReferencesWindow"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void dockWindowsStartClosedAtTheirSites()
    {
        QFETCH(QString, name);
        StudioSettings settings;
        TestStudioWindow window;
        // The lookup comes after the window is built, as the window makes these objects. The cast
        // also gives null for an object of another type, so the check covers both a missing name
        // and a wrong class.
        auto *dock = qobject_cast<StudioDockWindow *>(LaterObjects::instance().object(name));
        QVERIFY2(dock, qPrintable(name + QStringLiteral(" is not registered as a dock window")));
        WindowGroup *site = WindowGroup::groupByName(dock->dockSiteName(window.perspective()));
        QVERIFY(site);
        QCOMPARE(WindowGroup::groupOf(dock), site);
        QVERIFY(site->pages().contains(dock));
        QVERIFY(!site->openWindows().contains(dock));
        QVERIFY(dock->isHidden());
        QVERIFY(!site->isVisibleTo(&window));
    }

    void hudFramesOfTheStoredList()
    {
        StudioSettings settings;
        const QString id = QUuid::createUuid().toString(QUuid::WithBraces);
        // One valid id and one entry that is not an id, separated by a semicolon.
        settings.set(QStringLiteral("Environment/HUD List"), id + QStringLiteral(";not an id"));
        // The frames are reached through a static list, so the test counts the increase instead of
        // expecting a fixed total. The valid entry must add one frame and the bad one none.
        const int before = HUD::huds().size();
        TestStudioWindow window;
        QCOMPARE(HUD::huds().size(), before + 1);
        HUD *frame = HUD::huds().last();
        QCOMPARE(frame->id().toString(QUuid::WithBraces), id);
        QVERIFY(!frame->isVisible());
        // The list was stored again through the frames' own setting value.
        settings.settings->invalidateCachedValues();
        QCOMPARE(settings.settings->setting(QStringLiteral("Environment/HUD List"))->listValue().last(), id);
        QVERIFY(!settings.settings->setting(QStringLiteral("Environment/HUD List"))->listValue().contains(
            QStringLiteral("not an id")));
    }

    void restoreWithoutStoredGeometry()
    {
        StudioSettings settings;
        settings.set(QStringLiteral("Environment/Main Window/State"), QStringLiteral("Normal"));
        TestStudioWindow window;
        window.restoreSettings();
        // At least 1280x800 where the screen has the room, centred on it.
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // (The platform may add a frame margin of a few pixels.)
        QVERIFY(window.width() <= room.width() && window.height() <= room.height());
        // A small screen lowers the bound: with 1024 pixels of available width the window needs at
        // least 1024, with 1920 it needs 1280.
        QVERIFY(window.width() >= qMin(1280, room.width()));
        QVERIFY(window.height() >= qMin(800, room.height()));
        const QPoint offCentre = window.geometry().center() - room.center();
        // The offset is the sum of both distances, so (3,4) passes with 7 and (5,4) fails with 9.
        QVERIFY2(offCentre.manhattanLength() <= 8, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
        // The default size chosen for the screen must not be taken over as a stored normal
        // geometry.
        QVERIFY(window.normalGeometry().isNull());
        QVERIFY(window.isVisible());
        QStringList applied;
        for (const auto &change : window.settingChanges)
            applied << change.first + QLatin1Char(' ') + change.second;
        // Comparing the whole list fixes the order of the changes and also fails if a further one
        // is applied.
        QCOMPARE(applied, (QStringList{"Environment/General/Status Bar |", "Environment/General/Ribbon/Show |",
                                       "Environment/General/Show Contents While Sizing |"}));
    }

    void stateTextDecidesHowTheWindowShows_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("Fulled") << "Fulled" << true;
        // The state text is matched with regard to case, so "fulled" must not give a full screen
        // window.
        QTest::newRow("fulled (case differs)") << "fulled" << false;
        QTest::newRow("Normal") << "Normal" << false;
    }

    void stateTextDecidesHowTheWindowShows()
    {
        QFETCH(QString, state);
        QFETCH(bool, fullScreen);
        StudioSettings settings;
        settings.set(QStringLiteral("Environment/Main Window/State"), state);
        TestStudioWindow window;
        window.restoreSettings();
        QCOMPARE(window.isFullScreen(), fullScreen);
    }

    void settingsRoundTrip()
    {
        StudioSettings settings;
        const QRect geometry(60, 70, 300, 200);
        {
            // The inner scope destroys this window before the second one is built, so the geometry
            // can reach the second only through the settings.
            TestStudioWindow window;
            window.setNormalGeometry(geometry);
            window.showFullScreen();
            window.saveSettings();
        }
        QCOMPARE(settings.settings->setting(QStringLiteral("Environment/Main Window/State"))->propertyValue(),
                 QStringLiteral("Fulled"));
        QVERIFY(!settings.settings->setting(QStringLiteral("Environment/Main Window/Toolbar State"))
                     ->propertyValue().isEmpty());
        TestStudioWindow window;
        window.restoreSettings();
        // The stored 300x200 must come back unchanged, although it is below the 1280x800 that
        // restoreWithoutStoredGeometry() expects when nothing is stored.
        QCOMPARE(window.normalGeometry(), geometry);
    }

    void undecodableToolbarStateLeavesTheLayout()
    {
        StudioSettings settings;
        settings.set(QStringLiteral("Environment/Main Window/Toolbar State"), QStringLiteral("@@ no layout @@"));
        settings.set(QStringLiteral("Environment/Main Window/State"), QStringLiteral("Normal"));
        TestStudioWindow window;
        window.restoreSettings();
        QVERIFY(window.isVisible());
    }

    // Each perspective keeps its own splitter sizes.
    void splitterSizesPerPerspective()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.resize(600, 400);
        window.show();
        auto *edit = window.findChild<StudioSplitter *>(QStringLiteral("Edit Splitter"));
        // Both neighbours in the splitter must be showing, and the events processed, before sizes
        // are set, because a hidden child takes no room.
        window.revealGroup(window.editLeftGroup());
        window.revealGroup(window.windowGroups().at(1));
        QCoreApplication::processEvents();
        window.setPerspectiveName(QStringLiteral("Debug"));
        edit->setSizes({100, 300});
        // Read back instead of assuming 100 and 300, as the splitter may fit the request to the
        // width it has.
        const QList<int> debugSizes = edit->sizes();
        window.saveSplitterSizes(&window);
        window.setPerspectiveName(QStringLiteral("Standard"));
        edit->setSizes({300, 100});
        const QList<int> standardSizes = edit->sizes();
        window.saveSplitterSizes(&window);
        // With equal sizes the comparisons below would pass even if both perspectives shared one
        // stored value.
        QVERIFY(debugSizes != standardSizes);
        window.setPerspectiveName(QStringLiteral("Debug"));
        window.restoreSplitterSizes();
        QCOMPARE(edit->sizes(), debugSizes);
        window.setPerspectiveName(QStringLiteral("Standard"));
        window.restoreSplitterSizes();
        QCOMPARE(edit->sizes(), standardSizes);
    }

    void dropOpensLocalFilesInOrder()
    {
        StudioSettings settings;
        TestStudioWindow window;
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("a.c"));
        const QString second = folder.filePath(QStringLiteral("b.h"));
        for (const QString &path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QMimeData data;
        // The web address stands between the local files to show that it is skipped without
        // stopping the files after it.
        data.setUrls({QUrl::fromLocalFile(first), QUrl(QStringLiteral("http://example.org/")),
                      QUrl::fromLocalFile(second)});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        window.dropEvent(&drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(window.openedFiles, (QStringList{first, second}));
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("http://example.org/"))});
        QDropEvent webDrop(QPointF(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        // Cleared by hand, so the check below does not depend on the state a new event starts
        // with.
        webDrop.setAccepted(false);
        window.dropEvent(&webDrop);
        QVERIFY(!webDrop.isAccepted());
        // Still the two files of the first drop, so the second opened nothing.
        QCOMPARE(window.openedFiles.size(), 2);
    }

    void emptyEditorAreaStaysAnEmptiedBottomAreaHides()
    {
        StudioSettings settings;
        TestStudioWindow window;
        window.show();
        for (WindowGroup *group : {window.editLeftGroup(), window.bottomLeftGroup()}) {
            window.revealGroup(group);
            auto *page = new QLabel(QStringLiteral("page"));
            page->setObjectName(QStringLiteral("Page"));
            group->addWidget(page, PageActive);
            QVERIFY(group->isVisible());
            // Hiding its page leaves the group with nothing open, and the events processed next
            // let any postponed hiding happen.
            group->setPageState(page, PageHidden);
            QCoreApplication::processEvents();
        }
        // Checked after the loop, so emptying the bottom group must not have affected the editor
        // group either.
        QVERIFY(window.editLeftGroup()->isVisible());
        QVERIFY(!window.bottomLeftGroup()->isVisible());
    }
};

// The class uses Q_OBJECT inside a source file, so its moc output has to be included here, after
// the class definition.
TESSARY_GUI_TEST_MAIN(TestLayout)
#include "tst_layout.moc"
