// The installation's help, reached the way a user reaches it: F1 on a word
// in the sample's main.c shows the help page about it, Help > Contents
// lists the help topics (one opened from the keyboard), and Help > Home
// shows the dashboard. The pages' text is read back as a user copies it:
// clicked into, all selected and copied, from the X clipboard.

#include "tests/journeys/journey.h"

namespace {

using journey::waitFor;

// The text of the web page at the point: clicked into, all selected and
// copied, read from the X clipboard.
QString copiedText(const journey::X &x, const QPoint &point)
{
    x.click(point);
    x.key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
    return x.clipboard();
}

} // namespace

class HelpPages : public journey::Journeys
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

    void cleanupTestCase() { QVERIFY(endHandedOver()); }

    // F1 with the caret on "int" of "int main(void)" (two lines down from
    // the top of main.c): the help page about editing C sources.
    void f1OnAWordShowsItsHelpPage()
    {
        QVERIFY(start());
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down")});
        x().key(QStringLiteral("F1"));
        QVERIFY(x().waitForStillScreen(20000, journey::screenshotPath(QStringLiteral("help-f1"))));
        const QString text = pageText(QStringLiteral("Help on a word"));
        QVERIFY2(text.contains(QLatin1String("Editing C sources")), qPrintable(text));
        handOver();
    }

    // Help > Help (Alt+H, Return on its first entry) with the caret at the
    // start of main.c, on "#include": what F1 does there, the Contents
    // window shown (the user's settings record it after File > Exit).
    void helpFromTheMenuDoesWhatF1Does()
    {
        QVERIFY(start());
        x().key(QStringLiteral("ctrl+Home"));
        QCOMPARE(journey::dockStates(*m_sample, QStringLiteral("Contents")), QStringList());
        const QImage before = x().screenshot();
        QVERIFY(m_studio->menu(QStringLiteral("h"), {QStringLiteral("Return")}));
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY2(waitFor([&] { return x().screenshot() != before; }, 10000), "Help > Help showed nothing");
        QVERIFY(x().waitForStillScreen(20000, journey::screenshotPath(QStringLiteral("help-menu"))));
        QVERIFY(m_studio->stop());
        const QStringList states = journey::dockStates(*m_sample, QStringLiteral("Contents"));
        QVERIFY2(states.contains(QLatin1String("Show")) || states.contains(QLatin1String("Active")),
                 qPrintable(states.join(QLatin1Char(','))));
    }

    // Help > Contents (Alt+H, C): the help topics, the second one opened.
    void contentsListTheTopics()
    {
        QVERIFY(start());
        QVERIFY(m_studio->menu(QStringLiteral("h"), {QStringLiteral("c")}));
        QVERIFY(x().waitForStillScreen(20000, journey::screenshotPath(QStringLiteral("help-contents"))));
        // The tree in the Contents window (the upper right one of the
        // default layout): "IDE Help" on its first row, its topics below;
        // a click on the fourth row, "The windows", opens it. The row's
        // height is the font's; the column's width follows the window's
        // first size, so the click is placed from the column's left edge.
        const int row = 312;
        const int left = journey::rightColumnLeft(x().screenshot(), row);
        QVERIFY2(left > 0, "no column of docks at the right");
        x().click(QPoint(left + 90, row));
        const QString text = pageText(QStringLiteral("While you debug"));
        QVERIFY2(text.contains(QLatin1String("The windows")) && text.contains(QLatin1String("Call Stack")),
                 qPrintable(text));
        x().screenshot(journey::screenshotPath(QStringLiteral("help-contents-topic")));
        handOver();
    }

    // Help > Home (Alt+H, then E): the dashboard.
    void homeShowsTheDashboard()
    {
        QVERIFY(resume());
        QVERIFY(m_studio->menu(QStringLiteral("h"), {QStringLiteral("e")}));
        QVERIFY(x().waitForStillScreen(20000, journey::screenshotPath(QStringLiteral("help-home"))));
        // Its recent solutions come from the IDE's studio object.
        const QString text = pageText(QStringLiteral("Blinky"));
        QVERIFY2(text.contains(QLatin1String("Dashboard")) && text.contains(QLatin1String("Recent solutions")),
                 qPrintable(text));
    }

private:
    // The text of the help page in the editors' pane once it holds `part`
    // (copied again until then): the last text copied.
    QString pageText(const QString &part) const
    {
        const QPoint inPage(journey::screenWidth / 3, journey::screenHeight * 3 / 5);
        QString text;
        waitFor([&] { return (text = copiedText(x(), inPage)).contains(part); }, 20000, 300);
        return text;
    }
};

QTEST_GUILESS_MAIN(HelpPages)
#include "tst_helppages.moc"
