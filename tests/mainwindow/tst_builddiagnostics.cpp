// What a failed build of the converted sample shows in the product window,
// built through the command table as Build > Build (F7) builds it: the
// linker's errors are error rows located where it names a line (a double
// click there moves the caret), a build step of the user's that prints no
// diagnostic shows what it printed, with Build > Show Raw Error Output on
// and off; a header named like the linker (ld.h) keeps its error's place;
// the status bar's build field tells the failure; the project whose step failed reads "Failed", one stopped
// because the other failed "Terminated", its stopped step with the stopped
// mark, never the green dot of success.

#include "tests/guitest.h"
#include "tests/mainwindow/buildtestfixture.h"
#include "tests/mainwindow/producttest.h"
#include "tests/testrequire.h"

#include "build/buildlog.h"
#include "build/buildlogitem.h"
#include "build/buildloglistview.h"
#include "editor/core/codeedit.h"
#include "framework/guibuilder/actions.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "mainwindow/studiowindow/studiobuildcommands.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "project/buildlogentry.h"
#include "project/buildlogmodel.h"
#include "project/projectelement.h"
#include "projectexplorer/core/projectwindowinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/actions/commandaction.h"
#include "widgets/controls/studiolabel.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

namespace {

CommandAction *tableEntry(const char *name)
{
    return qobject_cast<CommandAction *>(commandTable->findCommand(QLatin1String(name)));
}

QString statusField(QWidget *window, const char *name)
{
    auto *label = window->findChild<TextIconLabel *>(QLatin1String(name));
    return label ? label->text(0) : QString();
}

// Build > Show Raw Error Output set as the user sets it: its entry
// triggered (as the menu does) when it does not show the wanted state.
bool showRawErrorOutput(bool on)
{
    QAction *entry = commandTable->findCommand(QStringLiteral("BuildShowRawErrorOutput"));
    if (!entry || !entry->isCheckable())
        return false;
    if (entry->isChecked() != on)
        entry->trigger();
    return entry->isChecked() == on && environmentSettingOn(QStringLiteral("Environment/Build/Show Unparsed Error Output")) == on;
}

// The row of a step: "E " and the text for an error row, "N " for a note,
// "T " for a line the tool printed that no rule took, "M " for any other.
QString rowText(const BuildLogEntry &entry)
{
    const int kind = entry.location().severity() ? entry.location().severity() : entry.kind();
    const char *mark = (entry.flags() & BuildLogFlag::Unparsed) ? "T "
                       : kind == Bookmark::Error                ? "E "
                       : kind == Bookmark::Note                 ? "N "
                                                                : "M ";
    return QLatin1String(mark) + entry.messageText();
}

// The card of the project that builds the output file.
const BuildLogEntry *cardOf(const QString &target)
{
    const BuildLogModel *model = registeredBuildLogModel();
    if (!model)
        return nullptr;
    for (const auto &entry : model->topLevel()) {
        if (entry->targetText() == target)
            return entry.get();
    }
    return nullptr;
}

const BuildLogEntry *stepOf(const BuildLogEntry *card, const QString &caption)
{
    if (!card)
        return nullptr;
    for (const auto &step : card->children()) {
        if (step->messageText().startsWith(caption))
            return step.get();
    }
    return nullptr;
}

// The sample's active project (its uVision target Debug), or the other one
// (Release).
ProjectElement *sampleProject(LumoraWindow *window, bool active)
{
    ProjectElement *debug = window->projectWindow()->activeProject();
    for (ProjectElement *child = window->projectSystem()->solution()->firstChildElement(); child;
         child = child->nextSiblingElement()) {
        if (child->kind() == ProjectElement::Project && (child == debug) == active)
            return child;
    }
    return nullptr;
}

bool setProjectProperty(LumoraWindow *window, ProjectElement *element, const char *name, const QString &value)
{
    ProjectSystem *system = window->projectSystem();
    const PropertyClass *property = system->findPropertyClass(element, QLatin1String(name));
    if (!element || !property)
        return false;
    system->setPropertyValue(element, property, QStringLiteral("Common"), value);
    return true;
}

// A shell script in the sample's folder; the command that runs it.
QString script(const producttest::Product &product, const QString &name, const QByteArray &text)
{
    const QString path = QFileInfo(product.solution).dir().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return QStringLiteral("sh ") + path;
}

bool buildWith(LumoraWindow *window, const char *command)
{
    CommandAction *build = tableEntry(command);
    if (!build || !build->isEnabled())
        return false;
    build->activate();
    QApplication::processEvents();
    return QTest::qWaitFor([window] { return !window->builds()->buildRunning(); }, 120000);
}

} // namespace

