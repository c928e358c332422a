// A new user's first hour, driven from outside: the built IDE on the
// converted sample, on an X server of its own, given real key and pointer
// events. What it did is read back from the files it wrote: the source, the
// executables, the session file beside the solution, the user's settings
// and an exported makefile, and from the Output window's text as its
// "Copy All" puts it on the X clipboard.

#include "tests/journeys/journey.h"

#include <QDateTime>


namespace {

using journey::sessionCaretLine;
using journey::waitFor;

bool fileContains(const QString &path, const QByteArray &text)
{
    return journey::readFile(path).contains(text);
}

// The line (from 1) of the first line of the file that is `text`.
int lineOf(const QString &path, const QByteArray &text)
{
    const QList<QByteArray> lines = journey::readFile(path).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).trimmed() == text)
            return i + 1;
    }
    return 0;
}

QString readelf(const QString &option, const QString &file)
{
    return QString::fromUtf8(journey::run(QStringLiteral("arm-none-eabi-readelf"), {option, file}).output);
}

const QString keepGoing = QStringLiteral("Environment/Build/Keep Going On Error");

// The Setting cell of the first row of the Options dialog's settings, below
// the column and group headers: the one row its search leaves here.
QRect settingCell(const QRect &dialog)
{
    return QRect(dialog.x() + dialog.width() * 55 / 100, dialog.y() + 92, dialog.width() * 20 / 100, 12);
}

} // namespace

