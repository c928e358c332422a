// The Outline window and the HTML preview on the real main window, reached
// through its commands: both exist once, registered and closed at their
// sites; the Outline window follows the editor the window's own refresh
// pass names (a device tree, an HTML page, a memory map, a C++ file with
// clangd-16), a click on a row moves the caret, the view commands switch
// the pages, the preview follows the current HTML editor, links leave as
// untrusted, and closing the solution empties the tree.

#include "debugwindows/datasheetpane.h"
#include "editor/companions/outlinelistview.h"
#include "editor/companions/windows/htmlpreviewpane.h"
#include "editor/companions/windows/htmlpreviewwindow.h"
#include "editor/companions/windows/outlinewindow.h"
#include "editor/companions/windows/previewview.h"
#include "editor/core/codeedit.h"
#include "framework/docking/windowgroup.h"
#include "framework/guibuilder/actions.h"
#include "editor/companions/outlinelistviewitem.h"
#include "languageserver/navigationrequests.h"
#include "languageserver/protocolnames.h"
#include "languageserver/server.h"
#include "support/json.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiolinks.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/macros/macrotable.h"
#include "widgets/actions/proxyaction.h"
#include "widgets/controls/studiostatusbar.h"

#include "tests/codeeditinspector.h"
#include "tests/companionwindows/previewpage.h"
#include "tests/guitest.h"
#include "tests/leavinglinks.h"
#include "tests/mainwindow/linktest.h"
#include "tests/webtest.h"
#include "tests/mainwindow/studiowindowtest.h"
#include "tests/testrequire.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace outlinewiring {

// A command of the table by name; the two view commands are members of the
// outline's exclusive group, which the look-up by name leaves out.
QAction *findNamed(const char *name)
{
    const QString text = QLatin1String(name);
    if (QAction *command = commandTable ? commandTable->findCommand(text) : nullptr)
        return command;
    if (QActionGroup *group = commandTable ? commandTable->outlineViewGroup() : nullptr)
        for (QAction *member : group->actions())
            if (member->objectName() == text)
                return member;
    return nullptr;
}

void fire(const char *name)
{
    QAction *command = findNamed(name);
    QVERIFY2(command, name);
    QVERIFY2(command->isEnabled(), name);
    command->trigger();
}

QString siteOf(QWidget *window)
{
    for (QWidget *above = window->parentWidget(); above; above = above->parentWidget()) {
        if (auto *site = qobject_cast<WindowGroup *>(above))
            return site->objectName();
    }
    return QString();
}

QStringList topRows(const QTreeWidget *tree)
{
    QStringList rows;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        rows.append(tree->topLevelItem(i)->text(0));
    return rows;
}

struct Fixture
{
    StudioSettings settings;
    MacroTable macros;
    TestStudioWindow window{&macros};

    explicit Fixture(const QString &clangd = QString())
    {
        if (!clangd.isEmpty())
            macros.setSystemMacro(QStringLiteral("CLANGD"), clangd);
        settings.set(QStringLiteral("Windows/Outline/Group Top Level Items"), QStringLiteral("No"));
        window.createGUI();
        window.resize(1100, 750);
        window.show();
    }
    ~Fixture() { ProxyAction::setTarget(nullptr); }

    OutlineWindow *outline() const
    {
        return qobject_cast<OutlineWindow *>(LaterObjects::instance().object(QStringLiteral("OutlineWindow")));
    }
    HTMLPreviewWindow *preview() const
    {
        return qobject_cast<HTMLPreviewWindow *>(
            LaterObjects::instance().object(QStringLiteral("HTMLPreviewWindow")));
    }
    CodeEdit *open(const QString &name, const QByteArray &text)
    {
        const QString path = settings.directory.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        file.close();
        CodeEdit *editor = window.openTextFile(Path(path), 0);
        ProxyAction::setTarget(editor);
        return editor;
    }
    // The window's own refresh pass, which names the current editor to the
    // Outline window.
    void refreshPass() { window.StudioWindow::updateGUI(); }
};

