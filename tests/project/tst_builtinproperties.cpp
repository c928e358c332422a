// The definitions every project system creates: each row below restates the
// published table (keys, types, titles, help texts with their typos,
// defaults, orders, flags and choices); nothing is read back from the code's
// own table.

#include "project/builtinproperties.h"
#include "project/propertyclass.h"
#include "settings/macros/macropropertyclass.h"
#include "settings/macros/macrotable.h"
#include "tests/project/minimalprojectsystem.h"

#include <QTest>

namespace {

using B = BuiltinProperty;

// These 13 names serve twice: definitions() passes them to the project system, and the FileType
// row expects them back after a leading "Default", which gives 14 choices in this order.
const QStringList standardFileTypes = {
    "C", "C++", "Assembly", "Section Placement", "Memory Map", "Register Definitions", "Threads Script",
    "Target Script", "Reset Script", "Linker Script", "Executable", "Library", "Object file"};
// The order of these nine names matters in two places. The ProjectType row expects them as its
// choices in this order, and its help text spells the same names out joined with a comma and a
// space, so a change here has to be repeated in that text.
const QStringList standardProjectTypes = {
    "Executable", "Library", "Object file", "Staging", "Combining", "Externally Built Executable",
    "Externally Built Library", "Externally Built Object file", "Preprocess"};

// Shared by the file, project and solution flag rows. Their default is "None", which is not one of
// these 25 entries, and since the lists are compared whole, adding it here would make all three
// rows fail.
const QStringList flagColours = {
    "Red", "Orange", "Peach", "Yellow", "Green", "Teal", "Olive", "Blue", "Purple",
    "Maroon", "Steel", "Dark Steel", "Gray", "Dark Gray", "Charcoal", "Dark Red", "Dark Orange", "Dark Peach",
    "Dark Yellow", "Dark Green", "Dark Teal", "Dark Olive", "Dark Blue", "Dark Purple", "Dark Maroon"};

// Holds 44 entries in "name~~group" form: "Default" plus the 43 names that codecNames() counts. It
// is the expected value both for the FileCodec row, where givenChoices() rebuilds this form, and
// for textCodecNames(true, true), so both tests depend on its order and spelling.
const QStringList codecs = {
    "Default~~Common", "UTF-8~~Common", "ISO-8859-1~~ISO", "ISO-8859-2~~ISO", "ISO-8859-3~~ISO",
    "ISO-8859-4~~ISO", "ISO-8859-5~~ISO", "ISO-8859-6~~ISO", "ISO-8859-7~~ISO", "ISO-8859-8~~ISO",
    "ISO-8859-9~~ISO", "ISO-8859-10~~ISO", "ISO-8859-13~~ISO", "ISO-8859-14~~ISO", "ISO-8859-15~~ISO",
    "ISO-8859-16~~ISO", "CP 850~~Code Pages", "CP 866~~Code Pages", "CP 874~~Code Pages",
    "CP 1250~~Code Pages", "CP 1251~~Code Pages", "CP 1252~~Code Pages", "CP 1253~~Code Pages",
    "CP 1254~~Code Pages", "CP 1255~~Code Pages", "CP 1256~~Code Pages", "CP 1257~~Code Pages",
    "CP 1258~~Code Pages", "BIG-5~~Eastern", "BIG5-HKSCS~~Eastern", "EUC-JP~~Eastern", "EUC-KR~~Eastern",
    "GB2312~~Eastern", "GBK~~Eastern", "GB18030~~Eastern", "ISO-2022-JP~~Eastern", "Shift-JIS~~Eastern",
    "TSCII~~Eastern", "KOI8-R~~Eastern", "KOI8-U~~Eastern", "TIS-620~~Eastern", "UTF-16~~Others",
    "Apple Roman~~Others", "HP-Roman8~~Others"};

// The choices as they were given: "value~~display" when display texts exist.
QStringList givenChoices(const PropertyClass *definition)
{
    // Works on a copy, so the definition under test keeps its own choices. With the choice "UTF-8"
    // and the display text "Common" the entry becomes "UTF-8~~Common".
    QStringList list = definition->choices();
    // A definition without display texts returns its plain choices, which is why rows such as
    // FileOpenWith list bare names.
    const QStringList display = definition->choiceDisplayTexts();
    if (!display.isEmpty()) {
        // The double bound guards against lists of unequal length. If there are fewer display
        // texts than choices, the remaining entries keep no "~~" part and the comparison with a
        // fully paired list fails, rather than the loop reading past the end.
        for (int i = 0; i < list.size() && i < display.size(); ++i)
            list[i] += QStringLiteral("~~") + display[i];
    }
    return list;
}

// Bits for the flags column, combined with |. R expects a read-only definition, C expects one that
// is not configurable, and U expects one that findPropertyClass() does not return for its key. R |
// U is 1 | 4 = 5, while 0 means writable, configurable and registered.
enum Flag { R = 1, C = 2, U = 4 };

} // namespace

