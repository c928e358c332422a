// How a build ended and where its messages lead, on the sample as shipped,
// with real X input: a build cancelled while the user's Pre-Build Command
// runs (set through the Properties window) leaves the status bar's build
// field without "Built OK", as does Build > Clean after a build; an error
// in a header named like the linker
// (src/ld.h, included from main.c) is reached with F4; Project > Delete
// with the focus in main.c leaves main.c in the project, and with its row
// chosen in the Project Explorer removes it until Edit > Undo.

#include "tests/childprocesses.h"
#include "tests/journeys/journey.h"
#include "tests/journeys/propertiesscreen.h"

namespace {

using journey::isTickGreen;
using journey::sessionCaretLine;
using journey::statusBarArea;
using journey::waitFor;

// The red of the failure and stop icons (#D01010).
bool isMarkRed(QRgb pixel)
{
    return qRed(pixel) > 170 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

int countIn(const QImage &screen, const QRect &area, bool (*matches)(QRgb))
{
    return journey::countPixels(screen, area, matches);
}

// The window's title as the X server has it.
QString title(const journey::Studio &studio)
{
    return studio.x().windowName(studio.mainWindow());
}

// How many file rows of the solution name main.c (one per project).
int mainSourceRows(const QString &solution)
{
    return int(journey::readFile(solution).count("file_name=\"./src/main.c\""));
}

// The sources the solution lists, in its order (the link's).
QStringList sourceOrder(const QString &solution)
{
    QStringList names;
    static const QRegularExpression file(QStringLiteral("file_name=\"\\./src/([^\"]+)\""));
    for (QRegularExpressionMatchIterator it = file.globalMatch(QString::fromUtf8(journey::readFile(solution))); it.hasNext();)
        names.append(it.next().captured(1));
    return names;
}

const QRegularExpression buildComplete(QStringLiteral("^Build complete$"), QRegularExpression::MultilineOption);
const QRegularExpression buildFailed(QStringLiteral("^Build failed$"), QRegularExpression::MultilineOption);

} // namespace

class BuildOutcome : public journey::Journeys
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

