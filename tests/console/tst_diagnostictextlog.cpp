// The build log's text page: diagnostics under the mouse, the filter
// buttons and their settings, the building-thread order and its list kept
// right through removals, stepping through diagnostics, and a real
// compiler's output painted with its icon and scroll-bar marker.

#include "console/diagnosticfilterbuttons.h"
#include "console/diagnostictextlogwidget.h"
#include "project/gcclinediagnosticparser.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/studioaction.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiopopupmenu.h"
#include "widgets/menus/studiotoolbutton.h"
#include "widgets/textlog/textlogwidgetscrollbar.h"

#include "tests/console/environmentfixture.h"
#include "tests/guitest.h"
#include "tests/testrequire.h"
#include "tests/widgets/textlogtest.h"

#include <QFile>
#include <QFontInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using Line = DiagnosticTextLogLine;
using Log = DiagnosticTextLogWidget;

namespace {

// These settings live in the global environment settings, so a value changed by one test would
// still be there for the next. init walks this list to switch all five back on.
const char *const filterKeys[] = {"Environment/Build Log/Show Errors", "Environment/Build Log/Show Warnings",
                                  "Environment/Build Log/Show Notes", "Environment/Build Log/Show Command Lines",
                                  "Environment/Build Log/Show Other Lines"};

// The callers use the returned pointer at once, without a null check, so the key must name a
// setting that exists and initTestCase must have built the environment first. A value set through
// it outlasts the log that a test works on.
EnvironmentPropertyValue *setting(const char *key)
{
    return environmentSettings->setting(QString::fromLatin1(key));
}

// The kind is what Bookmark::severity() later reports. These tests use 4 for an error, 3 for a
// warning and 2 for a note; the message text is the same throughout, so a test tells diagnostics
// apart by place and kind.
Bookmark diagnosticAt(const QString &file, int line, int column, int kind)
{
    return Bookmark(file, line, column, QStringLiteral("message"), kind, 0, 0, QString(), 0);
}

// One echoed line: the kind's name ("error", "warning", "note", "plain",
// "command", "shown"), the build slot and the text.
struct Echo
{
    // Both pointers are borrowed. echo copies the characters into QStrings before it calls the
    // log, so they need to stay valid just for the length of that call.
    const char *kind;
    // A slot of 1 or more shows up as a prefix of the text: slot 1 with "beta" reads "1> beta".
    // Slot 0 gives the bare text.
    int slot;
    const char *text;
};

// After a call the log holds the new line and, in arrival order, an empty last line behind it. The
// line just echoed is therefore at lineCount() - 2, which locateDiagnostic relies on.
void echo(Log &log, const Echo &line)
{
    const QString kind = QString::fromLatin1(line.kind);
    const QString text = QString::fromLatin1(line.text);
    if (kind == QLatin1String("command"))
        log.addPlainOutput(line.slot, text, Log::CommandLineFlag, Bookmark());
    else if (kind == QLatin1String("shown"))
        log.addPlainOutput(line.slot, text, Log::AlwaysShownFlag, Bookmark());
    else if (kind == QLatin1String("plain"))
        log.addPlainOutput(line.slot, text, 0, Bookmark());
    else {
        // The last branch takes whatever name has not matched so far, so a misspelt kind is echoed
        // as a note and does not fail here.
        const int severity = kind == QLatin1String("error") ? 4 : kind == QLatin1String("warning") ? 3 : 2;
        log.addPlainOutput(line.slot, text, 0, diagnosticAt(QStringLiteral("/src/a.c"), 1, 1, severity));
    }
}

// Goes through lineCount() and line(), so the texts come in the order now in force, and hidden
// lines are included. In building-thread order the unused empty last line does not appear; by time
// it adds one entry, an empty string.
QStringList shownTexts(const TextLogWidget &log)
{
    QStringList texts;
    for (int i = 0; i < log.lineCount(); ++i)
        texts.append(log.plainText(log.line(i)));
    return texts;
}

// Every line the ordered list points at is a line of the log, once.
QString orderedListMismatch(const Log &log)
{
    const auto &ordered = log.orderedLines();
    for (size_t i = 0; i < ordered.size(); ++i) {
        // The qualified call bypasses the version in Log, so the pointer is looked up among the
        // lines the base class holds and not in the very list being checked.
        if (log.TextLogWidget::lineIndex(ordered[i]) < 0)
            return QStringLiteral("entry %1 is no line of the log").arg(i);
        // Counting afresh for each entry takes quadratic time, which is fine for the dozen or so
        // lines these tests keep.
        if (std::count(ordered.begin(), ordered.end(), ordered[i]) != 1)
            return QStringLiteral("entry %1 is listed twice").arg(i);
    }
    // An empty string means the list fits. Callers compare the result with QString(), so that a
    // failing test prints the message with the entry's number.
    return QString();
}

// Erases lines from the top through eraseLines.
class ErasingLog : public Log
{
public:
    // The range is half open: eraseFirst(3) on t0 to t3 takes t0, t1 and t2 and leaves t3 and the
    // empty last line. The count must not exceed the number of lines held, since it is added to
    // the begin iterator unchecked.
    void eraseFirst(int count)
    {
        // The erase is wrapped in an update pair, and UpdateRanges is handed over at the end
        // because the number of lines has changed.
        beginUpdate();
        eraseLines(m_lines.begin(), m_lines.begin() + count);
        endUpdate(UpdateRanges);
    }
};

// Counts the filter tests of its lines.
class CountingLog : public Log
{
public:
    bool isFilteredOut(TextLogWidgetLine *line) override
    {
        // Counts first and then hands the decision to Log, so the log filters exactly as it would
        // without the counter.
        ++filterTests;
        return Log::isFilteredOut(line);
    }
    int filterTests = 0;
};

} // namespace

