// The Outline window over code editors: which builder a file's suffix
// chooses, a second update without force doing nothing, clicks on rows going
// to their lines (through the editor host) or doing nothing, the language
// server's answers counted only for the latest request, the two settings,
// the delegate's painting (pixel probes), and the HTML page with its
// heading and its links.

#include "debugwindows/datasheetpane.h"
#include "editor/companions/outlinelistview.h"
#include "editor/companions/outlinelistviewitem.h"
#include "editor/companions/windows/outlinewindow.h"
#include "editor/companions/windows/previewview.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "framework/guibuilder/actions.h"
#include "languageserver/server.h"
#include "support/json.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/companionwindows/previewpage.h"
#include "tests/guitest.h"
#include "tests/webtest.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// One request to go to a place, as the host received it. A row click arrives here with a 1-based
// line and with -1 for the column, which clicks() checks.
struct Visit
{
    QString path;
    int line;
    int column;
};

// Records where the window asks to go.
class RecordingHost : public EditorHost
{
public:
    // Notes the request and reports success without opening anything. The fourth argument is
    // dropped, so no test can check it through the visits.
    bool goToBookmarkWithSnapback(const Path &path, int line, int column, const QString &) override
    {
        visits.append({path.toString(), line, column});
        return true;
    }
    // Grows over a whole test; init() empties it, so a count of 1 means one request since the
    // present test began.
    QList<Visit> visits;
};

// An editor with the given lines, under the given path, without reading the disk. The caller owns
// it and has to keep it alive while the window shows its file.
std::unique_ptr<CodeEdit> makeEditor(const QString &path, const QStringList &lines)
{
    auto editor = std::make_unique<CodeEdit>();
    inspect(*editor).buffer().setLines(lines);
    inspect(*editor).document().setPath(Path(path));
    return editor;
}

// Every row's text in pre-order, indented by level ("name text" for XML
// rows).
void describeRow(QTreeWidgetItem *item, int level, QStringList &out)
{
    QString text = item->text(0);
    // name() and text() are joined with nothing between them, so any separator comes from the
    // text: an attribute b with the text "=1" reads "b=1". Trimming keeps a blank at either end
    // out of the comparison.
    if (auto *xml = dynamic_cast<XMLOutlineListViewItem *>(item))
        text = QString(xml->name() + xml->text()).trimmed();
    // Two blanks a level, put in after the trimming so that the nesting survives: a child of a
    // top-level row c is written with two blanks before its name.
    out.append(QString(level * 2, u' ') + text);
    for (int i = 0; i < item->childCount(); ++i)
        describeRow(item->child(i), level + 1, out);
}

// Flattens the whole tree into one list, so that a single comparison checks text, order and
// nesting together. A tree without rows gives an empty list.
QStringList describe(const QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        describeRow(tree->topLevelItem(i), 0, out);
    return out;
}

QString symbolAnswer()
{
    // The delimiter x is needed: details such as "void ()" contain a closing parenthesis followed
    // by a quote, which would end a raw string without a delimiter.
    return QString::fromLatin1(
        R"x([{"name":"f","kind":12,"detail":"void ()","range":{"start":{"line":0,"character":0},"end":{"line":2,"character":1}},)x"
        R"x("selectionRange":{"start":{"line":0,"character":5},"end":{"line":0,"character":6}}},)x"
        R"x({"name":"C","kind":5,"range":{"start":{"line":3,"character":0},"end":{"line":9,"character":2}},)x"
        R"x("selectionRange":{"start":{"line":3,"character":6},"end":{"line":3,"character":7}},)x"
        R"x("children":[{"name":"m","kind":6,"detail":"int (int)","range":{"start":{"line":4,"character":2},"end":{"line":6,"character":3}},)x"
        R"x("selectionRange":{"start":{"line":4,"character":6},"end":{"line":4,"character":7}}}]},)x"
        R"x({"name":"g","kind":12,"range":{"start":{"line":10,"character":0},"end":{"line":11,"character":1}},)x"
        R"x("selectionRange":{"start":{"line":10,"character":5},"end":{"line":10,"character":6}}}])x");
}

// A stand-in server: `cat` takes the requests and answers none, so the
// window's request ids are real and the test hands in the answers.
struct Server
{
    LanguageServer::Server server{QStringLiteral("cat"), {}};
    Server() { server.start(); }
    ~Server()
    {
        // The process is ended and waited for, two seconds at most, before the member that holds
        // it is destroyed; cat would otherwise go on waiting for input.
        server.serverProcess()->kill();
        server.serverProcess()->waitForFinished(2000);
    }
};