// Qt Test runs the private slots as tests and feeds a slot such as definitions() from the rows
// that definitions_data() adds, calling it once per row. Apart from codecNames(), which calls a
// free function, each test builds its own MacroTable and MinimalProjectSystem, so no state passes
// between rows or tests and they can run in any order or singly.
class TestBuiltinProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void definitions_data();
    void definitions();
    void buildMacros_data();
    void buildMacros();
    void keysRegisteredTwice();
    void unregisteredKeys();
    void fileTypeChoices_data();
    void fileTypeChoices();
    void emptyProjectTypes();
    void codecNames();
    void everyMemberExists();
};

// Adds one row for each of the 67 definitions. A row states what the definition must report;
// default values are compared as raw text, so macros such as $(OutDir) stay unexpanded in them.
void TestBuiltinProperties::definitions_data()
{
    // Column names and types must match the QFETCH lines in definitions(), and their order must
    // match the order in which the row lambda streams its values.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QString>("help");

    const QStringList none;
    // "No" comes first for the Boolean rows. List comparison respects order, so this cannot stand
    // in for the enumerations that list "Yes" before "No".
    const QStringList noYes = {"No", "Yes"};
    // Takes the columns in the order they were added. Several neighbours are all QString, so
    // swapping page and group, for example, would still be accepted when the row is added and
    // would show up only as a failed comparison later.
    const auto row = [&](B id, const char *key, PropertyClass::Type type, const char *page, const char *group,
                         const char *title, const char *defaultValue, int order, int flags,
                         const QStringList &choices, const char *help) {
        // The row name joins key and title because a key alone is not unique: "filter" and
        // "build_output_file_name" each occur twice. The title separates them, as in "filter
        // Filter" and "filter Dynamic Folder Filter".
        QTest::addRow("%s %s", key, title)
            << int(id) << QString::fromUtf8(key) << int(type) << QString::fromUtf8(page) << QString::fromUtf8(group)
            << QString::fromUtf8(title) << QString::fromUtf8(defaultValue) << order << flags << choices
            << QString::fromUtf8(help);
    };
    using T = PropertyClass;
    const char *g = "General";

    // page "General", group "File Options"
    row(B::DateCreated, "date_created", T::String, g, "File Options", "Date Created", "", 0, R | U, none,
        "The date/time the file was created.");
    row(B::DateModified, "date_modified", T::String, g, "File Options", "Date Modified", "", 0, R | U, none,
        "The date/time the file was last modified.");
    row(B::FullPath, "full_path", T::String, g, "File Options", "Full Path", "", 0, R | U, none,
        "Specifies a full path to the file.");
    row(B::RelativePath, "relative_path", T::String, g, "File Options", "Relative Path", "", 0, R | U, none,
        "Path of the file relative to the project directory.");
    // Read-only like the path rows around it but without U, so looking up "file_name" has to
    // return this definition.
    row(B::FileName, "file_name", T::String, g, "File Options", "File Name", "", 0, R, none,
        "The name of the file. This property will have global macro expansion applied to it. The following "
        "macros are set based on the value: $(InputDir) relative directory of file, $(InputName) file name "
        "without directory or extension, $(InputFileName) file name, $(InputExt) file name extension, "
        "$(InputPath) absolute path to the file name, $(RelInputPath) relative path from project directory to "
        "the file name.");
    // The choices are expected with their group after "~~", whereas the default is the bare name
    // "Default" without "~~Common".
    row(B::FileCodec, "file_codec", T::Enumeration, g, "File Options", "File Encoding", "Default", 0, C, codecs,
        "Specifies the encoding to use when reading and writing the file.");
    row(B::FileOpenWith, "file_open_with", T::Enumeration, g, "File Options", "File Open Action", "Default", 0, C,
        {"Default", "Text Editor", "Binary Editor", "Web Browser", "HTML Viewer", "Run File"},
        "Specifies how to open the file when it is double clicked.");
    // The expected list is built from the same names that definitions() hands to the project
    // system, with "Default" placed in front of them.
    row(B::FileType, "file_type", T::Enumeration, g, "File Options", "File Type", "Default", 0, C,
        QStringList{"Default"} + standardFileTypes,
        "The type of file. Default setting uses the file extension to determine file type.");
    row(B::FileFlag, "file_flag", T::Enumeration, g, "File Options", "Flag", "None", 0, C, flagColours,
        "Flag which you can use to draw attention to important files in your project.");
    // The key is "name" in lower case, while the Name row uses "Name". The first must not be found
    // by its key and the second must be, so the lookup has to tell upper from lower case.
    row(B::SolutionName, "name", T::String, g, "File Options", "Solution File Name", "", 0, R | U, none,
        "The name of the solution file.");
    row(B::FullProjectDirectory, "full_project_directory", T::String, g, "File Options", "Full Project Directory",
        "", 0, R | U, none, "Specifies a full path to the project directory.");

    // page "Properties", group "(Information)"
    row(B::Platform, "Platform", T::String, "Properties", "(Information)", "Platform", "ARM", 0, 0, none,
        "Specifies the platform for the project.");
    row(B::Name, "Name", T::String, "Properties", "(Information)", "Name", "", 0, R, none,
        "Names the item. The macro $(ProjectNodeName) is set to this value.");

    // page "General", project, solution and folder options
    row(B::ProjectFlag, "project_flag", T::Enumeration, g, "Project Options", "Flag", "None", 0, C, flagColours,
        "Flag which you can use to draw attention to important projects in your solution.");
    row(B::SolutionFlag, "solution_flag", T::Enumeration, g, "Solution Options", "Flag", "None", 0, C, flagColours,
        "Flag which you can use to draw attention to important projects in your solution.");
    // Shares the key "filter" with DynamicFolderFilter. It carries no U because the key itself is
    // registered; definitions() handles the lookup, which yields the other definition, through
    // laterTwin.
    row(B::FolderFilter, "filter", T::StringList, g, "Folder Options", "Filter", "", 0, C, none,
        "A filter used when adding new files to the project.");
    // The spelling of the help text is part of what is compared, so correcting a word here alone
    // would make the row fail.
    row(B::DynamicFolderPath, "path", T::DirPath, g, "Folder Options", "Dynamic Folder Directory", "", 0, C, none,
        "Dynamic folder directory specification - ; seperated directory names that will have global macro "
        "expansion applied to them.");
    // Same key as FolderFilter, but the type is String instead of StringList.
    // keysRegisteredTwice() uses that difference to tell which of the two a lookup returned.
    row(B::DynamicFolderFilter, "filter", T::String, g, "Folder Options", "Dynamic Folder Filter", "", 0, C, none,
        "Dynamic folder filter specification - ; seperated wildcards.");
    row(B::DynamicFolderRecurse, "recurse", T::Boolean, g, "Folder Options", "Dynamic Folder Recurse", "No", 0, C,
        noYes, "Dynamic folder recurse into subdirectories.");
    row(B::DynamicFolderExclude, "exclude", T::StringList, g, "Folder Options", "Dynamic Folder Exclude", "", 0, C,
        none, "Dynamic folder exclude specification - ; seperated wildcards.");

    // page "General", group "Build Options"
    row(B::ProjectType, "project_type", T::Enumeration, g, "Build Options", "Project Type", "Executable", -1000, 0,
        standardProjectTypes,
        "Specifies the type of project to build. The options are <b>Executable, Library, Object file, Staging, "
        "Combining, Externally Built Executable, Externally Built Library, Externally Built Object file, "
        "Preprocess</b>.");
    row(B::ProjectDirectory, "project_directory", T::String, g, "Build Options", "Project Directory", "", -239, C,
        none,
        "Path of the project directory relative to the directory containing the project file. The macro "
        "$(ProjectDir) is set to the absolute path of this property.");
    row(B::ProjectDependencies, "project_dependencies", T::StringList, g, "Build Options", "Project Dependencies",
        "", -140, 0, none,
        "Specifies the projects that are built before the current project is built. For Staging project types "
        "the dependent projects are built in sequence.");
    // An enumeration rather than a Boolean because it has a third state, "Default", whose meaning
    // depends on the project type as the help text explains.
    row(B::ProjectCanBuildInParallel, "project_can_build_in_parallel", T::Enumeration, g, "Build Options",
        "Project Can Build In Parallel", "Default", -150, 0, {"Default", "Yes", "No"},
        "Specifies that dependent projects can be built in parallel. Default is No for Staging and Combining "
        "project types, Yes for all other project types.");
    row(B::Macros, "macros", T::StringList, g, "Build Options", "Project Macros", "", -210, 0, none,
        "Specifies macro values which are expanded in project properties and for file names in Common "
        "configuration only. Each macro is defined as <b>name=value</b> and are seperated by <b>;</b>.");
    row(B::BatchBuildConfigurations, "batch_build_configurations", T::StringList, g, "Build Options",
        "Batch Build Configurations", "", -160, 0, none, "The set of configurations to batch build.");
    // The default is compared as written, with both macros still in place; nothing in this test
    // expands it.
    row(B::CompilationDatabaseFile, "compilation_database_file", T::FileName, g, "Build Options",
        "Compilation Database File", "$(OutDir)/$(ProjectName).json", 0, 0, none,
        "The name of the compilation database file");
    // Offers only "Yes" and "No" yet is an Enumeration with "Yes" first, so neither T::Boolean nor
    // noYes would match it.
    row(B::GenerateCompilationDatabaseFile, "generate_compilation_database_file", T::Enumeration, g,
        "Build Options", "Generate Compilation Database", "No", 0, 0, {"Yes", "No"},
        "Generate a JSON formatted file named by the Compilation Database property.");
    // $(StudioDir) is not among the macros listed in buildMacros_data(). That does not matter
    // here, since the default is only compared as text.
    row(B::BuildToolchainDirectory, "build_toolchain_directory", T::DirPath, g, "Build Options",
        "Toolchain Directory", "$(StudioDir)", -100, 0, none,
        "Specify the root of the toolchain directory. This property will have macro expansion applied to it. "
        "The macro $(ToolChainDir) is set to this value.");
    row(B::BuildTreatWarningsAsErrors, "build_treat_warnings_as_errors", T::Boolean, g, "Build Options",
        "Treat Warnings as Errors", "No", -170, 0, noYes, "Treat all warnings as errors.");
    row(B::BuildSuppressWarnings, "build_suppress_warnings", T::Boolean, g, "Build Options", "Suppress Warnings",
        "No", -180, 0, noYes, "Don't report warnings.");
    // The default contains a space between the two macros, and BuildOutputDirectory expects the
    // same text. The two directories are told apart by the macros they set, $(IntDir) and
    // $(OutDir).
    row(B::BuildIntermediateDirectory, "build_intermediate_directory", T::DirPath, g, "Build Options",
        "Intermediate Directory", "$(ProjectName) $(Configuration)", 0, 0, none,
        "Specifies a relative path to the intermediate file directory. This property will have macro expansion "
        "applied to it. The macro $(IntDir) is set to this value.");
    row(B::BuildOutputDirectory, "build_output_directory", T::DirPath, g, "Build Options", "Output Directory",
        "$(ProjectName) $(Configuration)", 0, 0, none,
        "Specifies a relative path to the output file directory. This property will have macro expansion "
        "applied to it. The macro $(OutDir) is set to this value. The macro $(RootRelativeOutDir) is set "
        "relative to the <b>Root Output Directory</b> if specified.");
    row(B::BuildRootOutputDirectory, "build_root_output_directory", T::DirPath, g, "Build Options",
        "Root Output Directory", "", -229, 0, none,
        "Allows a common root output directory to be specified that can be referenced using the $(RootOutDir) "
        "macro.");
    row(B::BuildObjectFileName, "build_object_file_name", T::FileName, g, "Build Options", "Object File Name",
        "$(IntDir)/$(InputName)$(OBJ)", -224, 0, none, "Specifies a name to override the default object file name.");
    // The executable and library rows share the key "build_output_file_name". They differ in
    // group, title, order and in the last macro of the default, $(EXE) here and $(LIB) in the
    // library row. A lookup by key gives the library definition, so this one is reached through
    // builtin().
    row(B::BuildExecutableFileName, "build_output_file_name", T::FileName, g, "Build Options",
        "Executable File Name", "$(OutDir)/$(ProjectName)$(EXE)", -225, 0, none,
        "Specifies a name to override the default executable file name.");
    row(B::BuildLibraryFileName, "build_output_file_name", T::FileName, g, "Library Options", "Library File Name",
        "$(OutDir)/$(ProjectName)$(LIB)", -224, 0, none,
        "Specifies a name to override the default library file name.");
    row(B::BuildPreprocessOutputFileName, "build_preprocess_output_file_name", T::FileName, g, "Build Options",
        "Preprocess Output File Name", "$(OutDir)/$(ProjectName).i", -224, 0, none,
        "Specifies a name to override the default preprocess output file name.");
    // This and BuildDebugInformation are the two Boolean rows that default to "Yes"; the other
    // Boolean rows default to "No".
    row(B::BuildQuietly, "build_quietly", T::Boolean, g, "Build Options", "Build Quietly", "Yes", -190, 0, noYes,
        "Suppress the display of startup banners and information messages.");
    row(B::BuildDebugInformation, "build_debug_information", T::Boolean, g, "Build Options",
        "Include Debug Information", "Yes", -120, 0, noYes,
        "Specifies whether symbolic debug information is generated.");
    // Has the lowest order value in the table, one below the -1000 of ProjectType.
    row(B::BuildExcludeFromBuild, "build_exclude_from_build", T::Boolean, g, "Build Options", "Exclude From Build",
        "No", -1001, 0, noYes, "Specifies whether or not to exclude the project/folder/file from the build.");
    row(B::BuildAlwaysRebuild, "build_always_rebuild", T::Boolean, g, "Build Options", "Always Rebuild", "No", -200,
        0, noYes, "Specifies whether or not to always rebuild the project/folder/file.");
    // The type is ProjFileName, unlike the other file name rows in this group, which use FileName.
    row(B::PropertyGroupsFilePath, "property_groups_file_path", T::ProjFileName, g, "Build Options",
        "Property Groups File", "", -80, 0, none,
        "The file containing the property groups for this project. This is applicable to <b>Executable</b> and "
        "<b>Externally Built Executable</b> project types only.");

    // page "General", package, general and source code options
    row(B::PackageDependencies, "package_dependencies", T::StringList, g, "Package Options", "Package Dependencies",
        "", 0, C, none, "Specifies the packages the current project depends upon.");
    row(B::PackageDirectory, "package_directory", T::DirPath, g, "Package Options", "Package Directory", "", 0, C,
        none,
        "Specifies the directory packages are installed to. If no directory is specified, the default package "
        "directory is used.");
    row(B::InheritedConfigurations, "inherited_configurations", T::StringList, g, "General Options",
        "Inherited Configurations", "", 0, 0, none,
        "The list of configurations that are inherited by this configuration.");
    row(B::EnvironmentVariables, "environment_variables", T::StringList, g, "General Options",
        "Environment Variables", "", 0, C, none, "Environment variables to set on solution load.");
    row(B::ProjectInhibitIndexing, "project_inhibit_indexing", T::Boolean, g, "Source Code Options",
        "Inhibit Source Indexing", "No", 0, C, noYes,
        "Disable source indexing and code completion for files/folders/projects that would normally be indexed "
        "(C/C++ files in executable and library projects).");
    row(B::SourceCodeControlDirectory, "source_code_control_directory", T::DirPath, g, "Source Code Options",
        "Source Code Control Directory", "$(SolutionDir)", 0, C, none, "Source code control directory root.");
    // Flags are 0, so this definition must be configurable, whereas the other two rows of the same
    // group carry C and must not be.
    row(B::CodeCompletionOptions, "code_completion_options", T::StringList, g, "Source Code Options",
        "Additional Code Completion Compiler Options", "", 0, 0, none,
        "Additional source indexing and code completion compiler options.");

    // page "General", staging, combining and user build steps
    const char *st = "Staging Options";
    const char *co = "Combining Options";
    const char *us = "User Build Step Options";
    row(B::StageOutputFilePath, "stage_output_filepath", T::String, g, st, "Output File Path",
        "$(OutDir)/$(RelInputPath)", 0, 0, none,
        "The output file path the stage command will create. This property will have macro expansion applied "
        "to it.");
    // Once the escapes are resolved the default reads cp "$(RelInputPath)"
    // "$(StageOutputFilePath)". The quotes are part of the value, so a path with spaces stays one
    // argument after expansion.
    row(B::StageCommand, "stage_command", T::CommandLine, g, st, "Stage Command",
        "cp \"$(RelInputPath)\" \"$(StageOutputFilePath)\"", 0, 0, none,
        "The command to execute. This property will have macro expansion applied to it with the additional "
        "<b>$(StageOutputFilePath)</b> macro set to the output filepath of the stage command.");
    row(B::StageCommandWorkingDirectory, "stage_command_wd", T::String, g, st, "Stage Command Working Directory",
        "$(ProjectDir)", 0, 0, none,
        "The working directory in which the stage command is run. This property will have macro expansion "
        "applied to it.");
    // The third choice, "Don't", rules out a Boolean. The default "No" is the second entry, so the
    // default cannot be taken to be the first choice.
    row(B::StageSetReadOnly, "stage_set_readonly", T::Enumeration, g, st, "Set To Read-only", "No", 0, 0,
        {"Yes", "No", "Don't"}, "Set the output file permissions to read only or read/write.");
    row(B::StagePostBuildCommand, "stage_post_build_command", T::CommandLine, g, st, "Stage Project Command", "", 0,
        0, none,
        "The command to execute after staging commands have executed. This property will have macro expansion "
        "applied to it.");
    row(B::StagePostBuildCommandWorkingDirectory, "stage_post_build_command_wd", T::String, g, st,
        "Stage Project Command Working Directory", "$(ProjectDir)", 0, 0, none,
        "The working directory where the post build command runs. This property will have macro expansion "
        "applied to it.");
    row(B::StageOutputFilePathReplace, "stage_output_filepath_replace", T::String, g, st,
        "Output File Path Replace", "", 0, 0, none,
        "A string to search for and optionally a string to replace it with. The search and replace strings are "
        "separated with a semicolon. If no replace string is supplied then the search string is removed. This "
        "property will have macro expansion applied to it.");
    // The help text equals that of StageOutputFilePath word for word, but the default is empty
    // here, so the two rows cannot share one set of values.
    row(B::CombineOutputFilePath, "combine_output_filepath", T::String, g, co, "Output File Path", "", 0, 0, none,
        "The output file path the stage command will create. This property will have macro expansion applied "
        "to it.");
    row(B::CombineCommand, "combine_command", T::CommandLine, g, co, "Combine Command", "", 0, 0, none,
        "The command to execute. This property will have macro expansion applied to it with the macro "
        "<b>$(CombiningOutputFilePath)</b> set to the output filepath of the combine command and the macro "
        "<b>$(CombiningRelInputPaths)</b> is set to the (project relative) names of all of the files in the "
        "project.");
    row(B::CombineCommandWorkingDirectory, "combine_command_wd", T::String, g, co,
        "Combine Command Working Directory", "$(ProjectDir)", 0, 0, none,
        "The working directory in which the combine command is run. This property will have macro expansion "
        "applied to it.");
    row(B::CombineSetReadOnly, "combine_set_readonly", T::Enumeration, g, co, "Set To Read-only", "No", 0, 0,
        {"Yes", "No", "Don't"}, "Set the output file to read only or read/write.");
    row(B::PreBuildCommand, "pre_build_command", T::CommandLine, g, us, "Pre-Build Command", "", 0, 0, none,
        "The command to execute before a project build. This property will have macro expansion applied to it.");
    row(B::PreBuildCommandWorkingDirectory, "pre_build_command_wd", T::String, g, us,
        "Pre-Build Command Working Directory", "$(ProjectDir)", 0, 0, none,
        "The working directory in which the pre-build command is run. This property will have macro expansion "
        "applied to it.");
    // The default is the second choice and has to match its spelling exactly. The post-build row
    // differs in that text: "Run When Build Has Occurred" instead of "Run When Build Required".
    row(B::PreBuildCommandControl, "pre_build_command_control", T::Enumeration, g, us, "Pre-Build Command Control",
        "Run When Build Required", 0, 0, {"Always Run", "Run When Build Required"},
        "Controls when the pre-build command is run, either <b>Always Run</b> or when <b>Run When Build "
        "Required</b>.");
    row(B::PostBuildCommand, "post_build_command", T::CommandLine, g, us, "Post-Build Command", "", 0, 0, none,
        "The command to execute after a project build. This property will have macro expansion applied to it.");
    row(B::PostBuildCommandWorkingDirectory, "post_build_command_wd", T::String, g, us,
        "Post-Build Command Working Directory", "$(ProjectDir)", 0, 0, none,
        "The working directory in which the post-build command is run. This property will have macro expansion "
        "applied to it.");
    row(B::PostBuildCommandControl, "post_build_command_control", T::Enumeration, g, us,
        "Post-Build Command Control", "Run When Build Has Occurred", 0, 0,
        {"Always Run", "Run When Build Has Occurred"},
        "Controls when the post-build command is run, either <b>Always Run</b> or when <b>Run When Build Has "
        "Occurred</b>.");
}