// Each test builds its own log or buttons on the stack, so what tests share is the environment
// fixture and the global settings. Qt Test calls init before each data row as well as before each
// plain test, which makes the rows independent of their order.
class TestDiagnosticTextLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The fixture has to come before any other step, as init and the tests reach their
        // settings through it. A failed check in initTestCase keeps Qt Test from running the tests
        // at all.
        m_environment = std::make_unique<consoletest::EnvironmentFixture>();
        QVERIFY(m_environment->settings());
        // QFont accepts a family that is not installed and quietly draws with another one.
        // QFontInfo reports the family really used, so a missing font is noticed here and not as a
        // puzzling click position or pixel later.
        QVERIFY2(QFontInfo(QFont(QStringLiteral("DejaVu Sans Mono"))).family() == QLatin1String("DejaVu Sans Mono"),
                 "the tests draw with DejaVu Sans Mono (Debian fonts-dejavu-core)");
    }

    // Every filter button on, no order, no cycling, markers for errors and
    // warnings.
    void init()
    {
        for (const char *key : filterKeys)
            setting(key)->setValue(true);
        setting("Environment/Build Log/Order")->setStringValue(QString());
        setting("Text Editor/Diagnostic Cycle Mode")->setStringValue(QString());
        // realCompilerOutput ends with the error marker switched off, so the marker settings need
        // putting back just like the filters.
        setting("Environment/Build Log/Show Errors In Vertical Scroll Bar")->setValue(true);
        setting("Environment/Build Log/Show Warnings In Vertical Scroll Bar")->setValue(true);
    }

    // A double click on a diagnostic asks for its file and selects nothing;
    // elsewhere it selects the word.
    void doubleClick_data()
    {
        QTest::addColumn<bool>("withDiagnostic");
        QTest::addColumn<int>("locates");
        QTest::addColumn<QString>("selected");
        QTest::newRow("diagnostic line") << true << 1 << QString();
        QTest::newRow("plain line") << false << 0 << QStringLiteral("alpha");
    }

    // Sends a real double click to a shown window, so the way from the mouse position to a line
    // and a word is tested along with the outcome.
    void doubleClick()
    {
        QFETCH(bool, withDiagnostic);
        QFETCH(int, locates);
        QFETCH(QString, selected);
        Log log;
        log.setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        log.resize(400, 200);
        const Bookmark where = diagnosticAt(QStringLiteral("/src/main.c"), 12, 5, 4);
        log.addPlainOutput(0, QStringLiteral("alpha beta"), 0, withDiagnostic ? where : Bookmark());
        // The spy is connected before the click, as it records just the signals sent after its
        // creation.
        QSignalSpy spy(&log, &Log::locateBookmark);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        const QRect contents = log.contentsRect();
        // Two and a half character widths past the gutter is the middle of the third character,
        // the "p" of "alpha", and half a line height down is the middle of row 0. Aiming at
        // middles keeps rounding from moving the click to a neighbour. The sum holds because the
        // font has a fixed width.
        const QPoint onAlpha(contents.left() + log.gutterWidth() + int(2.5 * log.characterWidth()),
                             contents.top() + log.lineHeight() / 2);
        QTest::mouseDClick(&log, Qt::LeftButton, Qt::NoModifier, onAlpha);
        QCOMPARE(spy.count(), locates);
        QCOMPARE(log.selectedText(), selected);
        // Without a signal the spy is empty and at(0) would be out of range, so the arguments are
        // read just for the row that expects one.
        if (locates) {
            QCOMPARE(spy.at(0).at(0).value<Bookmark>().url(), QStringLiteral("/src/main.c"));
            QCOMPARE(spy.at(0).at(0).value<Bookmark>().line(), 12);
            // Besides asking for the file, the double click highlights the line in the log, as the
            // stepping commands do.
            QCOMPARE(log.highlightedLine(), log.line(0));
        }
    }

    // The hand cursor under Ctrl and the location tip end at the line's last
    // display column (the echoed attribute reset takes none).
    void diagnosticUnderMouse_data()
    {
        QTest::addColumn<bool>("withDiagnostic");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("hand");
        QTest::addColumn<QString>("tip");
        // Held as an int because the modifiers column is declared int, and Qt Test insists that a
        // row's values have exactly the types of its columns.
        const int ctrl = Qt::ControlModifier;
        const QString tip = QStringLiteral("/src/main.c:12:5");
        // "main.c:12:5: error: bad" has 23 characters: 0 to 22.
        QTest::newRow("first column") << true << 0 << ctrl << true << tip;
        QTest::newRow("last column") << true << 22 << ctrl << true << tip;
        QTest::newRow("past the last column") << true << 23 << ctrl << false << QString();
        QTest::newRow("before the line") << true << -1 << ctrl << false << QString();
        // The hand needs Ctrl alone; a second modifier brings back the text cursor. The tip does
        // not depend on modifiers, so this row and the next still expect it.
        QTest::newRow("Ctrl and Shift") << true << 3 << int(Qt::ControlModifier | Qt::ShiftModifier) << false << tip;
        QTest::newRow("no modifier") << true << 3 << 0 << false << tip;
        QTest::newRow("no diagnostic") << false << 3 << ctrl << false << QString();
    }

    // Asks cursorAt and toolTipAt directly with a line and a display column. No window, font or
    // mouse position is involved, so the column limits can be tested exactly.
    void diagnosticUnderMouse()
    {
        QFETCH(bool, withDiagnostic);
        QFETCH(int, index);
        QFETCH(int, modifiers);
        QFETCH(bool, hand);
        QFETCH(QString, tip);
        Log log;
        // The path is given as "/src/./main.c" while the expected tip says "/src/main.c", so the
        // row also checks that the tip shows the tidied path.
        log.addPlainOutput(0, QStringLiteral("main.c:12:5: error: bad"), 0,
                           withDiagnostic ? diagnosticAt(QStringLiteral("/src/./main.c"), 12, 5, 4) : Bookmark());
        TextLogWidgetLine *line = log.line(0);
        const Qt::CursorShape shape = log.cursorAt(Qt::KeyboardModifiers(modifiers), line, index).shape();
        QCOMPARE(shape, hand ? Qt::PointingHandCursor : Qt::IBeamCursor);
        QCOMPARE(log.toolTipAt(line, index), tip);
    }

    // A line's button decides first; with the button on, the filter text.
    // Always-shown lines are never hidden and never counted.
    void filtering_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("buttonOn");
        QTest::addColumn<QString>("filterText");
        QTest::addColumn<bool>("hidden");
        // The text would let this line through, yet it stays hidden: a matching filter text cannot
        // bring back a line whose button is off.
        QTest::newRow("error, button off, text matches") << "error" << false << "bad" << true;
        QTest::newRow("error, button on, text matches") << "error" << true << "bad" << false;
        QTest::newRow("error, button on, text does not match") << "error" << true << "zzz" << true;
        QTest::newRow("error, button on, no text") << "error" << true << "" << false;
        QTest::newRow("warning, button off") << "warning" << false << "" << true;
        QTest::newRow("note, button off") << "note" << false << "bad" << true;
        QTest::newRow("command, button off") << "command" << false << "" << true;
        QTest::newRow("plain, button off") << "plain" << false << "" << true;
        // Both filters speak against this line at once, so it stays visible just because of its
        // type.
        QTest::newRow("always shown, every button off, text does not match") << "shown" << false << "zzz" << false;
    }

    void filtering()
    {
        QFETCH(QString, kind);
        QFETCH(bool, buttonOn);
        QFETCH(QString, filterText);
        QFETCH(bool, hidden);
        Log log;
        // The test uses both the filter box and the buttons, and each has its own switch.
        log.setFilterVisible(true);
        log.setShowFilterButtons(true);
        // Echo keeps a bare pointer, so the converted bytes are held in a local that outlives the
        // call.
        const QByteArray kindText = kind.toLatin1();
        echo(log, {kindText.constData(), 0, "a bad line"});
        DiagnosticFilterButtons *buttons = log.filterButtons();
        if (!buttonOn) {
            for (DiagnosticFilterButton *button : {buttons->errorButton(), buttons->warningButton(),
                                                   buttons->noteButton(), buttons->commandButton(),
                                                   buttons->otherButton()}) {
                // For most kinds just the button in charge of the line is switched off, and the
                // log itself is asked which one that is. The "shown" kind belongs to no button, so
                // there all five go off to show that none of them reaches it.
                if (kind == QLatin1String("shown") || button == buttons->buttonFor(static_cast<Line *>(log.line(0))))
                    button->setOn(false);
            }
        }
        log.filterBox()->lineEdit()->setText(filterText);
        QCOMPARE(log.line(0)->isHidden(), hidden);
        if (kind == QLatin1String("shown")) {
            // Counts normally reach the buttons through a timer. Calling updateButtons brings them
            // up to date now, so a 0 means "not counted" and not "not yet delivered".
            buttons->updateButtons();
            for (DiagnosticFilterButton *button : {buttons->errorButton(), buttons->warningButton(),
                                                   buttons->noteButton(), buttons->commandButton(),
                                                   buttons->otherButton()})
                QCOMPARE(button->count(), 0);
        }
        // One active filter of either sort is enough to enable the clear button. With the button
        // on and the text "bad" it is enabled; with the button on and no text there is nothing to
        // clear.
        QCOMPARE(log.clearFiltersButton()->isEnabled(), !buttonOn || !filterText.isEmpty());
    }

    // The filter text in either order: the rows left and the "No results"
    // badge count the lines of the order only.
    void filterTextInEitherOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("filterText");
        QTest::addColumn<int>("visible");
        QTest::addColumn<QString>("badge");
        // The same rows run in both orders because each order has its own idea of which lines
        // count: by time the empty last line belongs to the log's lines, by building thread it
        // does not.
        for (int order : {int(Log::OrderByTime), int(Log::OrderByBuildingThread)}) {
            const QByteArray name = order == Log::OrderByTime ? "time: " : "building thread: ";
            QTest::newRow(QByteArray(name + "one line matches").constData()) << order << "beta" << 1 << "";
            QTest::newRow(QByteArray(name + "no line matches").constData()) << order << "zzz" << 0 << "No results";
        }
    }

    void filterTextInEitherOrder()
    {
        QFETCH(int, order);
        QFETCH(QString, filterText);
        QFETCH(int, visible);
        QFETCH(QString, badge);
        Log log;
        log.setFilterVisible(true);
        log.setShowFilterButtons(true);
        log.setLineOrderEnabled(true);
        for (const char *text : {"alpha", "beta", "gamma"})
            echo(log, {"plain", 1, text});
        // The order is set after the lines have arrived and the filter text after that, so the
        // filter has to work on a list that was sorted from existing lines.
        log.setLineOrder(order);
        log.filterBox()->lineEdit()->setText(filterText);
        // With "beta" one of the three lines is left, and the count must be 1 in both orders. A
        // visible empty last line would make it 2, and with "zzz" it would keep the "No results"
        // badge away.
        QCOMPARE(log.visibleLineCount(), visible);
        QCOMPARE(log.emptyMessage(), badge);
        // A line that arrives is judged on its text, also where it takes the
        // place of the hidden empty last line.
        echo(log, {"plain", 1, "beta again"});
        // This line matches neither filter text. It shows that an arriving line is tested for
        // itself and does not inherit the visible state of the "beta again" line before it.
        echo(log, {"plain", 1, "delta"});
        QStringList shown; // the echoed lines left (the new empty last line aside)
        for (int i = 0; i < log.lineCount(); ++i) {
            if (!log.line(i)->isHidden() && !log.line(i)->text.isEmpty())
                shown.append(log.plainText(log.line(i)));
        }
        // With "beta" the first match and the later "beta again" are left, both with the prefix of
        // slot 1. With "zzz" neither arrival matches, so the list stays empty.
        const QStringList expected = filterText == QLatin1String("beta")
            ? QStringList{"1> beta", "1> beta again"}
            : QStringList();
        QCOMPARE(shown, expected);
    }

    // A line that arrives while its button is off is hidden at once.
    void echoedLineHiddenByItsButton()
    {
        // The setting is changed before the log exists, so the log must take the button's state
        // from the setting and apply it to lines that come later.
        setting("Environment/Build Log/Show Warnings")->setValue(false);
        Log log;
        log.setShowFilterButtons(true);
        echo(log, {"warning", 0, "w"});
        echo(log, {"error", 0, "e"});
        QVERIFY(log.line(0)->isHidden());
        QVERIFY(!log.line(1)->isHidden());
        QCOMPARE(log.hiddenLineCount(), 1);
    }

    // Clearing every filter tests each line once, not once per button.
    void clearAllFiltersFiltersOnce()
    {
        // Three buttons and the filter text are all active before the clearing. A pass over the
        // lines for each of these four changes would give a multiple of the line count, which the
        // counter would show.
        CountingLog log;
        log.setFilterVisible(true);
        log.setShowFilterButtons(true);
        for (const Echo &line : {Echo{"error", 0, "e"}, Echo{"warning", 0, "w"}, Echo{"note", 0, "n"}})
            echo(log, line);
        log.filterButtons()->errorButton()->setOn(false);
        log.filterButtons()->warningButton()->setOn(false);
        log.filterButtons()->noteButton()->setOn(false);
        log.filterBox()->lineEdit()->setText(QStringLiteral("zzz"));
        // Makes sure that there is something to bring back; if lines were still visible here, the
        // final check for no hidden lines would prove less.
        QCOMPARE(log.visibleLineCount(), 0);
        // Echoing lines and setting the filters has already run tests, so the counter starts again
        // right before the call that is measured.
        log.filterTests = 0;
        log.clearAllFilters();
        // The lines are the three echoed ones and the empty last line, so exactly 4 tests are
        // expected.
        QCOMPARE(log.filterTests, log.lineCount());
        QCOMPARE(log.hiddenLineCount(), 0);
        QVERIFY(log.filterBox()->lineEdit()->text().isEmpty());
        // Clearing must also write the settings back, not merely switch the buttons on for this
        // log.
        QVERIFY(setting("Environment/Build Log/Show Errors")->booleanValue());
        QVERIFY(!log.clearFiltersButton()->isEnabled());
    }

    // Stepping through diagnostics: hidden lines and other kinds are
    // skipped; kind 6 takes any.
    void locateDiagnostic_data()
    {
        QTest::addColumn<QStringList>("kinds"); // per line: error, warning, note, plain, hidden-error
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("found"); // line index, -1 none
        const QStringList errors{"error", "error"};
        // The kind column uses the severities of diagnosticAt: 4 for errors, 3 for warnings. A
        // search for warnings does not settle for an error, although that is the more severe kind.
        QTest::newRow("warning among errors only") << errors << true << 0 << 3 << -1;
        QTest::newRow("error from the start") << errors << true << 0 << 4 << 0;
        QTest::newRow("any kind from line 1") << errors << true << 1 << 6 << 1;
        // Two echoed lines and the empty last one make indexes 0 to 2, so 5 lies outside the log.
        // The search must come back empty-handed and not read past the end.
        QTest::newRow("past the end") << errors << true << 5 << 6 << -1;
        QTest::newRow("plain lines skipped") << QStringList{"plain", "plain", "warning"} << true << 0 << 6 << 2;
        QTest::newRow("hidden line skipped") << QStringList{"hidden-error", "error"} << true << 0 << 4 << 1;
        QTest::newRow("backwards") << QStringList{"warning", "error", "error"} << false << 2 << 3 << 0;
        QTest::newRow("backwards from the first line") << QStringList{"error", "warning"} << false << 0 << 3 << -1;
    }

    void locateDiagnostic()
    {
        QFETCH(QStringList, kinds);
        QFETCH(bool, forward);
        QFETCH(int, from);
        QFETCH(int, kind);
        QFETCH(int, found);
        Log log;
        for (const QString &each : kinds) {
            const QByteArray name = each == QLatin1String("hidden-error") ? QByteArray("error") : each.toLatin1();
            echo(log, {name.constData(), 0, "text"});
            // The flag is set straight on the line, at lineCount() - 2 because the empty last line
            // follows it. No filter is involved, so the search has to look at the flag itself.
            if (each == QLatin1String("hidden-error"))
                log.line(log.lineCount() - 2)->flags |= TextLogWidgetLine::Hidden;
        }
        QSignalSpy spy(&log, &Log::locateBookmark);
        const bool located = forward ? log.locateNextDiagnostic(from, kind) : log.locatePreviousDiagnostic(from, kind);
        QCOMPARE(located, found >= 0);
        QCOMPARE(spy.count(), found >= 0 ? 1 : 0);
        // A successful search highlights the line it found, and a failed one leaves nothing
        // highlighted. The return value, the signal and the highlight must agree.
        QCOMPARE(log.highlightedLine(), found >= 0 ? log.line(found) : nullptr);
    }

    // The locate commands: in line order with wrap-around, or by falling
    // severity; nothing left clears the highlight.
    void locateCommands_data()
    {
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QList<int>>("visits"); // line indexes of successive locateNext calls, -1 none
        const QStringList mixed{"warning", "error", "note", "error"};
        QTest::newRow("in order") << "Cycle Through Diagnostics In Order" << mixed << QList<int>{0, 1, 2, 3, 0};
        // Errors come first in line order (1, 3), then the warning (0), then the note (2). Unlike
        // the mode above, this one does not start over: the fifth call finds nothing.
        QTest::newRow("by severity") << "Cycle Through Diagnostics By Severity" << mixed
                                     << QList<int>{1, 3, 0, 2, -1};
        QTest::newRow("nothing to visit") << "Cycle Through Diagnostics In Order" << QStringList{"plain"}
                                          << QList<int>{-1, -1};
    }

    void locateCommands()
    {
        QFETCH(QString, cycle);
        QFETCH(QStringList, kinds);
        QFETCH(QList<int>, visits);
        // Set before the log is built, so the log must pick up the mode from the setting by
        // itself.
        setting("Text Editor/Diagnostic Cycle Mode")->setStringValue(cycle);
        Log log;
        log.setShowFilterButtons(true);
        for (const QString &each : kinds) {
            const QByteArray name = each.toLatin1();
            echo(log, {name.constData(), 0, "text"});
        }
        for (int i = 0; i < visits.size(); ++i) {
            const int expected = visits.at(i);
            // Each call goes on from where the previous one stopped, so locateNext may be called
            // just once per expected visit; a second call in the same pass would skip a line.
            QCOMPARE(log.locateNext(), expected >= 0);
            QCOMPARE(log.highlightedLine(), expected >= 0 ? log.line(expected) : nullptr);
        }
    }

    // Lines of positive slots are grouped by slot; lines without one (0 or
    // -1) are placed by arrival number alone.
    void buildingThreadOrder_data()
    {
        QTest::addColumn<QList<int>>("buildSlots");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("slot 2 between lines of slot 1") << QList<int>{1, 2, 1}
                                                        << QStringList{"1> t0", "1> t2", "2> t1"};
        QTest::newRow("three slots interleaved") << QList<int>{3, 1, 2, 1, 3}
                                                 << QStringList{"1> t1", "1> t3", "2> t2", "3> t0", "3> t4"};
        // The slots are 0, 1, -1, 2, 1 for t0 to t4. t0 and t2 have no slot and keep their places
        // by arrival: t0 before t1, and t2 after t1 but before t3 and t4. Of the last two, t4 goes
        // first because slot 1 comes before slot 2.
        QTest::newRow("lines without a slot by arrival") << QList<int>{0, 1, -1, 2, 1}
                                                         << QStringList{"t0", "1> t1", "t2", "1> t4", "2> t3"};
    }

    void buildingThreadOrder()
    {
        QFETCH(QList<int>, buildSlots);
        QFETCH(QStringList, expected);
        // Appended in order 2, and appended first, then ordered.
        for (bool orderFirst : {true, false}) {
            // Two ways lead to the same list: placing each line as it arrives, and sorting the
            // lines already there. A fresh log for each pass lets both be held against the same
            // expected texts.
            Log log;
            // Without this switch setLineOrder changes nothing, as lineOrderSwitches checks, so it
            // has to come first.
            log.setLineOrderEnabled(true);
            if (orderFirst)
                log.setLineOrder(Log::OrderByBuildingThread);
            // The number in the text is the arrival number and the prefix is the slot, so the
            // expected strings show both sort keys.
            for (int i = 0; i < buildSlots.size(); ++i)
                log.addPlainOutput(buildSlots.at(i), QStringLiteral("t%1").arg(i), 0, Bookmark());
            if (!orderFirst)
                log.setLineOrder(Log::OrderByBuildingThread);
            QCOMPARE(shownTexts(log), expected);
            // Going back to time order must show the lines as they arrived, with t0 first again
            // and the empty last line counted once more, hence the size plus 1.
            log.setLineOrder(Log::OrderByTime);
            QCOMPARE(log.lineCount(), buildSlots.size() + 1);
            QCOMPARE(log.plainText(log.line(0)), buildSlots.at(0) >= 1 ? QStringLiteral("%1> t0").arg(buildSlots.at(0))
                                                                  : QStringLiteral("t0"));
        }
    }

    // Lines echoed after lines were taken from the top still sort after the
    // older lines of their slot (arrival numbers keep growing).
    void buildingThreadOrderAfterRemovals_data()
    {
        QTest::addColumn<QString>("removal");
        QTest::addColumn<QStringList>("expected");
        // Slots 1, 2, 1, 2, ... for t0 to t7.
        QTest::newRow("line limit of 4") << "limit" << QStringList{"1> t6", "2> t5", "2> t7"};
        // t0 and t1 go after t3 has arrived. The later t4 to t7 must follow t2 and t3 within their
        // slots.
        QTest::newRow("first two lines removed")
            << "first" << QStringList{"1> t2", "1> t4", "1> t6", "2> t3", "2> t5", "2> t7"};
        // t0, t1 and t2 go, which leaves slot 1 without a line until t4 opens it again.
        QTest::newRow("first three lines erased") << "erase" << QStringList{"1> t4", "1> t6", "2> t3", "2> t5", "2> t7"};
    }

    void buildingThreadOrderAfterRemovals()
    {
        QFETCH(QString, removal);
        QFETCH(QStringList, expected);
        ErasingLog log;
        log.setLineOrderEnabled(true);
        log.setLineOrder(Log::OrderByBuildingThread);
        // The limit of 4 includes the empty last line, so of the eight lines t5, t6 and t7 are
        // left at the end. Trimming happens along the way as lines arrive, not once after t3 as in
        // the other two cases.
        if (removal == QLatin1String("limit"))
            log.setMaximumLines(4);
        for (int i = 0; i < 8; ++i) {
            log.addPlainOutput(i % 2 + 1, QStringLiteral("t%1").arg(i), 0, Bookmark());
            // The removal falls between t3 and t4, so lines are added both before and after it.
            // Numbers taken from the current line count would repeat here, and new lines could
            // sort among older ones.
            if (i != 3)
                continue;
            // After t3: t0 to t3 held, the empty line after them.
            if (removal == QLatin1String("first")) {
                log.removeFirstLine();
                log.removeFirstLine();
            } else if (removal == QLatin1String("erase")) {
                log.eraseFirst(3);
            }
        }
        QCOMPARE(shownTexts(log), expected);
        QCOMPARE(orderedListMismatch(log), QString());
    }

    // The empty last line, when the order starts, is entered once, with its
    // text, at the place of its arrival (not as a blank first row).
    void lastEmptyLineOrderedOnce()
    {
        Log log;
        log.setLineOrderEnabled(true);
        log.appendText(QStringLiteral("raw output\n")); // not echoed: no number, no slot
        // The slots arrive as 1, 2, 1, which gives two lines with the same text "1> s1". The list
        // must hold both, as it goes by line and not by text.
        for (int slot : {1, 2, 1})
            log.addPlainOutput(slot, QStringLiteral("s%1").arg(slot), 0, Bookmark());
        // The order starts while the empty last line already exists, so that line is there to be
        // sorted before it has a text, a slot or a number of its own.
        log.setLineOrder(Log::OrderByBuildingThread);
        QCOMPARE(shownTexts(log), (QStringList{"raw output", "1> s1", "1> s1", "2> s2"}));
        // This text goes into the empty line that was there when the order began. The line must
        // now turn up in its slot, and must not be entered a second time.
        log.addPlainOutput(2, QStringLiteral("late"), 0, Bookmark());
        QCOMPARE(orderedListMismatch(log), QString());
        QCOMPARE(shownTexts(log), (QStringList{"raw output", "1> s1", "1> s1", "2> s2", "2> late"}));
    }

    // The order needs enabling; order actions that are switched off change
    // nothing; the setting follows both ways.
    void lineOrderSwitches()
    {
        Log log;
        log.setShowFilterButtons(true);
        log.setLineOrder(Log::OrderByBuildingThread);
        QCOMPARE(log.lineOrder(), int(Log::NoLineOrder)); // not enabled yet
        log.setLineOrderEnabled(true);
        // This is the route of the menu action. One call has to change the order, write the
        // setting, check the action and update the tool tip of the order button.
        log.setOrderByBuildingThread(true);
        QCOMPARE(log.lineOrder(), int(Log::OrderByBuildingThread));
        QCOMPARE(setting("Environment/Build Log/Order")->stringValue(), QStringLiteral("Building Thread"));
        QVERIFY(log.orderByBuildingThreadAction()->isChecked());
        QCOMPARE(log.orderButton()->toolTip(), QStringLiteral("Order By Building Thread"));
        // False says that the time action was switched off, not that another order is wanted. If
        // it were taken as a choice, it would undo the order and the setting written just before.
        log.setOrderByTime(false);
        QCOMPARE(log.lineOrder(), int(Log::OrderByBuildingThread));
        QCOMPARE(setting("Environment/Build Log/Order")->stringValue(), QStringLiteral("Building Thread"));
        // Now the other way round: the setting changes from outside, and the log and its checked
        // action must follow.
        setting("Environment/Build Log/Order")->setStringValue(QStringLiteral("Time"));
        QCOMPARE(log.lineOrder(), int(Log::OrderByTime));
        QVERIFY(log.orderByTimeAction()->isChecked());
        // Checking the action from code must have the same effect as choosing it, with the log
        // moving away from the order that the setting has just given it.
        log.orderByBuildingThreadAction()->setChecked(true);
        QCOMPARE(log.lineOrder(), int(Log::OrderByBuildingThread));
        setting("Text Editor/Diagnostic Cycle Mode")->setStringValue(
            QStringLiteral("Cycle Through Diagnostics By Severity"));
        QCOMPARE(log.cycleMode(), int(Log::CycleBySeverity));
    }

    // Lines that go (trimmed at the line limit, erased by program output,
    // cleared, taken off the end) leave the ordered list, and the line
    // iterator does not point at them.
    void orderedListAfterRemovals_data()
    {
        QTest::addColumn<QString>("removal");
        QTest::newRow("trimmed at the line limit") << "trim";
        QTest::newRow("erase sequence in the output") << "erase";
        QTest::newRow("clear") << "clear";
        QTest::newRow("last line removed") << "removeLast";
    }

    void orderedListAfterRemovals()
    {
        QFETCH(QString, removal);
        Log log;
        log.setLineOrderEnabled(true);
        log.setLineOrder(Log::OrderByBuildingThread);
        for (int i = 0; i < 12; ++i)
            log.addPlainOutput(i % 3 + 1, QStringLiteral("line %1").arg(i), 0, Bookmark());
        // Puts the line iterator on the first line before the removal, so that there is a position
        // that can go stale.
        QVERIFY(log.seekLine(0));
        // Kept as an address to search for. In three of the four cases the line is gone after the
        // removal, so the pointer may be compared but must not be followed.
        TextLogWidgetLine *first = log.line(0);
        if (removal == QLatin1String("trim"))
            log.setMaximumLines(4);
        else if (removal == QLatin1String("erase"))
            log.addPlainOutput(1, QStringLiteral("\x1b[2Jafter"), 0, Bookmark());
        else if (removal == QLatin1String("clear"))
            log.clear();
        else
            log.removeLastLine(), log.removeLastLine();
        // Checked right after the removal and before more lines arrive, since later appends could
        // cover up an entry that was left behind.
        QCOMPARE(orderedListMismatch(log), QString());
        // Taking lines off the end leaves the first line in place, so in that case it rightly
        // stays in the list and the iterator may still point at it.
        if (removal != QLatin1String("removeLast")) {
            QVERIFY(std::find(log.orderedLines().begin(), log.orderedLines().end(), first) == log.orderedLines().end());
            QCOMPARE(log.nextLine(), nullptr); // the iterator pointed at a line that went
        }
        // Appending goes on with a list that fits the log.
        for (int i = 0; i < 10; ++i)
            log.addPlainOutput(2, QStringLiteral("more %1").arg(i), 0, Bookmark());
        QCOMPARE(orderedListMismatch(log), QString());
        // The limit still holds after ten more lines. The base class is asked because its count
        // takes in the empty last line, which the ordered count leaves out.
        if (removal == QLatin1String("trim"))
            QCOMPARE(log.TextLogWidget::lineCount(), 4);
    }

    // The context menu starts with the five filter settings, in the order
    // command lines, errors, warnings, notes, other lines, while the buttons
    // are shown.
    void contextMenuEntries()
    {
        // One setting is switched off so that the entries can be told apart by their check marks:
        // the single unchecked one must be the fourth, the notes.
        setting("Environment/Build Log/Show Notes")->setValue(false);
        Log log;
        log.setShowFilterButtons(true);
        StudioPopupMenu menu;
        log.addContextMenuItems(&menu);
        const QList<QAction *> entries = menu.actions();
        // Five filter entries and a separator make six, so more than six means that the log's
        // other entries follow them.
        QVERIFY(entries.size() > 6);
        QList<bool> checked;
        for (int i = 0; i < 5; ++i) {
            QVERIFY(entries.at(i)->isCheckable());
            checked.append(entries.at(i)->isChecked());
        }
        QCOMPARE(checked, (QList<bool>{true, true, true, false, true}));
        QVERIFY(entries.at(5)->isSeparator());
        // Triggering a checkable action flips it. The errors entry was checked, so the setting
        // must now be false, and the button must have followed.
        entries.at(1)->trigger(); // the errors entry
        QVERIFY(!setting("Environment/Build Log/Show Errors")->booleanValue());
        QVERIFY(!log.filterButtons()->errorButton()->isOn());

        log.setShowFilterButtons(false);
        // A second menu is needed because the first still holds the entries added while the
        // buttons were shown.
        StudioPopupMenu plain;
        log.addContextMenuItems(&plain);
        QVERIFY(plain.actions().isEmpty() || !plain.actions().first()->isCheckable());
    }

    // A line cut at the length cap keeps its diagnostic, its icon and its
    // count.
    void cutLineKeepsDiagnostic()
    {
        Log log;
        log.setShowFilterButtons(true);
        // The text before the x characters is exactly 16 characters long and slot 0 adds no
        // prefix. The cap therefore keeps "a.c:1:1: error: " and drops all 100 x characters of the
        // 116.
        log.setMaximumLineLength(16);
        log.addPlainOutput(0, QStringLiteral("a.c:1:1: error: ") + QString(100, QLatin1Char('x')), 0,
                           diagnosticAt(QStringLiteral("/src/a.c"), 1, 1, 4));
        auto *line = static_cast<Line *>(log.line(0));
        QVERIFY(line->flags & TextLogWidgetLine::Cut);
        // The diagnostic is passed along with the text and not read from it, so cutting the text
        // must not cost the line its place in the source.
        QVERIFY(line->hasDiagnostic());
        QCOMPARE(line->icon(), diagnosticMarginPixmap(Line::ErrorMargin));
        log.filterButtons()->updateButtons();
        QCOMPARE(log.filterButtons()->errorButton()->label(), QStringLiteral("1 Error"));
    }

    // Labels and tool tips of the buttons after counting lines.
    void buttonTexts_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("visible");
        // The error button stays visible with a count of 0, while the warning and other buttons in
        // the rows below are hidden at 0. At 0 the label still shows the number, but the tool tip
        // leaves it out.
        QTest::newRow("no errors") << QStringList() << "Error" << true << "0 Errors" << "Hide Error Lines" << true;
        QTest::newRow("no errors, off") << QStringList() << "Error" << false << "0 Errors" << "Show Error Lines"
                                        << true;
        QTest::newRow("three errors") << QStringList{"error", "error", "error"} << "Error" << true << "3 Errors"
                                      << "Hide 3 Error Lines" << true;
        QTest::newRow("one note") << QStringList{"note"} << "Note" << true << "1 Note" << "Hide 1 Note Line" << true;
        QTest::newRow("no warnings, off") << QStringList{"error"} << "Warning" << false << "0 Warnings"
                                          << "Show Warning Lines" << false;
        QTest::newRow("two commands") << QStringList{"command", "command"} << "Command" << true << "2 Commands"
                                      << "Hide 2 Command Lines" << true;
        // A line with no type at all is counted together with ordinary output, so the two lines
        // here add up to 2.
        QTest::newRow("plain and untyped lines are other lines")
            << QStringList{"plain", "untyped"} << "Other" << true << "2 Others" << "Hide 2 Other Lines" << true;
        QTest::newRow("always shown lines count nowhere") << QStringList{"shown"} << "Other" << true << "0 Others"
                                                          << "Hide Other Lines" << false;
    }

    // Counts hand-made lines on a button row without a log, so the texts are tested apart from
    // filtering and from the timer.
    void buttonTexts()
    {
        QFETCH(QStringList, kinds);
        QFETCH(QString, button);
        QFETCH(bool, on);
        QFETCH(QString, label);
        QFETCH(QString, tip);
        QFETCH(bool, visible);
        DiagnosticFilterButtons buttons(nullptr);
        // The vector owns the lines and keeps them alive until the test ends, well past the
        // updateButtons call and the checks.
        std::vector<std::unique_ptr<Line>> lines;
        for (const QString &kind : kinds) {
            auto line = std::make_unique<Line>(QString(), textlogstyle::Default);
            // Errors, notes and plain lines are all ordinary output by type; what separates them
            // is the severity set below. Commands, shown and untyped lines differ by type.
            line->lineType = kind == QLatin1String("command") ? Line::LineTypeCommand
                : kind == QLatin1String("shown")              ? Line::LineTypeAlwaysShown
                : kind == QLatin1String("untyped")            ? Line::LineTypeNone
                                                              : Line::LineTypeOutput;
            // Kinds other than error and note get severity 0, which makes a plain line fall to the
            // "Other" button although it carries a bookmark with a file.
            const int severity = kind == QLatin1String("error") ? 4 : kind == QLatin1String("note") ? 2 : 0;
            line->diagnostic = diagnosticAt(QStringLiteral("/a.c"), 1, 1, severity);
            buttons.countLine(line.get());
            lines.push_back(std::move(line));
        }
        // Hands over the counts at once, as there is no reason to wait for the timer here.
        buttons.updateButtons();
        DiagnosticFilterButton *target = nullptr;
        for (DiagnosticFilterButton *each : {buttons.errorButton(), buttons.warningButton(), buttons.noteButton(),
                                             buttons.commandButton(), buttons.otherButton()}) {
            if (each->name() == button)
                target = each;
        }
        QVERIFY(target);
        // The state is set after the counting, so the tool tip must be rebuilt from the stored
        // count with "Hide" or "Show" in front.
        target->setOn(on);
        QCOMPARE(target->label(), label);
        QCOMPARE(target->toolTip(), tip);
        // The button row itself is not shown in this test, so isVisible() would be false for all
        // of its buttons. isVisibleTo tells whether the button would appear if its parent did.
        QCOMPARE(target->isVisibleTo(&buttons), visible);
    }

    // Counts reach the buttons in one batch through the 250 ms single-shot
    // timer.
    void countsBatched()
    {
        Log log;
        log.setShowFilterButtons(true);
        DiagnosticFilterButtons *buttons = log.filterButtons();
        // Each timeout is one refresh of the buttons, so counting timeouts shows how many batches
        // there were.
        QSignalSpy refreshes(buttons->updateTimer(), &QTimer::timeout);
        QVERIFY(buttons->updateTimer()->isSingleShot());
        QCOMPARE(buttons->updateTimer()->interval(), 250);
        echo(log, {"warning", 0, "w"});
        // No event loop has run since the echo, so the timer cannot have fired yet, however slow
        // the machine is. The old label is thus certain and not a matter of luck.
        QCOMPARE(buttons->warningButton()->label(), QStringLiteral("0 Warnings"));
        QVERIFY(!buttons->warningButton()->isVisibleTo(buttons));
        // QTRY_COMPARE runs the event loop while it waits, which is what lets the timer fire.
        QTRY_COMPARE(buttons->warningButton()->label(), QStringLiteral("1 Warning"));
        QVERIFY(buttons->warningButton()->isVisibleTo(buttons));
        QCOMPARE(refreshes.count(), 1);
        // The loop does not return to the event loop, so all 200 lines fall into one batch. With
        // the line from before the label must read 201, after just one more timeout.
        for (int i = 0; i < 200; ++i)
            echo(log, {"warning", 0, "w"});
        QTRY_COMPARE(buttons->warningButton()->label(), QStringLiteral("201 Warnings"));
        QCOMPARE(refreshes.count(), 2);
        QVERIFY(!buttons->updateTimer()->isActive());
        // Clearing brings the count to 0 at once: the checks that follow do not wait for the
        // timer.
        log.clear();
        QCOMPARE(buttons->warningButton()->label(), QStringLiteral("0 Warnings"));
        QVERIFY(!buttons->warningButton()->isVisibleTo(buttons));
    }

    // A button follows its setting and writes it: a press switches it and
    // refilters the log, a change of the setting elsewhere too.
    void buttonsFollowSettings()
    {
        Log log;
        log.setShowFilterButtons(true);
        echo(log, {"note", 0, "n"});
        echo(log, {"error", 0, "e"});
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        DiagnosticFilterButton *error = log.filterButtons()->errorButton();
        QSignalSpy toggles(error, &DiagnosticFilterButton::toggled);
        // The button starts switched on by init, so a press switches it off. Setting, signal and
        // hidden line are all checked to have followed from this one press.
        QTest::mouseClick(error, Qt::LeftButton);
        QCOMPARE(toggles.count(), 1);
        QCOMPARE(toggles.at(0).at(0).toBool(), false);
        QVERIFY(!setting("Environment/Build Log/Show Errors")->booleanValue());
        QVERIFY(log.line(1)->isHidden());
        setting("Environment/Build Log/Show Notes")->setValue(false);
        QVERIFY(!log.filterButtons()->noteButton()->isOn());
        QVERIFY(log.line(0)->isHidden());
        setting("Environment/Build Log/Show Errors")->setValue(true);
        QVERIFY(error->isOn());
        QVERIFY(!log.line(1)->isHidden());
        // One signal came from the press and one from the setting, 2 in all. A third would mean
        // that the button and its setting had set each other off.
        QCOMPARE(toggles.count(), 2);
    }

    // A new button reads its setting: a true setting switches it on at once.
    void buttonReadsItsSetting_data()
    {
        QTest::addColumn<bool>("value");
        QTest::newRow("true") << true;
        QTest::newRow("false") << false;
    }

    void buttonReadsItsSetting()
    {
        QFETCH(bool, value);
        EnvironmentPropertyValue *notes = setting("Environment/Build Log/Show Notes");
        notes->setValue(value);
        // Built after the setting got its value, so no change signal reaches the button. It can
        // know the state just from reading the setting while it is constructed.
        DiagnosticFilterButton button(QStringLiteral("Note"), nullptr, true, notes, nullptr);
        QCOMPARE(button.isOn(), value);
        QCOMPARE(button.toolTip(), value ? QStringLiteral("Hide Note Lines") : QStringLiteral("Show Note Lines"));
    }

    // gcc's own diagnostics, parsed and echoed: the error line shows the
    // error icon, and the vertical scroll bar a marker in the scheme's error
    // colour.
    void realCompilerOutput()
    {
        // An empty path means that the compiler is not to be had, and the test ends here without
        // running the rest.
        const QString gcc = testrequire::requireProgram(QStringLiteral("gcc-12"), QStringLiteral("gcc-12"));
        if (gcc.isEmpty())
            return;
        QTemporaryDir directory;
        QFile source(directory.filePath(QStringLiteral("a.c")));
        QVERIFY(source.open(QIODevice::WriteOnly));
        // The name y is not declared, which gives an error on the third line of the source; the
        // check on diagnostic.line() further down expects that 3.
        source.write("int main(void)\n{\n    return y;\n}\n");
        // Closing writes the buffered text to disk, so that the compiler does not find an empty
        // file.
        source.close();
        QProcess compiler;
        // The compiler is given the bare name "a.c" and reports it that way. The parser gets the
        // same directory below, which ties the relative name to the real file.
        compiler.setWorkingDirectory(directory.path());
        compiler.start(gcc, {QStringLiteral("-c"), QStringLiteral("a.c"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                             QStringLiteral("-fdiagnostics-color=never")});
        QVERIFY(compiler.waitForFinished(60000));
        // The source must fail to compile; a successful run would leave no error to show.
        QVERIFY(compiler.exitCode() != 0);
        const QStringList output = QString::fromUtf8(compiler.readAllStandardError()).split(QLatin1Char('\n'));

        // Gives the scheme's error colour a pure red that isRed can recognise. It is declared
        // before the log, so it is also destroyed after it.
        textlogtest::SchemeHost host;
        host.colors.insert(QStringLiteral("error"), QColor(255, 0, 0));
        Log log;
        log.setTextFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        log.setShowFilterButtons(true);
        GccLineDiagnosticParser parser;
        parser.setDirectory(directory.path());
        parser.setToolName(QStringLiteral("gcc-12"));
        int errorLine = -1;
        for (const QString &text : output) {
            if (text.isEmpty())
                continue;
            Bookmark diagnostic;
            // Lines that the parser wants ignored are not handed to parse at all. They are still
            // echoed, but without a diagnostic.
            const bool found = !parser.ignoreLine(text) && parser.parse(text, diagnostic, true);
            log.addPlainOutput(1, text, 0, found ? diagnostic : Bookmark());
            // Remembers the first error only. The index is lineCount() - 2 because the empty last
            // line follows the one just echoed.
            if (found && diagnostic.severity() == 4 && errorLine < 0)
                errorLine = log.lineCount() - 2;
        }
        // If no error was recognised, the failure message shows the compiler's whole output, which
        // is what one needs to see why the parser missed it.
        QVERIFY2(errorLine >= 0, qPrintable(output.join(QLatin1Char('\n'))));
        auto *line = static_cast<Line *>(log.line(errorLine));
        QCOMPARE(line->diagnostic.line(), 3);
        QCOMPARE(line->icon(), diagnosticMarginPixmap(Line::ErrorMargin));
        log.resize(500, 300);
        log.show();
        QVERIFY(QTest::qWaitForWindowExposed(&log));
        // Lets outstanding events, such as a repaint, be handled before pictures are taken.
        QCoreApplication::processEvents();

        // The icon: the error pictogram's red in the gutter of its row.
        const QImage page = log.grab().toImage();
        const QRect contents = log.contentsRect();
        // Turns a line index into a pixel position: the line's row, less the first row in view,
        // times the line height. With the line on row 2, row 0 on top and 16 pixels a row, that is
        // 32 pixels below the top of the contents.
        const int top = contents.top() + (log.rowForLine(errorLine) - log.topLine()) * log.lineHeight();
        QVERIFY2(anyPixel(page, QRect(contents.left(), top, log.gutterWidth(), log.lineHeight()), isRed),
                 "no red in the error line's gutter");
        // The empty last line has no icon. Its gutter serves as the counter-check: red there would
        // mean that the test above answers to something other than the icon.
        const int plainTop = contents.top() + (log.rowForLine(log.lineCount() - 1) - log.topLine()) * log.lineHeight();
        QVERIFY(!anyPixel(page, QRect(contents.left(), plainTop, log.gutterWidth(), log.lineHeight()), isRed));

        // The marker: red in the scroll bar, gone with the setting.
        const auto scrollBarImage = [&log] {
            // Grabs the scroll bar anew on each call, so that the check after the setting has
            // changed sees the new state and not an old picture.
            return log.verticalScrollBar()->grab().toImage();
        };
        QVERIFY2(anyPixel(scrollBarImage(), scrollBarImage().rect(), isRed), "no red marker in the scroll bar");
        setting("Environment/Build Log/Show Errors In Vertical Scroll Bar")->setValue(false);
        QVERIFY(!anyPixel(scrollBarImage(), scrollBarImage().rect(), isRed));
    }

private:
    static bool isRed(const QColor &colour)
    {
        // The limits leave room for shading: (200, 60, 60) passes as well as pure red. A
        // half-strength red on white, about (255, 128, 128), does not, so a pale edge alone is not
        // enough.
        return colour.red() > 170 && colour.green() < 90 && colour.blue() < 90;
    }

    template<typename Test>
    static bool anyPixel(const QImage &image, const QRect &area, Test test)
    {
        // Keeps the loops within the image, where pixelColor is valid. If the area lies wholly
        // outside, the clipped rectangle is empty, the loops do not run and the answer is false.
        const QRect clipped = area & image.rect();
        // QRect's bottom and right are the last pixels inside the rectangle, hence the comparison
        // with <=.
        for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
            for (int x = clipped.left(); x <= clipped.right(); ++x) {
                if (test(image.pixelColor(x, y)))
                    return true;
            }
        }
        return false;
    }

    // Created in initTestCase and not with the test object, and kept until that object goes, so
    // the settings outlive the logs that the tests build as locals.
    std::unique_ptr<consoletest::EnvironmentFixture> m_environment;
};

TESSARY_GUI_TEST_MAIN(TestDiagnosticTextLog)
#include "tst_diagnostictextlog.moc"