// Counts the pixels of the rectangle that are near the colour. QRect's bottom() and right() are
// the last row and column inside it, hence the <= in both loops. Widget coordinates are used
// directly as image pixels, which fits a grab at a device pixel ratio of 1, and the rectangle has
// to lie within the image.
int countNear(const QImage &image, const QRect &rect, const QColor &colour, int tolerance)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (guitest::colorsNear(image.pixelColor(x, y), colour, tolerance))
                ++count;
    return count;
}

// Counts pixels whose grey value is strictly below the level. Used with two levels it recognises
// half-opaque text: black at half opacity over white comes to about 128, so some pixels fall below
// 200 and none below 60.
int countDarkerThan(const QImage &image, const QRect &rect, int level)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < level)
                ++count;
    return count;
}

} // namespace

// Tests call showFile() and read the tree. Rows built from the text itself are there when the call
// returns, while those of a language server appear when the test passes an answer to
// resultReceived() with the pending request's id.
class TestOutlineWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // One set of temporary settings serves the whole run, so a value set by one test is still
        // there in the next. Tests that depend on a setting therefore set it themselves.
        m_settings = std::make_unique<editortest::TemporarySettings>();
        m_commands = std::make_unique<QObject>();
        new Actions(m_commands.get());
        // The host is registered as a plain pointer to a member of this object, so
        // cleanupTestCase() takes it back before the object goes.
        setEditorHost(&m_host);
    }
    void cleanupTestCase() { setEditorHost(nullptr); }
    // Runs before every test function and every data row, so no rows, file or pending request
    // carry over from an earlier window.
    void init()
    {
        m_host.visits.clear();
        m_window = std::make_unique<OutlineWindow>(QStringLiteral("Outline"), QIcon(), "OutlineWindow");
        // Made with the window as its parent, so it goes with the window in cleanup(). m_datasheet
        // is then stale until the next init() sets it.
        m_datasheet = new DatasheetPane(m_window.get());
        m_window->setDatasheet(m_datasheet);
        m_window->resize(400, 500);
        m_window->show();
        // The window has to be visible before a test starts: showFile() on a hidden one takes no
        // file, as hiddenWindowForgetsTheFile() checks, and the painting tests grab what is on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup() { m_window.reset(); }

    void suffixes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("rows");
        const QStringList xml{"<a b=\"1\">", "<c/>", "</a>"};
        // An attribute appears twice: within the text of its element's row and as a row of its own
        // below it, ahead of the child elements. So a is followed by b=1 and then by c.
        const QStringList xmlRows{"a b=\"1\"", "  b=1", "  c"};
        QTest::newRow("kwp") << "s.kwp" << xml << xmlRows;
        // This suffix is accepted in capitals too, unlike "XML" below.
        QTest::newRow("KWP") << "s.KWP" << xml << xmlRows;
        QTest::newRow("qxproject") << "s.qxproject" << xml << xmlRows;
        QTest::newRow("xml") << "s.xml" << xml << xmlRows;
        // Case-sensitive: a source file, with no language server no rows.
        QTest::newRow("XML") << "s.XML" << xml << QStringList{};
        QTest::newRow("htm") << "s.htm" << xml << xmlRows;
        QTest::newRow("html") << "s.html" << QStringList{"<p>Hi</p>"} << QStringList{"p Hi", "  Hi"};
        // The \split gives the top row, but its text comes from the \title on the next line; the
        // \section is nested under it.
        QTest::newRow("dg") << "s.dg" << QStringList{"\\split", "\\title Intro", "\\section Overview"}
                            << QStringList{"Intro", "  Overview"};
        QTest::newRow("dts") << "s.dts" << QStringList{"/ {", "  a = <1>;", "};"}
                             << QStringList{"/ a=\"<1>\"", "  a=<1>"};
        QTest::newRow("dtsi") << "s.dtsi" << QStringList{"n {", "};"} << QStringList{"n"};
        QTest::newRow("c without a server") << "s.c" << QStringList{"int x;"} << QStringList{};
    }
    // Checks the rows against a window that already shows another file, so a builder that adds
    // rows without clearing the old ones fails here, as does a suffix that should give no rows.
    void suffixes()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, rows);
        // Rows of another file first: nothing of them may stay.
        auto before = writeAndOpen(QStringLiteral("before.dts"), {"old {", "};"});
        m_window->showFile(before->path(), true);
        // Makes sure there is a row to lose; without it the rows expected to be empty would prove
        // nothing.
        QCOMPARE(m_window->outlineView()->topLevelItemCount(), 1);
        auto editor = writeAndOpen(name, lines);
        // No force is needed here, since the path differs from the one shown before.
        m_window->showFile(editor->path(), false);
        QCOMPARE(describe(m_window->outlineView()), rows);
        QCOMPARE(m_window->file(), editor->path());
        // -1 stands for no request outstanding. Without a language server none is sent, not even
        // for the source files.
        QCOMPARE(m_window->pendingRequest(), -1);
    }

    void secondUpdateWithoutForceDoesNothing()
    {
        auto editor = writeAndOpen(QStringLiteral("a.xml"), {"<a/>"});
        m_window->showFile(editor->path(), false);
        QCOMPARE(describe(m_window->outlineView()), QStringList{"a"});
        // Only the buffer changes; the file on disk still holds <a/>. The "b" after refresh()
        // therefore shows that the rows are built from the editor's text and not from the disk.
        inspect(*editor).buffer().setLines({"<b/>"});
        m_window->showFile(editor->path().toString());
        QCOMPARE(describe(m_window->outlineView()), QStringList{"a"});
        // refresh() rebuilds for the same path, where the showFile() above left the old row
        // standing.
        m_window->refresh();
        QCOMPARE(describe(m_window->outlineView()), QStringList{"b"});
    }

    void hiddenWindowForgetsTheFile()
    {
        auto editor = writeAndOpen(QStringLiteral("a.xml"), {"<a/>"});
        m_window->hide();
        m_window->showFile(editor->path(), false);
        // The path isn't kept either, so the window doesn't claim to show a file whose rows it
        // never built.
        QVERIFY(m_window->file().isEmpty());
        QCOMPARE(m_window->outlineView()->topLevelItemCount(), 0);
    }

    void clicks_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("line"); // 1-based, 0 for no visit
        QTest::newRow("section") << "Overview" << 3;
        QTest::newRow("split") << "Intro" << 2;
    }
    void clicks()
    {
        QFETCH(QString, row);
        QFETCH(int, line);
        auto editor = writeAndOpen(QStringLiteral("doc.dg"), {"\\split", "\\title Intro", "\\section Overview"});
        m_window->showFile(editor->path(), false);
        OutlineListView *tree = m_window->outlineView();
        // Overview is nested below Intro, and a row under a collapsed parent has no rectangle to
        // click.
        tree->expandAll();
        const QList<QTreeWidgetItem *> found = tree->findItems(row, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        // A real click on the viewport, so the connection from the tree to the window is tested
        // along with the window's handler.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
        QCOMPARE(m_host.visits.size(), 1);
        QCOMPARE(m_host.visits.first().path, editor->path().toString());
        QCOMPARE(m_host.visits.first().line, line);
        // The outline asks for a line without naming a column.
        QCOMPARE(m_host.visits.first().column, -1);
    }

    void clicksThatDoNothing()
    {
        auto editor = writeAndOpen(QStringLiteral("a.xml"), {"<a b=\"1\">", "<c/>", "</a>"});
        m_window->showFile(editor->path(), false);
        OutlineListView *tree = m_window->outlineView();
        tree->expandAll();
        // Attributes come before child elements, so child 0 is the attribute b and child 1 the
        // element c.
        QTreeWidgetItem *attribute = tree->topLevelItem(0)->child(0);
        // Confirms that the row about to be clicked is an attribute, so that the missing visit has
        // the intended cause.
        QCOMPARE(static_cast<XMLOutlineListViewItem *>(attribute)->kind(), int(XMLOutlineListViewItem::Attribute));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(attribute).center());
        QVERIFY(m_host.visits.isEmpty());
        // Another column than the first.
        m_window->itemClicked(tree->topLevelItem(0)->child(1), 1);
        QVERIFY(m_host.visits.isEmpty());
        m_window->itemClicked(tree->topLevelItem(0)->child(1), 0);
        QCOMPARE(m_host.visits.size(), 1);
        QCOMPARE(m_host.visits.first().line, 2);
    }

    void answers_data()
    {
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<bool>("details");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("plain") << false << false << QStringList{"f", "C", "  m", "g"};
        // A heading covers a run of neighbouring symbols of one kind and keeps the order of the
        // source. C parts f from g, so "Functions" appears twice. The method m stays directly
        // under its class, as children get no headings.
        QTest::newRow("grouped") << true << false
                                 << QStringList{"Functions", "  f", "Classes", "  C", "    m", "Functions", "  g"};
    }
    // Follows two requests for one file through their answers: the outdated one, the current one,
    // and the current one repeated.
    void answers()
    {
        QFETCH(bool, grouping);
        QFETCH(bool, details);
        QFETCH(QStringList, rows);
        // Both settings are in place before the file is shown, because changing one later would
        // itself send a new request.
        editortest::setSetting("Windows/Outline/Group Top Level Items", grouping ? "Yes" : "No");
        editortest::setSetting("Windows/Outline/Show Function Args", details ? "Yes" : "No");
        Server server;
        auto editor = writeAndOpen(QStringLiteral("main.cpp"), QStringList(12, QStringLiteral("x")));
        editor->server = &server.server;
        editor->languageId = 2;
        inspect(*editor).caret().storePosition(CodeEditBufferPosition(5, 4));
        m_window->showFile(editor->path(), false);
        const int first = m_window->pendingRequest();
        QVERIFY(first > 0);
        // A second request while the first is still unanswered. Its id is higher and replaces the
        // first as the one the window waits for.
        m_window->refresh();
        const int second = m_window->pendingRequest();
        QVERIFY(second > first);
        const JSON::Value answer(symbolAnswer());
        // The answer to the older request changes nothing.
        m_window->resultReceived(QStringLiteral("textDocument/documentSymbol"), answer, first);
        QCOMPARE(m_window->outlineView()->topLevelItemCount(), 0);
        m_window->resultReceived(QStringLiteral("textDocument/documentSymbol"), answer, second);
        QCOMPARE(describe(m_window->outlineView()), rows);
        QCOMPARE(m_window->pendingRequest(), -1);
        // The caret inside the method's body selects the method.
        QCOMPARE(m_window->outlineView()->currentItem()->text(0), QStringLiteral("m"));
        // Twice: the second is no answer to a pending request.
        m_window->resultReceived(QStringLiteral("textDocument/documentSymbol"), answer, second);
        QCOMPARE(describe(m_window->outlineView()), rows);
        // The editor only borrows the server, so the pointer is cleared before both go at the end
        // of the test.
        editor->server = nullptr;
    }

    // clangd-16's answer for data/shapes.cpp, recorded: the same rows
    // offline, grouped and not, the caret in the method's body selecting it.
    void recordedAnswer_data()
    {
        QTest::addColumn<bool>("grouping");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("plain") << false
                               << QStringList{"geometry", "  Circle", "    area", "    radius", "Colour", "  Red",
                                              "  Green", "Point", "  x", "  y", "total", "add", "twice"};
        // Symbols of the same kind are neighbours here, so each heading occurs once, in the order
        // in which its first symbol appears. Only the top level is grouped: Circle, area and x
        // stand directly under their parents.
        QTest::newRow("grouped") << true
                                 << QStringList{"Namespaces", "  geometry", "    Circle", "      area", "      radius",
                                                "Enumerations", "  Colour", "    Red", "    Green", "Classes",
                                                "  Point", "    x", "    y", "Variables", "  total", "Functions",
                                                "  add", "  twice"};
    }
    void recordedAnswer()
    {
        QFETCH(bool, grouping);
        QFETCH(QStringList, rows);
        editortest::setSetting("Windows/Outline/Group Top Level Items", grouping ? "Yes" : "No");
        QFile recorded(QStringLiteral(TESSARY_TEST_DATA "/shapes-symbols.json"));
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const JSON::Value answer(QString::fromUtf8(recorded.readAll()));
        QFile source(QStringLiteral(TESSARY_TEST_DATA "/shapes.cpp"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        Server server;
        // The source is copied into the temporary directory under a .cpp name, since the suffix is
        // what sends the window to the language server.
        auto editor = writeAndOpen(QStringLiteral("shapes.cpp"), QString::fromUtf8(source.readAll()).split(u'\n'));
        editor->server = &server.server;
        editor->languageId = 2;
        // A place in the body of area, which is nested in Circle and geometry; the innermost of
        // the three is to be selected.
        inspect(*editor).caret().storePosition(CodeEditBufferPosition(8, 10));
        m_window->showFile(editor->path(), false);
        // The recording is handed in under the id of the request just made, as an answer with
        // another id would be ignored.
        m_window->resultReceived(QStringLiteral("textDocument/documentSymbol"), answer, m_window->pendingRequest());
        QCOMPARE(describe(m_window->outlineView()), rows);
        QCOMPARE(m_window->outlineView()->currentItem()->text(0), QStringLiteral("area"));
        editor->server = nullptr;
    }

    void answerAfterClearIsIgnored()
    {
        Server server;
        auto editor = requestSymbolsOf(server);
        // Read before clear(), so that the late answer carries the very id the window had been
        // waiting for.
        const int id = m_window->pendingRequest();
        m_window->clear();
        m_window->resultReceived(QStringLiteral("textDocument/documentSymbol"), JSON::Value(symbolAnswer()), id);
        QCOMPARE(m_window->outlineView()->topLevelItemCount(), 0);
        editor->server = nullptr;
    }

    // A window that goes while its request is pending withdraws it: the
    // answer would otherwise go to a window that is gone.
    void destroyedWindowWithdrawsItsRequest()
    {
        Server server;
        auto editor = requestSymbolsOf(server);
        const int id = m_window->pendingRequest();
        // Counts the server's own pending requests with the given id, which shows the withdrawal
        // from the server's side and still works once the window is gone.
        const auto pendingFor = [&](int wanted) {
            return std::count_if(server.server.pending().cbegin(), server.server.pending().cend(),
                                 [&](const LanguageServer::PendingRequest &request) { return request.id() == wanted; });
        };
        // The request must be there first, or the 0 after the reset would prove nothing.
        QCOMPARE(pendingFor(id), 1);
        // Destroys the window early while the server still runs. The reset in cleanup() then finds
        // an empty pointer and does nothing.
        m_window.reset();
        QCOMPARE(pendingFor(id), 0);
        editor->server = nullptr;
    }

    // Changing either setting rebuilds the outline.
    void settingsRefresh()
    {
        // An earlier test may have left "Yes", in which case the "Yes" below would be no change
        // and might send nothing.
        editortest::setSetting("Windows/Outline/Group Top Level Items", "No");
        Server server;
        auto editor = writeAndOpen(QStringLiteral("main.cpp"), {"int f();"});
        editor->server = &server.server;
        editor->languageId = 2;
        m_window->showFile(editor->path(), false);
        const int first = m_window->pendingRequest();
        editortest::setSetting("Windows/Outline/Group Top Level Items", "Yes");
        // No answer is handed in here: a rebuild shows itself by a newer request id alone.
        QVERIFY(m_window->pendingRequest() > first);
        const int second = m_window->pendingRequest();
        // The value left by earlier tests isn't known here, but one of these two calls is bound to
        // change it, so at least one rebuild follows.
        editortest::setSetting("Windows/Outline/Show Function Args", "No");
        editortest::setSetting("Windows/Outline/Show Function Args", "Yes");
        QVERIFY(m_window->pendingRequest() > second);
        editor->server = nullptr;
    }

    void delegatePaintsAttributesAndSelection()
    {
        auto editor = writeAndOpen(QStringLiteral("a.xml"), {"<a bee=\"value\">", "</a>"});
        m_window->showFile(editor->path(), false);
        OutlineListView *tree = m_window->outlineView();
        tree->expandAll();
        QTreeWidgetItem *attribute = tree->topLevelItem(0)->child(0);
        // A current or selected row is painted differently, so both states are removed before the
        // plain look is measured.
        tree->setCurrentItem(nullptr);
        tree->clearSelection();
        // The viewport is grabbed and not the tree, because visualItemRect() gives viewport
        // coordinates.
        QImage image = tree->viewport()->grab().toImage();
        const QRect rect = tree->visualItemRect(attribute);
        // The name in dark green.
        QVERIFY(countNear(image, rect, QColor(0, 128, 0), 40) > 5);
        // The text "=value" at half opacity: grey, never the full pen.
        const int nameWidth = tree->fontMetrics().horizontalAdvance(QStringLiteral("bee"));
        QRect textRect = rect;
        // Starts just past the width of "bee", with two pixels to spare, so that the green name
        // doesn't count as dark text.
        textRect.setLeft(rect.left() + nameWidth + 2);
        QVERIFY(countDarkerThan(image, textRect, 200) > 5);
        QCOMPARE(countDarkerThan(image, textRect, 60), 0);
        // Kept for comparison with the same count once the row is selected.
        const int plainGreen = countNear(image, rect, QColor(0, 128, 0), 40);
        // More than half of the row is white while unselected, which gives the later drop below a
        // quarter its meaning.
        QVERIFY(countNear(image, rect, Qt::white, 6) > rect.width() * rect.height() / 2);
        // Selected: the highlight fill and bold text.
        attribute->setSelected(true);
        image = tree->viewport()->grab().toImage();
        // The highlight (a gradient in this tree's palette) fills the row,
        // which was white.
        const int area = rect.width() * rect.height();
        QVERIFY(countNear(image, rect, Qt::white, 6) < area / 4);
        // The name in bold: more of it is green than before.
        const int boldGreen = countNear(image, rect, QColor(0, 128, 0), 40);
        QVERIFY2(boldGreen > plainGreen, qPrintable(QStringLiteral("%1 %2").arg(boldGreen).arg(plainGreen)));
    }

    // Two rows that differ in their detail alone are painted and compared over the same strip, so
    // whatever is found in the second and not in the first has to be the detail.
    void delegatePaintsSymbolDetails()
    {
        OutlineSymbolRow plain;
        plain.kind = 12;
        plain.name = QStringLiteral("function");
        OutlineSymbolRow detailed = plain;
        detailed.detail = QStringLiteral("int (char)x");
        OutlineListView *tree = m_window->outlineView();
        // Both rows are made directly in the tree, which owns them; no file or server is involved.
        auto *first = new LanguageServerOutlineListViewItem(tree, plain);
        auto *second = new LanguageServerOutlineListViewItem(tree, detailed);
        const QImage image = tree->viewport()->grab().toImage();
        QRect firstRect = tree->visualItemRect(first);
        QRect secondRect = tree->visualItemRect(second);
        // The width of the name and a blank, plus 32 pixels for what the row has left of its name,
        // so that the strip begins beyond the name's last letter.
        const int start = tree->fontMetrics().horizontalAdvance(QStringLiteral("function ")) + 32;
        // Right of the name, short of the column's line at the right edge.
        firstRect = QRect(firstRect.left() + start, firstRect.top(), 120, firstRect.height());
        secondRect = QRect(secondRect.left() + start, secondRect.top(), 120, secondRect.height());
        // Nothing darker than 200 without a detail, so the strip holds no part of the name.
        QCOMPARE(countDarkerThan(image, firstRect, 200), 0);
        QVERIFY(countDarkerThan(image, secondRect, 200) > 5);
        QCOMPARE(countDarkerThan(image, secondRect, 60), 0);
    }

    void htmlPageAndHeading_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("heading");
        QTest::newRow("with title") << QStringList{"<html><head><title>My Page</title></head>", "<body>Body text</body></html>"}
                                    << true << "My Page";
        // Without a title the header stays hidden and the heading is empty, though the page itself
        // still shows.
        QTest::newRow("without title") << QStringList{"<p>Body text</p>"} << false << "";
    }
    void htmlPageAndHeading()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, shown);
        QFETCH(QString, heading);
        auto editor = writeAndOpen(QStringLiteral("page.html"), lines);
        m_window->showFile(editor->path(), false);
        m_window->viewPreviewToggled(true);
        // The cast gives both sides the same pointer type, which QCOMPARE requires.
        QCOMPARE(m_window->shownPage(), static_cast<QWidget *>(m_window->previewView()));
        PreviewView &preview = *m_window->previewView();
        // The page loads asynchronously, so its text is waited for; the header is looked at after
        // that.
        QTRY_VERIFY(previewtest::pageText(preview).contains(QStringLiteral("Body text")));
        QCOMPARE(preview.headerShown(), shown);
        QCOMPARE(preview.heading(), heading);
        // An XML file empties the preview.
        auto xml = writeAndOpen(QStringLiteral("a.xml"), {"<a/>"});
        // The preview page is still the chosen one from above, so this shows that a file without a
        // preview doesn't leave the former page and heading standing.
        m_window->showFile(xml->path(), false);
        QTRY_COMPARE(previewtest::pageText(preview), QString());
        QVERIFY(!preview.headerShown());
    }

    // A file without a preview leaves the preview's pane unmade: the web
    // engine is neither loaded nor started for an empty page.
    void fileWithoutPreviewMakesNoPage()
    {
        auto editor = writeAndOpen(QStringLiteral("notes.txt"), {"plain notes"});
        m_window->showFile(editor->path(), false);
        // Null until there is something to preview. The outline's own update for the file has
        // already run by this point.
        QVERIFY(!m_window->previewView()->page());
        QVERIFY(!m_window->previewView()->headerShown());
    }

    // Both files end in .xml, so it is the content that decides: a Processor with registers goes
    // to the datasheet, a Board to the ordinary preview. The outline gets its rows in the first
    // case as well.
    void memoryMapShowsTheDatasheet()
    {
        auto editor = writeAndOpen(QStringLiteral("map.xml"),
                                   {"<Processor name=\"P\">", "<Register name=\"CTRL\" address=\"0x0\" size=\"4\">",
                                    "<Field name=\"EN\" start=\"0\" size=\"1\"/>", "</Register>", "</Processor>"});
        m_window->showFile(editor->path(), false);
        QCOMPARE(m_window->previewPage(), static_cast<QWidget *>(m_datasheet));
        QVERIFY(!m_datasheet->diagrams().empty());
        QVERIFY(m_window->outlineView()->topLevelItemCount() > 0);
        auto other = writeAndOpen(QStringLiteral("b.xml"), {"<Board/>"});
        m_window->showFile(other->path(), false);
        QCOMPARE(m_window->previewPage(), static_cast<QWidget *>(m_window->previewView()));
        // Going on to another file also empties the datasheet, so the diagrams of the first one
        // don't linger behind the preview.
        QVERIFY(m_datasheet->diagrams().empty());
    }

    void previewLinksLeaveUntrusted()
    {
        auto editor = writeAndOpen(QStringLiteral("page.html"), {"<a href=\"action:FileExit\">Go</a>"});
        m_window->showFile(editor->path(), false);
        m_window->viewPreviewToggled(true);
        // Set up before the click, since a spy records only what is emitted after it was made.
        QSignalSpy links(m_window.get(), &OutlineWindow::linkClicked);
        // The link exists once the page has loaded, so its text is waited for before the click.
        QTRY_COMPARE(previewtest::pageText(*m_window->previewView()), QStringLiteral("Go"));
        previewtest::clickLink(*m_window->previewView(), QStringLiteral("action:FileExit"));
        QCOMPARE(links.size(), 1);
        QCOMPARE(links.first().at(0).toString(), QStringLiteral("action:FileExit"));
        // The address leaves unchanged, together with an origin that tells the receiver it came
        // from the document and not from the IDE's own pages.
        QCOMPARE(links.first().at(1).value<LinkOrigin>(), LinkOrigin::Untrusted);
    }

