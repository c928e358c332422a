// `studio` on solutions the converter writes, started the way a user starts
// it on them: an IAR workspace converted with iar2kwp (a solution without
// projects), and the uVision sample converted before its sources are there.
// The window comes up without a box, the Output window names the files it
// did not find in one row, the Project Explorer's first row is the solution
// (its Edit Solution as Text opens the solution file), and File > Exit ends
// the IDE with status 0.
//
// A converted solution the IDE cannot load (the sample converted without a
// template and the template chooser left with Escape, or converted with a
// template name no template file holds) leaves the window up after the
// box: the Output window names the reason, File > Exit ends with status 0.
// A start for a screenshot on it waits on no box and ends with its picture.

#include "tests/journeys/journey.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <memory>
#include <sys/stat.h>

class ConvertedSolutions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensAndExits_data()
    {
        QTest::addColumn<QString>("example");
        QTest::addColumn<QStringList>("conversion");
        QTest::addColumn<QString>("solution");
        QTest::addColumn<QStringList>("removed");
        // The Output window's row naming what is missing; empty: none.
        QTest::addColumn<QString>("missingRow");

        QTest::newRow("iar workspace")
            << QStringLiteral("iar") << QStringList{QStringLiteral("iar2kwp"), QStringLiteral("iar/Blinky.eww")}
            << QStringLiteral("iar/Blinky.kwp") << QStringList() << QString();
        // As tools/ide.sh converts it, then the sources taken away.
        QTest::newRow("uvision sources missing")
            << QStringLiteral("uvision")
            << QStringList{QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                           QStringLiteral("CORTEXM_EXE"), QStringLiteral("uvision/Blinky/Blinky.uvprojx")}
            << QStringLiteral("uvision/Blinky/Blinky.kwp")
            << QStringList{QStringLiteral("uvision/Blinky/src/main.c"), QStringLiteral("uvision/Blinky/src/led.c")}
            << QStringLiteral("Files of the solution not found: src/main.c, src/led.c");
    }

    void opensAndExits()
    {
        QFETCH(QString, example);
        QFETCH(QStringList, conversion);
        QFETCH(QString, solution);
        QFETCH(QStringList, removed);
        QFETCH(QString, missingRow);
        if (!journey::requireXTools())
            return;
        QTemporaryDir work;
        QProcessEnvironment environment;
        const QString solutionPath = convertExample(work, example, conversion, solution, environment);
        QVERIFY(!solutionPath.isEmpty());
        for (const QString &file : removed)
            QVERIFY(QFile::remove(work.filePath(file)));

        auto display = std::make_unique<journey::VirtualDisplay>();
        QVERIFY2(!display->name().isEmpty(), "Xvfb did not start");
        const journey::Launch launch{QStringLiteral(STUDIO_PATH), {solutionPath}, QFileInfo(solutionPath).path(),
                                     environment, QRegularExpression(QStringLiteral("^Blinky - "))};
        std::unique_ptr<journey::Studio> started;
        QVERIFY2(journey::startStudio(started, display, launch, journey::mainWindowOnly),
                 "the main window did not come up");
        journey::Studio &studio = *started;
        const journey::X &x = studio.x();
        const QString name = QStringLiteral("converted-") + example;
        const QString picture = journey::screenshotPath(name);
        QVERIFY(x.waitForStillScreen(10000, picture));
        // No box stands in front of the window.
        QVERIFY2(studio.waitForNoPopup(), qPrintable(picture));
        if (!missingRow.isEmpty()) {
            // Build > Show Build Log (L) shows the Output window.
            QVERIFY(studio.menu(QStringLiteral("b"), {QStringLiteral("l")}));
            const QRegularExpression row(QLatin1Char('^') + QRegularExpression::escape(missingRow) + QLatin1Char('$'),
                                         QRegularExpression::MultilineOption);
            const QString output = journey::waitForOutput(studio, row, 30000);
            QVERIFY2(row.match(output).hasMatch(), qPrintable(output));
            // Named once: no other row of the load repeats a file.
            QCOMPARE(output.count(QStringLiteral("src/main.c")), 1);
            x.screenshot(journey::screenshotPath(name + QStringLiteral("-output")));
        }
        // The Project Explorer's first row is the solution: its context
        // menu's Edit Solution as Text (X) opens the solution file in the
        // editor, whose path File > Copy Full Path (H) puts on the
        // clipboard once the editor has the focus (a click in it).
        x.click(QPoint(journey::projectExplorerX, journey::projectExplorerY));
        x.key({QStringLiteral("Home"), QStringLiteral("Menu")});
        QVERIFY2(studio.waitForPopup(), "no context menu in the Project Explorer");
        QVERIFY(x.waitForStillScreen(10000, journey::screenshotPath(name + QStringLiteral("-menu"))));
        x.key(QStringLiteral("x"));
        QVERIFY(studio.waitForNoPopup());
        QVERIFY2(journey::waitForCodeEditor(x), "Edit Solution as Text showed no editor");
        x.click(journey::editorPoint());
        QVERIFY(studio.menu(QStringLiteral("f"), {QStringLiteral("h")}));
        QVERIFY(studio.waitForNoPopup());
        QVERIFY(x.waitForStillScreen(10000, journey::screenshotPath(name + QStringLiteral("-solution"))));
        QCOMPARE(x.clipboard(), solutionPath);
        QVERIFY(studio.stop());
        QCOMPARE(studio.exitCode(), 0);
    }

    void keepsWindowWhenNotLoaded_data()
    {
        QTest::addColumn<QStringList>("conversion");
        QTest::addColumn<bool>("chooser"); // the template chooser comes first
        QTest::addColumn<QString>("reason");
        // The README's first example: no template named.
        QTest::newRow("chooser cancelled") << QStringList{QStringLiteral("uvision2kwp"), sampleProject} << true
                                           << QStringLiteral("Reported error: no template for project Blinky");
        QTest::newRow("unknown template")
            << QStringList{QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"),
                           QStringLiteral("CORTEXM_EXR"), sampleProject}
            << false << QStringLiteral("Reported error: project template not found: CORTEXM_EXR");
    }

    void keepsWindowWhenNotLoaded()
    {
        QFETCH(QStringList, conversion);
        QFETCH(bool, chooser);
        QFETCH(QString, reason);
        if (!journey::requireXTools())
            return;
        QTemporaryDir work;
        QProcessEnvironment environment;
        const QString solution =
            convertExample(work, QStringLiteral("uvision"), conversion, sampleSolution, environment);
        QVERIFY(!solution.isEmpty());
        auto display = std::make_unique<journey::VirtualDisplay>();
        QVERIFY2(!display->name().isEmpty(), "Xvfb did not start");
        const journey::Launch launch{QStringLiteral(STUDIO_PATH), {solution}, QFileInfo(solution).path(), environment,
                                     noSolutionTitle()};
        // The first window of the start: the template chooser, else the
        // box about the load, which names the reason too (a box without a
        // caption bears the application's name).
        const QRegularExpression chooserTitle(QStringLiteral("^Project Template Chooser$"));
        const QRegularExpression boxTitle(QStringLiteral("^Lumora for ARM$"));
        std::unique_ptr<journey::Studio> started;
        QVERIFY2(journey::startStudio(started, display, launch, journey::windowTitled(chooser ? chooserTitle : boxTitle)),
                 chooser ? "no template chooser" : "no box about the load");
        journey::Studio &studio = *started;
        const journey::X &x = studio.x();
        const QString name =
            QStringLiteral("not-loaded-") + QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-');
        if (chooser) {
            const QString dialog = x.windowNamed(studio.pid(), chooserTitle);
            QVERIFY(!dialog.isEmpty());
            QVERIFY(x.focus(dialog));
            QVERIFY(x.waitForStillScreen(10000, journey::screenshotPath(name + QStringLiteral("-chooser"))));
            x.key(QStringLiteral("Escape"));
        }
        const QString box = x.waitForWindow(studio.pid(), boxTitle, 60000);
        QVERIFY2(!box.isEmpty(), "no box about the load");
        QVERIFY(x.focus(box));
        QVERIFY(x.waitForStillScreen(10000, journey::screenshotPath(name + QStringLiteral("-box"))));
        x.key(QStringLiteral("Return"));
        // The window stays, without a solution, the reason in its Output
        // window.
        QVERIFY2(studio.waitUntilReady(), "the main window did not stay");
        QVERIFY(studio.waitForNoPopup());
        QVERIFY(studio.isRunning());
        const QRegularExpression row(QLatin1Char('^') + QRegularExpression::escape(reason) + QLatin1Char('$'),
                                     QRegularExpression::MultilineOption);
        QVERIFY(x.waitForStillScreen(10000, journey::screenshotPath(name)));
        // The Output view the report showed, its text read through its
        // context menu (above its horizontal scroll bar): Select All, Copy.
        // The right click that opens the first menu also gives the view the
        // focus, and the menu's entries are the view's from the start:
        // Select All chosen by its key closes the menu at once (xdotool
        // lists no window of the IDE's but the main window), and a single
        // right click a little further on opens the menu again, whose Copy
        // copies the whole text.
        QElapsedTimer selecting;
        selecting.start();
        QVERIFY2(journey::lowestPanelMenu(studio, QStringLiteral("a"), 40), "Select All left its menu up");
        qInfo("convertedsolutions: Select All and its menu gone in %lld ms", selecting.elapsed());
        QCOMPARE(x.windows(studio.pid()), QStringList{studio.mainWindow()});
        const QRect list = journey::outputList(x);
        QVERIFY(!list.isEmpty());
        x.click(QPoint(journey::screenWidth / 4 + 40, list.bottom() - 40), 3);
        QVERIFY2(studio.waitForPopup(), "the right click after Select All opened no menu");
        x.key(QStringLiteral("c"));
        QVERIFY2(studio.waitForNoPopup(), "Copy left its menu up");
        QString output;
        QVERIFY2(journey::waitFor([&] { return row.match(output = x.clipboard()).hasMatch(); }, 10000),
                 qPrintable(output));
        QVERIFY(studio.stop());
        QCOMPARE(studio.exitCode(), 0);
    }

    // `studio --screenshot` (as tools/ide.sh runs it) on a solution with an
    // unknown template: no box waits, the picture is written, the reason is
    // on standard error.
    void screenshotOfSolutionNotLoaded()
    {
        if (!journey::requireXTools())
            return;
        QTemporaryDir work;
        QProcessEnvironment environment;
        const QString solution = convertSample(work, QStringLiteral("CORTEXM_EXR"), environment);
        QVERIFY(!solution.isEmpty());
        auto display = std::make_unique<journey::VirtualDisplay>();
        QVERIFY2(!display->name().isEmpty(), "Xvfb did not start");
        const QString picture = journey::screenshotPath(QStringLiteral("not-loaded-screenshot"));
        QFile::remove(picture);
        const journey::Run run = journey::runOnDisplay(
            display,
            {QStringLiteral(STUDIO_PATH), {QStringLiteral("--screenshot"), picture, solution}, QFileInfo(solution).path(),
             environment, QRegularExpression()},
            90000);
        QVERIFY2(run.status == 0, run.error.constData());
        QVERIFY2(run.error.contains(": the solution was not loaded: project template not found: CORTEXM_EXR\n"),
                 run.error.constData());
        const QImage image(picture);
        QVERIFY2(!image.isNull(), qPrintable(picture));
        QCOMPARE(image.size(), QSize(journey::screenWidth, journey::screenHeight));
    }

    // The sample converted as tools/ide.sh converts it, opened while the
    // user's packages folder holds target support whose templates file
    // includes a named pipe (which blocked the IDE's start for good) and
    // one merged from two files (cat mine.xml theirs.xml): the IDE starts,
    // the installation's template serves, and the Output window and
    // standard error name each file with its fault, each row marked as a
    // warning (never with the tick of a task that ended well).
    void templateFileFaultsAreTold()
    {
        if (!journey::requireXTools())
            return;
        QTemporaryDir work;
        QProcessEnvironment environment;
        const QString solution = convertSample(work, QStringLiteral("CORTEXM_EXE"), environment);
        QVERIFY(!solution.isEmpty());
        // The conversion made the user's folders: the targets folder of the
        // packages holds the list of frequencies.
        QDirIterator found(work.filePath(QStringLiteral("user")), {QStringLiteral("frequencies.xml")}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY(found.hasNext());
        const QDir targets(QFileInfo(found.next()).path());
        QVERIFY(targets.mkpath(QStringLiteral("vendor")) && targets.mkpath(QStringLiteral("merged")));
        const QString pipe = targets.filePath(QStringLiteral("vendor/pipe.xml"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString vendor = targets.filePath(QStringLiteral("vendor/project_templates.xml"));
        QVERIFY(writeFile(vendor, "<projects>\n  <include filename=\"pipe.xml\"/>\n</projects>\n"));
        const QByteArray installed =
            journey::readFile(QFileInfo(QStringLiteral(STUDIO_PATH)).absolutePath() + QStringLiteral("/../targets/project_templates.xml"));
        QVERIFY(installed.contains("\n<projects>"));
        const QString merged = targets.filePath(QStringLiteral("merged/project_templates.xml"));
        QVERIFY(writeFile(merged, installed + installed));
        const int secondRoot = int(installed.count('\n') + installed.left(installed.indexOf("\n<projects>") + 1).count('\n')) + 1;

        auto display = std::make_unique<journey::VirtualDisplay>();
        QVERIFY2(!display->name().isEmpty(), "Xvfb did not start");
        const QString errors = work.filePath(QStringLiteral("studio-errors.txt"));
        const journey::Launch launch{QStringLiteral(STUDIO_PATH), {solution}, QFileInfo(solution).path(), environment,
                                     QRegularExpression(QStringLiteral("^Blinky - ")), errors};
        std::unique_ptr<journey::Studio> started;
        QVERIFY2(journey::startStudio(started, display, launch, journey::mainWindowOnly),
                 "the main window did not come up");
        journey::Studio &studio = *started;
        const journey::X &x = studio.x();
        QVERIFY(studio.waitForNoPopup());
        // Build > Show Build Log (L) shows the Output window.
        QVERIFY(studio.menu(QStringLiteral("b"), {QStringLiteral("l")}));
        const QString vendorRow = QStringLiteral("template file %1 has a failed include (XmlPP::processConditionals(): "
                                                 "error \"couldn't read %2: not a regular file\" in include file %2 "
                                                 "line:0); its templates are not used")
                                      .arg(vendor, pipe);
        const QString mergedRow = QStringLiteral("template file %1 does not parse (line %2: a second top-level "
                                                 "element <projects>); its templates are not used")
                                      .arg(merged)
                                      .arg(secondRoot);
        // (Rows of a group are indented when copied.)
        const auto rowOf = [](const QString &text) {
            return QRegularExpression(QStringLiteral("^[ \t]*") + QRegularExpression::escape(text) + QLatin1Char('$'),
                                      QRegularExpression::MultilineOption);
        };
        const QString output = journey::waitForOutput(studio, rowOf(mergedRow), 30000);
        // The list's first rows in view, for the picture.
        const QRect list = journey::outputList(x);
        QVERIFY(!list.isEmpty() && studio.focusMain());
        x.click(list.center());
        x.key(QStringLiteral("ctrl+Home"));
        QVERIFY(x.waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("converted-template-faults"))));
        QVERIFY2(rowOf(mergedRow).match(output).hasMatch(), qPrintable(output));
        QVERIFY2(rowOf(vendorRow).match(output).hasMatch(), qPrintable(output));
        // Each shows as a warning, not as a task that ended well: the rows
        // the screen shows with the warning mark, and no tick, copied (Copy
        // Line) read each with "Warning" on its second line.
        const QStringList warned = warningMarkedRows(studio, list);
        for (const QString &row : {mergedRow, vendorRow})
            QVERIFY2(warned.contains(row + QStringLiteral("\nWarning")), qPrintable(warned.join(QLatin1String("\n--\n"))));
        const auto toldTimes = [&errors](const QString &row) {
            return int(QString::fromUtf8(journey::readFile(errors)).count(QStringLiteral("studio: warning: ") + row));
        };
        QCOMPARE(toldTimes(vendorRow), 1);
        // Project > Add New Project (Alt+P, J) reads the same files for its
        // list of templates, and tells of them again.
        QVERIFY(studio.menu(QStringLiteral("p"), {QStringLiteral("j")}));
        const QString wizard =
            x.waitForWindow(studio.pid(), QRegularExpression(QStringLiteral("^New Project$")), 30000);
        QVERIFY2(!wizard.isEmpty(), "no New Project wizard");
        QVERIFY(journey::waitFor([&] { return toldTimes(vendorRow) == 2 && toldTimes(mergedRow) == 2; }, 10000));
        QVERIFY(x.focus(wizard));
        QVERIFY(x.waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("converted-template-faults-wizard"))));
        x.key(QStringLiteral("Escape"));
        QVERIFY(studio.waitForNoPopup());
        QVERIFY(studio.stop());
        QCOMPARE(studio.exitCode(), 0);
        const QString told = QString::fromUtf8(journey::readFile(errors));
        QVERIFY2(told.contains(QStringLiteral("studio: warning: ") + vendorRow + QLatin1Char('\n')), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("studio: warning: ") + mergedRow + QLatin1Char('\n')), qPrintable(told));
    }

