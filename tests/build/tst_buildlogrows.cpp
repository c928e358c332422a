/*
 * Checks the rows of the build log from their texts to their painting. The timing tests fill a
 * lone BuildLogEntry through timedEntry() and hand buildlogtiming a made-up end time, so they need
 * not wait for the clock. The badge and icon tests go through a BuildLog: its model begins and
 * ends entries, and itemOf() gives the row whose texts and pixmaps are compared. The painting
 * tests show the log, let pending events run, grab the viewport and look for hues or dark pixels
 * at places worked out from the row rectangles and the header.
 */
#include "tests/build/buildlogtest.h"
#include "tests/guitest.h"
#include "tests/pixels.h"

#include "project/buildlogentry.h"
#include "project/buildlogsink.h"
#include "project/buildlogtiming.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

namespace {

// Two seconds before midnight, so a span of 2,000 ms or more ends on the next day. With 9,999 ms
// the end is 00:00:07.999, and a difference of the times of day alone would be negative.
const QDateTime start(QDate(2026, 3, 1), QTime(23, 59, 58));

// A timed entry begun at `start` with the steps given.
std::unique_ptr<BuildLogEntry> timedEntry(unsigned flags, int total, int done, bool finished)
{
    // The entry stands alone, without a model or log around it. It is completed last, after its
    // start time and steps are set, so a finished entry already has the figures its texts are made
    // from.
    auto entry = std::make_unique<BuildLogEntry>();
    entry->setFlags(BuildLogFlag::Timed | flags);
    entry->setStartTime(start);
    entry->resetSteps(total);
    entry->setDoneSteps(done);
    if (finished)
        entry->complete();
    return entry;
}

// Whether the pixel is clearly of the hue: its channel stands out.
bool reddish(const QColor &c)
{
    // A margin over both other channels keeps grey, white and black out, whatever their
    // brightness. An orange can pass here and in yellowish() too: (255, 200, 0) does, as 255 >
    // 250, while (255, 210, 0) is yellowish only. The warning mark must therefore stay close to
    // pure yellow for the icon checks below to tell it from the cross.
    return c.red() > c.green() + 50 && c.red() > c.blue() + 50;
}

bool greenish(const QColor &c)
{
    // The margin is smaller than for red, so a muted green passes as well: (60, 100, 60) does,
    // since 100 > 90.
    return c.green() > c.red() + 30 && c.green() > c.blue() + 30;
}

bool yellowish(const QColor &c)
{
    return c.red() > 200 && c.green() > 150 && c.blue() < 80;
}

// The pixels of the rectangle of the hue.
int pixelsOf(const QImage &image, const QRect &rect, bool (*hue)(const QColor &))
{
    // The hue functions take a QColor while the counter hands out raw QRgb values.
    // QColor::fromRgb() drops the alpha, so only the three colour channels decide.
    return pixels::count(image, rect, [hue](QRgb pixel) { return hue(QColor::fromRgb(pixel)); });
}

// Whether any pixel of the rectangle is much darker than the background.
bool hasInk(const QImage &image, const QRect &rect)
{
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops. Positions outside the image are skipped, because QImage::pixel() is not valid
    // there; a rectangle wholly outside has no ink. The grey limit of 120 takes dark text on a
    // light background for granted.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 120)
                return true;
        }
    }
    return false;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot named like a test plus "_data" first to
