// The folding commands of the code editor and the split window: which fold
// starts the active view keeps collapsed, where the caret goes, and that no
// command leaves an undo step.

#include "editor/commands/codeeditview.h"
#include "editor/core/codeedit.h"
#include "tests/codeeditinspector.h"
#include "tests/editor/editorsettings.h"
#include "tests/editor/testparser.h"
#include "tests/guitest.h"

#include <QTest>

namespace {

// Folds start on lines 0 and 10 (outer) and 1 and 6 (inner, inside 0).
const QStringList source{
    QStringLiteral("int f() {"), QStringLiteral("  if (a) {"), QStringLiteral("    x;"), QStringLiteral("    y;"),
    QStringLiteral("    z;"),    QStringLiteral("  }"),        QStringLiteral("  if (b) {"), QStringLiteral("    w;"),
    QStringLiteral("  }"),       QStringLiteral("}"),          QStringLiteral("int g() {"), QStringLiteral("  q;"),
    QStringLiteral("}"),
};

// Gives one view's collapsed fold starts as 0-based line numbers. The tests compare the vector
// exactly, so order counts: folds come out ascending, not in the order they were collapsed.
std::vector<int> collapsed(const CodeEdit &editor, int view = 0)
{
    return inspect(editor).buffer().collapsed[std::size_t(view)];
}

// An editor loaded with the source above, its folds already computed. The members are destroyed in
// reverse order, so the editor goes before the parser it was given by pointer and before the
// settings it ran under.
class FoldFixture
{
public:
    explicit FoldFixture(bool margin = true)
    {
        // Filling the buffer directly keeps the undo history empty, which the canUndo() checks in
        // the tests rely on.
        inspect(editor).buffer().setLines(source);
        editor.setParser(&parser);
        // Width 0 is how a test gets an editor without a folding margin; the parser is set either
        // way.
        editor.setFoldMarginWidth(margin ? 9 : 0);
        // The fixture never shows the editor, so the folds are brought up to date by hand rather
        // than by waiting for a paint.
        inspect(editor).folding().refreshFoldsBeforePaint();
    }
    editortest::TemporarySettings settings;
    editortest::TestParser parser;
    CodeEdit editor;
};

} // namespace