// Catches one answer of the server.
struct SpyClient : LanguageServer::ClientInterface
{
    void resultReceived(const QString &, const JSON::Value &value, int id) override
    {
        if (id == expected)
            answer = value.toText(true);
    }
    int expected = -1;
    QString answer;
};

// "name kind" of every symbol of an answer in document order, indented by
// level: the rows the outline makes without groups.
void expectedRows(const JSON::Array &symbols, int level, QStringList &out)
{
    for (const auto &symbol : symbols) {
        const JSON::Object &object = symbol->toObject();
        out.append(QString(level * 2, u' ') + JSON::Value::stringAt(object, QStringLiteral("name")) + u' '
                   + QString::number(int(JSON::Value::numberAt(object, QStringLiteral("kind")))));
        expectedRows(JSON::Value::arrayAt(object, QStringLiteral("children")), level + 1, out);
    }
}

void shownRows(QTreeWidgetItem *item, int level, QStringList &out)
{
    auto *row = dynamic_cast<LanguageServerOutlineListViewItem *>(item);
    out.append(QString(level * 2, u' ') + item->text(0) + u' ' + QString::number(row ? row->kind() : -1));
    for (int i = 0; i < item->childCount(); ++i)
        shownRows(item->child(i), level + 1, out);
}

QString clangdProgram()
{
    return testrequire::requireProgram(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
}

} // namespace outlinewiring

using namespace outlinewiring;

