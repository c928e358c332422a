/*
 * Feeds small XML definitions to GUIBuilder and checks the widgets that result, the lines it logs,
 * or both. Most tests create a Dictionary of named actions and widgets, load a definition text,
 * build one named definition into an empty target, and compare a textual description of that
 * target with the expected string. The table-driven tags() covers single elements per kind of
 * target, while the later slots check what a description can't show, such as ownership, shortcuts,
 * recursion and load failures. The log mask and the GUI host are shared by the whole process, so a
 * test that changes one depends on it being set back before the next test runs.
 */
#include "framework/guibuilder/guibuilder.h"

#include "icons/iconregistry.h"
#include "framework/guibuilder/dropdownaction.h"
#include "support/diagnosticlog.h"
#include "support/domreader.h"
#include "support/gui/guihost.h"
#include "tests/deepxml.h"
#include "tests/framework/guibuildertest.h"
#include "tests/guitest.h"
#include "tests/settings/diagnosticsfixture.h"
#include "widgets/menus/fluentribbon.h"
#include "widgets/actions/multiaction.h"
#include "widgets/actions/studioaction.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbar.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>

using guibuildertest::describe;

namespace {

// The messages of the builder as the log writes them.
QString error(const QString &text)
{
    // The prefix is part of each expected line, since the tests compare whole log lines:
    // error("bad tag name <bogus>") stands for "error: GUIBuilder::iterateAndPopulate(): bad tag
    // name <bogus>".
    return QStringLiteral("error: GUIBuilder::iterateAndPopulate(): ") + text;
}

QString warning(const QString &text)
{
    return QStringLiteral("warning: GUIBuilder::iterateAndPopulate(): ") + text;
}

// The definitions every row may name besides its own "T".
const QString otherDefinitions = QStringLiteral(
    "<definemenu name='Other' caption='Oth'><item name='Cmd2'/></definemenu>"
    "<definemenu name='Empty' caption='E'><item name='Nope'/></definemenu>");

// Wraps the body as the content of "T" and adds the shared definitions behind it. The body goes in
// unescaped, so it has to be well-formed XML itself. "Empty" refers to "Nope", which no Dictionary
// registers, so a menu built from it ends up without entries.
QString definition(const QString &body)
{
    return QStringLiteral("<gui><definemenu name='T'>") + body + QStringLiteral("</definemenu>") + otherDefinitions
         + QStringLiteral("</gui>");
}

// Named commands, menus and widgets of one test, registered while it lives.
struct Dictionary
{
    // Has to stay the first member: members are initialised in order of declaration, and the
    // actions below take its address as their parent. It is also destroyed last, taking the
    // actions with it after the menu and the holder are gone.
    QObject owner;
    // The definitions refer to an action by its last argument, here "Cmd1". It is the one action
    // here that is given an icon; the "strip: command without icon" row uses Cmd2 for the
    // contrast.
    StudioAction *one = new StudioAction(QStringLiteral("One"), *optionsIcon(), QStringLiteral("&One"),
                                         QKeySequence(QStringLiteral("Ctrl+1")), &owner, "Cmd1");
    StudioAction *two = new StudioAction(QStringLiteral("Two"), QStringLiteral("&Two"),
                                         QKeySequence(QStringLiteral("Ctrl+2")), &owner, "Cmd2");
    StudioAction *three = new StudioAction(QStringLiteral("Three"), QStringLiteral("T&hree"), QKeySequence(),
                                           &owner, "Cmd3");
    StudioAction *four = new StudioAction(QStringLiteral("Four"), QStringLiteral("&Four"), QKeySequence(), &owner,
                                          "Cmd4");
    // Stays owned by the Dictionary even when a build inserts it into a target, so a test must
    // declare its Dictionary before the target for the menu to outlive it.
    std::unique_ptr<StudioPopupMenu> registered = std::make_unique<StudioPopupMenu>(nullptr, "Registered");
    // Building moves the field into its target, with which it dies; the
    // holder deletes it otherwise.
    QWidget holder;
    QLineEdit *field = new QLineEdit(&holder);

    Dictionary()
    {
        // Widgets have to be registered by hand under the name the XML uses. The actions need no
        // such call; their constructor arguments are enough for the builder to find them.
        GUIBuilder::registerWidget(field, QStringLiteral("Field"));
        GUIBuilder::registerWidget(registered.get(), QStringLiteral("Registered"));
    }
};

} // namespace

