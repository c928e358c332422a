// The assemble steps of assembly files: the own ("Varnel"), the GNU or
// Clang's assembler, an optional C-preprocessor pass before it, a listing
// and other names for the standard sections afterwards.

#include "projectsystems/toolchain/toolchainstepcall.h"

#include "project/builder.h"
#include "project/projectelement.h"

namespace {

// Turns one assembly file into an object file in a single builder step, or into preprocessed text
// when the project type is "Preprocess". The source goes through an optional C-preprocessor pass,
// then the assembler, and the intermediate text is removed unless it is to be kept. A listing and
// the section renaming follow, both working on the finished object, so they have to come after the
// assembler. The helpers that return a bool give false when the sequence must stop, and the step
// is then left without its endStep.
const QString assemblyYes = QStringLiteral("Yes");

} // namespace

void ZorvikGCCProjectSystem::assembleSteps(StepCall &call)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const bool preprocessOnly = projectType(element, configuration) == QLatin1String("Preprocess");
    // The project type wins over this option: a "Preprocess" project runs the preprocessor
    // whatever the value here, and returns before the assembler.
    const bool preprocessAssembly =
        toolchainValue(element, ToolchainOption::PreprocessAssemblyCode, configuration) == assemblyYes;
    // A "Preprocess" project writes to the file its settings name, made absolute against the
    // element's directory. Otherwise the text is an intermediate file ending in _PP.s, the name
    // ownIntermediateFiles looks for.
    const QString preprocessed =
        preprocessOnly ? absolutePathOf(call.resolvedStandard("build_preprocess_output_file_name"), call.directory)
                       : call.intermediate(QStringLiteral("_PP.s"));

    call.builder->beginStep(element,
                            (preprocessOnly ? QStringLiteral("Preprocessing '") : QStringLiteral("Assembling '"))
                                + call.name() + QLatin1Char('\''),
                            configuration, 0);
    if (preprocessOnly || preprocessAssembly) {
        if (!assemblePreprocessStep(call, preprocessed))
            return;
        if (preprocessOnly) {
            call.builder->endStep(element, configuration);
            return;
        }
    }
    assembleCommand(call, preprocessed, preprocessAssembly);
    if (buildEnded())
        return;
    const QString variant = toolchainValue(element, ToolchainOption::AssemblerVariant, configuration);
    // A variant that is neither the own assembler nor "gcc" is treated as Clang.
    const bool clang = variant != varnelVariant && variant != QLatin1String("gcc");
    if (preprocessAssembly && toolchainValue(element, ToolchainOption::KeepPreprocessorOutput, configuration) != assemblyYes) {
        cleanFile(call.directory, call.commandLinePath(preprocessed), false, call.builder);
        if (buildEnded())
            return;
    }
    // The own and the GNU assembler write their listing through an option in assembleCommand, so
    // only Clang needs the disassembler. It runs before the renaming and therefore shows the
    // section names as assembled.
    if (clang)
        listingStep(call);
    if (!sectionRenameSteps(call))
        return;
    call.builder->endStep(element, configuration);
}

// Runs the front end with -E on the assembly source. The own assembler has no preprocessor pass of
// its own here and shares the GCC form of the arguments. False means that Clang cannot run on this
// host or that the build has failed or was cancelled.
bool ZorvikGCCProjectSystem::assemblePreprocessStep(StepCall &call, const QString &preprocessed)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const QString variant = toolchainValue(element, ToolchainOption::AssemblerVariant, configuration);
    const bool gcc = variant == varnelVariant || variant == QLatin1String("gcc");
    const bool preprocessOnly = projectType(element, configuration) == QLatin1String("Preprocess");

    QStringList arguments;
    cc1Arguments(gcc, element, configuration, arguments, false);
    arguments.append(QStringLiteral("-E"));
    // -P leaves out the line markers. With debug information they stay, since they tie the
    // preprocessed text back to the lines of the source.
    if (call.standard("build_debug_information") != assemblyYes)
        arguments.append(QStringLiteral("-P"));
    platform(element, configuration)->appendPreprocessorTargetArgs(gcc, element, configuration, arguments);
    includeAndDefinitionArguments(gcc, element, configuration, OutputKind::Assemble, call.objectFile, arguments,
                                  call.absolutePaths, call.recordsOnly);
    if (call.standard("build_treat_warnings_as_errors") == assemblyYes)
        arguments.append(QStringLiteral("-Werror"));
    if (call.standard("build_suppress_warnings") == assemblyYes)
        arguments.append(QStringLiteral("-w"));
    if (call.standard("build_quietly") != assemblyYes)
        arguments.append(QStringLiteral("-v"));
    else if (gcc)
        arguments.append(QStringLiteral("-quiet"));
    arguments.append(call.source);
    assemblerToolPropertyOptions(gcc, element, configuration, arguments);
    // The command line gets the output name as the settings give it or in its command line form,
    // while the builder is told the full path in runCommand below.
    arguments << QStringLiteral("-o")
              << (preprocessOnly ? call.resolvedStandard("build_preprocess_output_file_name")
                                 : call.commandLinePath(preprocessed));
    if (!gcc && !call.clangRunsHere())
        return false;
    call.builder->runCommand(call.directory, arguments, preprocessed);
    return !buildEnded();
}

