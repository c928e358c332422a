// The code editor's completion list on the sample's main.c with clangd, the
// real language server: the call ` led_toggle(` typed at the end of main()'s
// first line at 40 ms a key shows the list for `led_toggle` while the word
// is typed; the call's "(" leaves the word, the list goes with it, and
// Return then types a line break (it accepted the word's completion
// before: `led_toggle()(`). ` led_t`, the list, `oggle` and Tab typed
// quicker than clangd answers: `led_toggle()` once. The file as File > Save
// All writes it is read. Screenshots `completionlist-*.png`.

#include "tests/journeys/journey.h"

namespace {

using journey::waitFor;

// main.c's lines as they are on disk.
QStringList sourceLines(const QString &path)
{
    return QString::fromUtf8(journey::readFile(path)).split(QLatin1Char('\n'));
}

} // namespace

class CompletionList : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("clangd-16"), QStringLiteral("clangd-16"));
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

    void returnAfterTheCallsParenthesis()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        goToTheEndOfLine5();
        // clangd answers once it has read the file: a word of the sample
        // typed shows its list, which is then taken back.
        x().type(QStringLiteral(" led_"));
        QVERIFY2(m_studio->waitForPopup(90000), "clangd showed no completion list for led_");
        x().key(QStringLiteral("Escape"));
        x().key({QStringLiteral("BackSpace"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace"),
                 QStringLiteral("BackSpace"), QStringLiteral("BackSpace")});
        QVERIFY(m_studio->waitForNoPopup());
        goToTheEndOfLine5();

        x().type(QStringLiteral(" led_toggle("));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("completionlist-call"))));
        x().key(QStringLiteral("Return"));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("completionlist-return"))));
        // File > Save All.
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("l")}));
        const QString source = m_sample->mainSource();
        QStringList lines;
        QVERIFY2(waitFor([&] {
            lines = sourceLines(source);
            return lines.size() > 6 && lines.at(4).contains(QLatin1String("led_toggle"));
        }, 30000), qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.at(4), QStringLiteral("    led_init(); led_toggle("));
        QVERIFY2(lines.at(5).trimmed().isEmpty(), qPrintable(lines.at(5)));
        QCOMPARE(lines.at(6), QStringLiteral("    for (;;)"));
        QVERIFY(m_studio->stop());
    }

    // ` led_t`, the list comes, then `oggle` and Tab 1 ms apart, quicker
    // than clangd answers the requests the letters send: Tab accepts the
    // list answered for `led_t`, and the line holds `led_toggle()` once, the
    // word as it stood at the caret replaced (not `led_toggle()oggle`).
    void tabAfterTypingOnAcceptsTheWordOnce()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        goToTheEndOfLine5();
        x().type(QStringLiteral(" led_t"));
        QVERIFY2(m_studio->waitForPopup(90000), "clangd showed no completion list for led_t");
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("completionlist-led_t"))));
        x().key({QStringLiteral("o"), QStringLiteral("g"), QStringLiteral("g"), QStringLiteral("l"), QStringLiteral("e"),
                 QStringLiteral("Tab")},
                1);
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("completionlist-tab"))));
        // File > Save All.
        QVERIFY(m_studio->menu(QStringLiteral("f"), {QStringLiteral("l")}));
        QStringList lines;
        QVERIFY2(waitFor([&] {
            lines = sourceLines(m_sample->mainSource());
            return lines.size() > 4 && lines.at(4).contains(QLatin1String("led_t"));
        }, 30000), qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.at(4), QStringLiteral("    led_init(); led_toggle()"));
        QVERIFY(m_studio->stop());
    }

private:
    // The caret at the end of main()'s first line, `led_init();`.
    void goToTheEndOfLine5()
    {
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("End")});
    }
};

QTEST_MAIN(CompletionList)
#include "tst_completionlist.moc"