class TestBuildDiagnostics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedStepShowsWhatItsToolSaid_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("rawOutput");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("place"); // where the error row leads: the end of a path, a line
        const QString link = QStringLiteral("Linking 'Blinky.elf'");
        const QString preLink = QStringLiteral("Pre-link command");
        const QString undefined = QStringLiteral("E undefined reference to `nothere'");
        const QString context = QStringLiteral("T ") + QStringLiteral("Debug/main.o: in function `main':");
        const QString status1 = QStringLiteral("N Build failed, exit status 0x1");
        const QString status3 = QStringLiteral("N Build failed, exit status 0x3");
        const QString place = QStringLiteral("/src/main.c:5");
        QTest::newRow("undefined reference, raw output shown")
            << "call" << true << link << QStringList{context, undefined, status1} << place;
        QTest::newRow("undefined reference, raw output hidden")
            << "call" << false << link << QStringList{undefined, status1} << place;
        // The start-up code's call of main, in the installation's Cortex-M
        // support.
        QTest::newRow("main.c left out of the build")
            << "exclude" << true << link
            << QStringList{QStringLiteral("T Debug/startup.o: in function `reset_handler':"),
                           QStringLiteral("E undefined reference to `main'"), status1}
            << "/cortex-m/startup.s:49";
        // A function of led.c defined again at the end of main.c: located
        // at the definition the linker met second, led.c's (main.o links
        // first).
        QTest::newRow("defined twice")
            << "twice" << false << link
            << QStringList{QStringLiteral("E multiple definition of `led_toggle'"), status1} << "/src/led.c:6";
        QTest::newRow("a library not found")
            << "library" << false << link
            << QStringList{QStringLiteral("E cannot find -lnosuch"), status1} << QString();
        // A header whose name reads like the linker's ("ld.h"), included
        // from main.c: its error row keeps the header's place.
        QTest::newRow("an error in src/ld.h")
            << "ldheader" << false << QStringLiteral("Compiling 'main.c'")
            << QStringList{QStringLiteral("E 'nosuch' undeclared"), status1}
            << "/src/ld.h:2";
        // A step that failed without an error row of its own shows what
        // its tool printed, whether raw output is shown or not.
        const QStringList printed{QStringLiteral("T checking the image"), QStringLiteral("T image checksum mismatch"),
                                  status3};
        QTest::newRow("own step without a diagnostic, raw output shown")
            << "script" << true << preLink << printed << QString();
        QTest::newRow("own step without a diagnostic, raw output hidden")
            << "script" << false << preLink << printed << QString();
    }

    void failedStepShowsWhatItsToolSaid()
    {
        QFETCH(QString, change);
        QFETCH(bool, rawOutput);
        QFETCH(QString, step);
        QFETCH(QStringList, rows);
        QFETCH(QString, place);
        if (testrequire::requireProgram("arm-none-eabi-gcc", QStringLiteral("gcc-arm-none-eabi")).isEmpty())
            return;
        producttest::Product product;
        QVERIFY2(product.started, qPrintable(product.error));
        LumoraWindow *window = product.window();
        QVERIFY(showRawErrorOutput(rawOutput));
        const auto restore = qScopeGuard([] { showRawErrorOutput(true); });
        if (change == QLatin1String("call")) {
            CodeEdit *editor = window->editor();
            QVERIFY(editor && editor->path().toString().endsWith(QLatin1String("src/main.c")));
            editor->gotoLine(5, 0);
            QTest::keyClick(editor, Qt::Key_End);
            editor->insertText(QStringLiteral(" nothere();"));
            editor->gotoLine(1, 0);
        } else if (change == QLatin1String("twice")) {
            CodeEdit *editor = window->editor();
            QVERIFY(editor && editor->path().toString().endsWith(QLatin1String("src/main.c")));
            editor->gotoLine(8, 0);
            QTest::keyClick(editor, Qt::Key_End);
            editor->insertText(QStringLiteral("\nvoid led_toggle(void) {}"));
        } else if (change == QLatin1String("ldheader")) {
            const QString header = QFileInfo(product.solution).dir().filePath(QStringLiteral("src/ld.h"));
            QFile file(header);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("/* named like the linker */\nint broken(void) { return nosuch; }\n");
            file.close();
            CodeEdit *editor = window->editor();
            QVERIFY(editor && editor->path().toString().endsWith(QLatin1String("src/main.c")));
            editor->gotoLine(1, 0);
            editor->insertText(QStringLiteral("#include \"ld.h\"\n"));
        } else if (change == QLatin1String("library")) {
            QVERIFY(setProjectProperty(window, sampleProject(window, true), "linker_additional_options",
                                       QStringLiteral("-lnosuch")));
        } else if (change == QLatin1String("exclude")) {
            ProjectElement *mainSource = nullptr;
            for (ProjectElement *element : window->projectSystem()->elementVector()) {
                if (element->fileName().endsWith(QLatin1String("main.c"))
                    && enclosingElement(element, ProjectElement::Project) == sampleProject(window, true))
                    mainSource = element;
            }
            QVERIFY(setProjectProperty(window, mainSource, "build_exclude_from_build", QStringLiteral("Yes")));
        } else {
            const QString command = script(product, QStringLiteral("check.sh"),
                                           "echo 'checking the image' >&2\necho 'image checksum mismatch' >&2\nexit 3\n");
            QVERIFY(setProjectProperty(window, sampleProject(window, true),
                                       "linker_pre_build_command", command));
        }
        QVERIFY(buildWith(window, "BuildBuildProject"));
        QCOMPARE(window->builds()->lastBuildResult(), int(StudioBuildCommands::Failed));

        const BuildLogEntry *card = cardOf(QStringLiteral("Objects/Debug/Blinky.elf"));
        QVERIFY2(card, qPrintable(buildLogText()));
        QCOMPARE(card->statusText(), QStringLiteral("Failed"));
        const BuildLogEntry *failed = stepOf(card, step);
        QVERIFY2(failed, qPrintable(buildLogText()));
        QCOMPARE(failed->statusText(), QStringLiteral("Failed"));
        QStringList shown;
        for (const auto &child : failed->children())
            shown << rowText(*child);
        QVERIFY2(shown.size() == rows.size(), qPrintable(shown.join(QLatin1Char('\n'))));
        for (qsizetype i = 0; i < rows.size(); ++i)
            QVERIFY2(shown.at(i).startsWith(rows.at(i).left(2)) && shown.at(i).contains(rows.at(i).mid(2)),
                     qPrintable(shown.join(QLatin1Char('\n'))));
        const int errorRows = int(rows.filter(QRegularExpression(QStringLiteral("^E "))).size());
        QCOMPARE(card->errorCount(), errorRows);
        // The status bar's build field tells the failure: its error count,
        // or, where no error row does, that it failed; never "Built OK".
        QCOMPARE(statusField(window, "BuildResults"),
                 errorRows ? QStringLiteral(" %1 ").arg(buildErrorCount) : QStringLiteral(" Build failed "));
        if (place.isEmpty())
            return;

        // The first error row is located where the linker named the line;
        // a double click there opens the file with the caret on it.
        const BuildLogEntry *error = nullptr;
        for (const auto &child : failed->children()) {
            if (!error && rowText(*child).startsWith(QLatin1String("E ")))
                error = child.get();
        }
        QVERIFY(error);
        const QString file = place.section(QLatin1Char(':'), 0, 0);
        const int line = place.section(QLatin1Char(':'), 1).toInt();
        QVERIFY2(error->locationUrl().endsWith(file), qPrintable(error->locationUrl()));
        QCOMPARE(error->location().line(), line);
        auto *log = window->findChild<BuildLog *>();
        QVERIFY(log);
        BuildLogItem *row = log->itemOf(error);
        QVERIFY(row);
        QTreeWidget *list = log->listViewWidget();
        list->scrollToItem(row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
        const QString caret = QStringLiteral("Ln %1 ").arg(line);
        QVERIFY2(QTest::qWaitFor([&] { return statusField(window, "CaretPosition").startsWith(caret); }, 10000),
                 qPrintable(statusField(window, "CaretPosition")));
        auto *shownEditor = qobject_cast<CodeEdit *>(window->activeGroupWidget(true));
        QVERIFY(shownEditor);
        QVERIFY2(shownEditor->path().toString().endsWith(file), qPrintable(shownEditor->path().toString()));
    }

    // The solution built on four threads: the Debug project's own step
    // fails once the Release project's own step has begun, which the
    // failure stops.
    void stoppedSiblingStepShowsTheStoppedMark()
    {
        if (testrequire::requireProgram("arm-none-eabi-gcc", QStringLiteral("gcc-arm-none-eabi")).isEmpty())
            return;
        producttest::Product product;
        QVERIFY2(product.started, qPrintable(product.error));
        LumoraWindow *window = product.window();
        EnvironmentPropertyValue *threads = environmentSetting(QStringLiteral("Environment/Build/Building Threads"));
        QVERIFY(threads);
        const QString threadsBefore = threads->propertyValue();
        const auto restore = qScopeGuard([&] { threads->setPropertyValue(threadsBefore); });
        threads->setPropertyValue(QStringLiteral("4"));
        const QString started = QFileInfo(product.solution).dir().filePath(QStringLiteral("release.started"));
        const QString failing = script(product, QStringLiteral("fail.sh"),
                                       QByteArrayLiteral("n=0\nwhile [ ! -e '") + started.toUtf8()
                                           + "' ] && [ $n -lt 1200 ]; do sleep 0.1; n=$((n+1)); done\n"
                                             "echo 'signing failed' >&2\nexit 3\n");
        const QString waiting = script(product, QStringLiteral("wait.sh"),
                                       QByteArrayLiteral("touch '") + started.toUtf8() + "'\nsleep 120\n");
        QVERIFY(setProjectProperty(window, sampleProject(window, true), "linker_pre_build_command",
                                   failing));
        QVERIFY(setProjectProperty(window, sampleProject(window, false),
                                   "linker_pre_build_command", waiting));
        QVERIFY(buildWith(window, "BuildBuildSolution"));

        const BuildLogEntry *debug = cardOf(QStringLiteral("Objects/Debug/Blinky.elf"));
        const BuildLogEntry *release = cardOf(QStringLiteral("Objects/Release/Blinky.elf"));
        QVERIFY2(debug && release, qPrintable(buildLogText()));
        QCOMPARE(debug->statusText(), QStringLiteral("Failed"));
        QCOMPARE(release->statusText(), QStringLiteral("Terminated"));
        // The failure printed no diagnostic: the build field says it failed.
        QCOMPARE(statusField(window, "BuildResults"), QStringLiteral(" Build failed "));
        const BuildLogEntry *stopped = stepOf(release, QStringLiteral("Pre-link command"));
        QVERIFY2(stopped, qPrintable(buildLogText()));
        QCOMPARE(stopped->statusText(), QStringLiteral("Terminated"));
        QCOMPARE(stopped->icon(), BuildLogIcon::Stopped);
        auto *log = window->findChild<BuildLog *>();
        QVERIFY(log && log->itemOf(stopped) && log->itemOf(release));
        QCOMPARE(log->itemOf(stopped)->iconPixmap().cacheKey(), stoppedStepPixmap()->cacheKey());
        QCOMPARE(log->itemOf(release)->cardIcon().cacheKey(), clipboardCrossPixmap()->cacheKey());
        // The steps that ended well keep the mark of success.
        const BuildLogEntry *compiled = stepOf(release, QStringLiteral("Compiling 'main.c'"));
        QVERIFY2(compiled && compiled->statusText() == QLatin1String("Completed"), qPrintable(buildLogText()));
        QCOMPARE(compiled->icon(), BuildLogIcon::GreenDot);
    }
};

TESSARY_GUI_TEST_MAIN(TestBuildDiagnostics)
#include "tst_builddiagnostics.moc"
