// The option properties of a source file turned into GCC and Clang
// arguments. Every value is compared exactly with the texts below; a value
// that matches none adds nothing.

#include "projectsystems/gcc/gccprojectsystem.h"

#include "projectsystems/standard/toolpropertyset.h"
#include "settings/macros/escapedlist.h"

namespace {

// Appends driver arguments to a list owned by the caller, so the order of calls and of appends is
// the order on the command line. Property values are read as text through optionValue() and
// standardValue(), then matched against small tables or branches that hold the argument spellings.
// The compile step calls the preprocessor part first, then the compile options, debug information,
// type sizes and optimization. Some choices depend on whether the element is built with Clang or
// GCC, which useClangNotGcc() decides from one property.
const QString yesText = QStringLiteral("Yes");
const QString noText = QStringLiteral("No");

// A property with one argument for "Yes" and one for "No" (empty: none).
struct TwoWayFlag
{
    GccOption option;
    const char *yes;
    const char *no;
};

// Mind the direction of each row: NoCommon set to "Yes" gives -fno-common and "No" gives -fcommon.
// InstrumentFunctions set to "No" leads to an empty text, which appendIfSet() drops.
constexpr TwoWayFlag codeGenerationFlags[] = {
    {GccOption::OmitFramePointer, "-fomit-frame-pointer", "-fno-omit-frame-pointer"},
    {GccOption::NoCommon, "-fno-common", "-fcommon"},
    {GccOption::UseBuiltins, "-fbuiltin", "-fno-builtin"},
    {GccOption::MathErrno, "-fmath-errno", "-fno-math-errno"},
    {GccOption::InstrumentFunctions, "-finstrument-functions", ""},
};

// A property whose listed values each give one argument.
struct ValueArgument
{
    const char *value;
    const char *argument;
};

struct ValueTable
{
    // The list only refers to its rows and does not own them. The rows of the tables below live as
    // long as the tables because they are brace-initialized at namespace scope; copying a
    // ValueTable copies the reference, not the rows.
    GccOption option;
    std::initializer_list<ValueArgument> rows;
};

// Both choices are spelled out, so a chosen value holds whatever the target's default is: "16-Bit"
// gives -fshort-wchar and "32-Bit" gives -fno-short-wchar.
const ValueTable shortTypeTables[] = {
    {GccOption::WcharSize, {{"16-Bit", "-fshort-wchar"}, {"32-Bit", "-fno-short-wchar"}}},
    {GccOption::ShortEnum,
     {{"Minimal Container Size", "-fshort-enums"}, {"Int Size", "-fno-short-enums"}}},
    {GccOption::SignedChar, {{"Yes", "-fsigned-char"}, {"No", "-fno-signed-char"}}},
};

// Arguments come out in table order. "None" for DebuggingLevel has no row here because
// debugInformationArguments() handles it before it reads the tables.
const ValueTable debugInformationTables[] = {
    {GccOption::DwarfVersion,
     {{"dwarf-2", "-gdwarf-2"}, {"dwarf-3", "-gdwarf-3"}, {"dwarf-4", "-gdwarf-4"}, {"dwarf-5", "-gdwarf-5"}}},
    {GccOption::DebuggingLevel, {{"Level 1", "-g1"}, {"Level 2", "-g2"}, {"Level 3", "-g3"}}},
    {GccOption::DwarfGeneratePubnames, {{"Yes", "-gpubnames"}}},
    {GccOption::DwarfGenerateDebugTypes, {{"Yes", "-fdebug-types-section"}}},
};

// Spelled for Clang and for GCC.
struct DiagnosticRow
{
    GccOption option;
    const char *value;
    const char *clang;
    const char *gcc;
};

// The rows are tested one by one, and the two rows of an option hold different values, so at most
// one of them matches. "Yes" for ColorDiagnostics becomes -fcolor-diagnostics with Clang and
// -fdiagnostics-color=always with GCC.
constexpr DiagnosticRow diagnosticRows[] = {
    {GccOption::ColorDiagnostics, "Yes", "-fcolor-diagnostics", "-fdiagnostics-color=always"},
    {GccOption::ColorDiagnostics, "No", "-fno-color-diagnostics", "-fdiagnostics-color=never"},
    {GccOption::DiagnosticsShowCaret, "Yes", "-fcaret-diagnostics", "-fdiagnostics-show-caret"},
    {GccOption::DiagnosticsShowCaret, "No", "-fno-caret-diagnostics", "-fno-diagnostics-show-caret"},
};

// The argument must not be null, since its first character is read. An empty one has to be left
// out: as an empty list entry it would reach the driver as an argument of its own.
void appendIfSet(QStringList &arguments, const char *argument)
{
    if (*argument)
        arguments.append(QLatin1String(argument));
}

// The three option-list properties joined with ';' and split as an escaped
// list: the common one, then the C-only one for C files or the C++-only one
// for every other kind.
QStringList joinedOptionLists(const QString &common, const QString &kindOnly)
{
    // The separator is added even if a part is empty: "-Wall" with an empty second part is split
    // as "-Wall;".
    return splitEscapedList(common + QLatin1Char(';') + kindOnly, false);
}

} // namespace