// Qt Test calls init() before each test function and again for each data row. The tests keep their
// names, builder and targets in local variables, declared so that the target is destroyed before
// the Dictionary whose actions it shows.
class TestGuiBuilder : public QObject
{
    Q_OBJECT

    // Builds "T" of the definition into a new widget of the kind and
    // answers its description and the log lines.
    static std::unique_ptr<QWidget> makeTarget(const QString &kind)
    {
        // Hands back an empty widget without a parent; the caller builds into it and owns it.
        if (kind == QLatin1String("bar"))
            return std::make_unique<QMenuBar>();
        if (kind == QLatin1String("popup"))
            return std::make_unique<StudioPopupMenu>(nullptr, "Popup");
        // The object name "Tools" shows up in the message expected by the "toolbar: menu" row, so
        // the two have to change together.
        if (kind == QLatin1String("toolbar"))
            return std::make_unique<StudioToolBar>(nullptr, "Tools");
        if (kind == QLatin1String("strip"))
            return std::make_unique<WidgetStrip>();
        // Any other kind ends here, so a mistyped kind in a row yields a panel and not a failure
        // at this point.
        return std::make_unique<FluentPanel>(QStringLiteral("P"), nullptr);
    }

private Q_SLOTS:
    // Sets the mask anew each time because tags() and emptyMenuDeleted() leave it at 0. Without
    // this, the rows after the first would see no log lines and those expecting errors would fail.
    void init() { setLogMask(LogErrors | LogWarnings); }

    // In the "built" column " | " parts the entries, "-" is a separator, "[Sub: ...]" a submenu
    // with its caption and "<QLineEdit>" a widget named by its class. Braces enclose the contents
    // of strips, panels and the groups inside them. The "log" column lists the complete expected
    // output, so an empty list means that the build must stay silent.
    void tags_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("built");
        QTest::addColumn<QStringList>("log");
        // Tool bar descriptions end with the decoration. Rows in which nothing comes before it use
        // deco.mid(3), which cuts the three characters " | " and leaves "<ToolBarDecoration>".
        const QString deco = QStringLiteral(" | <ToolBarDecoration>");

        QTest::newRow("popup: command") << "popup" << "<item name='Cmd1'/>" << "&One" << QStringList();
        QTest::newRow("popup: separator") << "popup" << "<item name='Cmd1'/><separator/><item name='Cmd2'/>"
                                          << "&One | - | &Two" << QStringList();
        QTest::newRow("popup: title") << "popup" << "<title text='t'/>" << "-" << QStringList();
        QTest::newRow("popup: placeholder") << "popup" << "<placeholder caption='(none)'/>" << "(none)"
                                            << QStringList();
        QTest::newRow("popup: tip") << "popup" << "<tip text='Hint'/>" << "<TextIconLabel>" << QStringList();
        QTest::newRow("popup: strip") << "popup" << "<strip><item name='Cmd1'/></strip>"
                                      << "<strip{{button:One}}>" << QStringList();
        QTest::newRow("popup: menu from children") << "popup" << "<menu caption='Sub'><item name='Cmd2'/></menu>"
                                                   << "[Sub: &Two]" << QStringList();
        // Without children of its own, the element takes both entries and caption from the
        // definition of that name, hence "Oth" and not "Other".
        QTest::newRow("popup: menu from its definition") << "popup" << "<menu name='Other'/>" << "[Oth: &Two]"
                                                         << QStringList();
        // Here the name belongs to a registered menu, so that menu is filled with the children,
        // and the caption attribute "Reg" is what shows.
        QTest::newRow("popup: registered menu") << "popup"
                                                << "<menu name='Registered' caption='Reg'><item name='Cmd2'/></menu>"
                                                << "[Reg: &Two]" << QStringList();
        QTest::newRow("popup: widget") << "popup" << "<item name='Field'/>" << "<QLineEdit>" << QStringList();
        // The caption "Options" comes from the builder; the element carries no caption.
        QTest::newRow("popup: option") << "popup" << "<option><item name='Cmd2'/></option>"
                                       << "[Options: &Two]" << QStringList();
        // Name and key are joined by the character U+21E5. The expansion does not appear in the
        // entry's text.
        QTest::newRow("popup: template") << "popup" << "<template name='T'><key>k</key><expansion>x</expansion></template>"
                                         << QStringLiteral("T\u21E5k") << QStringList();
        // These elements are passed over without a log line, even though Cmd1 exists. The "bad
        // tag" row shows the contrast: an unknown tag such as <bogus> is reported.
        QTest::newRow("popup: x tag") << "popup" << "<xnote/><xmenu name='Cmd1'/>" << "" << QStringList();
        QTest::newRow("popup: unknown property") << "popup" << "<property key='No/Such'/>" << "" << QStringList();
        QTest::newRow("popup: split, stack, group") << "popup" << "<split/><stack/><group/>" << ""
                                                    << QStringList();
        QTest::newRow("popup: bad tag") << "popup" << "<bogus/>" << "" << QStringList{error("bad tag name <bogus>")};
        QTest::newRow("popup: stretch") << "popup" << "<stretch/>" << ""
                                        << QStringList{error("bad widget for stretch")};
        QTest::newRow("popup: space") << "popup" << "<space width='5'/>" << ""
                                      << QStringList{error("bad widget for space")};
        QTest::newRow("popup: unknown object") << "popup" << "<item name='Nope'/>" << ""
                                               << QStringList{error("object Nope isn't in the dictionary.")};
        // The missing name brings a warning, but the lookup still goes ahead with an empty name.
        // That explains the second line and the two spaces in "object  isn't".
        QTest::newRow("popup: item without name")
            << "popup" << "<item/>" << ""
            << QStringList{warning("object without attribute name."), error("object  isn't in the dictionary.")};
        // The error comes from building the inside of "Empty". The menu left without entries is
        // dropped, and the build carries on with the next element, so "&Two" is still there.
        QTest::newRow("popup: empty menu deleted") << "popup" << "<menu name='Empty'/><item name='Cmd2'/>" << "&Two"
                                                   << QStringList{error("object Nope isn't in the dictionary.")};
        QTest::newRow("popup: menu naming a widget")
            << "popup" << "<menu name='Field'/>" << "" << QStringList{error("Field used in <menu>, but isn't a menu.")};
        // This warning has no method prefix, so the line is spelled out in full and not made with
        // warning().
        QTest::newRow("popup: empty caption") << "popup" << "<menu><item name='Cmd2'/></menu>" << ""
                                              << QStringList{QStringLiteral("warning: Empty menu caption")};
        QTest::newRow("popup: dropdown") << "popup" << "<dropdown action='Cmd1' menu='Other'/>" << ""
                                         << QStringList{warning("dropdown not on toolbar or widget strip.")};

