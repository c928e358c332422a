// The parts of the own front ends' and assemblers' command lines that every
// step shares: cc1, cc1plus and clang -cc1 with their fixed options, the
// include and definition arguments, code generation, the user's additional
// options and the assembler programs.

#include "projectsystems/toolchain/zorvikgccprojectsystem.h"

#include "projectsystems/standard/toolpropertyset.h"
#include "settings/macros/escapedlist.h"
#include "support/path.h"

#include <QFileInfo>

namespace {

// Property values are compared as exact text, case included. A value that is neither of these
// words fails both tests, so it matters whether a caller asks for "Yes", for "No" or for anything
// but "None".
const QString yesText = QStringLiteral("Yes");
const QString noText = QStringLiteral("No");
const QString noneText = QStringLiteral("None");

// The GNU version Clang claims when the project leaves it to the tool chain.
const QString ownGnucVersion = QStringLiteral("14.3.0");

// A value that selects one argument per variant; an empty text adds nothing.
struct VariantRow
{
    const char *value;
    // Neither argument may be null: appendVariantRows() reads the first character to tell whether
    // there is something to add.
    const char *gcc;
    const char *clang;
};

// Walks the whole table without stopping at a match, so two rows with the same value both add
// their argument, in table order. A value no row names adds nothing and leaves the front end's own
// default in force. For example "No" with the row {"No", "-fno-math-errno", ""} adds
// -fno-math-errno for GCC and nothing for Clang.
void appendVariantRows(const QString &value, bool gcc, std::initializer_list<VariantRow> rows,
                       QStringList &arguments)
{
    for (const VariantRow &row : rows) {
        if (value != QLatin1String(row.value))
            continue;
        const char *argument = gcc ? row.gcc : row.clang;
        if (*argument)
            arguments.append(QLatin1String(argument));
    }
}

} // namespace

QString ZorvikGCCProjectSystem::toolchainValue(ProjectElement *element, ToolchainOption id,
                                               const QString &configuration)
{
    return propertyValue(element, option(id), configuration);
}

// Puts the program itself into the list first, so it has to run before the helpers that append
// further arguments. With cFile false the command handles assembler source that needs
// preprocessing: the language is named differently, and the C standard, the unwind tables and
// Clang's relocation model are left out because they only concern compiled C.
void ZorvikGCCProjectSystem::cc1Arguments(bool gcc, ProjectElement *element, const QString &configuration,
                                          QStringList &arguments, bool cFile)
{
    const auto value = [&](GccOption id) { return optionValue(element, id, configuration); };
    const bool caret = value(GccOption::DiagnosticsShowCaret) == yesText;
    const bool colour = value(GccOption::ColorDiagnostics) == yesText;
    // "Yes" asks for synchronous tables and "Asynchronous" for ones valid at every instruction.
    // Any other value adds no option.
    const QString unwind = value(GccOption::UnwindTables);
    if (gcc) {
        // The expanded macro becomes a single list item, so a program path with spaces stays
        // whole.
        arguments.append(expandBuildMacros(element, QStringLiteral("$(CC1)"), configuration));
        if (value(GccOption::SetMessageLengthToZero) == yesText)
            arguments.append(QStringLiteral("-fmessage-length=0"));
        // The gcc driver would derive this from the file's suffix. As cc1 is run directly, it has
        // to be told that its input is assembler text.
        if (!cFile)
            arguments.append(QStringLiteral("-lang-asm"));
        // Colour and caret are written out in both states, so the output follows the project and
        // not a default built into cc1.
        arguments.append(colour ? QStringLiteral("-fdiagnostics-color=always")
                                : QStringLiteral("-fdiagnostics-color=never"));
        arguments.append(caret ? QStringLiteral("-fdiagnostics-show-caret")
                               : QStringLiteral("-fno-diagnostics-show-caret"));
        if (cFile && unwind == yesText)
            arguments.append(QStringLiteral("-funwind-tables"));
        else if (cFile && unwind == QLatin1String("Asynchronous"))
            arguments.append(QStringLiteral("-fasynchronous-unwind-tables"));
    } else {
        // "-cc1" must come straight after the program, or clang starts as the driver and refuses
        // the front-end options that follow.
        arguments << expandBuildMacros(element, QStringLiteral("$(CLANG)"), configuration) << QStringLiteral("-cc1")
                  << QStringLiteral("-disable-free") << QStringLiteral("-disable-llvm-verifier");
        gnucVersionArguments(element, configuration, arguments);
        if (cFile) {
            // "None" leaves the choice to the front end. Other values are handed over unchanged,
            // so they have to be spellings that -cc1 knows.
            const QString relocation = toolchainValue(element, ToolchainOption::ClangRelocationModel, configuration);
            if (relocation != noneText)
                arguments << QStringLiteral("-mrelocation-model") << relocation;
            arguments.append(QStringLiteral("-mconstructor-aliases"));
        }
        // The language is stated outright, so it does not depend on the suffix of the input file.
        arguments << QStringLiteral("-x") << (cFile ? QStringLiteral("c") : QStringLiteral("assembler-with-cpp"));
        // clang -cc1 starts with colour off and carets on, so only a departure from that is
        // written: colour when wanted, carets when not wanted. The escape code option keeps the
        // colour in the output text itself instead of using console calls.
        if (colour)
            arguments << QStringLiteral("-fcolor-diagnostics") << QStringLiteral("-fansi-escape-codes");
        if (!caret)
            arguments << QStringLiteral("-fno-caret-diagnostics") << QStringLiteral("-fno-diagnostics-fixit-info");
        // Here the kind of table is a number: 1 is synchronous, 2 is asynchronous.
        if (cFile && unwind == yesText)
            arguments.append(QStringLiteral("-funwind-tables=1"));
        else if (cFile && unwind == QLatin1String("Asynchronous"))
            arguments.append(QStringLiteral("-funwind-tables=2"));
    }
    if (cFile)
        appendLanguageStandard(arguments, value(GccOption::CLanguageStandard));
}