QString GCCProjectSystem::optionValue(ProjectElement *element, GccOption id, const QString &configuration)
{
    return propertyValue(element, option(id), configuration);
}

// The key is plain text, so a misspelled one compiles, unlike a wrong enumerator passed to
// optionValue().
QString GCCProjectSystem::standardValue(ProjectElement *element, const char *key, const QString &configuration)
{
    return propertyValue(element, baseProperty(QLatin1String(key)), configuration);
}

// Only the exact text "Yes" selects Clang; an empty value means GCC.
bool GCCProjectSystem::useClangNotGcc(ProjectElement *element, const QString &configuration)
{
    return optionValue(element, GccOption::UseClangNotGcc, configuration) == yesText;
}

// Order carries meaning here. Include directories are searched in the order given, and definitions
// and undefinitions take effect from left to right.
void GCCProjectSystem::preprocessorOptionArguments(ProjectElement *element, const QString &configuration,
                                                   OutputKind kind, const QString &objectFile,
                                                   QStringList &arguments, bool noDirectoryCreation)
{
    const bool groups = standardValue(element, "add_property_group_includes_defines", configuration) == yesText;
    // Include directories are added only for an explicit "No"; an empty value leaves them all out,
    // those of the property groups included.
    if (standardValue(element, "c_ignore_includes", configuration) == noText) {
        // The default system directory alone is the compiler's own business.
        QString ignored;
        const PropertyClass *systemDirectories = baseProperty(QStringLiteral("c_system_include_directories"));
        // Only the returned truth counts: the text lands in a throwaway variable, and the
        // directories are read again as a list.
        if (explicitPropertyValue(element, systemDirectories, configuration, ignored)) {
            const QStringList directories =
                propertyValueList(QString(), element, systemDirectories, configuration, true, false, false);
            // Option and directory are two separate arguments, so a directory with spaces needs no
            // quoting.
            for (const QString &directory : directories)
                arguments << QStringLiteral("-isystem") << directory;
        }
        arguments += includeDirectoryArgs(element, configuration, kind, true, false);
        if (groups)
            groupIncludeDirectoryArgs(element, configuration, arguments);
    }
    // The two branches exclude each other: once -undef is given, the target processor define is
    // not added, even if group defines are wanted.
    if (standardValue(element, "c_undefine_all_preprocessor_definitions", configuration) == yesText)
        arguments.append(QStringLiteral("-undef"));
    else if (groups)
        targetProcessorDefine(element, configuration, arguments, false);
    arguments += preprocessorDefinitionArgs(element, configuration, kind, true, false);
    // The undefinitions must follow the definitions: a macro named in both ends up undefined,
    // while the reverse order would leave it defined.
    arguments += preprocessorUndefinitionArgs(element, configuration, kind, false, false);
    arguments += includeFileArgs(element, configuration, kind, false, false);
    arguments += macroFileArgs(element, configuration, kind, false, false);
    dependencyFileArguments(element, configuration, objectFile, arguments, noDirectoryCreation);
}

void GCCProjectSystem::dependencyFileArguments(ProjectElement *element, const QString &configuration,
                                               const QString &objectFile, QStringList &arguments,
                                               bool noDirectoryCreation)
{
    const QString dependencies = standardValue(element, "build_generate_dependency_file", configuration);
    // Only the exact "No" turns dependencies off; an empty value still gives -MD. Without an
    // object file there is neither a rule target nor a path to derive the dependency file from.
    if (objectFile.isEmpty() || dependencies == noText)
        return;
    // The flag is inverted on the way: a step that is only recorded arrives with
    // noDirectoryCreation true and passes false here.
    const QString dependencyFile = dependencyFilePath(element, configuration, objectFile, false, !noDirectoryCreation);
    // -MMD leaves out headers found in system directories, -MD lists them as well.
    arguments.append(dependencies == QLatin1String("User Header Files Only") ? QStringLiteral("-MMD")
                                                                             : QStringLiteral("-MD"));
    // -MQ names the rule's target exactly as the object file is spelled on the command line and
    // quotes characters special to Make, which -MT would not do.
    arguments << QStringLiteral("-MF") << dependencyFile << QStringLiteral("-MQ") << objectFile;
}

