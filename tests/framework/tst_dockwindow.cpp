/*
 * Tests a single dock window outside of any window group: its title and name, the stored setting
 * that shows or hides its toolbar, its four command actions and the mark in front of a dock site.
 * Before each test, init builds a temporary settings folder, a main window and a GUI host, and
 * registers the host and the string table globally; cleanup withdraws them again. The tests then
 * create a small subclass with a fixed site, act on it through commands, the setting or direct
 * calls, and compare widget state, the object name registry or the settings store.
 */
#include "framework/docking/studiodockwindow.h"

#include "framework/guibuilder/objectnames.h"
#include "framework/docking/widgetstrip.h"
#include "project/propertyclass.h"
#include "project/stringprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "support/settings.h"
#include "tests/guitest.h"
#include "tests/project/tablestrings.h"
#include "widgets/actions/studioaction.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace {

class TestDock : public StudioDockWindow
{
public:
    // The tests later look the window up by this name with objectForName, and its commands carry
    // it after a verb, as in "ShowCommandWindow".
    TestDock(const QString &title, const char *name, const QString &site = QStringLiteral("DockRight"),
             const QIcon &icon = QIcon())
        : StudioDockWindow(title, icon, name, nullptr, name), m_site(site)
    {
    }
    // Gives the same site whatever the argument, so the "Edit" passed in dockSiteMarks has no
    // influence on the result.
    QString dockSite(const QString &) const override { return m_site; }

private:
    // Kept with its leading mark; splitting "^DockLeft" into a mark and a name is left to the base
    // class.
    QString m_site;
};

// Painted in memory, so no image file is needed. QPixmap requires a running application object,
// which is why this is a function and not a static constant.
QIcon redIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

class TestDockWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;
    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<WindowOnlyGuiHost> m_host;
    // Lives as long as the test object. Cleanup withdraws the pointer but does not empty the
    // table, so a text set by one test is still there for the next.
    TableStrings m_strings;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. The new folder keeps a
    // toolbar setting written by one row from reaching another.
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
        m_mainWindow = std::make_unique<QWidget>();
        // The host works with a plain pointer to the main window, so the window is created first
        // and destroyed after it.
        m_host = std::make_unique<WindowOnlyGuiHost>(m_mainWindow.get());
        setGuiHost(m_host.get());
        StringProvider::setInstance(&m_strings);
    }

    // The global pointers are cleared before the objects behind them are destroyed. The rest goes
    // in the reverse order of init, with the folder last because the settings are stored beneath
    // it.
    void cleanup()
    {
        StringProvider::setInstance(nullptr);
        setGuiHost(nullptr);
        m_host.reset();
        m_mainWindow.reset();
        m_settings.reset();
        m_directory.reset();
    }

    void titleAndSetting_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mnemonic") << "&Contents" << "Contents";
        QTest::newRow("plain") << "Output" << "Output";
        // All three ampersands vanish while the spaces around the pair stay, hence the two spaces.
        // The doubled mark does not leave a literal ampersand behind.
        QTest::newRow("two marks") << "&Find && Replace" << "Find  Replace";
    }

    // The stripped title, not the object name, forms the setting's key: "&Contents" gives
    // "Environment/Contents/Dock Toolbar".
    void titleAndSetting()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        TestDock window(title, "SettingWindow");
        QCOMPARE(window.windowTitle(), shown);
        QCOMPARE(window.name(), QStringLiteral("SettingWindow"));
        // The setting reads true further down, yet there is no strip: it is made by the first call
        // of toolBar().
        QVERIFY(!window.hasToolBar());

        const PropertyClass *definition = window.toolBarSetting()->propertyClass();
        QCOMPARE(definition->name(), QStringLiteral("Environment/") + shown + QStringLiteral("/Dock Toolbar"));
        QCOMPARE(definition->type(), int(PropertyClass::Boolean));
        QCOMPARE(definition->page(), QStringLiteral("(Internal)"));
        // The definition keeps the group without its " Options".
        QCOMPARE(definition->group(), shown);
        QCOMPARE(definition->shortDescription(), QStringLiteral("Show Toolbar"));
        QCOMPARE(definition->description(),
                 QStringLiteral("Show or hide the ") + shown + QStringLiteral(" toolbar in the dock window"));
        QCOMPARE(definition->defaultValue(), QStringLiteral("Yes"));
        // Nothing has been stored in the new folder, so this value comes from the default "Yes".
        QVERIFY(window.toolBarSetting()->booleanValue());
        // Internal: listed on no options page.
        QCOMPARE(m_settings->propertyValue(definition->name()), nullptr);
    }

    void commands()
    {
        // The key is the show command's object name followed by ".text"; the entry becomes that
        // command's icon text.
        m_strings.set(QStringLiteral("ShowCommandWindow.text"), QStringLiteral("Command Window"));
        const QIcon icon = redIcon();
        TestDock window(QStringLiteral("Commands"), "CommandWindow", QStringLiteral("DockRight"), icon);
        // Focus and show both name the toggle command as their shift action; hide and toggle have
        // none.
        const struct {
            StudioAction *command;
            const char *name;
            bool checkable;
            StudioAction *shift;
        } expected[] = {
            {window.focusCommand(), "FocusCommandWindow", false, window.toggleCommand()},
            {window.showCommand(), "ShowCommandWindow", false, window.toggleCommand()},
            {window.hideCommand(), "HideCommandWindow", false, nullptr},
            {window.toggleCommand(), "ToggleCommandWindow", true, nullptr},
        };
        for (const auto &row : expected) {
            QVERIFY(row.command);
            QCOMPARE(row.command->objectName(), QString::fromLatin1(row.name));
            QCOMPARE(row.command->parent(), m_mainWindow.get());
            QCOMPARE(row.command->isCheckable(), row.checkable);
            QCOMPARE(row.command->shiftAction(), row.shift);
            // QIcon has no equality operator. Copies of an icon share its cache key, so equal keys
            // mean the same icon.
            QCOMPARE(row.command->icon().cacheKey(), icon.cacheKey());
            QCOMPARE(objectForName(QString::fromLatin1(row.name)), row.command);
        }
        QCOMPARE(window.showCommand()->iconText(), QStringLiteral("Command Window"));
        QCOMPARE(window.windowIcon().cacheKey(), icon.cacheKey());
        QCOMPARE(objectForName(QStringLiteral("CommandWindow")), &window);
    }

    void commandsDriveTheWindow()
    {
        TestDock window(QStringLiteral("Driven"), "DrivenWindow");
        window.resize(100, 100);
        window.showCommand()->activate();
        QVERIFY(window.isVisible());
        window.hideCommand()->activate();
        QVERIFY(window.isHidden());
        window.toggleCommand()->setOn(true);
        QVERIFY(window.isVisible());
        window.toggleCommand()->setOn(false);
        QVERIFY(window.isHidden());

        // Keyboard focus exists only in the active window, so the test waits for activation before
        // it gives focus to the label.
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *label = new QLabel(QStringLiteral("contents"), &window);
        label->setFocusPolicy(Qt::StrongFocus);
        window.boxLayout()->addWidget(label);
        // A child created after its parent was shown starts hidden, and a hidden widget does not
        // take focus until it appears.
        label->show();
        label->setFocus();
        QCOMPARE(QApplication::focusWidget(), label);
        // Focus has to move from the child to the window itself, even though the window already
        // contains the focus widget.
        window.focusCommand()->activate();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&window));
    }

    // The commands belong to the main window and outlive the window; once
    // the window is gone they reach nothing.
    void commandsOutliveTheWindow()
    {
        auto window = std::make_unique<TestDock>(QStringLiteral("Gone"), "GoneWindow");
        // A QPointer turns null when its object is deleted, so the check after the reset proves
        // that the actions survived.
        QPointer<StudioAction> show = window->showCommand();
        QPointer<StudioAction> hide = window->hideCommand();
        QPointer<StudioAction> focus = window->focusCommand();
        QPointer<StudioAction> toggle = window->toggleCommand();
        window.reset();
        QVERIFY(show && hide && focus && toggle);
        QCOMPARE(objectForName(QStringLiteral("GoneWindow")), nullptr);
        // No check follows these calls: the test passes if none of them touches the destroyed
        // window.
        show->activate();
        hide->activate();
        focus->activate();
        toggle->setOn(true);
        toggle->setOn(false);
        // Takes QAction's own route, which flips a checkable action and emits its signals, in
        // addition to the setOn calls above.
        toggle->QAction::trigger();
    }

    // Without a main window the window keeps its commands itself.
    void commandsWithoutMainWindow()
    {
        // Has to come before the window is built, because the commands get their parent from the
        // host present at that time.
        setGuiHost(nullptr);
        auto window = std::make_unique<TestDock>(QStringLiteral("Alone"), "AloneWindow");
        QCOMPARE(window->showCommand()->parent(), window.get());
        QPointer<StudioAction> show = window->showCommand();
        window.reset();
        QVERIFY(!show);
    }

    void toolBarCreatedOnce()
    {
        TestDock window(QStringLiteral("Strip"), "StripWindow");
        auto *contents = new QLabel(QStringLiteral("contents"), &window);
        window.boxLayout()->addWidget(contents);
        // The first call creates the strip and puts it behind the contents already in the layout;
        // the second call below returns the same pointer.
        WidgetStrip *strip = window.toolBar();
        QVERIFY(strip);
        QVERIFY(window.hasToolBar());
        QCOMPARE(window.toolBar(), strip);
        QCOMPARE(strip->objectName(), QStringLiteral("DockToolbar"));
        QCOMPARE(strip->parentWidget(), &window);
        QCOMPARE(window.boxLayout()->count(), 2);
        QCOMPARE(window.boxLayout()->indexOf(strip), 1);
        QCOMPARE(window.boxLayout()->itemAt(1)->alignment(), Qt::AlignTop);
        QCOMPARE(strip->outerLayout()->contentsMargins(), QMargins(2, 2, 2, 2));
        QCOMPARE(window.boxLayout()->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(window.boxLayout()->spacing(), 0);
        // The window itself is never shown, so isVisible() would be false here. isHidden() tells
        // whether the strip was itself left hidden.
        QVERIFY(!strip->isHidden());
    }

    void toolBarFollowsTheSetting()
    {
        TestDock window(QStringLiteral("Follow"), "FollowWindow");
        // Before the strip exists the setting changes nothing.
        window.hideToolbar();
        QVERIFY(!window.hasToolBar());
        QVERIFY(!window.toolBarSetting()->booleanValue());
        // The boolean is stored as the text "No", in the same store 1 that the second value object
        // uses below.
        QCOMPARE(m_settings->settingsStore(1)->value(QStringLiteral("Environment/Follow/Dock Toolbar")),
                 QStringLiteral("No"));

        // Created while the setting is off, so the strip starts hidden.
        WidgetStrip *strip = window.toolBar();
        QVERIFY(strip->isHidden());
        window.showToolbar();
        QVERIFY(!strip->isHidden());
        window.hideToolbar();
        QVERIFY(strip->isHidden());

        // A change made elsewhere, through another value of the same key.
        PropertyClass definition(*window.toolBarSetting()->propertyClass());
        // Works on a copy of the definition, so the window can recognise the change only by its
        // key, not by the object.
        EnvironmentPropertyValue elsewhere(&definition, 1);
        elsewhere.setValue(true);
        QVERIFY(!strip->isHidden());
        elsewhere.setValue(false);
        QVERIFY(strip->isHidden());

        // Other keys change nothing.
        window.settingChanged(QStringLiteral("Environment/Other/Dock Toolbar"));
        QVERIFY(strip->isHidden());
    }

    void dockSiteMarks_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mark");
        QTest::newRow("star") << "*DockRightTop" << "DockRightTop" << 1;
        QTest::newRow("caret") << "^DockLeft" << "DockLeft" << 2;
        QTest::newRow("plain") << "DockBottom" << "DockBottom" << 0;
        QTest::newRow("empty") << "" << "" << 0;
    }

    // Name and mark come from the same string: "*DockRightTop" gives the name "DockRightTop" and
    // mark 1.
    void dockSiteMarks()
    {
        QFETCH(QString, site);
        QFETCH(QString, name);
        QFETCH(int, mark);
        TestDock window(QStringLiteral("Site"), "SiteWindow", site);
        QCOMPARE(window.dockSiteName(QStringLiteral("Edit")), name);
        QCOMPARE(window.dockSiteMark(QStringLiteral("Edit")), mark);
    }
};

// The moc file is included below because a class with Q_OBJECT is defined in this source file and
// not in a header.
TESSARY_GUI_TEST_MAIN(TestDockWindow)
#include "tst_dockwindow.moc"
