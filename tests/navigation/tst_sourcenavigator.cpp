// The source navigator over the fake C and C++ server: typing into its
// search field asks in the scope of its setting, the badge counts the
// symbols, Return asks again, the commands follow the current row, a
// setting change asks again, and its commands and dock sites are as named.

#include "icons/iconregistry.h"
#include "navigation/symbols/sourcenavigatorwindow.h"
#include "navigation/symbols/symboltreeitems.h"
#include "navigation/symbols/symboltreewidget.h"
#include "tests/guitest.h"
#include "tests/navigation/navigationtest.h"
#include "support/gui/widgethelpers.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/matchcountbadge.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QTreeWidgetItemIterator>
#include <QtMath>

using navigationtest::Session;

namespace {

// Builds a symbol answer with names numbered from 0. Even numbers get kind 13, a variable in the
// protocol, and odd ones kind 12, a function, so two or more symbols fill two groups: symbols(3,
// "s") gives the variables s0 and s2 and the function s1. The location has no range, which is why
// opening such a symbol is expected at 0 0.
QString symbols(int count, const QString &prefix)
{
    QStringList list;
    for (int n = 0; n < count; ++n)
        list.append(QStringLiteral(R"({"name":"%1%2","kind":%3,"location":{"uri":"file:///w/a.c"}})")
                        .arg(prefix)
                        .arg(n)
                        .arg(n % 2 ? 12 : 13));
    return QLatin1Char('[') + list.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Fixture that owns a shown navigator window. Tests type into field(), take the id of the request
// from tree() and answer it through the session.
struct Navigator
{
    explicit Navigator(Session &session, const QString &scope = QStringLiteral("Workspace"), bool grouped = true)
    {
        // Both settings are written before the window is built, so that it starts with them and a
        // value changed by an earlier test has no effect.
        editortest::setSetting("Windows/Source Navigator/Scope", scope);
        editortest::setSetting("Windows/Source Navigator/Group Symbols", grouped ? QStringLiteral("Yes")
                                                                               : QStringLiteral("No"));
        window = std::make_unique<SourceNavigatorWindow>(QStringLiteral("Source Navigator"), QIcon(),
                                                         "SourceNavigatorWindow");
        window->resize(400, 400);
        // Shown and given a size, because the mouse clicks further down need rows that are laid
        // out.
        window->show();
        // Nothing of the session is used here. The parameter makes sure that one exists first, so
        // a navigator declared after it is also destroyed before it.
        Q_UNUSED(session);
    }
    StudioLineEdit *field() const { return window->searchBox()->lineEdit(); }
    SymbolTreeWidget *tree() const { return window->tree(); }
    std::unique_ptr<SourceNavigatorWindow> window;
};

} // namespace

// Except for the tests of commands, search box and dock sites, which need no server, each test
// starts its session before typing, since the changes of the text are what sends the requests.
class TestSourceNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The scope decides the protocol method: symbols of one document or of the whole workspace.
    void typingSendsTheRequestOfTheScope_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("method");
        QTest::newRow("document") << "Document" << "textDocument/documentSymbol";
        QTest::newRow("workspace") << "Workspace" << "workspace/symbol";
    }
    void typingSendsTheRequestOfTheScope()
    {
        QFETCH(QString, scope);
        QFETCH(QString, method);
        Session session;
        QVERIFY(session.start());
        // A document search needs a document to ask about. The editor is opened for both data
        // rows, so the scope is the only difference between them.
        QVERIFY(session.openEditor(QStringLiteral("main.c"), QStringLiteral("int x;\n")));
        Navigator navigator(session, scope);
        // The setting is a word, while the tree keeps a number: 1 for Document, 0 for Workspace.
        QCOMPARE(navigator.tree()->scope(), scope == QLatin1String("Document") ? 1 : 0);
        // Two keys must send two requests at once, for "a" and for "ab"; they are neither delayed
        // nor merged. No answer is given, so both stay pending and can be counted.
        QTest::keyClicks(navigator.field(), QStringLiteral("ab"));
        // One request per change of the words.
        QCOMPARE(session.pending(method).size(), 2);
        // The tree waits for the newest request; the id of the earlier one is given up.
        QCOMPARE(navigator.tree()->pendingRequest(), session.pending(method).last()->id());
        // Return asks again with the same text.
        QTest::keyClick(navigator.field(), Qt::Key_Return);
        QCOMPARE(session.pending(method).size(), 3);
        QCOMPARE(navigator.tree()->pendingRequest(), session.pending(method).last()->id());
    }

