// `studio` of an installation whose GUI definition (bin/studio.xml) is
// nested too deep to be read: before any window of the IDE shows, a box
// names the file, the line and what the window will lack (its text copied
// with Ctrl+C, as a user passes an error on); once it is answered the
// window opens on the solution.

#include "tests/deepdefinition.h"
#include "tests/journeys/journey.h"

#include <QRegularExpression>

#include <memory>

class RefusedDefinition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boxNamesTheFileAndLine()
    {
        if (!journey::requireXTools())
            return;
        QTemporaryDir work;
        const QString installation = work.filePath(QStringLiteral("installation"));
        const QString definition = deepdefinition::install(QStringLiteral(STUDIO_PATH), installation);
        QVERIFY(!definition.isEmpty());
        QVERIFY(journey::copyTree(QStringLiteral(TESSARY_SOURCE_DIR "/examples/iar"), work.filePath(QStringLiteral("iar"))));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSARY_ROOT_USER_DIR"), work.filePath(QStringLiteral("user")));
        const journey::Run converted = journey::run(QStringLiteral(WSCONVERT_PATH),
                                                    {QStringLiteral("iar2kwp"), QStringLiteral("iar/Blinky.eww")},
                                                    environment, work.path());
        QVERIFY2(converted.status == 0, converted.error.constData());
        const QString solution = work.filePath(QStringLiteral("iar/Blinky.kwp"));

        auto display = std::make_unique<journey::VirtualDisplay>();
        QVERIFY2(!display->name().isEmpty(), "Xvfb did not start");
        const QRegularExpression title(QStringLiteral("^Blinky - "));
        // The box is the program's only window: the main window (nor its
        // splash) has not shown yet.
        QString box;
        const auto boxAlone = [&box](journey::Studio &studio) {
            return journey::waitFor([&] {
                const QStringList windows = studio.x().windows(studio.pid());
                box = windows.size() == 1 ? windows.first() : QString();
                return !box.isEmpty() || !studio.isRunning();
            }, 60000) && !box.isEmpty();
        };
        std::unique_ptr<journey::Studio> started;
        QVERIFY2(journey::startStudio(started, display,
                                      {deepdefinition::program(QStringLiteral(STUDIO_PATH), installation), {solution},
                                       work.path(), environment, title},
                                      boxAlone),
                 "no box came up");
        journey::Studio &studio = *started;
        const journey::X &x = studio.x();
        QVERIFY(x.waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("refused-definition"))));
        QCOMPARE(x.windows(studio.pid()), QStringList{box});
        QVERIFY(x.windowNamed(studio.pid(), title).isEmpty());
        QVERIFY(x.focus(box));
        x.key(QStringLiteral("ctrl+c"));
        const QRegularExpression text(
            QStringLiteral("^Cannot read the GUI definition\n\n%1: elements nested deeper than 256 levels line: %2 "
                           "column: \\d+\n\nThe window opens without the menus, tool bars and status bar this file "
                           "defines\\.$")
                .arg(QRegularExpression::escape(definition), QString::number(deepdefinition::refusedLine)));
        QString copied;
        QVERIFY2(journey::waitFor([&] { return text.match(copied = x.clipboard()).hasMatch(); }, 10000),
                 qPrintable(copied));

        // OK: the window opens on the solution, without the definition's
        // menus (the picture).
        x.key(QStringLiteral("Return"));
        QVERIFY2(studio.waitUntilReady(), "the main window did not come up after the box");
        QVERIFY(x.waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("refused-definition-window"))));
        // Without the definition's menus there is no File > Exit to press:
        // the IDE is ended by `started` going out of scope.
    }
};

QTEST_GUILESS_MAIN(RefusedDefinition)
#include "tst_refuseddefinition.moc"