class TestOutlineWiring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowsExistClosedAtTheirSites_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("outline") << "OutlineWindow" << "DockLeftMiddle" << "ShowOutlineWindow" << "Outline";
        QTest::newRow("preview") << "HTMLPreviewWindow" << "DockRightMiddle" << "ShowHTMLPreviewWindow"
                                 << "HTML Preview";
    }
    void windowsExistClosedAtTheirSites()
    {
        QFETCH(QString, name);
        QFETCH(QString, site);
        QFETCH(QString, command);
        QFETCH(QString, title);
        Fixture f;
        auto *window = qobject_cast<StudioDockWindow *>(LaterObjects::instance().object(name));
        QVERIFY(window);
        QCOMPARE(f.window.findChildren<StudioDockWindow *>(name).size(), 1);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(siteOf(window), site);
        QVERIFY(!window->isVisible());
        fire(command.toLatin1().constData());
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(siteOf(window), site);
    }

    void deviceTreeRowsAndClick()
    {
        Fixture f;
        fire("ShowOutlineWindow");
        OutlineWindow *outline = f.outline();
        QTRY_VERIFY(outline->isVisible());
        CodeEdit *editor = f.open(QStringLiteral("board.dts"),
                                  "/dts-v1/;\n/ {\n  model = \"b\";\n  leds {\n  };\n};\n&uart0 {\n};\n");
        QVERIFY(editor);
        f.refreshPass();
        OutlineListView *tree = outline->outlineView();
        QTRY_COMPARE(topRows(tree).size(), 2);
        tree->expandAll();
        QTreeWidgetItem *leds = tree->topLevelItem(0)->child(1);
        QVERIFY(leds);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(leds).center());
        QTRY_COMPARE(inspect(editor).caret().position().line, 3);
    }

    void previewAndStructureCommands()
    {
        Fixture f;
        fire("ShowOutlineWindow");
        OutlineWindow *outline = f.outline();
        QTRY_VERIFY(outline->isVisible());
        QVERIFY(f.open(QStringLiteral("page.html"),
                       "<html><head><title>Page Title</title></head><body>Welcome here</body></html>\n"));
        f.refreshPass();
        fire("OutlineWindowPreviewView");
        QTRY_COMPARE(outline->shownPage(), static_cast<QWidget *>(outline->previewView()));
        QTRY_VERIFY(previewtest::pageText(*outline->previewView()).contains(QStringLiteral("Welcome here")));
        QCOMPARE(outline->previewView()->heading(), QStringLiteral("Page Title"));
        QVERIFY(outline->previewView()->headerShown());
        fire("OutlineWindowStructureView");
        QTRY_COMPARE(outline->shownPage(), static_cast<QWidget *>(outline->outlineView()));
        QCOMPARE(topRows(outline->outlineView()), QStringList{QString()});
    }

    void memoryMapDatasheet()
    {
        Fixture f;
        fire("ShowOutlineWindow");
        OutlineWindow *outline = f.outline();
        QTRY_VERIFY(outline->isVisible());
        QVERIFY(f.open(QStringLiteral("map.xml"),
                       "<Processor name=\"P\">\n<Register name=\"CTRL\" address=\"0x0\" size=\"4\">\n"
                       "<Field name=\"EN\" start=\"0\" size=\"1\"/>\n</Register>\n</Processor>\n"));
        f.refreshPass();
        fire("OutlineWindowPreviewView");
        auto *datasheet = dynamic_cast<DatasheetPane *>(outline->datasheet());
        QVERIFY(datasheet);
        QTRY_COMPARE(outline->shownPage(), static_cast<QWidget *>(datasheet));
        QVERIFY(!datasheet->diagrams().empty());
        fire("OutlineWindowStructureView");
    }

    void previewLinksAreUntrusted()
    {
        Fixture f;
        fire("ShowHTMLPreviewWindow");
        HTMLPreviewWindow *preview = f.preview();
        QTRY_VERIFY(preview->isVisible());
        CodeEdit *editor = f.open(QStringLiteral("links.html"), "<p><a id=\"l\" href=\"action:FileExit\">Leave</a></p>\n");
        QVERIFY(editor);
        preview->setEditor(editor);
        PreviewView &view = *preview->pane()->view();
        QTRY_VERIFY(previewtest::pageText(view).contains(QStringLiteral("Leave")));
        // The user's click on the link in the page: the page hands it on.
        HTMLView *page = previewtest::helpView(view)->page();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        QVERIFY(webtest::userClick(*page, QStringLiteral("l")));
        // Refused as untrusted: the note, and the window still open.
        QTRY_COMPARE(f.window.studioStatusBar()->messageText(), StudioLinks::refusedLinkNote(QStringLiteral("action:FileExit")));
        QVERIFY(f.window.isVisible());
    }

    // A link that leaves the IDE, clicked in the preview of the user's own
    // page, asks first, naming the whole address; No hands nothing on, Yes
    // hands it on once.
    void previewLeavingLinksAsk_data()
    {
        leavinglinks::addRows();
    }
    void previewLeavingLinksAsk()
    {
        QFETCH(QString, link);
        QFETCH(QString, swap);
        QFETCH(QString, question);
        Fixture f;
        useMissingBrowser(f.settings, f.settings.directory);
        fire("ShowHTMLPreviewWindow");
        HTMLPreviewWindow *preview = f.preview();
        QTRY_VERIFY(preview->isVisible());
        CodeEdit *editor = f.open(QStringLiteral("notes.html"), leavinglinks::page(link, swap));
        QVERIFY(editor);
        preview->setEditor(editor);
        PreviewView &view = *preview->pane()->view();
        QTRY_VERIFY(previewtest::pageText(view).contains(QLatin1String(leavinglinks::pageText)));
        HTMLView *page = previewtest::helpView(view)->page();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        {
            DialogAnswers answers({{int(StudioDialog::No)}});
            QVERIFY(webtest::userClick(*page, QStringLiteral("cover")));
            QTRY_VERIFY_WITH_TIMEOUT(!answers.answered.isEmpty(), 20000);
            QCOMPARE(answers.answered.first().heading, question);
            QCOMPARE(answers.answered.first().detail, leavinglinks::address(link, swap));
            QCOMPARE(answers.unexpected, 0);
            QCOMPARE(browserBoxes(answers), 0);
        }
        DialogAnswers answers({{int(StudioDialog::Yes)}, {int(StudioDialog::Ok)}});
        QVERIFY(webtest::userClick(*page, QStringLiteral("cover")));
        QTRY_COMPARE_WITH_TIMEOUT(browserBoxes(answers), 1, 20000);
        QCOMPARE(answers.answered.first().heading, question);
        QCOMPARE(answers.unexpected, 0);
    }

    void previewFollowsTheCurrentHtmlEditor()
    {
        Fixture f;
        CodeEdit *editor = f.open(QStringLiteral("live.html"), "<p>First</p>\n");
        QVERIFY(editor);
        fire("ShowHTMLPreviewWindow");
        HTMLPreviewWindow *preview = f.preview();
        QTRY_VERIFY(preview->isVisible());
        QTRY_COMPARE(preview->pane()->editor(), editor);
        PreviewView &view = *preview->pane()->view();
        QTRY_VERIFY(previewtest::pageText(view).contains(QStringLiteral("First")));
        inspect(editor).buffer().setLines({QStringLiteral("<p>Second</p>")});
        Q_EMIT editor->finished();
        QTimer *timer = preview->pane()->findChild<QTimer *>(QStringLiteral("preview-window-timer"));
        QVERIFY(timer && timer->isActive());
        timer->stop();
        preview->pane()->delayedUpdateHtml();
        QTRY_VERIFY(previewtest::pageText(view).contains(QStringLiteral("Second")));
    }

    void closingTheSolutionEmptiesTheTree()
    {
        Fixture f;
        fire("ShowOutlineWindow");
        OutlineWindow *outline = f.outline();
        QTRY_VERIFY(outline->isVisible());
        QVERIFY(f.open(QStringLiteral("a.dts"), "/ {\n};\n"));
        f.refreshPass();
        QTRY_COMPARE(outline->outlineView()->topLevelItemCount(), 1);
        f.window.solution()->closeSolution();
        QCOMPARE(outline->outlineView()->topLevelItemCount(), 0);
    }

    // clangd-16's real answer: the namespace and the class at their places.
    void clangdOutline()
    {
        const QString clangd = clangdProgram();
        if (clangd.isEmpty())
            return;
        Fixture f(clangd);
        QTemporaryDir folder;
        const QString source = folder.filePath(QStringLiteral("shapes.cpp"));
        QVERIFY(QFile::copy(QStringLiteral(TESSARY_TEST_DATA "/../../companionwindows/data/shapes.cpp"), source));
        fire("ShowOutlineWindow");
        OutlineWindow *outline = f.outline();
        QTRY_VERIFY(outline->isVisible());
        CodeEdit *editor = f.window.openTextFile(Path(source), 0);
        QVERIFY(editor);
        QVERIFY(QTest::qWaitFor([editor] { return editor->server && editor->server->isRunning(); }, 30000));
        inspect(editor).caret().storePosition(CodeEditBufferPosition(8, 10));
        // The answer comes once clangd has built the file: ask until it has.
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (outline->outlineView()->topLevelItemCount() > 0)
                    return true;
                if (outline->pendingRequest() < 0)
                    outline->refresh();
                return false;
            },
            60000));
        const QStringList rows = topRows(outline->outlineView());
        QVERIFY2(rows.contains(QStringLiteral("geometry")), qPrintable(rows.join(u',')));
        QTreeWidgetItem *ns = outline->outlineView()->topLevelItem(int(rows.indexOf(QStringLiteral("geometry"))));
        QCOMPARE(ns->child(0)->text(0), QStringLiteral("Circle"));
        QCOMPARE(outline->outlineView()->currentItem()->text(0), QStringLiteral("area"));
        // The same server's answer caught by a spy: the tree has exactly its
        // symbols, kinds and order.
        SpyClient spy;
        spy.expected = LanguageServer::documentSymbol(*editor->server, &spy, LanguageServer::pathToUri(Path(source)));
        QVERIFY(QTest::qWaitFor([&spy] { return !spy.answer.isEmpty(); }, 30000));
        QStringList expected;
        const JSON::Value answer(spy.answer);
        expectedRows(answer.toArray(), 0, expected);
        QStringList shown;
        for (int i = 0; i < outline->outlineView()->topLevelItemCount(); ++i)
            shownRows(outline->outlineView()->topLevelItem(i), 0, shown);
        QCOMPARE(shown, expected);
    }
};

TESSARY_WEB_TEST_MAIN(TestOutlineWiring)
#include "tst_outlinewiring.moc"