// The C++ counterpart of cc1Arguments(), with the same rule that the program comes first. It has
// no assembler case, and it adds the exception and run-time type switches, which come from the
// standard properties and not from the GCC options.
void ZorvikGCCProjectSystem::cc1plusArguments(bool gcc, ProjectElement *element, const QString &configuration,
                                              QStringList &arguments)
{
    const auto value = [&](GccOption id) { return optionValue(element, id, configuration); };
    const bool unwind = value(GccOption::UnwindTables) == yesText;
    const bool exceptions = standardValue(element, "cpp_enable_exceptions", configuration) == yesText;
    const bool rtti = standardValue(element, "cpp_enable_rtti", configuration) == yesText;
    const bool caret = value(GccOption::DiagnosticsShowCaret) == yesText;
    const bool colour = value(GccOption::ColorDiagnostics) == yesText;
    if (gcc) {
        arguments.append(expandBuildMacros(element, QStringLiteral("$(CC1PLUS)"), configuration));
        if (value(GccOption::SetMessageLengthToZero) == yesText)
            arguments.append(QStringLiteral("-fmessage-length=0"));
        arguments.append(colour ? QStringLiteral("-fdiagnostics-color=always")
                                : QStringLiteral("-fdiagnostics-color=never"));
        arguments.append(caret ? QStringLiteral("-fdiagnostics-show-caret")
                               : QStringLiteral("-fno-diagnostics-show-caret"));
        if (unwind)
            arguments.append(QStringLiteral("-funwind-tables"));
    } else {
        arguments << expandBuildMacros(element, QStringLiteral("$(CLANG)"), configuration) << QStringLiteral("-cc1")
                  << QStringLiteral("-disable-free") << QStringLiteral("-disable-llvm-verifier");
        gnucVersionArguments(element, configuration, arguments);
        const QString relocation = toolchainValue(element, ToolchainOption::ClangRelocationModel, configuration);
        if (relocation != noneText)
            arguments << QStringLiteral("-mrelocation-model") << relocation;
        // Unlike in cc1Arguments(), neither argument is conditional, because the input is known to
        // be C++.
        arguments << QStringLiteral("-mconstructor-aliases") << QStringLiteral("-x") << QStringLiteral("c++");
        if (colour)
            arguments << QStringLiteral("-fcolor-diagnostics") << QStringLiteral("-fansi-escape-codes");
        if (!caret)
            arguments << QStringLiteral("-fno-caret-diagnostics") << QStringLiteral("-fno-diagnostics-fixit-info");
        if (unwind)
            arguments.append(QStringLiteral("-funwind-tables=1"));
    }
    appendLanguageStandard(arguments, value(GccOption::CppLanguageStandard));
    // The two front ends start from opposite defaults. cc1plus has exceptions on and is only told
    // to turn them off; clang -cc1 has them off and needs both switches to turn them on. With
    // "Yes" GCC therefore gets no argument, and with any other value Clang gets none.
    if (exceptions && !gcc)
        arguments << QStringLiteral("-fcxx-exceptions") << QStringLiteral("-fexceptions");
    if (!exceptions && gcc)
        arguments.append(QStringLiteral("-fno-exceptions"));
    // Run-time type information is on by default in both front ends, so only its removal needs an
    // argument.
    if (!rtti)
        arguments.append(QStringLiteral("-fno-rtti"));
}

