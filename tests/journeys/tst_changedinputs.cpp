// A build after a change that leaves every file time as it was: the IDE on
// the sample as shipped, built with F7, then a property of main.c set
// through the Properties window with X input (its row found by the
// window's search box, its dialog opened with a double click, the choice
// taken from the dialog's list). Excluded from the build, main.c is no
// longer linked: F7 links again and the linker misses main. An option
// changed, saved and the IDE started again, F7 compiles main.c again and
// nothing else. A damaged step log, or one that cannot be written, is a
// warning of the project's card.

#include "tests/journeys/journey.h"
#include "tests/journeys/propertiesscreen.h"

#include <QDateTime>
#include <QDomDocument>

namespace {

using journey::waitFor;

QString symbols(const QString &file)
{
    return QString::fromUtf8(journey::run(QStringLiteral("arm-none-eabi-nm"), {file}).output);
}

// The last line of a build in the Output window, one that found nothing to
// do included.
QRegularExpression anyBuildEnd()
{
    return QRegularExpression(QStringLiteral("^Build (complete|failed|up to date)$"),
                              QRegularExpression::MultilineOption);
}

// When the file was last written; invalid when it is not there.
QDateTime modified(const QString &file)
{
    return QFileInfo(file).lastModified();
}

// The value of a property in main.c's configuration of the saved solution,
// in the first project that lists main.c; empty when it sets none.
QString savedValueOfMain(const QString &solution, const QString &configuration, const QString &key)
{
    QDomDocument document;
    if (!document.setContent(journey::readFile(solution)))
        return QString();
    const QDomNodeList files = document.elementsByTagName(QStringLiteral("file"));
    for (int i = 0; i < files.size(); ++i) {
        const QDomElement file = files.at(i).toElement();
        if (!file.attribute(QStringLiteral("file_name")).endsWith(QLatin1String("/main.c")))
            continue;
        for (QDomElement child = file.firstChildElement(QStringLiteral("configuration")); !child.isNull();
             child = child.nextSiblingElement(QStringLiteral("configuration"))) {
            if (child.attribute(QStringLiteral("Name")) == configuration)
                return child.attribute(key);
        }
        return QString();
    }
    return QString();
}

} // namespace