private:
    // The Output window's rows (its list on the screen) that show the
    // warning mark, each as its Copy Line copies it, or "ticked: " and that
    // when the tick of a task shows beside the mark: the list seen from its
    // top down, turned by the wheel (which leaves the rows chosen as they
    // are) until it turns no further.
    static QStringList warningMarkedRows(journey::Studio &studio, const QRect &list)
    {
        const journey::X &x = studio.x();
        // The cards' icons, a little right of the list's edge.
        const QRect icons(list.left(), list.top(), 40, list.height());
        QStringList rows;
        if (!studio.focusMain())
            return rows;
        x.click(list.center());
        x.key(QStringLiteral("ctrl+Home"));
        QImage screen = x.stillScreen(10000);
        for (int turn = 0; turn < 50 && !screen.isNull(); ++turn) {
            for (const QRect &mark : pixels::bands(screen, icons, journey::isWarningYellow)) {
                const bool ticked =
                    journey::countPixels(screen, mark.adjusted(0, -12, 0, 12), journey::isTickGreen) > 0;
                const QString before = x.clipboard();
                x.click(QPoint(journey::screenWidth / 4, mark.center().y()), 3);
                if (!studio.waitForPopup())
                    continue;
                x.key(QStringLiteral("c"));
                studio.waitForNoPopup();
                QString copied;
                journey::waitFor([&] { return (copied = x.clipboard()) != before; }, 5000);
                copied = ticked ? QStringLiteral("ticked: ") + copied : copied;
                if (!rows.contains(copied))
                    rows.append(copied);
            }
            const QImage seen = x.stillScreen(10000);
            x.click(list.center(), 5);
            screen = x.stillScreen(10000);
            if (screen.copy(icons) == seen.copy(icons))
                break;
        }
        return rows;
    }

    inline static const QString sampleProject = QStringLiteral("uvision/Blinky/Blinky.uvprojx");
    inline static const QString sampleSolution = QStringLiteral("uvision/Blinky/Blinky.kwp");

    // The main window's title while it holds no solution.
    static QRegularExpression noSolutionTitle()
    {
        return QRegularExpression(QStringLiteral("^Lumora for ARM \\d"));
    }

    // The sample converted with the template named, as tools/ide.sh
    // converts it with its own: convertExample.
    static QString convertSample(const QTemporaryDir &work, const QString &templateName,
                                 QProcessEnvironment &environment)
    {
        return convertExample(work, QStringLiteral("uvision"),
                              {QStringLiteral("uvision2kwp"), QStringLiteral("-executable-template"), templateName,
                               sampleProject},
                              sampleSolution, environment);
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // The example folder copied into `work` and converted there as the
    // arguments say, with a user-data directory of its own (in
    // `environment`): the full path of the solution (`solution` is relative
    // to `work`), empty when the conversion did not write it.
    static QString convertExample(const QTemporaryDir &work, const QString &example, const QStringList &conversion,
                                  const QString &solution, QProcessEnvironment &environment)
    {
        if (!journey::copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/") + example, work.filePath(example)))
            return QString();
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), work.filePath(QStringLiteral("user")));
        const journey::Run converted = journey::run(QStringLiteral(WSCONVERT_PATH), conversion, environment, work.path());
        if (converted.status != 0)
            qWarning("%s", converted.error.constData());
        const QString path = work.filePath(solution);
        return converted.status == 0 && QFileInfo::exists(path) ? path : QString();
    }
};

QTEST_GUILESS_MAIN(ConvertedSolutions)
#include "tst_convertedsolutions.moc"