class FirstHour : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-readelf"), QStringLiteral("binutils-arm-none-eabi"));
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        REQUIRE_PROGRAM(QStringLiteral("make"), QStringLiteral("make"));
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

    // The last IDE handed over exits by itself.
    void cleanupTestCase() { QVERIFY(endHandedOver()); }

    // The journeys below run in this order; the IDE is handed over from the
    // line saved to the error typed after it, and from the build to the
    // Options dialog (the user's settings are written on exit only). The
    // makefile is exported from an IDE of its own, on a sample that no
    // build has touched.

    // Typed into main.c and saved with Ctrl+S: the file on disk has the line.
    void typedLineIsSavedWithCtrlS()
    {
        QVERIFY(start());
        const QByteArray line = "/* typed through X */";
        typeLineAtEnd(line);
        x().key(QStringLiteral("ctrl+s"));
        QVERIFY2(waitFor([&] { return fileContains(m_sample->mainSource(), line); }, 15000),
                 journey::readFile(m_sample->mainSource()).constData());
        x().screenshot(journey::screenshotPath(QStringLiteral("save")));
        handOver();
    }

    // An error typed into main.c and saved; the caret put on the first
    // line (Ctrl+Home), where the session file written on exit finds it.
    // After a restart, Build: the Output window shows the compiler's error
    // and no executable is made; a double click on the error row (after
    // the Output window menu's Expand All) puts the caret on the error's
    // line, as the session file written on the second exit records.
    void doubleClickOnAnErrorGoesToItsLine()
    {
        QVERIFY(resume());
        const QByteArray line = "int x = ;";
        typeLineAtEnd(line);
        x().key(QStringLiteral("ctrl+s"));
        QVERIFY2(waitFor([&] { return fileContains(m_sample->mainSource(), line); }, 15000),
                 journey::readFile(m_sample->mainSource()).constData());
        const int errorLine = lineOf(m_sample->mainSource(), line);
        QVERIFY(errorLine > 1);
        x().key(QStringLiteral("ctrl+Home"));
        QVERIFY(m_studio->stop());
        QCOMPARE(sessionCaretLine(m_sample->session(), QStringLiteral("src/main.c")), 1);

        QVERIFY(start());
        QVERIFY(m_studio->menu(QStringLiteral("b"), {QStringLiteral("o")}));
        const QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        const QRegularExpression failed(QStringLiteral("^Build failed$"), QRegularExpression::MultilineOption);
        QVERIFY2(output.contains(failed), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("expected expression before ';' token")), qPrintable(output));
        QVERIFY(!QFileInfo::exists(m_sample->debugExecutable()));
        // The caret's line, restored on the first line: its band in the
        // editor's current-line colour.
        const int column = journey::screenWidth * 45 / 100;
        const int firstLineTop = journey::currentLineTop(x().screenshot(), column);
        QVERIFY2(firstLineTop >= 0, "no current line in the editor");
        QVERIFY(journey::outputMenu(*m_studio, QStringLiteral("e")));
        // The solution's two projects build side by side: the one that fails
        // first stops the other, so the error rows may be the last ones,
        // below the panel's fold after Expand All. As a user would, the
        // list is scrolled down with the wheel until an error row shows.
        std::optional<QPoint> row;
        waitFor([&] {
            const QImage screen = x().screenshot(journey::screenshotPath(QStringLiteral("builderror-rows")));
            const QRect panel = journey::lowestPanel(screen, journey::screenWidth / 4);
            row = journey::deepestErrorRow(screen, panel);
            if (!row && !panel.isEmpty())
                x().click(panel.center(), 5);
            return row.has_value();
        }, 20000, 200);
        QVERIFY2(row, "no diagnostic row with the error icon in the expanded Output window");
        // The caret's line moves down to the error.
        QString stayed;
        QVERIFY2(doubleClickMovesTheCaretDown(*row, column, firstLineTop, stayed), qPrintable(stayed));
        x().screenshot(journey::screenshotPath(QStringLiteral("builderror")));
        QVERIFY(m_studio->stop());
        QCOMPARE(sessionCaretLine(m_sample->session(), QStringLiteral("src/main.c")), errorLine);
    }

    // A call of a function that exists nowhere typed at the end of main.c's
    // line 5, the caret put back on line 1, F7: the linker's error is the
    // current row of the Output window, shown with the error icon; a double
    // click on it puts the caret on line 5 (as the session file written on
    // exit records), and the project's card, copied with Copy Line from
    // its context menu, reads "Failed".
    void linkErrorRowGoesToItsLine()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        x().key({QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                 QStringLiteral("Down"), QStringLiteral("End")});
        x().type(QStringLiteral(" nothere();"));
        x().key({QStringLiteral("Escape"), QStringLiteral("ctrl+Home")});
        const int column = journey::screenWidth * 45 / 100;
        int firstLineTop = -1;
        QVERIFY(waitFor([&] {
            firstLineTop = journey::currentLineTop(x().screenshot(), column);
            return firstLineTop >= 0 && firstLineTop < journey::screenHeight / 4;
        }, 10000));
        x().key(QStringLiteral("F7"));

        // The failed build makes the error row current: the selected band
        // of the Output window's list holds the deepest row with the error
        // icon.
        std::optional<QPoint> row;
        QRect current;
        const bool shown = waitFor([&] {
            const QImage screen = x().screenshot(journey::screenshotPath(QStringLiteral("linkerror-rows")));
            const QRect panel = journey::lowestPanel(screen, journey::screenWidth / 4);
            row = journey::deepestErrorRow(screen, panel);
            current = journey::highlightedRow(screen, panel);
            return row && current.top() <= row->y() && row->y() <= current.bottom();
        }, 120000, 200);
        QVERIFY2(shown, qPrintable(QStringLiteral("error row %1, current row %2,%3")
                                       .arg(row ? row->y() : -1).arg(current.top()).arg(current.bottom())));
        QVERIFY(fileContains(m_sample->mainSource(), "    led_init(); nothere();"));
        QString stayed;
        QVERIFY2(doubleClickMovesTheCaretDown(*row, column, firstLineTop, stayed), qPrintable(stayed));
        x().screenshot(journey::screenshotPath(QStringLiteral("linkerror")));

        const QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 30000);
        QVERIFY2(output.contains(QLatin1String("undefined reference to `nothere'")), qPrintable(output));
        QVERIFY2(output.contains(QRegularExpression(QStringLiteral("^Build failed$"),
                                                    QRegularExpression::MultilineOption)),
                 qPrintable(output));
        // Collapsed, the list begins with the project's card: Copy Line
        // from its context menu takes what it reads.
        const QString card = journey::projectCard(*m_studio);
        QVERIFY2(card.endsWith(QStringLiteral("\nObjects/Debug/Blinky.elf \u00B7 Failed \u00B7 1 Error")),
                 qPrintable(card));
        QVERIFY(m_studio->stop());
        QCOMPARE(sessionCaretLine(m_sample->session(), QStringLiteral("src/main.c")), 5);
    }

    // Build > Build Solution (Alt+B, then O): the Output window reports the build
    // complete and the Debug executable is a Cortex-M4 (v7E-M) ELF file.
    void buildSolutionFromTheBuildMenu()
    {
        QVERIFY(start());
        QVERIFY(m_studio->menu(QStringLiteral("b"), {QStringLiteral("o")}));
        const QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        x().screenshot(journey::screenshotPath(QStringLiteral("build")));
        QVERIFY2(output.contains(QLatin1String("Build complete")), qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("Build failed")), qPrintable(output));
        QVERIFY(QFileInfo::exists(m_sample->releaseExecutable()));
        const QString elf = m_sample->debugExecutable();
        const QString header = readelf(QStringLiteral("-h"), elf);
        QVERIFY2(header.contains(QRegularExpression(QStringLiteral("Machine:\\s+ARM\\n"))), qPrintable(header));
        const QString attributes = readelf(QStringLiteral("-A"), elf);
        QVERIFY2(attributes.contains(QLatin1String("Tag_CPU_arch: v7E-M")), qPrintable(attributes));
        QVERIFY2(attributes.contains(QLatin1String("Tag_CPU_arch_profile: Microcontroller")), qPrintable(attributes));
        handOver();
    }

    // Tools > Options: "Keep Going On Error" found through the dialog's
    // search box, set to Yes in its editor (a double click on its Setting
    // cell, the editor's choice box opened with the pointer, the next
    // choice taken with the keyboard); after File > Exit the user's
    // settings file holds it. A second run shows another value in that
    // cell than the first run did before the change, and keeps the setting
    // when it writes the settings again on exit.
    void optionsChangeOutlivesARestart()
    {
        QVERIFY(resume());
        QCOMPARE(journey::settingValue(*m_sample, keepGoing), QString());
        QString options = openOptions(QStringLiteral("Keep Going On Error"));
        QVERIFY(!options.isEmpty());
        const QRect cell = settingCell(x().geometry(options));
        const QImage before = x().screenshot().copy(cell);
        QVERIFY2(journey::darkPixels(before) > 10, "no setting text in the dialog");
        x().doubleClick(cell.center());
        const QRegularExpression editorName(QStringLiteral("^Property Editor$"));
        const QString editor = x().waitForWindow(m_studio->pid(), editorName, 10000);
        QVERIFY2(!editor.isEmpty(), "the property editor did not open");
        // Its choice box, right of its label below the title.
        const QRect box = x().geometry(editor);
        x().click(box.topLeft() + QPoint(box.width() * 65 / 100, 79));
        QVERIFY(waitFor([&] { return x().windows(m_studio->pid()).size() > 3; }, 5000));
        x().key({QStringLiteral("Down"), QStringLiteral("Return")});
        QVERIFY(waitFor([&] { return x().windows(m_studio->pid()).size() == 3; }, 5000));
        QVERIFY(x().focus(editor));
        x().key(QStringLiteral("Return"));
        QVERIFY(waitFor([&] { return x().windowNamed(m_studio->pid(), editorName).isEmpty(); }, 5000));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("options"))));
        QVERIFY(x().focus(options));
        x().key(QStringLiteral("Return"));
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY(m_studio->stop());
        QCOMPARE(journey::settingValue(*m_sample, keepGoing), QStringLiteral("Yes"));

        QVERIFY(start());
        options = openOptions(QStringLiteral("Keep Going On Error"));
        QVERIFY(!options.isEmpty());
        const QImage after = x().screenshot(journey::screenshotPath(QStringLiteral("options-restarted")))
                                 .copy(settingCell(x().geometry(options)));
        QVERIFY2(journey::darkPixels(after) > 10, "no setting text in the dialog");
        QVERIFY2(after != before, "the dialog shows the old value after the restart");
        x().key(QStringLiteral("Escape"));
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY(m_studio->stop());
        QCOMPARE(journey::settingValue(*m_sample, keepGoing), QStringLiteral("Yes"));
    }

    // The project chosen in the Project Explorer (its tree focused by a
    // click, Home, Down), Build > Export > Export Makefile: the makefile
    // beside the solution builds the Debug executable with make, is up to
    // date after that, and is not once a header changed.
    void exportedMakefileBuildsWithMake()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        // The Project Explorer's tree fills the upper right; below its rows
        // a click focuses it.
        x().click(QPoint(journey::projectExplorerX, journey::projectExplorerY));
        x().key({QStringLiteral("Home"), QStringLiteral("Down")});
        const QString makefile = m_sample->blinky(QStringLiteral("Blinky.mak"));
        QVERIFY(m_studio->menu(QStringLiteral("b"), {QStringLiteral("e"), QStringLiteral("m")}));
        QVERIFY2(waitFor([&] { return fileContains(makefile, "Blinky.elf"); }, 30000), qPrintable(makefile));
        x().screenshot(journey::screenshotPath(QStringLiteral("makefile")));
        QVERIFY(m_studio->stop());
        QVERIFY(!QFileInfo::exists(m_sample->debugExecutable()));
        const journey::Run make = journey::run(QStringLiteral("make"), {QStringLiteral("-f"), makefile},
                                               QProcessEnvironment::systemEnvironment(), m_sample->blinky(), 180000);
        QVERIFY2(make.status == 0, make.output.right(3000).constData());
        const QString header = readelf(QStringLiteral("-h"), m_sample->debugExecutable());
        QVERIFY2(header.contains(QRegularExpression(QStringLiteral("Machine:\\s+ARM\\n"))), qPrintable(header));
        // Everything is up to date for a second run.
        const QString directory = m_sample->blinky();
        const QStringList question{QStringLiteral("-q"), QStringLiteral("-f"), makefile};
        const journey::Run again =
            journey::run(QStringLiteral("make"), question, QProcessEnvironment::systemEnvironment(), directory);
        QCOMPARE(again.status, 0);
        // A header of main.c changed: the objects depending on it are out
        // of date (the dependency files make includes name it).
        QFile ledHeader(m_sample->blinky(QStringLiteral("inc/led.h")));
        QVERIFY(ledHeader.open(QIODevice::ReadWrite));
        QVERIFY(ledHeader.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
        ledHeader.close();
        const journey::Run stale =
            journey::run(QStringLiteral("make"), question, QProcessEnvironment::systemEnvironment(), directory);
        QCOMPARE(stale.status, 1);
    }