// With "None" no option is added, and clang -cc1 then does not define __GNUC__, which headers
// often test. "Auto" claims the version in ownGnucVersion, so __GNUC__ becomes 14. Any other text
// is passed as written: 9.2.0 gives -fgnuc-version=9.2.0.
void ZorvikGCCProjectSystem::gnucVersionArguments(ProjectElement *element, const QString &configuration,
                                                  QStringList &arguments)
{
    const QString version = toolchainValue(element, ToolchainOption::ClangGnuVersion, configuration);
    if (version == noneText)
        return;
    arguments.append(QStringLiteral("-fgnuc-version=")
                     + (version == QLatin1String("Auto") ? ownGnucVersion : version));
}

// Appends the search directories first, then the definitions, and the dependency output last. That
// last part returns early when no dependency file is wanted, so an argument needed in every case
// must be added before it.
void ZorvikGCCProjectSystem::includeAndDefinitionArguments(bool gcc, ProjectElement *element,
                                                           const QString &configuration, OutputKind kind,
                                                           const QString &dependencyTarget, QStringList &arguments,
                                                           bool absolutePaths, bool noDirectoryCreation)
{
    const auto standard = [&](const char *key) { return standardValue(element, key, configuration); };
    // Switches off the front end's built-in search directories, so system headers are found only
    // through directories that are named explicitly.
    if (gcc)
        arguments.append(QStringLiteral("-nostdinc"));
    else
        arguments << QStringLiteral("-nostdsysteminc") << QStringLiteral("-nobuiltininc");
    const bool groups = standard("add_property_group_includes_defines") == yesText;
    // Only an exact "No" lets directories in. Any other value leaves out the system directories,
    // the user's and those of the property groups together.
    if (standard("c_ignore_includes") == noText) {
        const PropertyClass *systemDirectories = baseProperty(QStringLiteral("c_system_include_directories"));
        // Directories given by -isystem are searched after those given by -I, whatever their order
        // on the command line. Their headers count as system headers, which the dependency options
        // below can leave out.
        arguments += propertyValueList(QStringLiteral("-isystem"), element, systemDirectories, configuration, true,
                                       false, false);
        arguments += includeDirectoryArgs(element, configuration, kind, true, false);
        if (groups)
            groupIncludeDirectoryArgs(element, configuration, arguments);
    }
    // The macros must agree with the -fshort-wchar and -fwchar-type choices in
    // compilerCodeGenerationArguments(); otherwise headers and generated code would disagree on
    // the type's size. 16 bits give a size of 2 and 32 bits a size of 4. Any other value leaves
    // the front end's own definition alone.
    const QString wcharSize = optionValue(element, GccOption::WcharSize, configuration);
    if (wcharSize == QLatin1String("16-Bit"))
        arguments << QStringLiteral("-D__SHORT_WCHAR") << QStringLiteral("-D__SIZEOF_WCHAR_T=2");
    else if (wcharSize == QLatin1String("32-Bit"))
        arguments.append(QStringLiteral("-D__SIZEOF_WCHAR_T=4"));
    // Undefining drops the platform's, the version's and the processor's definitions as well as
    // the front end's own. The project's definitions stay, since they are appended after this
    // choice.
    if (standard("c_undefine_all_preprocessor_definitions") == yesText) {
        arguments.append(QStringLiteral("-undef"));
    } else {
        platform(element, configuration)->appendPredefinedMacroArgs(element, configuration, arguments);
        addVersionDefines(arguments);
        if (groups)
            targetProcessorDefine(element, configuration, arguments, false);
    }
    // The front ends apply -D and -U in command-line order. Coming after the built-in definitions,
    // the project's can replace them, and a name that is both defined and undefined by the project
    // ends up undefined.
    arguments += preprocessorDefinitionArgs(element, configuration, kind, true, false);
    arguments += preprocessorUndefinitionArgs(element, configuration, kind, false, false);
    arguments += includeFileArgs(element, configuration, kind, false, false);
    arguments += macroFileArgs(element, configuration, kind, false, false);

    const QString dependencies = standard("build_generate_dependency_file");
    // An empty target would make "-MQ" swallow the next argument.
    if (dependencyTarget.isEmpty() || dependencies == noText)
        return;
    const QString dependencyFile =
        dependencyFilePath(element, configuration, dependencyTarget, absolutePaths, !noDirectoryCreation);
    // Run directly, cc1 takes the file name as the argument of -MD or -MMD, so the two must stay
    // adjacent. Only "User Header Files Only" selects -MMD; any other value that gets here lists
    // system headers too. -MQ quotes characters special to make, so the target goes in as it is.
    if (gcc) {
        arguments << (dependencies == QLatin1String("User Header Files Only") ? QStringLiteral("-MMD")
                                                                              : QStringLiteral("-MD"))
                  << dependencyFile << QStringLiteral("-MQ") << dependencyTarget;
        return;
    }
    arguments << QStringLiteral("-dependency-file") << dependencyFile;
    // Clang's default is the reverse of -MD: system headers are missing from the list unless this
    // option asks for them.
    if (dependencies == yesText)
        arguments.append(QStringLiteral("-sys-header-deps"));
    arguments << QStringLiteral("-MT") << QString(dependencyTarget).replace(QLatin1Char(' '), QStringLiteral("\\ "));
}

