/*
 * Builds menus and a toolbar strip with GUIBuilder and checks two kinds of entry: those tied to an
 * environment setting and those that insert a code template. For settings, control runs both ways:
 * moving a slider writes the value, and environmentSettingChanged brings the widgets back to what
 * is stored. For templates, definition text is loaded, built into a menu and triggered, and the
 * expansion travels through the GUI host to the active editor. The host is a global pointer, so
 * tests install a local one just around the trigger and clear it again. Fresh environment settings
 * in a temporary directory surround each test.
 */
#include "framework/guibuilder/guibuilder.h"

#include "framework/documents/codeeditinterface.h"
#include "framework/guibuilder/menutitle.h"
#include "framework/docking/widgetstrip.h"
#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"
#include "tests/framework/guibuildertest.h"
#include "tests/guitest.h"
#include "widgets/menus/qtxmenuitems.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QSlider>
#include <QWidgetAction>

#include <memory>

namespace {

const QString internalPage = QStringLiteral("(Internal)");

// Owns a setting's definition together with its value. The value is built from a raw pointer to
// the definition, so the definition is declared first: it is then constructed first and destroyed
// last. Moving a Setting keeps that pointer good, since the definition stays at its place on the
// heap.
struct Setting
{
    std::unique_ptr<PropertyClass> definition;
    std::unique_ptr<EnvironmentPropertyValue> value;

    // The value takes definition.get(), not made, which is already empty once the first
    // initialiser has moved from it.
    explicit Setting(std::unique_ptr<PropertyClass> made)
        : definition(std::move(made)), value(std::make_unique<EnvironmentPropertyValue>(definition.get(), 1))
    {
    }
};

// Starts as false, so a fresh menu entry is expected to be unchecked.
Setting booleanSetting()
{
    return Setting(std::make_unique<PropertyClass>(QStringLiteral("Test/Wrap Lines"), internalPage,
                                                   QStringLiteral("Test"), QStringLiteral("Wrap Lines"),
                                                   QStringLiteral("Wrap long lines"), false, 0));
}

// Allows 1 to 16 and starts at 4, the number the slider's title is first expected to show.
Setting rangeSetting()
{
    return Setting(std::make_unique<PropertyClass>(QStringLiteral("Test/Threads"), PropertyClass::IntegerRange, 1,
                                                   16, internalPage, QStringLiteral("Test"),
                                                   QStringLiteral("Threads"), QStringLiteral("Building threads"), 4,
                                                   QString(), QString(), 0));
}

// An editor that records what it is asked to insert.
class RecordingEditor : public CodeEditInterface
{
public:
    int kind() const override { return 0; }
    void insertTemplateExpansion(const QString &text) override { inserted.append(text); }
    QStringList inserted;
};

// Answers with whatever editor the test has set, null standing for no active editor, and notes the
// mode of each request.
class EditorHost : public WindowOnlyGuiHost
{
public:
    CodeEditInterface *activeCodeEditor(int mode) const override
    {
        modes.append(mode);
        return editor;
    }
    CodeEditInterface *editor = nullptr;
    // Mutable because activeCodeEditor() is const but still has to record its calls.
    mutable QList<int> modes;
};

// Gives the widget shown by a menu entry, or null if the entry is missing, is a plain action or
// holds a widget of another class. Callers can therefore verify the result without checking the
// entry first.
template <typename T>
T *widgetOf(QAction *action)
{
    auto *shown = qobject_cast<QWidgetAction *>(action);
    return shown ? qobject_cast<T *>(shown->defaultWidget()) : nullptr;
}

} // namespace

class TestMenuTemplates : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<EnvironmentSettings> m_settings;