class ChangedInputs : public journey::Journeys
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!journey::requireXTools())
            return;
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-gcc"), QStringLiteral("gcc-arm-none-eabi"));
        REQUIRE_PROGRAM(QStringLiteral("arm-none-eabi-nm"), QStringLiteral("binutils-arm-none-eabi"));
        const QString failure = prepare();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    void cleanup() { release(); }

    // F7 builds the sample (Blinky.elf holds main); F7 again finds it up to
    // date. main.c > Properties > Exclude From Build = Yes (saved with Save
    // All: the solution has it), F7: the link runs again without main.o and
    // fails with "undefined reference to `main'", and the old program is
    // not left as if it were built.
    void excludedFileIsLinkedNoMore()
    {
        QVERIFY(start());
        const QString built = buildWithF7(QStringLiteral("excluded-first-build"));
        QVERIFY2(built.contains(QLatin1String("Build complete")), qPrintable(built));
        const QString elf = m_sample->debugExecutable();
        QVERIFY2(symbols(elf).contains(QLatin1String(" T main")), qPrintable(symbols(elf)));
        const QDateTime linked = modified(elf);
        const QString again = buildWithF7(QStringLiteral("excluded-up-to-date"));
        QVERIFY2(again.contains(QLatin1String("Build up to date")), qPrintable(again));
        QCOMPARE(modified(elf), linked);

        setChoiceOfMain(QStringLiteral("Exclude From Build"), 1, QStringLiteral("excluded-set"));
        if (QTest::currentTestFailed())
            return;
        x().key(QStringLiteral("ctrl+shift+s"));
        QVERIFY2(waitFor([&] {
            return savedValueOfMain(m_sample->solution(), QStringLiteral("Debug"),
                                    QStringLiteral("build_exclude_from_build"))
                   == QLatin1String("Yes");
        }, 15000),
                 journey::readFile(m_sample->solution()).constData());

        const QString output = buildWithF7(QStringLiteral("excluded-build"));
        QVERIFY2(output.contains(QLatin1String("undefined reference to `main'")), qPrintable(output));
        QVERIFY2(output.contains(QRegularExpression(QStringLiteral("^Build failed$"),
                                                    QRegularExpression::MultilineOption)),
                 qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("Build up to date")), qPrintable(output));
        // The failed link takes its output with it: F5 finds nothing stale
        // to debug.
        QVERIFY2(!QFileInfo::exists(elf) || modified(elf) != linked, qPrintable(modified(elf).toString()));
        QVERIFY(m_studio->stop());
    }

    // F7 builds the sample; main.c's Optimization Level set to the next
    // choice in the Properties window and saved with Save All; File >
    // Exit. Started again (the change is no longer news to the IDE, only
    // the solution holds it), F7 compiles main.c again, and only main.c.
    void changedOptionCompilesAgainAfterARestart()
    {
        QVERIFY(start());
        const QString built = buildWithF7(QStringLiteral("option-first-build"));
        QVERIFY2(built.contains(QLatin1String("Build complete")), qPrintable(built));
        const QString mainObject = m_sample->blinky(QStringLiteral("Blinky Debug Debug/main.o"));
        const QString ledObject = m_sample->blinky(QStringLiteral("Blinky Debug Debug/led.o"));
        const QDateTime mainCompiled = modified(mainObject);
        const QDateTime ledCompiled = modified(ledObject);
        QVERIFY2(mainCompiled.isValid() && ledCompiled.isValid(), "the build left no objects where they were looked for");

        setChoiceOfMain(QStringLiteral("Optimization Level"), 1, QStringLiteral("option-set"));
        if (QTest::currentTestFailed())
            return;
        x().key(QStringLiteral("ctrl+shift+s"));
        QString level;
        QVERIFY2(waitFor([&] {
            level = savedValueOfMain(m_sample->solution(), QStringLiteral("Debug"),
                                     QStringLiteral("gcc_optimization_level"));
            return !level.isEmpty();
        }, 15000),
                 journey::readFile(m_sample->solution()).constData());
        QVERIFY(m_studio->stop());

        QVERIFY(start());
        const QString output = buildWithF7(QStringLiteral("option-build"));
        QVERIFY2(output.contains(QLatin1String("Build complete")), qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("Build up to date")), qPrintable(output));
        QVERIFY2(modified(mainObject) > mainCompiled, qPrintable(level));
        QCOMPARE(modified(ledObject), ledCompiled);
        QVERIFY(m_studio->stop());
    }

    // F7 builds the sample; its step log is then damaged (bytes no build
    // wrote, as a disk fault leaves them). F7 builds again, and the
    // warning that names the log is a row of the project's card (the
    // Output window's text indents it below the card), not a row of its
    // own at the top that keeps working.
    void damagedStepLogIsAWarningOfTheProject()
    {
        QVERIFY(start());
        const QString built = buildWithF7(QStringLiteral("damaged-first-build"));
        QVERIFY2(built.contains(QLatin1String("Build complete")), qPrintable(built));
        const QString stepLog = m_sample->blinky(QStringLiteral("Blinky Debug Debug/Blinky.steplog"));
        QVERIFY2(QFileInfo::exists(stepLog), qPrintable(stepLog));
        QFile damaged(stepLog);
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(QByteArray(64, 'Z')) == 64);
        damaged.close();

        const QString output = buildWithF7(QStringLiteral("damaged-build"));
        QVERIFY2(output.contains(QLatin1String("Build complete")), qPrintable(output));
        const QRegularExpression warned(QStringLiteral("^  \\S.*Blinky\\.steplog: damaged step log"),
                                        QRegularExpression::MultilineOption);
        QVERIFY2(warned.match(output).hasMatch(), qPrintable(output));

        // A step log that cannot be written when the build ends (a folder
        // stands in its place) is a warning of the project's card too,
        // counted: the build field shows no tick of "Built OK".
        QVERIFY(QFile::remove(stepLog) && QDir().mkpath(stepLog + QStringLiteral("/in the way")));
        const QString unwritten = buildWithF7(QStringLiteral("unwritable-build"));
        QVERIFY2(unwritten.contains(QLatin1String("Build complete")), qPrintable(unwritten));
        const QRegularExpression notWritten(QStringLiteral("^  \\S.*Blinky\\.steplog: cannot write the step log"),
                                            QRegularExpression::MultilineOption);
        QVERIFY2(notWritten.match(unwritten).hasMatch(), qPrintable(unwritten));
        QVERIFY(m_studio->focusMain());
        const QImage screen = x().stillScreen(10000);
        QCOMPARE(journey::countPixels(screen, journey::statusBarArea(), journey::isTickGreen), 0);
        QVERIFY(m_studio->stop());
    }