        // The command is expected in two places of the description: in front of "corner" and
        // within its braces. In the space row the front part is empty, which leaves the text
        // starting with a blank.
        QTest::newRow("bar: command") << "bar" << "<item name='Cmd1'/>" << "<button:One> corner{button:One}"
                                      << QStringList();
        QTest::newRow("bar: menu") << "bar" << "<menu caption='Sub'><item name='Cmd2'/></menu>" << "[Sub: &Two]"
                                   << QStringList();
        QTest::newRow("bar: separator") << "bar" << "<separator/>" << "<sep(disabled)> corner{sep(disabled)}" << QStringList();
        QTest::newRow("bar: space") << "bar" << "<space width='10'/>" << " corner{QLabel}" << QStringList();
        // The corner lists all three elements in document order, while the part in front of it
        // names just the button.
        QTest::newRow("bar: corner in order") << "bar" << "<item name='Cmd1'/><space width='5'/><item name='Field'/>"
                                              << "<button:One> corner{button:One QLabel QLineEdit}" << QStringList();
        QTest::newRow("bar: stretch") << "bar" << "<stretch/>" << "" << QStringList{error("bad widget for stretch")};

        QTest::newRow("toolbar: command") << "toolbar" << "<item name='Cmd1'/>" << "&One" + deco << QStringList();
        QTest::newRow("toolbar: separator") << "toolbar" << "<separator/>" << "-" + deco << QStringList();
        QTest::newRow("toolbar: widget") << "toolbar" << "<item name='Field'/>" << "<QLineEdit>" + deco
                                         << QStringList();
        // On a tool bar the caption "Drop" is given by menutext; the strip row further down gives
        // it by text.
        QTest::newRow("toolbar: dropdown") << "toolbar" << "<dropdown action='Cmd1' menu='Other' menutext='Drop'/>"
                                           << "Drop" + deco << QStringList();
        QTest::newRow("toolbar: dropdown without action")
            << "toolbar" << "<dropdown menu='Other'/>" << deco.mid(3) << QStringList{warning("dropdown without action name.")};
        QTest::newRow("toolbar: dropdown without menu")
            << "toolbar" << "<dropdown action='Cmd1'/>" << deco.mid(3) << QStringList{warning("dropdown without menu name.")};
        // "Field" is in the dictionary but is a line edit. One message serves both cases, a name
        // that is missing and a name of the wrong kind.
        QTest::newRow("toolbar: dropdown of no action")
            << "toolbar" << "<dropdown action='Field' menu='Other'/>" << deco.mid(3)
            << QStringList{error("dropdown action Field isn't an action or doesn't exist.")};
        QTest::newRow("toolbar: dropdown of no menu")
            << "toolbar" << "<dropdown action='Cmd1' menu='Field'/>" << deco.mid(3)
            << QStringList{error("dropdown menu Field isn't a menu.")};
        // The expected message includes the target's object name and ends with a blank, which has
        // to be kept because lines are compared exactly.
        QTest::newRow("toolbar: menu") << "toolbar" << "<menu caption='Sub'><item name='Cmd2'/></menu>" << deco.mid(3)
                                       << QStringList{error("adding a menu to widget 'Tools' which isn't a popup menu "
                                                            "nor menu bar ")};

