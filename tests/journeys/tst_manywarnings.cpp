// A build that reports thousands of warnings: `#warning w` lines appended
// to the sample's led.c, then F7. The File menu opens within a second at
// every probe while the build runs, and the project's card counts every
// warning the Output window lists; so too with the step's row opened by the
// user while the warnings come, the IDE then taking less than a third of a
// core. With 100,000 lines (gcc takes minutes over them) the Errors window
// shown while they come lists them, and Build > Cancel Build (Ctrl+Pause)
// ends the build within two seconds, the window answering at once, the
// card counting what came.

#include "tests/childprocesses.h"
#include "tests/journeys/journey.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <optional>

#include <unistd.h>

namespace {

using journey::waitFor;
using testprocess::descendantsNamed;

// The line each warning row of the Output window's text reads.
const QString warningRow = QStringLiteral("#warning w [-Wcpp]");

} // namespace

class ManyWarnings : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

private:
    // `count` lines `#warning w` appended to led.c, the IDE started on the
    // sample and F7 pressed: false when it did not get that far.
    bool startBuilding(int count)
    {
        if (!appendWarnings(count) || !start() || !m_studio->focusMain())
            return false;
        x().key(QStringLiteral("F7"));
        return true;
    }

    // Appends `count` lines `#warning w` to the sample's led.c.
    bool appendWarnings(int count)
    {
        QFile file(m_sample->blinky(QStringLiteral("src/led.c")));
        if (!file.open(QIODevice::Append))
            return false;
        const QByteArray line("#warning w\n");
        QByteArray lines;
        lines.reserve(line.size() * count);
        for (int i = 0; i < count; ++i)
            lines += line;
        return file.write(lines) == lines.size();
    }

    // The File menu opened through X and closed again: empty when it
    // showed within a second, else what went wrong.
    QString probeMenu()
    {
        const QStringList before = x().windows(m_studio->pid());
        if (!m_studio->focusMain())
            return QStringLiteral("the main window took no focus");
        QElapsedTimer opening;
        opening.start();
        x().key(QStringLiteral("alt+f"));
        QString menu;
        const bool opened = waitFor([&] {
            for (const QString &window : x().windows(m_studio->pid())) {
                if (!before.contains(window))
                    return !(menu = window).isEmpty();
            }
            return false;
        }, 1000);
        if (!opened)
            return QStringLiteral("no menu within 1 s");
        m_slowest = std::max(m_slowest, opening.elapsed());
        x().key(QStringLiteral("Escape"));
        if (!waitFor([&] { return !x().windows(m_studio->pid()).contains(menu); }, 15000))
            return QStringLiteral("the menu stayed open after Escape");
        return QString();
    }

    // Probes the menus about every half second while `going` holds, for at
    // least `minimumMs`: empty when every probe answered.
    QString probeWhile(const std::function<bool()> &going, qint64 minimumMs, qint64 timeoutMs)
    {
        QElapsedTimer probing;
        probing.start();
        int probes = 0;
        while (probing.elapsed() < minimumMs || going()) {
            if (probing.elapsed() > timeoutMs)
                return QStringLiteral("still going after %1 ms").arg(probing.elapsed());
            const QString failure = probeMenu();
            if (!failure.isEmpty())
                return failure + QStringLiteral(" after %1 ms").arg(probing.elapsed());
            ++probes;
            QTest::qWait(400);
        }
        qInfo("%d menus opened in %lld ms, the slowest after %lld ms", probes, probing.elapsed(), m_slowest);
        return QString();
    }

    // The project's card (the Output window's first row) as "Copy Line"
    // of its context menu puts it on the clipboard.
    QString cardText()
    {
        const QRect list = journey::outputList(x());
        if (list.isEmpty() || !m_studio->focusMain())
            return QString();
        QString text;
        waitFor([&] {
            x().click(QPoint(list.left() + list.width() / 3, list.top() + 12), 3);
            if (!m_studio->waitForPopup(1500))
                return false;
            x().key(QStringLiteral("c"));
            m_studio->waitForNoPopup();
            text = x().clipboard();
            return text.startsWith(QLatin1String("Building 'Blinky'"));
        }, 20000, 500);
        return text;
    }

    // The number the card gives to its warnings ("<n> Warnings"), -1 when
    // it shows none.
    static int cardWarnings(const QString &card)
    {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+) Warnings?$")).match(card);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // The centre of the first warning icon in the Output window's list
    // below its first row (the card) at least `indented` pixels from the
    // list's left edge, once it is on the screen.
    std::optional<QPoint> warningIcon(const QRect &list, int indented) const
    {
        const QImage screen = x().screenshot();
        for (int y = list.top() + 40; y < list.bottom() - 8; ++y) {
            for (int left = list.left() + indented; left < list.left() + 80; ++left) {
                if (isWarningYellow(screen.pixel(left, y)) && isWarningYellow(screen.pixel(left, y + 6)))
                    return QPoint(left, y + 4);
            }
        }
        return std::nullopt;
    }

    // The rows of `list` that begin with a warning icon at its very left
    // edge, as the Errors window's rows do (the Output window indents its
    // marks further).
    int warningRowsAtTheLeft(const QRect &list) const
    {
        const QImage screen = x().screenshot();
        int rows = 0;
        for (int y = list.top(); y < list.bottom(); ++y) {
            for (int left = list.left(); left < list.left() + 20; ++left) {
                if (isWarningYellow(screen.pixel(left, y)) && isWarningYellow(screen.pixel(left, y + 6))) {
                    ++rows;
                    y += 12; // past this row's icon
                    break;
                }
            }
        }
        return rows;
    }

    static bool isWarningYellow(QRgb pixel)
    {
        return qRed(pixel) > 225 && qGreen(pixel) > 175 && qGreen(pixel) < 205 && qBlue(pixel) < 40;
    }

    // The processor time the IDE's process has taken so far, in ms.
    qint64 busyMs() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_studio->pid()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = stat.readAll();
        // After the command's name in parentheses: utime and stime are the
        // 12th and 13th fields.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return (fields.value(11).toLongLong() + fields.value(12).toLongLong()) * 1000 / sysconf(_SC_CLK_TCK);
    }

    // Once the build of `warnings` warnings ends: the Output window's text
    // ends in "Build complete" and lists them all, and the card counts them
    // all. The screen is kept as `shot`.
    void checkAllCounted(int warnings, const QString &shot)
    {
        const QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 60000);
        QVERIFY2(output.endsWith(QLatin1String("Build complete")), qPrintable(output.right(200)));
        QCOMPARE(int(output.count(warningRow)), warnings);
        const QString card = cardText();
        x().screenshot(journey::screenshotPath(shot));
        QVERIFY2(cardWarnings(card) == warnings, qPrintable(card));
    }

    bool compilerRuns() const { return !descendantsNamed(m_studio->pid(), QStringLiteral("cc1")).isEmpty(); }

    qint64 m_slowest = 0;

