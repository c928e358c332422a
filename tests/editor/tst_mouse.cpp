// The code editor's pointer handling: clicks, Shift and Alt clicks, drags by
// characters, words and lines with the gesture tick, automatic scrolling
// below the view, copy on select, the wheel and the text size, bound click
// actions, and Control+click on symbols and links (links go to the host's
// untrusted link handling, never to the trusted dispatcher).

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "framework/docking/widgetstrip.h"
#include "framework/guibuilder/actions.h"
#include "support/gui/guihost.h"

#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/editortest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace {

// Keeps the two ways of opening a URL in separate lists, so a test can tell which one the editor
// took. Nothing is really opened.
class LinkRecorder : public WindowOnlyGuiHost
{
public:
    QStringList links;
    QStringList trusted;
    void openLink(const QString &text) override { links.append(text); }
    void focusURL(const QString &url) override { trusted.append(url); }
};

// Notes the position of each request and drops the path and the server, so no language server is
// needed to test a click on a symbol.
class DefinitionRecorder : public EditorHost
{
public:
    QList<CodeEditBufferPosition> asked;
    void requestDefinition(const CodeEditBufferPosition &position, const Path &, LanguageServer::Server *) override
    {
        asked.append(position);
    }
};

const QStringList Document = {
    QStringLiteral("alpha beta_2 gamma"), QStringLiteral("second line here"), QStringLiteral("third"),
    QStringLiteral("fourth line"),        QStringLiteral("fifth"),
};

// One shown editor with recording hosts and its own settings. Each test builds its own, so caret,
// selection and pointer state never pass from one test to another.
class MouseFixture
{
public:
    // The hosts are global pointers to members of this object, so only one fixture can be in use
    // at a time. The events are processed last, so that the editor has been shown and laid out
    // before at() measures it.
    MouseFixture(const QStringList &lines = Document)
    {
        setGuiHost(&links);
        setEditorHost(&definitions);
        inspect(editor).buffer().setLines(lines);
        editor.resize(500, 300);
        editor.show();
        QApplication::processEvents();
    }
    // The body runs before the members are destroyed, so the global hosts no longer point into
    // this object when the editor goes.
    ~MouseFixture()
    {
        setEditorHost(nullptr);
        setGuiHost(nullptr);
    }

    CodeEditView *view() const { return editor.view(0); }
    // The point in the view at the middle of a character cell.
    QPoint at(int line, int column, int topLine = -1) const
    {
        // A negative topLine means the view's present one, so the same line gives another point
        // once the view has scrolled.
        const int top = topLine < 0 ? view()->topLine() : topLine;
        // The x lies a quarter into the cell, so that rounding to the nearest column edge still
        // gives this column. With a margin of 30 and a cell width of 8, column 3 gives 30 + 3.25 *
        // 8 = 56. The sum counts one row per line and no sideways scrolling, so it holds only
        // without hidden lines above and at left column 0. A line past the last row gives a point
        // below the view.
        return {int(inspect(editor).metrics().marginWidth() + (column + 0.25) * inspect(editor).fields().spaceWidth),
                (line - top) * inspect(editor).fields().lineHeight + inspect(editor).fields().lineHeight / 2};
    }
    // The left button is reported as held, so after a press this continues a drag. sendEvent()
    // delivers at once: the editor has handled the move when this returns.
    void move(const QPoint &point, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent event(QEvent::MouseMove, point, view()->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                          modifiers);
        QApplication::sendEvent(view(), &event);
    }
    // Sends an angle delta without a pixel delta, as a plain mouse wheel does; 120 is one notch,
    // and a positive value turns away from the user. controlWheelTextSize() relies on the fixed
    // point (200, 20) for the pop-up's place.
    void wheel(int delta, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF point(200, 20);
        QWheelEvent event(point, view()->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view(), &event);
    }
    // The anchor comes first and the moving end second, unsorted, so a drag towards the start of
    // the text gives a pair whose first position is the later one.
    CodeEditSelection selection() const
    {
        return {inspect(editor).caret().selectionAnchor(), inspect(editor).caret().selectionEnd()};
    }

