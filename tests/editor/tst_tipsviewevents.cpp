// The editor's tool tip (placement, hiding, its links), quick fixes with
// the code-action popup, the tips of the views (data tip, margin tip, fold
// preview), build-log marks, font and click actions, and the navigation
// commands handed to the editor host.

#include "editor/commands/codeeditcodeactionpopup.h"
#include "editor/commands/codeedittooltip.h"
#include "editor/commands/codeeditview.h"
#include "editor/commands/editorpopup.h"
#include "editor/core/codeedit.h"
#include "languageserver/protocolnames.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "framework/guibuilder/actions.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "support/bookmark.h"
#include "support/gui/guihost.h"
#include "support/json.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"
#include "tests/editor/lspeditortest.h"
#include "tests/guitest.h"
#include "widgets/menus/studiotooltip.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using editortest::setSetting;

namespace {

// Records what the editor hands on.
class RecordingHost : public WindowOnlyGuiHost, public EditorHost
{
public:
    // Registers itself for both roles, so whatever an editor hands on after this point lands in
    // the lists below.
    RecordingHost()
    {
        setGuiHost(this);
        setEditorHost(this);
    }
    // Takes both registrations back, so no editor made later calls into a host that is gone.
    ~RecordingHost() override
    {
        setEditorHost(nullptr);
        setGuiHost(nullptr);
    }
    void openLink(const QString &text) override { links.append(text); }
    void externalBrowserShowURL(const QString &url) override { urls.append(url); }
    bool isDebugging() const override { return debugging; }
    // The model goes out as the sink it implements; null, the start value, stands for no build
    // log.
    BuildLogSink *buildLog() const override { return log; }

    // Requests are written down as one line of text with the zero-based position, so a test can
    // compare kind, place and order at once. The path and the server are left out.
    void requestDefinition(const CodeEditBufferPosition &position, const Path &, LanguageServer::Server *) override
    {
        requests.append(QStringLiteral("definition %1,%2").arg(position.line).arg(position.column));
    }
    void requestDeclaration(const CodeEditBufferPosition &position, const Path &, LanguageServer::Server *) override
    {
        requests.append(QStringLiteral("declaration %1,%2").arg(position.line).arg(position.column));
    }
    // Of the two strings just the second, the new name, is recorded.
    void requestRename(const CodeEditBufferPosition &position, const QString &, const QString &name,
                       LanguageServer::Server *) override
    {
        requests.append(QStringLiteral("rename %1,%2 %3").arg(position.line).arg(position.column).arg(name));
    }
    void findReferences(const QString &uri, const CodeEditBufferPosition &position) override
    {
        requests.append(QStringLiteral("references %1,%2 %3").arg(position.line).arg(position.column).arg(uri));
    }
    // Notes how many members the edit has, or -1 when it is no JSON object. An empty edit gives
    // "apply 0", one with just "changes" gives "apply 1".
    void applyDocumentChanges(const JSON::Value &edit) override
    {
        requests.append(QStringLiteral("apply %1").arg(edit.isObject() ? edit.toObject().size() : -1));
    }

    QStringList links;
    QStringList urls;
    QStringList requests;
    bool debugging = false;
    // Not owned: a test points it at a model of its own.
    BuildLogModel *log = nullptr;
};

// Gives a test an editor with fixed measures, a host that records and settings of its own. The
// tips and the code-action popup are shared by the whole program, so the destructor has to put
// them away for the next test.
struct Fixture
{
    explicit Fixture(const QStringList &lines)
    {
        inspect(editor).buffer().setLines(lines);
        editor.resize(600, 300);
        editor.show();
        inspect(editor).fields().options.fontRendering = 1;
        inspect(editor).fields().iconGutterWidth = 0;
        editor.setFoldMarginWidth(0);
        editor.setLineNumberMode(0);
        // These come after show() and the margin setters, so that the fixed values are the ones
        // that stand, whatever was measured before.
        inspect(editor).fields().lineHeight = 16;
        inspect(editor).fields().spaceWidth = 8;
    }
    ~Fixture()
    {
        CodeEditToolTip::instance()->hide();
        // instance(false) gives null when no popup has been made yet, and does not make one just
        // to hide it.
        if (CodeEditCodeActionPopup *popup = CodeEditCodeActionPopup::instance(false)) {
            popup->hide();
            popup->clear();
        }
        QToolTip::hideText();
    }

    // The mark covers "length" characters from "start", both on one line. "actions" is the JSON
    // text of its code actions, which the editor reads when fixes are asked for.
    void addDiagnostic(int line, int start, int length, const QString &actions)
    {
        auto mark = std::make_unique<CodeEditLineDiagnosticAnnotation>();
        mark->start = start;
        mark->length = length;
        mark->message = QStringLiteral("problem");
        mark->codeActions = actions;
        // The line owns the mark from here on.
        inspect(editor).buffer().lineAt(line)->addAnnotation(std::move(mark));
    }
    // A tool-tip event at a point of the current view.
    void toolTip(const QPoint &point)
    {
        // The event goes straight to the view, so no real pointer has to rest there and no hover
        // delay passes.
        CodeEditView *view = inspect(editor).fields().currentView;
        QHelpEvent event(QEvent::ToolTip, point, view->mapToGlobal(point));
        QApplication::sendEvent(view, &event);
    }

