// The hover tool tip (the server's hover text with the diagnostics and
// links of the spot), the position under a point, the mouse cursor's shape
// and the links a tool tip passes on.

#include "editor/commands/codeedittooltip.h"
#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/codeeditshared.h"
#include "editor/parsers/codeeditline.h"
#include "support/gui/guihost.h"
#include "support/json.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>

using editortest::setSetting;

namespace {

// A host that records the links it is asked to open.
class LinkHost : public WindowOnlyGuiHost
{
public:
    // Registers itself for the whole process, so two of these must not be alive at once: the
    // second would take over, and destroying either would leave no host.
    LinkHost() { setGuiHost(this); }
    ~LinkHost() override { setGuiHost(nullptr); }
    void openLink(const QString &text) override { links.append(text); }
    QStringList links;
};

// A shown editor with uniform character widths of 8 pixels, lines 16
// high and no margins.
struct Fixture
{
    // The members are already built when this body runs. It gives the editor simple measures, so
    // that the tests can work out pixels by hand: column n starts at x = 8n and row n at y = 16n.
    explicit Fixture(const QStringList &lines)
    {
        setSetting("Text Editor/Ibeam cursor", QStringLiteral("true"));
        inspect(editor).buffer().setLines(lines);
        editor.resize(600, 300);
        editor.show();
        inspect(editor).fields().options.fontRendering = 1;
        // Icon gutter, fold margin and line numbers all go to zero width, so x = 0 in the view is
        // the left edge of column 0.
        inspect(editor).fields().iconGutterWidth = 0;
        editor.setFoldMarginWidth(0);
        editor.setLineNumberMode(0);
        // Written after show() and the setters above, so these two values are the last ones set
        // and replace whatever was measured from the real font.
        inspect(editor).fields().lineHeight = 16;
        inspect(editor).fields().spaceWidth = 8;
    }

    QString tipText() const { return CodeEditToolTip::instance()->label()->text(); }
    // The hot span, that is the part of the line the tip belongs to, and not the outline of the
    // tip window.
    QRect tipRect() const { return CodeEditToolTip::instance()->tipRect(); }
    // Shows the tip as if the server had answered with this JSON. An empty string passes a null
    // result, which stands for no answer, so the tip can then be made from the line's marks alone.
    void hover(const CodeEditBufferPosition &position, const QString &json)
    {
        if (json.isEmpty()) {
            inspect(editor).languageServer().showHoverToolTip(position, QPoint(1, 1),
                                                              inspect(editor).fields().currentView, nullptr);
            return;
        }
        // Lives on the stack and is passed by pointer, so it is there for the length of the call.
        const JSON::Value result(json);
        inspect(editor).languageServer().showHoverToolTip(position, QPoint(1, 1), inspect(editor).fields().currentView,
                                                          &result);
    }
    void addMark(int line, std::unique_ptr<CodeEditLineAnnotation> mark)
    {
        // The kind must be read before the mark is moved into the list, since the pointer is null
        // afterwards.
        const int kind = mark->kind;
        CodeEditLineAnnotationList list;
        list.push_back(std::move(mark));
        inspect(editor).buffer().lineAt(line)->setAnnotations(kind, std::move(list));
    }

    // Declaration order matters here: host and settings are built before the editor and destroyed
    // after it, so the editor has both for its whole life.
    LinkHost host;
    editortest::TemporarySettings settings;
    CodeEdit editor;
};

// Makes a mark for the columns from start up to, but not including, start + length: 4 and 5 cover
// columns 4 to 8. In the tip, level 0 appears as "Error:" and level 1 as "Warning:".
std::unique_ptr<CodeEditLineDiagnosticAnnotation> diagnostic(int start, int length, int level, const QString &message,
                                                             const QString &actions = QString())
{
    auto mark = std::make_unique<CodeEditLineDiagnosticAnnotation>();
    mark->start = start;
    mark->length = length;
    mark->severity = level;
    mark->message = message;
    mark->codeActions = actions;
    return mark;
}

// Builds the reply by inserting text. The range must bring its own leading comma, as it follows
// the contents object directly, and the value is not escaped, so it must not contain quotes or
// backslashes. Passing the three strings to one arg() call keeps a percent sign in a value from
// being replaced.
QString hoverResult(const QString &kind, const QString &value, const QString &range = QString())
{
    return QStringLiteral(R"({"contents":{"kind":"%1","value":"%2"}%3})").arg(kind, value, range);
}

} // namespace

class HoverTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and row. The tool tip is a single shared object, so one left
    // open by an earlier row would otherwise make a visibility check pass or fail wrongly.
    void init() { CodeEditToolTip::instance()->hide(); }

    // A range on one line widens the hot span; one over two lines does not.
    void hoverRange_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        // Characters 2 to 6, the end not included, give x from 2 * 8 = 16 to 6 * 8 - 1 = 47.
        QTest::newRow("one line") << QStringLiteral(R"(,"range":{"start":{"line":0,"character":2},"end":{"line":0,"character":6}})")
                                  << 16 << 47;
        // The range ends on another line and is ignored, which leaves the hovered character 4 by
        // itself: 4 * 8 = 32 to 5 * 8 - 1 = 39.
        QTest::newRow("two lines") << QStringLiteral(R"(,"range":{"start":{"line":0,"character":2},"end":{"line":1,"character":6}})")
                                   << 32 << 39;
        // Without a range the span widens from column 0 (the range reads as
        // zeros, on one line).
        QTest::newRow("none") << QString() << 0 << 39;
    }
    void hoverRange()
    {
        QFETCH(QString, range);
        QFETCH(int, left);
        QFETCH(int, right);
        Fixture fixture({QStringLiteral("int value;"), QStringLiteral("x")});
        fixture.hover({0, 4}, hoverResult(QStringLiteral("plaintext"), QStringLiteral("int value"), range));
        QVERIFY(CodeEditToolTip::instance()->isVisible());
        QCOMPARE(fixture.tipRect().left(), left);
        QCOMPARE(fixture.tipRect().right(), right);
        // One line height: the span never covers a second row, even for the range over two lines.
        QCOMPARE(fixture.tipRect().height(), 16);
    }

    // Plain text is escaped; long texts are cut after 4096 characters.
    void hoverTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain text escaped") << QStringLiteral("plaintext") << QStringLiteral("a < b <b>")
                                            << QStringLiteral("a &lt; b &lt;b&gt;");
        // The cut text gets three full stops appended, so the result is 4096 + 3 characters long.
        QTest::newRow("5000 characters") << QStringLiteral("plaintext") << QString(5000, QLatin1Char('y'))
                                         << QString(4096, QLatin1Char('y')) + QStringLiteral("...");
        // Markdown is converted to HTML, with the paragraph tags and the final line break included
        // in the comparison.
        QTest::newRow("markdown") << QStringLiteral("markdown") << QStringLiteral("**int** x")
                                  << QStringLiteral("<p><strong>int</strong> x</p>\n");
        // Tags written in the markdown source must come out escaped; the tags in the result come
        // from the conversion alone.
        QTest::newRow("markdown's raw html as text") << QStringLiteral("markdown") << QStringLiteral("<b>x</b>")
                                                     << QStringLiteral("<p>&lt;b&gt;x&lt;/b&gt;</p>\n");
    }
    void hoverTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, text);
        Fixture fixture({QStringLiteral("int value;")});
        fixture.hover({0, 4}, hoverResult(kind, value));
        QCOMPARE(fixture.tipText(), text);
    }

    // The diagnostics and links of the spot follow the hover text with
    // their level names (messages escaped); a quick-fix link only when a
    // diagnostic there has code actions.
    void marksOfTheSpot()
    {
        Fixture fixture({QStringLiteral("int value = ;")});
        // Covers "value", columns 4 to 8. The message contains both tags and an ampersand, so the
        // expected text shows each of them escaped.
        fixture.addMark(0, diagnostic(4, 5, 1, QStringLiteral("<b>x</b> & y")));
        fixture.hover({0, 5}, hoverResult(QStringLiteral("plaintext"), QStringLiteral("int")));
        QCOMPARE(fixture.tipText(),
                 QStringLiteral("int<p><nobr><b>Warning:</b> &lt;b&gt;x&lt;/b&gt; &amp; y</nobr></p>"));
        // The span covers the diagnostic (and, without a hover range, starts
        // at column 0). Of marks with one start, the later one set comes
        // first.
        QCOMPARE(fixture.tipRect().left(), 0);
        // The diagnostic ends before column 9, so the right edge is 9 * 8 - 1 = 71, although the
        // hovered character 5 would end at 47.
        QCOMPARE(fixture.tipRect().right(), 71);

        // The non-empty action list is what brings in the Quick Fix link; the first diagnostic had
        // none, and its tip ended without one.
        fixture.addMark(0, diagnostic(10, 2, 0, QStringLiteral("expected expression"), QStringLiteral("[{}]")));
        auto link = std::make_unique<CodeEditLineParserLinkAnnotation>();
        link->start = 10;
        link->length = 3;
        link->url = QUrl(QStringLiteral("https://e.org/?a=1&b=2"));
        fixture.addMark(0, std::move(link));
        // Column 11 is inside both new marks, 10 to 11 and 10 to 12, but outside the first
        // diagnostic, which ends at column 8. No server text is given, so the tip starts with the
        // marks.
        fixture.hover({0, 11}, QString());
        QCOMPARE(fixture.tipText(),
                 QStringLiteral("<p>https://e.org/?a=1&amp;b=2<br/>Ctrl + click to follow link</p>"
                                "<p><nobr><b>Error:</b> expected expression</nobr></p>"
                                "<p><a href='quickfix'>Quick Fix</a></p>"));
        // Nothing to show: no tip.
        CodeEditToolTip::instance()->hide();
        // Column 1 is under none of the marks and there is no server text, so the tip hidden just
        // above must stay hidden.
        fixture.hover({0, 1}, QString());
        QVERIFY(!CodeEditToolTip::instance()->isVisible());
    }

    // IDE links of a hover text never reach the host; web and file links do.
    void linksPassedOn_data()
    {
        // The host should receive http, https and file links; the other three schemes in the table
        // must be dropped.
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("passed");
        QTest::newRow("action") << QStringLiteral("action://EditPaste") << false;
        QTest::newRow("sw") << QStringLiteral("sw://x") << false;
        QTest::newRow("https") << QStringLiteral("https://e.org") << true;
        QTest::newRow("http") << QStringLiteral("http://e.org") << true;
        QTest::newRow("file") << QStringLiteral("file:///tmp/a.c") << true;
        QTest::newRow("javascript") << QStringLiteral("javascript:x") << false;
    }
    void linksPassedOn()
    {
        QFETCH(QString, link);
        QFETCH(bool, passed);
        Fixture fixture({QStringLiteral("int value;")});
        fixture.hover({0, 4}, hoverResult(QStringLiteral("markdown"), QStringLiteral("[go](%1)").arg(link)));
        // The link is in the tip's text for the refused schemes too. The choice is therefore made
        // when a link is activated, not when the text is built.
        QVERIFY(fixture.tipText().contains(QStringLiteral("href=\"%1\"").arg(link)));
        // What the label's click does.
        Q_EMIT CodeEditToolTip::instance()->label()->linkActivated(link);
        // The tip closes on a click in either case, whether or not the link is passed on.
        QVERIFY(!CodeEditToolTip::instance()->isVisible());
        QCOMPARE(fixture.host.links, passed ? QStringList{link} : QStringList());
    }

    void positionAtPoint_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("topLine");
        QTest::addColumn<CodeEditBufferPosition>("position");
        QTest::newRow("x 3") << QPoint(3, 0) << 0 << CodeEditBufferPosition(0, 0);
        // A point goes to the nearer edge between characters: x 3 is closer to 0 and gives column
        // 0, while x 5 is closer to 8 and gives column 1.
        QTest::newRow("x 5") << QPoint(5, 0) << 0 << CodeEditBufferPosition(0, 1);
        // x 12 is exactly halfway through the second character and still gives column 1, so a tie
        // goes to the left. y 17 is in the second row, as rows are 16 high.
        QTest::newRow("second row") << QPoint(12, 17) << 0 << CodeEditBufferPosition(1, 1);
        QTest::newRow("one above the top row") << QPoint(0, -1) << 2 << CodeEditBufferPosition(1, 0);
    }
    void positionAtPoint()
    {
        QFETCH(QPoint, point);
        QFETCH(int, topLine);
        QFETCH(CodeEditBufferPosition, position);
        Fixture fixture({QStringLiteral("abcdef"), QStringLiteral("abcdef"), QStringLiteral("abcdef")});
        // The expected columns hold only without a margin, so this is checked before the position.
        QCOMPARE(inspect(fixture.editor).metrics().marginWidth(), 0);
        QCOMPARE(inspect(fixture.editor).languageServer().positionAtPoint(point, topLine, 0, true), position);
    }

    // Over a selected word with drag-and-drop editing: the arrow; Control
    // over a coloured symbol: the pointing hand; else the I-beam setting.
    void mouseCursor_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("ibeam");
        QTest::addColumn<int>("shape");
        QTest::newRow("plain text") << false << false << true << int(Qt::IBeamCursor);
        QTest::newRow("arrow setting") << false << false << false << int(Qt::ArrowCursor);
        QTest::newRow("selected word") << true << false << true << int(Qt::ArrowCursor);
        QTest::newRow("control over a symbol") << false << true << true << int(Qt::PointingHandCursor);
        // Both conditions hold here and the selection wins: the arrow appears although Control is
        // down over a symbol.
        QTest::newRow("control over a selected symbol") << true << true << true << int(Qt::ArrowCursor);
    }
    void mouseCursor()
    {
        QFETCH(bool, selected);
        QFETCH(bool, control);
        QFETCH(bool, ibeam);
        QFETCH(int, shape);
        Fixture fixture({QStringLiteral("int value;")});
        CodeEdit &editor = fixture.editor;
        // Set directly on the editor, because the fixture has already written the I-beam setting
        // as true for each row.
        inspect(editor).fields().options.ibeamCursor = ibeam;
        // This flag is in the state shared by editors, not in the fixture. Without it the selected
        // rows could not expect the arrow.
        codeEditShared().dragDropEditing = true;
        fixture.addMark(0, std::make_unique<CodeEditLineSemanticTokenAnnotation>(4, 5, 71));
        if (selected)
            editor.setSelection({{0, 4}, {0, 9}}, true);
        // x = 6 * 8 + 2 = 50 is inside column 6, in the middle of "value", and y 4 is in the first
        // row. The stored mouse position is relative to the editor, hence the mapping from the
        // view.
        inspect(editor).languageServerState().mousePosition =
            inspect(editor).fields().currentView->mapTo(&editor, QPoint(6 * 8 + 2, 4));
        // The modifiers are passed in as an argument, so neither a key press nor a real mouse move
        // is needed; the position comes from the state set above.
        inspect(editor).languageServer().updateMouseCursor(control ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(int(inspect(editor).fields().currentView->cursor().shape()), shape);
    }

    // Control over a document link of the server: the pointing hand.
    void documentLinkCursor()
    {
        Fixture fixture({QStringLiteral("#include \"a.h\"")});
        auto link = std::make_unique<CodeEditLineDocumentLinkAnnotation>();
        // Columns 9 to 13, the file name together with its quotes. The pointer is then placed at x
        // = 82, inside column 10.
        link->start = 9;
        link->length = 5;
        fixture.addMark(0, std::move(link));
        CodeEdit &editor = fixture.editor;
        inspect(editor).languageServerState().mousePosition =
            inspect(editor).fields().currentView->mapTo(&editor, QPoint(10 * 8 + 2, 4));
        inspect(editor).languageServer().updateMouseCursor(Qt::ControlModifier);
        QCOMPARE(inspect(editor).fields().currentView->cursor().shape(), Qt::PointingHandCursor);
        // Adding Shift ends the link state at the same spot: Control must be held without it. The
        // second call also shows that an earlier pointing hand is taken back.
        inspect(editor).languageServer().updateMouseCursor(Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(inspect(editor).fields().currentView->cursor().shape(), Qt::IBeamCursor);
    }

    // A view's tool-tip event without a server shows the marks of the spot
    // at once, unless the setting is off or text is selected.
    void toolTipEvent_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true << false << true;
        QTest::newRow("setting off") << false << false << false;
        QTest::newRow("selection") << true << true << false;
    }
    void toolTipEvent()
    {
        QFETCH(bool, setting);
        QFETCH(bool, selected);
        QFETCH(bool, shown);
        Fixture fixture({QStringLiteral("int value = ;")});
        // Written after the editor has been created, so the row with the setting off passes only
        // if a later change of the setting still takes effect.
        setSetting("Text Editor/Show Tooltip", setting ? QStringLiteral("true") : QStringLiteral("false"));
        fixture.addMark(0, diagnostic(4, 5, 0, QStringLiteral("unused")));
        // The selection covers "int", columns 0 to 2, and the event is over column 5. A selection
        // elsewhere on the line is thus enough to keep the tip away.
        if (selected)
            fixture.editor.setSelection({{0, 0}, {0, 3}}, true);
        CodeEditView *view = inspect(fixture.editor).fields().currentView;
        // Both points are the same spot, x = 5 * 8 + 2 = 42, once relative to the view and once on
        // the screen. It lies on the diagnostic, which covers columns 4 to 8.
        QHelpEvent event(QEvent::ToolTip, QPoint(5 * 8 + 2, 4), view->mapToGlobal(QPoint(42, 4)));
        // sendEvent delivers the event before it returns and does not take ownership, so the event
        // can be a local variable and the tip can be checked on the next line.
        QApplication::sendEvent(view, &event);
        QCOMPARE(CodeEditToolTip::instance()->isVisible(), shown);
        if (shown)
            QCOMPARE(fixture.tipText(), QStringLiteral("<p><nobr><b>Error:</b> unused</nobr></p>"));
    }
};

TESSARY_GUI_TEST_MAIN(HoverTest)
#include "tst_hover.moc"