// Returns a flat list of pairs, empty when no section was renamed. If default_code_section is
// changed to ".fast", the list gets "-mtext=.fast" followed by ".text=.fast". Readers must step by
// two and rely on the compiler option standing at the even position.
QStringList ZorvikGCCProjectSystem::changedSectionNames(ProjectElement *element, const QString &configuration)
{
    // Key, the front ends' option, the section the linker knows by default.
    const std::tuple<const char *, const char *, const char *> rows[] = {
        {"default_code_section", "-mtext=", ".text"},
        {"default_data_section", "-mdata=", ".data"},
        {"default_zeroed_section", "-mbss=", ".bss"},
        {"default_const_section", "-mrodata=", ".rodata"},
    };
    // Pairs of the compiler option and the renamed section (".text=" value).
    QStringList changes;
    for (const auto &[key, compilerOption, section] : rows) {
        // The definition is used without a null test, so a key added to the table must name an
        // existing base property.
        const PropertyClass *definition = baseProperty(QLatin1String(key));
        const QString value = propertyValue(element, definition, configuration);
        // The comparison is with the property's own default, not with the section name in the
        // table. An unchanged section adds no pair, which keeps the command line short in the
        // usual case.
        if (value == definition->defaultValue())
            continue;
        changes << QLatin1String(compilerOption) + value << QLatin1String(section) + QLatin1Char('=') + value;
    }
    return changes;
}

