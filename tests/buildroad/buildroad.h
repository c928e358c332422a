#pragma once

// What the end-to-end build tests share: running a tool, converting a
// workspace with the built wsconvert, loading the solution, building it
// through the build engine (StudioBuilder, StudioIdler, PlainBuildLog), and
// the readelf checks of a Cortex-M executable.

#include "project/buildflag.h"
#include "project/plainbuildlog.h"
#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/solutionfile.h"
#include "project/studiobuilder.h"
#include "project/studioidler.h"
#include "support/hexception.h"
#include "tests/gcc/realtools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace buildroad {

struct ToolRun
{
    int status = -1;
    QByteArray output;
    QByteArray error;
};

inline ToolRun runTool(const QString &program, const QStringList &arguments, const QString &directory = QString())
{
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QByteArray(), program.toUtf8() + " did not finish"};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Copies the directory tree (files and directories only).
inline bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator walk(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (walk.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

// The "-P" settings a uVision target's CPU text gives: the core, the FPU and
// the floating-point ABI, and the memory segments of IROM and IRAM.
inline QStringList cpuSettings(const QString &cpu)
{
    QStringList settings;
    const QRegularExpression core(QStringLiteral("CPUTYPE\\(\"([^\"]+)\"\\)"));
    if (const QRegularExpressionMatch match = core.match(cpu); match.hasMatch())
        settings.append(QStringLiteral("arm_core_type=") + match.captured(1));
    // FPU2: the single-precision FPv4 unit of a Cortex-M4.
    if (cpu.contains(QRegularExpression(QStringLiteral("\\bFPU2\\b"))))
        settings += {QStringLiteral("arm_fpu_type=FPv4-SP-D16"), QStringLiteral("arm_fp_abi=Hard")};
    QStringList segments;
    const QRegularExpression memory(QStringLiteral("\\b(IROM|IRAM)\\((0x[0-9A-Fa-f]+),(0x[0-9A-Fa-f]+)\\)"));
    for (const QRegularExpressionMatch &match : memory.globalMatch(cpu)) {
        const bool rom = match.captured(1) == QLatin1String("IROM");
        segments.append((rom ? QStringLiteral("FLASH RX ") : QStringLiteral("RAM RW ")) + match.captured(2)
                        + QLatin1Char(' ') + match.captured(3));
    }
    if (!segments.isEmpty())
        settings.append(QStringLiteral("linker_section_placements_segments=") + segments.join(QLatin1Char(';')));
    return settings;
}

// The CPU text of the first target of a uVision project file.
inline QString firstCpuText(const QString &projectFile)
{
    const QRegularExpression cpu(QStringLiteral("<Cpu>([^<]*)</Cpu>"));
    return cpu.match(QString::fromUtf8(readFile(projectFile))).captured(1);
}

// One memory segment: its start and size.
struct Segment
{
    quint64 start = 0;
    quint64 size = 0;
    bool contains(quint64 address) const { return address >= start && address < start + size; }
};

// The segments of a "NAME ACCESS START SIZE;..." text: the first read-only
// one and the first read-write one.
inline bool segmentsOf(const QString &text, Segment &flash, Segment &ram)
{
    bool haveFlash = false;
    bool haveRam = false;
    for (const QString &entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList fields = entry.simplified().split(QLatin1Char(' '));
        if (fields.size() != 4)
            return false;
        const Segment segment{fields.at(2).toULongLong(nullptr, 0), fields.at(3).toULongLong(nullptr, 0)};
        if (fields.at(1) == QLatin1String("RX") && !haveFlash) {
            flash = segment;
            haveFlash = true;
        } else if (fields.at(1) == QLatin1String("RW") && !haveRam) {
            ram = segment;
            haveRam = true;
        }
    }
    return haveFlash && haveRam;
}

// Loads the solution file into the project system as the IDE does,
// expanding its templated projects; an error text when it failed.
inline QString loadSolution(ProjectSystem &system, const QString &fileName)
{
    try {
        system.expandTemplatedProjects(fileName, nullptr, nullptr, nullptr, false);
    } catch (const HException &error) {
        return QStringLiteral("cannot load ") + fileName + QStringLiteral(": ") + error.text();
    }
    return system.solution() ? QString() : QStringLiteral("no solution loaded from ") + fileName;
}

// The project of the solution with the name (the first of that name).
inline ProjectElement *projectNamed(ProjectSystem &system, const QString &name)
{
    for (ProjectElement *element = system.solution()->firstChildElement(); element;
         element = element->nextSiblingElement()) {
        if (element->isKind(ProjectElement::Project) && element->displayName() == name)
            return element;
    }
    return nullptr;
}

inline QList<ProjectElement *> projectsOf(ProjectSystem &system)
{
    QList<ProjectElement *> projects;
    for (ProjectElement *element = system.solution()->firstChildElement(); element;
         element = element->nextSiblingElement()) {
        if (element->isKind(ProjectElement::Project))
            projects.append(element);
    }
    return projects;
}

// What one build ran, and its failure text (empty when it succeeded).
struct BuildRun
{
    QString failure;
    QList<QStringList> commands;
    QStringList lines; // the log's lines
};

// Builds the element in the configuration through the build engine, with
// the flags (0: what is out of date; BuildFlag::Rebuild: everything).
inline BuildRun buildElement(ProjectSystem &system, ProjectElement *element, const QString &configuration, int flags)
{
    PlainBuildLog log;
    system.resetBuildState();
    StudioIdler idler(&system, &log, false);
    StudioBuilder builder(1, &system, &log, &idler, 0);
    Builder *slots[] = {&builder};
    system.build(element, configuration, 1, slots, &idler, flags, true, false);
    BuildRun run;
    run.lines = log.lines();
    for (const PlainBuildLog::Command &command : log.commands())
        run.commands.append(command.arguments);
    if (system.isBuildFailed()) {
        QStringList text = log.lines();
        for (const QStringList &command : std::as_const(run.commands))
            text.append(command.join(QLatin1Char(' ')));
        run.failure = text.join(QLatin1Char('\n')) + QStringLiteral("\n(build failed)");
    }
    return run;
}

// The absolute path of the project's output in the configuration.
inline QString outputPath(ProjectSystem &system, ProjectElement *project, const QString &configuration)
{
    const QString output = system.outputFilePath(project, configuration, 0);
    return QFileInfo(output).isAbsolute() ? output : project->directory() + QLatin1Char('/') + output;
}

// True when one of the commands runs a program whose file name is `name`
// (or ends in "/name").
inline bool ranProgram(const QList<QStringList> &commands, const QString &name)
{
    return std::any_of(commands.begin(), commands.end(), [&name](const QStringList &command) {
        return !command.isEmpty() && QFileInfo(command.first()).fileName() == name;
    });
}

// The CPU, Thumb and floating-point attributes of an ARM object (lower
// case); the CPU name is left out: the compilers spell it differently.
inline QStringList armAttributes(const QString &object)
{
    QStringList attributes;
    const QString text = QString::fromUtf8(runTool(QStringLiteral("arm-none-eabi-readelf"), {"-A", object}).output);
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        for (const char *tag : {"Tag_CPU_arch:", "Tag_CPU_arch_profile", "Tag_THUMB_ISA_use", "Tag_FP_arch",
                                "Tag_ABI_VFP_args"}) {
            if (line.trimmed().startsWith(QLatin1String(tag)))
                attributes.append(line.trimmed().toLower());
        }
    }
    return attributes;
}

// Checks a Cortex-M executable with readelf -h -A -S -l: an ARM executable
// with the hard-float flag whose entry is reset_handler's address with the
// Thumb bit, the reference's attributes, ".vectors" at the start of FLASH,
// code and constants in FLASH, data and zeroed data in RAM with the data
// loaded from FLASH. Answers what is wrong, or an empty text.
inline QString checkCortexExecutable(const QString &elf, const Segment &flash, const Segment &ram,
                                     const QStringList &referenceAttributes)
{
    const QString readelf = QStringLiteral("arm-none-eabi-readelf");
    const QString header = QString::fromUtf8(runTool(readelf, {"-h", elf}).output);
    if (!header.contains(QRegularExpression(QStringLiteral("Machine:\\s+ARM\\n"))))
        return QStringLiteral("not an ARM file:\n") + header;
    if (!header.contains(QRegularExpression(QStringLiteral("Type:\\s+EXEC "))))
        return QStringLiteral("not an executable:\n") + header;
    if (!header.contains(QRegularExpression(QStringLiteral("Flags:.*hard-float ABI"))))
        return QStringLiteral("no hard-float ABI flag:\n") + header;
    const QRegularExpressionMatch entry =
        QRegularExpression(QStringLiteral("Entry point address:\\s+0x([0-9a-f]+)")).match(header);
    const QString symbols = QString::fromUtf8(runTool(readelf, {"-s", "-W", elf}).output);
    const QRegularExpression resetSymbol(
        QStringLiteral(":\\s+([0-9a-f]{8})\\s+\\d+\\s+FUNC\\s+GLOBAL\\s+\\S+\\s+\\S+\\s+reset_handler\\n"));
    const QRegularExpressionMatch reset = resetSymbol.match(symbols);
    if (!entry.hasMatch() || !reset.hasMatch())
        return QStringLiteral("no entry point or no reset_handler:\n") + header + symbols;
    // The symbol of a Thumb function already carries the Thumb bit.
    if ((entry.captured(1).toULongLong(nullptr, 16) & ~1ull) != (reset.captured(1).toULongLong(nullptr, 16) & ~1ull)
        || !(entry.captured(1).toULongLong(nullptr, 16) & 1))
        return QStringLiteral("the entry point is not reset_handler in Thumb state:\n") + header + symbols;
    const QStringList attributes = armAttributes(elf);
    if (attributes != referenceAttributes)
        return QStringLiteral("attributes differ from the reference:\n") + attributes.join(QLatin1Char('\n'))
               + QStringLiteral("\nreference:\n") + referenceAttributes.join(QLatin1Char('\n'));

    const QString sectionText = QString::fromUtf8(runTool(readelf, {"-S", "-W", elf}).output);
    const QRegularExpression row(
        QStringLiteral("\\]\\s+(\\S+)\\s+\\S+\\s+([0-9a-f]{8})\\s+[0-9a-f]+\\s+([0-9a-f]+)\\s"));
    QHash<QString, quint64> addresses;
    for (const QString &line : sectionText.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = row.match(line);
        if (match.hasMatch())
            addresses.insert(match.captured(1), match.captured(2).toULongLong(nullptr, 16));
    }
    if (addresses.value(QStringLiteral(".vectors"), ~0ull) != flash.start)
        return QStringLiteral(".vectors is not at the start of FLASH:\n") + sectionText;
    for (const char *name : {".text", ".rodata"}) {
        if (!addresses.contains(QLatin1String(name)) || !flash.contains(addresses.value(QLatin1String(name))))
            return QLatin1String(name) + QStringLiteral(" is not in FLASH:\n") + sectionText;
    }
    for (const char *name : {".data", ".bss"}) {
        if (!addresses.contains(QLatin1String(name)) || !ram.contains(addresses.value(QLatin1String(name))))
            return QLatin1String(name) + QStringLiteral(" is not in RAM:\n") + sectionText;
    }
    // The load segment of ".data": its address in RAM, loaded from FLASH.
    const QString programHeaders = QString::fromUtf8(runTool(readelf, {"-l", "-W", elf}).output);
    const QRegularExpression load(QStringLiteral("LOAD\\s+0x[0-9a-f]+\\s+0x([0-9a-f]+)\\s+0x([0-9a-f]+)\\s"));
    bool dataLoaded = false;
    for (const QRegularExpressionMatch &match : load.globalMatch(programHeaders)) {
        if (match.captured(1).toULongLong(nullptr, 16) == addresses.value(QStringLiteral(".data"))
            && flash.contains(match.captured(2).toULongLong(nullptr, 16)))
            dataLoaded = true;
    }
    if (!dataLoaded)
        return QStringLiteral(".data is not loaded from FLASH:\n") + programHeaders;
    return QString();
}

} // namespace buildroad
