// The symbol tree over the fake C and C++ server: what it asks in each
// scope and when, the rows it makes of the answers, activation through a
// double click, the context menu, the tool tip, the kept current row, a
// tree destroyed with a request pending, and the view the symbol search
// pop-up gets from the factory.

#include "editor/companions/symboltreeview.h"
#include "languageserver/protocolnames.h"
#include "icons/symbolkindpixmap.h"
#include "navigation/symbols/symboltreeitems.h"
#include "navigation/symbols/symboltreewidget.h"
#include "tests/codeeditinspector.h"
#include "tests/guitest.h"
#include "tests/navigation/navigationtest.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTreeWidgetItemIterator>

using navigationtest::Session;

namespace {

QString range(int line, int from, int to)
{
    // Both ends lie on the same line: %1 occurs twice and one arg() call fills both places. Lines
    // and characters count from 0, as the language server protocol has them.
    return QStringLiteral(R"({"start":{"line":%1,"character":%2},"end":{"line":%1,"character":%3}})")
        .arg(line)
        .arg(from)
        .arg(to);
}

QString documentSymbol(const QString &name, int kind, int line, const QString &children = QString())
{
    // The json delimiter is needed because the text holds )" after "int (void", which would end a
    // plain raw string. The selection range starts at character 4 and the full range at 0, so a
    // test can tell which of the two a jump used.
    QString text = QStringLiteral(R"json({"name":"%1","kind":%2,"detail":"int (void)","range":%3,"selectionRange":%4)json")
                       .arg(name)
                       .arg(kind)
                       .arg(range(line, 0, 20), range(line, 4, 4 + int(name.size())));
    // children is a list of symbols joined by commas without brackets, which are added here. The
    // closing brace comes last, so that the children still land inside the object.
    if (!children.isEmpty())
        text += QStringLiteral(R"(,"children":[%1])").arg(children);
    return text + QLatin1Char('}');
}

QString workspaceSymbol(const QString &name, int kind, const QString &uri, int line,
                        const QString &container = QString())
{
    // The container, the address and the range must go in with a single arg() call. An encoded
    // address such as a%3Cb%3E.c contains "%3", and a further arg() call would take that for a
    // place to fill; within one call, inserted text is not searched again.
    return QStringLiteral(R"({"name":"%1","kind":%2,"containerName":"%3","location":{"uri":"%4","range":%5}})")
        .arg(name)
        .arg(kind)
        .arg(container, uri, range(line, 4, 5));
}

// The getSize/budget document: budget first in the file.
QString sizeDocument()
{
    // Of the five names, budget, Widget, getWidth and getSize contain "get" and height does not,
    // so a search for "get" finds four symbols. The kinds are the protocol's: 13 variable, 23
    // struct, 8 field, 12 function.
    return QLatin1Char('[') + documentSymbol(QStringLiteral("budget"), 13, 0) + QLatin1Char(',') +
           documentSymbol(QStringLiteral("Widget"), 23, 2,
                          documentSymbol(QStringLiteral("getWidth"), 8, 3) + QLatin1Char(',') +
                              documentSymbol(QStringLiteral("height"), 8, 4)) +
           QLatin1Char(',') + documentSymbol(QStringLiteral("getSize"), 12, 6) + QLatin1Char(']');
}

QStringList paths(QTreeWidget &tree)
{
    // Walks the tree from top to bottom with children after their parent, closed rows included.
    // The cast relies on every row being a SymbolTreeItem, the group rows too. A path joins the
    // names with dots and starts with the group, if there is one.
    QStringList out;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        out.append(static_cast<SymbolTreeItem *>(*it)->path());
    return out;
}

QTreeWidgetItem *rowOf(QTreeWidget &tree, const QString &path)
{
    // Gives the first row with that path, or null. The path and not the text is compared, since
    // rows drawn by a widget have an empty text.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (static_cast<SymbolTreeItem *>(*it)->path() == path)
            return *it;
    return nullptr;
}

// The one pending request of the tree; -1 when there is not exactly one.
int onlyRequest(const Session &session, const QString &method, const LanguageServer::ClientInterface *client)
{
    // A single request that belongs to another client also gives -1.
    const auto requests = session.pending(method);
    return requests.size() == 1 && requests.first()->client() == client ? requests.first()->id() : -1;
}

// A running session with an editor of main.c and a tree of its symbols.
struct DocumentTree
{
    // Scope 1 is the current document and 0 the workspace. Both settings are made before there is
    // a query, so the first setQuery() sends the first request.
    explicit DocumentTree(int grouping)
    {
        tree.setScope(1);
        tree.setGrouping(grouping);
    }
    bool start()
    {
        // The editor is needed because document scope asks about the open document. It is not
        // opened if the session fails to start, and the null editor then makes start() return
        // false.
        editor = session.start() ? session.openEditor(QStringLiteral("main.c"), QStringLiteral("int x;\n")) : nullptr;
        return editor != nullptr;
    }
    // Shown, then the answer to a search for "get".
    bool showAnswer(const QString &answer)
    {
        // The tree gets a size and is shown before the answer comes, so that the rows have real
        // positions for the mouse clicks and for the menu point.
        tree.resize(300, 300);
        tree.show();
        if (!QTest::qWaitForWindowExposed(&tree))
            return false;
        tree.setQuery(QStringLiteral("get"));
        session.reply(tree.pendingRequest(), answer);
        return true;
    }