private:
    // A double click on an Output window row: true once the editor's
    // current line band (looked for at x `column`) lies below
    // `firstLineTop`; else `stayed` says where it stayed.
    bool doubleClickMovesTheCaretDown(QPoint row, int column, int firstLineTop, QString &stayed)
    {
        x().doubleClick(row);
        int lineTop = firstLineTop;
        const bool moved = waitFor([&] {
            lineTop = journey::currentLineTop(x().screenshot(), column);
            return lineTop > firstLineTop;
        }, 15000, 200);
        stayed = QStringLiteral("the current line stayed at y %1 after a double click at %2,%3")
                     .arg(lineTop).arg(row.x()).arg(row.y());
        return moved;
    }

    // Tools > Options, its search box (Tab from the OK button) given `text`:
    // the dialog's window, or empty.
    QString openOptions(const QString &text)
    {
        if (!m_studio->menu(QStringLiteral("t"), {QStringLiteral("o")}))
            return QString();
        const QString options =
            x().waitForWindow(m_studio->pid(), QRegularExpression(QStringLiteral("^Options$")), 10000);
        if (options.isEmpty() || !x().focus(options))
            return QString();
        x().key(QStringLiteral("Tab"));
        x().type(text);
        return x().waitForStillScreen(10000) ? options : QString();
    }

};

QTEST_GUILESS_MAIN(FirstHour)
#include "tst_firsthour.moc"
