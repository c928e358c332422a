// A file of one very long line beside the sample's main.c, opened through
// File > Open File: ten million characters of generated text, and a
// generated C table of a million bytes, coloured. End, a click at the far
// end, Home and Right each answer, the characters typed after them land at
// the columns they were typed at, and Ctrl+S saves the line intact with
// them. Keystrokes in a coloured C line of ten million characters (a
// comment of words, a table of numbers) answer at once: the characters
// typed show and a menu opens right after them, each key costing the IDE
// about the processor time of one in a short line.

#include "tests/journeys/journey.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>

namespace {

using journey::waitFor;

// `head`, then `unit` repeated, then `tail`: `length` characters.
QByteArray generatedLine(const QByteArray &head, const QByteArray &unit, const QByteArray &tail, int length)
{
    QByteArray line = head;
    line.reserve(length);
    while (line.size() + unit.size() <= length - tail.size())
        line += unit;
    line += QByteArray(length - tail.size() - line.size(), ' ');
    return line + tail;
}

// Where the editor's caret row is on the screen: its top, or -1.
int caretRowTop(const journey::X &x)
{
    int top = -1;
    waitFor([&] { return (top = journey::currentLineTop(x.screenshot(), journey::screenWidth * 45 / 100)) >= 0; },
            10000);
    return top;
}

} // namespace

class LongLine : public journey::Journeys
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
    // Presses the keys and waits until the screen shows their effect over
    // more than a blinking caret (a change over 100 pixels wide), then for
    // a still screen, pictured for review. The time it took is logged.
    bool answers(const QStringList &keys, const QString &picture)
    {
        const QImage before = x().screenshot();
        QElapsedTimer timer;
        timer.start();
        x().key(keys);
        const bool changed =
            waitFor([&] { return journey::changedArea(before, x().screenshot()).width() > 100; }, 60000, 50);
        qInfo("%s: the screen changed after %lld ms", qPrintable(picture), timer.elapsed());
        return changed && x().waitForStillScreen(30000, journey::screenshotPath(picture));
    }

    // Writes the file, starts the studio and opens the file through File >
    // Open File, the main window focused after it; what failed, or empty.
    QString openWritten(const QString &path, const QByteArray &contents, const QString &name)
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(contents) != contents.size())
            return QStringLiteral("cannot write ") + path;
        out.close();
        if (!start())
            return QStringLiteral("the studio did not start");
        if (!m_studio->menu(QStringLiteral("f"), {QStringLiteral("o")}))
            return QStringLiteral("File's menu did not open");
        const QString dialog =
            x().waitForWindow(m_studio->pid(), QRegularExpression(QStringLiteral("^Open File$")), 10000);
        if (dialog.isEmpty() || !x().focus(dialog))
            return QStringLiteral("File > Open File showed no dialog");
        x().type(path);
        if (!answers({QStringLiteral("Return")}, name + QStringLiteral("-open")))
            return QStringLiteral("the file did not show");
        if (!m_studio->waitForNoPopup(20000) || !m_studio->focusMain())
            return QStringLiteral("the main window did not take the focus back");
        return QString();
    }

    // What keystrokes cost: the time from a key to File's menu, and the
    // processor time the IDE spent meanwhile (which a loaded machine does
    // not stretch as it stretches the time).
    struct KeyCost
    {
        qint64 ms = -1;
        double processorMs = -1;
    };

    // The IDE's mapped windows by name, for a failure's message.
    QString windowNames() const
    {
        QStringList names;
        for (const QString &window : x().windows(m_studio->pid()))
            names << QLatin1Char('"') + x().windowName(window) + QLatin1Char('"');
        return names.join(QLatin1String(", "));
    }

    // Types each character alone, waits until it shows, then opens File's
    // menu and closes it: the medians of what the keys cost. What failed,
    // with the windows then up and a picture, goes to `failure`.
    KeyCost medianKeyCost(const QString &characters, const QString &picture, QString &failure)
    {
        static const QRegularExpression fileMenu(QStringLiteral("^&File$"));
        const auto failed = [&](const QString &what) {
            const QString shot = journey::screenshotPath(picture + QStringLiteral("-failure"));
            x().screenshot(shot);
            failure = what + QStringLiteral(" (windows: ") + windowNames() + QStringLiteral("; screen in ") + shot
                      + QLatin1Char(')');
            return KeyCost();
        };
        QList<qint64> times;
        QList<double> processor;
        for (const QChar character : characters) {
            // A completion list that a late answer of the language server
            // opened for the word typed (on a loaded machine it may come
            // after the menu closed) is closed: the next key goes to the
            // editor, and a window up is the menu's.
            if (x().windows(m_studio->pid()).size() > 1) {
                x().key(QStringLiteral("Escape"));
                if (!m_studio->waitForNoPopup(20000))
                    return failed(QStringLiteral("a popup stays up before %1").arg(character));
            }
            // Nothing left moving from the last key (the menu bar's
            // highlight going): the picture compared with is the one
            // before this key.
            const QImage before = x().stillScreen(30000);
            if (before.isNull())
                return failed(QStringLiteral("the screen moved on before %1").arg(character));
            const double processorBefore = journey::processorSeconds(m_studio->pid());
            QElapsedTimer timer;
            timer.start();
            x().key(QString(character));
            if (!waitFor([&] { return journey::changedArea(before, x().screenshot()).width() > 20; }, 60000, 10))
                return failed(QStringLiteral("the character %1 typed did not show").arg(character));
            x().key(QStringLiteral("alt+f"));
            if (x().waitForWindow(m_studio->pid(), fileMenu, 60000).isEmpty())
                return failed(QStringLiteral("File's menu did not open after %1").arg(character));
            times << timer.elapsed();
            processor << (journey::processorSeconds(m_studio->pid()) - processorBefore) * 1000;
            // The menu closes, and a second Escape leaves the menu bar,
            // which kept the keys.
            x().key(QStringLiteral("Escape"));
            if (!waitFor([&] { return x().windowNamed(m_studio->pid(), fileMenu).isEmpty(); }, 20000))
                return failed(QStringLiteral("File's menu stayed after Escape"));
            x().key(QStringLiteral("Escape"));
        }
        std::sort(times.begin(), times.end());
        std::sort(processor.begin(), processor.end());
        if (times.isEmpty())
            return failed(QStringLiteral("no character typed"));
        return {times.at(times.size() / 2), processor.at(processor.size() / 2)};
    }

