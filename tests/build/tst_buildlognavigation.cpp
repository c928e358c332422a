/*
 * Checks how a build log steps through its diagnostics, in the list and on the text page, and
 * which lines and tips it gives for them. The tests fill the log's model directly, without a
 * compiler, and the stepping tests read the outcome from signal spies made after the filling. The
 * cycle mode lives in settings that all tests share, so init() sets it anew before each data row
 * and a test that needs another mode sets it before making its log.
 */
#include "tests/build/buildlogtest.h"
#include "tests/editor/editorsettings.h"
#include "tests/guitest.h"

#include "project/buildlogentry.h"
#include "project/buildlogsink.h"
#include "support/path.h"

#include <QSignalSpy>
#include <QTextDocument>

using buildtest::location;

namespace {

// The files the located bookmarks named, in order.
QStringList locatedFiles(const QSignalSpy &spy)
{
    // Only the file name is kept, so "/src/a.c" is compared as "a.c"; the results therefore need
    // different file names to be told apart.
    QStringList files;
    for (const QList<QVariant> &arguments : spy)
        files.append(Path(arguments.first().value<Bookmark>().url()).fileName());
    return files;
}

QStringList notes(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &arguments : spy)
        texts.append(arguments.first().toString());
    return texts;
}

// The navigation list of the tests: results of every kind, in this order:
// warning a, error b, note c, fatal d, remark e, message f, error g.
void addResults(BuildLogModel *model)
{
    // The number is the severity, higher being worse: 5 is the fatal error and 0 the plain
    // message. Two errors, b.c and g.c, with other kinds between them show the order within one
    // severity.
    const QList<QPair<QString, int>> rows{{"a.c", 3}, {"b.c", 4}, {"c.c", 2}, {"d.c", 5},
                                          {"e.c", 1}, {"f.c", 0}, {"g.c", 4}};
    BuildLogEntry *group = model->beginGroup(QStringLiteral("Build"), 0);
    int line = 1;
    for (const auto &[file, kind] : rows)
        model->addResult(group, location(QStringLiteral("/src/") + file, line++, kind), 0, -1, 0);
    model->endGroup();
}

const char cycleKey[] = "Text Editor/Diagnostic Cycle Mode";

} // namespace

class TestBuildLogNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_settings = std::make_unique<editortest::TemporarySettings>(); }
    void cleanupTestCase() { m_settings.reset(); }
    void init()
    {
        // Runs before every data row, so a mode set by one row does not carry over to the next.
        editortest::setSetting(cycleKey, QStringLiteral("Cycle Through Diagnostics By Severity"));
        // The text page steps need their lines shown, and the filter buttons start off.
        buildtest::showEveryLineKind();
    }

    // The two choices of the cycle setting, by severity first, so that the
    // tree (by index) and the text page (by text) agree.
    void cycleChoices()
    {
        const PropertyValue *value = environmentSettings->setting(QString::fromLatin1(cycleKey));
        // Compared as a list, so swapping the two choices fails even though both texts are still
        // there.
        QCOMPARE(value->propertyClass()->choices(),
                 (QStringList{"Cycle Through Diagnostics By Severity", "Cycle Through Diagnostics In Order"}));
    }

    // Two passes through the steps from nothing: by severity fatal errors
    // first, then errors, warnings, notes, remarks, never plain messages;
    // in list order every entry once. Each pass ends with the log's note.
    void stepsForward_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("mainLog");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("end");
        // f.c is missing because its severity is 0; b.c comes before g.c as in the list.
        const QStringList severity{"d.c", "b.c", "g.c", "a.c", "c.c", "e.c"};
        const QStringList order{"a.c", "b.c", "c.c", "d.c", "e.c", "f.c", "g.c"};
        QTest::newRow("by severity, tool log") << "Cycle Through Diagnostics By Severity" << false << severity
                                               << "No more tags";
        QTest::newRow("in order, tool log") << "Cycle Through Diagnostics In Order" << false << order << "No more tags";
        QTest::newRow("in order, main log") << "Cycle Through Diagnostics In Order" << true << order
                                            << "No more errors";
    }

    void stepsForward()
    {
        QFETCH(QString, mode);
        QFETCH(bool, mainLog);
        QFETCH(QStringList, files);
        QFETCH(QString, end);
        editortest::setSetting(cycleKey, mode);
        // Made before the log so that it is destroyed after it: the host stays registered for the
        // log's whole life.
        buildtest::RecordingHost host;
        BuildLog log;
        log.setMainBuildLog(mainLog);
        addResults(log.model());
        QSignalSpy located(&log, &BuildLog::locateBookmark);
        QSignalSpy noted(&log, &BuildLog::note);
        for (int pass = 0; pass < 2; ++pass) {
            // One step more than there are files: with the six files by severity, the seventh step
            // finds nothing further and gives the note.
            for (int step = 0; step <= files.size(); ++step)
                log.locateNext();
        }
        QCOMPARE(locatedFiles(located), files + files);
        QCOMPARE(notes(noted), (QStringList{end, end}));
        // The find box is closed once per pass, not once per step: the main log's row takes 16
        // steps and expects 2. A tool log leaves the box alone.
        QCOMPARE(host.findBoxClosings, mainLog ? 2 : 0);
        // The note leaves nothing selected, which is why the second pass starts again at the first
        // file.
        QVERIFY(!log.model()->selectedEntry());
    }

    // Backward: with nothing selected the last entry comes first; from the
    // first entry the main log says there are no previous errors.
    void stepsBackward_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("mainLog");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("end");
        QTest::newRow("in order, main log") << "Cycle Through Diagnostics In Order" << true
                                            << QStringList{"g.c", "f.c", "e.c", "d.c", "c.c", "b.c", "a.c"}
                                            << "No previous errors";
        // Going backward still takes the worst severity first; only the order within a severity
        // turns round, so g.c now comes before b.c.
        QTest::newRow("by severity, tool log") << "Cycle Through Diagnostics By Severity" << false
                                               << QStringList{"d.c", "g.c", "b.c", "a.c", "c.c", "e.c"}
                                               << "No previous tags";
    }

    void stepsBackward()
    {
        QFETCH(QString, mode);
        QFETCH(bool, mainLog);
        QFETCH(QStringList, files);
        QFETCH(QString, end);
        editortest::setSetting(cycleKey, mode);
        buildtest::RecordingHost host;
        BuildLog log;
        log.setMainBuildLog(mainLog);
        addResults(log.model());
        QSignalSpy located(&log, &BuildLog::locateBookmark);
        QSignalSpy noted(&log, &BuildLog::note);
        // The extra step goes back from the last file reached and must give the one note, without
        // starting over.
        for (int step = 0; step <= files.size(); ++step)
            log.locatePrevious();
        QCOMPARE(locatedFiles(located), files);
        QCOMPARE(notes(noted), QStringList{end});
    }

    // Emitted lines follow the edits made since the build.
    void linesCorrectedForEdits_data()
    {
        QTest::addColumn<int>("editLine");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("3 lines inserted above") << 5 << 3 << 13 << 3;
        QTest::newRow("lines inserted below") << 20 << 2 << 10 << 3;
        QTest::newRow("line deleted") << 9 << -2 << 0 << -1;
        QTest::newRow("other lines deleted") << 11 << -2 << 10 << 3;
    }

    void linesCorrectedForEdits()
    {
        QFETCH(int, editLine);
        QFETCH(int, delta);
        QFETCH(int, line);
        QFETCH(int, column);
        BuildLog log;
        BuildLogEntry *entry = log.model()->addResult(nullptr, location("/src/a.c", 10, 4), 0, -1, 0);
        log.fileLinesChanged(Path(QStringLiteral("/src/a.c")), editLine, delta);
        // A change in another file must not count: if it did, the first row would give 63 instead
        // of 13.
        log.fileLinesChanged(Path(QStringLiteral("/src/other.c")), 1, 50);
        QSignalSpy located(&log, &BuildLog::locateBookmark);
        log.activateEntry(entry);
        QCOMPARE(located.size(), 1);
        const Bookmark emitted = located.first().first().value<Bookmark>();
        QCOMPARE(emitted.line(), line);
        QCOMPARE(emitted.column(), column);
        // The correction goes into the emitted bookmark only; the entry keeps the line the build
        // reported.
        QCOMPARE(entry->location().line(), 10);
    }

    // The text page steps through its located lines: in order it continues
    // at the first without a note; by severity it goes from the worst kind
    // down and stops.
    void textPageSteps_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("in order, next") << "Cycle Through Diagnostics In Order" << true
                                        << QStringList{"w.c", "e.c", "n.c", "w.c"};
        QTest::newRow("in order, previous") << "Cycle Through Diagnostics In Order" << false
                                            << QStringList{"n.c", "e.c", "w.c", "n.c"};
        // Three files for four steps: the last step after n.c emits nothing, where the rows in
        // order wrap round to their starting file.
        QTest::newRow("by severity, next") << "Cycle Through Diagnostics By Severity" << true
                                           << QStringList{"e.c", "w.c", "n.c"};
    }

    void textPageSteps()
    {
        QFETCH(QString, mode);
        QFETCH(bool, forward);
        QFETCH(QStringList, files);
        editortest::setSetting(cycleKey, mode);
        BuildLog log;
        BuildLogModel *model = log.model();
        // This line and the plain one below have no location, so the steps have to pass over them.
        model->addPlainOutput(1, QStringLiteral("gcc -c w.c"), BuildLogFlag::CommandLine);
        model->addPlainOutput(1, QStringLiteral("w.c:1: warning: w"), 0, location("/src/w.c", 1, 3));
        model->addPlainOutput(1, QStringLiteral("plain"), 0);
        model->addPlainOutput(1, QStringLiteral("e.c:2: error: e"), 0, location("/src/e.c", 2, 4));
        model->addPlainOutput(1, QStringLiteral("n.c:3: note: n"), 0, location("/src/n.c", 3, 2));
        // Stepping follows the view that is shown, so the text page has to be in front before the
        // first step.
        log.showView(1);
        QSignalSpy located(&log, &BuildLog::locateBookmark);
        QSignalSpy noted(&log, &BuildLog::note);
        for (int step = 0; step < 4; ++step)
            forward ? log.locateNext() : log.locatePrevious();
        QCOMPARE(locatedFiles(located), files);
        // Neither wrapping round nor stopping at the end gives a note here, unlike in the list.
        QCOMPARE(noted.size(), 0);
    }

    // A margin tip lists each message of the line once.
    void marginTips_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("tip");
        QTest::newRow("same message twice") << 5 << "unused x";
        QTest::newRow("two messages") << 7 << "first\nsecond";
        QTest::newRow("no diagnostics") << 6 << "";
    }

    void marginTips()
    {
        QFETCH(int, line);
        QFETCH(QString, tip);
        BuildLog log;
        BuildLogModel *model = log.model();
        for (const auto &[at, message] : QList<QPair<int, QString>>{
                 {5, "unused x"}, {5, "unused x"}, {7, "first"}, {7, "second"}, {7, "first"}})
            model->addResult(nullptr, location("/src/m.c", at, 3, message), 0, -1, 0);
        model->addResult(nullptr, location("/src/other.c", line, 3, QStringLiteral("elsewhere")), 0, -1, 0);
        // Starts with a text so that the row without diagnostics shows that the answer is emptied,
        // not just left untouched, when the result is false.
        QString answer = QStringLiteral("stale");
        QCOMPARE(log.marginTip(Path(QStringLiteral("/src/m.c")), line, answer), !tip.isEmpty());
        QCOMPARE(answer, tip);
    }

    // The tip as a label shows it: as typed, never as markup.
    void marginTipShownAsTyped_data()
    {
        QTest::addColumn<QString>("tip");
        // Read as markup, this would lose its tag and show "ac"; the entity would turn into a bare
        // "&", and the line break below into a space.
        QTest::newRow("angle brackets") << "a<b>c";
        QTest::newRow("entity") << "x &amp; y";
        QTest::newRow("two lines") << "one\ntwo";
    }

    void marginTipShownAsTyped()
    {
        QFETCH(QString, tip);
        QTextDocument document;
        // The document reads the tip as HTML, as a rich text label would, and its plain text is
        // what the user sees; getting the input back proves that the escaping is complete for
        // these characters.
        document.setHtml(BuildLog::marginTipForDisplay(tip));
        QCOMPARE(document.toPlainText(), tip);
    }

private:
    // Held from initTestCase() to cleanupTestCase(), so every setting the tests write falls within
    // its life.
    std::unique_ptr<editortest::TemporarySettings> m_settings;
};

TESSARY_GUI_TEST_MAIN(TestBuildLogNavigation)
#include "tst_buildlognavigation.moc"
