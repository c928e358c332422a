// The IDE program. When the IDE already runs for this user, each file
// named on the command line is handed to it (as an absolute path) and the
// program ends with 0. Otherwise it starts as the workspace converter does
// (system macros, installation directory, start-up configuration, the ARM
// product's environment settings, the studio macros), builds the product's
// main window, loads the solution named on the command line (the first
// argument) and opens its first C source file; the further files are
// opened as files the system asks the application to open. The menus, tool
// bars, ribbon and command texts come from the installation's GUI
// definition (studiodefinition.h).
//
//   studio [--screenshot FILE] [--command NAME [--answers A,B...]] SOLUTION.kwp [FILE...]
//   studio FILE...                 (while the IDE runs)
//
// With --screenshot the window is written to FILE as a PNG once it has been
// shown and painted, and the program ends: 0 on success, 1 when the
// solution did not load or no editor opened.
//
// --command runs the named command once the window is shown, its message
// boxes answered in order by --answers (yes, no, ok). When a command asked
// for a restart (restoring defaults, options that need one), the program
// starts itself again (/proc/self/exe) with the same arguments, less these
// two one-off options, once the window and the application are gone.

#include "converter/converteroptions.h"
#include "converter/startup.h"
#include "debugger/host/tools/crashhandler.h"
#include "editor/companions/binaryedit.h"
#include "editor/core/codeedit.h"
#include "mainwindow/studiowindow/studiotoolsmenu.h"
#include "mainwindow/framework/guibuilder/guibuilder.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/studiowindow/studioapplication.h"
#include "mainwindow/studiowindow/studiodefinition.h"
#include "mainwindow/studiowindow/laterobjects.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "mainwindow/framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiomaintenance.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "support/hexception.h"
#include "support/installation.h"

#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QPixmap>
#include <QStringList>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// The main window ("open as binary", the memory export) and the session
// loader make binary editors through this factory.
void registerBinaryEditFactory()
{
    LaterObjects::instance().registerFactory(QStringLiteral("BinaryEdit"), [](QObject *parent) -> QObject * {
        return new BinaryEdit(qobject_cast<QWidget *>(parent), nullptr, Qt::WindowFlags(), Path());
    });
}

// How long a second start waits for the running IDE to take a file.
constexpr int messageTimeoutMs = 5000;

struct Arguments
{
    // The solution first, then the further files.
    QStringList files;
    QString screenshot;
    QString command;
    QList<int> answers;
    // The arguments a restart passes on: all but the one-off options.
    QStringList restartArguments;
    bool valid = false;
};

// "yes", "no" and "ok" as message-box answers; false for another word.
bool parseAnswers(const QString &text, QList<int> &answers)
{
    for (const QString &word : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("yes"))
            answers.append(StudioDialog::Yes);
        else if (word == QLatin1String("no"))
            answers.append(StudioDialog::No);
        else if (word == QLatin1String("ok"))
            answers.append(StudioDialog::Ok);
        else
            return false;
    }
    return true;
}

Arguments parseArguments(const QStringList &arguments)
{
    Arguments parsed;
    parsed.restartArguments.append(arguments.value(0));
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--screenshot") && i + 1 < arguments.size()) {
            parsed.screenshot = arguments.at(++i);
            parsed.restartArguments << argument << parsed.screenshot;
        } else if (argument == QLatin1String("--command") && i + 1 < arguments.size()) {
            parsed.command = arguments.at(++i);
        } else if (argument == QLatin1String("--answers") && i + 1 < arguments.size()) {
            if (!parseAnswers(arguments.at(++i), parsed.answers))
                return parsed;
        } else if (!argument.startsWith(QLatin1Char('-'))) {
            parsed.files.append(argument);
            parsed.restartArguments.append(argument);
        } else {
            return parsed;
        }
    }
    parsed.valid = !parsed.files.isEmpty();
    return parsed;
}

// Hands every file to the running IDE; false when one did not arrive.
bool passToRunningInstance(StudioApplication &application, const QStringList &files)
{
    bool delivered = true;
    for (const QString &file : files)
        delivered = application.sendMessage(QDir::current().absoluteFilePath(file), messageTimeoutMs) && delivered;
    return delivered;
}

// Crashes from here on leave a dump in the user's dump folder, handed to
// the installation's reporter when there is one; dumps of earlier crashes
// past their age or the folder's size budget go first.
void startCrashReporting()
{
    pruneCrashDumps();
    const QFileInfo reporter(installDirectory().toString() + QLatin1String("/bin/crashreporter"));
    installCrashHandler(false, reporter.isFile() && reporter.isExecutable());
}

void printError(const QString &text)
{
    std::fprintf(stderr, "studio: %s\n", text.toLocal8Bit().constData());
}

