// One read of one file by one of the IDE's readers, as the IDE makes it,
// in a process of its own whose address space is held to 1 GB: a reader
// that blocks on a pipe hangs only this process, one that reads a device
// to its end fails its allocation here. tst_hostilereaders runs it:
//     readerhelper <reader> <path>
// It answers on standard output with the milliseconds the read took, on
// a line of their own, then whether the reader took the file ("read" or
// "refused"), then the reader's message, and ends with status 0.

#include "editor/companions/model/binaryeditload.h"
#include "editor/document/codedocument.h"
#include "editor/document/codeeditlinereader.h"
#include "framework/startup/sessionfile.h"
#include "help/help/helpindexreader.h"
#include "objectfile/elffile.h"
#include "project/memorymap.h"
#include "project/propertyvaluegroup.h"
#include "project/solutionfile.h"
#include "project/uptodatecheck.h"
#include "projectsystems/standard/dependencylog.h"
#include "projectsystems/standard/standardprojectsystem.h"
#include "projectsystems/standard/steplog.h"
#include "settings/macros/macrotable.h"
#include "settings/macros/xmlpp.h"
#include "settings/macros/xmlpp2.h"
#include "stapl/staplrunner.h"
#include "support/diagnosticlog.h"
#include "support/filebinaryedit.h"
#include "support/hexception.h"
#include "support/path.h"
#include "svd/svdfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>

#include <sys/resource.h>

namespace {

struct Outcome
{
    bool read = false;
    QString message;
};

// An XML include of the file, as a solution holds one: the diagnostics the
// preprocessor gives are the message.
class IncludingDocument : public XMLPP2
{
public:
    using XMLPP2::XMLPP2;
    QString diagnostics;

protected:
    void warning(const QString &text) override { diagnostics += text + QLatin1Char('\n'); }
};

Outcome readXmlInclude(const QString &path)
{
    MacroTable macros;
    IncludingDocument document(macros);
    const QByteArray text = "<solution><include filename=\"" + QFile::encodeName(path) + "\"/></solution>";
    const bool loaded = document.loadPreprocessedText(text, QString(), false);
    return {loaded && document.diagnostics.isEmpty(), document.diagnostics.trimmed()};
}

// What the diagnostic log takes while `read` runs, with the kinds of line
// `mask` adds: the message of a reader that tells only the log.
QString loggedWhile(int mask, const std::function<void()> &read)
{
    QTemporaryDir directory;
    const QString log = directory.filePath(QStringLiteral("log.txt"));
    setLogFile(QFile::encodeName(log).constData());
    const int saved = logMask;
    logMask |= mask;
    read();
    logMask = saved;
    resetLog();
    QFile written(log);
    return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()).trimmed() : QString();
}

// A text include of the file, as the IDE's pages hold one: the
// preprocessor's error log is the message.
Outcome readTextInclude(const QString &path)
{
    const QString logged = loggedWhile(LogErrors, [&path] {
        MacroTable macros;
        XmlPP preprocessor(macros);
        QString error;
        const QString text = QStringLiteral("<page><include type=\"text\" filename=\"%1\"/></page>").arg(path);
        preprocessor.process(text, false, &error, nullptr, nullptr, QString());
    });
    return {logged.isEmpty(), logged};
}

// A help index, as the help system reads an installed package's: the log
// line is the message.
Outcome readHelpIndex(const QString &path)
{
    bool read = false;
    const QString logged = loggedWhile(LogWarnings, [&] { HelpIndexReader::readFile(path, &read); });
    return {read, logged};
}

Outcome readSession(const QString &path)
{
    QString error;
    const bool read = readSessionFile(SessionObjects(), path, &error);
    return {read, error};
}

Outcome readSolution(const QString &path)
{
    MacroTable macros;
    StandardProjectSystem system(&macros, QString(), QStringList(), false, QString());
    try {
        system.readSolutionFile(QString(), path, nullptr, nullptr, QString());
    } catch (const SolutionLoadError &error) {
        return {false, error.reason()};
    }
    return {true, QString()};
}

Outcome readPropertyGroups(const QString &path)
{
    MacroTable macros;
    StandardProjectSystem system(&macros, QString(), QStringList(), false, QString());
    PropertyValueGroupFile groups(&system, path);
    const bool read = groups.load(false);
    return {read, groups.errorText()};
}

