// Favourite properties in the Project window's context menu: which values
// are listed and where, the entry texts, editing a value from its entry,
// and menus that leave nothing behind.

#include "tests/guitest.h"
#include "tests/projectexplorer/contextmenufixture.h"

#include "project/projectpropertyvalue.h"
#include "projectexplorer/window/propertyeditordelegate.h"

using namespace contextmenutest;
using namespace projecttreetest;
using namespace projectwindowtest;

namespace {

// The key is the name a value is stored under and the favourites list refers to; the title is what
// a menu entry shows. Keeping them different, as in "note" and "Note", reveals any mix-up of the
// two.
std::unique_ptr<PropertyClass> titled(const char *key, const char *title)
{
    return std::make_unique<PropertyClass>(QString::fromLatin1(key), PropertyClass::String, QStringLiteral("General"),
                                           QStringLiteral("Test"), QString::fromLatin1(title),
                                           QStringLiteral("A test property."), QString(), 0);
}

// A solution S with project App holding folder Src (main.c) and dynamic
// folder Gen (gen.c); "note" is a favourite. Its configurations: Debug
// inherits Release and Base. The properties group sits at the top.
struct FavoritesFixture {
    // The project system's table only points at them: they outlive it.
    std::unique_ptr<PropertyClass> note = titled("note", "Note");
    // Never put on the favourites list, so that tests can check that its values are left out.
    std::unique_ptr<PropertyClass> other = titled("other", "Other");
    std::unique_ptr<PropertyClass> common = titled("common_only", "Fixed");
    // A plain pointer to the settings owned by the test class. The destructor still uses it, so
    // the settings must outlive the fixture.
    EnvironmentFixture *environment;
    FileTypeRegistry fileTypes;
    // Members are destroyed in reverse order, so the window and the project system go before the
    // three property classes above. Moving this member in front of them would reverse that.
    WindowFixture f;
    ProjectElement *project = nullptr;
    ProjectElement *src = nullptr;
    ProjectElement *gen = nullptr;
    ProjectElement *genFile = nullptr;

    explicit FavoritesFixture(EnvironmentFixture *settings) : environment(settings), f(settings)
    {
        addMenuCommands(f.host);
        // Makes this property one that cannot be set per configuration; configurations() relies on
        // it.
        common->setConfigurable(false);
        for (PropertyClass *definition : {note.get(), other.get(), common.get()})
            f.tree.system.addPropertyClass(definition);
        // These settings are shared between tests, so the constructor writes all the ones it
        // needs. A test that wants other values has to set them after creating the fixture, or
        // they are overwritten here.
        environment->setting(QStringLiteral("Context Menu Properties Position"))->setPropertyValue("Yes");
        environment->setFlag(QStringLiteral("Context Menu Show Favorites"), true);
        environment->setFlag(QStringLiteral("Context Menu Common Folder"), false);
        environment->setList(QStringLiteral("Favorite Properties"), {QStringLiteral("note"), QStringLiteral("common_only")});
        f.make();
        project = f.tree.add(f.tree.solution, QStringLiteral("project"), QStringLiteral("App"));
        src = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("Src"));
        f.tree.add(src, QStringLiteral("file"))->setFileName(QStringLiteral("/w/src/main.c"));
        gen = f.tree.add(project, QStringLiteral("folder"), QStringLiteral("Gen"));
        // The path is what makes Gen a dynamic folder; Src has none and stays a plain one.
        gen->setAttribute(QStringLiteral("path"), QStringLiteral("/w/gen"));
        genFile = f.tree.add(gen, QStringLiteral("file"));
        genFile->setFileName(QStringLiteral("/w/gen/gen.c"));
        for (const char *name : {"Debug", "Release", "Base"})
            f.tree.configuration(f.tree.solution, QString::fromLatin1(name));
        f.tree.inherit(QStringLiteral("Debug"), QStringLiteral("Release;Base"));
    }
    // Takes the favourites out of the shared settings again, so that they do not reach a later
    // user of the same environment.
    ~FavoritesFixture() { environment->setList(QStringLiteral("Favorite Properties"), {}); }
    void set(ProjectElement *element, const char *configuration, const PropertyClass *definition, const QString &value)
    {
        f.tree.set(element, QString::fromLatin1(configuration), definition->name(), value);
    }
    ProjectWindow *window() const { return f.window.get(); }
    void build()
    {
        f.build();
        window()->listView()->expandAll();
    }
    // The entries between the properties group's command and the next separator.
    QStringList favoritesOf(ProjectElement *element) const
    {
        const QStringList menu = menuOf(window(), window()->itemOf(element));
        // Without the command indexOf() gives -1, so the range starts at 0, the top of the menu.
        // With the command at 0 and a separator at 2, from is 1 and one entry is returned; a
        // separator directly after the command gives an empty list.
        const qsizetype from = menu.indexOf(QStringLiteral("ViewProperties")) + 1;
        const qsizetype to = menu.indexOf(QStringLiteral("-"), from);
        return menu.mid(from, to - from);
    }
};