        // The outer braces are the strip and the inner ones a group within it, so an empty strip
        // reads "strip{{}}". The split row shows two groups side by side: {button:One}
        // {button:Two}.
        QTest::newRow("strip: command") << "strip" << "<item name='Cmd1'/>" << "strip{{button:One}}" << QStringList();
        QTest::newRow("strip: command without icon") << "strip" << "<item name='Cmd2'/>" << "strip{{button:Two}}"
                                                     << QStringList();
        QTest::newRow("strip: space 100") << "strip" << "<space width='100'/>" << "strip{{space:100}}"
                                          << QStringList();
        // A width of 100 is accepted in the row above, while 0, 101, a non-number and a missing
        // width add nothing. Unlike a space in a popup, they leave no line in the log.
        QTest::newRow("strip: space out of range")
            << "strip" << "<space width='0'/><space width='101'/><space width='x'/><space/>" << "strip{{}}"
            << QStringList();
        QTest::newRow("strip: stretch") << "strip" << "<stretch/>" << "strip{{stretch:100}}" << QStringList();
        QTest::newRow("strip: split") << "strip" << "<item name='Cmd1'/><split/><item name='Cmd2'/>"
                                      << "strip{{button:One} {button:Two}}" << QStringList();
        QTest::newRow("strip: separator") << "strip" << "<separator/>" << "strip{{sep(disabled)}}" << QStringList();
        // The stretch factor of 3 does not show in the description, so this row settles the
        // placing of the widget and not its stretch.
        QTest::newRow("strip: widget") << "strip" << "<item name='Field' stretch='3'/>" << "strip{{QLineEdit}}"
                                       << QStringList();
        QTest::newRow("strip: dropdown") << "strip" << "<dropdown action='Cmd1' menu='Other' text='Drop'/>"
                                         << "strip{{button:Drop}}" << QStringList();
        // The same element that makes a submenu in a popup makes a button with the same caption in
        // a strip.
        QTest::newRow("strip: option") << "strip" << "<option><item name='Cmd2'/></option>"
                                       << "strip{{button:Options}}" << QStringList();
        QTest::newRow("strip: title, tip, placeholder") << "strip" << "<title/><tip text='t'/><placeholder/>"
                                                        << "strip{{}}" << QStringList();