// Appends the debug information, then the optimisation level, then the single switches. Many
// tables below leave one column empty: it marks a choice that the front end already makes by
// default or has no argument for here.
void ZorvikGCCProjectSystem::compilerCodeGenerationArguments(bool gcc, ProjectElement *element,
                                                             const QString &configuration, QStringList &arguments)
{
    const auto value = [&](GccOption id) { return optionValue(element, id, configuration); };
    // Both properties have to agree: debug information must be enabled and its level must not be
    // "None".
    if (standardValue(element, "build_debug_information", configuration) == yesText
        && value(GccOption::DebuggingLevel) != noneText) {
        if (gcc) {
            debugInformationArguments(element, configuration, arguments);
        } else {
            const QString dwarf = value(GccOption::DwarfVersion);
            // Turns "dwarf-4" into -dwarf-version=4, the spelling of clang -cc1. A value outside
            // these versions adds nothing, and the front end keeps its default.
            for (const char *version : {"2", "3", "4", "5"}) {
                if (dwarf == QLatin1String("dwarf-") + QLatin1String(version))
                    arguments.append(QLatin1String("-dwarf-version=") + QLatin1String(version));
            }
            // This branch is reached for Clang only, hence the fixed false and the empty GCC
            // column. Levels 2 and 3 select the same kind; what sets level 3 apart is the macro
            // information added next.
            appendVariantRows(value(GccOption::DebuggingLevel), false,
                              {{"Level 1", "", "-debug-info-kind=line-tables-only"},
                               {"Level 2", "", "-debug-info-kind=standalone"},
                               {"Level 3", "", "-debug-info-kind=standalone"}},
                              arguments);
            if (value(GccOption::DebuggingLevel) == QLatin1String("Level 3"))
                arguments.append(QStringLiteral("-debug-info-macro"));
            // -mllvm hands the argument after it to LLVM's own option parser, so the two must stay
            // adjacent. The same holds for the other -mllvm pairs in this method.
            arguments << QStringLiteral("-debugger-tuning=gdb") << QStringLiteral("-mllvm")
                      << QStringLiteral("-generate-arange-section");
            if (value(GccOption::UnwindTables) == noText
                && standardValue(element, "cpp_enable_exceptions", configuration) == noText
                && standardValue(element, "cpp_enable_rtti", configuration) == noText)
                arguments.append(QStringLiteral("-exception-model=dwarf"));
            if (value(GccOption::DwarfGeneratePubnames) == yesText)
                arguments.append(QStringLiteral("-gpubnames"));
            if (value(GccOption::DwarfGenerateDebugTypes) == yesText)
                arguments << QStringLiteral("-mllvm") << QStringLiteral("-generate-type-units");
            arguments.append(QStringLiteral("-fno-dwarf-directory-asm"));
        }
    }
    // The last argument tells whether the Oz level may be used: for Clang it is taken as given,
    // for GCC the project's option decides.
    optimizationArguments(element, configuration, arguments,
                          !gcc || value(GccOption::HasOzOptimizationLevel) == yesText);
    // GCC is told when to omit the frame pointer and Clang when to keep it, because clang -cc1
    // omits it unless asked. A value that is neither "Yes" nor "No" adds nothing for either.
    if (gcc && value(GccOption::OmitFramePointer) == yesText)
        arguments.append(QStringLiteral("-fomit-frame-pointer"));
    if (!gcc && value(GccOption::OmitFramePointer) == noText)
        arguments.append(QStringLiteral("-mframe-pointer=all"));
    appendVariantRows(value(GccOption::UseBuiltins), gcc, {{"Yes", "-fbuiltin", ""}, {"No", "-fno-builtin", "-fno-builtin"}},
                      arguments);
    // The defaults are opposite: GCC assumes that the mathematical functions set errno, clang -cc1
    // assumes that they do not. Each is told only of the choice that departs from its own default.
    appendVariantRows(value(GccOption::MathErrno), gcc, {{"No", "-fno-math-errno", ""}, {"Yes", "", "-fmath-errno"}},
                      arguments);
    if (value(GccOption::FunctionSections) == yesText)
        arguments.append(QStringLiteral("-ffunction-sections"));
    if (value(GccOption::DataSections) == yesText)
        arguments.append(QStringLiteral("-fdata-sections"));
    // clang -cc1 assumes strict aliasing and has its own word for turning it off, different from
    // the driver's option.
    appendVariantRows(value(GccOption::StrictAliasing), gcc,
                      {{"Yes", "-fstrict-aliasing", ""}, {"No", "-fno-strict-aliasing", "-relaxed-aliasing"}},
                      arguments);
    const QString tlsModel = value(GccOption::TlsModel);
    // An empty value would make an argument the front ends refuse.
    if (!tlsModel.isEmpty() && tlsModel != noneText)
        arguments.append(QStringLiteral("-ftls-model=") + tlsModel.toLower());
    // The negative form is written out as well, so the command line states the choice whichever
    // way it goes.
    appendVariantRows(value(GccOption::FastMath), gcc,
                      {{"Yes", "-ffast-math", "-ffast-math"}, {"No", "-fno-fast-math", "-fno-fast-math"}}, arguments);
    if (!gcc) {
        const QString outliner = toolchainValue(element, ToolchainOption::ClangMachineOutliner, configuration);
        const std::pair<const char *, const char *> outlinerRows[] = {
            {"Yes", "-enable-machine-outliner"},
            {"Always", "-enable-machine-outliner=always"},
            {"Never", "-enable-machine-outliner=never"},
        };
        // The outliner is an LLVM setting, so a match adds -mllvm and the option as two items. A
        // value outside the table leaves the decision to LLVM.
        for (const auto &[choice, argument] : outlinerRows) {
            if (outliner == QLatin1String(choice))
                arguments << QStringLiteral("-mllvm") << QLatin1String(argument);
        }
    }
    const QStringList sections = changedSectionNames(element, configuration);
    // Takes the even positions of the pairs from changedSectionNames(). The odd ones, such as
    // ".text=.fast", are not front-end options and would be read as input files.
    for (qsizetype index = 0; index < sections.size(); index += 2)
        arguments.append(sections.at(index));
    // The compiler's half of the wchar_t size, whose macros come from
    // includeAndDefinitionArguments().
    appendVariantRows(value(GccOption::WcharSize), gcc,
                      {{"16-Bit", "-fshort-wchar", "-fwchar-type=short"}, {"32-Bit", "-fno-short-wchar", "-fwchar-type=int"}},
                      arguments);
    appendVariantRows(value(GccOption::ShortEnum), gcc,
                      {{"Minimal Container Size", "-fshort-enums", "-fshort-enums"}, {"Int Size", "-fno-short-enums", ""}},
                      arguments);
    // clang -cc1 treats char as signed unless told otherwise, so "Yes" needs no argument there,
    // while GCC's default depends on the target and is stated both ways.
    appendVariantRows(value(GccOption::SignedChar), gcc,
                      {{"Yes", "-fsigned-char", ""}, {"No", "-fno-signed-char", "-fno-signed-char"}}, arguments);
    appendVariantRows(value(GccOption::NoCommon), gcc, {{"Yes", "-fno-common", "-fno-common"}, {"No", "-fcommon", "-fcommon"}},
                      arguments);
    if (value(GccOption::InstrumentFunctions) == yesText)
        arguments.append(QStringLiteral("-finstrument-functions"));
}