    // The badge: the count of symbols, "No match" in its fill, none once
    // the text is deleted.
    void badge()
    {
        Session session;
        QVERIFY(session.start());
        Navigator navigator(session);
        QTest::keyClicks(navigator.field(), QStringLiteral("s"));
        // The id is read from the tree after typing, as each change of the text replaces it.
        session.reply(navigator.tree()->pendingRequest(), symbols(12, QStringLiteral("s")));
        QCOMPARE(navigator.field()->badgeText(), QStringLiteral("12 symbols"));
        // The text is now "sx" and a new request is out. An empty array is a valid answer and
        // gives "No match" instead of a count of 0.
        QTest::keyClicks(navigator.field(), QStringLiteral("x"));
        session.reply(navigator.tree()->pendingRequest(), QStringLiteral("[]"));
        QCOMPARE(navigator.field()->badgeText(), QStringLiteral("No match"));
        QCOMPARE(navigator.field()->badgeGradient().fill(), noMatchBadgeFill);
        QCOMPARE(navigator.field()->badgeHoverGradient().fill(), noMatchBadgeFill);
        // Two keys for the two letters of "sx". No answer is sent in between, so the badge has to
        // vanish because the text is empty, not because of a reply.
        QTest::keyClick(navigator.field(), Qt::Key_Backspace);
        QTest::keyClick(navigator.field(), Qt::Key_Backspace);
        QCOMPARE(navigator.field()->text(), QString());
        QCOMPARE(navigator.field()->badgeText(), QString());
        QCOMPARE(navigator.tree()->topLevelItemCount(), 0);
        // Escape clears the field.
        QTest::keyClicks(navigator.field(), QStringLiteral("q"));
        QTest::keyClick(navigator.field(), Qt::Key_Escape);
        QCOMPARE(navigator.field()->text(), QString());
    }

    // The three symbol commands are enabled exactly on a symbol row; an
    // answer with another id changes nothing.
    void commandsFollowTheCurrentRow()
    {
        Session session;
        QVERIFY(session.start());
        Navigator navigator(session);
        SourceNavigatorWindow &window = *navigator.window;
        // Refresh is left out of the list: it needs no symbol and is enabled even with an empty
        // tree.
        const QList<StudioAction *> commands{window.goToDefinitionAction(), window.goToDeclarationAction(),
                                             window.findReferencesAction()};
        for (StudioAction *command : commands)
            QVERIFY(!command->isEnabled());
        QVERIFY(window.refreshAction()->isEnabled());
        QTest::keyClicks(navigator.field(), QStringLiteral("s"));
        const int id = navigator.tree()->pendingRequest();
        session.reply(id, symbols(3, QStringLiteral("s")));
        SymbolTreeWidget *tree = navigator.tree();
        // s0 and s2 share the group of variables and s1 has its own, hence two groups for three
        // symbols.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QTreeWidgetItem *group = tree->topLevelItem(0);
        QCOMPARE(group->text(0), QStringLiteral("Variables"));
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the tree. It is valid only for a row on view, so the group has to be expanded by itself
        // after an answer.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(group->child(0)).center());
        QCOMPARE(tree->currentItem(), group->child(0));
        for (StudioAction *command : commands)
            QVERIFY(command->isEnabled());
        // A group row is selectable too but stands for no symbol, so the commands must go off
        // again.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(group).center());
        QCOMPARE(tree->currentItem(), group);
        for (StudioAction *command : commands)
            QVERIFY(!command->isEnabled());
        // Go To Definition of a workspace symbol opens its file.
        tree->setCurrentItem(group->child(0));
        window.goToDefinitionAction()->activate();
        // The position is 0 0 because the answer carried no range. The list holds exactly this one
        // call, so the two clicks before it opened nothing.
        QCOMPARE(session.navigation.calls, QStringList{QStringLiteral("open 0 0 file:///w/a.c")});
    }