        QTest::newRow("panel: command") << "panel" << "<item name='Cmd1'/>" << "panel:P{{button:One}}"
                                        << QStringList();
        // A separator opens a group nested in the current one, so what follows lands one level
        // deeper: {button:One {button:Two}}. A stack, two rows down, gives a sibling group
        // instead: {button:One} {button:Two}.
        QTest::newRow("panel: separator starts a row")
            << "panel" << "<item name='Cmd1'/><separator/><item name='Cmd2'/>"
            << "panel:P{{button:One {button:Two}}}" << QStringList();
        // With nothing in front of it the separator still opens its nested group, which accounts
        // for the third pair of braces.
        QTest::newRow("panel: separator first") << "panel" << "<separator/><item name='Cmd1'/>"
                                                << "panel:P{{{button:One}}}" << QStringList();
        QTest::newRow("panel: stack") << "panel" << "<item name='Cmd1'/><stack><item name='Cmd2'/></stack>"
                                      << "panel:P{{button:One} {button:Two}}" << QStringList();
        QTest::newRow("panel: stack and group")
            << "panel" << "<stack><group><item name='Cmd1'/><item name='Cmd2'/></group></stack>"
            << "panel:P{{{button:One button:Two}}}" << QStringList();
        QTest::newRow("panel: widget") << "panel" << "<item name='Field'/>" << "panel:P{}"
                                       << QStringList{error("adding a widget to an object which isn't a popup menu, "
                                                            "menu bar, nor toolbar.")};
    }

    // Every tag into every kind of widget it names, with the whole result
    // and every line logged.
    void tags()
    {
        QFETCH(QString, kind);
        QFETCH(QString, body);
        QFETCH(QString, built);
        QFETCH(QStringList, log);
        // Declared before both targets, so these are destroyed first. A target that has taken the
        // field deletes it, and the holder then has nothing left to delete.
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(builder, definition(body)));
        std::unique_ptr<QWidget> target = makeTarget(kind);
        bool found = false;
        // The result is carried out through a variable because QVERIFY returns from the function
        // it stands in, which inside the lambda would leave just the lambda. The result tells that
        // "T" was found; it is true even for rows whose contents are all rejected.
        const QStringList lines = loggedLines([&] { found = builder.build(target.get(), QStringLiteral("T")); });
        QVERIFY(found);
        // Has to come before the second build, which moves the one field out of this target and
        // into the other.
        QCOMPARE(describe(target.get()), built);
        QCOMPARE(lines, log);
        // With the mask bits off the same build logs nothing.
        std::unique_ptr<QWidget> quiet = makeTarget(kind);
        const QStringList silent = loggedLines([&] {
            // The mask remains 0 after this test; init() sets it again for the next row.
            setLogMask(0);
            builder.build(quiet.get(), QStringLiteral("T"));
        });
        QCOMPARE(silent, QStringList());
    }

    // A menu that ends up without entries is deleted, not only left out.
    void emptyMenuDeleted()
    {
        // Covers both ways to an empty menu: one filled from a definition and one filled from its
        // own children, each holding just the unknown "Nope".
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, definition(QStringLiteral("<menu name='Empty'/><menu caption='None'><item name='Nope'/></menu>"))));
        StudioPopupMenu menu;
        setLogMask(0);
        builder.build(&menu, QStringLiteral("T"));
        QVERIFY(menu.actions().isEmpty());
        // A menu merely left out of the actions would still be found here as a child. So would one
        // waiting for deleteLater(), since the test does not return to the event loop in between.
        QVERIFY(menu.findChildren<QMenu *>().isEmpty());
    }

    // Panels go to the ribbon of the current host and not into the target being built. The same
    // definition is built twice, before and after this test sets a host, and the menu bar stays
    // empty both times.
    void ribbonPanels()
    {
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, definition(QStringLiteral("<panel caption='Build'><item name='Cmd1'/></panel>"))));
        QMenuBar bar;
        builder.build(&bar, QStringLiteral("T"));
        QCOMPARE(describe(&bar), QString());
        FluentRibbon ribbon;
        guibuildertest::RibbonHost host(&ribbon);
        setGuiHost(&host);
        builder.build(&bar, QStringLiteral("T"));
        // Reset before the first comparison that follows: a failing QCOMPARE returns at once and
        // would leave the global pointer on a local host that no longer exists.
        setGuiHost(nullptr);
        const QList<FluentPanel *> panels = ribbon.findChildren<FluentPanel *>();
        QCOMPARE(panels.size(), 1);
        QCOMPARE(describe(panels.first()), QStringLiteral("panel:Build{{button:One}}"));
        QCOMPARE(describe(&bar), QString());
    }

    // Three names, the third starred: one multi-command over the three that
    // shows the third while none is enabled.
    void multiCommand()
    {
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(builder, definition(QStringLiteral("<item name='Cmd2,Cmd3,*Cmd4'/>"))));
        // All three are disabled before the build so that the star decides which text shows; an
        // enabled member would take precedence, as the end of the test demonstrates.
        names.two->setEnabled(false);
        names.three->setEnabled(false);
        names.four->setEnabled(false);
        StudioPopupMenu menu;
        builder.build(&menu, QStringLiteral("T"));
        QCOMPARE(menu.actions().size(), 1);
        auto *multi = qobject_cast<MultiAction *>(menu.actions().first());
        QVERIFY(multi);
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the QCOMPARE macro.
        QCOMPARE(multi->members(), (QList<StudioAction *>{names.two, names.three, names.four}));
        QCOMPARE(multi->preferredAction(), names.four);
        QCOMPARE(multi->text(), QStringLiteral("&Four"));
        // The starred Cmd4 is still disabled, so the enabled Cmd3 takes over the text, without
        // another build.
        names.three->setEnabled(true);
        QCOMPARE(multi->text(), QStringLiteral("T&hree"));
    }

    // A starred name that is not found leaves no preferred member.
    void multiCommandWithUnknownMember()
    {
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(builder, definition(QStringLiteral("<item name='Cmd2,*Nope'/>"))));
        StudioPopupMenu menu;
        // A name within a list is reported as "studio action Nope", whereas a single unknown item
        // is reported as "object Nope".
        const QStringList lines = loggedLines([&] { builder.build(&menu, QStringLiteral("T")); });
        QCOMPARE(lines, QStringList{error("studio action Nope isn't in the dictionary.")});
        // value(0) gives null for an empty list, so a build that adds nothing fails at the QVERIFY
        // below instead of reading past the end. One found member is still wrapped in a
        // multi-command.
        auto *multi = qobject_cast<MultiAction *>(menu.actions().value(0));
        QVERIFY(multi);
        QCOMPARE(multi->members(), QList<StudioAction *>{names.two});
        QVERIFY(!multi->preferredAction());
    }

    void attributesByCase_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("stretched");
        QTest::newRow("yes") << "<item name='Field' stretchable='yes'/>" << true;
        QTest::newRow("true") << "<item name='Field' stretchable='true'/>" << true;
        QTest::newRow("Yes") << "<item name='Field' stretchable='Yes'/>" << false;
        QTest::newRow("absent") << "<item name='Field'/>" << false;
    }

    // Only "true" and "yes" exactly make a tool bar widget stretch.
    void attributesByCase()
    {
        QFETCH(QString, body);
        QFETCH(bool, stretched);
        Dictionary names;
        // A QLineEdit expands horizontally by default. Starting from Fixed makes an Expanding
        // policy the builder's doing; without this line the "Yes" and "absent" rows would fail.
        names.field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(builder, definition(body)));
        StudioToolBar bar(nullptr, "Tools");
        builder.build(&bar, QStringLiteral("T"));
        QCOMPARE(names.field->parentWidget(), &bar);
        QCOMPARE(names.field->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding, stretched);
    }

    // "label" in any case makes a labelled button; its menu takes the item's
    // children and hides their keys without changing them.
    void labelledButton()
    {
        // The label is written as "YES" on purpose: this attribute ignores case, unlike
        // stretchable in attributesByCase().
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, definition(QStringLiteral("<item name='Cmd1' label='YES'><item name='Cmd2'/></item>"))));
        WidgetStrip strip;
        builder.build(&strip, QStringLiteral("T"));
        auto *button = strip.findChild<StudioToolButton *>();
        QVERIFY(button);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        auto *menu = qobject_cast<StudioPopupMenu *>(button->menu());
        QVERIFY(menu);
        // With this mode a click on the button triggers its own action, and the arrow beside it
        // opens the menu.
        QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
        QCOMPARE(menu->actions(), QList<QAction *>{names.two});
        QVERIFY(!menu->keepShortcuts());
        // Emitted by hand, so the handler that hides the key texts runs without the menu appearing
        // on screen.
        Q_EMIT menu->aboutToShow();
        QVERIFY(menu->shortcutTextsHidden());
        // The actions are shared with other menus and bars, so hiding must stay a matter of this
        // menu's display. Clearing the shortcut itself would disable the key elsewhere.
        QCOMPARE(names.two->shortcut(), QKeySequence(QStringLiteral("Ctrl+2")));
        QCOMPARE(names.one->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    }

    // A name given twice: the first definition in document order serves.
    void firstDefinitionWins()
    {
        // The winner is a definemenu nested inside <x>, so neither the depth nor the kind of the
        // element counts, just its place in the document.
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, QStringLiteral("<gui><x><definemenu name='Twice'><item name='Cmd1'/></definemenu></x>"
                                    "<definetoolbar name='Twice'><item name='Cmd2'/></definetoolbar>"
                                    "<definetoolbar name='Bar' caption='Bar'/></gui>")));
        StudioToolBar bar(nullptr, "Tools");
        QVERIFY(builder.build(&bar, QStringLiteral("Twice")));
        QCOMPARE(describe(&bar), QStringLiteral("&One | <ToolBarDecoration>"));
        // The names come from the definetoolbar elements, so "Twice" is listed although the
        // definition that serves under this name is a definemenu.
        QCOMPARE(builder.toolBarNames(), (QStringList{QStringLiteral("Twice"), QStringLiteral("Bar")}));
        // A name without a definition is answered with false.
        QVERIFY(!builder.populate(&bar, QStringLiteral("Missing")));
    }

    // The definition's caption and perspectives reach the tool bar.
    void toolBarDefinition()
    {
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, QStringLiteral("<gui><definetoolbar name='Bar' caption='Edit' perspectives='Debug,,Code'>"
                                    "<item name='Cmd1'/></definetoolbar></gui>")));
        StudioToolBar bar(nullptr, "Tools");
        QVERIFY(builder.build(&bar, QStringLiteral("Bar")));
        // The title comes from the definition's caption; neither the definition's name "Bar" nor
        // the object name "Tools" is used for it.
        QCOMPARE(bar.windowTitle(), QStringLiteral("Edit"));
        auto *end = qobject_cast<ToolBarDecoration *>(bar.findChild<ToolBarDecoration *>());
        QVERIFY(end);
        // Equal minimum and maximum fix the decoration's width.
        QCOMPARE(end->minimumWidth(), 3);
        QCOMPARE(end->maximumWidth(), 3);
    }

    // A registered menu gets the element's children before it is inserted
    // under the caption, or under its own title without one.
    void registeredMenu()
    {
        Dictionary names;
        // Gives the menu a title to fall back on, as the element in this test has no caption. The
        // "popup: registered menu" row covers the case with one.
        names.registered->setWindowTitle(QStringLiteral("Own"));
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, definition(QStringLiteral("<menu name='Registered'><item name='Cmd2'/></menu>"))));
        QMenuBar bar;
        builder.build(&bar, QStringLiteral("T"));
        QCOMPARE(describe(&bar), QStringLiteral("[Own: &Two]"));
        // The very object that was registered hangs in the bar, not a copy made from it.
        QCOMPARE(bar.actions().first()->menu(), names.registered.get());
    }

    // Paths through a real build into a menu bar.
    void menuPathFromBuild()
    {
        // "Main" opens FileTestMenu by name, which in turn holds the action. The parser turns
        // "&amp;File" into "&File", and the path shows it without the mnemonic mark.
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, QStringLiteral("<gui><messagescheme name='E'><item name='FileOpenTest'><text>Open</text>"
                                    "<menu>Open...</menu></item></messagescheme>"
                                    "<definemenu name='Main'><menu name='FileTestMenu'/></definemenu>"
                                    "<definemenu name='FileTestMenu' caption='&amp;File'><item name='FileOpenTest'/>"
                                    "</definemenu></gui>")));
        StudioAction open(nullptr, "FileOpenTest");
        QMenuBar bar;
        builder.build(&bar, QStringLiteral("Main"));
        QCOMPARE(GUIBuilder::menuPath(&open), QStringLiteral("File > Open"));
        // A popup build records nothing.
        StudioAction other(nullptr, "FileOpenTest");
        StudioPopupMenu menu;
        builder.build(&menu, QStringLiteral("FileTestMenu"));
        // This action has the same name as the one above, whose path is known. The empty answer
        // therefore shows that a path belongs to the action object and is not found by name alone.
        QCOMPARE(GUIBuilder::menuPath(&other), QString());
    }

    // The rows close the circle in three ways: directly, by way of a second definition, and
    // through the menu of a dropdown inside a strip. In the second, A opens B, B adds Cmd2 and
    // then meets A, which is still being built.
    void recursiveDefinitions_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("name");
        QTest::newRow("itself") << "<gui><definemenu name='A' caption='A'><menu name='A'/></definemenu></gui>"
                                << "A";
        QTest::newRow("through another")
            << "<gui><definemenu name='A' caption='A'><menu name='B'/></definemenu>"
               "<definemenu name='B' caption='B'><item name='Cmd2'/><menu name='A'/></definemenu></gui>"
            << "A";
        QTest::newRow("dropdown") << "<gui><definemenu name='A' caption='A'><item name='Cmd2'/>"
                                     "<strip><dropdown action='Cmd1' menu='A'/></strip></definemenu></gui>"
                                  << "A";
    }

    // A definition that contains itself ends with one error line.
    void recursiveDefinitions()
    {
        QFETCH(QString, document);
        QFETCH(QString, name);
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(builder, document));
        StudioPopupMenu menu;
        const QStringList recursion = loggedLines([&] { builder.build(&menu, name); });
        // Compares the whole list, so the menu cut short by the recursion must not cause further
        // lines, and the error must not be repeated on the way back out.
        QCOMPARE(recursion, QStringList{error(QStringLiteral("recursive definition <") + name + u'>')});
    }

    // Definitions that name each other twice over stop at the build budget
    // instead of multiplying without end.
    void exponentialDefinitions()
    {
        // No definition contains itself, so the recursion check does not apply. Each level opens
        // the next one twice: M1 is entered 2 times, M2 4 times and M29 2^29 times, over a billion
        // menus in all without a limit.
        Dictionary names;
        QString text = QStringLiteral("<gui>");
        for (int level = 0; level < 30; ++level)
            text += QStringLiteral("<definemenu name='M%1' caption='M'><menu name='M%2'/><menu name='M%2'/>"
                                   "<item name='Cmd2'/></definemenu>")
                        .arg(level)
                        .arg(level + 1);
        text += QStringLiteral("</gui>");
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(builder, text));
        // Set far below what the definitions would need, so the build stops early and the test
        // stays quick.
        builder.setBuildLimit(2000);
        StudioPopupMenu menu;
        const QStringList lines = loggedLines([&] { builder.build(&menu, QStringLiteral("M0")); });
        // Counts this one message instead of comparing the whole list, so other lines may appear.
        // The message itself must come once, not again for each menu still open when the limit is
        // reached.
        QCOMPARE(lines.count(error(QStringLiteral("definition too large, building stopped"))), 1);
    }

    // A definition that cannot be read says so with the file and, for a
    // parse failure, the line: one nested far past the limit is refused at
    // its first element too deep, quickly; no text is kept.
    void unreadableDefinitions_data()
    {
        QTest::addColumn<QString>("text"); // null: no file
        QTest::addColumn<QString>("error"); // after "<file>: "; empty: the missing file's text
        const QString deep = QString::fromLatin1(
            deepXml("<gui>\n<messagescheme name='English'>\n", "</messagescheme></gui>\n", 100000, "item"));
        // The items from line 3: level 257 on line 257.
        QTest::newRow("100,000 deep") << deep << xmlNestingMessage() + QStringLiteral(" line: 257 column: ");
        QTest::newRow("not well-formed") << QStringLiteral("<gui>\n<definemenu></gui>")
                                         << QStringLiteral("Opening and ending tag mismatch. line: 2 column: ");
        QTest::newRow("missing") << QString() << QString();
    }
    void unreadableDefinitions()
    {
        QFETCH(QString, text);
        // Within this function the name hides the helper error() from the top of the file.
        QFETCH(QString, error);
        QTemporaryDir directory;
        const QString path = directory.filePath(QStringLiteral("studio.xml"));
        // Null and empty differ here: null leaves the file out altogether, while an empty text
        // would create an empty file.
        if (!text.isNull()) {
            // Being local to this block, the file is closed at its end, so the content is written
            // out before the builder opens the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        GUIBuilder builder;
        QString reported;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!builder.loadDefinition(path, &reported));
        // A generous bound, meant to catch a parser that works through all 100,000 levels slowly
        // instead of stopping at the first one too deep.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        const QString expected =
            error.isEmpty() ? QStringLiteral("Cannot open %1 for reading").arg(path) : path + QStringLiteral(": ") + error;
        QVERIFY2(reported.startsWith(expected), qPrintable(reported));
        // In the deep document the failure comes after <messagescheme> has been opened, so this
        // also rules out texts left over from a partly read file.
        QVERIFY(builder.texts().isEmpty());
    }

    // Building a menu named "FileVCSMenu" makes it available through a static function, so other
    // code can reach it without the builder or the bar.
    void sourceControlMenu()
    {
        Dictionary names;
        GUIBuilder builder;
        QVERIFY(guibuildertest::loadDefinitionText(
            builder, QStringLiteral("<gui><definemenu name='Main'><menu name='FileVCSMenu'/></definemenu>"
                                    "<definemenu name='FileVCSMenu' caption='VCS'><item name='Cmd2'/>"
                                    "</definemenu></gui>")));
        QMenuBar bar;
        builder.build(&bar, QStringLiteral("Main"));
        // Checked for null first, since the last line calls a method on the pointer.
        QVERIFY(GUIBuilder::sourceControlFileMenu());
        QCOMPARE(GUIBuilder::sourceControlFileMenu(), bar.actions().first()->menu());
        QCOMPARE(GUIBuilder::sourceControlFileMenu()->objectName(), QStringLiteral("FileVCSMenu"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the output of moc has to be included after it, as
// the next line does.
TESSARY_GUI_TEST_MAIN(TestGuiBuilder)
#include "tst_guibuilder.moc"
