// The Call Graph window over call tables and over a real ARM program: the
// rows with their frame sizes and sums, the deepest path, a callee expanded
// once and referred to elsewhere, cycles, unknown frame sizes and their
// sort order, the depth limit, the text export, and the object-file view
// handed back before the next one is taken and when the window is cleared.

#include "debugger/symbolic/elfdwarffile.h"
#include "debugger/symbolic/elfdwarfobjectfileinterface.h"
#include "debugwindows/callgraphwindow.h"
#include "debugwindows/model/callgraph.h"
#include "support/gui/guihost.h"
#include "support/hexception.h"
#include "tests/debugwindows/callgraphtable.h"
#include "tests/debugwindows/testdebugwindowhost.h"
#include "tests/guitest.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace {

// Hands out the views it is given, one per question, and counts what comes
// back.
class ViewHost : public TestDebugWindowHost
{
public:
    // Questions are answered from the front, and each answer uses up its view. A null entry stands
    // for "no program file".
    QList<ObjectFileInterface *> views;
    // Null answers are recorded too, so the length of this list is the number of questions asked.
    QList<ObjectFileInterface *> taken;
    QList<ObjectFileInterface *> released;

    ObjectFileInterface *activeObjectFile() override
    {
        // An empty list answers null, so a window that builds more often than a test planned for
        // finds no view.
        ObjectFileInterface *view = views.isEmpty() ? nullptr : views.takeFirst();
        taken.append(view);
        return view;
    }
    // Only records the pointer. The views are locals of the test functions, so nothing may be
    // deleted here.
    void releaseObjectFile(ObjectFileInterface *file) override { released.append(file); }
};

// Keeps the last export for the test to compare. It has to be registered with setGuiHost and taken
// out again before it goes out of scope.
class ExportHost : public WindowOnlyGuiHost
{
public:
    QString title;
    QStringList lines;
    void exportToTextEditor(const QString &exportTitle, const QStringList &exported) override
    {
        title = exportTitle;
        lines = exported;
    }
};

// Every row, depth first, as "<indent>name|frame|sum", one blank of indent
// per level; hidden rows are marked "-".
QStringList rowTexts(const QTreeWidget *tree)
{
    // The figures keep their trailing blank, so a call at depth 1 with frame 8 and sum 12 reads "
    // a|8 |12 ". A cell without a figure leaves nothing between the bars.
    QStringList rows;
    // The iterator wants a non-const tree, but nothing is changed through it. Without flags it
    // also visits hidden rows and rows below a collapsed parent, which the expected lists rely on.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(tree)); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        rows << QString(depth, QLatin1Char(' ')) + ((*it)->isHidden() ? QStringLiteral("-") : QString())
                    + (*it)->text(0) + QLatin1Char('|') + (*it)->text(1) + QLatin1Char('|') + (*it)->text(2);
    }
    return rows;
}

// Walks down by the texts of the first column, as in "main/b/c", and takes the first match among
// siblings. It expands nothing, so a call that is filled in on demand is found only after its
// parent was opened. Null means some step of the path has no row.
QTreeWidgetItem *findRow(const QTreeWidget *tree, const QString &path)
{
    const QStringList names = path.split(QLatin1Char('/'));
    QTreeWidgetItem *row = nullptr;
    for (const QString &name : names) {
        QTreeWidgetItem *next = nullptr;
        // While row is null the search is still above the first level, so the top-level items are
        // the candidates.
        const int count = row ? row->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = row ? row->child(i) : tree->topLevelItem(i);
            if (candidate->text(0) == name)
                next = candidate;
        }
        if (!next)
            return nullptr;
        row = next;
    }
    return row;
}

// The three-function program the hand-checked sums come from.
const QStringList mainFunctions{"main:16", "a:8", "b:32", "c:4"};
// The sums follow from the bottom up: c is 4, a is 8 + 4 = 12, b is 32, and main is 16 + max(12,
// 32) = 48.
const QStringList mainCalls{"main:a", "main:b", "a:c"};

} // namespace

// Each test gets a fresh host from init. The tests declare their views before the window, so the
// window is destroyed first and can still hand its view back.
class TestCallGraph : public QObject
{
    Q_OBJECT

    ViewHost *host = nullptr;
    // Owns the object that host points to. The plain pointer is what the tests use.
    std::unique_ptr<ViewHost> ownedHost;