void GCCProjectSystem::debugInformationArguments(ProjectElement *element, const QString &configuration,
                                                 QStringList &arguments)
{
    // This has to come before the tables: a DWARF version argument such as -gdwarf-4 would by
    // itself switch debug information on.
    if (optionValue(element, GccOption::DebuggingLevel, configuration) == QLatin1String("None"))
        return;
    for (const ValueTable &table : debugInformationTables) {
        const QString value = optionValue(element, table.option, configuration);
        // The values within a table differ, so at most one row adds an argument. With "dwarf-4",
        // "Level 2" and pubnames "Yes" the result is -gdwarf-4 -g2 -gpubnames.
        for (const ValueArgument &row : table.rows) {
            if (value == QLatin1String(row.value))
                arguments.append(QLatin1String(row.argument));
        }
    }
}

void GCCProjectSystem::optimizationArguments(ProjectElement *element, const QString &configuration,
                                             QStringList &arguments, bool ozSupported)
{
    const QString level = optionValue(element, GccOption::OptimizationLevel, configuration);
    // With -Oz available the size levels spread over two arguments: "Level 2 balanced" gives -Os
    // and "Level 2 for size" gives -Oz. Without it they become -O2 and -Os. "Optimize For Size" is
    // -Os in both cases.
    const char *smallest = ozSupported ? "-Oz" : "-Os";
    const char *argument = "";
    // The "Level 2" texts are matched whole because they lead to different arguments, while any
    // text that begins with "Level 3" means -O3.
    if (level == QLatin1String("Debug"))
        argument = "-Og";
    else if (level == QLatin1String("Level 0"))
        argument = "-O0";
    else if (level == QLatin1String("Level 1"))
        argument = "-O1";
    else if (level == QLatin1String("Level 2") || level == QLatin1String("Level 2 for speed"))
        argument = "-O2";
    else if (level == QLatin1String("Level 2 balanced"))
        argument = ozSupported ? "-Os" : "-O2";
    else if (level == QLatin1String("Level 2 for size") || level == QLatin1String("Optimize For More Size"))
        argument = smallest;
    else if (level == QLatin1String("Optimize For Size"))
        argument = "-Os";
    else if (level.startsWith(QLatin1String("Level 3")))
        argument = "-O3";
    // For an unknown level the argument is still empty, and no -O option is added.
    appendIfSet(arguments, argument);
    if (optionValue(element, GccOption::DisableFunctionInlining, configuration) == yesText)
        arguments.append(QStringLiteral("-fno-inline-functions"));
}