    editortest::TemporarySettings settings;
    LinkRecorder links;
    DefinitionRecorder definitions;
    CodeEdit editor;
};

CodeEditSelection range(int l1, int c1, int l2, int c2)
{
    return {CodeEditBufferPosition(l1, c1), CodeEditBufferPosition(l2, c2)};
}

// Puts one mark on the line, covering the columns from start up to but not including start +
// length. Kind 3 is a plain annotation and the url is ignored; the other kinds get a link
// annotation that carries it. The line takes over the list.
void addLink(CodeEdit &editor, int line, int start, int length, int kind, const QString &url)
{
    CodeEditLineAnnotationList list;
    if (kind == 3) {
        list.push_back(std::make_unique<CodeEditLineAnnotation>(start, length, 3));
    } else {
        auto link = std::make_unique<CodeEditLineLinkAnnotation>(kind);
        link->start = start;
        link->length = length;
        link->url = QUrl(url);
        list.push_back(std::move(link));
    }
    inspect(editor).buffer().lineAt(line)->setAnnotations(kind, std::move(list));
}

} // namespace

class MouseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clickWithoutMoveThenDrag()
    {
        MouseFixture f;
        QTest::mousePress(f.view(), Qt::LeftButton, {}, f.at(1, 3));
        QCOMPARE(inspect(f.editor).caret().position(), CodeEditBufferPosition(1, 3));
        // A tick while the pointer rests on the pressed cell must not begin a selection.
        f.editor.mouseTick();
        QVERIFY(!f.editor.hasSelection());
        // Mode 1 is the drag by characters. The double click tests below expect 2 for words and 3
        // for lines, and 0 means that no gesture is running.
        QCOMPARE(inspect(f.editor).fields().mouseMode, 1);
        f.move(f.at(2, 2));
        // The anchor is where the button went down, not where the first move was seen.
        QCOMPARE(f.selection(), range(1, 3, 2, 2));
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.at(2, 2));
        QCOMPARE(inspect(f.editor).fields().mouseMode, 0);
        // A timer left running would go on ticking for a gesture that has ended.
        QVERIFY(!inspect(f.editor).fields().mouseTickTimer.isActive());
        QCOMPARE(f.editor.selectedText(), QStringLiteral("ond line here\nth"));
    }

    void plainClickLeavesNoSelection()
    {
        MouseFixture f;
        QTest::mouseClick(f.view(), Qt::LeftButton, {}, f.at(0, 6));
        QCOMPARE(inspect(f.editor).caret().position(), CodeEditBufferPosition(0, 6));
        QVERIFY(!f.editor.hasSelection());
    }

    void shiftClick_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<CodeEditSelection>("expected");
        QTest::newRow("extends the selection from its first end") << true << range(0, 2, 3, 4);
        QTest::newRow("without one, from the old caret") << false << range(1, 1, 3, 4);
    }
    void shiftClick()
    {
        QFETCH(bool, selected);
        QFETCH(CodeEditSelection, expected);
        MouseFixture f;
        // With a selection, its first end (0, 2) stays and the other moves from (1, 5) to (3, 4).
        // Without one, the old caret (1, 1) becomes the anchor.
        if (selected)
            f.editor.setSelection(range(0, 2, 1, 5), true);
        else
            f.editor.setCaretPosition({1, 1});
        QTest::mouseClick(f.view(), Qt::LeftButton, Qt::ShiftModifier, f.at(3, 4));
        QCOMPARE(f.selection(), expected);
        QCOMPARE(inspect(f.editor).caret().position(), CodeEditBufferPosition(3, 4));
    }

    void altClickStartsABlockSelection()
    {
        MouseFixture f;
        QTest::mousePress(f.view(), Qt::LeftButton, Qt::AltModifier, f.at(0, 2));
        // The press alone switches to mode 1, the block selection, before any movement.
        QCOMPARE(inspect(f.editor).caret().selectionMode(), 1);
        f.move(f.at(2, 4), Qt::AltModifier);
        QTest::mouseRelease(f.view(), Qt::LeftButton, Qt::AltModifier, f.at(2, 4));
        QCOMPARE(inspect(f.editor).caret().selectionMode(), 1);
        QCOMPARE(inspect(f.editor).caret().anchorDisplay(), CodeEditBufferPosition(0, 2));
        QCOMPARE(inspect(f.editor).caret().endDisplay(), CodeEditBufferPosition(2, 4));
        // Still true after the release, unlike mouseMode, which the release resets in the other
        // drags.
        QVERIFY(f.editor.isSelecting());
    }

    void boundAltClickRunsTheAction()
    {
        MouseFixture f;
        QObject owner;
        Actions actions(&owner, Actions::Contents::NoCommands);
        auto *command = new QAction(&owner);
        command->setObjectName(QStringLiteral("TestCommand"));
        int runs = 0;
        connect(command, &QAction::triggered, [&runs] { ++runs; });
        // The setting names the action by its object name, which is why the command is given one
        // above.
        editortest::setSetting("Environment/Project Explorer/Alt+Left Click Action", QStringLiteral("TestCommand"));
        QTest::mouseClick(f.view(), Qt::LeftButton, Qt::AltModifier, f.at(2, 3));
        QCOMPARE(runs, 1);
        // The bound action replaces the block selection that an Alt click starts otherwise, but
        // the caret still moves to the clicked cell.
        QCOMPARE(inspect(f.editor).caret().selectionMode(), 0);
        QCOMPARE(inspect(f.editor).caret().position(), CodeEditBufferPosition(2, 3));
    }

    void boundShiftRightClickSuppressesTheContextMenu_data()
    {
        QTest::addColumn<QString>("binding");
        QTest::addColumn<bool>("suppressed");
        QTest::newRow("bound") << QStringLiteral("TestCommand") << true;
        // "Default" stands for no bound action: nothing is triggered and the context menu opens.
        QTest::newRow("default") << QStringLiteral("Default") << false;
    }
    void boundShiftRightClickSuppressesTheContextMenu()
    {
        QFETCH(QString, binding);
        QFETCH(bool, suppressed);
        MouseFixture f;
        QObject owner;
        Actions actions(&owner, Actions::Contents::NoCommands);
        auto *command = new QAction(&owner);
        command->setObjectName(QStringLiteral("TestCommand"));
        int runs = 0;
        connect(command, &QAction::triggered, [&runs] { ++runs; });
        editortest::setSetting("Environment/Project Explorer/Shift+Right Click Action", binding);
        QTest::mousePress(f.view(), Qt::RightButton, Qt::ShiftModifier, f.at(3, 2));
        QCOMPARE(inspect(f.editor).caret().position(), CodeEditBufferPosition(3, 2));
        // The press sets the flag, and the menu event sent below uses it up.
        QCOMPARE(inspect(f.editor).pointer().suppressContextMenu, suppressed);
        QCOMPARE(runs, suppressed ? 1 : 0);
        // The menu event that follows the click is swallowed once; without a
        // bound action the context menu runs (closed here as it opens).
        QContextMenuEvent menu(QContextMenuEvent::Mouse, f.at(3, 2), f.view()->mapToGlobal(f.at(3, 2)));
        // A new event counts as accepted, so it is first marked ignored; otherwise the check after
        // the call would prove nothing.
        menu.ignore();
        bool shown = false;
        // Queued before the menu event is sent, because a menu that runs its own event loop
        // returns only once it is closed. The timer then fires inside that loop. With no menu it
        // fires in processEvents() below and finds no pop-up.
        QTimer::singleShot(0, [&shown] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                shown = true;
                popup->close();
            }
        });
        // event() is public in QObject, and as it is virtual the call through the base still
        // reaches the editor's own handler.
        static_cast<QObject *>(&f.editor)->event(&menu);
        QVERIFY(menu.isAccepted());
        QCoreApplication::processEvents();
        QCOMPARE(shown, !suppressed);
        // The flag is clear again, so a later menu event would not be swallowed.
        QVERIFY(!inspect(f.editor).pointer().suppressContextMenu);
    }

    void autoScrollBelowTheView()
    {
        MouseFixture f(editortest::numberedTexts(200));
        // A view of about ten rows leaves most of the 200 lines below it, so there is room to
        // scroll in each tick.
        QVERIFY(editortest::showWithRows(f.editor, 10));
        QTest::mousePress(f.view(), Qt::LeftButton, {}, f.at(2, 1));
        const int rows = f.view()->visibleRows();
        // Four rows below the view's last row.
        f.move(f.at(rows + 3, 1));
        // Read after the move, so that only what the tick scrolls is counted.
        const int before = f.view()->topLine();
        f.editor.mouseTick();
        const int step = f.view()->topLine() - before;
        // The step follows the distance of the pointer: four rows below gives about four lines,
        // with one line of slack either way.
        QVERIFY2(step >= 3 && step <= 5, qPrintable(QString::number(step)));
        // No new move is sent: the tick goes on from the last pointer position, as when the user
        // holds the mouse still below the view.
        f.editor.mouseTick();
        QVERIFY(f.view()->topLine() > before + step);
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.at(rows + 3, 1));
    }

    void wordDragNeverShrinksBelowTheWord_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<CodeEditSelection>("expected");
        QTest::newRow("inside the word") << 0 << 8 << range(0, 6, 0, 12);
        QTest::newRow("left into a word") << 0 << 2 << range(0, 0, 0, 12);
        QTest::newRow("right into a word") << 0 << 15 << range(0, 6, 0, 18);
        QTest::newRow("next line") << 1 << 8 << range(0, 6, 1, 11);
    }
    // Begins with a double click on "beta_2", then makes a single move. The ends are compared in
    // text order, because a drag to the left may keep the word's end as its anchor.
    void wordDragNeverShrinksBelowTheWord()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(CodeEditSelection, expected);
        MouseFixture f;
        QTest::mouseDClick(f.view(), Qt::LeftButton, {}, f.at(0, 8));
        QCOMPARE(inspect(f.editor).fields().mouseMode, 2);
        QCOMPARE(f.editor.selectedText(), QStringLiteral("beta_2"));
        f.move(f.at(line, column));
        const auto [lo, hi] =
            std::minmax(inspect(f.editor).caret().selectionAnchor(), inspect(f.editor).caret().selectionEnd());
        QCOMPARE(CodeEditSelection(lo, hi), CodeEditSelection(std::min(expected.first, expected.second),
                                                              std::max(expected.first, expected.second)));
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.at(line, column));
        QCOMPARE(inspect(f.editor).fields().mouseMode, 0);
    }

    void doubleClickOnAPunctuationSelectsOneCharacter()
    {
        MouseFixture f({QStringLiteral("a + b")});
        // Column 2 holds the plus sign. It belongs to no word, so the selection is that single
        // character and leaves out the spaces beside it.
        QTest::mouseDClick(f.view(), Qt::LeftButton, {}, f.at(0, 2));
        QCOMPARE(f.editor.selectedText(), QStringLiteral("+"));
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.at(0, 2));
    }

    void lineDrag_data()
    {
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::newRow("upwards, without the starting line's break") << 1
            << QStringLiteral("second line here\nthird\nfourth line");
        QTest::newRow("downwards, with the pointer line's break") << 4 << QStringLiteral("fourth line\nfifth\n");
    }
    void lineDrag()
    {
        QFETCH(int, to);
        QFETCH(QString, text);
        // The sixth line is there so that the break after "fifth" exists and can be selected.
        MouseFixture f({Document[0], Document[1], Document[2], QStringLiteral("fourth line"), QStringLiteral("fifth"),
                        QStringLiteral("sixth")});
        // A double click on white space selects the line and drags by lines.
        inspect(f.editor).buffer().lineAt(3)->text = QStringLiteral("fourth line  ");
        // "fourth line" ends before column 11, so column 12 is the second of the two added spaces.
        QTest::mouseDClick(f.view(), Qt::LeftButton, {}, f.at(3, 12));
        QCOMPARE(inspect(f.editor).fields().mouseMode, 3);
        f.move(f.at(to, 2));
        // Takes the two added spaces out again, so the expected texts can do without them. "second
        // line here" has a single space after "line" and is not touched.
        QCOMPARE(f.editor.selectedText().replace(QStringLiteral("line  "), QStringLiteral("line")), text);
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.at(to, 2));
    }

    void copyOnSelect_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void copyOnSelect()
    {
        QFETCH(bool, on);
        MouseFixture f;
        // The known text shows in the "off" row that the release left the clipboard alone; an
        // empty clipboard could not be told from a failed copy so clearly.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        editortest::setSetting("Text Editor/Copy On Mouse Select", on ? QStringLiteral("Yes") : QStringLiteral("No"));
        QTest::mousePress(f.view(), Qt::LeftButton, {}, f.at(0, 0));
        f.move(f.at(0, 5));
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.at(0, 5));
        QCOMPARE(QApplication::clipboard()->text(), on ? QStringLiteral("alpha") : QStringLiteral("before"));
    }

    void zeroLengthSelectionIsRemoved()
    {
        MouseFixture f;
        QTest::mousePress(f.view(), Qt::LeftButton, {}, f.at(1, 2));
        f.move(f.at(1, 6));
        f.move(f.at(1, 2));
        // Going out and back leaves a selection whose two ends are equal. It still counts as one
        // during the drag, and only the release removes it.
        QVERIFY(f.editor.hasSelection());
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, f.at(1, 2));
        QVERIFY(!f.editor.hasSelection());
    }

    // Control+click inside a selection drags it (the offscreen drag ends at
    // once) and follows no link there.
    void controlClickInASelectionDrags()
    {
        MouseFixture f;
        // The mark covers columns 0 to 4 and the selection 0 to 12, so the press at column 2 hits
        // both, and the selection has to win.
        addLink(f.editor, 0, 0, 5, 5, QStringLiteral("action://x"));
        f.editor.setSelection(range(0, 0, 0, 12), true);
        QTest::mousePress(f.view(), Qt::LeftButton, Qt::ControlModifier, f.at(0, 2));
        QCOMPARE(inspect(f.editor).fields().mouseMode, 0);
        QVERIFY(f.links.links.isEmpty());
        QVERIFY(f.links.trusted.isEmpty());
        QTest::mouseRelease(f.view(), Qt::LeftButton, Qt::ControlModifier, f.at(0, 2));
        // A drag that ends without a drop must not move or remove any text.
        QCOMPARE(inspect(f.editor).buffer().lineAt(0)->text, Document[0]);
    }

    void controlClickFollows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("url");
        QTest::newRow("document link") << 5 << QStringLiteral("action://x");
        QTest::newRow("parser link") << 4 << QStringLiteral("https://example.org/a");
        QTest::newRow("symbol") << 3 << QString();
    }
    void controlClickFollows()
    {
        QFETCH(int, kind);
        QFETCH(QString, url);
        MouseFixture f;
        // The mark covers columns 7 to 10, the word "line", so a click at column 8 is inside it
        // and one at column 2 is not.
        addLink(f.editor, 1, 7, 4, kind, url);
        QTest::mouseClick(f.view(), Qt::LeftButton, Qt::ControlModifier, f.at(1, 8));
        QVERIFY(f.links.trusted.isEmpty());
        if (kind == 3) {
            QVERIFY(f.links.links.isEmpty());
            // The position asked for is the clicked one, (1, 8), not the start of the mark at
            // column 7.
            QCOMPARE(f.definitions.asked, QList<CodeEditBufferPosition>{CodeEditBufferPosition(1, 8)});
        } else {
            QCOMPARE(f.links.links, QStringList{url});
            QVERIFY(f.definitions.asked.isEmpty());
        }
        // Beside the mark nothing is followed.
        QTest::mouseClick(f.view(), Qt::LeftButton, Qt::ControlModifier, f.at(1, 2));
        // The first click left one entry in one of the two lists, so a sum of 1 means the second
        // added none.
        QCOMPARE(f.links.links.size() + f.definitions.asked.size(), 1);
    }

    // At three lines a notch, a delta of 60 is 1.5 lines. The first moves one line, from 10 to 9,
    // and keeps a half; the second makes 1.5 + 0.5 = 2 and reaches 7; then -120 moves three lines
    // back to 10.
    void wheelRemainderCarries()
    {
        MouseFixture f(editortest::numberedTexts(100));
        // The setting belongs to the whole application, so the old value is kept and put back at
        // the end.
        const int lines = QApplication::wheelScrollLines();
        QApplication::setWheelScrollLines(3);
        f.editor.setTopLine(10);
        f.wheel(60);
        QCOMPARE(f.view()->topLine(), 9);
        f.wheel(60);
        QCOMPARE(f.view()->topLine(), 7);
        f.wheel(-120);
        QCOMPARE(f.view()->topLine(), 10);
        QApplication::setWheelScrollLines(lines);
    }

    void controlWheelTextSize_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("expected");
        QTest::newRow("off changes nothing") << false << 10 << 120 << 10;
        QTest::newRow("up one point") << true << 10 << 120 << 11;
        QTest::newRow("down one point") << true << 10 << -120 << 9;
        // The last two rows start at the limits, where a further notch must leave the size as it
        // is.
        QTest::newRow("not above 36") << true << 36 << 120 << 36;
        QTest::newRow("not below 6") << true << 6 << -120 << 6;
    }
    void controlWheelTextSize()
    {
        QFETCH(bool, on);
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, expected);
        MouseFixture f;
        editortest::setSetting("Text Editor/Mouse Wheel Adjusts Font Size",
                               on ? QStringLiteral("Yes") : QStringLiteral("No"));
        // The qualified call reads the font held by QWidget, whatever CodeEdit itself may declare
        // under that name.
        QFont font = f.editor.QWidget::font();
        font.setPointSize(start);
        f.editor.setFont(font);
        f.wheel(delta, Qt::ControlModifier);
        QCOMPARE(f.editor.QWidget::font().pointSize(), expected);
        // The pop-up appears whenever the setting is on, even at a limit where the size does not
        // change.
        QCOMPARE(bool(inspect(f.editor).pointer().textSizePopup), on);
        if (!on)
            return;
        StudioSlider *popup = inspect(f.editor).pointer().textSizePopup;
        QCOMPARE(popup->objectName(), QStringLiteral("TextSizePopup"));
        QVERIFY(popup->isWindow());
        QCOMPARE(popup->slider()->minimum(), 6);
        QCOMPARE(popup->slider()->maximum(), 36);
        QCOMPARE(popup->slider()->pageStep(), 3);
        // The open pop-up's slider follows the font's new size.
        QCOMPARE(popup->slider()->value(), expected);
        // The same point that wheel() uses; the pop-up opens 10 pixels to the right of it and 40
        // above.
        const QPoint global = f.view()->mapToGlobal(QPoint(200, 20));
        QCOMPARE(popup->pos(), QPoint(global.x() + 10, global.y() - 40));
        // The slider sets the size.
        popup->slider()->setValue(20);
        // The link works both ways: the wheel moved the slider before, and now the slider changes
        // the font.
        QCOMPARE(f.editor.QWidget::font().pointSize(), 20);
        popup->close();
        QApplication::processEvents();
    }

    void wheelModifiers_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("movedAtLeast");
        QTest::addColumn<int>("movedAtMost");
        // Positive numbers mean the text moved towards its end. For a page the bounds are loose:
        // at least 8 lines with about ten rows, and at most 100.
        QTest::newRow("Alt pages down") << int(Qt::AltModifier) << -120 << 8 << 100;
        QTest::newRow("Alt pages up") << int(Qt::AltModifier) << 120 << -100 << -8;
        QTest::newRow("Meta does nothing") << int(Qt::MetaModifier) << -120 << 0 << 0;
        QTest::newRow("no modifier, three lines") << 0 << -120 << 3 << 3;
    }
    void wheelModifiers()
    {
        QFETCH(int, modifiers);
        QFETCH(int, delta);
        QFETCH(int, movedAtLeast);
        QFETCH(int, movedAtMost);
        MouseFixture f(editortest::numberedTexts(300));
        QVERIFY(editortest::showWithRows(f.editor, 10));
        const int lines = QApplication::wheelScrollLines();
        QApplication::setWheelScrollLines(3);
        f.editor.setTopLine(100);
        f.editor.setCaretPosition({105, 0});
        f.wheel(delta, Qt::KeyboardModifiers(modifiers));
        const int moved = f.view()->topLine() - 100;
        // Put back before the check, because a failing QVERIFY2 returns from the function at once.
        QApplication::setWheelScrollLines(lines);
        QVERIFY2(moved >= movedAtLeast && moved <= movedAtMost, qPrintable(QString::number(moved)));
    }

    void shiftWheelScrollsColumns()
    {
        MouseFixture f({QString(300, QLatin1Char('x'))});
        f.editor.setLeftColumn(10);
        // Two notches move two columns, from 10 to 12. The line of 300 characters is wide enough
        // to leave room for that.
        f.wheel(-240, Qt::ShiftModifier);
        QCOMPARE(f.view()->leftColumn(), 12);
    }

    // The pointer over the folding band of a view shows the range there;
    // over the text it goes.
    void foldHoverFollowsThePointer()
    {
        MouseFixture f;
        editortest::setFoldedDocument(f.editor, QStringLiteral("0a11100"));
        inspect(f.editor).buffer().lineAt(4)->flags |= CodeEditLine::FoldEnd;
        inspect(f.editor).buffer().lineAt(4)->foldLevel = 1;
        f.editor.setFoldMarginWidth(12);
        QApplication::processEvents();
        // Six pixels in from the margin's right edge, half of the folding width of 12 set above.
        // The width is read only after that change, since it alters the margin.
        const int band = inspect(f.editor).metrics().marginWidth() - 6;
        f.move(QPoint(band, 1 * inspect(f.editor).fields().lineHeight + 2));
        QCOMPARE(inspect(f.editor).pointer().hoverFoldFirst, 1);
        QCOMPARE(inspect(f.editor).pointer().hoverFoldLast, 4);
        QCOMPARE(inspect(f.editor).pointer().hoverFoldView, 0);
        f.move(f.at(2, 3));
        // Both ends go back to -1, which stands for no range.
        QCOMPARE(inspect(f.editor).pointer().hoverFoldFirst, -1);
        QCOMPARE(inspect(f.editor).pointer().hoverFoldLast, -1);
    }

    void foldHover_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("endAndStart");
        QTest::newRow("fold on the first line") << 0 << 0 << 3 << -1;
        QTest::newRow("inner fold start") << 4 << 4 << 6 << -1;
        QTest::newRow("end line") << 6 << 4 << 6 << -1;
        QTest::newRow("no mark") << 8 << -1 << -1 << -1;
        // A line that ends one fold and starts the next ("} else {"): the
        // range of the fold it ends.
        QTest::newRow("end and start line") << 2 << 0 << 2 << 2;
        QTest::newRow("its fold's start") << 0 << 0 << 2 << 2;
    }
    // Calls foldRangeAt() directly, so neither pointer events nor the layout of the margin matter
    // here.
    void foldHover()
    {
        QFETCH(int, line);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, endAndStart);
        MouseFixture f;
        //                                        0123456789
        editortest::setFoldedDocument(f.editor, QStringLiteral("a111a1100"));
        const quint32 end = CodeEditLine::FoldEnd;
        inspect(f.editor).buffer().lineAt(3)->flags |= end;
        inspect(f.editor).buffer().lineAt(3)->foldLevel = 1;
        inspect(f.editor).buffer().lineAt(6)->flags |= end;
        inspect(f.editor).buffer().lineAt(6)->foldLevel = 1;
        inspect(f.editor).buffer().lineAt(4)->foldLevel = 0;
        // Sets all the mark bits on this line, so it counts as an end and a start at once; -1
        // leaves the document as built above.
        if (endAndStart >= 0)
            inspect(f.editor).buffer().lineAt(endAndStart)->flags |= CodeEditLine::FoldMarkMask;
        QCOMPARE(inspect(f.editor).pointer().foldRangeAt(line), (std::pair<int, int>(first, last)));
    }
};

QTEST_MAIN(MouseTest)
#include "tst_mouse.moc"