// Runs once per row and checks one definition through its getters, then through a lookup by key.
// QVERIFY and QCOMPARE return from the function on failure, so a row reports its first mismatch
// and the checks after it are skipped.
void TestBuiltinProperties::definitions()
{
    // The enumerator travels as an int because the column is declared as int; it is cast back when
    // builtin() is called.
    QFETCH(int, id);
    QFETCH(QString, key);
    QFETCH(int, type);
    QFETCH(QString, page);
    QFETCH(QString, group);
    QFETCH(QString, title);
    QFETCH(QString, defaultValue);
    QFETCH(int, order);
    QFETCH(int, flags);
    QFETCH(QStringList, choices);
    QFETCH(QString, help);

    // Declared before the system, which receives its address. Locals are destroyed in reverse
    // order, so the table outlives the system.
    MacroTable macros;
    // Both name lists are needed for two rows to pass: FileType takes its choices from the first,
    // and ProjectType takes its choices and the end of its help text from the second.
    MinimalProjectSystem system(&macros, standardFileTypes, standardProjectTypes);
    const PropertyClass *definition = system.builtin(BuiltinProperty(id));
    // Must come before the getters below, since a failure leaves the function before the null
    // pointer is used.
    QVERIFY(definition);
    QCOMPARE(definition->name(), key);
    QCOMPARE(definition->type(), type);
    QCOMPARE(definition->shortDescription(), title);
    QCOMPARE(definition->description(), help);
    QCOMPARE(definition->defaultValue(), defaultValue);
    QCOMPARE(definition->order(), order);
    QCOMPARE(givenChoices(definition), choices);
    QCOMPARE(definition->isReadOnly(), bool(flags & R));
    // The C bit has the opposite sense of the getter: a row with C expects false, and a row
    // without it expects true.
    QCOMPARE(definition->isConfigurable(), !(flags & C));
    // Page and group as the definitions normalise the headings they are given.
    const PropertyClass headings(key, PropertyClass::String, page, group, title, help, defaultValue, order);
    // Both sides have gone through the PropertyClass constructor with the same headings, so this
    // checks that the definition was given the right page and group without fixing how the
    // constructor rewrites them.
    QCOMPARE(definition->page(), headings.page());
    QCOMPARE(definition->group(), headings.group());
    // Registered unless marked otherwise; of a key given twice the later one.
    const bool laterTwin = id == int(B::FolderFilter) || id == int(B::BuildExecutableFileName);
    // Compares two truth values, so the negative cases are checked as well. A plain row gives true
    // on both sides. For DateCreated the U bit makes the right side false, so the lookup must not
    // return this definition; for FolderFilter laterTwin does the same.
    QCOMPARE(system.findPropertyClass(key) == definition, !(flags & U) && !laterTwin);
}