// Each test builds its own editor, so no fold state passes from one to the next. Commands go
// through the public slots, while results are read from the buffer through the inspector.
class FoldingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void collapseOnCollapsedStartTakesEnclosingFold()
    {
        FoldFixture fixture;
        CodeEdit &editor = fixture.editor;
        editor.setCaretPosition({1, 0});
        editor.collapseFold();
        QCOMPARE(collapsed(editor), std::vector<int>{1});
        // Fold 1 is already collapsed and the caret is still on its start, so the second call
        // moves out to fold 0 and leaves 1 in the list.
        editor.collapseFold();
        QCOMPARE(collapsed(editor), (std::vector<int>{0, 1}));
        QVERIFY(!editor.canUndo());
    }

    void caretInsideBodyMovesToStartLineEnd()
    {
        FoldFixture fixture;
        CodeEdit &editor = fixture.editor;
        editor.setCaretPosition({4, 2});
        editor.collapseFold();
        QCOMPARE(collapsed(editor), std::vector<int>{1});
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(1, 10));
        QVERIFY(!editor.canUndo());
    }

    void collapseByLevel_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<std::vector<int>>("folds");
        QTest::newRow("level 1") << 1 << std::vector<int>{0, 10};
        QTest::newRow("level 2: the blocks, not the function") << 2 << std::vector<int>{1, 6};
        // The source nests two deep, so no fold matches and nothing is collapsed.
        QTest::newRow("level 10: deeper than the file") << 10 << std::vector<int>{};
    }
    void collapseByLevel()
    {
        QFETCH(int, level);
        QFETCH(std::vector<int>, folds);
        FoldFixture fixture;
        fixture.editor.collapseFolds(level);
        QCOMPARE(collapsed(fixture.editor), folds);
        QVERIFY(!fixture.editor.canUndo());
    }

    void levelSlots()
    {
        FoldFixture fixture;
        fixture.editor.collapseLevel2Folds();
        QCOMPARE(collapsed(fixture.editor), (std::vector<int>{1, 6}));
        // A level without folds leaves earlier collapses alone; it does not expand them.
        fixture.editor.collapseLevel9Folds();
        QCOMPARE(collapsed(fixture.editor), (std::vector<int>{1, 6}));
    }

    void toggleAllSwapsOuterFolds()
    {
        FoldFixture fixture;
        CodeEdit &editor = fixture.editor;
        inspect(editor).tools().collapseFoldAt(0, 0, true);
        // The start state is 0 and 6 collapsed, 10 open. The toggle opens 0 and closes 10, while 6
        // stays as it was, which gives {6, 10}.
        inspect(editor).tools().collapseFoldAt(6, 0, true);
        editor.toggleAllFolds();
        // The nested fold keeps its state.
        QCOMPARE(collapsed(editor), (std::vector<int>{6, 10}));
        QVERIFY(!editor.canUndo());
    }

    void expandFoldOffAStartDoesNothing()
    {
        FoldFixture fixture;
        CodeEdit &editor = fixture.editor;
        inspect(editor).tools().collapseFoldAt(1, 0, false);
        editor.setCaretPosition({7, 0});
        editor.expandFold();
        QCOMPARE(collapsed(editor), std::vector<int>{1});
        editor.setCaretPosition({1, 0});
        editor.expandFold();
        QCOMPARE(collapsed(editor), std::vector<int>{});
    }

    void recursiveAndAll()
    {
        FoldFixture fixture;
        CodeEdit &editor = fixture.editor;
        editor.setCaretPosition({0, 0});
        editor.collapseFoldRecursively();
        QCOMPARE(collapsed(editor), (std::vector<int>{0, 1, 6}));
        // The caret was on the start line, which stays visible, so unlike a caret in the body it
        // keeps its column.
        QCOMPARE(inspect(editor).caret().position(), CodeEditBufferPosition(0, 0));
        editor.expandFoldRecursively();
        QCOMPARE(collapsed(editor), std::vector<int>{});
        editor.collapseAllFolds();
        QCOMPARE(collapsed(editor), (std::vector<int>{0, 1, 6, 10}));
        editor.expandAllFolds();
        QCOMPARE(collapsed(editor), std::vector<int>{});
        editor.setCaretPosition({11, 1});
        editor.toggleFold();
        QCOMPARE(collapsed(editor), std::vector<int>{10});
        editor.toggleFold();
        QCOMPARE(collapsed(editor), std::vector<int>{});
        QVERIFY(!editor.canUndo());
    }

    // Without a folding margin the fold commands do nothing.
    void nothingWithoutMargin()
    {
        FoldFixture fixture(false);
        CodeEdit &editor = fixture.editor;
        editor.setCaretPosition({1, 0});
        editor.collapseFold();
        editor.collapseAllFolds();
        editor.collapseFolds(1);
        editor.toggleFold();
        editor.toggleAllFolds();
        QCOMPARE(collapsed(editor), std::vector<int>{});
    }

    // Each view keeps its own folds: the commands act on the active one.
    void activeViewOnly()
    {
        FoldFixture fixture;
        CodeEdit &editor = fixture.editor;
        editor.resize(400, 400);
        editor.splitWindow();
        // The same command as in collapseByLevel() now has to fill the list of view 1 and leave
        // that of view 0 empty.
        editor.setActiveView(editor.view(1));
        editor.collapseFolds(1);
        QCOMPARE(collapsed(editor, 0), std::vector<int>{});
        QCOMPARE(collapsed(editor, 1), (std::vector<int>{0, 10}));
    }

    void joinWithSecondViewActiveHidesFirst()
    {
        FoldFixture fixture;
        CodeEdit &editor = fixture.editor;
        editor.resize(400, 400);
        editor.show();
        editor.splitWindow();
        QVERIFY(editor.view(1));
        editor.setActiveView(editor.view(1));
        editor.joinWindow();
        // Joining keeps the active view, even when it is the second one. The other is hidden but
        // still exists, so view(0) can be dereferenced. isHidden() reports the view's own state,
        // not that of its ancestors.
        QVERIFY(editor.view(0)->isHidden());
        QVERIFY(!editor.view(1)->isHidden());
    }

    void splitToggleNeedsSplittable()
    {
        editortest::TemporarySettings settings;
        // The last argument makes this editor unsplittable, so the toggle creates no second view
        // and view(1) stays null.
        CodeEdit editor(nullptr, nullptr, {}, 0, false);
        editor.toggleSplitWindow();
        QVERIFY(!editor.view(1));
        CodeEdit splittable;
        splittable.toggleSplitWindow();
        QVERIFY(splittable.view(1));
        splittable.show();
        // The second toggle joins the window again: view(1) is hidden, not deleted.
        splittable.toggleSplitWindow();
        QVERIFY(splittable.view(1)->isHidden());
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in this source
// file and has no header.
TESSARY_GUI_TEST_MAIN(FoldingTest)
#include "tst_folding.moc"