    // Declared before the tree, so it is destroyed after it: a tree that goes with a request
    // pending still finds its server.
    Session session;
    CodeEdit *editor = nullptr;
    SymbolTreeWidget tree;
};

} // namespace

// A request stays pending until the test answers it with session.reply(), so a test decides when
// an answer comes, in which order, or whether it comes at all. What the tree does to the editor
// side is read from session.navigation.calls.
class TestSymbolTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestPerScope_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("method");
        // Written without spaces, since the check strips the spaces from the sent messages before
        // it looks for this text.
        QTest::addColumn<QString>("params");
        QTest::newRow("document") << 1 << "textDocument/documentSymbol" << "\"uri\":\"file://";
        QTest::newRow("workspace") << 0 << "workspace/symbol" << "\"query\":\"get\"";
    }
    void requestPerScope()
    {
        QFETCH(int, scope);
        QFETCH(QString, method);
        Session session;
        QVERIFY(session.start());
        QVERIFY(session.openEditor(QStringLiteral("main.c"), QStringLiteral("int x;\n")));
        SymbolTreeWidget tree;
        tree.setScope(scope);
        QCOMPARE(tree.emptyMessage(), QStringLiteral("No search filter specified"));
        // The first word goes to the server and the others are kept to filter the answer: "  get
        // size " becomes the query "get" and the filter word "size". Extra spaces count for
        // nothing.
        tree.setQuery(QStringLiteral("  get   size "));
        QCOMPARE(tree.query(), QStringLiteral("get"));
        QCOMPARE(tree.filterWords(), QStringList{QStringLiteral("size")});
        QCOMPARE(tree.emptyMessage(), QString());
        const int id = onlyRequest(session, method, &tree);
        QVERIFY(id > 0);
        QCOMPARE(tree.pendingRequest(), id);
        // The same words with other spacing send nothing.
        tree.setQuery(QStringLiteral("get size"));
        QCOMPARE(session.pending(method).size(), 1);
        QFETCH(QString, params);
        // Polls, because the message may be written some time after setQuery() returns.
        QTRY_VERIFY(session.run.messages().remove(QLatin1Char(' ')).contains(params));
    }

    // No words: no request, an empty tree with the message.
    void emptyQuery()
    {
        Session session;
        QVERIFY(session.start());
        SymbolTreeWidget tree;
        QSignalSpy refreshed(&tree, &SymbolTreeWidget::refreshed);
        tree.setQuery(QStringLiteral("x"));
        QVERIFY(tree.pendingRequest() > 0);
        tree.setQuery(QStringLiteral("   "));
        // The tree forgets its request as soon as the words are gone, and reports the empty result
        // at once without waiting for an answer.
        QCOMPARE(tree.pendingRequest(), -1);
        QCOMPARE(refreshed.count(), 1);
        QCOMPARE(refreshed.first().at(0).value<uint32_t>(), 0u);
        QCOMPARE(tree.emptyMessage(), QStringLiteral("No search filter specified"));
        tree.refresh();
        // The one request still listed is that of "x", which the server has not answered.
        // refresh() without words must not add a second one.
        QCOMPARE(session.pending(QStringLiteral("workspace/symbol")).size(), 1);
    }

    // Without a running server nothing is sent and nothing changes.
    void noServer()
    {
        // The session exists but start() is not called, so there is no running server to ask.
        Session session;
        SymbolTreeWidget tree;
        tree.setQuery(QStringLiteral("get"));
        QCOMPARE(tree.pendingRequest(), -1);
        QVERIFY(session.server->pending().empty());
    }

    void answerRows_data()
    {
        // height is missing because it does not match. The order is not that of the file, where
        // budget comes first: in both cases the struct leads, then the function, then the
        // variable.
        QTest::addColumn<int>("grouping");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("flat") << 0 << QStringList{"Widget", "Widget.getWidth", "getSize", "budget"};
        QTest::newRow("grouped") << 1
                                 << QStringList{"Structs", "Structs.Widget", "Structs.Widget.getWidth", "Functions",
                                                "Functions.getSize", "Variables", "Variables.budget"};
    }
    void answerRows()
    {
        QFETCH(int, grouping);
        DocumentTree f(grouping);
        QVERIFY(f.start());
        SymbolTreeWidget &tree = f.tree;
        Session &session = f.session;
        QSignalSpy refreshed(&tree, &SymbolTreeWidget::refreshed);
        tree.setQuery(QStringLiteral("get"));
        // Two requests are now open at once and the first is answered first. Only the id of the
        // latest query counts, so an answer to older words cannot fill the tree.
        const int first = tree.pendingRequest();
        tree.setQuery(QStringLiteral("ge"));
        const int second = tree.pendingRequest();
        QVERIFY(first > 0 && second > first);
        // The older answer is ignored.
        session.reply(first, sizeDocument());
        QCOMPARE(tree.topLevelItemCount(), 0);
        QCOMPARE(refreshed.count(), 0);
        session.reply(second, sizeDocument());
        QTEST(paths(tree), "rows");
        QCOMPARE(refreshed.count(), 1);
        // The first number counts the matching symbols and the second all rows. Flat, both are 4;
        // grouped, the three group rows make it 4 and 7.
        QCOMPARE(refreshed.first().at(0).value<uint32_t>(), 4u);
        QCOMPARE(refreshed.first().at(1).value<uint32_t>(), uint32_t(paths(tree).size()));
        // getWidth is the second row in the flat list and the third when its group stands above
        // it.
        auto *width = dynamic_cast<SymbolTreeSymbolItem *>(rowOf(tree, paths(tree).at(grouping ? 2 : 1)));
        QVERIFY(width);
        QVERIFY(width->parent()->isExpanded());
        // Document symbols are drawn by their widget; the icon is the kind's.
        QVERIFY(dynamic_cast<SymbolTreeSymbolItemWidget *>(tree.itemWidget(width, 0)));
        // The text is left empty because the row's widget draws the name; otherwise it would be
        // painted twice.
        QCOMPARE(width->text(0), QString());
        QCOMPARE(width->icon(0).pixmap(16, 16).toImage(),
                 QIcon(LanguageServer::symbolKindPixmap(8)).pixmap(16, 16).toImage());
    }

    // A double click on a document symbol opens the active document at the
    // start of its selection range; on a group row nothing happens.
    void doubleClickOpens()
    {
        DocumentTree f(1);
        QVERIFY(f.start());
        SymbolTreeWidget &tree = f.tree;
        Session &session = f.session;
        QList<SymbolTreeSymbolItem *> activated;
        connect(&tree, &SymbolTreeWidget::symbolActivated, this,
                [&activated](SymbolTreeSymbolItem *item) { activated.append(item); });
        // The group rows and the symbol rows must be laid out before visualItemRect() and
        // itemWidget() can give places to click on.
        QVERIFY(f.showAnswer(sizeDocument()));
        QTreeWidgetItem *group = rowOf(tree, QStringLiteral("Functions"));
        QVERIFY(group);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(group).center());
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(group).center());
        QVERIFY(session.navigation.calls.isEmpty());
        // (The double click folded the group.)
        group->setExpanded(true);
        // Looked up after the group is open again, as a row in a closed group has no place on the
        // screen.
        QTreeWidgetItem *getSize = rowOf(tree, QStringLiteral("Functions.getSize"));
        QWidget *drawn = tree.itemWidget(getSize, 0);
        QVERIFY(drawn && drawn->isVisible());
        // The row's widget only paints: a click at its place reaches the
        // tree's viewport.
        const QPoint point = drawn->geometry().topLeft() + QPoint(4, drawn->height() / 2);
        QCOMPARE(tree.viewport()->childAt(point), nullptr);
        // A user's double click: a click, then the double click.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(session.navigation.calls,
                 QStringList{QStringLiteral("open 6 4 ")
                             + LanguageServer::pathToUri(inspect(f.editor).document().path())});
        // One entry for the whole test: neither the double click on the group nor the single click
        // before the second double click activates anything.
        QCOMPARE(activated, QList<SymbolTreeSymbolItem *>{static_cast<SymbolTreeSymbolItem *>(getSize)});
    }

    void contextMenu_data()
    {
        // Each entry is the action's text, a bar and the name of its icon. An icon that matches
        // none of the known names leaves the part after the bar empty.
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("symbol") << "Functions.getSize"
                                << QStringList{"&Go To Definition|ActionGoToDefinition",
                                               "Go To &Declaration|ActionGoToDeclaration",
                                               "&Find References|EditFindReferences", "-", "&Refresh|Refresh"};
        QTest::newRow("group") << "Functions" << QStringList{"&Refresh|Refresh"};
        QTest::newRow("no row") << "" << QStringList{"&Refresh|Refresh"};
    }
    void contextMenu()
    {
        DocumentTree f(1);
        QVERIFY(f.start());
        QVERIFY(f.showAnswer(sizeDocument()));
        SymbolTreeWidget &tree = f.tree;
        Session &session = f.session;
        QFETCH(QString, row);
        // For the case without a row the point lies 3 pixels above the lower edge of the view,
        // below the few rows of the answer.
        const QPoint at = row.isEmpty() ? QPoint(5, tree.viewport()->height() - 3)
                                        : tree.visualItemRect(rowOf(tree, row)).center();
        const std::unique_ptr<QMenu> menu = tree.contextMenu(at);
        QStringList entries;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator()) {
                entries.append(QStringLiteral("-"));
                continue;
            }
            QString icon;
            // An icon does not tell its name here, so it is drawn at 16 by 16 and compared with
            // the registered icons drawn the same way.
            for (const char *name : {"ActionGoToDefinition", "ActionGoToDeclaration", "EditFindReferences", "Refresh"})
                if (action->icon().pixmap(16, 16).toImage() ==
                    iconForTest(name).pixmap(16, 16).toImage())
                    icon = QString::fromLatin1(name);
            QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->text()));
            entries.append(action->text() + QLatin1Char('|') + icon);
        }
        QTEST(entries, "entries");
        // Find References of a symbol goes through the References window
        // the host has (none here: nothing happens); Go To Declaration to
        // the host.
        if (!row.isEmpty() && menu->actions().size() > 1) {
            // The menu was asked for directly and no click came before it, so the test makes the
            // row current itself before it triggers the action.
            tree.setCurrentItem(rowOf(tree, row));
            menu->actions().at(1)->trigger();
            QCOMPARE(session.navigation.calls.size(), 1);
            QVERIFY(session.navigation.calls.first().startsWith(QStringLiteral("declaration 6 4 file://")));
        }
    }

    // The tool tip names the file (escaped), the column and the line from 1;
    // the container goes before the name.
    void workspaceToolTip()
    {
        // No scope is set and no editor is opened: a new tree searches the workspace, and its rows
        // take their file from the answer.
        Session session;
        QVERIFY(session.start());
        SymbolTreeWidget tree;
        tree.setQuery(QStringLiteral("f"));
        session.reply(tree.pendingRequest(),
                      QLatin1Char('[') +
                          workspaceSymbol(QStringLiteral("f"), 12, QStringLiteral("file:///w/a%3Cb%3E.c"), 6,
                                          QStringLiteral("ns")) +
                          QLatin1Char(']'));
        QCOMPARE(tree.topLevelItemCount(), 1);
        QTreeWidgetItem *row = tree.topLevelItem(0);
        QCOMPARE(row->text(0), QStringLiteral("ns::f"));
        QCOMPARE(row->data(0, Qt::ToolTipRole).toString(),
                 QStringLiteral("<center><p>/w/a&lt;b&gt;.c</p><p><b>Column:</b> 5&nbsp;&nbsp;<b>Line:</b> 7</p></center>"));
    }

    // A symbol without a name is neither matched nor shown; no crash.
    void symbolWithoutName()
    {
        DocumentTree f(0);
        QVERIFY(f.start());
        SymbolTreeWidget &tree = f.tree;
        tree.setQuery(QStringLiteral("g"));
        // Covers both levels: a nameless symbol at the top and a nameless child below "g", which
        // itself must still appear.
        f.session.reply(tree.pendingRequest(), QStringLiteral(R"([{"kind":12},{"name":"g","kind":12,"children":[{}]}])"));
        QCOMPARE(paths(tree), QStringList{QStringLiteral("g")});
    }

    void currentRowKept_data()
    {
        QTest::addColumn<QString>("secondAnswer");
        QTest::addColumn<QString>("current");
        QTest::newRow("the same path again") << sizeDocument() << "Functions.getSize";
        // budget is sent as a function this time, so the group "Functions" exists again while
        // getSize does not. The current row must then be none, and not the group that is left.
        QTest::newRow("the path is gone")
            << QLatin1Char('[') + documentSymbol(QStringLiteral("budget"), 12, 0) + QLatin1Char(']') << "";
    }
    void currentRowKept()
    {
        DocumentTree f(1);
        QVERIFY(f.start());
        QVERIFY(f.showAnswer(sizeDocument()));
        SymbolTreeWidget &tree = f.tree;
        Session &session = f.session;
        tree.setCurrentItem(rowOf(tree, QStringLiteral("Functions.getSize")));
        // Sends the same words again, which setQuery() would not do.
        tree.refresh();
        QFETCH(QString, secondAnswer);
        session.reply(tree.pendingRequest(), secondAnswer);
        // A null current item passes through the cast as null and is compared as an empty path.
        auto *current = dynamic_cast<SymbolTreeItem *>(tree.currentItem());
        QTEST(current ? current->path() : QString(), "current");
    }

    // A tree that goes with its request pending takes the request along:
    // the answer that comes later reaches no one.
    void destroyedWithRequestPending()
    {
        Session session;
        QVERIFY(session.start());
        auto tree = std::make_unique<SymbolTreeWidget>();
        tree->setQuery(QStringLiteral("get"));
        // Read before the tree goes, so that the late answer below can still carry the right id.
        const int id = tree->pendingRequest();
        QVERIFY(!session.pending(QStringLiteral("workspace/symbol")).isEmpty());
        tree.reset();
        QVERIFY(session.pending(QStringLiteral("workspace/symbol")).isEmpty());
        session.reply(id, QStringLiteral("[]"));
    }

    // The pop-up's view of a tree made by the factory answers as the tree
    // widget does for the same answer.
    void factoryView()
    {
        Session session;
        QVERIFY(session.start());
        CodeEdit *editor = session.openEditor(QStringLiteral("main.c"), QStringLiteral("int x;\n"));
        QVERIFY(editor);
        // The factory is global. It is cleared first to show that without one no tree is made, and
        // cleared again at the end so that it does not stay installed after this test.
        setSymbolTreeFactory(nullptr);
        QWidget popup;
        QVERIFY(!createSymbolTree(&popup));
        installSymbolTreeFactory();
        SymbolTreeView *view = createSymbolTree(&popup);
        QVERIFY(view);
        auto *tree = qobject_cast<SymbolTreeWidget *>(view->widget());
        QVERIFY(tree);
        // The tree belongs to the pop-up, which deletes it as its child. The test must not delete
        // it.
        QCOMPARE(tree->parentWidget(), &popup);
        QList<uint32_t> counts;
        view->onRefreshed([&counts](uint32_t symbols, uint32_t items) { counts << symbols << items; });
        int activations = 0;
        view->onSymbolActivated([&activations] { ++activations; });
        // The view's two switches map to the tree's numbers: document only is scope 1 and grouped
        // is grouping 1.
        view->setDocumentOnly(true);
        view->setGrouped(true);
        view->setQuery(QStringLiteral("get"));
        QCOMPARE(tree->scope(), 1);
        QCOMPARE(tree->grouping(), 1);
        session.reply(tree->pendingRequest(), sizeDocument());
        QCOMPARE(counts, (QList<uint32_t>{4, 7}));

        // A second tree, set up by hand and given the same answer, supplies the expected values
        // for the row by row comparison.
        SymbolTreeWidget direct;
        direct.setScope(1);
        direct.setGrouping(1);
        direct.setQuery(QStringLiteral("get"));
        session.reply(direct.pendingRequest(), sizeDocument());
        QList<QTreeWidgetItem *> rows;
        // The view numbers its rows in this order, parents before children: 0 Structs, 1 Widget, 2
        // getWidth, 3 Functions, 4 getSize, 5 Variables, 6 budget. The indexes 3 and 4 used below
        // depend on it.
        for (QTreeWidgetItemIterator it(&direct); *it; ++it)
            rows.append(*it);
        QCOMPARE(view->rowCount(), int(rows.size()));
        for (int row = 0; row < rows.size(); ++row) {
            auto *item = static_cast<SymbolTreeItem *>(rows.at(row));
            QCOMPARE(view->isSymbolRow(row), dynamic_cast<SymbolTreeSymbolItem *>(item) != nullptr);
            QCOMPARE(view->symbolName(row), item->name());
            QCOMPARE(view->rowIcon(row).toImage(), item->icon(0).pixmap(16, 16).toImage());
            QCOMPARE(view->isRowHidden(row), item->isHidden());
        }
        // A fresh answer selects nothing, and -1 says so.
        QCOMPARE(view->currentRow(), -1);
        view->setCurrentRow(4);
        QCOMPARE(view->currentRow(), 4);
        QCOMPARE(view->symbolName(view->currentRow()), QStringLiteral("getSize"));
        // Row 3 is the group "Functions", so nothing is activated. Row 4 is getSize, and
        // activating it opens the document just as a double click does.
        view->activateRow(3);
        QCOMPARE(activations, 0);
        view->activateRow(4);
        QCOMPARE(activations, 1);
        QCOMPARE(session.navigation.calls, QStringList{QStringLiteral("open 6 4 ")
                                                       + LanguageServer::pathToUri(inspect(editor).document().path())});
        view->clear();
        QCOMPARE(view->rowCount(), 0);
        setSymbolTreeFactory(nullptr);
    }

private:
    static QIcon iconForTest(const char *name);
};

#include "icons/iconregistry.h"

QIcon TestSymbolTree::iconForTest(const char *name)
{
    // An unknown name gives a null pointer, which becomes an empty icon here.
    const QIcon *icon = iconForName(QString::fromLatin1(name));
    return icon ? *icon : QIcon();
}

TESSARY_GUI_TEST_MAIN(TestSymbolTree)
#include "tst_symboltree.moc"