// Lists the macros in the order the system must hold them. The row name is the macro name and the
// position is its index, so inserting a macro in the middle shifts the expected index of all those
// after it.
void TestBuiltinProperties::buildMacros_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("help");
    const char *const rows[][2] = {
        {"Configuration", "The build configuration e.g. ARM Flash Debug."},
        {"ConfigurationHash", "The hash value of build configuration."},
        {"EXE", "The default file extension for an executable file including the dot e.g. .elf."},
        {"FolderName", "The folder name of the containing folder."},
        {"FolderPath", "The folder path of the containing folders."},
        {"InputDir", "The absolute directory of the input file."},
        {"InputExt", "The extension of an input file not including the dot e.g cpp."},
        {"InputFileName", "The name of an input file relative to the project directory."},
        {"InputName", "The name of an input file relative to the project directory without the extension."},
        {"InputPath", "The absolute name of an input file including the extension."},
        {"InputPathHash", "The hash value of the absolute name of an input file including the extension."},
        {"IntDir", "The macro-expanded value of the <b>Intermediate Directory</b> project property."},
        {"LIB", "The default file extension for a library file including the dot e.g. .lib."},
        {"OBJ", "The default file extension for an object file including the dot e.g. .o."},
        {"OutDir", "The macro-expanded value of the <b>Output Directory</b> project property."},
        {"PackageExt", "The file extension of a package file e.g. kwq."},
        {"ProjectDir", "The absolute value of the <b>Project Directory</b> project property of the current proje "
                       "ct. If this isn't set then the directory containing the solution file."},
        {"ProjectName", "The project name of the current project."},
        {"ProjectNodeName", "The name of the selected project node."},
        {"RootOutDir", "The macro-expanded value of the <b>Root Output Directory</b> project property."},
        {"RootRelativeOutDir", "The relative path to get from the path specified by the <b>Output Directory</b> "
                               "project property to the path specified by the <b>Root Output Directory</b> "
                               "project property."},
        {"RelInputPath", "The relative path to the input file from the project directory or the full path if not "
                         "relative."},
        {"RelInputDir", "The relative path to the directory containing the input file from the project directory "
                        "or dot if not relative."},
        {"SolutionDir", "The absolute path of the directory containing the solution file."},
        {"SolutionExt", "The extension of the solution file without the dot."},
        {"SolutionFileName", "The filename of the solution file."},
        {"SolutionName", "The basename of the solution file."},
        {"SolutionPath", "The absolute path of the solution file."},
        {"ToolChainDir", "The macro-expanded value of the <b>Tool Chain Directory</b> project property."},
    };
    // Counts from 0 for "Configuration" to 28 for "ToolChainDir", which matches the indices used
    // with at() in buildMacros().
    int position = 0;
    for (const auto &row : rows)
        QTest::newRow(row[0]) << position++ << QString::fromUtf8(row[1]);
}

