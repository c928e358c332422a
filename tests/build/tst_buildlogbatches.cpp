// Rows below a row the user opened while a compile reports thousands of
// diagnostics: they come in batches (the tree lays its rows out at most
// every 100 ms, not at each turn of the event loop), in the model's order,
// all of them by the build's end, and at once when the user or the window
// needs them.

#include "tests/build/buildlogtest.h"
#include "tests/guitest.h"

#include "project/buildlogentry.h"
#include "project/buildlogsink.h"
#include "project/unparsedsteplines.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

namespace {

// The studio's event loop turns after each read of the compiler's output.
constexpr int linesPerTurn = 30;
constexpr int linesPerSecond = 15000;
constexpr int warnings = 3000;
// The warnings before the user opens the step.
constexpr int opened = 10;
// The one error, among the warnings.
constexpr int errorAt = 1700;

// gcc's report of `#warning w` (or `#error e`) on `line` of led.c: the
// diagnostic, the source line and the caret.
QStringList compilerLines(int line, bool error)
{
    const QString number = QString::number(line);
    const QString text = error ? QStringLiteral("error: #error e") : QStringLiteral("warning: #warning w [-Wcpp]");
    return {QStringLiteral("led.c:%1:2: %2").arg(number, text), QStringLiteral("%1 | #warning w").arg(number, 5),
            QStringLiteral("      |  ^~~~~~~")};
}

// A build of led.c in a shown log: once its first warnings came, the
// project's card and the step's row are opened by the user (a click near
// the card's left edge, the Right key on the step's row).
struct OpenedStep
{
    OpenedStep()
    {
        model->setShowsUnparsedOutput(true);
        card = model->beginGroup(nullptr, QStringLiteral("Building 'Blinky'"),
                                 BuildLogFlag::Timed | BuildLogFlag::TargetsRate, 0);
        step = model->beginGroup(card, QStringLiteral("Compiling 'led.c'"), BuildLogFlag::Echo, 1);
        model->commandStarted(1, QStringLiteral("/work/Blinky"),
                              {QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("-c"), QStringLiteral("src/led.c")});
        feed(0, opened);
        QTRY_VERIFY_WITH_TIMEOUT(shown.row(step) && shown.row(step)->childCount() > 0, 20000);
        const QPoint cardPoint(20, shown.centreOf(card).y());
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, cardPoint);
        view()->setCurrentItem(shown.row(step));
        QTest::keyClick(view(), Qt::Key_Right);
        QCoreApplication::processEvents();
    }

    BuildLogListView *view() const { return shown.log.listViewWidget(); }
    BuildLogItem *stepRow() { return shown.row(step); }
    BuildLogEntry *error() const
    {
        for (const auto &child : step->children()) {
            if (child->messageText() == QLatin1String("#error e"))
                return child.get();
        }
        return nullptr;
    }

    // Feeds the warnings from `from` up to, not including, `to` at the
    // compiler's pace, the event loop turning every 30 lines and while the
    // next lines are not due. After each turn the step's rows are its
    // entries' first rows, in order: empty when they always were, else
    // what differed first.
    QString feed(int from, int to)
    {
        QElapsedTimer pace;
        pace.start();
        const int start = lines;
        QString disorder;
        for (int warning = from; warning < to; ++warning) {
            for (const QString &line : compilerLines(warning + 7, warning == errorAt)) {
                model->addOutput(1, step, line, true, LinePiece::Whole);
                if (++lines % linesPerTurn != 0)
                    continue;
                QCoreApplication::processEvents();
                if (const qint64 early = qint64(lines - start) * 1000 / linesPerSecond - pace.elapsed(); early > 0)
                    QTest::qWait(int(early));
                if (disorder.isEmpty())
                    disorder = rowsInOrder();
            }
        }
        return disorder;
    }

    // The step's rows are its entries' rows, in order; empty when they
    // are, else what differs.
    QString rowsInOrder()
    {
        BuildLogItem *row = stepRow();
        const auto &children = step->children();
        if (size_t(row->childCount()) > children.size())
            return QStringLiteral("%1 rows for %2 entries").arg(row->childCount()).arg(children.size());
        for (int i = 0; i < row->childCount(); ++i) {
            auto *child = dynamic_cast<BuildLogItem *>(row->child(i));
            if (!child || child->entry() != children[size_t(i)].get())
                return QStringLiteral("row %1 is not the entry's").arg(i);
        }
        return QString();
    }

    buildtest::RecordingHost host;
    buildtest::ShownLog shown;
    BuildLogModel *model = shown.log.model();
    BuildLogEntry *card = nullptr;
    BuildLogEntry *step = nullptr;
    int lines = 0;
};

} // namespace

