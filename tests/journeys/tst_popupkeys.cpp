// The window's keys while the code editor's popups are up, and after a box
// closed: on the sample's main.c, the call ` nothere();` typed into main()
// shows the signature tip from the call's "(" and closes it with its ")";
// with the tip up again (the "(" typed anew) F9 puts a breakpoint disc on
// the line, F7 builds (the project's card reads "Failed" with one error), F5
// asks whether to build the out-of-date project first (Escape cancels, and
// F7 pressed right after the box closed builds again, without the main
// window being focused by the journey) and F1 shows the editor's help page.
// F1 in the Project Explorer shows its help page, not an error page.
// Screenshots `popupkeys-*.png`.

#include "tests/journeys/journey.h"

namespace {

using journey::copiedText;
using journey::waitFor;

// The middle of the browser's page, which the help page fills in the
// editor area.
QPoint pagePoint()
{
    return QPoint(journey::screenWidth * 40 / 100, journey::screenHeight * 45 / 100);
}

} // namespace

class PopupKeys : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

    // The call typed at the end of main()'s first line: its "(" shows the
    // tip, its ")" closes it, and the ";" after it shows none.
    void tipClosesWithTheCall()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("End")});
        x().type(QStringLiteral(" nothere("));
        QVERIFY2(m_studio->waitForPopup(60000), "no signature tip after the call's (");
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("popupkeys-tip"))));
        x().type(QStringLiteral(");"));
        QVERIFY2(m_studio->waitForNoPopup(30000), "the tip stays after the call's )");
        handOver();
    }

    // F9 with the tip up: the breakpoint's disc on the call's line.
    void breakpointUnderTheTip()
    {
        QVERIFY(resume());
        QVERIFY(reopenTip());
        x().key(QStringLiteral("F9"));
        QVERIFY2(m_studio->waitForNoPopup(), "F9 left the tip up");
        const int column = journey::screenWidth * 45 / 100;
        QImage screen;
        int top = -1;
        int red = 0;
        const bool disc = waitFor([&] {
            screen = x().screenshot();
            top = journey::currentLineTop(screen, column);
            if (top < 0)
                return false;
            // The margin's icon gutter at the editor's left edge (the
            // word highlight of the call breaks the row's fill, so its text
            // start is not looked for).
            const int height = journey::bandHeight(screen, column, top);
            red = journey::countPixels(screen, QRect(0, top, journey::screenWidth / 16, height),
                                       journey::isBreakpointRed);
            return red > 10;
        }, 15000);
        x().screenshot(journey::screenshotPath(QStringLiteral("popupkeys-breakpoint")));
        QVERIFY2(disc, qPrintable(QStringLiteral("caret row at %1, %2 red pixels in its margin").arg(top).arg(red)));
        handOver();
    }

    // F7 with the tip up: the build runs and fails on the missing function.
    void buildUnderTheTip()
    {
        QVERIFY(resume());
        QVERIFY(reopenTip());
        x().key(QStringLiteral("F7"));
        QVERIFY2(m_studio->waitForNoPopup(), "F7 left the tip up");
        const QString card = buildCard();
        QVERIFY2(card.endsWith(QStringLiteral("\nObjects/Debug/Blinky.elf \u00B7 Failed \u00B7 1 Error")),
                 qPrintable(card));
        handOver();
    }

    // F5 with the tip up asks whether to build the out-of-date project
    // first; Escape cancels it, and F7 right after the box closed builds.
    void debugQuestionUnderTheTip()
    {
        QVERIFY(resume());
        // The last build's lines go (Clear), so that the next build's end is
        // this build's.
        QVERIFY(journey::outputMenu(*m_studio, QStringLiteral("r")));
        QVERIFY(reopenTip());
        x().key(QStringLiteral("F5"));
        const QString box =
            x().waitForWindow(m_studio->pid(), QRegularExpression(QStringLiteral("^Project System$")), 60000);
        QVERIFY2(!box.isEmpty(), "F5 asked nothing");
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("popupkeys-question"))));
        x().key(QStringLiteral("Escape"));
        QVERIFY(waitFor([&] { return x().windowNamed(m_studio->pid(),
                                                     QRegularExpression(QStringLiteral("^Project System$"))).isEmpty(); },
                        15000));
        QVERIFY(m_studio->waitForNoPopup());
        // No focus given back by the journey: the IDE's own.
        x().key(QStringLiteral("F7"));
        const QString card = buildCard();
        QVERIFY2(card.endsWith(QStringLiteral("\nObjects/Debug/Blinky.elf \u00B7 Failed \u00B7 1 Error")),
                 qPrintable(card));
        handOver();
    }

    // F1 with the tip up: the code editor's help page.
    void helpUnderTheTip()
    {
        QVERIFY(resume());
        QVERIFY(reopenTip());
        x().key(QStringLiteral("F1"));
        QVERIFY2(m_studio->waitForNoPopup(), "F1 left the tip up");
        QString text;
        QVERIFY2(waitFor([&] {
            text = copiedText(x(), pagePoint());
            return text.contains(QLatin1String("The code editor"));
        }, 30000), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("ERR_FILE_NOT_FOUND")), qPrintable(text));
        x().screenshot(journey::screenshotPath(QStringLiteral("popupkeys-help")));
        // The "(" typed anew left main.c modified: File > Save All first.
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("l")}));
        QVERIFY(m_studio->stop());
    }

    // F1 in the Project Explorer: its help page.
    void helpInTheProjectExplorer()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        x().click(QPoint(journey::projectExplorerX, journey::projectExplorerY));
        x().key({QStringLiteral("Home"), QStringLiteral("F1")});
        QString text;
        QVERIFY2(waitFor([&] {
            text = copiedText(x(), pagePoint());
            return text.contains(QLatin1String("The Project Explorer"));
        }, 30000), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("ERR_FILE_NOT_FOUND")), qPrintable(text));
        x().screenshot(journey::screenshotPath(QStringLiteral("popupkeys-projectexplorer-help")));
        QVERIFY(m_studio->stop());
    }

private:
    // The call's "(" typed anew, the caret after it: the tip shows again.
    bool reopenTip()
    {
        if (!m_studio->focusMain())
            return false;
        x().click(journey::editorPoint());
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("End"), QStringLiteral("Left"), QStringLiteral("Left"),
                 QStringLiteral("BackSpace")});
        x().type(QStringLiteral("("));
        return m_studio->waitForPopup(60000);
    }

    // The project's card once the build ends.
    QString buildCard()
    {
        if (journey::waitForOutput(*m_studio, journey::buildEnd(), 120000).isEmpty())
            return QStringLiteral("the build did not end");
        return journey::projectCard(*m_studio);
    }
};

QTEST_MAIN(PopupKeys)
#include "tst_popupkeys.moc"