private:
    // F7 in the main window; the Output window's text once the build has
    // ended, its screen kept as `picture`.
    QString buildWithF7(const QString &picture)
    {
        if (!m_studio->focusMain())
            return QStringLiteral("(the main window took no focus)");
        x().key(QStringLiteral("F7"));
        const QString output = journey::waitForOutput(*m_studio, anyBuildEnd(), 120000);
        x().screenshot(journey::screenshotPath(QStringLiteral("changedinputs-") + picture));
        return output;
    }

    // The property of main.c (the open document's row, chosen in the
    // Project Explorer from the start) found with the Properties window's
    // search box; a double click on its row opens its dialog, whose list of
    // choices opened with the pointer takes the choice `downs` below the
    // current one; OK. The value goes into the Debug configuration, a
    // public one main.c has no values of yet: the question whether to set
    // it there is answered with its default, Yes.
    void setChoiceOfMain(const QString &property, int downs, const QString &picture)
    {
        QVERIFY(m_studio->focusMain());
        const journey::PropertiesWindow properties = journey::searchProperties(x(), property);
        QVERIFY2(!properties.list.isEmpty(), "no Properties window at the lower right");
        const int row = journey::chosenRowMiddle(x().stillScreen(10000), properties.list);
        QVERIFY2(row > 0, "no chosen row in the Properties window");
        x().doubleClick(QPoint(properties.list.right() - 12, row));
        QVERIFY2(m_studio->waitForPopup(10000), qPrintable(QStringLiteral("no dialog for ") + property));
        const QString dialog = otherWindow();
        QVERIFY(!dialog.isEmpty() && x().focus(dialog));
        const QPoint choices = journey::choicesPoint(x().stillScreen(10000), x().geometry(dialog));
        QVERIFY2(!choices.isNull(), "no list of choices in the dialog");
        x().click(choices);
        QVERIFY(x().waitForStillScreen(10000));
        for (int i = 0; i < downs; ++i)
            x().key(QStringLiteral("Down"));
        x().key(QStringLiteral("Return"));
        QVERIFY(x().waitForStillScreen(10000, journey::screenshotPath(QStringLiteral("changedinputs-") + picture)));
        x().key(QStringLiteral("Return"));
        QVERIFY2(waitFor([&] {
            const QString window = otherWindow();
            return !window.isEmpty() && window != dialog;
        }, 15000),
                 "no question about the public configuration");
        QVERIFY(x().focus(otherWindow()));
        x().key(QStringLiteral("Return"));
        QVERIFY(m_studio->waitForNoPopup(15000));
        QVERIFY(m_studio->focusMain());
    }

    // The IDE's window besides its main window (a dialog, a question);
    // empty when there is none.
    QString otherWindow() const
    {
        QStringList windows = x().windows(m_studio->pid());
        windows.removeAll(m_studio->mainWindow());
        return windows.value(0);
    }
};

QTEST_GUILESS_MAIN(ChangedInputs)
#include "tst_changedinputs.moc"