// Searches depth first: an action's own text is compared before its submenu is entered, and the
// first match wins. Null means that the text occurs nowhere, so callers check the result before
// using it.
QAction *findEntry(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu())
            if (QAction *inner = findEntry(action->menu(), text))
                return inner;
    }
    return nullptr;
}

} // namespace

class TestFavorites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_environment = std::make_unique<EnvironmentFixture>(); }
    // The runner is static and outlives the test that set it, while its lambda refers to that
    // test's local variables. Qt Test calls cleanup() after a failed test too, so no later test
    // can run into it.
    void cleanup() { PropertyEditorDelegate::setEditorRunner(nullptr); }

    // Braces in an expected entry stand for a submenu: "Common{Note: common text}" is a Common
    // submenu with one entry. The Common folder setting must have no effect while favourites are
    // not shown.
    void placement_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("commonFolder");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("not shown") << false << false << QStringList();
        QTest::newRow("not shown, Common folder") << false << true << QStringList();
        QTest::newRow("in the menu") << true << false << QStringList{"Note: common text"};
        QTest::newRow("in a Common submenu") << true << true << QStringList{"Common{Note: common text}"};
    }

    // A favourite set only in "Common", and a value that is no favourite.
    void placement()
    {
        QFETCH(bool, show);
        QFETCH(bool, commonFolder);
        QFETCH(QStringList, entries);
        FavoritesFixture x(m_environment.get());
        x.set(x.project, "Common", x.note.get(), QStringLiteral("common text"));
        x.set(x.project, "Common", x.other.get(), QStringLiteral("not listed"));
        m_environment->setFlag(QStringLiteral("Context Menu Show Favorites"), show);
        m_environment->setFlag(QStringLiteral("Context Menu Common Folder"), commonFolder);
        x.build();
        QCOMPARE(x.favoritesOf(x.project), entries);
    }

    void configurations_data()
    {
        QTest::addColumn<bool>("commonFolder");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("Common in the menu") << false << QStringList{"Fixed: fixed", "Base{Note: base text}"};
        QTest::newRow("Common submenu") << true
                                        << QStringList{"Common{Fixed: fixed}", "Base{Note: base text}"};
    }

    // Release holds no favourite: no submenu; a value that cannot be set per
    // configuration shows under Common only.
    void configurations()
    {
        QFETCH(bool, commonFolder);
        QFETCH(QStringList, entries);
        FavoritesFixture x(m_environment.get());
        m_environment->setFlag(QStringLiteral("Context Menu Common Folder"), commonFolder);
        // Base is the deeper case: Debug and Release have no favourite to show, yet Base still
        // gets its submenu. "Fixed" is stored in both Common and Base, and must be listed once,
        // under Common.
        x.set(x.project, "Release", x.other.get(), QStringLiteral("no favourite"));
        x.set(x.project, "Base", x.note.get(), QStringLiteral("base text"));
        x.set(x.project, "Common", x.common.get(), QStringLiteral("fixed"));
        x.set(x.project, "Base", x.common.get(), QStringLiteral("fixed"));
        x.build();
        QCOMPARE(x.favoritesOf(x.project), entries);
    }

    // The limit is 42 characters for title and value together. With 36 characters of value the
    // text is 6 + 36 = 42 and stays whole. With 37 it is 43, so the first 40 characters (6 + 34)
    // are kept and "..." follows. Only a shortened entry has a tip, which holds the full value.
    void entryText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        // "Note: " is 6 characters.
        const QString value36(36, QLatin1Char('v'));
        const QString value37(37, QLatin1Char('v'));
        QTest::newRow("42 characters") << value36 << QStringLiteral("Note: ") + value36 << QString();
        QTest::newRow("43 characters") << value37 << QStringLiteral("Note: ") + QString(34, QLatin1Char('v')) + "..."
                                       << value37;
        QTest::newRow("short") << "x" << "Note: x" << QString();
    }

    void entryText()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        // The text is checked twice, first from the function that builds it and then in a real
        // menu, so that a failure shows which of the two is at fault.
        QCOMPARE(favoriteEntryText(QStringLiteral("Note"), value).text, text);
        FavoritesFixture x(m_environment.get());
        x.set(x.project, "Common", x.note.get(), value);
        x.build();
        ProjectWindowContextMenu menus(*x.window());
        const std::unique_ptr<StudioPopupMenu> menu = menus.menuFor(x.window()->itemOf(x.project), 0);
        QAction *entry = findEntry(menu.get(), text);
        QVERIFY(entry);
        QCOMPARE(MenuItemTip::tipFor(entry), tip);
    }

    // The entry shows the value as its row does: an integer's special value
    // for 0.
    void entryShowsTheRowsText()
    {
        FavoritesFixture x(m_environment.get());
        auto stack = std::make_unique<PropertyClass>(QStringLiteral("stack"), PropertyClass::Integer,
                                                     QStringLiteral("General"), QStringLiteral("Test"),
                                                     QStringLiteral("Stack"), QStringLiteral("A test property."),
                                                     QString(), 0);
        stack->setSpecialValue(QStringLiteral("Default"));
        x.f.tree.system.addPropertyClass(stack.get());
        m_environment->setList(QStringLiteral("Favorite Properties"), {QStringLiteral("stack")});
        // The stored value is "0", but the entry must read "Default". An entry built from the raw
        // attribute would show "Stack: 0".
        x.set(x.project, "Common", stack.get(), QStringLiteral("0"));
        x.build();
        QCOMPARE(x.favoritesOf(x.project), QStringList{QStringLiteral("Stack: Default")});
    }

    // Dynamic folders and their files list no favourites; plain ones and
    // the properties node of their row do.
    void dynamicFoldersListNone()
    {
        FavoritesFixture x(m_environment.get());
        // All three elements get the same value, so a difference between their menus can come only
        // from the kind of folder.
        for (ProjectElement *element : {x.src, x.gen, x.genFile})
            x.set(element, "Common", x.note.get(), QStringLiteral("n"));
        x.build();
        QCOMPARE(x.favoritesOf(x.src), QStringList{"Note: n"});
        QCOMPARE(x.favoritesOf(x.gen), QStringList());
        QCOMPARE(x.favoritesOf(x.genFile), QStringList());
        // The node is made by hand below the row of Src, which owns it as its parent. It has no
        // element, so the favourites must be found through that row.
        auto *node = new ProjectItem(x.window()->itemOf(x.src), nullptr, QStringLiteral("Folder Properties"),
                                     ProjectItem::PropertiesNode);
        QCOMPARE(menuOf(x.window(), node), QStringList{"Note: n"});
    }

    // In both rows the editor hands back "edited"; only the accepted one may store it.
    void choosingAnEntryEditsTheValue_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("accepted") << true << "edited";
        QTest::newRow("rejected") << false << "old";
    }

    void choosingAnEntryEditsTheValue()
    {
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        FavoritesFixture x(m_environment.get());
        x.set(x.project, "Base", x.note.get(), QStringLiteral("old"));
        x.build();
        QStringList edited;
        // Stands in for the editor dialog, which would wait for a user. It notes the property and
        // the value it was given, then fills in the text and the answer through its reference
        // parameters.
        PropertyEditorDelegate::setEditorRunner([&](PropertyValue *value, QString &text, bool &ok) {
            edited.append(value->propertyClass()->name() + QLatin1Char('=') + value->propertyValue());
            text = QStringLiteral("edited");
            ok = accepted;
        });
        ProjectWindowContextMenu menus(*x.window());
        const std::unique_ptr<StudioPopupMenu> menu = menus.menuFor(x.window()->itemOf(x.project), 0);
        QAction *entry = findEntry(menu.get(), QStringLiteral("Note: old"));
        QVERIFY(entry);
        entry->trigger();
        // Exactly one edit, begun with the stored value; an entry wired up twice would give two.
        QCOMPARE(edited, QStringList{"note=old"});
        // The value must land in Base, the configuration whose submenu holds the entry, not in
        // Common.
        QCOMPARE(x.project->configuration(QStringLiteral("Base"))->attribute(QStringLiteral("note")), stored);
    }

    // Each right click makes entries and their delegates; closing the menu
    // takes them all away.
    void menusLeaveNothingBehind()
    {
        FavoritesFixture x(m_environment.get());
        x.set(x.project, "Common", x.note.get(), QStringLiteral("c"));
        x.set(x.project, "Base", x.note.get(), QStringLiteral("b"));
        x.build();
        ProjectWindow *window = x.window();
        window->resize(400, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ProjectItem *row = window->itemOf(x.project);
        // One menu is opened before counting, so that objects made once at first use and then kept
        // are already included in the count.
        QVERIFY(!rightClick(window, row).isEmpty());
        const qsizetype before = window->findChildren<QObject *>().size();
        // A hundred rounds make even a single leftover object per menu plain to see. value(1)
        // gives an empty string for a menu that is too short, so the comparison fails without
        // reading past the end.
        for (int i = 0; i < 100; ++i)
            QCOMPARE(rightClick(window, row).value(1), QStringLiteral("ViewProperties"));
        QCOMPARE(window->findChildren<QObject *>().size(), before);
        QCOMPARE(window->findChildren<PropertyEditorDelegate *>().size(), 0);
    }

private:
    std::unique_ptr<EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestFavorites)
#include "tst_favorites.moc"
