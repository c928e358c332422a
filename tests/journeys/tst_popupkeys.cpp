// The window's keys while the code editor's popups are up, and after a box
// closed: on the sample's main.c, the call ` nothere();` typed into main()
// shows the signature tip from the call's "(" and closes it with its ")";
// with the tip up again (the "(" typed anew) F9 puts a breakpoint disc on
// the line, F7 builds (the project's card reads "Failed" with one error), F5
// asks whether to build the out-of-date project first (Escape cancels, and
// F7 pressed right after the box closed builds again, without the main
// window being focused by the journey) and F1 shows the editor's help page.
// F1 in the Project Explorer shows its help page, not an error page.
// Under the incremental find bar and the quick-fix popup, Ctrl+S, Alt+F and
// F9 run the window's command once and close the popup, and the IDE keeps
// the keyboard; Ctrl+G stays the find bar's.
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

    void windowKeysUnderAPopup_data()
    {
        QTest::addColumn<QString>("popup"); // "find bar" (Ctrl+I) or "quick fixes" (Edit > Quick Fix)
        QTest::addColumn<QString>("key");
        for (const char *popup : {"find bar", "quick fixes"}) {
            for (const char *key : {"ctrl+s", "alt+f", "F9"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(popup), QLatin1String(key))))
                    << QString::fromLatin1(popup) << QString::fromLatin1(key);
        }
        QTest::newRow("find bar, ctrl+g") << QStringLiteral("find bar") << QStringLiteral("ctrl+g");
    }
    // A window's key typed while the incremental find bar or the quick-fix
    // popup is up runs the window's command once and closes the popup:
    // Ctrl+S saves main.c, Alt+F opens the File menu, F9 puts one
    // breakpoint on the caret's line (a second run would take it away).
    // The IDE keeps the keyboard afterwards: a line typed and Ctrl+S with
    // no focus given back by the journey save again. A chord the bar binds
    // itself (Ctrl+G, the next match) leaves it up.
    void windowKeysUnderAPopup()
    {
        QFETCH(QString, popup);
        QFETCH(QString, key);
        QVERIFY(resume());
        const QString name = QStringLiteral("popupkeys-") + QString::fromUtf8(QTest::currentDataTag())
                                                                 .replace(QStringLiteral(", "), QStringLiteral("-"))
                                                                 .replace(u' ', u'-');
        const QByteArray mark = "/* " + name.toUtf8() + " */";
        QVERIFY(placeCaretInMain());
        if (key == QLatin1String("ctrl+s"))
            x().type(QLatin1Char(' ') + QString::fromUtf8(mark));
        QVERIFY2(openPopup(popup), qPrintable(popup + QStringLiteral(" did not open")));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(name)));
        x().key(key);
        if (key == QLatin1String("ctrl+g")) {
            QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(name + QStringLiteral("-after"))));
            QVERIFY2(x().windows(m_studio->pid()).size() > 1, "Ctrl+G closed the find bar");
            x().key(QStringLiteral("Escape"));
            QVERIFY(m_studio->waitForNoPopup());
        } else if (key == QLatin1String("ctrl+s")) {
            QVERIFY2(m_studio->waitForNoPopup(), "Ctrl+S left the popup up");
            QVERIFY2(waitFor([&] { return journey::readFile(m_sample->mainSource()).contains(mark); }, 15000),
                     journey::readFile(m_sample->mainSource()).constData());
            // No focus given back by the journey: the IDE's own.
            const QByteArray again = "/* " + name.toUtf8() + " again */";
            x().key(QStringLiteral("End"));
            x().type(QLatin1Char(' ') + QString::fromUtf8(again));
            x().key(QStringLiteral("ctrl+s"));
            QVERIFY2(waitFor([&] { return journey::readFile(m_sample->mainSource()).contains(again); }, 15000),
                     "the keys after the popup reached nothing");
        } else if (key == QLatin1String("alt+f")) {
            // The File menu, alone: at the menu bar's left, the popup gone.
            QString menu;
            QVERIFY2(waitFor([&] {
                const QStringList windows = x().windows(m_studio->pid());
                menu.clear();
                for (const QString &window : windows) {
                    const QRect place = x().geometry(window);
                    if (window != m_studio->mainWindow() && place.left() < 40 && place.top() < 40)
                        menu = window;
                }
                return windows.size() == 2 && !menu.isEmpty();
            }, 15000), qPrintable(x().windows(m_studio->pid()).join(QLatin1Char(' '))));
            QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(name + QStringLiteral("-menu"))));
            x().key({QStringLiteral("Escape"), QStringLiteral("Escape")});
            QVERIFY(m_studio->waitForNoPopup());
        } else {
            QVERIFY2(m_studio->waitForNoPopup(), "F9 left the popup up");
            QVERIFY2(breakpointDisc(true), "no breakpoint on the caret's line");
            x().screenshot(journey::screenshotPath(name + QStringLiteral("-breakpoint")));
            // Once: the disc stays. Then F9 takes it away for the next row.
            QVERIFY(x().waitForStillScreen(10000));
            QVERIFY2(breakpointDisc(true), "the breakpoint went again");
            x().key(QStringLiteral("F9"));
            QVERIFY2(breakpointDisc(false), "F9 again left the breakpoint");
        }
        handOver();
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

    // The caret at the end of main()'s first line, in the editor.
    bool placeCaretInMain()
    {
        if (!m_studio->focusMain())
            return false;
        x().click(journey::editorPoint());
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("End")});
        return true;
    }

    // The incremental find bar with "toggle" typed (the caret on its one
    // match, in the line of the loop's call), or the quick-fix popup from
    // Edit > Quick Fix (Alt+E, Q): up beside the main window.
    bool openPopup(const QString &popup)
    {
        if (popup == QLatin1String("find bar")) {
            x().key(QStringLiteral("ctrl+i"));
            if (!m_studio->waitForPopup(30000))
                return false;
            x().type(QStringLiteral("toggle"));
        } else if (!m_studio->menu(QStringLiteral("e"), {QStringLiteral("q")})) {
            return false;
        }
        return x().waitForStillScreen(10000) && m_studio->waitForPopup(30000);
    }

    // Whether the editor's margin shows a breakpoint disc (`shown`) or none,
    // within a bound. The whole margin of the editor area is looked at: a
    // caret row with a selection (the find bar's match) has no band to
    // find it by.
    bool breakpointDisc(bool shown)
    {
        const QRect margin(0, journey::screenHeight / 5, journey::screenWidth / 16, journey::screenHeight * 3 / 5);
        return waitFor([&] {
            const int red = journey::countPixels(x().screenshot(), margin, journey::isBreakpointRed);
            return shown ? red > 10 : red == 0;
        }, 15000);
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
