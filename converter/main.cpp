// wsconvert: converts uVision, Eclipse and IAR workspaces into solution files.
// Runs without a display and links no GUI library. Every error ends the run
// with "error: <message>" on standard error and exit status 1.

#include "converter/commandline.h"
#include "converter/conversion.h"
#include "converter/converteroptions.h"
#include "converter/importcontext.h"
#include "converter/myprojectsystem.h"
#include "converter/startup.h"
#include "converter/templatecheck.h"
#include "converter/workspaceutilities.h"
#include "project/solutionfile.h"
#include "support/atomicfile.h"
#include "support/hexception.h"
#include "support/largeheappages.h"
#include "support/signalcleanup.h"
#include "support/standarddescriptors.h"

#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

void printText(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
}

void printError(const QString &message)
{
    printText(QStringLiteral("error: ") + message + QLatin1Char('\n'));
}

void printWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        printText(QStringLiteral("warning: ") + warning + QLatin1Char('\n'));
}

// An argument that is no valid UTF-8 would be read as another name (one
// that does not exist): it is refused, naming its bytes.
QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        const QString argument = QFile::decodeName(bytes);
        if (QFile::encodeName(argument) != bytes)
            throw HException(undecodableNameMessage(bytes));
        arguments.append(argument);
    }
    return arguments;
}

// The objects made here live until the process ends through exit, which
// leaves them alone: nothing is saved on the way out. No application object
// is made: the converter needs no event loop, and one would take options
// meant for Qt out of the command line and switch the C library to the
// user's locale.
[[noreturn]] void run(int argc, char **argv)
{
    ConverterStartup startup;
    ConverterOptions options;
    const CommandLine commandLine = parseCommandLine(argumentList(argc, argv), options);
    switch (commandLine.action) {
    case CommandLine::Usage:
        printText(usageText());
        std::exit(1);
    case CommandLine::UnknownCommand:
        printText(QStringLiteral("unknown command '%1'\n\n").arg(commandLine.commandWord));
        printText(usageText());
        std::exit(1);
    case CommandLine::Help:
        printText(usageText());
        std::exit(0);
    case CommandLine::MissingInput:
        printText(QStringLiteral("error: no input given\n\n"));
        printText(usageText());
        std::exit(1);
    case CommandLine::Convert:
        break;
    }
    printWarnings(commandLine.warnings);
    startup.formUserData(commandLine.hasRootUserDirectory, commandLine.rootUserDirectory);
    // The template files are found through the package macros formed above.
    if (commandLine.makesProjects())
        printWarnings(templateWarnings(options, *startup.macroTable()));
    MyProjectSystem projectSystem(startup.macroTable(), options.projectTemplatesPath);
    // A setting the solution would not hold is said, not dropped unseen
    // (iar2kwp says -P has no effect at all).
    if (commandLine.makesProjects())
        printWarnings(unknownExtraPropertyWarnings(&projectSystem, options.extraProperties));
    ImportContext context = ImportContext::inWorkingDirectory();
    convertInputs(commandLine, options, context, &projectSystem);
    // The progress lines are part of the result: a run whose output was lost
    // (a full disk, say) has not succeeded.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw HException("cannot write standard output");
    std::exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    if (!openStandardDescriptors())
        return 1;
    preferLargeHeapPages();
    // A solution written here is made again by running the conversion again,
    // and the workspace it comes from is only read: its files are replaced
    // atomically but without waiting for the disk, which took most of the
    // wall time of converting a small workspace.
    AtomicFile::setSyncToDiskByDefault(false);
    // A run stopped by the user or its terminal leaves no temporary file
    // beside the solution it was writing.
    removeFilesOnSignals({SIGINT, SIGTERM, SIGHUP});
    // A reader that went away (`wsconvert ... | head -1`) is a failed write
    // of standard output like any other: the run ends with its message and
    // the solution being written is discarded, instead of the process dying
    // silently between the temporary file and its rename.
    std::signal(SIGPIPE, SIG_IGN);
    // A solution past the file-size limit (ulimit -f) is a failed write too:
    // the write answers EFBIG and the temporary file goes, where the signal
    // would end the run silently and leave it.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        run(argc, argv);
    } catch (const HException &exception) {
        // Also every SolutionLoadError, whose message is the same text.
        printError(exception.text());
    } catch (...) {
        printText(QStringLiteral("error: caught an unknown exception\n"));
    }
    return 1;
}