    // The order of these three matters. Members are destroyed from the last to the first, so the
    // editor goes while its settings and host still exist.
    RecordingHost host;
    editortest::TemporarySettings settings;
    CodeEdit editor;
};

// Title and kind are put into the JSON as they are, so a title may not hold quotes or backslashes.
// The two-argument arg() fills both places in one pass, so a "%2" inside a title would stay.
QString fixAction(const QString &title, const QString &kind = QStringLiteral("quickfix"))
{
    return QStringLiteral(R"({"title":"%1","kind":"%2","edit":{"changes":{}}})").arg(title, kind);
}

// Gives an empty list both when there is no popup and when it has no rows. It does not look at
// whether the popup is visible; tests that care check that themselves.
QStringList popupRows()
{
    QStringList rows;
    CodeEditCodeActionPopup *popup = CodeEditCodeActionPopup::instance(false);
    if (!popup)
        return rows;
    for (int row = 0; row < popup->list()->count(); ++row)
        rows.append(popup->list()->item(row)->text());
    return rows;
}

QString popupTitle()
{
    CodeEditCodeActionPopup *popup = CodeEditCodeActionPopup::instance(false);
    return popup ? popup->titleLabel()->text() : QString();
}

} // namespace

// Most tests build a Fixture, drive the editor by an event or a direct call, and then read the
// result from the recording host, the shared popup or the shared tips. There is no init() slot:
// the Fixture's constructor and destructor do that work.
class TipsViewEventsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- The editor's tool tip.

    // On the 800x800 screen a tip that would pass the right or bottom edge
    // ends on the screen's last pixel, never left of the left edge.
    void tipPlacement_data()
    {
        // movedLeft and movedUp say which coordinate gives way. The tip's size depends on the
        // font, so the test works out the expected place from the real size.
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("movedLeft");
        QTest::addColumn<bool>("movedUp");
        QTest::newRow("inside") << QPoint(100, 100) << 5 << false << false;
        QTest::newRow("right edge") << QPoint(780, 100) << 5 << true << false;
        QTest::newRow("bottom edge") << QPoint(100, 795) << 5 << false << true;
        // 400 letters are wider than 800 pixels, so lining up the right edges would give a
        // negative x. The left edge wins, and the tip starts at 0.
        QTest::newRow("wider than the screen") << QPoint(300, 100) << 400 << true << false;
    }
    void tipPlacement()
    {
        QFETCH(QPoint, position);
        QFETCH(int, characters);
        QFETCH(bool, movedLeft);
        QFETCH(bool, movedUp);
        Fixture fixture({QStringLiteral("x")});
        const QRect screen = fixture.editor.screen()->geometry();
        // The rows' points are chosen for this size. On any other screen the test stops here
        // instead of failing at a placement.
        QCOMPARE(screen.size(), QSize(800, 800));
        CodeEditToolTip::showEditorTip(&fixture.editor, position, QString(characters, QLatin1Char('m')),
                                       inspect(fixture.editor).fields().currentView, QRect(), {0, 0});
        CodeEditToolTip *tip = CodeEditToolTip::instance();
        QVERIFY(tip->isVisible());
        const QSize size = tip->size();
        // QRect::right() is the last pixel inside, so 1 is added to get the edge: a tip 100 wide
        // on this screen goes to 799 + 1 - 100 = 700 and covers pixels 700 to 799.
        const int x = movedLeft ? std::max(screen.left(), screen.right() + 1 - size.width()) : position.x();
        const int y = movedUp ? std::max(screen.top(), screen.bottom() + 1 - size.height()) : position.y();
        QCOMPARE(tip->pos(), QPoint(x, y));
        if (size.width() > screen.width())
            QCOMPARE(tip->pos().x(), 0);
    }

    // Shift alone keeps the tip; a letter and Escape start the 300 ms timer.
    void tipHideTimer_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("hides");
        QTest::newRow("shift") << int(Qt::Key_Shift) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
    }
    void tipHideTimer()
    {
        QFETCH(int, key);
        QFETCH(bool, hides);
        Fixture fixture({QStringLiteral("x")});
        CodeEditToolTip::showEditorTip(&fixture.editor, QPoint(10, 10), QStringLiteral("tip"),
                                       inspect(fixture.editor).fields().currentView, QRect(), {0, 0});
        CodeEditToolTip *tip = CodeEditToolTip::instance();
        // Just the letter carries text, as a real key press would; Shift comes with its own
        // modifier set.
        QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::NoModifier,
                        key == Qt::Key_A ? QStringLiteral("a") : QString());
        // The key goes to the editor, not to the tip, which has to hide although it gets no input
        // itself.
        QApplication::sendEvent(&fixture.editor, &press);
        QCOMPARE(tip->hideTimer()->isActive(), hides);
        if (hides) {
            QCOMPARE(tip->hideTimer()->interval(), 300);
            // The tip is still there when the timer starts, so the check polls until the 300 ms
            // have passed.
            QTRY_VERIFY(!tip->isVisible());
        }
    }

    // "quickfix" opens the code-action popup for the tip's position; other
    // links go to the host's untrusted link opener.
    void tipLinks()
    {
        Fixture fixture({QStringLiteral("int a = 1")});
        // The mark stands at column 4, the same position the tip is given as its last argument.
        // That position is where the "quickfix" link looks for fixes.
        fixture.addDiagnostic(0, 4, 1, QLatin1Char('[') + fixAction(QStringLiteral("fix a")) + QLatin1Char(']'));
        CodeEditToolTip::showEditorTip(&fixture.editor, QPoint(10, 10), QStringLiteral("tip"),
                                       inspect(fixture.editor).fields().currentView, QRect(), {0, 4});
        CodeEditToolTip *tip = CodeEditToolTip::instance();
        // The link is activated by a call, so no place in the tip's text has to be hit with the
        // mouse.
        tip->linkActivated(QStringLiteral("quickfix"));
        QVERIFY(!tip->isVisible());
        QVERIFY(CodeEditCodeActionPopup::instance(false)->isVisible());
        QCOMPARE(popupRows(), QStringList{QStringLiteral("fix a")});
        // A link that is not "quickfix" leaves through openLink() of the host, and nothing is
        // opened here.
        tip->linkActivated(QStringLiteral("https://example.org/page"));
        QCOMPARE(fixture.host.links, QStringList{QStringLiteral("https://example.org/page")});
    }

    // --- Quick fixes.

    // From a line without diagnostics every fix of the document is listed
    // with its 1-based column and line.
    void fixesOfTheDocument()
    {
        // The empty fourth line is there to hold the caret where no diagnostic is.
        Fixture fixture({QStringLiteral("aaaa"), QStringLiteral("bbbb"), QStringLiteral("cccc"), QString()});
        for (int line = 0; line < 3; ++line)
            fixture.addDiagnostic(line, line + 1, 2,
                                  QLatin1Char('[') + fixAction(QStringLiteral("fix %1").arg(line)) + QLatin1Char(']'));
        fixture.editor.setCaretPosition({3, 0});
        fixture.editor.quickFix();
        QCOMPARE(popupRows(), (QStringList{QStringLiteral("fix 0 (column: 2 line: 1)"),
                                           QStringLiteral("fix 1 (column: 3 line: 2)"),
                                           QStringLiteral("fix 2 (column: 4 line: 3)")}));
        QCOMPARE(popupTitle(), QStringLiteral("<b>Quick Fixes</b>"));
        QCOMPARE(CodeEditCodeActionPopup::instance(false)->list()->currentRow(), 0);
        // At the caret: that diagnostic's fixes, without positions.
        fixture.editor.setCaretPosition({1, 2});
        fixture.editor.quickFix();
        QCOMPARE(popupRows(), QStringList{QStringLiteral("fix 1")});
    }

    // Only actions of kind "quickfix" are listed; text that does not parse
    // gives no row.
    void actionKinds_data()
    {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("title");
        // The first action has another kind and the second none at all; both are left out, and the
        // title says so.
        QTest::newRow("other kinds") << QStringLiteral(R"([{"title":"r","kind":"refactor"},{"title":"n"}])")
                                     << QStringList() << QStringLiteral("<b>No code actions available</b>");
        QTest::newRow("mixed") << (QLatin1Char('[') + fixAction(QStringLiteral("r"), QStringLiteral("refactor")) + ','
                                   + fixAction(QStringLiteral("q")) + ']')
                               << QStringList{QStringLiteral("q")} << QStringLiteral("<b>Quick Fixes</b>");
        // The text breaks off in the middle of an object. It gives the same empty popup as a
        // diagnostic without fixes.
        QTest::newRow("malformed") << QStringLiteral("[{\"title\":") << QStringList()
                                   << QStringLiteral("<b>No code actions available</b>");
        // The object has the right kind but is not inside an array, so it is not taken for a list
        // of one.
        QTest::newRow("not an array") << QStringLiteral(R"({"kind":"quickfix","title":"x"})") << QStringList()
                                      << QStringLiteral("<b>No code actions available</b>");
    }
    void actionKinds()
    {
        QFETCH(QString, actions);
        QFETCH(QStringList, rows);
        QFETCH(QString, title);
        Fixture fixture({QStringLiteral("int a")});
        fixture.addDiagnostic(0, 0, 3, actions);
        // Column 1 lies inside the mark, which covers 0 to 3, so an empty result comes from the
        // actions and not from a missed diagnostic.
        fixture.editor.quickFix(CodeEditBufferPosition(0, 1));
        QCOMPARE(popupRows(), rows);
        QCOMPARE(popupTitle(), title);
        // isHidden() tells whether the list itself was hidden, apart from the popup around it.
        // Without rows just the title is left to see.
        QCOMPARE(CodeEditCodeActionPopup::instance(false)->list()->isHidden(), rows.isEmpty());
    }

    // A selection that ends at column 0 of a line takes that line's marks
    // starting at 0.
    void selectionEndingAtColumnZero()
    {
        Fixture fixture({QStringLiteral("aaaa"), QStringLiteral("bbbb"), QStringLiteral("cccc")});
        fixture.addDiagnostic(2, 0, 2, QLatin1Char('[') + fixAction(QStringLiteral("at zero")) + QLatin1Char(']'));
        fixture.addDiagnostic(2, 1, 2, QLatin1Char('[') + fixAction(QStringLiteral("at one")) + QLatin1Char(']'));
        // The selection ends at (2, 0). The mark at column 0 touches that end and is listed; the
        // one at column 1 begins behind it and is not. The row shows its position because a
        // selection may span several lines.
        fixture.editor.setSelection({{0, 2}, {2, 0}}, true);
        fixture.editor.quickFix();
        QCOMPARE(popupRows(), QStringList{QStringLiteral("at zero (column: 1 line: 3)")});
    }

    // The range rules of the buffer's annotation query.
    void annotationsInRange_data()
    {
        // A mark written "1+2" starts at column 1 and covers columns 1 and 2. "found" lists the
        // marks as line:start, in document order.
        QTest::addColumn<CodeEditSelection>("range");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QStringList>("found");
        // Marks: line 0 at 1+2, line 1 at 0+1 and 3+1, line 2 at 2+2.
        QTest::newRow("one line") << CodeEditSelection{{1, 1}, {1, 3}} << false << QStringList{QStringLiteral("1:3")};
        QTest::newRow("stream") << CodeEditSelection{{2, 1}, {0, 2}} << false
                                << QStringList{QStringLiteral("0:1"), QStringLiteral("1:0"), QStringLiteral("1:3")};
        QTest::newRow("stream end inside a mark") << CodeEditSelection{{0, 2}, {2, 2}} << false
                                                  << QStringList{QStringLiteral("0:1"), QStringLiteral("1:0"),
                                                                 QStringLiteral("1:3"), QStringLiteral("2:2")};
        QTest::newRow("block") << CodeEditSelection{{0, 3}, {2, 4}} << true
                               << QStringList{QStringLiteral("1:3"), QStringLiteral("2:2")};
        QTest::newRow("stream start past the mark") << CodeEditSelection{{0, 3}, {1, 0}} << false
                                                    << QStringList{QStringLiteral("1:0")};
    }
    void annotationsInRange()
    {
        QFETCH(CodeEditSelection, range);
        QFETCH(bool, block);
        QFETCH(QStringList, found);
        Fixture fixture({QStringLiteral("aaaa"), QStringLiteral("bbbb"), QStringLiteral("cccc")});
        fixture.addDiagnostic(0, 1, 2, QString());
        fixture.addDiagnostic(1, 0, 1, QString());
        fixture.addDiagnostic(1, 3, 1, QString());
        fixture.addDiagnostic(2, 2, 2, QString());
        // The query fills this list with pairs of line number and mark.
        CodeEditAnnotationPairs list;
        inspect(fixture.editor).buffer().annotationsInRange(range, block, list);
        QStringList texts;
        for (const auto &[line, mark] : list)
            texts.append(QStringLiteral("%1:%2").arg(line).arg(mark->start));
        QCOMPARE(texts, found);
    }

    // Without a current row nothing is applied and the popup stays; the
    // activated row's edit goes to the host, an empty one when missing.
    void applyingActions()
    {
        Fixture fixture({QStringLiteral("int a")});
        // The first action has an edit with one member, the second has no edit, so the host's
        // "apply 1" and "apply 0" tell which was carried out.
        fixture.addDiagnostic(0, 0, 3, QStringLiteral(R"([{"title":"x","kind":"quickfix","edit":{"changes":{}}},)"
                                                      R"({"title":"y","kind":"quickfix"}])"));
        fixture.editor.quickFix(CodeEditBufferPosition(0, 0));
        CodeEditCodeActionPopup *popup = CodeEditCodeActionPopup::instance(false);
        // The popup selects a row by itself when it opens, so the state without one has to be
        // made.
        popup->list()->setCurrentRow(-1);
        popup->applyCurrentCodeAction();
        QVERIFY(popup->isVisible());
        QVERIFY(fixture.host.requests.isEmpty());
        popup->list()->setCurrentRow(1);
        popup->applyCurrentCodeAction();
        // The action without an edit still reaches the host, as an empty object.
        QCOMPARE(fixture.host.requests, QStringList{QStringLiteral("apply 0")});
        QVERIFY(!popup->isVisible());
        QCOMPARE(popup->list()->count(), 0);
        // Applying has emptied the list, so the fixes have to be asked for again before the first
        // row can be used.
        fixture.editor.quickFix(CodeEditBufferPosition(0, 0));
        popup->applyCodeAction(popup->list()->item(0));
        QCOMPARE(fixture.host.requests.last(), QStringLiteral("apply 1"));
    }

    // One popup serves all editors: a second editor's fixes replace the
    // first's.
    void secondEditorReplacesRows()
    {
        Fixture first({QStringLiteral("one")});
        first.addDiagnostic(0, 0, 3, QLatin1Char('[') + fixAction(QStringLiteral("first")) + QLatin1Char(']'));
        first.editor.quickFix(CodeEditBufferPosition(0, 0));
        // A bare editor and not a second Fixture: that would register another host and, when
        // destroyed, leave none registered for the first.
        CodeEdit second;
        inspect(second).buffer().setLines({QStringLiteral("two")});
        second.show();
        auto mark = std::make_unique<CodeEditLineDiagnosticAnnotation>();
        // The start keeps its default. With a length of 3 the mark has to hold the asked position,
        // column 1.
        mark->length = 3;
        mark->codeActions = QLatin1Char('[') + fixAction(QStringLiteral("second")) + QLatin1Char(']');
        inspect(second).buffer().lineAt(0)->addAnnotation(std::move(mark));
        second.quickFix(CodeEditBufferPosition(0, 1));
        QCOMPARE(popupRows(), QStringList{QStringLiteral("second")});
    }

    // --- The tips of the views.

    // Not while text is selected nor with the setting off; the margin tip
    // still appears with the setting off.
    void textTipAndMarginTip()
    {
        Fixture fixture({QStringLiteral("int a = 1"), QStringLiteral("b")});
        fixture.addDiagnostic(0, 4, 1, QString());
        fixture.editor.setSelection({{0, 0}, {0, 3}}, true);
        // x = 34 is column 4, where the diagnostic is, so there would be something to show. The
        // selection covers columns 0 to 3 and not this point: any selection in the text keeps the
        // tip away.
        fixture.toolTip(QPoint(4 * 8 + 2, 4));
        QVERIFY(!CodeEditToolTip::instance()->isVisible());
        fixture.editor.clearSelection();
        setSetting("Text Editor/Show Tooltip", QStringLiteral("false"));
        // The same point, now without a selection, so this time it is the setting that keeps the
        // tip away.
        fixture.toolTip(QPoint(4 * 8 + 2, 4));
        QVERIFY(!CodeEditToolTip::instance()->isVisible());
        // Gives the view a margin to point at. It has to come after the text checks, since it
        // moves the text 16 pixels to the right.
        inspect(fixture.editor).fields().iconGutterWidth = 16;
        int asked = -1;
        // The view asks by signal and takes the answer from tipText, so the slot must fill it
        // before it returns; the direct connection sees to that.
        connect(&fixture.editor, &CodeEdit::marginTipRequested, this, [&asked](CodeEdit *editor, int line) {
            asked = line;
            inspect(editor).fields().tipText = QStringLiteral("breakpoint");
        });
        fixture.toolTip(QPoint(5, 16 + 4));
        QCOMPARE(asked, 1);
        // The margin's tip is Qt's own QToolTip and not the editor's CodeEditToolTip, which stays
        // out of this check.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("breakpoint"));
    }

    // While debugging the expression under the pointer: the whole chain of
    // member accesses.
    void dataTipExpression_data()
    {
        // Columns in the text: "a" is 4, "b" 6, "->" 7 and 8, "c" 9, "[" 10, "1" 11 and ";" 13.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expression");
        // "x = a.b->c[1];"
        QTest::newRow("over c") << 9 << QStringLiteral("a.b->c");
        // The scan also runs to the right: from the first name it takes in the members behind it,
        // but not the index.
        QTest::newRow("over a") << 4 << QStringLiteral("a.b->c");
        // The bracket belongs to no name, but "c" is directly before it, so the chain that ends
        // there is taken.
        QTest::newRow("over the bracket") << 10 << QStringLiteral("a.b->c");
        QTest::newRow("over 1") << 11 << QStringLiteral("1");
        // The text has 14 characters. A column behind its end gives nothing and must not be read.
        QTest::newRow("past the end") << 30 << QString();
        // The left scan starts before the pointer.
        QTest::newRow("over the blank after x") << 1 << QStringLiteral("x");
        // Before the semicolon is "]", which ends no name, so the result is empty.
        QTest::newRow("over the semicolon") << 13 << QString();
    }
    void dataTipExpression()
    {
        QFETCH(int, column);
        QFETCH(QString, expression);
        int first = 0;
        int last = 0;
        // "first" and "last" are filled by the call; this test compares the expression alone.
        QCOMPARE(CodeEditNavigationOperations::dataTipExpression(QStringLiteral("x = a.b->c[1];"), column, first, last), expression);
    }

    // The data tip asks through the signal; a one-line selection holding
    // the pointer is asked as it is; a point below the document asks
    // nothing.
    void dataTipRequests()
    {
        Fixture fixture({QStringLiteral("x = a.b->c[1];")});
        // The host's answer decides which tip a hover brings: while debugging, the view asks for
        // the value of an expression.
        fixture.host.debugging = true;
        QStringList asked;
        connect(&fixture.editor, &CodeEdit::dataTipRequested, this,
                [&asked](CodeEdit *editor, int line, const QString &expression) {
                    asked.append(QStringLiteral("%1 %2").arg(line).arg(expression));
                    inspect(editor).fields().tipText = QStringLiteral("value");
                });
        // x = 74 is column 9, the "c", so the whole chain "a.b->c" is asked for.
        fixture.toolTip(QPoint(9 * 8 + 2, 4));
        // The answer shows in the data tip that every editor shares.
        QVERIFY(isDataTipVisible());
        QCOMPARE(dataTip()->label()->text(), QStringLiteral("value"));
        // The data tip is shared, so it is closed before the next hover to start from a clean
        // state.
        closeDataTip();
        QVERIFY(!isDataTipVisible());
        // Columns 2 to 7 are "= a.b". That is no expression the scan would find, so it shows that
        // the selected text is passed on unchanged.
        fixture.editor.setSelection({{0, 2}, {0, 7}}, true);
        fixture.toolTip(QPoint(5 * 8 + 2, 4));
        fixture.editor.clearSelection();
        fixture.toolTip(QPoint(9 * 8 + 2, 16 * 5 + 4));
        QCOMPARE(asked, (QStringList{QStringLiteral("0 a.b->c"), QStringLiteral("0 = a.b")}));
    }

    // A hover answer for a request that is no longer the latest shows
    // nothing.
    void staleHoverAnswerIgnored()
    {
        Fixture fixture({QStringLiteral("int a")});
        // Puts the editor in the state it has after asking for a hover, so answers can be fed in
        // without a server.
        inspect(fixture.editor).languageServerState().hoverRequestView = inspect(fixture.editor).fields().currentView;
        // The latest request has the id 2. An answer is shown only if its id is the one kept here.
        inspect(fixture.editor).languageServerState().pendingRequests[9] = 2;
        // The id 1 belongs to an earlier request, so its text must not appear, even though the
        // answer itself is well formed.
        fixture.editor.resultReceived(
            QString(), JSON::Value(QStringLiteral(R"({"contents":{"kind":"plaintext","value":"old"}})")), 1);
        QVERIFY(!CodeEditToolTip::instance()->isVisible());
        fixture.editor.resultReceived(
            QString(), JSON::Value(QStringLiteral(R"({"contents":{"kind":"plaintext","value":"new"}})")), 2);
        QVERIFY(CodeEditToolTip::instance()->isVisible());
        QCOMPARE(CodeEditToolTip::instance()->label()->text(), QStringLiteral("new"));
    }

    // The preview of a collapsed fold: at most the setting's lines, then
    // "..."; the common indentation removed; the text escaped.
    void foldPreview_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("preview");
        // Builds the first thirty lines as they look without their indentation: "{" and then x<1>
        // to x<29>.
        QString thirty = QStringLiteral("{");
        for (int line = 1; line < 30; ++line)
            thirty += QStringLiteral("\nx<%1>").arg(line);
        // The limit cuts after thirty lines, so the closing brace is not shown and "..." stands in
        // its place.
        QTest::newRow("100 lines") << 100 << (QStringLiteral("<code><pre>") + thirty.toHtmlEscaped()
                                              + QStringLiteral("\n...</pre></code>"));
        // Five lines are under the limit: the opening brace, three lines and the closing brace,
        // without "...".
        QTest::newRow("5 lines") << 5
                                 << QStringLiteral("<code><pre>{\nx&lt;1&gt;\nx&lt;2&gt;\nx&lt;3&gt;\n}</pre></code>");
    }
    void foldPreview()
    {
        QFETCH(int, length);
        QFETCH(QString, preview);
        QStringList lines{QStringLiteral("    {")};
        // Runs to length - 2, since the first and the last line of the fold are the braces.
        // "after" is outside the fold and must not show up in the preview.
        for (int line = 1; line < length - 1; ++line)
            lines.append(QStringLiteral("    x<%1>").arg(line));
        lines.append(QStringLiteral("    }"));
        lines.append(QStringLiteral("after"));
        Fixture fixture(lines);
        CodeEditLine *first = inspect(fixture.editor).buffer().lineAt(0);
        // The fold is made by hand and does not wait for a parser: both bits of 0xC00 are cleared,
        // then 0x400 is set on the first line and 0x800 on the last.
        first->flags = (first->flags & ~0xC00u) | 0x400;
        CodeEditLine *last = inspect(fixture.editor).buffer().lineAt(length - 1);
        last->flags = (last->flags & ~0xC00u) | 0x800;
        // The last line is one level deeper than the first, like the inside of the fold it closes.
        last->foldLevel = first->foldLevel + 1;
        // The expected texts are built for a limit of thirty, so a changed default is reported
        // here first.
        QCOMPARE(inspect(fixture.editor).navigation().foldPreviewLines, 30);
        QCOMPARE(inspect(fixture.editor).navigation().foldPreview(0), preview);
    }

    void expandTabs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tabSize");
        QTest::addColumn<bool>("whitespace");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no tab") << QStringLiteral("a b") << 4 << false << QStringLiteral("a b");
        // "a" fills column 0, so the tab reaches to column 4 with three spaces, not four.
        QTest::newRow("tab") << QStringLiteral("a\tb") << 4 << false << QStringLiteral("a   b");
        // With a tab size of 1 the tab character stays in the text.
        QTest::newRow("tab size 1") << QStringLiteral("a\tb") << 1 << false << QStringLiteral("a\tb");
        // The tab takes the same three columns, but the first of them shows its sign (0xBB), and
        // the blank behind it becomes a middle dot (0xB7).
        QTest::newRow("shown") << QStringLiteral("a\t b") << 4 << true
                               << (QStringLiteral("a") + QChar(0xBB) + QStringLiteral("  ") + QChar(0xB7) + 'b');
    }
    void expandTabs()
    {
        QFETCH(QString, text);
        QFETCH(int, tabSize);
        QFETCH(bool, whitespace);
        QFETCH(QString, expected);
        CodeEditLine line(text);
        QCOMPARE(CodeEditNavigationOperations::expandTabs(&line, tabSize, whitespace), expected);
        // The call also leaves a bit on the line, for text without a tab as well. It is checked
        // just for the plain form with a tab size of at least 2.
        if (!whitespace && tabSize >= 2)
            QVERIFY(line.flags & 0x200000);
    }

    // Kinds 2, 3 and 4 mark a note, a warning and an error; kind 1, line 0
    // and lines beyond the document mark nothing.
    void buildLogMarks()
    {
        Fixture fixture({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        // Serves for paths alone: no file is written, since the marks are matched by path.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("main.c"));
        inspect(fixture.editor).document().setPath(Path(path));
        BuildLogModel log;
        fixture.host.log = &log;
        // Adds one entry whose kind goes into both the flags and the location. Log lines count
        // from 1, buffer lines from 0.
        auto add = [&log](const QString &file, int line, int kind) {
            BuildLogEntry *entry = log.newEntry(nullptr);
            entry->setFlags(unsigned(kind));
            entry->setLocation(Bookmark(Path(file), line, 0, QString(), kind, 0, 0, QString(), 0));
        };
        add(path, 1, 2);
        add(path, 2, 3);
        add(path, 3, 5);
        // A later entry of kind 1 on the same line neither adds a mark nor takes away the one from
        // kind 2.
        add(path, 1, 1);
        add(path, 0, 4);
        add(path, 4, 4);
        add(folder.filePath(QStringLiteral("other.c")), 2, 4);
        inspect(fixture.editor).buffer().lineAt(1)->flags |= 0x2;
        inspect(fixture.editor).navigation().updateBuildLogMarks();
        // The mask 0xE picks the three mark bits, so other flags of the line do not disturb the
        // comparison.
        QCOMPARE(inspect(fixture.editor).buffer().lineAt(0)->flags & 0xE, 0x8u);
        QCOMPARE(inspect(fixture.editor).buffer().lineAt(1)->flags & 0xE, 0x4u);
        QCOMPARE(inspect(fixture.editor).buffer().lineAt(2)->flags & 0xE, 0x2u);
    }

    void antialiasThreshold_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("strategy");
        // The threshold is 12: sizes below it are drawn without antialiasing, and 12 itself is
        // already antialiased.
        QTest::newRow("10 points") << 10 << int(QFont::NoAntialias);
        QTest::newRow("12 points") << 12 << int(QFont::PreferDefault);
    }
    void antialiasThreshold()
    {
        QFETCH(int, points);
        QFETCH(int, strategy);
        Fixture fixture({QStringLiteral("a")});
        // Set before the font, since setFont() is what works out the text font with the threshold
        // applied.
        setSetting("Text Editor/Antialias Threshold", QStringLiteral("12"));
        QFont font = fixture.editor.font();
        font.setPointSize(points);
        fixture.editor.setFont(font);
        QCOMPARE(int(inspect(fixture.editor).fields().textFont.styleStrategy() & 0xFFFF), strategy);
    }

    void clickCodesTwoAndThree()
    {
        Fixture fixture({QStringLiteral("a")});
        for (const char *key : {"Environment/Project Explorer/Middle Click Action",
                                "Environment/Project Explorer/Ctrl+Left Click Action"})
            setSetting(key, QStringLiteral("Paste"));
        QVERIFY(!inspect(fixture.editor).pointer().clickAction(2));
        QVERIFY(!inspect(fixture.editor).pointer().clickAction(3));
    }

    // Stored click actions hold the action's text; each text names its
    // command of the command table, a command name stands for itself.
    void clickActionTexts_data()
    {
        // An empty "command" means that the stored text leads to no action.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("command");
        QTest::newRow("Paste") << QStringLiteral("Paste") << QStringLiteral("EditPaste");
        QTest::newRow("Go To Definition") << QStringLiteral("Go To Definition") << QStringLiteral("EditGoToDefinition");
        QTest::newRow("Find References") << QStringLiteral("Find References") << QStringLiteral("EditFindReferences");
        QTest::newRow("Find in Solution") << QStringLiteral("Find in Solution") << QStringLiteral("EditFindInSolution");
        QTest::newRow("Find Help") << QStringLiteral("Find Help") << QStringLiteral("HelpF1Help");
        QTest::newRow("Go To Method") << QStringLiteral("Go To Method") << QStringLiteral("EditFindMethod");
        QTest::newRow("Go To Include") << QStringLiteral("Go To Include") << QStringLiteral("EditFindInclude");
        // Text that is none of the known phrases is tried as a command name, so any command of the
        // table can be stored.
        QTest::newRow("a command name") << QStringLiteral("EditSelectWord") << QStringLiteral("EditSelectWord");
        QTest::newRow("Default") << QStringLiteral("Default") << QString();
        QTest::newRow("unknown text") << QStringLiteral("Go Somewhere") << QString();
    }
    void clickActionTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, command);
        QWidget owner;
        // The command table has to exist before clickAction() is called, as the actions it returns
        // come from there.
        Actions table(&owner);
        Fixture fixture({QStringLiteral("a")});
        setSetting("Environment/Project Explorer/Alt+Left Click Action", stored);
        // Code 9 is the one that reads the Alt+Left Click setting written above.
        const QAction *action = inspect(fixture.editor).pointer().clickAction(9);
        // A null action counts as the empty name, which is what "Default" and an unknown text have
        // to give.
        QCOMPARE(action ? action->objectName() : QString(), command);
    }

    void editorKind()
    {
        Fixture fixture({QStringLiteral("a")});
        inspect(fixture.editor).navigation().setEditorKind(2);
        QVERIFY(inspect(fixture.editor).navigation().isEditorKind(2));
        QVERIFY(!inspect(fixture.editor).navigation().isEditorKind(0));
    }

    // --- Navigation commands.

    void functionMoves_data()
    {
        QTest::addColumn<QList<int>>("functions");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("next");
        // The line the caret should reach, or -1 when it should stay where it is.
        QTest::addColumn<int>("target");
        // Functions at lines 2 and 10; -1: "No next procedure".
        const QList<int> two{2, 10};
        QTest::newRow("next from a function's line") << two << 2 << true << 10;
        QTest::newRow("next from inside") << two << 5 << true << 10;
        // The search is for a line strictly below the caret, so the function the caret is on does
        // not count.
        QTest::newRow("next from the last") << two << 10 << true << -1;
        QTest::newRow("next below the last") << two << 12 << true << -1;
        QTest::newRow("previous from inside") << two << 5 << false << 2;
        QTest::newRow("previous from a function's line") << two << 10 << false << 2;
        QTest::newRow("previous from the first") << two << 2 << false << -1;
        QTest::newRow("previous above the first") << two << 0 << false << -1;
        QTest::newRow("no functions next") << QList<int>() << 3 << true << -1;
        QTest::newRow("no functions previous") << QList<int>() << 3 << false << -1;
    }
    void functionMoves()
    {
        QFETCH(QList<int>, functions);
        QFETCH(int, caret);
        QFETCH(bool, next);
        QFETCH(int, target);
        Fixture fixture(editortest::numberedTexts(14));
        // The list is filled by hand, in rising order of lines, so no server is needed.
        for (int line : functions)
            inspect(fixture.editor).languageServerState().functionList.append({line, QStringLiteral("f%1").arg(line)});
        // Column 1 and not 0, so that a landing at the start of a function's line is seen as a
        // move.
        fixture.editor.setCaretPosition({caret, 1});
        QStringList messages;
        connect(&fixture.editor, &CodeEdit::message, this, [&messages](const QString &text) { messages.append(text); });
        next ? fixture.editor.findNextFunction() : fixture.editor.findPrevFunction();
        if (target < 0) {
            // Both directions report with the same text, the search upwards included.
            QCOMPARE(messages, QStringList{QStringLiteral("No next procedure")});
            QCOMPARE(inspect(fixture.editor).caret().position().line, caret);
        } else {
            QVERIFY(messages.isEmpty());
            QCOMPARE(inspect(fixture.editor).caret().position(), CodeEditBufferPosition(target, 0));
        }
    }

    // The command position takes the smaller line and the smaller column
    // of the selection's ends.
    void commandPosition()
    {
        Fixture fixture(editortest::numberedTexts(14));
        // The lines are 10 and 12 and the columns 8 and 2. Each is taken by itself, which gives
        // 10,2, a position that is neither end of the selection.
        fixture.editor.setSelection({{10, 8}, {12, 2}}, true);
        fixture.editor.goToDefinition();
        fixture.editor.goToDeclaration();
        fixture.editor.clearSelection();
        fixture.editor.setCaretPosition({3, 1});
        // A position passed in goes before the caret, which is at (3, 1).
        fixture.editor.goToDeclaration(CodeEditBufferPosition(4, 5));
        QCOMPARE(fixture.host.requests, (QStringList{QStringLiteral("definition 10,2"), QStringLiteral("declaration 10,2"),
                                                     QStringLiteral("declaration 4,5")}));
    }

    // References go to the host whatever server the document has, under
    // the URI the document is opened with (the one encoder of paths).
    void referencesWithoutTheEditorsServer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        QTest::newRow("plain") << "/tmp/x/main.c" << "file:///tmp/x/main.c";
        // Left as they are, "#" would start a fragment and "?" a query, and the path would be cut
        // short. They become %23 and %3F.
        QTest::newRow("number sign and question mark") << "/tmp/x/a#b?.c" << "file:///tmp/x/a%23b%3F.c";
        // The letter is two bytes in UTF-8, and each byte is encoded by itself.
        QTest::newRow("e acute") << QString::fromUtf8("/tmp/x/\xc3\xa9.c") << "file:///tmp/x/%C3%A9.c";
    }
    void referencesWithoutTheEditorsServer()
    {
        QFETCH(QString, path);
        QFETCH(QString, uri);
        Fixture fixture({QStringLiteral("int a;")});
        inspect(fixture.editor).document().setPath(Path(path));
        // Makes sure that this editor really has no server, so the request cannot depend on one.
        QVERIFY(!fixture.editor.server);
        fixture.editor.setCaretPosition({0, 4});
        fixture.editor.findReferences();
        QCOMPARE(fixture.host.requests, QStringList{QStringLiteral("references 0,4 ") + uri});
        // Ties the table's literal to the encoder used for opening documents, so the two cannot
        // drift apart.
        QCOMPARE(uri, LanguageServer::pathToUri(inspect(fixture.editor).document().path()));
    }

    // Rename asks with the selection or word; cancelled or empty sends
    // nothing; without a running server it does not ask.
    void rename()
    {
        lspeditortest::EditorSession session(QStringLiteral("completion.json"), QStringLiteral("int value = 1;\n"));
        RecordingHost host;
        // The RecordingHost has just registered itself for both roles. The session needs its own
        // GUI host, so that one is put back and the recording host stays for the editor's
        // requests.
        setGuiHost(&session.host);
        QVERIFY(session.open());
        CodeEdit &editor = *session.editor;
        // Column 6 is inside "value", which starts at 4, so the whole word is offered as the old
        // name.
        editor.setCaretPosition({0, 6});
        QStringList asked;
        // Without a value it stands for a cancelled question. An empty string is a question that
        // was confirmed with nothing typed.
        std::optional<QString> answer;
        // Takes the place of the input dialog, which would block the test. "answer" is captured by
        // reference, so each call gives what it holds at that moment.
        CodeEditNavigationOperations::setTextQuestion([&](QWidget *, const QString &title, const QString &label, const QString &text) {
            asked.append(title + '|' + label + '|' + text);
            return answer;
        });
        editor.renameSymbol();
        answer = QString();
        editor.renameSymbol();
        QVERIFY(host.requests.isEmpty());
        answer = QStringLiteral("count");
        editor.renameSymbol();
        // The question is static and holds references to locals of this function, so it has to be
        // reset before they go out of scope.
        CodeEditNavigationOperations::setTextQuestion({});
        QCOMPARE(host.requests, QStringList{QStringLiteral("rename 0,6 count")});
        QCOMPARE(asked.first(), QStringLiteral("Rename Symbol|Enter new name|value"));
        // All three calls asked, though just the last one led to a request.
        QCOMPARE(asked.size(), 3);
    }

    void renameWithoutServer()
    {
        Fixture fixture({QStringLiteral("int a;")});
        bool asked = false;
        CodeEditNavigationOperations::setTextQuestion([&](QWidget *, const QString &, const QString &, const QString &) {
            asked = true;
            // A usable answer, so that a question asked by mistake would also show up as a
            // request.
            return std::optional<QString>(QStringLiteral("b"));
        });
        fixture.editor.renameSymbol();
        CodeEditNavigationOperations::setTextQuestion({});
        QVERIFY(!asked);
        QVERIFY(fixture.host.requests.isEmpty());
    }

    // The selected text goes into the address percent-encoded; the word at
    // the caret when nothing is selected; nothing between two blanks.
    void webQuery()
    {
        Fixture fixture({QStringLiteral("x a b&c y  z")});
        // Columns 2 to 7 hold "a b&c". The blank and the "&" have to be encoded, or the query
        // would end at the "&".
        fixture.editor.setSelection({{0, 2}, {0, 7}}, true);
        // Just %1 is a place for the text; %2 stays in the address as it is.
        fixture.editor.executeQuery(QStringLiteral("https://search.example/?q=%1&x=%2"));
        fixture.editor.clearSelection();
        // Column 8 is at the "y", which is taken as the word since nothing is selected.
        fixture.editor.setCaretPosition({0, 8});
        fixture.editor.executeQuery(QStringLiteral("https://search.example/?q=%1"));
        fixture.editor.clearSelection();
        // There are blanks on both sides of column 10, so no word touches the caret and no address
        // is opened. That is why two addresses are expected from three calls.
        fixture.editor.setCaretPosition({0, 10});
        fixture.editor.executeQuery(QStringLiteral("https://search.example/?q=%1"));
        QCOMPARE(fixture.host.urls, (QStringList{QStringLiteral("https://search.example/?q=a%20b%26c&x=%2"),
                                                 QStringLiteral("https://search.example/?q=y")}));
    }
};

TESSARY_GUI_TEST_MAIN(TipsViewEventsTest)
#include "tst_tipsviewevents.moc"
