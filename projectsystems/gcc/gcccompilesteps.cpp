// The compile step of C, C++ and assembly files through the GCC or Clang
// driver, its optional disassembly listing, and the module mapping of C++
// module compiles.

#include "projectsystems/gcc/gccprojectsystem.h"

#include "project/buildflag.h"
#include "project/builder.h"
#include "project/projectelement.h"
#include "support/atomicfile.h"
#include "support/path.h"

#include <QFileInfo>

namespace {

// Assembles the driver command for one source file and hands it to a Builder, which may run it or,
// as for the compilation database, write it out. toolBuildSteps() passes links and archives on to
// their own functions; for compiled kinds it fills a single argument list from front to back, with
// the source and output at the end. C++ module names come from m_moduleNames and from a walk over
// imports that uses the shared member m_visited, so two mappings must not be collected at the same
// time. The project's precompiled header may come from the remembered project answers.
const QString yesValue = QStringLiteral("Yes");

// The set bit marks a step that is recorded and not run, as in the flags the compilation database
// passes. Callers then ask for no directories to be made.
bool recordsOnly(int flags)
{
    return flags & BuildFlag::CreateBuildDirectories;
}

} // namespace

QString withObjectSuffixReplaced(const QString &path, const QString &suffix)
{
    // The 2 is the length of ".o". With ".gcm", "build/math.o" becomes "build/math.gcm", while
    // "math.obj" becomes "math.obj.gcm".
    if (path.endsWith(QLatin1String(".o")))
        return path.left(path.size() - 2) + suffix;
    return path + suffix;
}