void TestBuiltinProperties::buildMacros()
{
    QFETCH(int, position);
    QFETCH(QString, help);
    MacroTable macros;
    MinimalProjectSystem system(&macros);
    // Checked before the indexed access, so a list that is too short ends the test instead of
    // being read out of range. A new macro needs both a row in the data function and a higher
    // number here.
    QCOMPARE(system.buildMacroDefinitions().size(), 29);
    const MacroPropertyClass *macro = system.buildMacroDefinitions().at(position);
    // The row name doubles as the expected macro name, so there is no separate column for it.
    QCOMPARE(macro->macroName(), QString::fromUtf8(QTest::currentDataTag()));
    QCOMPARE(macro->description(), help);
    // The expected group comes from a throwaway macro, which ties the check to whatever group the
    // MacroPropertyClass constructor assigns and not to a literal heading.
    QCOMPARE(macro->group(), MacroPropertyClass(QStringLiteral("X"), false, QString()).group());
    // Macro definitions must stay out of the table of project properties. The cast only lets the
    // pointer match the element type of the list; it is compared and never written through.
    QVERIFY(!system.propertyTable().values().contains(const_cast<MacroPropertyClass *>(macro)));
}

// Pins down which definition wins when two share a key, and that the losing one still exists and
// can be reached by other means. definitions() covers the same rule row by row; here the types and
// defaults show which object was returned.
void TestBuiltinProperties::keysRegisteredTwice()
{
    MacroTable macros;
    MinimalProjectSystem system(&macros);
    const PropertyClass *filter = system.findPropertyClass(QStringLiteral("filter"));
    QCOMPARE(filter, system.dynamicFolderFilterProperty());
    QCOMPARE(filter->type(), int(PropertyClass::String));
    // The folder filter is still a separate object with its own StringList type, although its key
    // now leads elsewhere.
    QVERIFY(system.folderFilterProperty() != filter);
    QCOMPARE(system.folderFilterProperty()->type(), int(PropertyClass::StringList));
    const PropertyClass *output = system.findPropertyClass(QStringLiteral("build_output_file_name"));
    // $(LIB) identifies the library definition as the holder of the shared key; the executable
    // one, with $(EXE), is fetched by its enumerator just below.
    QCOMPARE(output->defaultValue(), QStringLiteral("$(OutDir)/$(ProjectName)$(LIB)"));
    QCOMPARE(system.builtin(BuiltinProperty::BuildExecutableFileName)->defaultValue(),
             QStringLiteral("$(OutDir)/$(ProjectName)$(EXE)"));
}