    // The active project chosen in the Project Explorer (a click below its
    // rows, Home, Down), its Pre-Build Command found by the Properties
    // window's search box and set to "sleep 8" in its cell; F7, and while
    // the command's sleep runs Build > Cancel Build (Ctrl+Pause): the
    // build ends, the Output window says "Build terminated", and the status
    // bar's build field shows the stop mark, not the tick of "Built OK".
    void cancelledBuildIsNoSuccess()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        x().click(QPoint(journey::projectExplorerX, journey::projectExplorerY));
        x().key({QStringLiteral("Home"), QStringLiteral("Down")});
        QVERIFY(x().waitForStillScreen(10000));
        const journey::PropertiesWindow properties = journey::searchProperties(x(), QStringLiteral("Pre-Build Command"));
        QVERIFY2(!properties.list.isEmpty(), "no Properties window at the lower right");
        QVERIFY2(journey::setChosenProperty(x(), properties.list, QStringLiteral("sleep 8"),
                                            journey::screenshotPath(QStringLiteral("buildoutcome-prebuild"))),
                 "no chosen row in the Properties window");
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("buildoutcome-prebuild-set"))));

        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        // The status bar before any build: the target's field and no mark
        // in the build field.
        const QImage before = x().stillScreen(10000);
        x().key(QStringLiteral("F7"));
        QVERIFY2(waitFor([&] { return !testprocess::descendantsNamed(m_studio->pid(), QStringLiteral("sleep")).isEmpty(); },
                         60000),
                 qPrintable(title(*m_studio)));
        QVERIFY(title(*m_studio).endsWith(QLatin1String("(Building)")));
        x().key(QStringLiteral("ctrl+Pause"));
        QVERIFY2(waitFor([&] { return !title(*m_studio).endsWith(QLatin1String("(Building)")); }, 20000),
                 qPrintable(title(*m_studio)));
        QVERIFY(waitFor([&] { return testprocess::descendantsNamed(m_studio->pid(), QStringLiteral("sleep")).isEmpty(); },
                        10000));
        const QImage screen = x().stillScreen(10000);
        journey::X::save(screen, journey::screenshotPath(QStringLiteral("buildoutcome-cancelled")));
        QCOMPARE(countIn(screen, statusBarArea(), isTickGreen), countIn(before, statusBarArea(), isTickGreen));
        // The stop mark: a red square of 16 by 16 pixels, most of it red.
        QVERIFY2(countIn(screen, statusBarArea(), isMarkRed) >= countIn(before, statusBarArea(), isMarkRed) + 100,
                 "no stop mark in the status bar's build field");
        const QString output = journey::waitForOutput(
            *m_studio, QRegularExpression(QStringLiteral("^Build terminated$"), QRegularExpression::MultilineOption),
            30000);
        QVERIFY2(output.contains(QLatin1String("Build terminated")), qPrintable(output));
        QVERIFY(m_studio->stop());
    }

    // F7 builds the sample (the build field's tick shows); Build > Clean
    // (Alt+B, C, Return) removes Blinky.elf, and the field then shows no
    // tick of "Built OK": it says that the outputs were removed, as the
    // Output's result row does.
    void cleanIsNoBuild()
    {
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        const QImage before = x().stillScreen(10000);
        x().key(QStringLiteral("F7"));
        QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        QVERIFY2(output.contains(buildComplete), qPrintable(output));
        const QString elf = m_sample->debugExecutable();
        QVERIFY(QFileInfo::exists(elf));
        QVERIFY(countIn(x().stillScreen(10000), statusBarArea(), isTickGreen)
                > countIn(before, statusBarArea(), isTickGreen));

        QVERIFY(m_studio->menu(QStringLiteral("b"), {QStringLiteral("c"), QStringLiteral("Return")}));
        QVERIFY2(waitFor([&] { return !QFileInfo::exists(elf); }, 60000), qPrintable(elf));
        QVERIFY2(waitFor([&] { return !title(*m_studio).endsWith(QLatin1String("(Building)")); }, 60000),
                 qPrintable(title(*m_studio)));
        // The Output's result row says what the clean did: no "Build
        // complete" for a clean.
        const QRegularExpression removed(QStringLiteral("^Outputs removed$"), QRegularExpression::MultilineOption);
        output = journey::waitForOutput(*m_studio, removed, 60000);
        QVERIFY2(output.contains(removed) && !output.contains(buildComplete), qPrintable(output));
        QVERIFY(m_studio->focusMain());
        const QImage screen = x().stillScreen(10000);
        journey::X::save(screen, journey::screenshotPath(QStringLiteral("buildoutcome-cleaned")));
        QCOMPARE(countIn(screen, statusBarArea(), isTickGreen), countIn(before, statusBarArea(), isTickGreen));
        QVERIFY(m_studio->stop());
    }

    // src/ld.h, made beside main.c as the user's other editor would make it,
    // with an error on its line 2; "#include "ld.h"" typed at the top of
    // main.c; F7 fails, and F4 opens ld.h with the caret on that line (as
    // the session file written on exit records). The build field shows
    // the error count, never the tick.
    void errorInAHeaderNamedLikeTheLinkerIsReached()
    {
        QVERIFY(start());
        QFile header(m_sample->blinky(QStringLiteral("src/ld.h")));
        QVERIFY(header.open(QIODevice::WriteOnly));
        header.write("/* the board's link-time constants */\nint broken(void) { return nosuch; }\n");
        header.close();
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        x().key(QStringLiteral("ctrl+Home"));
        x().type(QStringLiteral("#include \"ld.h\"\n"));
        x().key({QStringLiteral("Escape"), QStringLiteral("F7")});
        const QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        QVERIFY2(output.contains(buildFailed), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("'nosuch' undeclared")), qPrintable(output));
        QVERIFY(m_studio->focusMain());
        x().key(QStringLiteral("F4"));
        const QImage screen = x().stillScreen(10000);
        journey::X::save(screen, journey::screenshotPath(QStringLiteral("buildoutcome-ldheader")));
        QCOMPARE(countIn(screen, statusBarArea(), isTickGreen), 0);
        QVERIFY(m_studio->stop());
        QCOMPARE(sessionCaretLine(m_sample->session(), QStringLiteral("src/ld.h")), 2);
    }

    // The caret in main.c, Project > Delete (Alt+P, D): nothing leaves the
    // project, F7 builds it and the solution still lists main.c in both
    // projects. Then main.c's row chosen in the Project Explorer (the
    // tree focused by a click below its rows keeps the row the editor
    // chose): Project > Delete removes it (F7 saves the solution with one
    // main.c left) and Edit's Undo row names it, Edit > Undo (Ctrl+Z in
    // the tree) brings it back before led.c, and the next F7 builds and
    // saves both again in that order.
    void projectDeleteActsOnTheProjectExplorersChoice()
    {
        QVERIFY(start());
        QCOMPARE(mainSourceRows(m_sample->solution()), 2);
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        QVERIFY(x().waitForStillScreen(10000));
        QVERIFY(m_studio->menu(QStringLiteral("p"), {QStringLiteral("d")}));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("buildoutcome-delete-editor"))));
        x().key(QStringLiteral("Escape"));
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        x().key(QStringLiteral("F7"));
        QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        QVERIFY2(output.contains(buildComplete), qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("undefined reference to `main'")), qPrintable(output));
        QCOMPARE(mainSourceRows(m_sample->solution()), 2);

        QVERIFY(m_studio->focusMain());
        x().click(QPoint(journey::projectExplorerX, journey::projectExplorerY));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("buildoutcome-delete-row"))));
        QVERIFY(m_studio->menu(QStringLiteral("p"), {QStringLiteral("d")}));
        QVERIFY(m_studio->waitForNoPopup());
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("buildoutcome-deleted"))));
        // The Edit menu, the tree keeping the focus: its Undo row names the removal.
        QVERIFY(m_studio->menu(QStringLiteral("e"), {}));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("buildoutcome-edit-menu"))));
        x().key(QStringLiteral("Escape"));
        QVERIFY(m_studio->waitForNoPopup());
        x().key(QStringLiteral("F7"));
        output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        QVERIFY2(waitFor([&] { return mainSourceRows(m_sample->solution()) == 1; }, 15000),
                 journey::readFile(m_sample->solution()).constData());
        QVERIFY(m_studio->focusMain());
        x().click(QPoint(journey::projectExplorerX, journey::projectExplorerY));
        x().key(QStringLiteral("ctrl+z"));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("buildoutcome-undone"))));
        x().key(QStringLiteral("F7"));
        output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        QVERIFY2(output.contains(buildComplete), qPrintable(output));
        QVERIFY2(waitFor([&] { return mainSourceRows(m_sample->solution()) == 2; }, 15000),
                 journey::readFile(m_sample->solution()).constData());
        // main.c is back before led.c, where the link takes it.
        QCOMPARE(sourceOrder(m_sample->solution()), (QStringList{"main.c", "led.c", "main.c", "led.c"}));
        QVERIFY(m_studio->stop());
    }

    // The sample's project naming its include folders as vendors' examples
    // do, with a blank after the ';' (".\src; .\inc"), converted as
    // tools/ide.sh converts it: the solution names both folders without the
    // blank, and F7 builds it (main.c finds led.h): "Built OK", its tick in
    // the status bar's build field.
    void includeListWithBlanksBuilds()
    {
        m_sample = std::make_unique<journey::Sample>([](const journey::Sample &sample) {
            QFile project(sample.blinky(QStringLiteral("Blinky.uvprojx")));
            if (!project.open(QIODevice::ReadOnly))
                return false;
            QByteArray text = project.readAll();
            project.close();
            if (text.count("<IncludePath>.\\inc</IncludePath>") != 2)
                return false;
            text.replace("<IncludePath>.\\inc</IncludePath>", "<IncludePath>.\\src; .\\inc</IncludePath>");
            return project.open(QIODevice::WriteOnly | QIODevice::Truncate) && project.write(text) == text.size();
        });
        QVERIFY2(m_sample->isValid(), qPrintable(m_sample->error()));
        QCOMPARE(journey::readFile(m_sample->solution())
                     .count("c_user_include_directories=\"$(ProjectDir)/./src;$(ProjectDir)/./inc\""),
                 4);
        QVERIFY(start());
        QVERIFY(m_studio->focusMain());
        x().click(journey::editorPoint());
        const QImage before = x().stillScreen(10000);
        x().key(QStringLiteral("F7"));
        const QString output = journey::waitForOutput(*m_studio, journey::buildEnd(), 120000);
        QVERIFY2(output.contains(buildComplete), qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("No such file or directory")), qPrintable(output));
        QVERIFY(QFileInfo::exists(m_sample->debugExecutable()));
        const QImage screen = x().stillScreen(10000);
        journey::X::save(screen, journey::screenshotPath(QStringLiteral("buildoutcome-include-list")));
        QVERIFY(countIn(screen, statusBarArea(), isTickGreen) > countIn(before, statusBarArea(), isTickGreen));
        QVERIFY(m_studio->stop());
    }
};

QTEST_GUILESS_MAIN(BuildOutcome)
#include "tst_buildoutcome.moc"