// Waits until the window has been shown and painted, then writes it.
int writeScreenshot(StudioApplication &application, LumoraWindow &window, const QString &file)
{
    int status = 1;
    // A virtual display has no window manager to maximise the window: give
    // it the screen, as a user's desktop would.
    if (QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    QTimer::singleShot(500, &window, [&]() {
        QApplication::processEvents();
        if (window.grab().save(file, "PNG"))
            status = 0;
        else
            printError(QStringLiteral("%1: the picture could not be written").arg(file));
        application.quit();
    });
    application.exec();
    return status;
}

// Runs the named command once the event loop has shown the window, its
// boxes answered from the queue; an unknown command is reported.
void runCommandWhenShown(LumoraWindow &window, const QString &name, const QList<int> &answers)
{
    QTimer::singleShot(0, &window, [name, answers]() {
        auto *command = commandTable ? qobject_cast<CommandAction *>(commandTable->findCommand(name)) : nullptr;
        if (!command) {
            printError(QStringLiteral("%1: no such command").arg(name));
            return;
        }
        MessageBoxAnswerQueue::push(answers);
        command->activate();
        // Answers the command did not use are nobody else's.
        MessageBoxAnswerQueue::clear();
    });
}

// Starts the program again in this process with the arguments; answers
// only when that failed.
int restartProgram(const QStringList &arguments)
{
    std::fprintf(stderr, "studio: restarting\n");
    std::fflush(stderr);
    std::vector<QByteArray> words;
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument));
    std::vector<char *> vector;
    for (QByteArray &word : words)
        vector.push_back(word.data());
    vector.push_back(nullptr);
    execv("/proc/self/exe", vector.data());
    printError(QStringLiteral("the restart failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return 1;
}

int run(StudioApplication &application, QStringList *restartArguments)
{
    const Arguments arguments = parseArguments(QApplication::arguments());
    if (!arguments.valid) {
        printError(QStringLiteral("usage: studio [--screenshot FILE] [--command NAME [--answers A,B...]] "
                                  "SOLUTION.kwp [FILE...]"));
        return 1;
    }
    if (application.isRunning()) {
        if (passToRunningInstance(application, arguments.files))
            return 0;
        printError(QStringLiteral("the running IDE did not take the files"));
        return 1;
    }
    const QString solution = arguments.files.first();
    ConverterStartup startup;
    // The texts of commands and settings come from the GUI definition: it is
    // loaded before anything that reads them is made.
    GUIBuilder builder(startup.macroTable());
    const QString definition = studioDefinitionPath();
    if (!builder.loadDefinition(definition))
        printError(QStringLiteral("%1: the GUI definition could not be read").arg(definition));
    startup.formUserData(false, QString());
    // Without an installation's clangd, the host's serves.
    StudioLanguageClient::defineClangdMacro(*startup.macroTable());
    startCrashReporting();
    // "Open as binary" and the session's binary files make this editor.
    registerBinaryEditFactory();
    // The same template files as the converter: a converted project names
    // its template, which the load expands.
    LumoraWindow window(startup.macroTable(), ConverterOptions::defaultProjectTemplatesPath());
    window.createGUI();
    // The menu bar and tool bars from the GUI definition, after the GUI build.
    if (StudioToolsMenu *tools = StudioToolsMenu::of(&window))
        tools->buildMainMenuBar();
    window.restoreSettings();
    QString error;
    if (!window.loadSolutionFile(solution, error)) {
        printError(error);
        return 1;
    }
    if (!window.openFirstCSource()) {
        printError(QStringLiteral("%1: no C source file could be opened").arg(solution));
        return 1;
    }
    // Second starts hand their files to the window, which opens each by kind.
    QObject::connect(&application, &StudioApplication::messageReceived, window.fileOpening(),
                     &StudioFileOpening::handleMessage);
    for (const QString &file : arguments.files.mid(1)) {
        QFileOpenEvent open(QDir::current().absoluteFilePath(file));
        QCoreApplication::sendEvent(&application, &open);
    }
    if (!arguments.command.isEmpty())
        runCommandWhenShown(window, arguments.command, arguments.answers);
    const int status = arguments.screenshot.isEmpty() ? application.exec()
                                                      : writeScreenshot(application, window, arguments.screenshot);
    if (studioRestartRequested(&window))
        *restartArguments = arguments.restartArguments;
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList restartArguments;
    int status = 1;
    {
        StudioApplication application(argc, argv);
        try {
            status = run(application, &restartArguments);
        } catch (const HException &exception) {
            printError(exception.text());
        }
    }
    // The window and the application are gone (settings written, the
    // single-instance channel closed): the new process takes over.
    if (!restartArguments.isEmpty())
        return restartProgram(restartArguments);
    return status;
}