private Q_SLOTS:

    void typedAtBothEndsOfALongLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("ten million characters of text")
            << QStringLiteral("src/minified.txt")
            << generatedLine("int", " alpha beta", " };", 10'000'000);
        QTest::newRow("a million bytes of C") << QStringLiteral("src/table.c")
                                              << generatedLine("int table[] = {", "0,", "0};", 1'000'000);
    }
    void typedAtBothEndsOfALongLine()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, line);
        const QString path = m_sample->blinky(file);
        const QString name = QStringLiteral("longline-") + QFileInfo(path).completeBaseName();
        const QString failure = openWritten(path, line + '\n', name);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        // End, then E typed there; a click on the caret's row a little
        // right of the text area's start, then Y typed where it put the
        // caret; Home, Right twice and X.
        QVERIFY(answers({QStringLiteral("End"), QStringLiteral("E"), QStringLiteral("Escape")},
                        name + QStringLiteral("-end")));
        const int top = caretRowTop(x());
        QVERIFY2(top >= 0, "no caret row found on the screen");
        x().click(QPoint(journey::screenWidth * 15 / 100, top + 4));
        QVERIFY(answers({QStringLiteral("Y"), QStringLiteral("Escape")}, name + QStringLiteral("-click")));
        QVERIFY(answers({QStringLiteral("Home")}, name + QStringLiteral("-home")));
        QVERIFY(answers({QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("X"), QStringLiteral("Escape")},
                        name + QStringLiteral("-typed")));
        x().key(QStringLiteral("ctrl+s"));

        // The saved line: X after "in", E at the end, one Y among the last
        // columns the view showed; without them, the line as it was.
        QByteArray saved;
        QVERIFY2(waitFor([&] { return (saved = journey::readFile(path)).startsWith("inXt "); }, 30000),
                 saved.left(40).constData());
        QVERIFY(saved.endsWith("};E\n"));
        const qsizetype y = saved.lastIndexOf('Y');
        QVERIFY2(y > saved.size() - 400, qPrintable(QStringLiteral("Y at %1 of %2").arg(y).arg(saved.size())));
        saved.remove(y, 1);
        QCOMPARE(saved.size(), line.size() + 3);
        QVERIFY(saved == "inX" + line.mid(2) + "E\n");
        QVERIFY(m_studio->stop());
    }

    void keystrokesInALongColouredLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("a comment of ten million characters")
            << QStringLiteral("src/comment.c") << generatedLine("/*", " alpha beta gamma", " */", 10'000'000);
        QTest::newRow("a table of ten million bytes")
            << QStringLiteral("src/bigtable.c") << generatedLine("int table[] = {", "0,", "0};", 10'000'000);
    }
    // Characters typed one at a time near the line's start, each followed
    // by File's menu: the character shows, the menu opens, and the IDE
    // spends about as much processor time on the key as on one typed into
    // the short line below (a keystroke that restyled and spell-checked the
    // whole line took about a second more). Then, with the caret at the line's end, the idle window
    // leaves the processor alone while the caret blinks (each blink walked
    // the line's runs from its start).
    void keystrokesInALongColouredLine()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, line);
        const QString path = m_sample->blinky(file);
        const QString name = QStringLiteral("longline-") + QFileInfo(path).completeBaseName();
        QString failure = openWritten(path, line + "\nint next;\n", name);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        x().key({QStringLiteral("Down"), QStringLiteral("End")});
        QVERIFY(x().waitForStillScreen(30000));
        const QString shortTyped = QStringLiteral("base");
        const KeyCost shortCost = medianKeyCost(shortTyped, name + QStringLiteral("-short"), failure);
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("in the short line: ") + failure));

        QStringList placing{QStringLiteral("ctrl+Home")};
        for (int column = 0; column < 18; ++column)
            placing << QStringLiteral("Right");
        QVERIFY(answers(placing + QStringList{QStringLiteral("a"), QStringLiteral("BackSpace")},
                        name + QStringLiteral("-placed")));
        const QString typed = QStringLiteral("keys");
        const KeyCost longCost = medianKeyCost(typed, name + QStringLiteral("-long"), failure);
        QVERIFY2(failure.isEmpty(), qPrintable(QStringLiteral("in the long line: ") + failure));
        x().screenshot(journey::screenshotPath(name + QStringLiteral("-typed")));
        const QString costs = QStringLiteral("from a key to File's menu %1 ms with %2 ms of the IDE's processor time, "
                                             "in the short line %3 ms with %4 ms")
                                  .arg(longCost.ms)
                                  .arg(longCost.processorMs, 0, 'f', 0)
                                  .arg(shortCost.ms)
                                  .arg(shortCost.processorMs, 0, 'f', 0);
        qInfo("%s: %s", qPrintable(name), qPrintable(costs));
        // The processor time, not the time: a loaded machine (two cores,
        // twice as many tests) stretches both lines' times, the long one's
        // by more than any fixed margin, while the work a key costs stays.
        QVERIFY2(longCost.processorMs < shortCost.processorMs + 300, qPrintable(costs));

        // The caret at the end: the processor time the window takes over a
        // measuring window of four seconds while it blinks.
        QVERIFY(answers({QStringLiteral("End")}, name + QStringLiteral("-end")));
        const double share = journey::processorShare(m_studio->pid(), 4000);
        qInfo("%s: idle at the line's end, %.1f %% of a core", qPrintable(name), share * 100);
        QVERIFY2(share >= 0 && share < 0.05, qPrintable(QStringLiteral("%1 % of a core").arg(share * 100)));

        x().key(QStringLiteral("ctrl+s"));
        const QByteArray expected =
            line.left(18) + typed.toLatin1() + line.mid(18) + "\nint next;" + shortTyped.toLatin1() + "\n";
        QByteArray saved;
        QVERIFY2(waitFor([&] { return (saved = journey::readFile(path)).size() == expected.size(); }, 30000),
                 qPrintable(QString::number(saved.size())));
        QVERIFY(saved == expected);
        QVERIFY(m_studio->stop());
    }
};

QTEST_MAIN(LongLine)
#include "tst_longline.moc"