// False means that the kind is not handled or that the driver arguments failed; no compile step
// has been begun then. True does not tell whether the compiler succeeded, as the results of the
// commands are not looked at. The arguments use outputFile, while the builder and the listing get
// resolvedOutputFile.
bool GCCProjectSystem::toolBuildSteps(ProjectElement *element, const QString &configuration, OutputKind kind,
                                      const QString &outputFile, const QString &resolvedOutputFile,
                                      const QStringList &inputFiles, Builder *builder, int flags, bool, bool)
{
    if (kind == OutputKind::LinkExecutable) {
        linkSteps(element, configuration, outputFile, resolvedOutputFile, inputFiles, builder, flags);
        return true;
    }
    if (kind == OutputKind::ArchiveLibrary) {
        archiveSteps(element, configuration, outputFile, resolvedOutputFile, inputFiles, builder);
        return true;
    }
    if (!isCompiledKind(kind))
        return false;
    const QString directory = elementDirectory(element);
    const QString &objectFile = outputFile;
    // Only the first input is compiled; an empty list gives an empty source, not an out-of-range
    // access.
    const QString source = inputFiles.value(0);
    const auto value = [&](GccOption id) { return optionValue(element, id, configuration); };

    QStringList arguments;
    arguments.append(expandBuildMacros(
        element, kind == OutputKind::CompileCpp ? QStringLiteral("$(GPLUSPLUS)") : QStringLiteral("$(GCC)"),
        configuration));
    clangDriverArguments(element, configuration, arguments);
    // The language is stated outright, so the file's suffix does not decide it. Assembly is
    // preprocessed even if the suffix is a lower-case ".s".
    arguments.append(kind == OutputKind::CompileCpp ? QStringLiteral("-xc++")
                     : kind == OutputKind::Assemble ? QStringLiteral("-xassembler-with-cpp")
                                                    : QStringLiteral("-xc"));
    arguments.append(QStringLiteral("-c"));
    // Zero stops GCC from wrapping messages, so each diagnostic stays on one line.
    if (value(GccOption::SetMessageLengthToZero) == yesValue)
        arguments.append(QStringLiteral("-fmessage-length=0"));
    if (!driverArguments(element, configuration, kind, objectFile, arguments, builder))
        return false;
    preprocessorOptionArguments(element, configuration, kind, objectFile, arguments, recordsOnly(flags));
    compileOptionArguments(element, configuration, arguments, builder, kind);
    // The mapping reaches the compiler either as one mapper file or as one -fmodule-file=name=file
    // argument per module.
    if (kind == OutputKind::CompileCpp && value(GccOption::EnableModules) == yesValue) {
        if (usesModuleMapper(element, configuration)) {
            // Keeps compiled module interfaces out of the generated dependency file.
            arguments.append(QStringLiteral("-Mno-modules"));
            const QString mapper = writeModuleMapFile(element, configuration, objectFile, false);
            // If the map file could not be written, the option is left out and the compile still
            // goes ahead.
            if (!mapper.isEmpty())
                arguments.append(QStringLiteral("-fmodule-mapper=") + mapper);
        } else {
            ModuleMapping mapping;
            moduleMappings(element, configuration, objectFile, mapping);
            for (auto it = mapping.cbegin(); it != mapping.cend(); ++it)
                arguments.append(QStringLiteral("-fmodule-file=") + it.key() + QLatin1Char('=') + it.value());
        }
    }
    if (standardValue(element, "build_debug_information", configuration) == yesValue) {
        if (isHostProjectSystem())
            arguments.append(QStringLiteral("-g"));
        else
            debugInformationArguments(element, configuration, arguments);
    }
    shortTypeArguments(element, configuration, arguments);
    optimizationArguments(element, configuration, arguments, value(GccOption::HasOzOptimizationLevel) == yesValue);
    bool compilesOwnHeader = false;
    if (kind != OutputKind::Assemble) {
        QString headerName;
        ProjectElement *header = precompiledHeaderOf(element, configuration, headerName);
        // The header itself is being compiled. The second -x overrides the one given earlier, and
        // -o is left out below, so that GCC picks its default name for a precompiled header, the
        // header's name with ".gch" appended.
        if (header == element) {
            compilesOwnHeader = true;
            arguments << QStringLiteral("-x")
                      << (kind == OutputKind::CompileCpp ? QStringLiteral("c++-header") : QStringLiteral("c-header"));
        } else if (header) {
            // Includes the header ahead of the source's own text; -Winvalid-pch reports a
            // precompiled form that was found but cannot be used.
            arguments << QStringLiteral("-include") << headerName << QStringLiteral("-Winvalid-pch");
        }
    }
    // -E wins over the -c given earlier, so the output file receives preprocessed text.
    if (projectType(element, configuration) == QLatin1String("Preprocess"))
        arguments.append(QStringLiteral("-E"));
    // The source must follow the -x options, which affect only the inputs after them.
    arguments.append(source);
    if (!compilesOwnHeader)
        arguments << QStringLiteral("-o") << objectFile;

    builder->beginStep(element, QStringLiteral("Compiling '") + elementName(element) + QLatin1Char('\''),
                       configuration, 0);
    builder->runCommand(directory, arguments, resolvedOutputFile);

    if (standardValue(element, "asm_generate_listing_file", configuration) == yesValue) {
        // The listing is the standard output of the disassembler, sent to
        // its file by the runner rather than by an argument.
        OutputRedirection listing;
        listing.standardOutput = intermediateFilePath(element, configuration, resolvedOutputFile,
                                                      QStringLiteral(".lst"), recordsOnly(flags) ? 0 : 1);
        // The list can be reused because the compile command has already been handed over. The
        // listing belongs to the same step, so endStep() comes after it.
        arguments = QStringList{expandBuildMacros(element, QStringLiteral("$(OBJDUMP)"), configuration), objectFile,
                                QStringLiteral("-d"), QStringLiteral("-S")};
        builder->runCommand(directory, arguments, QString(), listing);
    }
    builder->endStep(element, configuration);
    return true;
}