private:
    // A C++ file whose editor has the server, shown in the window: its
    // symbol request is pending.
    std::unique_ptr<CodeEdit> requestSymbolsOf(Server &server)
    {
        auto editor = writeAndOpen(QStringLiteral("main.cpp"), {"int f();"});
        editor->server = &server.server;
        editor->languageId = 2;
        m_window->showFile(editor->path(), false);
        // The caller has to keep the editor while the request is pending, and clears its server
        // pointer at the end.
        return editor;
    }

    // Writes the lines to disk and opens an editor with the same lines under that path. The file
    // gets a final newline that the editor's lines don't show as an empty last one. A name used
    // before is overwritten.
    std::unique_ptr<CodeEdit> writeAndOpen(const QString &name, const QStringList &lines)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(lines.join(u'\n').toUtf8() + '\n');
        file.close();
        return makeEditor(path, lines);
    }

    // Shared by all tests and removed with this object, so files written by one test are still
    // there in the next.
    QTemporaryDir m_dir;
    // Declared before m_window, so it outlives the window when the members are destroyed in
    // reverse order.
    RecordingHost m_host;
    std::unique_ptr<editortest::TemporarySettings> m_settings;
    std::unique_ptr<QObject> m_commands;
    std::unique_ptr<OutlineWindow> m_window;
    // Not owned here: the window is its parent.
    DatasheetPane *m_datasheet = nullptr;
};

TESSARY_WEB_TEST_MAIN(TestOutlineWindow)
#include "tst_outlinewindow.moc"