private Q_SLOTS:
    // Qt Test calls this before every test function and every data row, so no stored setting
    // carries over from one to the next.
    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<EnvironmentSettings>(false, m_directory->filePath(QStringLiteral("shared")),
                                                           m_directory->filePath(QStringLiteral("version")),
                                                           QStringList{QStringLiteral("UTF-8")});
    }

    void cleanup()
    {
        // The settings were given paths inside the directory, so they go before it is deleted.
        m_settings.reset();
        m_directory.reset();
    }

    // A setting changed elsewhere reaches its entry once the builder hears
    // of the change; other keys leave it alone.
    void booleanEntryFollowsSetting()
    {
        Setting setting = booleanSetting();
        GUIBuilder builder;
        StudioPopupMenu menu;
        builder.addSettingToMenu(&menu, setting.value.get(), QString());
        // value(0) gives null for an empty menu, where first() would assert; the next line turns
        // that into a test failure.
        QAction *entry = menu.actions().value(0);
        QVERIFY(entry && !entry->isChecked());
        setting.value->setValue(true);
        // Puts the entry out of step with the setting, which is now true. If the notice for the
        // other key refreshed it by mistake, the check mark would come back and show it.
        entry->setChecked(false);
        builder.environmentSettingChanged(QStringLiteral("Test/Other"));
        QVERIFY(!entry->isChecked());
        builder.environmentSettingChanged(QStringLiteral("Test/Wrap Lines"));
        QVERIFY(entry->isChecked());
        setting.value->setValue(false);
        builder.environmentSettingChanged(QStringLiteral("Test/Wrap Lines"));
        QVERIFY(!entry->isChecked());
    }

    // The entries of a destroyed menu are never touched again.
    void destroyedMenuSkipped()
    {
        Setting setting = booleanSetting();
        GUIBuilder builder;
        auto menu = std::make_unique<StudioPopupMenu>();
        builder.addSettingToMenu(menu.get(), setting.value.get(), QString());
        StudioPopupMenu other;
        builder.addSettingToMenu(&other, setting.value.get(), QString());
        // Destroys the first menu while the builder has entries for both. The notice below must
        // pass over the dead entry and still reach the one in the second menu.
        menu.reset();
        setting.value->setValue(true);
        builder.environmentSettingChanged(QStringLiteral("Test/Wrap Lines"));
        QVERIFY(other.actions().value(0)->isChecked());
    }

    // Moving the slider stores the value and shows it in the title; any
    // change notice brings every slider back to its setting.
    void sliderValue()
    {
        Setting setting = rangeSetting();
        GUIBuilder builder;
        StudioPopupMenu menu;
        builder.addSettingToMenu(&menu, setting.value.get(), QStringLiteral("Threads"));
        // With a caption given, a range setting makes two entries: the title first, then the strip
        // with the slider.
        auto *title = widgetOf<MenuTitle>(menu.actions().value(0));
        auto *strip = widgetOf<StudioSlider>(menu.actions().value(1));
        QVERIFY(title && strip);
        QCOMPARE(title->valueText(), QStringLiteral("4"));
        strip->slider()->setValue(7);
        QCOMPARE(setting.value->intValue(), 7);
        QCOMPARE(title->valueText(), QStringLiteral("7"));
        // Writing the setting directly does not move the slider, which stays at 7 until the
        // builder is told of a change.
        setting.value->setValue(3);
        QCOMPARE(strip->slider()->value(), 7);
        // The key is not that of the setting; sliders are refreshed on any notice, unlike the
        // boolean entries above.
        builder.environmentSettingChanged(QStringLiteral("Any/Key"));
        QCOMPARE(strip->slider()->value(), 3);
        QCOMPARE(title->valueText(), QStringLiteral("3"));
        // Moving the slider back also raises its value change, and the stored 3 has to survive
        // that.
        QCOMPARE(setting.value->intValue(), 3);
        // A null slider must be ignored; reaching the end of the test is the check.
        builder.applySliderValue(nullptr, 5);
    }

    void templateEntries_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("inserted");
        // The spaces around the key are trimmed, and U+21E5 separates name and key in the entry's
        // text.
        QTest::newRow("name and key") << "<template name='For loop'><key> for </key><expansion>for (;;)</expansion></template>"
                                      << QStringLiteral("For loop\u21E5for") << "for (;;)";
        // XML turns &amp; into a single ampersand, which is doubled in the text because a menu
        // would otherwise read it as a mnemonic marker. "A & B" thus becomes "A && B".
        QTest::newRow("ampersand doubled") << "<template name='A &amp; B'><expansion>a</expansion></template>"
                                           << "A && B" << "a";
        // The XML holds a backslash and an n, not a line feed. The inserted text gets a real line
        // feed and keeps the bar, while the name made from it shows a space and an ellipsis in
        // their places.
        QTest::newRow("name from the expansion")
            << "<template><expansion>x = 1;\\n|</expansion></template>" << QStringLiteral("x = 1; \u2026")
            << "x = 1;\n|";
        // Of two keys "a" and "b  c" the second is used, with its double space reduced to one; of
        // two expansions, "2" is used.
        QTest::newRow("last child wins") << "<template name='t'><key>a</key><key>b  c</key><expansion>1</expansion>"
                                            "<expansion>2</expansion></template>"
                                         << QStringLiteral("t\u21E5b c") << "2";
        // Choosing such an entry still calls the editor once, with an empty text.
        QTest::newRow("no expansion") << "<template name='none'/>" << "none" << "";
    }

    // The entry's text, and what choosing it hands to the active editor.
    void templateEntries()
    {
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(QString, inserted);
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, QStringLiteral("<gui><definemenu name='T'>") + element + QStringLiteral("</definemenu></gui>")));
        StudioPopupMenu menu;
        builder.build(&menu, QStringLiteral("T"));
        QCOMPARE(menu.actions().size(), 1);
        QAction *entry = menu.actions().first();
        QCOMPARE(entry->text(), text);
        RecordingEditor editor;
        EditorHost host;
        host.editor = &editor;
        setGuiHost(&host);
        entry->trigger();
        // Cleared before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the global host pointing at a destroyed local.
        setGuiHost(nullptr);
        QCOMPARE(editor.inserted, QStringList{inserted});
        // One trigger asks for the active editor exactly once, with mode 1.
        QCOMPARE(host.modes, QList<int>{1});
        QCOMPARE(builder.templateExpansion(QTx::menuItemId(entry)), inserted);
    }

    // Without an active editor choosing does nothing; unknown entries are
    // ignored.
    void noEditor()
    {
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, QStringLiteral("<gui><definemenu name='T'><template name='t'><expansion>x</expansion>"
                                    "</template></definemenu></gui>")));
        StudioPopupMenu menu;
        builder.build(&menu, QStringLiteral("T"));
        EditorHost host;
        setGuiHost(&host);
        // The host's editor is still null here, so the trigger has nowhere to insert.
        menu.actions().first()->trigger();
        RecordingEditor editor;
        // An editor is available from here on, so only the unknown id can keep the next call from
        // inserting something.
        host.editor = &editor;
        builder.templateSelected(-123456);
        setGuiHost(nullptr);
        QVERIFY(editor.inserted.isEmpty());
    }

    // Every template of the definitions built, whatever they were built
    // into, with real line feeds.
    void templateList()
    {
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, QStringLiteral("<gui><definemenu name='M'><template name='one'><key>o</key>"
                                    "<expansion>1\\n2</expansion></template></definemenu>"
                                    "<definetoolbar name='S'><template><expansion>s|</expansion></template>"
                                    "</definetoolbar></gui>")));
        StudioPopupMenu menu;
        builder.build(&menu, QStringLiteral("M"));
        WidgetStrip strip;
        builder.build(&strip, QStringLiteral("S"));
        // Listed in the order built, each as key, name and expansion. The second template has
        // neither key nor name, so its name is derived from "s|".
        QCOMPARE(builder.codeTemplates(),
                 (QList<CodeEditTemplate>{{QStringLiteral("o"), QStringLiteral("one"), QStringLiteral("1\n2")},
                                          {QString(), QStringLiteral("s\u2026"), QStringLiteral("s|")}}));
        // The toolbar's template is in the list above but puts no described item into the strip.
        QCOMPARE(guibuildertest::describe(&strip), QStringLiteral("strip{{}}"));
    }
};

TESSARY_GUI_TEST_MAIN(TestMenuTemplates)
#include "tst_menutemplates.moc"