    // A settings change asks again at once: the Scope turns a document
    // search into a workspace search with the same query.
    void settingChangesAskAgain()
    {
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.openEditor(QStringLiteral("main.c"), QStringLiteral("int x;\n")));
        // Starts with the opposite of both values set later, so that each setSetting() below is a
        // real change.
        Navigator navigator(session, QStringLiteral("Document"), false);
        QTest::keyClicks(navigator.field(), QStringLiteral("get"));
        // The three letters went out as document requests, so the count of workspace requests
        // starts from zero.
        QCOMPARE(session.pending(QStringLiteral("workspace/symbol")).size(), 0);
        editortest::setSetting("Windows/Source Navigator/Scope", QStringLiteral("Workspace"));
        // The open window follows the setting; it does not have to be built again.
        QCOMPARE(navigator.tree()->scope(), 0);
        QCOMPARE(session.pending(QStringLiteral("workspace/symbol")).size(), 1);
        // The query must be the text already in the field, as nothing is typed after the change.
        // The message reaches the log of the fake server later, hence the retry.
        QTRY_VERIFY(session.run.messages().remove(QLatin1Char(' ')).contains(QStringLiteral("\"query\":\"get\"")));
        editortest::setSetting("Windows/Source Navigator/Group Symbols", QStringLiteral("Yes"));
        QCOMPARE(navigator.tree()->grouping(), 1);
        // Grouping concerns just the display, yet its change sends a request as well. The first
        // workspace request was not answered and is still counted, which makes two.
        QCOMPARE(session.pending(QStringLiteral("workspace/symbol")).size(), 2);
    }

    // The name is the object name the command is looked up by. The menu text carries the ampersand
    // that marks the access key, and the plain text does not.
    void commands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("statusTip");
        QTest::newRow("definition") << "SymbolBrowserGoToDefinition" << "Go To Definition" << "Go To &Definition"
                                    << "ActionGoToDefinition" << "Displays a symbol definition.";
        QTest::newRow("declaration") << "SymbolBrowserGoToDeclaration" << "Go To Declaration"
                                     << "Go To &Declaration" << "ActionGoToDeclaration"
                                     << "Displays a symbol declaration.";
        QTest::newRow("references") << "SymbolBrowserFindReferences" << "Find References" << "Find &References"
                                    << "EditFindReferences" << "Find all references to a symbol in the solution";
        QTest::newRow("refresh") << "SourceBrowserRefresh" << "Refresh" << "&Refresh" << "Refresh"
                                 << "Re-parses the project and synchronizes the source navigator display.";
    }
    void commands()
    {
        Session session;
        QWidget owner;
        // Created with a parent, which owns and deletes it, so there is no delete here. The
        // fixture is not used because it builds the window without a parent.
        auto *window = new SourceNavigatorWindow(QStringLiteral("Source Navigator"), QIcon(), "SourceNavigatorWindow",
                                                 &owner);
        QFETCH(QString, name);
        // The search covers children at every depth, so it finds the commands of the window as
        // well as the one that belongs to the owner directly.
        auto *command = owner.findChild<StudioAction *>(name);
        QVERIFY(command);
        // The Refresh command belongs to the window's parent.
        QCOMPARE(command->parent(), name == QLatin1String("SourceBrowserRefresh") ? static_cast<QObject *>(&owner)
                                                                                  : window);
        QTEST(command->iconText(), "text");
        QTEST(command->text(), "menuText");
        QTEST(command->statusTip(), "statusTip");
        // The commands claim no key of their own.
        QVERIFY(command->shortcut().isEmpty());
        QFETCH(QString, icon);
        // QIcon has no comparison, so the images both icons draw at 16 by 16 are compared.
        QCOMPARE(command->icon().pixmap(16, 16).toImage(), iconForName(icon)->pixmap(16, 16).toImage());
    }

    void searchBoxAndDockSites()
    {
        Session session;
        SourceNavigatorWindow window(QStringLiteral("Source Navigator"), QIcon(), "SourceNavigatorWindow");
        SearchBox *box = window.searchBox();
        QCOMPARE(box->objectName(), QStringLiteral("NavigatorSearchBox"));
        QCOMPARE(box->lineEdit()->hintText(), QStringLiteral("Search Symbols"));
        QVERIFY(box->lineEdit()->hintAlwaysShown());
        // The width is fixed by the font: room for 30 characters, rounded up to whole pixels.
        QCOMPARE(box->width(), qCeil(charsWidth(box->fontMetrics(), 30)));
        // Measures the same width without the helper, so that an error in charsWidth() cannot hide
        // behind the comparison above.
        QVERIFY(box->width() >= 30 * box->fontMetrics().horizontalAdvance(QLatin1Char('T')));
        // Focus given to the window goes on to the tree, not to the search field.
        QCOMPARE(window.focusProxy(), window.tree());
        QCOMPARE(window.dockSite(QStringLiteral("Browse")), QStringLiteral("*DockRightTop"));
        QCOMPARE(window.dockSite(QStringLiteral("Edit")), QStringLiteral("DockRightMiddle"));
        QCOMPARE(window.dockSite(QStringLiteral("Debug")), QStringLiteral("DockRightMiddle"));
    }

    // clear() empties the rows and keeps the query.
    void clearKeepsTheQuery()
    {
        Session session;
        QVERIFY(session.start());
        Navigator navigator(session);
        QTest::keyClicks(navigator.field(), QStringLiteral("s"));
        const int id = navigator.tree()->pendingRequest();
        session.reply(id, symbols(2, QStringLiteral("s")));
        QVERIFY(navigator.tree()->topLevelItemCount() > 0);
        navigator.window->clear();
        QCOMPARE(navigator.tree()->topLevelItemCount(), 0);
        QCOMPARE(navigator.tree()->query(), QStringLiteral("s"));
        // Clearing sends no new request, and the id of the one already answered stays as it was.
        QCOMPARE(navigator.tree()->pendingRequest(), id);
    }

    void destroyedWithRequestPending()
    {
        // The inner block destroys the navigator while the session is still alive, so that the
        // session can be asked afterwards. Unlike the References window, the navigator is not
        // registered in the session, so there is no pointer to reset.
        Session session;
        QVERIFY(session.start());
        {
            Navigator navigator(session);
            QTest::keyClicks(navigator.field(), QStringLiteral("s"));
            QCOMPARE(session.pending(QStringLiteral("workspace/symbol")).size(), 1);
        }
        QVERIFY(session.pending(QStringLiteral("workspace/symbol")).isEmpty());
    }
};

TESSARY_GUI_TEST_MAIN(TestSourceNavigator)
#include "tst_sourcenavigator.moc"