// Also runs for assembly files, which skip the blocks for C and C++ but get the general ones. The
// builder is needed only to read the additional options files. The compile step appends its
// optimization argument after these, so a -O level among the additional options yields to the one
// from the property, if that gives one.
void GCCProjectSystem::compileOptionArguments(ProjectElement *element, const QString &configuration,
                                              QStringList &arguments, Builder *builder, OutputKind kind)
{
    const bool isC = kind == OutputKind::CompileC;
    const bool isCpp = kind == OutputKind::CompileCpp;
    const auto value = [&](GccOption id) { return optionValue(element, id, configuration); };
    const auto standard = [&](const char *key) { return standardValue(element, key, configuration); };
    // A text that is neither "Yes" nor "No" adds nothing and leaves the choice to the compiler's
    // default.
    const auto twoWay = [&](const QString &text, const char *yes, const char *no) {
        if (text == yesText)
            appendIfSet(arguments, yes);
        else if (text == noText)
            appendIfSet(arguments, no);
    };

    if (isCpp) {
        twoWay(standard("cpp_enable_exceptions"), "-fexceptions", "-fno-exceptions");
        twoWay(standard("cpp_enable_rtti"), "-frtti", "-fno-rtti");
    }
    if (value(GccOption::EnableAllWarnings) == yesText)
        arguments += joinedOptionLists(value(GccOption::AllWarningsOptions),
                                       value(isC ? GccOption::COnlyAllWarningsOptions
                                                 : GccOption::CppOnlyAllWarningsOptions));
    if (isC || isCpp) {
        QString standardName = value(isC ? GccOption::CLanguageStandard : GccOption::CppLanguageStandard);
        // The draft names of C++17 are replaced by the final ones: "gnu++1z" is passed on as
        // "gnu++17".
        if (standardName == QLatin1String("c++1z"))
            standardName = QStringLiteral("c++17");
        else if (standardName == QLatin1String("gnu++1z"))
            standardName = QStringLiteral("gnu++17");
        appendLanguageStandard(arguments, standardName);
    }
    if (standard("c_enforce_ansi_checking") == yesText)
        arguments += joinedOptionLists(value(GccOption::EnforceAnsiCheckingOptions),
                                       value(isC ? GccOption::COnlyEnforceAnsiCheckingOptions
                                                 : GccOption::CppOnlyEnforceAnsiCheckingOptions));
    if (isCpp) {
        if (value(GccOption::EnableModules) == yesText)
            arguments.append(QStringLiteral("-fmodules-ts"));
        if (value(GccOption::EnableCoroutines) == yesText)
            arguments.append(QStringLiteral("-fcoroutines"));
        // For this option and the next only "No" needs an argument; "Yes" leaves the compiler's
        // default in place.
        if (value(GccOption::UseCxaAtExit) == noText)
            arguments.append(QStringLiteral("-fno-use-cxa-atexit"));
        if (value(GccOption::ThreadSafeStatics) == noText)
            arguments.append(QStringLiteral("-fno-threadsafe-statics"));
    }
    for (const TwoWayFlag &flag : codeGenerationFlags)
        twoWay(value(flag.option), flag.yes, flag.no);
    if (isC) {
        const QString unwind = value(GccOption::UnwindTables);
        if (unwind == yesText)
            arguments.append(QStringLiteral("-funwind-tables"));
        else if (unwind == QLatin1String("Asynchronous"))
            arguments.append(QStringLiteral("-fasynchronous-unwind-tables"));
    }
    const bool clang = useClangNotGcc(element, configuration);
    for (const DiagnosticRow &row : diagnosticRows) {
        if (value(row.option) == QLatin1String(row.value))
            arguments.append(QLatin1String(clang ? row.clang : row.gcc));
    }
    // With a section per function, and per data item below, a linker that collects unused sections
    // can drop them singly.
    if (value(GccOption::FunctionSections) == yesText)
        arguments.append(QStringLiteral("-ffunction-sections"));
    if (value(GccOption::DataSections) == yesText)
        arguments.append(QStringLiteral("-fdata-sections"));
    twoWay(value(GccOption::StrictAliasing), "-fstrict-aliasing", "-fno-strict-aliasing");
    // The model names are lower case on the command line: "Local-Exec" gives
    // -ftls-model=local-exec. "None" is compared before the conversion, so its case matters.
    const QString tlsModel = value(GccOption::TlsModel);
    // An empty value would make an argument the compiler refuses.
    if (!tlsModel.isEmpty() && tlsModel != QLatin1String("None"))
        arguments.append(QStringLiteral("-ftls-model=") + tlsModel.toLower());
    twoWay(value(GccOption::FastMath), "-ffast-math", "-fno-fast-math");
    if (value(GccOption::LinkTimeOptimization) == yesText)
        arguments.append(QStringLiteral("-flto"));
    if (standard("build_treat_warnings_as_errors") == yesText)
        arguments.append(QStringLiteral("-Werror"));
    if (standard("build_suppress_warnings") == yesText)
        arguments.append(QStringLiteral("-w"));
    // Verbose output is the default: any value but "Yes", an empty one included, adds -v.
    if (standard("build_quietly") != yesText)
        arguments.append(QStringLiteral("-v"));

    // There may be no current tool property set. The properties common to both languages come
    // first, those of the language after them.
    if (const ToolPropertySet *tools = currentToolPropertySet(); tools && (isC || isCpp)) {
        const QString variant = clang ? QStringLiteral("clang") : QStringLiteral("gcc");
        appendToolPropertyOptions(tools->compilerProperties, element, configuration, arguments, variant);
        appendToolPropertyOptions(isC ? tools->cCompilerProperties : tools->cppCompilerProperties, element,
                                  configuration, arguments, variant);
    }

    if (!isC && !isCpp && kind != OutputKind::Assemble)
        return;
    const bool assembler = kind == OutputKind::Assemble;
    // Appends the options typed into the property, with macros resolved, then those of the options
    // file. The result is that of reading the file.
    const auto additional = [&](const char *textKey, const char *fileKey) {
        const PropertyClass *text = baseProperty(QLatin1String(textKey));
        arguments += splitEscapedList(resolvedPropertyValue(element, text, configuration), false);
        return readAdditionalOptionsFile(element, configuration, baseProperty(QLatin1String(fileKey)), builder,
                                         arguments);
    };
    const bool commonRead = assembler ? additional("asm_additional_options", "asm_additional_options_from_file")
                                      : additional("c_additional_options", "c_additional_options_from_file");
    // If reading the common file reports false, the options of the single language are not added.
    // Assembly has no such second pair.
    if (!commonRead || assembler)
        return;
    if (isC)
        additional("c_only_additional_options", "c_only_additional_options_from_file");
    else
        additional("cpp_only_additional_options", "cpp_only_additional_options_from_file");
}

// Not tied to a language or to another property, so the compile step calls it for assembly too.
void GCCProjectSystem::shortTypeArguments(ProjectElement *element, const QString &configuration,
                                          QStringList &arguments)
{
    for (const ValueTable &table : shortTypeTables) {
        const QString value = optionValue(element, table.option, configuration);
        for (const ValueArgument &row : table.rows) {
            if (value == QLatin1String(row.value))
                arguments.append(QLatin1String(row.argument));
        }
    }
}
