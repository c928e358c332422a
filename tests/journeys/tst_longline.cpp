// A file of one very long line beside the sample's main.c, opened through
// File > Open File: ten million characters of generated text, and a
// generated C table of a million bytes, coloured. End, a click at the far
// end, Home and Right each answer, the characters typed after them land at
// the columns they were typed at, and Ctrl+S saves the line intact with
// them. Keystrokes in a coloured C line of ten million characters (a
// comment of words, a table of numbers) answer at once: the characters
// typed show and a menu opens right after them, within a bound.

#include "tests/journeys/journey.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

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
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(line + '\n') == line.size() + 1);
        }
        QVERIFY(start());
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("o")}));
        const QString dialog =
            x().waitForWindow(m_studio->pid(), QRegularExpression(QStringLiteral("^Open File$")), 10000);
        QVERIFY2(!dialog.isEmpty(), "File > Open File showed no dialog");
        QVERIFY(x().focus(dialog));
        x().type(path);
        QVERIFY(answers({QStringLiteral("Return")}, name + QStringLiteral("-open")));
        QVERIFY(m_studio->waitForNoPopup(20000));
        QVERIFY(m_studio->focusMain());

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
    // Eight characters typed near the line's start, then File's menu: the
    // characters show on the screen and the menu opens within four seconds
    // of the first key (each keystroke restyles about what it touches; one
    // that restyled and spell-checked the whole line took over a second).
    void keystrokesInALongColouredLine()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, line);
        const QString path = m_sample->blinky(file);
        const QString name = QStringLiteral("longline-") + QFileInfo(path).completeBaseName();
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(out.write(line + "\nint next;\n") == line.size() + 11);
        }
        QVERIFY(start());
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("o")}));
        const QString dialog =
            x().waitForWindow(m_studio->pid(), QRegularExpression(QStringLiteral("^Open File$")), 10000);
        QVERIFY2(!dialog.isEmpty(), "File > Open File showed no dialog");
        QVERIFY(x().focus(dialog));
        x().type(path);
        QVERIFY(answers({QStringLiteral("Return")}, name + QStringLiteral("-open")));
        QVERIFY(m_studio->waitForNoPopup(20000));
        QVERIFY(m_studio->focusMain());
        // The caret a few columns into the comment or the table.
        QVERIFY(answers({QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
                         QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
                         QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
                         QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
                         QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
                         QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
                         QStringLiteral("a"), QStringLiteral("BackSpace")},
                        name + QStringLiteral("-placed")));

        const QImage before = x().screenshot();
        QElapsedTimer timer;
        timer.start();
        x().key({QStringLiteral("k"), QStringLiteral("e"), QStringLiteral("y"), QStringLiteral("s"),
                 QStringLiteral("t"), QStringLiteral("r"), QStringLiteral("u"), QStringLiteral("n")});
        x().key(QStringLiteral("alt+f"));
        const bool opened = m_studio->waitForPopup(60000);
        const qint64 menuMs = timer.elapsed();
        qInfo("%s: the menu opened %lld ms after the first key", qPrintable(name), menuMs);
        QVERIFY2(opened, "File's menu did not open");
        QVERIFY2(journey::changedArea(before, x().screenshot()).width() > 100, "the typed characters do not show");
        x().screenshot(journey::screenshotPath(name + QStringLiteral("-typed-menu")));
        QVERIFY2(menuMs < 4000, qPrintable(QStringLiteral("the menu opened %1 ms after the first key").arg(menuMs)));
        x().key(QStringLiteral("Escape"));
        QVERIFY(m_studio->waitForNoPopup(20000));
        x().key(QStringLiteral("ctrl+s"));
        QByteArray saved;
        QVERIFY2(waitFor([&] { return (saved = journey::readFile(path)).size() == line.size() + 19; }, 30000),
                 qPrintable(QString::number(saved.size())));
        QVERIFY(saved == line.left(18) + "keystrun" + line.mid(18) + "\nint next;\n");
        QVERIFY(m_studio->stop());
    }
};

QTEST_MAIN(LongLine)
#include "tst_longline.moc"