class TestBuildLogBatches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the user or the window does while rows wait for their batch;
    // the rows it needs are there at once.
    void rowsOfAnOpenedStepComeInBatches_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("none") << QString();
        QTest::newRow("first error") << QStringLiteral("first error");
        QTest::newRow("an entry selected") << QStringLiteral("select");
        QTest::newRow("End key and Copy Line") << QStringLiteral("end and copy");
        QTest::newRow("Expand All") << QStringLiteral("expand all");
    }

    void rowsOfAnOpenedStepComeInBatches()
    {
        QFETCH(QString, action);
        OpenedStep build;
        QVERIFY(build.stepRow()->isExpanded());
        QVERIFY(build.shown.row(build.card)->isExpanded());

        const int layoutsBefore = build.view()->layoutCount();
        const int rowsBefore = build.stepRow()->childCount();
        QElapsedTimer feeding;
        feeding.start();
        const QString disorder = build.feed(opened, 2 * warnings / 3);
        QVERIFY2(disorder.isEmpty(), qPrintable(disorder));
        // One layout of the shown rows per batch, a batch at most every
        // 100 ms (and a few more for the scroll bar and the like), where
        // each turn of the event loop laid them all out; and rows came
        // meanwhile.
        const int layouts = build.view()->layoutCount() - layoutsBefore;
        const qint64 elapsed = feeding.elapsed();
        QVERIFY2(layouts <= elapsed / 100 + 5,
                 qPrintable(QStringLiteral("%1 layouts in %2 ms, %3 turns").arg(layouts).arg(elapsed).arg(
                     build.lines / linesPerTurn)));
        QVERIFY(build.stepRow()->childCount() > rowsBefore);

        // The rows of the last lines wait for their batch.
        build.model->addOutput(1, build.step, compilerLines(9999, false).constFirst(), true, LinePiece::Whole);
        BuildLogEntry *last = build.step->lastChild();
        QVERIFY(size_t(build.stepRow()->childCount()) < build.step->children().size());
        QTreeWidgetItem *current = nullptr;
        BuildLogEntry *expected = nullptr;
        if (action == QLatin1String("first error")) {
            build.shown.log.showFirstError();
            current = build.view()->currentItem();
            expected = build.error();
        } else if (action == QLatin1String("select")) {
            build.model->setSelectedEntry(last);
            current = build.view()->currentItem();
            expected = last;
        } else if (action == QLatin1String("end and copy")) {
            build.view()->setFocus();
            QTest::keyClick(build.view(), Qt::Key_End);
            current = build.view()->currentItem();
            expected = last;
            build.shown.log.copy();
            QCOMPARE(QGuiApplication::clipboard()->text(), last->messageText());
        } else if (action == QLatin1String("expand all")) {
            build.shown.log.expandAll();
            QCOMPARE(size_t(build.stepRow()->childCount()), build.step->children().size());
        }
        if (expected) {
            QVERIFY(current);
            QCOMPARE(static_cast<BuildLogItem *>(current)->entry(), expected);
        }

        const QString laterDisorder = build.feed(2 * warnings / 3, warnings);
        QVERIFY2(laterDisorder.isEmpty(), qPrintable(laterDisorder));
        build.model->endGroup(build.step, QString(), QString());
        build.model->endGroup(build.card, QString(), QString());
        build.model->addSuccess(QStringLiteral("Build complete"), 0);
        // Every row is there by the build's end, in order, with the counts.
        QCOMPARE(size_t(build.stepRow()->childCount()), build.step->children().size());
        // A row for each diagnostic, and the unparsed lines up to their
        // limit with the row that says where the rest is.
        QCOMPARE(build.stepRow()->childCount(), warnings + 1 + UnparsedStepLines::rowLimit + 1);
        const QString order = build.rowsInOrder();
        QVERIFY2(order.isEmpty(), qPrintable(order));
        QCOMPARE(build.stepRow()->badgeText(0, 0), QStringLiteral("1 Error"));
        QCOMPARE(build.stepRow()->badgeText(0, 1), QStringLiteral("%1 Warnings").arg(warnings));
        BuildLogItem *cardRow = build.shown.row(build.card);
        QCOMPARE(cardRow->badgeText(0, 1), QStringLiteral("%1 Warnings").arg(warnings));
        QCOMPARE(build.shown.log.warningCount(), warnings);
        QCOMPARE(build.shown.log.errorCount(), 1);
        // The error's row shows it.
        BuildLogItem *errorRow = build.shown.row(build.error());
        QCOMPARE(errorRow->parent(), build.stepRow());
        QCOMPARE(errorRow->text(0), QStringLiteral("#error e"));
    }
};

TESSARY_GUI_TEST_MAIN(TestBuildLogBatches)
#include "tst_buildlogbatches.moc"
