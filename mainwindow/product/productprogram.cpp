// The start of the IDE programs (see productprogram.h).

#include "debugger/host/tools/crashhandler.h"
#include "mainwindow/product/productprogram.h"
#include "mainwindow/product/productstartup.h"
#include "mainwindow/product/studioinstallations.h"
#include "mainwindow/studiowindow/studioapplication.h"
#include "mainwindow/studiowindow/studiofileopening.h"
#include "mainwindow/studiowindow/studiolanguageclient.h"
#include "framework/guibuilder/actions.h"
#include "mainwindow/studiowindow/studioglobals.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "mainwindow/studiowindow/studiomaintenance.h"
#include "widgets/actions/studioaction.h"
#include "widgets/dialogs/messageboxanswerqueue.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "support/hexception.h"
#include "support/installation.h"
#include "support/productidentity.h"
#include "support/standarddescriptors.h"

#include <QDir>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// The program's name in its messages.
QString programName;

// How long a second start waits for the running IDE to take a file.
constexpr int messageTimeoutMs = 5000;
// How long the language server's start waits for the window's first paint.
constexpr int firstPaintLimitMs = 3000;

struct Arguments
{
    // The solution first, then the further files.
    QStringList files;
    QString screenshot;
    QString command;
    QList<int> answers;
    // "-disable-launcher": another installation's launcher chose this one,
    // so solutions open here without asking again.
    bool launcherDisabled = false;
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
        } else if (argument == QLatin1String("-disable-launcher")) {
            parsed.launcherDisabled = true;
            parsed.restartArguments.append(argument);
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
    std::fprintf(stderr, "%s: %s\n", programName.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

// A GUI definition that could not be read leaves the window without its
// menus, tool bars and status bar: the reason (the file, the line) goes to
// standard error and, before the window shows, into a box for the user who
// started the IDE from the desktop. A start that writes a screenshot has
// nobody to answer the box.
void reportRefusedDefinition(const QString &error, bool interactive)
{
    printError(QStringLiteral("the GUI definition could not be read: %1").arg(error));
    if (!interactive)
        return;
    StudioMessageBox::message(StudioMessageBox::Critical, nullptr, QString(),
                              QStringLiteral("Cannot read the GUI definition"),
                              error + QStringLiteral("\n\nThe window opens without the menus, tool bars and status bar "
                                                     "this file defines."),
                              int(StudioDialog::Ok));
}

// A start that writes a screenshot has nobody to answer a box: every
// modal dialog (a message box, the template chooser) is answered as by
// Escape once it shows, and the start goes on to its picture.
class UnattendedDialogs : public QObject
{
public:
    explicit UnattendedDialogs(QApplication &application) { application.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = event->type() == QEvent::Show ? qobject_cast<QDialog *>(watched) : nullptr;
        if (dialog && dialog->isModal()) {
            printError(QStringLiteral("--screenshot: '%1' closed unanswered").arg(dialogHeading(*dialog)));
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        return false;
    }

private:
    // What names the dialog for the user: its first text (a box's heading,
    // the chooser's question), else its title.
    static QString dialogHeading(const QDialog &dialog)
    {
        for (const QLabel *label : dialog.findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                return label->text().simplified();
        }
        return dialog.windowTitle();
    }
};

// Waits until the window has been shown and painted, then writes it.
int writeScreenshot(StudioApplication &application, StudioWindow &window, const QString &file)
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
void runCommandWhenShown(StudioWindow &window, const QString &name, const QList<int> &answers)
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
    std::fprintf(stderr, "%s: restarting\n", programName.toLocal8Bit().constData());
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

int run(StudioApplication &application, ProductVariant variant, QStringList *restartArguments)
{
    const Arguments arguments = parseArguments(QApplication::arguments());
    if (!arguments.valid) {
        printError(QStringLiteral("usage: %1 [-disable-launcher] [--screenshot FILE] [--command NAME [--answers A,B...]] "
                                  "SOLUTION.kwp [FILE...]").arg(programName));
        return 1;
    }
    if (application.isRunning()) {
        if (passToRunningInstance(application, arguments.files))
            return 0;
        printError(QStringLiteral("the running IDE did not take the files"));
        return 1;
    }
    const QString solution = arguments.files.first();
    std::optional<UnattendedDialogs> unattended;
    if (!arguments.screenshot.isEmpty())
        unattended.emplace(application);
    ProductStartup startup(variant);
    if (!startup.definitionLoaded())
        reportRefusedDefinition(startup.definitionError(), arguments.screenshot.isEmpty());
    startCrashReporting();
    StudioWindow &window = *startup.createWindow();
    // The language server's start waits for the window's first complete
    // picture, painted once the event loop runs.
    StudioLanguageClient *languageClient = studioLanguageClient(&window);
    if (languageClient)
        languageClient->holdServers();
    // A solution that is there but did not load leaves the window up, the
    // load's report in its Output window: the user reads why and goes on
    // (opens another, or fixes this one and reloads). Only a start with
    // nothing to open ends.
    QString error;
    const SolutionOpening opening = startup.openSolution(solution, error);
    if (opening != SolutionOpening::Loaded)
        printError(error);
    if (opening == SolutionOpening::NoSuchFile)
        return 1;
    startup.finishStartup();
    // A solution the system asks to open may belong to another installed
    // version: the launcher decides where it opens.
    application.setFileOpenCheck([disabled = arguments.launcherDisabled](const QString &path) {
        return disabled || !isLauncherEnabled() || checkSolutionFile(path) == 0;
    });
    // Second starts hand their files to the window, which opens each by kind.
    QObject::connect(&application, &StudioApplication::messageReceived, window.fileOpening(),
                     &StudioFileOpening::handleMessage);
    for (const QString &file : arguments.files.mid(1)) {
        QFileOpenEvent open(QDir::current().absoluteFilePath(file));
        QCoreApplication::sendEvent(&application, &open);
    }
    if (!arguments.command.isEmpty())
        runCommandWhenShown(window, arguments.command, arguments.answers);
    if (languageClient)
        languageClient->releaseServersAfterNextPaint(firstPaintLimitMs);
    const int status = arguments.screenshot.isEmpty() ? application.exec()
                                                      : writeScreenshot(application, window, arguments.screenshot);
    if (studioRestartRequested(&window))
        *restartArguments = arguments.restartArguments;
    return status;
}

} // namespace

int runProductProgram(int argc, char **argv, ProductVariant variant, const char *name)
{
    if (!openStandardDescriptors())
        return 1;
    programName = QString::fromLatin1(name);
    // The host IDE is a product of its own: its window title, its user data
    // and its single-instance channel are not the product window's (a
    // second start of one must never hand its files to the other).
    if (variant == ProductVariant::Host)
        setIdeProductName("Lumora for Host");
    QStringList restartArguments;
    int status = 1;
    {
        StudioApplication application(argc, argv);
        try {
            status = run(application, variant, &restartArguments);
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