// Adds the tool properties' options first and the project's own afterwards, so where a later
// option overrides an earlier one the project's wins. False means only that an options file could
// not be read; the arguments collected up to then stay in the list, so the caller has to give up
// the command and not run it.
bool ZorvikGCCProjectSystem::additionalOptionArguments(bool gcc, ProjectElement *element,
                                                       const QString &configuration, OutputKind kind,
                                                       QStringList &arguments, Builder *builder)
{
    const QString variant = gcc ? QStringLiteral("gcc") : QStringLiteral("clang");
    const ToolPropertySet *tools = currentToolPropertySet();
    // Takes a pointer to the member list, which lets one null test of the current tool set cover
    // all the cases below.
    const auto appendTool = [&](const std::vector<PropertyClass *> ToolPropertySet::*list) {
        if (tools)
            appendToolPropertyOptions(tools->*list, element, configuration, arguments, variant);
    };
    switch (kind) {
    case OutputKind::CompileC:
        appendTool(&ToolPropertySet::compilerProperties);
        appendTool(&ToolPropertySet::cCompilerProperties);
        break;
    case OutputKind::CompileCpp:
        appendTool(&ToolPropertySet::compilerProperties);
        appendTool(&ToolPropertySet::cppCompilerProperties);
        break;
    case OutputKind::Assemble:
        appendTool(&ToolPropertySet::assemblerProperties);
        break;
    // The linker's tool properties are not added here, because linkCommand() appends them itself
    // at a later place in its command line.
    case OutputKind::LinkExecutable:
        break;
    default:
        // A kind without additional options is no failure, so the caller goes on with an unchanged
        // list.
        return true;
    }
    // The text's items, then the options file's; false when the file could
    // not be read.
    const auto additional = [&](const char *textKey, const char *fileKey) {
        // The text is resolved before it is split, so separators that come out of the resolution
        // divide items too.
        arguments += splitEscapedList(resolvedPropertyValue(element, baseProperty(QLatin1String(textKey)),
                                                            configuration),
                                      false);
        return readAdditionalOptionsFile(element, configuration, baseProperty(QLatin1String(fileKey)), builder,
                                         arguments);
    };
    if (kind == OutputKind::Assemble)
        return additional("asm_additional_options", "asm_additional_options_from_file");
    if (kind == OutputKind::LinkExecutable)
        return additional("linker_additional_options", "linker_additional_options_from_file");
    // C and C++ share these options, and the language's own come after them, so the more specific
    // ones have the last word. If the shared file cannot be read, the language's properties are
    // not looked at.
    if (!additional("c_additional_options", "c_additional_options_from_file"))
        return false;
    if (kind == OutputKind::CompileC)
        return additional("c_only_additional_options", "c_only_additional_options_from_file");
    return additional("cpp_only_additional_options", "cpp_only_additional_options_from_file");
}