// The six keys are those of the rows marked U in definitions_data(), and a lookup of any of them
// must return null. The key is passed as the failure message, so the output shows which one was
// found.
void TestBuiltinProperties::unregisteredKeys()
{
    MacroTable macros;
    MinimalProjectSystem system(&macros);
    for (const char *key : {"date_created", "date_modified", "full_path", "relative_path", "name",
                            "full_project_directory"})
        QVERIFY2(!system.findPropertyClass(QString::fromLatin1(key)), key);
    // 67 definitions, six of them unregistered and two keys given twice.
    QCOMPARE(system.propertyTable().size(), 67 - 6 - 2);
}

// Covers how the names given to the project system become choices: "Default" is put in front even
// when there are none, a colon inside a name separates two names, and empty names disappear.
void TestBuiltinProperties::fileTypeChoices_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("choices");
    QTest::newRow("none") << QStringList() << QStringList{"Default"};
    QTest::newRow("two") << QStringList{"C", "Linker Script"} << QStringList{"Default", "C", "Linker Script"};
    // Two names go in and three choices follow "Default", so a file type name cannot contain a
    // colon and remain one choice.
    QTest::newRow("colon splits") << QStringList{"A:B", "C"} << QStringList{"Default", "A", "B", "C"};
    QTest::newRow("empty parts dropped") << QStringList{"", "C", ""} << QStringList{"Default", "C"};
}