Outcome readMemoryMap(const QString &path)
{
    MacroTable macros;
    MemoryMap map(macros);
    const bool read = map.load(path, QString(), true);
    return {read, map.errorText()};
}

Outcome readSvd(const QString &path)
{
    MacroTable macros;
    SVDFile device(macros);
    const bool read = device.loadFile(path, 0);
    return {read, device.errorText()};
}

Outcome readElf(const QString &path)
{
    ElfFile elf;
    try {
        elf.load(path);
    } catch (const HException &error) {
        return {false, error.text()};
    }
    return {true, QString()};
}

Outcome readStapl(const QString &path)
{
    QString text;
    QString reason;
    const bool read = readSTAPLScriptFile(path, &text, &reason);
    return {read, path + QStringLiteral(": ") + reason};
}

Outcome readInEditor(const QString &path)
{
    CodeDocument document(nullptr);
    codeedittext::ReadLines lines;
    const CodeDocument::ReadOutcome outcome = document.readFile(Path(path), lines, {});
    return {outcome.status == CodeDocument::ReadOutcome::Read, outcome.error};
}

Outcome readInBinaryEditor(const QString &path)
{
    std::unique_ptr<FileBinaryEdit> document;
    QString message;
    const BinaryLoadResult result = loadBinaryDocument(Path(path), document, message);
    return {result == BinaryLoadResult::Loaded, message};
}

// The kind check of a file whose suffix names no kind: it answers only
// whether the file is an ELF file.
Outcome checkKind(const QString &path)
{
    return {ElfFile::isElfFile(path, nullptr), QString()};
}

Outcome readStepLog(const QString &path)
{
    StepLog log(path);
    const bool read = log.load();
    return {read, log.takeProblem()};
}

// The journal beside a step log is its name with ".running" added.
Outcome readStepJournal(const QString &path)
{
    StepLog log(path.chopped(int(sizeof ".running") - 1));
    const bool read = log.load();
    return {read, log.takeProblem()};
}

Outcome readDependencyLog(const QString &path)
{
    DependencyLog log(path);
    const bool read = log.load();
    return {read, log.takeProblem()};
}

// A compiler's dependency file, read as the up-to-date check reads it.
Outcome readDependencyFile(const QString &path)
{
    QByteArray bytes;
    QString refusal;
    const bool read = readCheckedFile(path, bytes, &refusal);
    return {read, path + QStringLiteral(": ") + refusal};
}

const std::map<QString, std::function<Outcome(const QString &)>> &readers()
{
    static const std::map<QString, std::function<Outcome(const QString &)>> table{
        {QStringLiteral("session"), readSession},
        {QStringLiteral("solution"), readSolution},
        {QStringLiteral("xml include"), readXmlInclude},
        {QStringLiteral("text include"), readTextInclude},
        {QStringLiteral("property groups"), readPropertyGroups},
        {QStringLiteral("memory map"), readMemoryMap},
        {QStringLiteral("svd"), readSvd},
        {QStringLiteral("elf"), readElf},
        {QStringLiteral("stapl"), readStapl},
        {QStringLiteral("editor"), readInEditor},
        {QStringLiteral("binary editor"), readInBinaryEditor},
        {QStringLiteral("kind check"), checkKind},
        {QStringLiteral("step log"), readStepLog},
        {QStringLiteral("step log journal"), readStepJournal},
        {QStringLiteral("dependency log"), readDependencyLog},
        {QStringLiteral("dependency file"), readDependencyFile},
        {QStringLiteral("help index"), readHelpIndex},
    };
    return table;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const auto reader = arguments.size() == 3 ? readers().find(arguments.at(1)) : readers().end();
    if (reader == readers().end()) {
        std::fprintf(stderr, "usage: readerhelper <reader> <path>\n");
        return 2;
    }
    // Held below what a device read to its end would take; the program
    // itself, set up, lies well under it.
    const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome = reader->second(arguments.at(2));
    const qint64 milliseconds = clock.elapsed();
    std::printf("%lld\n%s\n%s\n", static_cast<long long>(milliseconds), outcome.read ? "read" : "refused",
                outcome.message.toUtf8().constData());
    return std::fflush(stdout) == 0 ? 0 : 2;
}