private Q_SLOTS:
    // 10,000 warnings: the menus answer throughout the build, which ends
    // with the card counting all of them.
    void buildReportingTenThousandWarnings()
    {
        QVERIFY(startBuilding(10000));
        const QString elf = m_sample->debugExecutable();
        // The program is linked once the compile has ended and its
        // warnings reached the log; the result row follows.
        const QString failure = probeWhile([&] { return !QFile::exists(elf); }, 3000, 120000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        checkAllCounted(10000, QStringLiteral("manywarnings-10000"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_studio->stop());
    }

    // 10,000 warnings with the card and the step's row opened by the user
    // while they come (a click on each one's expander): every row that
    // comes lands among the shown ones. The menus answer throughout, the
    // IDE takes less than a third of a core until the program is linked,
    // and the card counts every warning.
    void openedStepWhileTenThousandWarningsCome()
    {
        QVERIFY(startBuilding(10000));
        QVERIFY2(waitFor([&] { return compilerRuns(); }, 30000), "the compiler did not start");
        const QRect list = journey::outputList(x());
        QVERIFY(!list.isEmpty());
        // The card's mark, near its left edge.
        x().click(QPoint(list.left() + 24, list.top() + 28));
        std::optional<QPoint> step;
        QVERIFY2(waitFor([&] { return (step = warningIcon(list, 0)).has_value(); }, 20000),
                 "no step row shows the warning icon");
        // The step's expander, left of its icon.
        x().click(*step - QPoint(19, 0));
        QVERIFY2(waitFor([&] { return warningIcon(list, step->x() - list.left() + 10).has_value(); }, 20000),
                 "no warning row below the step");
        const qint64 busyBefore = busyMs();
        QElapsedTimer building;
        building.start();
        const QString elf = m_sample->debugExecutable();
        const QString failure = probeWhile([&] { return !QFile::exists(elf); }, 3000, 120000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const qint64 busy = busyMs() - busyBefore;
        const qint64 elapsed = building.elapsed();
        const QString share = QStringLiteral("%1 ms of processor time in %2 ms").arg(busy).arg(elapsed);
        qInfo("the IDE took %s", qPrintable(share));
        QVERIFY2(busy * 3 < elapsed, qPrintable(share));
        checkAllCounted(10000, QStringLiteral("manywarnings-opened"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_studio->stop());
    }

    // 100,000 warnings, gcc still at them (less than 400 ms apart, for
    // minutes): the Errors window shown while they come (View > Tool
    // Windows > Errors, where the Output window was) lists them within
    // seconds, the compiler still running.
    void errorsWindowFillsWhileWarningsCome()
    {
        QVERIFY(startBuilding(100000));
        QVERIFY2(waitFor([&] { return compilerRuns(); }, 30000), "the compiler did not start");
        const QRect list = journey::outputList(x());
        QVERIFY(!list.isEmpty());
        QCOMPARE(warningRowsAtTheLeft(list), 0);
        QVERIFY(m_studio->menu(QStringLiteral("v"), {QStringLiteral("l"), QStringLiteral("e")}));
        QVERIFY(m_studio->waitForNoPopup());
        QElapsedTimer shown;
        shown.start();
        const bool listed = waitFor([&] { return warningRowsAtTheLeft(list) >= 3; }, 15000);
        x().screenshot(journey::screenshotPath(QStringLiteral("manywarnings-errors")));
        QVERIFY2(listed, "the Errors window lists no warnings while they come");
        qInfo("the Errors window listed warnings %lld ms after it was shown", shown.elapsed());
        QVERIFY2(compilerRuns(), "the compile of 100,000 warnings ended before the Errors window listed them");
        QVERIFY(m_studio->stop());
    }

    // 100,000 warnings, gcc still at them: the menus answer, Cancel Build
    // ends the build within two seconds and the window answers at once;
    // the card counts the warnings that came.
    void cancelWhileAHundredThousandWarningsCome()
    {
        QVERIFY(startBuilding(100000));
        QVERIFY2(waitFor([&] { return compilerRuns(); }, 30000), "the compiler did not start");
        const QString failure = probeWhile([] { return false; }, 6000, 60000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(compilerRuns(), "the compile of 100,000 warnings ended by itself");

        QVERIFY(m_studio->focusMain());
        QElapsedTimer cancelling;
        cancelling.start();
        x().key(QStringLiteral("ctrl+Pause"));
        QVERIFY2(waitFor([&] { return !compilerRuns(); }, 2000), "the compiler still runs 2 s after Cancel Build");
        const QString answer = probeMenu();
        QVERIFY2(answer.isEmpty(), qPrintable(answer));
        qInfo("the build ended and a menu opened %lld ms after Cancel Build", cancelling.elapsed());
        QVERIFY2(cancelling.elapsed() < 2000,
                 qPrintable(QStringLiteral("%1 ms from Cancel Build to an open menu").arg(cancelling.elapsed())));

        const QString output = journey::waitForOutput(
            *m_studio, QRegularExpression(QStringLiteral("^Build terminated$"), QRegularExpression::MultilineOption),
            60000);
        const int listed = int(output.count(warningRow));
        QVERIFY2(listed > 0, qPrintable(output.right(200)));
        const QString card = cardText();
        x().screenshot(journey::screenshotPath(QStringLiteral("manywarnings-cancelled")));
        QVERIFY2(cardWarnings(card) == listed, qPrintable(card + QStringLiteral(" (%1 listed)").arg(listed)));
        QVERIFY(m_studio->stop());
    }
};

QTEST_MAIN(ManyWarnings)
#include "tst_manywarnings.moc"
