// The Output window: views registered by name and raised by title, the
// build-log page chooser and its setting, the options entry, removing views
// with the "Show:" items and the pages kept together, and the names the main
// window reaches the window by.

#include "console/outputbuildlogview.h"
#include "console/outputwindow.h"
#include "console/viewtitle.h"
#include "widgets/textlog/textlogwidget.h"
#include "framework/guibuilder/dropdownaction.h"
#include "framework/guibuilder/propertyaction.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/menus/studiopopupmenu.h"

#include "tests/console/environmentfixture.h"
#include "tests/guitest.h"

#include <QStackedWidget>
#include <QToolButton>
#include <QTest>

#include <memory>

namespace {

// A build log that records what the window asks of it.
class RecordingBuildLog : public QWidget, public OutputBuildLogView
{
public:
    void showView(int page) override { calls.append(QStringLiteral("showView %1").arg(page)); }
    void clearLog() override { calls.append(QStringLiteral("clearLog")); }
    void locateNext() override { calls.append(QStringLiteral("locateNext")); }
    void locatePrevious() override { calls.append(QStringLiteral("locatePrevious")); }
    void expandAll() override { calls.append(QStringLiteral("expandAll")); }
    void collapseAll() override { calls.append(QStringLiteral("collapseAll")); }
    void locateFirstError() override { calls.append(QStringLiteral("locateFirstError")); }
    QStringList calls;
};

EnvironmentPropertyValue *pageSetting()
{
    return environmentSettings->setting(QStringLiteral("Environment/Output Window View"));
}

std::unique_ptr<OutputWindow> makeWindow()
{
    return std::make_unique<OutputWindow>(QStringLiteral("Output"), QIcon(), "OutputWindow");
}

QStringList comboItems(const OutputWindow &window)
{
    QStringList items;
    for (int i = 0; i < window.viewCombo()->count(); ++i)
        items.append(window.viewCombo()->itemText(i));
    return items;
}

// The object names of the pages, in stack order.
QStringList pageNames(const OutputWindow &window)
{
    QStringList names;
    for (int i = 0; i < window.stack()->count(); ++i)
        names.append(window.stack()->widget(i)->objectName());
    return names;
}

// The tool tips of the enabled Expand All and Collapse All buttons of the
// tool bar, sorted.
QStringList enabledButtons(const OutputWindow &window)
{
    QStringList tips;
    for (const QToolButton *button : window.findChildren<QToolButton *>()) {
        const QString tip = button->toolTip();
        if ((tip == QLatin1String("Expand All") || tip == QLatin1String("Collapse All")) && button->isEnabled())
            tips.append(tip);
    }
    tips.sort();
    return tips;
}

} // namespace

class TestOutputWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_environment = std::make_unique<consoletest::EnvironmentFixture>();
        QVERIFY(m_environment->settings());
    }

    void init() { pageSetting()->setStringValue(QString()); }

    void titles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("one ampersand") << "&Build" << "Build";
        QTest::newRow("two ampersands") << "Source &Control && Log" << "Source Control  Log";
        QTest::newRow("none") << "Debug" << "Debug";
        QTest::newRow("empty") << "" << "";
    }

    void titles()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(withoutAmpersands(name), title);
    }

    // A view is raised by its title, whatever ampersands the names carry;
    // names never registered raise nothing.
    void raiseByTitle_data()
    {
        QTest::addColumn<QString>("registered");
        QTest::addColumn<QString>("raised");
        QTest::addColumn<bool>("shown");
        QTest::newRow("registered with the ampersand") << "&Build" << "&Build" << true;
        QTest::newRow("registered without it") << "Build" << "&Build" << true;
        QTest::newRow("ampersand elsewhere") << "&Build" << "Bu&ild" << true;
        QTest::newRow("unknown name") << "&Build" << "Tasks" << false;
    }

    void raiseByTitle()
    {
        QFETCH(QString, registered);
        QFETCH(QString, raised);
        QFETCH(bool, shown);
        auto window = makeWindow();
        TextLogWidget other;
        RecordingBuildLog build;
        window->addView(QStringLiteral("Debug"), &other, nullptr);
        window->addView(registered, &build, nullptr);
        QCOMPARE(window->stack()->currentWidget(), &other); // adding raises nothing
        window->raiseView(raised);
        QCOMPARE(window->stack()->currentWidget(), shown ? static_cast<QWidget *>(&build) : &other);
        QCOMPARE(window->viewCombo()->currentText(), shown ? QStringLiteral("Build") : QStringLiteral("Debug"));
        QCOMPARE(window->isCurrentView(QStringLiteral("&Build")), shown);
        QCOMPARE(window->view(QStringLiteral("&Build")), &build);
        QCOMPARE(window->view(QStringLiteral("Build")), registered == QLatin1String("Build") ? &build : nullptr);
    }

    // Two views of one title are raised in turn, the later one last.
    void twoViewsOfOneTitle()
    {
        auto window = makeWindow();
        TextLogWidget other;
        RecordingBuildLog first, second;
        window->addView(QStringLiteral("Debug"), &other, nullptr);
        window->addView(QStringLiteral("&Build"), &first, nullptr);
        window->addView(QStringLiteral("Build"), &second, nullptr);
        window->raiseView(QStringLiteral("Build"));
        QCOMPARE(window->stack()->currentWidget(), &second);
        QCOMPARE(window->viewCombo()->currentIndex(), 2);
        QCOMPARE(first.calls, QStringList{QStringLiteral("showView 0")});
        QCOMPARE(second.calls, QStringList{QStringLiteral("showView 0")});
    }

    // The page chooser and Expand All/Collapse All serve build logs only;
    // showing a build log applies the remembered page.
    void pageChooserFollowsTheView()
    {
        pageSetting()->setStringValue(QStringLiteral("Output"));
        auto window = makeWindow();
        QVERIFY(window->isReady());
        QCOMPARE(window->currentPage(), 1);
        QCOMPARE(window->pageCombo()->currentText(), QStringLiteral("Output"));
        TextLogWidget console;
        RecordingBuildLog build;
        window->addView(QStringLiteral("&Build"), &build, nullptr);
        window->addView(QStringLiteral("Debug"), &console, nullptr);
        window->raiseView(QStringLiteral("Debug"));
        QVERIFY(!window->pageCombo()->isEnabled());
        QVERIFY(!window->expandAllAction()->isEnabled());
        QVERIFY(!window->collapseAllAction()->isEnabled());
        QCOMPARE(enabledButtons(*window), QStringList());
        window->expandAll();
        window->clearAll();
        window->locateNext();
        QVERIFY(build.calls.isEmpty());
        window->raiseView(QStringLiteral("&Build"));
        QVERIFY(window->pageCombo()->isEnabled());
        QVERIFY(window->expandAllAction()->isEnabled());
        QVERIFY(window->collapseAllAction()->isEnabled());
        QCOMPARE(enabledButtons(*window), (QStringList{"Collapse All", "Expand All"}));
        QCOMPARE(build.calls, QStringList{QStringLiteral("showView 1")});
        // Choosing "Tasks" stores it; the window's commands reach the log.
        window->pageCombo()->setCurrentIndex(0);
        window->showView(0);
        QCOMPARE(pageSetting()->stringValue(), QStringLiteral("Tasks"));
        window->showOutputPage();
        QCOMPARE(pageSetting()->stringValue(), QStringLiteral("Output"));
        QCOMPARE(window->pageCombo()->currentIndex(), 1);
        window->expandAll();
        window->collapseAll();
        window->clearAll();
        window->locateNext();
        window->locatePrevious();
        window->firstError();
        QCOMPARE(build.calls, (QStringList{"showView 1", "showView 0", "showView 1", "expandAll", "collapseAll",
                                          "clearLog", "locateNext", "locatePrevious", "locateFirstError"}));
    }

    // A page text the chooser does not hold leaves its first page.
    void unknownRememberedPage()
    {
        pageSetting()->setStringValue(QStringLiteral("Neither"));
        auto window = makeWindow();
        QCOMPARE(window->currentPage(), 0);
    }

    // The "Options" entry shows the options of the shown view, and is hidden
    // for a view without any.
    void optionsEntry()
    {
        auto window = makeWindow();
        TextLogWidget plain, withOptions;
        PropertyAction first(pageSetting(), QStringLiteral("First"), QIcon(), QStringLiteral("First"), QKeySequence(),
                             nullptr, "first");
        PropertyAction second(pageSetting(), QStringLiteral("Second"), QIcon(), QStringLiteral("Second"),
                              QKeySequence(), nullptr, "second");
        {
            // The window keeps its own copy of the array.
            PropertyAction *options[] = {&first, &second, nullptr};
            window->addView(QStringLiteral("&Tools"), &withOptions, options);
        }
        window->addView(QStringLiteral("Plain"), &plain, nullptr);
        window->raiseView(QStringLiteral("Tools"));
        QVERIFY(window->optionsAction()->isVisible());
        QCOMPARE(window->optionsMenu()->actions(), (QList<QAction *>{&first, &second}));
        window->raiseView(QStringLiteral("Plain"));
        QVERIFY(!window->optionsAction()->isVisible());
        QVERIFY(window->optionsMenu()->actions().isEmpty());
    }

    // After removing a view the "Show:" items and the pages still match one
    // to one, and the shown item is the shown page.
    void removeView_data()
    {
        QTest::addColumn<QString>("raised");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("left");
        const QStringList all{"Build", "Debug", "Tools"};
        QTest::newRow("the shown view") << "Debug" << "Debug" << QStringList{"Build", "Tools"};
        QTest::newRow("a view before the shown one") << "Tools" << "&Build" << QStringList{"Debug", "Tools"};
        QTest::newRow("the last view, shown") << "Tools" << "Tools" << QStringList{"Build", "Debug"};
        QTest::newRow("by a name of its title") << "Build" << "&Debug" << QStringList{"Build", "Tools"};
        QTest::newRow("by the title of a name with an ampersand") << "Build" << "Build" << all;
        QTest::newRow("never registered") << "Debug" << "Tasks" << all;
    }

    void removeView()
    {
        QFETCH(QString, raised);
        QFETCH(QString, removed);
        QFETCH(QStringList, left);
        auto window = makeWindow();
        RecordingBuildLog build;
        TextLogWidget debug, tools;
        build.setObjectName(QStringLiteral("Build"));
        debug.setObjectName(QStringLiteral("Debug"));
        tools.setObjectName(QStringLiteral("Tools"));
        window->addView(QStringLiteral("&Build"), &build, nullptr);
        window->addView(QStringLiteral("Debug"), &debug, nullptr);
        window->addView(QStringLiteral("Tools"), &tools, nullptr);
        window->raiseView(raised);
        window->removeView(removed);
        QCOMPARE(comboItems(*window), left);
        QCOMPARE(pageNames(*window), left);
        QCOMPARE(window->viewCombo()->currentIndex(), window->stack()->currentIndex());
        QCOMPARE(window->viewTitles().size(), left.size());
        QCOMPARE(window->view(removed), nullptr);
        // Raising by title still finds each view left.
        for (const QString &title : left) {
            window->raiseView(title);
            QCOMPARE(window->stack()->currentWidget()->objectName(), title);
        }
    }

    // The main window finds the window among its later objects and calls it
    // by name, and uses it as its locate target.
    void namesTheMainWindowUses()
    {
        auto window = makeWindow();
        QObject *object = window.get();
        QCOMPARE(object->objectName(), QStringLiteral("OutputWindow"));
        QVERIFY(dynamic_cast<LocateInterface *>(object));
        RecordingBuildLog build;
        QObject notAWidget;
        QVERIFY(QMetaObject::invokeMethod(object, "addBuildLog", Qt::DirectConnection,
                                          Q_ARG(QObject *, &build), Q_ARG(QString, QStringLiteral("&Build"))));
        QVERIFY(QMetaObject::invokeMethod(object, "addBuildLog", Qt::DirectConnection,
                                          Q_ARG(QObject *, &notAWidget), Q_ARG(QString, QStringLiteral("Other"))));
        QCOMPARE(window->viewNames(), QStringList{QStringLiteral("&Build")});
        QVERIFY(QMetaObject::invokeMethod(object, "raiseView", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("&Build"))));
        QVERIFY(QMetaObject::invokeMethod(object, "firstError", Qt::DirectConnection));
        QCOMPARE(build.calls.last(), QStringLiteral("locateFirstError"));
        QCOMPARE(window->dockSite(QStringLiteral("Debug")), QStringLiteral("DockBottom"));
        QCOMPARE(window->windowTitle(), QStringLiteral("Output"));
        QVERIFY(window->clearAllAction());
        window->clearAllAction()->activate();
        QCOMPARE(build.calls.last(), QStringLiteral("clearLog"));
    }

private:
    std::unique_ptr<consoletest::EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestOutputWindow)
#include "tst_outputwindow.moc"