// fill its table. The values of a row must follow the order and the exact types of the columns,
// which is checked only at run time. That is why the tables spell out qint64(...), unsigned(...)
// and 0u; a string literal is accepted for a QString column.
class TestBuildLogRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A finished row shows how long it took; the day boundary counts whole.
    void finishedTimingTexts_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        // The rows sit on both sides of each change of format. Below ten seconds one decimal is
        // shown, cut off and not rounded: 9,999 ms gives 9.9s. From 10,000 ms on only whole
        // seconds remain, so 59,999 ms gives 59s. From a minute on it is minutes and two-digit
        // seconds, and minutes do not roll over into hours: 3,725 s is 62 * 60 + 5, hence 62:05s.
        QTest::newRow("0 ms") << qint64(0) << "0.0s";
        QTest::newRow("1,234 ms") << qint64(1234) << "1.2s";
        QTest::newRow("9,999 ms") << qint64(9999) << "9.9s";
        QTest::newRow("10,000 ms") << qint64(10000) << "10s";
        QTest::newRow("59,999 ms") << qint64(59999) << "59s";
        QTest::newRow("60,000 ms") << qint64(60000) << "1:00s";
        QTest::newRow("3,725,000 ms") << qint64(3725000) << "62:05s";
    }

    void finishedTimingTexts()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        const auto entry = timedEntry(0, 0, 0, true);
        QCOMPARE(buildlogtiming::timingText(*entry, start.addMSecs(milliseconds)), text);
    }

    // A running row estimates the time left from the steps done; untimed
    // rows show no time at all.
    void runningEstimateAndSteps_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("steps");
        // The expected time left fits elapsed * left / (done + 1): 5,000 ms * 6 / 5 is 6.0s, where
        // dividing by the 4 steps done would give 7.5s. The bytes row below agrees: 1,000 ms *
        // 1,024 / 1,025 is just over 999 ms, cut to 0.9s.
        QTest::newRow("4 of 10 after 5 s") << 0u << 10 << 4 << false << qint64(5000) << "4 of 10, ETA 6.0s";
        QTest::newRow("files finished") << unsigned(BuildLogFlag::FilesRate) << 100 << 100 << true << qint64(2000)
                                        << "100 files in 2.0s";
        QTest::newRow("steps finished") << 0u << 1200 << 1200 << true << qint64(61000) << "1,200 steps in 1:01s";
        QTest::newRow("bytes running") << unsigned(BuildLogFlag::BytesRate) << 2048 << 1024 << false << qint64(1000)
                                       << "1.0 kB of 2.0 kB, ETA 0.9s";
        QTest::newRow("one step") << 0u << 1 << 0 << false << qint64(1000) << "";
    }

    void runningEstimateAndSteps()
    {
        QFETCH(unsigned, flags);
        QFETCH(int, total);
        QFETCH(int, done);
        QFETCH(bool, finished);
        QFETCH(qint64, milliseconds);
        QFETCH(QString, steps);
        const auto entry = timedEntry(flags, total, done, finished);
        // stepText() is given the timing text ready made and puts it behind the steps, so a
        // failing row can have its cause in either of the two functions.
        const QString timing = buildlogtiming::timingText(*entry, start.addMSecs(milliseconds));
        QCOMPARE(buildlogtiming::stepText(*entry, timing, 0), steps);
    }

    void untimedEntryHasNoTiming()
    {
        // The entry is completed but has neither the Timed flag nor a start time; being finished
        // alone must not bring out a duration.
        BuildLogEntry entry;
        entry.complete();
        QCOMPARE(buildlogtiming::timingText(entry, start), QString());
        QCOMPARE(buildlogtiming::stepText(entry, QString(), 0), QString());
    }

    // The rate of a finished row, by its rate bit; none for one step or a
    // running row.
    void rates_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("rate");
        QTest::newRow("files") << unsigned(BuildLogFlag::FilesRate) << 100 << true << qint64(2000) << "50 files/s";
        // Rates are rounded to whole files or targets, unlike durations, which are cut off: 3
        // targets in 2 s are 1.5 and read as 2.
        QTest::newRow("targets") << unsigned(BuildLogFlag::TargetsRate) << 3 << true << qint64(2000) << "2 targets/s";
        QTest::newRow("files win over targets")
            << unsigned(BuildLogFlag::FilesRate | BuildLogFlag::TargetsRate) << 10 << true << qint64(1000)
            << "10 files/s";
        // A kB is 1,000 bytes here: 3,000 bytes in one second read as 3.0, where a divisor of
        // 1,024 would give 2.9.
        QTest::newRow("bytes") << unsigned(BuildLogFlag::BytesRate) << 3000 << true << qint64(1000) << "3.0 kB/s";
        QTest::newRow("single step") << unsigned(BuildLogFlag::FilesRate) << 1 << true << qint64(2000) << "";
        QTest::newRow("running") << unsigned(BuildLogFlag::FilesRate) << 100 << false << qint64(2000) << "";
        QTest::newRow("no rate bit") << 0u << 100 << true << qint64(2000) << "";
    }

    void rates()
    {
        QFETCH(unsigned, flags);
        QFETCH(int, total);
        QFETCH(bool, finished);
        QFETCH(qint64, milliseconds);
        QFETCH(QString, rate);
        // The total is passed as the steps done too, so the "running" row has all 100 steps behind
        // it and still gets no rate: what counts is that the entry is complete.
        const auto entry = timedEntry(flags, total, total, finished);
        QCOMPARE(buildlogtiming::rateText(*entry, start.addMSecs(milliseconds), 0), rate);
    }

    // The counter badges of a group: only with children; a badge text wins.
    void counterBadges_data()
    {
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<bool>("withChild");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("3 errors, children") << 3 << 0 << true << QString() << QStringList{"3 Errors", "", ""};
        QTest::newRow("3 errors, no child") << 3 << 0 << false << QString() << QStringList{"", "", ""};
        QTest::newRow("one of each") << 1 << 1 << true << QString() << QStringList{"1 Error", "1 Warning", ""};
        QTest::newRow("badge text wins") << 3 << 2 << false << "5 files" << QStringList{"5 files", "", ""};
    }

    void counterBadges()
    {
        QFETCH(int, errors);
        QFETCH(int, warnings);
        QFETCH(bool, withChild);
        QFETCH(QString, badge);
        QFETCH(QStringList, expected);
        BuildLog log;
        BuildLogModel *model = log.model();
        BuildLogEntry *group = model->beginGroup(QStringLiteral("step"), 0);
        // The child only has to exist, as the counters stay hidden in a group without children.
        // The numbers come from the count() calls below, which raise the group's counters without
        // adding any rows.
        if (withChild)
            model->addMessage(0, group, QStringLiteral("child"), BuildLogFlag::NoCount);
        for (int i = 0; i < errors; ++i)
            group->count(BuildLogFlag::Error);
        for (int i = 0; i < warnings; ++i)
            group->count(BuildLogFlag::Warning);
        // Set in every row of the table, also as a null string, which must leave the counter
        // badges in place.
        group->setBadgeText(badge);
        const BuildLogItem *row = log.itemOf(group);
        // The second argument picks the badge within the column: errors come first, then warnings,
        // and an own badge text takes the first place and leaves the others empty. Column 1 has no
        // such badge, even when column 0 shows one.
        QCOMPARE((QStringList{row->badgeText(0, 0), row->badgeText(0, 1), row->badgeText(0, 2)}), expected);
        QCOMPARE(row->badgeText(1, 0), QString());
    }

    // The outcome badge of a finished card: the first of errors, warnings,
    // remarks, terminated and OK; nothing without timing or counts.
    void resultBadgeChoice_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<bool>("terminate");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fill");
        const unsigned timed = BuildLogFlag::Timed;
        // Kinds 4 and 5 count as errors, 3 as a warning and 1 as a remark. The first kind of this
        // order that occurs decides, and the badge shows its count alone: {4, 3, 4} gives 2, not
        // 3. Kind 2 counts for nothing here: {1, 1, 2} gives 2, and {2} alone still reads OK.
        QTest::newRow("errors") << timed << QList<int>{4, 3, 4} << false << "2" << 3856;
        // No Timed flag is set, yet there is a badge: one counted error is enough. The last row of
        // the table, with neither timing nor counts, is the one left without.
        QTest::newRow("fatal counts as error") << 0u << QList<int>{5} << false << "1" << 3856;
        QTest::newRow("warnings") << timed << QList<int>{3, 1} << false << "1" << 3844;
        QTest::newRow("remarks") << timed << QList<int>{1, 1, 2} << false << "2" << 3864;
        QTest::newRow("terminated") << timed << QList<int>{} << true << QString(3, QChar(0x00B7)) << 3868;
        QTest::newRow("ok with success fill") << unsigned(timed | BuildLogFlag::SuccessFill) << QList<int>{} << false
                                              << "OK" << 3882;
        QTest::newRow("ok plain") << timed << QList<int>{2} << false << "OK" << 3868;
        QTest::newRow("nothing counted, untimed") << 0u << QList<int>{} << false << QString() << 0;
    }

    void resultBadgeChoice()
    {
        QFETCH(unsigned, flags);
        QFETCH(QList<int>, kinds);
        QFETCH(bool, terminate);
        QFETCH(QString, text);
        QFETCH(int, fill);
        BuildLog log;
        BuildLogEntry *entry = log.model()->beginGroup(QStringLiteral("Build"), int(flags));
        for (int kind : kinds)
            entry->count(kind);
        // Either call finishes the entry, and the badge is asked for only after that.
        if (terminate)
            log.terminated(entry);
        else
            log.model()->endGroup(entry);
        // Starts at the value the row without a badge expects, so that row holds both when
        // resultBadge() writes 0 and when it leaves the variable alone.
        int chosen = 0;
        QCOMPARE(log.itemOf(entry)->resultBadge(&chosen), text);
        QCOMPARE(chosen, fill);
    }

    void completeAfterTerminateKeepsTerminated()
    {
        BuildLog log;
        BuildLogEntry *entry = log.model()->beginGroup(QStringLiteral("step"), BuildLogFlag::Timed);
        // A build that is stopped can still have its group ended afterwards. The later endGroup()
        // must not replace the status, the flag or the cross of the terminated entry.
        log.terminated(entry);
        log.model()->endGroup(entry);
        QCOMPARE(entry->statusText(), QStringLiteral("Terminated"));
        QVERIFY(entry->flags() & BuildLogFlag::Terminated);
        QVERIFY(log.itemOf(entry)->cardIcon().cacheKey() == clipboardCrossPixmap()->cacheKey());
    }

    // Icons: counters choose them, summary counts leave them, an own pixmap
    // wins over both.
    void icons()
    {
        BuildLog log;
        BuildLogModel *model = log.model();
        BuildLogEntry *group = model->beginGroup(QStringLiteral("group"), 0);
        BuildLogEntry *child = model->beginGroup(group, QStringLiteral("child"), 0);
        BuildLogItem *row = log.itemOf(child);
        // Pixmaps are compared by cacheKey(), which copies sharing the same data have in common.
        // This tells which pixmap was chosen without comparing pixels, but an equal picture built
        // anew would not match.
        const qint64 before = row->iconPixmap().cacheKey();
        // Summary counts replace the numbers without touching the icon. The fatal error counted
        // next adds to them, making 4 + 1 = 5 errors, raises the fatal counter as well, and only
        // then does the icon change.
        log.setCounts(child, 4, 2, 1);
        QCOMPARE(row->iconPixmap().cacheKey(), before);
        child->count(BuildLogFlag::Fatal);
        QCOMPARE(child->fatalCount(), 1);
        QCOMPARE(child->errorCount(), 5);
        QCOMPARE(row->iconPixmap().cacheKey(), errorPixmap()->cacheKey());

        QPixmap own(16, 16);
        own.fill(Qt::magenta);
        log.setPixmap(group, own);
        model->addError(group, QStringLiteral("bad"), 0);
        QCOMPARE(log.itemOf(group)->iconPixmap().cacheKey(), own.cacheKey());
        // A null pixmap takes the own one back. The icon is looked at after one more error, so the
        // check covers the choice made by the counters from then on.
        log.setPixmap(group, QPixmap());
        model->addError(group, QStringLiteral("worse"), 0);
        QCOMPARE(log.itemOf(group)->iconPixmap().cacheKey(), errorPixmap()->cacheKey());
    }

    // A row of its own at the top of the log (no task around it), as the
    // solution load, a failed save or a script adds one: a message reads
    // as a task that ended well; a warning or an error shows its kind, its
    // mark painted (never the tick), its second line naming it, and the
    // log's totals count it; the whole text, however long, is in its tip.
    // Below a group a warning is counted once, by the group.
    void topLevelRowsShowTheirKind_data()
    {
        QTest::addColumn<QString>("adding");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("mark"); // "tick", "warning" or "cross"
        QTest::addColumn<QString>("secondLine");
        QTest::addColumn<int>("errors");
        QTest::addColumn<int>("warnings");
        QTest::newRow("message") << "success" << 0 << "tick" << "Completed" << 0 << 0;
        QTest::newRow("warning") << "warning" << 0 << "warning" << "Warning" << 0 << 1;
        // The Complete bit is what makes a plain addMessage() row count as finished, which the
        // check on isFinished() below needs; addWarning() and addError() rows get there without
        // it.
        QTest::newRow("warning added complete, as the load adds it")
            << "message" << int(BuildLogFlag::Warning | BuildLogFlag::Complete) << "warning" << "Warning" << 0 << 1;
        QTest::newRow("error") << "error" << 0 << "cross" << "Error" << 1 << 0;
        QTest::newRow("error, echoed and bold") << "error" << int(BuildLogFlag::Echo | BuildLogFlag::Bold) << "cross"
                                                << "Error" << 1 << 0;
        QTest::newRow("fatal error") << "message" << int(BuildLogFlag::Fatal | BuildLogFlag::Complete) << "cross"
                                     << "Error" << 1 << 0;
        QTest::newRow("warning in a group") << "grouped warning" << 0 << "tick" << "Completed" << 0 << 1;
    }

    void topLevelRowsShowTheirKind()
    {
        QFETCH(QString, adding);
        QFETCH(int, flags);
        QFETCH(QString, mark);
        QFETCH(QString, secondLine);
        QFETCH(int, errors);
        QFETCH(int, warnings);
        buildtest::ShownLog shown;
        BuildLogModel *model = shown.log.model();
        // Longer than any window is wide.
        const QString text = QStringLiteral("template file /home/user/packages/targets/vendor/project_templates.xml "
                                            "has a failed include: ")
                             + QString(20, QLatin1Char('x')).repeated(12) + QStringLiteral(" the end");
        BuildLogEntry *row = nullptr;
        if (adding == QLatin1String("success"))
            row = model->addSuccess(text);
        else if (adding == QLatin1String("warning"))
            row = model->addWarning(text, flags);
        else if (adding == QLatin1String("error"))
            row = model->addError(text, flags);
        else if (adding == QLatin1String("message"))
            row = model->addMessage(0, nullptr, text, flags);
        // The warning names no parent and so goes into the group just begun. Here `row` is the
        // group and not the warning: it keeps the tick and "Completed", while the log's total of
        // one warning shows that the warning was not counted a second time.
        if (adding == QLatin1String("grouped warning")) {
            row = model->beginGroup(text, 0);
            model->addWarning(QStringLiteral("main.c:3: warning: unused"), 0);
            model->endGroup(QString(), QString());
        }
        // Also catches a table word that matches none of the branches, which leaves `row` null.
        QVERIFY(row && !row->parent() && row->isFinished());
        // Takes away the selection, whose highlight could change the colours looked for below. The
        // events are run twice so that work started by the first pass is done before the grab.
        model->setSelectedEntry(nullptr);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        BuildLogItem *item = shown.row(row);
        QVERIFY(item->isCard());
        QPixmap *const expected = mark == QLatin1String("tick")      ? clipboardCheckPixmap()
                                  : mark == QLatin1String("warning") ? clipboardWarningPixmap()
                                                                     : clipboardCrossPixmap();
        QCOMPARE(item->cardIcon().cacheKey(), expected->cacheKey());
        QCOMPARE(row->statusText(), secondLine);
        QCOMPARE(item->secondLine(), secondLine);
        QCOMPARE(shown.log.errorCount(), errors);
        QCOMPARE(shown.log.warningCount(), warnings);

        // The mark as painted: the icon's place at the row's left.
        BuildLogListView *view = shown.log.listViewWidget();
        const QRect rect = view->visualItemRect(item);
        const QImage image = shown.viewport()->grab().toImage();
        const QRect icon(rect.left() + 7, rect.top() + 4, 20, 20);
        // For each mark one hue must be found and the other two must be missing entirely, so a
        // single stray pixel of another hue inside the icon's square fails the row.
        QCOMPARE(pixelsOf(image, icon, greenish) > 0, mark == QLatin1String("tick"));
        QCOMPARE(pixelsOf(image, icon, yellowish) > 0, mark == QLatin1String("warning"));
        QCOMPARE(pixelsOf(image, icon, reddish) > 0, mark == QLatin1String("cross"));

        // Where the pointer rests on the row the whole text shows.
        QHelpEvent help(QEvent::ToolTip, rect.center(), shown.viewport()->mapToGlobal(rect.center()));
        // The help event is sent straight to the viewport, which spares the test the delay before
        // a real tip. The text must be followed by a line break, so a shortened text or a tip that
        // ends with it does not pass.
        QCoreApplication::sendEvent(shown.viewport(), &help);
        QVERIFY2(QToolTip::text().startsWith(text + QLatin1Char('\n')), qPrintable(QToolTip::text()));
        // The tip is shared by the whole application; left open, its text could still be there
        // when the next row of the table asks for it.
        QToolTip::hideText();
    }

    // A card row is two lines high plus 8; its painted badge shows the
    // outcome's colour at the right of the Status column and the message is
    // drawn; a row below the top level keeps the plain height.
    void cardRowPixels()
    {
        buildtest::ShownLog shown;
        BuildLogModel *model = shown.log.model();
        BuildLogEntry *failed = model->beginGroup(QStringLiteral("Building app"), BuildLogFlag::Timed);
        BuildLogEntry *step = model->beginGroup(failed, QStringLiteral("Compiling main.c"), 0);
        model->addError(step, QStringLiteral("main.c:3: error: oops"), 0);
        // Ends the outer group while the step inside it has not been ended itself. The next group
        // is begun with an explicit null parent, which makes it a card of its own at the top
        // level.
        model->endGroup(failed, QStringLiteral("Build failed"), QString());
        BuildLogEntry *passed = model->beginGroup(nullptr, QStringLiteral("Building lib"),
                                                  BuildLogFlag::Timed | BuildLogFlag::SuccessFill, -1);
        model->endGroup(passed, QStringLiteral("Build complete"), QString());
        model->setSelectedEntry(nullptr);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        BuildLogListView *view = shown.log.listViewWidget();
        const int line = view->fontMetrics().height();
        QCOMPARE(shown.row(failed)->height(), 2 * line + 8);
        // Positions from the view are used directly as pixels of this image, which holds while the
        // viewport is grabbed at a device pixel ratio of 1. The header positions also count on the
        // view not being scrolled sideways.
        const QImage image = shown.viewport()->grab().toImage();
        const int statusLeft = view->header()->sectionPosition(1);
        const int statusWidth = view->header()->sectionSize(1);
        for (const auto &[entry, isRed] : {std::pair{failed, true}, std::pair{passed, false}}) {
            const QRect rect = view->visualItemRect(shown.row(entry));
            // 15 pixels in from the right edge of the Status column, at half the row's height. A
            // badge of another width still covers this point as long as it is aligned to the
            // right; changing its margin or padding means changing these numbers.
            const QPoint badge(statusLeft + statusWidth - 11 - 4, rect.center().y()); // beside the text
            const QColor found = image.pixelColor(badge);
            QVERIFY2(isRed ? reddish(found) : greenish(found), qPrintable(found.name()));
            // The searched strip starts 33 pixels in, to the right of the icon, which ends at 7 +
            // 20 = 27. A dark icon pixel can therefore not pass for the caption.
            QVERIFY(hasInk(image, QRect(rect.left() + 33, rect.top() + 2, 80, rect.height() / 2)));
        }
        // The step's row lies inside a card, so the tree is opened and laid out before its height
        // is asked for.
        view->expandAll();
        QCoreApplication::processEvents();
        QVERIFY(shown.row(step)->height() < 2 * line + 8);
    }

    // A project's card names what it builds on its second line, before the
    // secondary text.
    void cardNamesItsTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QString>("expected");
        // While the card runs, the status part reads "Working"; afterwards it is the text given to
        // endGroup(). Without a target the separating dot goes as well.
        QTest::newRow("running") << "Objects/Debug/Blinky.elf" << false << "Objects/Debug/Blinky.elf \u00B7 Working";
        QTest::newRow("finished") << "Objects/Release/Blinky.elf" << true
                                  << "Objects/Release/Blinky.elf \u00B7 Build complete";
        QTest::newRow("no target") << "" << false << "Working";
    }

    void cardNamesItsTarget()
    {
        QFETCH(QString, target);
        QFETCH(bool, finished);
        QFETCH(QString, expected);
        buildtest::ShownLog shown;
        BuildLogModel *model = shown.log.model();
        BuildLogEntry *card = model->beginGroup(nullptr, QStringLiteral("Building 'Blinky'"), BuildLogFlag::Timed, -1);
        model->setTotalSteps(card, 3);
        model->setTargetText(card, target);
        if (finished)
            model->endGroup(card, QStringLiteral("Build complete"), QString());
        QCOMPARE(shown.row(card)->secondLine(), expected);
    }

    // Two cards of one caption look different where their targets differ.
    void sameCaptionCardsDiffer()
    {
        buildtest::ShownLog shown;
        BuildLogModel *model = shown.log.model();
        QList<BuildLogEntry *> cards;
        for (const char *target : {"Objects/Debug/Blinky.elf", "Objects/Release/Blinky.elf"}) {
            BuildLogEntry *card = model->beginGroup(nullptr, QStringLiteral("Building 'Blinky'"), BuildLogFlag::Timed, -1);
            model->setTargetText(card, QLatin1String(target));
            model->endGroup(card, QStringLiteral("Build complete"), QString());
            cards.append(card);
        }
        // A highlight on one of the two cards could make their captions differ as well and break
        // the comparison for equality.
        model->setSelectedEntry(nullptr);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        BuildLogListView *view = shown.log.listViewWidget();
        const QImage image = shown.viewport()->grab().toImage();
        const int width = view->header()->sectionSize(0);
        // Copies the upper or lower half of a card, two pixels short, and only from column 0. The
        // Status column stays out, so a difference in timing between the cards cannot decide the
        // result. The upper halves must match pixel for pixel; the lower ones hold the second
        // line, where the targets differ.
        const auto half = [&](BuildLogEntry *card, bool lower) {
            const QRect rect = view->visualItemRect(shown.row(card));
            // Below the separator line a row above draws along the top edge.
            const int top = lower ? rect.top() + rect.height() / 2 : rect.top() + 2;
            return image.copy(QRect(0, top, width, rect.height() / 2 - 2));
        };
        QCOMPARE(half(cards.at(0), false), half(cards.at(1), false)); // the same caption
        QVERIFY(half(cards.at(0), true) != half(cards.at(1), true));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the generated .moc file has to be
// included after it.
TESSARY_GUI_TEST_MAIN(TestBuildLogRows)
#include "tst_buildlogrows.moc"