// Passes only the file type names; the project types are left to the constructor's default
// argument.
void TestBuiltinProperties::fileTypeChoices()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, choices);
    MacroTable macros;
    MinimalProjectSystem system(&macros, names);
    QCOMPARE(system.fileTypeProperty()->choices(), choices);
}

// Without project type names the choices are empty, and the help text keeps its sentence with
// nothing between the bold tags. This shows that the names in the text come from the constructor
// argument and are not fixed.
void TestBuiltinProperties::emptyProjectTypes()
{
    MacroTable macros;
    MinimalProjectSystem system(&macros);
    QVERIFY(system.projectTypeProperty()->choices().isEmpty());
    QVERIFY(system.projectTypeProperty()->description().endsWith(QStringLiteral("<b></b>.")));
    QCOMPARE(system.projectTypeProperty()->description(),
             QStringLiteral("Specifies the type of project to build. The options are <b></b>."));
}

// Checks the two switches of textCodecNames() separately and together: the first puts "Default" in
// front, the second appends the group after "~~".
void TestBuiltinProperties::codecNames()
{
    const QStringList plain = textCodecNames(false, false);
    // One less than the 44 entries of codecs, because "Default" is left out when the first
    // argument is false.
    QCOMPARE(plain.size(), 43);
    QCOMPARE(plain.first(), QStringLiteral("UTF-8"));
    QCOMPARE(plain.last(), QStringLiteral("HP-Roman8"));
    QCOMPARE(textCodecNames(true, true), codecs);
    QCOMPARE(textCodecNames(true, false).first(), QStringLiteral("Default"));
    QCOMPARE(textCodecNames(false, true).first(), QStringLiteral("UTF-8~~Common"));
}

// Walks the whole enumeration and requires a distinct definition for each value. The loop casts 0
// to 66 to BuiltinProperty, so the enumerators have to run without gaps from 0.
void TestBuiltinProperties::everyMemberExists()
{
    MacroTable macros;
    MinimalProjectSystem system(&macros);
    QSet<const PropertyClass *> seen;
    for (int id = 0; id < builtinPropertyCount; ++id) {
        const PropertyClass *definition = system.builtin(BuiltinProperty(id));
        QVERIFY(definition);
        // Compares addresses, not keys, so the two pairs that share a key pass as long as each
        // enumerator has its own object.
        QVERIFY(!seen.contains(definition));
        seen.insert(definition);
    }
    // Fixes the total at 67, the same number that unregisteredKeys() starts from. A new member
    // means updating both, and adding a row to definitions_data() so that its contents are checked
    // too.
    QCOMPARE(builtinPropertyCount, 35 + 32);
}

QTEST_GUILESS_MAIN(TestBuiltinProperties)
#include "tst_builtinproperties.moc"