void ZorvikGCCProjectSystem::assembleCommand(StepCall &call, const QString &preprocessed, bool preprocessAssembly)
{
    ProjectElement *element = call.element;
    const QString &configuration = call.configuration;
    const QString variant = toolchainValue(element, ToolchainOption::AssemblerVariant, configuration);
    const bool own = variant == varnelVariant;
    // The own assembler counts as gcc for the shared argument helpers; gnu singles out the real
    // GNU assembler for options the own one is not given.
    const bool gcc = own || variant == QLatin1String("gcc");
    const bool gnu = gcc && !own;

    QStringList arguments;
    if (own) {
        arguments << expandBuildMacros(element, QStringLiteral("$(SASM)"), configuration) << QStringLiteral("--silent");
    } else {
        assemblerToolArguments(gcc, element, configuration, arguments);
        arguments += includeDirectoryArgs(element, configuration, OutputKind::Assemble, true, false);
    }
    platform(element, configuration)->appendAssemblerTargetArgs(gcc, element, configuration, arguments);
    additionalOptionArguments(gcc, element, configuration, OutputKind::Assemble, arguments, call.builder);
    if (preprocessAssembly) {
        arguments.append(call.commandLinePath(preprocessed));
    } else {
        // A dependency file is asked for only when the assembler reads the source itself. Any
        // setting but "No" turns it on, and Clang is not given the option.
        if (gcc && call.standard("build_generate_dependency_file") != QLatin1String("No"))
            arguments << QStringLiteral("--MD")
                      << dependencyFilePath(element, configuration, call.objectFile, call.absolutePaths, true);
        arguments.append(call.commandLinePath(call.source));
    }
    arguments << QStringLiteral("-o") << call.objectFile;
    if (call.standard("asm_generate_listing_file") == assemblyYes && gcc)
        arguments.append((own ? QStringLiteral("--list-file=") : QStringLiteral("-adhlns="))
                         + call.commandLinePath(call.intermediate(QStringLiteral(".lst"))));
    const QString dwarf = optionValue(element, GccOption::DwarfVersion, configuration);
    if (!own && call.standard("build_debug_information") == assemblyYes
        && optionValue(element, GccOption::DebuggingLevel, configuration) != QLatin1String("None")) {
        if (gnu) {
            arguments.append(QStringLiteral("-g"));
            // A setting of "dwarf-4" gives -g -gdwarf-4. A value that matches none of the four
            // leaves -g alone, and the assembler picks its default version.
            for (const char *version : {"2", "3", "4", "5"}) {
                if (dwarf == QLatin1String("dwarf-") + QLatin1String(version))
                    arguments.append(QLatin1String("-gdwarf-") + QLatin1String(version));
            }
        } else {
            // Clang's assembler always states a version: 3 unless another is chosen.
            QString version = QStringLiteral("3");
            // 3 is missing from the list because it is already the starting value: "dwarf-5" gives
            // 5, while "dwarf-3" and unknown values stay at 3.
            for (const char *known : {"2", "4", "5"}) {
                if (dwarf == QLatin1String("dwarf-") + QLatin1String(known))
                    version = QLatin1String(known);
            }
            arguments << QStringLiteral("-dwarf-version=") + version << QStringLiteral("-debug-info-kind=standalone")
                      << QStringLiteral("-debugger-tuning=gdb");
        }
    }
    if (gnu && call.standard("build_treat_warnings_as_errors") == assemblyYes)
        arguments.append(QStringLiteral("--fatal-warnings"));
    if (gnu && call.standard("build_suppress_warnings") == assemblyYes)
        arguments.append(QStringLiteral("--no-warn"));
    call.builder->runCommand(call.directory, arguments, call.outputFile);
}

// Renames sections in the finished object by way of a second file, which then replaces the object
// under its old name. With no changed names no command runs and the result is true.
bool ZorvikGCCProjectSystem::sectionRenameSteps(StepCall &call)
{
    const QStringList changes = changedSectionNames(call.element, call.configuration);
    if (changes.isEmpty())
        return true;
    const QString renamed = call.intermediate(QStringLiteral(".renamed"));
    QStringList arguments{expandBuildMacros(call.element, QStringLiteral("$(OBJCOPY)"), call.configuration),
                          call.objectFile, call.commandLinePath(renamed)};
    // The names come in pairs and the second entry of each is the argument for objcopy. With four
    // entries, indexes 1 and 3 are used and two --rename-section options result.
    for (qsizetype index = 1; index < changes.size(); index += 2)
        arguments << QStringLiteral("--rename-section") << changes.at(index);
    call.builder->runCommand(call.directory, arguments, renamed);
    if (buildEnded())
        return false;
    call.builder->runCommand(call.directory,
                             {QStringLiteral("mv"), QStringLiteral("-f"), call.commandLinePath(renamed), call.objectFile},
                             QString());
    // The move is not waited for: its failure is the builder's to report.
    return true;
}