void GCCProjectSystem::clangDriverArguments(ProjectElement *element, const QString &configuration,
                                            QStringList &arguments)
{
    if (!useClangNotGcc(element, configuration))
        return;
    const std::pair<GccOption, const char *> rows[] = {
        {GccOption::Target, "--target="},
        {GccOption::ClangMultiLibConfig, "--multi-lib-config="},
        {GccOption::ClangGccToolchain, "--gcc-toolchain="},
    };
    for (const auto &[id, prefix] : rows) {
        // An unset property must be skipped, or the driver would get a bare "--target=" without a
        // value.
        const QString resolved = resolvedPropertyValue(element, option(id), configuration);
        if (!resolved.isEmpty())
            arguments.append(QLatin1String(prefix) + resolved);
    }
}

// Returns null without a project, with the property at "No" or if no header is found; fileName is
// then left untouched.
ProjectElement *GCCProjectSystem::precompiledHeaderOf(ProjectElement *element, const QString &configuration,
                                                      QString &fileName)
{
    ProjectElement *project = enclosingProject(element);
    if (!project || optionValue(project, GccOption::EnablePrecompiledHeader, configuration) == QLatin1String("No"))
        return nullptr;
    ProjectElement *header = nullptr;
    if (ProjectAnswers *remembered = rememberedProjectAnswers(configuration)) {
        auto &headers = remembered->precompiledHeaders;
        const auto cached = headers.constFind(project);
        // A null answer is remembered too, so a project without such a header is searched only
        // once. The cached value is copied out before insert(), which may invalidate the iterator.
        header = cached != headers.cend() ? cached.value() : findPrecompiledHeader(project, configuration);
        headers.insert(project, header);
    } else {
        header = findPrecompiledHeader(project, configuration);
    }
    if (header)
        fileName = header->fileName();
    return header;
}

void GCCProjectSystem::moduleMappings(ProjectElement *element, const QString &configuration,
                                      const QString &objectFile, ModuleMapping &mapping)
{
    const auto provided = m_moduleNames.constFind(element);
    if (provided != m_moduleNames.cend())
        mapping.insert(provided.value(), objectFile);
    // Marks from an earlier file would make the walk skip elements this file needs.
    m_visited.clear();
    collectModuleImports(element, configuration, mapping);
    const QString additional = resolvedPropertyValue(element, option(GccOption::AdditionalModules), configuration);
    // An empty item would map a module without a name.
    for (const QString &item : additional.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the first '=' splits, so a path may contain more of them. "math=lib/math.o" maps
        // math to lib/math.o, and a bare "math" maps to itself.
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? item : item.left(equals);
        // Names already mapped by the element or its imports win, and of two equal additional
        // names the first one stays.
        if (!mapping.contains(name))
            mapping.insert(name, equals < 0 ? item : item.mid(equals + 1));
    }
}

QString GCCProjectSystem::writeModuleMapFile(ProjectElement *element, const QString &configuration,
                                             const QString &objectFile, bool fullPath)
{
    const QString directory = elementDirectory(element);
    // A relative object file is meant relative to the element's directory, where the compiler
    // runs, not to this process's working directory.
    const QString objectPath = QFileInfo(objectFile).isAbsolute() || directory.isEmpty()
                                   ? objectFile
                                   : directory + QLatin1Char('/') + objectFile;
    const QString path = intermediateFilePath(element, configuration, objectPath, QStringLiteral(".modmap"), 1);
    ModuleMapping mapping;
    moduleMappings(element, configuration, objectFile, mapping);
    // The $root line makes the names below relative to the compiler's working directory. A module
    // math built as build/math.o gives the line "math build/math.gcm".
    QByteArray text("$root .\n");
    for (auto it = mapping.cbegin(); it != mapping.cend(); ++it)
        text += (it.key() + QLatin1Char(' ') + withObjectSuffixReplaced(it.value(), QStringLiteral(".gcm"))
                 + QLatin1Char('\n'))
                    .toUtf8();
    // A file cut short would send the compiler looking for wrong modules:
    // only a completely written file is answered.
    AtomicFile file(path);
    if (!file.open() || !file.write(text) || !file.commit())
        return QString();
    return fullPath ? path : relativeOrAbsolutePath(directory, path);
}
