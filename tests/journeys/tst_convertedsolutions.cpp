// `studio` on solutions the converter writes, started the way a user starts
// it on them: an IAR workspace converted with iar2kwp (a solution without
// projects), and the uVision sample converted before its sources are there.
// The window comes up without a box, the Output window names the files it
// did not find in one row, the Project Explorer's first row is the solution
// (its Edit Solution as Text opens the solution file), and File > Exit ends
// the IDE with status 0.

#include "tests/journeys/journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
        QVERIFY(journey::copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/") + example, work.filePath(example)));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), work.filePath(QStringLiteral("user")));
        const journey::Run converted = journey::run(QStringLiteral(WSCONVERT_PATH), conversion, environment, work.path());
        QVERIFY2(converted.status == 0, converted.error.constData());
        const QString solutionPath = work.filePath(solution);
        QVERIFY(QFileInfo::exists(solutionPath));
        for (const QString &file : removed)
            QVERIFY(QFile::remove(work.filePath(file)));

        journey::VirtualDisplay display;
        QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
        const journey::Launch launch{QStringLiteral(STUDIO_PATH), {solutionPath}, QFileInfo(solutionPath).path(),
                                     environment, QRegularExpression(QStringLiteral("^Blinky - "))};
        journey::Studio studio(display, launch);
        QVERIFY2(studio.waitUntilReady(), "the main window did not come up");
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
};

QTEST_GUILESS_MAIN(ConvertedSolutions)
#include "tst_convertedsolutions.moc"