    // Builds a window over one view, or over none when view is null. The host has just this one
    // answer, so a second build of the same window would find no view.
    std::unique_ptr<CallGraphWindow> shownWindow(ObjectFileInterface *view)
    {
        host->views = {view};
        auto window = std::make_unique<CallGraphWindow>(QStringLiteral("Call Graph"), QIcon(), "CallGraphWindow",
                                                        nullptr, "CallGraphWindow");
        // Showing is what makes the window ask for the view and build its rows, so the host must
        // be registered by now.
        window->show();
        return window;
    }

private Q_SLOTS:
    void init()
    {
        ownedHost = std::make_unique<ViewHost>();
        host = ownedHost.get();
        setDebugWindowHost(host);
    }
    void cleanup()
    {
        // The registration goes first, so that the global pointer does not outlive the host.
        setDebugWindowHost(nullptr);
        ownedHost.reset();
    }

    void rows_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("rows");
        // main takes the larger of its two calls, 16 + 32 = 48, and not the total of both.
        QTest::newRow("sums along the deepest call") << mainFunctions << mainCalls
                                                      << QStringList{"main|16 |48 ", " a|8 |12 ", "  c|4 |4 ",
                                                                     " b|32 |32 "};
        // The row for the self call has neither frame nor sum. f is therefore 8 + 4 = 12 through
        // g, and main 2 + 12 = 14.
        QTest::newRow("self call counts only the other calls")
            << QStringList{"main:2", "f:8", "g:4"} << QStringList{"main:f", "f:f", "f:g"}
            << QStringList{"main|2 |14 ", " f|8 |12 ", "  f (cycle detected)||", "  g|4 |4 "};
        // q calls its own caller p. The repeated p ends the branch with empty cells, so q stays at
        // 8, p is 4 + 8 = 12 and main 2 + 12 = 14.
        QTest::newRow("call back into an ancestor")
            << QStringList{"main:2", "p:4", "q:8"} << QStringList{"main:p", "p:q", "q:p"}
            << QStringList{"main|2 |14 ", " p|4 |12 ", "  q|8 |8 ", "   p (cycle detected)||"};
        // A size of -1 in the table means unknown. The frame cell of u is empty, but its sum still
        // passes on the 4 of c, which gives main 16 + 0 + 4 = 20.
        QTest::newRow("unknown frame size adds nothing")
            << QStringList{"main:16", "u:-1", "c:4"} << QStringList{"main:u", "u:c"}
            << QStringList{"main|16 |20 ", " u||4 ", "  c|4 |4 "};
        // x is called by nobody and so would be a root, but neither it nor y has a known size. The
        // row for main also shows the thousands separator.
        QTest::newRow("a root without any known size is left out")
            << QStringList{"main:1000", "x:-1", "y:-1"} << QStringList{"x:y"} << QStringList{"main|1,000 |1,000 "};
    }
    void rows()
    {
        QFETCH(QStringList, functions);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, rows);
        CallTableView view(functions, calls);
        auto window = shownWindow(&view);
        // Showing the window has to leave it marked as built, or the next refresh would do the
        // work again.
        QVERIFY(window->isUpToDate());
        QCOMPARE(rowTexts(window->tree()), rows);
    }

    void deepestPathHidesTheSmallerCalls()
    {
        CallTableView view(mainFunctions, mainCalls);
        auto window = shownWindow(&view);
        CallTableView other({"lone:4"}, {});
        QTreeWidget *tree = window->tree();
        QTreeWidgetItem *main = findRow(tree, QStringLiteral("main"));
        QVERIFY(main);
        // The button needs a root as the current row. It is off with no row chosen and off on
        // main/a, and comes on with main.
        QVERIFY(!window->deepestPathButton()->isEnabled());
        tree->setCurrentItem(findRow(tree, QStringLiteral("main/a")));
        QVERIFY(!window->deepestPathButton()->isEnabled());
        tree->setCurrentItem(main);
        QVERIFY(window->deepestPathButton()->isEnabled());
        // b wins with 32 against 12 for a, so a is hidden. Hiding is a flag of the single item,
        // which is why c below a carries no "-" although it cannot be seen either.
        window->deepestPathButton()->click();
        QCOMPARE(rowTexts(tree), (QStringList{"main|16 |48 ", " -a|8 |12 ", "  c|4 |4 ", " b|32 |32 "}));
        QVERIFY(main->isExpanded());
        QVERIFY(findRow(tree, QStringLiteral("main/b"))->isExpanded());
        // The second click undoes the first: the hidden row comes back and main is collapsed
        // again.
        window->deepestPathButton()->click();
        QCOMPARE(rowTexts(tree), (QStringList{"main|16 |48 ", " a|8 |12 ", "  c|4 |4 ", " b|32 |32 "}));
        QVERIFY(!main->isExpanded());
    }

    void deepestPathHidesOtherRoots()
    {
        CallTableView view({"one:4", "two:8", "leaf:2"}, {"one:leaf", "two:leaf"});
        auto window = shownWindow(&view);
        QTreeWidget *tree = window->tree();
        // Choosing the second root shows that the other one is hidden as a whole. The sum to
        // reproduce is 8 + 2 = 10.
        tree->setCurrentItem(findRow(tree, QStringLiteral("two")));
        window->deepestPathButton()->click();
        // two's leaf refers to one's: the path fills it on the way.
        QCOMPARE(rowTexts(tree), (QStringList{"-one|4 |6 ", " leaf|2 |2 ", "two|8 |10 ", " leaf|2 |2 "}));
    }

    // d is expanded under a only; b's c refers to a's c and gets its call
    // when expanded.
    void calleeExpandedOnceAndReferredTo()
    {
        CallTableView view({"main:1", "a:2", "b:4", "c:8", "d:16"}, {"main:a", "main:b", "a:c", "b:c", "c:d"});
        auto window = shownWindow(&view);
        QTreeWidget *tree = window->tree();
        // From the bottom up: d is 16, c is 8 + 16 = 24, a is 2 + 24 = 26, b is 4 + 24 = 28 and
        // main is 1 + 28 = 29. The c under b already has its full sum although it has no child row
        // yet.
        QCOMPARE(rowTexts(tree), (QStringList{"main|1 |29 ", " a|2 |26 ", "  c|8 |24 ", "   d|16 |16 ",
                                              " b|4 |28 ", "  c|8 |24 "}));
        QTreeWidgetItem *referring = findRow(tree, QStringLiteral("main/b/c"));
        QCOMPARE(referring->childCount(), 0);
        // With no children the default policy would draw no expand mark, and the user could not
        // open the row to fill it.
        QCOMPARE(referring->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        referring->setExpanded(true);
        QCOMPARE(referring->childCount(), 1);
        QCOMPARE(referring->child(0)->text(0), QStringLiteral("d"));
        QCOMPARE(referring->child(0)->text(2), QStringLiteral("16 "));
        // Once filled it is filled: expanding again adds nothing.
        referring->setExpanded(false);
        // A row filled twice would now have two children named d.
        referring->setExpanded(true);
        QCOMPARE(referring->childCount(), 1);
    }

    void expandFillsEveryReferenceBelow()
    {
        // The same graph as in the test before, but here the reference under b is reached by the
        // expand action and not opened by hand.
        CallTableView view({"main:1", "a:2", "b:4", "c:8", "d:16"}, {"main:a", "main:b", "a:c", "b:c", "c:d"});
        auto window = shownWindow(&view);
        QTreeWidget *tree = window->tree();
        tree->setCurrentItem(findRow(tree, QStringLiteral("main")));
        QVERIFY(window->expandAction()->isEnabled());
        QVERIFY(!window->collapseAction()->isEnabled());
        window->expandAction()->trigger();
        // This row does not exist until main/b/c is filled, so finding it proves that the action
        // fills references as it goes down.
        QVERIFY(findRow(tree, QStringLiteral("main/b/c/d")));
        QVERIFY(findRow(tree, QStringLiteral("main/b/c"))->isExpanded());
        QVERIFY(window->collapseAction()->isEnabled());
        window->collapseAction()->trigger();
        // Collapsing reaches the rows below as well, not just the chosen one, so opening main
        // later does not show the old state.
        QVERIFY(!findRow(tree, QStringLiteral("main/a/c"))->isExpanded());
        QVERIFY(!findRow(tree, QStringLiteral("main"))->isExpanded());
    }

    void depthLimitCutsTheChain()
    {
        // A chain of 111 functions, f0 to f110, each with a frame of 1. That is longer than the
        // tree may become, and the sums simply count the rows that contribute.
        CallTableView view;
        for (int i = 0; i <= 110; ++i)
            view.addFunction(QStringLiteral("f%1").arg(i), 1);
        for (int i = 0; i < 110; ++i)
            view.addCall(i, i + 1);
        auto window = shownWindow(&view);
        QTreeWidgetItem *row = window->tree()->topLevelItem(0);
        int depth = 0;
        // Each function has one call, so following the first child reaches the end of the chain.
        while (row->childCount()) {
            row = row->child(0);
            ++depth;
        }
        // The limit is 100. The row one level deeper, f101, is still listed but has no sum and no
        // calls. f100 therefore counts just its own 1, and f0 sums f0 to f100, which is 101.
        QCOMPARE(depth, CallGraph::depthLimit + 1);
        QCOMPARE(row->text(0), QStringLiteral("f101"));
        QCOMPARE(row->text(2), QString());
        QCOMPARE(row->parent()->text(2), QStringLiteral("1 "));
        QCOMPARE(window->tree()->topLevelItem(0)->text(2), QStringLiteral("101 "));
    }

    // A callee expanded near the root and met again below the depth limit:
    // the deep row takes its sum but promises no calls.
    void expandedCalleeBelowTheLimit()
    {
        CallTableView view;
        for (int i = 0; i <= 100; ++i)
            view.addFunction(QStringLiteral("f%1").arg(i), 1);
        const int x = view.addFunction(QStringLiteral("x"), 5);
        const int y = view.addFunction(QStringLiteral("y"), 3);
        // f0's call to x is entered ahead of its call to f1, so x is listed with y near the root
        // before the chain leads to it again from f100.
        view.addCall(0, x);
        view.addCall(x, y);
        for (int i = 0; i < 100; ++i)
            view.addCall(i, i + 1);
        view.addCall(100, x);
        auto window = shownWindow(&view);
        QTreeWidgetItem *row = findRow(window->tree(), QStringLiteral("f0/f1"));
        // Starts at f1 and goes down 99 times, ending at f100. The row test stops the walk when a
        // child is absent, and the check after the loop then reports it.
        for (int i = 2; row && i <= 100; ++i)
            row = row->child(0);
        QVERIFY(row);
        QCOMPARE(row->text(0), QStringLiteral("f100"));
        QTreeWidgetItem *deep = row->child(0);
        QCOMPARE(deep->text(0), QStringLiteral("x"));
        // The sum 5 + 3 = 8 was known from the first x and is reused here, and f100 adds its own 1
        // to make 9.
        QCOMPARE(deep->text(2), QStringLiteral("8 "));
        QCOMPARE(deep->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
        // Opening the row by force must not fill it either, or the tree would grow past the limit.
        deep->setExpanded(true);
        QCOMPARE(deep->childCount(), 0);
        QCOMPARE(row->text(2), QStringLiteral("9 "));
    }

    void sortingByFrameSizePutsUnknownFirst()
    {
        // A size of 0 is a known figure and must stay distinct from -1, which is unknown.
        CallTableView view({"main:1", "zero:0", "unknown:-1", "four:4"}, {"main:zero", "main:unknown", "main:four"});
        auto window = shownWindow(&view);
        QTreeWidget *tree = window->tree();
        QVERIFY(tree->isSortingEnabled());
        tree->sortByColumn(1, Qt::AscendingOrder);
        // Sorting moves the items without replacing them, so this pointer holds through both
        // sorts.
        QTreeWidgetItem *main = tree->topLevelItem(0);
        QCOMPARE(main->child(0)->text(0), QStringLiteral("unknown"));
        QCOMPARE(main->child(1)->text(0), QStringLiteral("zero"));
        QCOMPARE(main->child(2)->text(0), QStringLiteral("four"));
        // Only the first place is checked, because four has the one sum above zero.
        tree->sortByColumn(2, Qt::DescendingOrder);
        QCOMPARE(main->child(0)->text(0), QStringLiteral("four"));
    }

    void statusTexts_data()
    {
        QTest::addColumn<bool>("hasView");
        QTest::addColumn<bool>("relocations");
        QTest::addColumn<QString>("text");
        // Without a view the relocation flag plays no part: it is true here and the text still
        // says that there are no symbols.
        QTest::newRow("no program file") << false << true << "No symbols";
        QTest::newRow("no calls found") << true << true << "No Static Call Relocations Found";
        QTest::newRow("no relocations") << true << false << "No Relocation Sections Found";
    }
    void statusTexts()
    {
        QFETCH(bool, hasView);
        QFETCH(bool, relocations);
        QFETCH(QString, text);
        // A view whose every function is called by another has no roots.
        CallTableView view({"a:4", "b:4"}, {"a:b", "b:a"});
        view.hasRelocations = relocations;
        auto window = shownWindow(hasView ? &view : nullptr);
        QCOMPARE(window->tree()->topLevelItemCount(), 0);
        QCOMPARE(window->tree()->emptyMessage(), text);
        QCOMPARE(window->tree()->emptyMessageFill(), 3873);
    }

    void exportIsTheTreeAsText()
    {
        ExportHost exports;
        setGuiHost(&exports);
        CallTableView view(mainFunctions, mainCalls);
        auto window = shownWindow(&view);
        window->exportAction()->trigger();
        // Taken out before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the global pointer on a dead local.
        setGuiHost(nullptr);
        // The export has a title of its own and does not use that of the window.
        QCOMPARE(exports.title, QStringLiteral("Symbols"));
        // Each level indents by four blanks, the name fills 16 characters and each figure 7, with
        // the padding kept at the end of the line.
        const QStringList expected{
            "main            16     48     ",
            "    a           8      12     ",
            "        c       4      4      ",
            "    b           32     32     ",
        };
        QCOMPARE(exports.lines, expected);
    }

    // The window builds when shown or invalidated while visible; each build
    // hands the last view back before it takes the next; clear hands it back
    // and leaves the mark as it was.
    void viewHandedBack()
    {
        CallTableView first(mainFunctions, mainCalls);
        CallTableView second({"only:4"}, {});
        host->views = {&first, &second};
        CallGraphWindow window(QStringLiteral("Call Graph"), QIcon(), "CallGraphWindow", nullptr);
        // While the window is hidden this only marks it as out of date, and the host is not asked.
        window.invalidate();
        QVERIFY(host->taken.isEmpty());
        window.show();
        QCOMPARE(host->taken, (QList<ObjectFileInterface *>{&first}));
        QCOMPARE(first.rootQuestions, 1);
        // The window is up to date, so refresh must not walk the view again. The count of root
        // questions stays at 1.
        window.refresh();
        QCOMPARE(first.rootQuestions, 1);
        window.invalidate();
        QCOMPARE(host->released, (QList<ObjectFileInterface *>{&first}));
        QCOMPARE(host->taken, (QList<ObjectFileInterface *>{&first, &second}));
        QCOMPARE(rowTexts(window.tree()), QStringList{"only|4 |4 "});
        window.clear();
        QCOMPARE(host->released, (QList<ObjectFileInterface *>{&first, &second}));
        QCOMPARE(window.tree()->topLevelItemCount(), 0);
        QVERIFY(window.isUpToDate());
        // No view is held any more. A second release of the same view would make the list three
        // long.
        window.clear();
        QCOMPARE(host->released.size(), 2);
    }

    void contextMenuAndNavigation()
    {
        CallTableView view(mainFunctions, mainCalls);
        auto window = shownWindow(&view);
        QTreeWidget *tree = window->tree();
        tree->setCurrentItem(findRow(tree, QStringLiteral("main/a")));
        // Drops whatever was recorded while the window was built, so the comparison sees the two
        // jumps alone.
        host->calls.clear();
        // The same row leads to two addresses: this call goes to 0x1100, while the double click
        // below goes to the call site, which is 0x0 in this table.
        window->locateDisassembly();
        // A call without a known line goes to its call site's disassembly.
        window->itemDoubleClicked(tree->currentItem(), 0);
        QCOMPARE(host->calls, (QStringList{"locateDisassembly 0x1100", "locateDisassembly 0x0"}));
    }

    // A real ARM program: the frame sizes the window shows are the
    // compiler's own figures (its .su file), and the call from main to
    // its helpers is found with its call site.
    void armProgramFrameSizes()
    {
        const QString compiler = testrequire::requireProgram(QStringLiteral("arm-none-eabi-gcc"),
                                                             QStringLiteral("gcc-arm-none-eabi"));
        if (compiler.isEmpty())
            return;
        QTemporaryDir directory;
        QFile source(directory.filePath(QStringLiteral("prog.c")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("int leaf(int x) { volatile int pad[6]; pad[0] = x; return pad[0] + 1; }\n"
                     "int middle(int x) { volatile int pad[2]; pad[1] = leaf(x); return pad[1]; }\n"
                     "int other(int x) { return x * 3; }\n"
                     "int main(void) { volatile int big[16]; big[3] = middle(2) + other(big[1]); return big[3]; }\n"
                     "void _start(void) { main(); for (;;) {} }\n");
        // Closing flushes the text to disk before the compiler reads it.
        source.close();
        // Compiled first, so the compiler's figures land in prog.su.
        const QStringList target{"-mcpu=cortex-m3", "-mthumb"};
        // The order counts, because the link needs prog.o from the first run. --emit-relocs keeps
        // the relocations in the linked file, which the calls are found by, and -nostdlib keeps
        // library functions out, so each function in the tree also has a line in prog.su.
        for (const QStringList &arguments :
             {target + QStringList{"-O0", "-g", "-fstack-usage", "-c", "prog.c", "-o", "prog.o"},
              target + QStringList{"-nostdlib", "-Wl,--emit-relocs", "-Wl,-e,_start", "prog.o", "-o", "prog.elf"}}) {
            QProcess gcc;
            gcc.setWorkingDirectory(directory.path());
            // Errors go to the other channel, and merging them puts the compiler's messages into
            // the failure text below.
            gcc.setProcessChannelMode(QProcess::MergedChannels);
            gcc.start(compiler, arguments);
            QVERIFY(gcc.waitForFinished(120000));
            QVERIFY2(gcc.exitCode() == 0, gcc.readAll().constData());
        }
        QFile usage(directory.filePath(QStringLiteral("prog.su")));
        QVERIFY(usage.open(QIODevice::ReadOnly));
        QMap<QString, QString> frames;
        // A line has the form "prog.c:1:5:leaf", tab, "40", tab, "static". The text after the last
        // colon is the name, and the size gets the trailing blank of the cells, so this one gives
        // leaf the text "40 ". The empty piece after the last line break has one field and is
        // skipped.
        for (const QByteArray &line : usage.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() >= 2)
                frames.insert(QString::fromUtf8(fields[0].mid(fields[0].lastIndexOf(':') + 1)),
                              QString::fromUtf8(fields[1]) + QLatin1Char(' '));
        }
        QCOMPARE(frames.size(), 5);

        ElfDwarfFile file{Path(directory.filePath(QStringLiteral("prog.elf")))};
        file.load(true, 0, false, false, false, 0);
        ElfDwarfObjectFileInterface view(&file);
        auto window = shownWindow(&view);
        QTreeWidget *tree = window->tree();
        QStringList shown;
        // Covers the collapsed rows too. The texts can be compared directly because these frames
        // are far below 1,000 and so have no separator.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QString name = (*it)->text(0);
            QVERIFY2(frames.contains(name), qPrintable(name));
            QCOMPARE((*it)->text(1), frames.value(name));
            shown << name;
        }
        // _start is the one root; main's deepest call is middle, then leaf.
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *start = tree->topLevelItem(0);
        QCOMPARE(start->text(0), QStringLiteral("_start"));
        QTreeWidgetItem *main = findRow(tree, QStringLiteral("_start/main"));
        QVERIFY(main);
        QTreeWidgetItem *middle = findRow(tree, QStringLiteral("_start/main/middle"));
        QTreeWidgetItem *leaf = findRow(tree, QStringLiteral("_start/main/middle/leaf"));
        QVERIFY(middle && leaf && findRow(tree, QStringLiteral("_start/main/other")));
        // Turns a cell into a number for adding up: "1,000 " becomes 1000.
        const auto size = [](const QString &text) { return text.trimmed().remove(QLatin1Char(',')).toULongLong(); };
        QCOMPARE(size(leaf->text(2)), size(frames.value("leaf")));
        QCOMPARE(size(middle->text(2)), size(frames.value("middle")) + size(frames.value("leaf")));
        // Leaves other out of the sum, which holds because middle together with leaf needs more
        // stack than other.
        QCOMPARE(size(start->text(2)), size(frames.value("_start")) + size(frames.value("main")) + size(middle->text(2)));
        tree->setCurrentItem(start);
        window->deepestPathButton()->click();
        QVERIFY(findRow(tree, QStringLiteral("_start/main/other"))->isHidden());
        QVERIFY(!leaf->isHidden());
        // The call sites come with their source lines.
        auto *call = dynamic_cast<CallGraphListViewItem *>(middle);
        QVERIFY(call);
        // middle(2) is called in main, on the fourth line of prog.c.
        QCOMPARE(call->node()->siteLine, 4);
        QVERIFY(call->node()->siteAddress != 0);
    }
};

TESSARY_GUI_TEST_MAIN(TestCallGraph)
#include "tst_callgraph.moc"