// Starts an assembler command with the program, so it must run before other assembler arguments
// are added. Clang's built-in assembler is reached through "-cc1as", which has to follow the
// program directly, and it is told to write an object file. The GNU assembler returns early
// because the relocation model is a Clang option here.
void ZorvikGCCProjectSystem::assemblerToolArguments(bool gcc, ProjectElement *element,
                                                    const QString &configuration, QStringList &arguments)
{
    if (gcc) {
        arguments << expandBuildMacros(element, QStringLiteral("$(AS)"), configuration)
                  << QStringLiteral("--traditional-format");
        return;
    }
    arguments << expandBuildMacros(element, QStringLiteral("$(CLANG)"), configuration) << QStringLiteral("-cc1as")
              << QStringLiteral("-filetype") << QStringLiteral("obj");
    const QString relocation = toolchainValue(element, ToolchainOption::ClangRelocationModel, configuration);
    if (relocation != noneText)
        arguments << QStringLiteral("-mrelocation-model") << relocation;
}

// An absolute path comes back exactly as given, without being normalised. A relative one is joined
// to base and then normalised, so the result is only absolute if base is.
QString ZorvikGCCProjectSystem::absolutePathOf(const QString &path, const QString &base)
{
    if (QFileInfo(path).isAbsolute())
        return path;
    return normalisedPath(base + QLatin1Char('/') + path);
}

// Adds the same tool property options as the assembler case of additionalOptionArguments(), but
// not the project's own. A command that used both methods would carry them twice.
void ZorvikGCCProjectSystem::assemblerToolPropertyOptions(bool gcc, ProjectElement *element,
                                                          const QString &configuration, QStringList &arguments)
{
    if (const ToolPropertySet *tools = currentToolPropertySet())
        appendToolPropertyOptions(tools->assemblerProperties, element, configuration, arguments,
                                  gcc ? QStringLiteral("gcc") : QStringLiteral("clang"));
}
