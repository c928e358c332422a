/*
 * Builds the property definitions of project elements and the macro definitions from constant
 * tables of literals. The constructor walks the element rows, then the macro rows, then the build
 * rows, and the order of the rows becomes the order of the registered definitions and of the macro
 * list. Each property row passes through one lambda, which picks a constructor for the row's type,
 * applies its flags and stores the result under its id. Enumeration rows get their choices from
 * choiceList, which in turn calls textCodecNames for the file encodings. The object owns its
 * definitions, while the registered list and the macro list hold plain pointers to them.
 */
#include "project/builtinproperties.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/macropropertyclass.h"
#include "support/rowtext.h"

namespace {

using Id = BuiltinProperty;
using T = PropertyClass;

// Bits that are combined in the flags of a row and tested one by one when its definition is made.
// R | U is 1 + 4 = 5: read-only and left out of the registered list, but still configurable, since
// bit 2 is clear. A row with 0 is editable, configurable and registered. A new flag needs the next
// free bit, 8.
enum RowFlag {
    // Becomes setReadOnly(true) on the definition.
    ReadOnly = 1,     // shown, never edited or saved
    // Becomes setConfigurable(false) on the definition.
    CommonOnly = 2,   // values live in "Common" only
    // Keeps the definition out of m_registered; it is still created and stored under its id like
    // the others.
    Unregistered = 4, // reached through the project system's member alone
};

// Where an Enumeration row takes its choices from.
enum class Choices {
    // For rows of other types, whose choices are not read. An Enumeration row with this value
    // would get an empty list.
    None,
    // These choices carry their group after "~~", as in "UTF-8~~Common", unlike the plain texts of
    // the fixed lists below.
    TextCodecs,
    OpenActions,
    // The constructor's file type names with "Default" put in front.
    FileTypes,
    FlagColours,
    // The constructor's project type names as passed in, with no "Default" added.
    ProjectTypes,
    DefaultYesNo,
    YesNo,
    YesNoDont,
    PreBuildControl,
    PostBuildControl,
};

// One property as plain data: literals and numbers only, so that no QString is made before the
// constructor runs. The tables fill it by position, so a member added or moved here means changing
// every row of both tables, and two neighbours of the same type, such as group and title, can be
// swapped without a compile error.
struct Row
{
    // The index of the finished definition in m_definitions. It must be unique over both tables: a
    // second row with the same id would replace and destroy the first definition while
    // m_registered could still point to it.
    Id id;
    // Not unique: "filter" serves both FolderFilter and DynamicFolderFilter, and
    // "build_output_file_name" both the executable and the library file name. The id tells such
    // rows apart, so code that needs one of them cannot go by the key alone.
    const char *key;
    // Decides which PropertyClass constructor is used; an Enumeration is the type that also needs
    // choices.
    PropertyClass::Type type;
    const char *page;
    const char *group;
    const char *title;
    const char *defaultValue; // null: the platform default given to the constructor
    // Handed to the definition unchanged. The values in the tables run from -1001 to 0, and the
    // rows are not sorted by them: position in the table sets the creation order, this number does
    // not.
    int order;
    // A combination of RowFlag bits, or 0. It is an int because joining two enumerators with |
    // gives an int.
    int flags;
    // Read for Enumeration rows alone; the others pass N.
    Choices choices;
    const char *help; // null: the project-type help made from the type names
};

// One-letter forms that keep the flag and choice columns of the tables narrow. They live in the
// unnamed namespace and so cannot clash with names in other sources.
constexpr auto R = ReadOnly;
constexpr auto C = CommonOnly;
constexpr auto U = Unregistered;
constexpr auto N = Choices::None;

// Page and group texts used by many rows are named once, so that the rows of a group cannot drift
// apart in spelling. A few groups are written out in the rows themselves, such as "Library
// Options" and "(Information)". These constants have to stand before the tables that use them.
const char *const general = "General";
const char *const fileOptions = "File Options";
const char *const folderOptions = "Folder Options";
const char *const buildOptions = "Build Options";
const char *const generalOptions = "General Options";
const char *const sourceCodeOptions = "Source Code Options";
const char *const packageOptions = "Package Options";
const char *const stagingOptions = "Staging Options";
const char *const combiningOptions = "Combining Options";
const char *const userBuildStepOptions = "User Build Step Options";

// The element properties, in creation order.
const Row elementRows[] = {
    {Id::DateCreated, "date_created", T::String, general, fileOptions, "Date Created", "", 0, R | U, N,
     "The date/time the file was created."},
    {Id::DateModified, "date_modified", T::String, general, fileOptions, "Date Modified", "", 0, R | U, N,
     "The date/time the file was last modified."},
    {Id::Platform, "Platform", T::String, "Properties", "(Information)", "Platform", nullptr, 0, 0, N,
     "Specifies the platform for the project."},
    {Id::FullPath, "full_path", T::String, general, fileOptions, "Full Path", "", 0, R | U, N,
     "Specifies a full path to the file."},
    {Id::RelativePath, "relative_path", T::String, general, fileOptions, "Relative Path", "", 0, R | U, N,
     "Path of the file relative to the project directory."},
    {Id::Name, "Name", T::String, "Properties", "(Information)", "Name", "", 0, R, N,
     "Names the item. The macro $(ProjectNodeName) is set to this value."},
    {Id::FileName, "file_name", T::String, general, fileOptions, "File Name", "", 0, R, N,
     "The name of the file. This property will have global macro expansion applied to it. The following macros "
     "are set based on the value: $(InputDir) relative directory of file, $(InputName) file name without "
     "directory or extension, $(InputFileName) file name, $(InputExt) file name extension, $(InputPath) "
     "absolute path to the file name, $(RelInputPath) relative path from project directory to the file name."},
    {Id::FileCodec, "file_codec", T::Enumeration, general, fileOptions, "File Encoding", "Default", 0, C,
     Choices::TextCodecs, "Specifies the encoding to use when reading and writing the file."},
    {Id::FileOpenWith, "file_open_with", T::Enumeration, general, fileOptions, "File Open Action", "Default", 0, C,
     Choices::OpenActions, "Specifies how to open the file when it is double clicked."},
    {Id::FileType, "file_type", T::Enumeration, general, fileOptions, "File Type", "Default", 0, C,
     Choices::FileTypes, "The type of file. Default setting uses the file extension to determine file type."},
    {Id::FileFlag, "file_flag", T::Enumeration, general, fileOptions, "Flag", "None", 0, C, Choices::FlagColours,
     "Flag which you can use to draw attention to important files in your project."},
    {Id::ProjectFlag, "project_flag", T::Enumeration, general, "Project Options", "Flag", "None", 0, C,
     Choices::FlagColours, "Flag which you can use to draw attention to important projects in your solution."},
    {Id::SolutionFlag, "solution_flag", T::Enumeration, general, "Solution Options", "Flag", "None", 0, C,
     Choices::FlagColours, "Flag which you can use to draw attention to important projects in your solution."},
    {Id::FolderFilter, "filter", T::StringList, general, folderOptions, "Filter", "", 0, C, N,
     "A filter used when adding new files to the project."},
    {Id::DynamicFolderPath, "path", T::DirPath, general, folderOptions, "Dynamic Folder Directory", "", 0, C, N,
     "Dynamic folder directory specification - ; seperated directory names that will have global macro "
     "expansion applied to them."},
    {Id::DynamicFolderFilter, "filter", T::String, general, folderOptions, "Dynamic Folder Filter", "", 0, C, N,
     "Dynamic folder filter specification - ; seperated wildcards."},
    {Id::DynamicFolderRecurse, "recurse", T::Boolean, general, folderOptions, "Dynamic Folder Recurse", "No", 0, C,
     N, "Dynamic folder recurse into subdirectories."},
    {Id::DynamicFolderExclude, "exclude", T::StringList, general, folderOptions, "Dynamic Folder Exclude", "", 0, C,
     N, "Dynamic folder exclude specification - ; seperated wildcards."},
    {Id::ProjectType, "project_type", T::Enumeration, general, buildOptions, "Project Type", "Executable", -1000, 0,
     Choices::ProjectTypes, nullptr},
    {Id::SolutionName, "name", T::String, general, fileOptions, "Solution File Name", "", 0, R | U, N,
     "The name of the solution file."},
    {Id::ProjectDirectory, "project_directory", T::String, general, buildOptions, "Project Directory", "", -239, C,
     N,
     "Path of the project directory relative to the directory containing the project file. The macro "
     "$(ProjectDir) is set to the absolute path of this property."},
    {Id::FullProjectDirectory, "full_project_directory", T::String, general, fileOptions, "Full Project Directory",
     "", 0, R | U, N, "Specifies a full path to the project directory."},
    {Id::ProjectDependencies, "project_dependencies", T::StringList, general, buildOptions, "Project Dependencies",
     "", -140, 0, N,
     "Specifies the projects that are built before the current project is built. For Staging project types the "
     "dependent projects are built in sequence."},
    {Id::ProjectCanBuildInParallel, "project_can_build_in_parallel", T::Enumeration, general, buildOptions,
     "Project Can Build In Parallel", "Default", -150, 0, Choices::DefaultYesNo,
     "Specifies that dependent projects can be built in parallel. Default is No for Staging and Combining project "
     "types, Yes for all other project types."},
    {Id::Macros, "macros", T::StringList, general, buildOptions, "Project Macros", "", -210, 0, N,
     "Specifies macro values which are expanded in project properties and for file names in Common "
     "configuration only. Each macro is defined as <b>name=value</b> and are seperated by <b>;</b>."},
    {Id::PackageDependencies, "package_dependencies", T::StringList, general, packageOptions,
     "Package Dependencies", "", 0, C, N, "Specifies the packages the current project depends upon."},
    {Id::PackageDirectory, "package_directory", T::DirPath, general, packageOptions, "Package Directory", "", 0, C,
     N,
     "Specifies the directory packages are installed to. If no directory is specified, the default package "
     "directory is used."},
    {Id::BatchBuildConfigurations, "batch_build_configurations", T::StringList, general, buildOptions,
     "Batch Build Configurations", "", -160, 0, N, "The set of configurations to batch build."},
    {Id::InheritedConfigurations, "inherited_configurations", T::StringList, general, generalOptions,
     "Inherited Configurations", "", 0, 0, N, "The list of configurations that are inherited by this configuration."},
    {Id::ProjectInhibitIndexing, "project_inhibit_indexing", T::Boolean, general, sourceCodeOptions,
     "Inhibit Source Indexing", "No", 0, C, N,
     "Disable source indexing and code completion for files/folders/projects that would normally be indexed "
     "(C/C++ files in executable and library projects)."},
    {Id::SourceCodeControlDirectory, "source_code_control_directory", T::DirPath, general, sourceCodeOptions,
     "Source Code Control Directory", "$(SolutionDir)", 0, C, N, "Source code control directory root."},
    {Id::CodeCompletionOptions, "code_completion_options", T::StringList, general, sourceCodeOptions,
     "Additional Code Completion Compiler Options", "", 0, 0, N,
     "Additional source indexing and code completion compiler options."},
    {Id::EnvironmentVariables, "environment_variables", T::StringList, general, generalOptions,
     "Environment Variables", "", 0, C, N, "Environment variables to set on solution load."},
    {Id::CompilationDatabaseFile, "compilation_database_file", T::FileName, general, buildOptions,
     "Compilation Database File", "$(OutDir)/$(ProjectName).json", 0, 0, N,
     "The name of the compilation database file"},
    {Id::GenerateCompilationDatabaseFile, "generate_compilation_database_file", T::Enumeration, general,
     buildOptions, "Generate Compilation Database", "No", 0, 0, Choices::YesNo,
     "Generate a JSON formatted file named by the Compilation Database property."},
};

// The build options, in creation order (after the build macros).
const Row buildRows[] = {
    {Id::BuildToolchainDirectory, "build_toolchain_directory", T::DirPath, general, buildOptions,
     "Toolchain Directory", "$(StudioDir)", -100, 0, N,
     "Specify the root of the toolchain directory. This property will have macro expansion applied to it. The "
     "macro $(ToolChainDir) is set to this value."},
    {Id::BuildTreatWarningsAsErrors, "build_treat_warnings_as_errors", T::Boolean, general, buildOptions,
     "Treat Warnings as Errors", "No", -170, 0, N, "Treat all warnings as errors."},
    {Id::BuildSuppressWarnings, "build_suppress_warnings", T::Boolean, general, buildOptions, "Suppress Warnings",
     "No", -180, 0, N, "Don't report warnings."},
    {Id::BuildIntermediateDirectory, "build_intermediate_directory", T::DirPath, general, buildOptions,
     "Intermediate Directory", "$(ProjectName) $(Configuration)", 0, 0, N,
     "Specifies a relative path to the intermediate file directory. This property will have macro expansion "
     "applied to it. The macro $(IntDir) is set to this value."},
    {Id::BuildOutputDirectory, "build_output_directory", T::DirPath, general, buildOptions, "Output Directory",
     "$(ProjectName) $(Configuration)", 0, 0, N,
     "Specifies a relative path to the output file directory. This property will have macro expansion applied "
     "to it. The macro $(OutDir) is set to this value. The macro $(RootRelativeOutDir) is set relative to the "
     "<b>Root Output Directory</b> if specified."},
    {Id::BuildRootOutputDirectory, "build_root_output_directory", T::DirPath, general, buildOptions,
     "Root Output Directory", "", -229, 0, N,
     "Allows a common root output directory to be specified that can be referenced using the $(RootOutDir) "
     "macro."},
    {Id::BuildObjectFileName, "build_object_file_name", T::FileName, general, buildOptions, "Object File Name",
     "$(IntDir)/$(InputName)$(OBJ)", -224, 0, N, "Specifies a name to override the default object file name."},
    {Id::BuildExecutableFileName, "build_output_file_name", T::FileName, general, buildOptions,
     "Executable File Name", "$(OutDir)/$(ProjectName)$(EXE)", -225, 0, N,
     "Specifies a name to override the default executable file name."},
    {Id::BuildLibraryFileName, "build_output_file_name", T::FileName, general, "Library Options",
     "Library File Name", "$(OutDir)/$(ProjectName)$(LIB)", -224, 0, N,
     "Specifies a name to override the default library file name."},
    {Id::BuildPreprocessOutputFileName, "build_preprocess_output_file_name", T::FileName, general, buildOptions,
     "Preprocess Output File Name", "$(OutDir)/$(ProjectName).i", -224, 0, N,
     "Specifies a name to override the default preprocess output file name."},
    {Id::BuildQuietly, "build_quietly", T::Boolean, general, buildOptions, "Build Quietly", "Yes", -190, 0, N,
     "Suppress the display of startup banners and information messages."},
    {Id::BuildDebugInformation, "build_debug_information", T::Boolean, general, buildOptions,
     "Include Debug Information", "Yes", -120, 0, N, "Specifies whether symbolic debug information is generated."},
    {Id::BuildExcludeFromBuild, "build_exclude_from_build", T::Boolean, general, buildOptions, "Exclude From Build",
     "No", -1001, 0, N, "Specifies whether or not to exclude the project/folder/file from the build."},
    {Id::BuildAlwaysRebuild, "build_always_rebuild", T::Boolean, general, buildOptions, "Always Rebuild", "No",
     -200, 0, N, "Specifies whether or not to always rebuild the project/folder/file."},
    {Id::StageOutputFilePath, "stage_output_filepath", T::String, general, stagingOptions, "Output File Path",
     "$(OutDir)/$(RelInputPath)", 0, 0, N,
     "The output file path the stage command will create. This property will have macro expansion applied to "
     "it."},
    {Id::StageCommand, "stage_command", T::CommandLine, general, stagingOptions, "Stage Command",
     "cp \"$(RelInputPath)\" \"$(StageOutputFilePath)\"", 0, 0, N,
     "The command to execute. This property will have macro expansion applied to it with the additional "
     "<b>$(StageOutputFilePath)</b> macro set to the output filepath of the stage command."},
    {Id::StageCommandWorkingDirectory, "stage_command_wd", T::String, general, stagingOptions,
     "Stage Command Working Directory", "$(ProjectDir)", 0, 0, N,
     "The working directory in which the stage command is run. This property will have macro expansion applied "
     "to it."},
    {Id::StageSetReadOnly, "stage_set_readonly", T::Enumeration, general, stagingOptions, "Set To Read-only", "No",
     0, 0, Choices::YesNoDont, "Set the output file permissions to read only or read/write."},
    {Id::StagePostBuildCommand, "stage_post_build_command", T::CommandLine, general, stagingOptions,
     "Stage Project Command", "", 0, 0, N,
     "The command to execute after staging commands have executed. This property will have macro expansion "
     "applied to it."},
    {Id::StagePostBuildCommandWorkingDirectory, "stage_post_build_command_wd", T::String, general, stagingOptions,
     "Stage Project Command Working Directory", "$(ProjectDir)", 0, 0, N,
     "The working directory where the post build command runs. This property will have macro expansion applied "
     "to it."},
    {Id::StageOutputFilePathReplace, "stage_output_filepath_replace", T::String, general, stagingOptions,
     "Output File Path Replace", "", 0, 0, N,
     "A string to search for and optionally a string to replace it with. The search and replace strings are "
     "separated with a semicolon. If no replace string is supplied then the search string is removed. This "
     "property will have macro expansion applied to it."},
    {Id::CombineOutputFilePath, "combine_output_filepath", T::String, general, combiningOptions,
     "Output File Path", "", 0, 0, N,
     "The output file path the stage command will create. This property will have macro expansion applied to "
     "it."},
    {Id::CombineCommand, "combine_command", T::CommandLine, general, combiningOptions, "Combine Command", "", 0, 0,
     N,
     "The command to execute. This property will have macro expansion applied to it with the macro "
     "<b>$(CombiningOutputFilePath)</b> set to the output filepath of the combine command and the macro "
     "<b>$(CombiningRelInputPaths)</b> is set to the (project relative) names of all of the files in the "
     "project."},
    {Id::CombineCommandWorkingDirectory, "combine_command_wd", T::String, general, combiningOptions,
     "Combine Command Working Directory", "$(ProjectDir)", 0, 0, N,
     "The working directory in which the combine command is run. This property will have macro expansion "
     "applied to it."},
    {Id::CombineSetReadOnly, "combine_set_readonly", T::Enumeration, general, combiningOptions, "Set To Read-only",
     "No", 0, 0, Choices::YesNoDont, "Set the output file to read only or read/write."},
    {Id::PropertyGroupsFilePath, "property_groups_file_path", T::ProjFileName, general, buildOptions,
     "Property Groups File", "", -80, 0, N,
     "The file containing the property groups for this project. This is applicable to <b>Executable</b> and "
     "<b>Externally Built Executable</b> project types only."},
    {Id::PreBuildCommand, "pre_build_command", T::CommandLine, general, userBuildStepOptions, "Pre-Build Command",
     "", 0, 0, N,
     "The command to execute before a project build. This property will have macro expansion applied to it."},
    {Id::PreBuildCommandWorkingDirectory, "pre_build_command_wd", T::String, general, userBuildStepOptions,
     "Pre-Build Command Working Directory", "$(ProjectDir)", 0, 0, N,
     "The working directory in which the pre-build command is run. This property will have macro expansion "
     "applied to it."},
    {Id::PreBuildCommandControl, "pre_build_command_control", T::Enumeration, general, userBuildStepOptions,
     "Pre-Build Command Control", "Run When Build Required", 0, 0, Choices::PreBuildControl,
     "Controls when the pre-build command is run, either <b>Always Run</b> or when <b>Run When Build "
     "Required</b>."},
    {Id::PostBuildCommand, "post_build_command", T::CommandLine, general, userBuildStepOptions,
     "Post-Build Command", "", 0, 0, N,
     "The command to execute after a project build. This property will have macro expansion applied to it."},
    {Id::PostBuildCommandWorkingDirectory, "post_build_command_wd", T::String, general, userBuildStepOptions,
     "Post-Build Command Working Directory", "$(ProjectDir)", 0, 0, N,
     "The working directory in which the post-build command is run. This property will have macro expansion "
     "applied to it."},
    {Id::PostBuildCommandControl, "post_build_command_control", T::Enumeration, general, userBuildStepOptions,
     "Post-Build Command Control", "Run When Build Has Occurred", 0, 0, Choices::PostBuildControl,
     "Controls when the post-build command is run, either <b>Always Run</b> or when <b>Run When Build Has "
     "Occurred</b>."},
};

// One build macro. Unlike a property row it has no id, so a macro is reached through its place in
// the list or its name, and adding one takes no more than a new row.
struct MacroRow
{
    // Written without the dollar sign and brackets: "IntDir" is the macro that the help texts call
    // $(IntDir).
    const char *name;
    // Passed on as a bare pointer to a literal, which stays valid for the whole run. A text put
    // together at run time would not give that guarantee.
    const char *help;
};

// The build macros, in creation order (the help texts are shown as they stand).
const MacroRow macroRows[] = {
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
    {"ProjectDir", "The absolute value of the <b>Project Directory</b> project property of the current proje ct. "
                   "If this isn't set then the directory containing the solution file."},
    {"ProjectName", "The project name of the current project."},
    {"ProjectNodeName", "The name of the selected project node."},
    {"RootOutDir", "The macro-expanded value of the <b>Root Output Directory</b> project property."},
    {"RootRelativeOutDir", "The relative path to get from the path specified by the <b>Output Directory</b> "
                           "project property to the path specified by the <b>Root Output Directory</b> project "
                           "property."},
    {"RelInputPath", "The relative path to the input file from the project directory or the full path if not "
                     "relative."},
    {"RelInputDir", "The relative path to the directory containing the input file from the project directory or "
                    "dot if not relative."},
    {"SolutionDir", "The absolute path of the directory containing the solution file."},
    {"SolutionExt", "The extension of the solution file without the dot."},
    {"SolutionFileName", "The filename of the solution file."},
    {"SolutionName", "The basename of the solution file."},
    {"SolutionPath", "The absolute path of the solution file."},
    {"ToolChainDir", "The macro-expanded value of the <b>Tool Chain Directory</b> project property."},
};

// One text encoding and the heading it is listed under. The two parts are joined as name, "~~",
// group when a caller asks for groups.
struct CodecRow
{
    // The text offered as the choice. Changing the spelling changes the names returned by
    // textCodecNames, with and without groups.
    const char *name;
    // Left out of the result when the caller does not ask for groups.
    const char *group;
};

// The row order is the order of the names returned. Rows of one group stand together, and UTF-8
// comes first so that the "Default" entry, which is added in front under "Common", sits next to
// the other member of that group. A new encoding belongs inside the run of its group.
const CodecRow codecRows[] = {
    {"UTF-8", "Common"},        {"ISO-8859-1", "ISO"},        {"ISO-8859-2", "ISO"},
    {"ISO-8859-3", "ISO"},      {"ISO-8859-4", "ISO"},        {"ISO-8859-5", "ISO"},
    {"ISO-8859-6", "ISO"},      {"ISO-8859-7", "ISO"},        {"ISO-8859-8", "ISO"},
    {"ISO-8859-9", "ISO"},      {"ISO-8859-10", "ISO"},       {"ISO-8859-13", "ISO"},
    {"ISO-8859-14", "ISO"},     {"ISO-8859-15", "ISO"},       {"ISO-8859-16", "ISO"},
    {"CP 850", "Code Pages"},   {"CP 866", "Code Pages"},     {"CP 874", "Code Pages"},
    {"CP 1250", "Code Pages"},  {"CP 1251", "Code Pages"},    {"CP 1252", "Code Pages"},
    {"CP 1253", "Code Pages"},  {"CP 1254", "Code Pages"},    {"CP 1255", "Code Pages"},
    {"CP 1256", "Code Pages"},  {"CP 1257", "Code Pages"},    {"CP 1258", "Code Pages"},
    {"BIG-5", "Eastern"},       {"BIG5-HKSCS", "Eastern"},    {"EUC-JP", "Eastern"},
    {"EUC-KR", "Eastern"},      {"GB2312", "Eastern"},        {"GBK", "Eastern"},
    {"GB18030", "Eastern"},     {"ISO-2022-JP", "Eastern"},   {"Shift-JIS", "Eastern"},
    {"TSCII", "Eastern"},       {"KOI8-R", "Eastern"},        {"KOI8-U", "Eastern"},
    {"TIS-620", "Eastern"},     {"UTF-16", "Others"},         {"Apple Roman", "Others"},
    {"HP-Roman8", "Others"},
};

// Makes a string list from literals, keeping their order and any duplicates. Each byte is read as
// one Latin-1 character, so the texts should stay plain ASCII: a UTF-8 encoded accent in the
// source would come out as two characters.
QStringList latin1List(std::initializer_list<const char *> texts)
{
    // Built by appending, so an empty initializer list gives an empty list.
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

// Gives the choices of an Enumeration row. The fixed sets are written here, codecs and flag
// colours come from their own functions, and the two lists that depend on the caller are passed in
// ready for use. A row's default value is not checked against the result, so a text changed here
// has to be changed in the table as well, for example "Run When Build Required".
QStringList choiceList(Choices choices, const QStringList &fileTypes, const QStringList &projectTypes)
{
    // There is no default label, so a compiler that checks switches over enumerations can report a
    // new Choices value that has no case yet.
    switch (choices) {
    case Choices::None:
        return QStringList();
    case Choices::TextCodecs:
        // Both arguments are true, which selects the list that is made once and shared with other
        // callers of that form.
        return textCodecNames(true, true);
    case Choices::OpenActions:
        return latin1List({"Default", "Text Editor", "Binary Editor", "Web Browser", "HTML Viewer", "Run File"});
    case Choices::FileTypes:
        // Already starts with "Default" and is already split at colons by the constructor.
        return fileTypes;
    case Choices::FlagColours:
        return flagColourNames();
    case Choices::ProjectTypes:
        return projectTypes;
    case Choices::DefaultYesNo:
        // Three states: "Default" leaves the decision to the project type, as the help of Project
        // Can Build In Parallel describes, so it is not the same as either answer.
        return latin1List({"Default", "Yes", "No"});
    case Choices::YesNo:
        return latin1List({"Yes", "No"});
    case Choices::YesNoDont:
        // "Don't" is a third answer apart from "No". Both rows that use this set start out as
        // "No".
        return latin1List({"Yes", "No", "Don't"});
    case Choices::PreBuildControl:
        return latin1List({"Always Run", "Run When Build Required"});
    case Choices::PostBuildControl:
        return latin1List({"Always Run", "Run When Build Has Occurred"});
    }
    // Reached only with a value outside the enumerators; it also gives the function a result on
    // every path.
    return QStringList();
}

} // namespace

// Creates all definitions at once. The file type names and project type names become the choices
// of their rows, and platformDefault fills the one default that the tables leave null, that of
// Platform. The arguments are needed only while the constructor runs, since the lambda that refers
// to them is not kept.
BuiltinDefinitions::BuiltinDefinitions(const QStringList &fileTypeNames, const QStringList &projectTypeNames,
                                       const QString &platformDefault)
{
    // A type name holding ':' becomes several choices: kept, since stored
    // files may name either part.
    const QString fileTypeText = QStringLiteral("Default:") + fileTypeNames.join(QLatin1Char(':'));
    // With the names "C" and "A:B" the text is "Default:C:A:B" and the choices are Default, C, A
    // and B. Skipping empty parts matters when there are no names at all: "Default:" then gives
    // just Default, not Default and a blank choice.
    const QStringList fileTypes = fileTypeText.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Used for the row whose help is null, Project Type, because its text depends on the names
    // passed in. The names "Executable" and "Library" give "<b>Executable, Library</b>" at the end
    // of the sentence.
    const QString projectTypeHelp = QStringLiteral("Specifies the type of project to build. The options are <b>") +
                                    projectTypeNames.join(QStringLiteral(", ")) + QStringLiteral("</b>.");

    // Turns one row into a definition and files it. It captures by reference, which is sound
    // because it is called only within this constructor, where the lists and texts above are still
    // alive.
    auto create = [&](const Row &row) {
        const QString key = QString::fromLatin1(row.key);
        // Rows come in runs of one page and one group: their texts are shared.
        const QString page = sharedRowText(row.page);
        // Groups go through the same sharing as pages. Key and title are converted afresh for each
        // row, as they mostly differ from row to row.
        const QString group = sharedRowText(row.group);
        const QString title = QString::fromLatin1(row.title);
        // A row's own help text stays static until asked for.
        const QString help = row.help ? QString() : projectTypeHelp;
        // Null and "" are different here: null takes the platform default, while "" gives an empty
        // default value. Clearing a default in a table therefore means writing "", not nullptr.
        const QString defaultValue = row.defaultValue ? QString::fromLatin1(row.defaultValue) : platformDefault;
        // Held locally until every setting is applied, then moved into place at the end.
        std::unique_ptr<PropertyClass> definition;
        // Three ways to construct: an Enumeration needs its choice list, DynamicFolderRecurse
        // takes the constructor with a bool default, and the rest pass their type and the default
        // as text. For DynamicFolderRecurse neither the type nor the "No" of its row is handed
        // over: the false in the call is what counts, so an edit of that column alone has no
        // effect. The other Boolean rows do use their text, "Yes" or "No".
        if (row.type == PropertyClass::Enumeration)
            definition = std::make_unique<PropertyClass>(key, row.type,
                                                         choiceList(row.choices, fileTypes, projectTypeNames), page,
                                                         group, title, help, defaultValue, row.order, 0);
        else if (row.id == Id::DynamicFolderRecurse)
            definition = std::make_unique<PropertyClass>(key, page, group, title, help, false, row.order);
        else
            definition = std::make_unique<PropertyClass>(key, row.type, page, group, title, help, defaultValue,
                                                         row.order);
        // The pointer, not a copy in a QString, is handed over here, so row.help has to be a
        // literal that outlives the definition. Rows without a help text already received theirs
        // through the constructor.
        if (row.help)
            definition->setStaticLongDescription(row.help);
        // Set only when the bit is present; without it the definition keeps what its constructor
        // gave it. The same goes for the next flag.
        if (row.flags & ReadOnly)
            definition->setReadOnly(true);
        // Tested separately from ReadOnly, as a row may carry both, either or neither.
        if (row.flags & CommonOnly)
            definition->setConfigurable(false);
        // The pointer has to be taken before the move below, which leaves the local variable null.
        // It stays valid after the move because only the ownership changes hands, not the address
        // of the definition.
        if (!(row.flags & Unregistered))
            m_registered.push_back(definition.get());
        // The id is the index, so a definition is found without a search and the order of the rows
        // does not matter for the lookup. An id added to the enumeration without a row gets no
        // definition here.
        m_definitions[std::size_t(row.id)] = std::move(definition);
    };

    // Element rows come first, so in m_registered they stand ahead of all build rows.
    for (const Row &row : elementRows)
        create(row);
    // Macros are made between the two tables and kept in containers of their own; they appear
    // neither in m_definitions nor in m_registered.
    for (const MacroRow &row : macroRows) {
        // Each macro is a separate heap object, so its address does not change when the vector
        // grows and moves its owning pointers. Storing the objects by value would break the
        // pointers collected on the next line.
        m_macros.push_back(std::make_unique<MacroPropertyClass>(QString::fromLatin1(row.name), false, row.help));
        // A parallel list of plain pointers in the same order as m_macros. It owns nothing and is
        // valid for as long as this object lives.
        m_macroList.append(m_macros.back().get());
    }
    // The same lambda as for the element rows, so flags and null columns have the same meaning in
    // both tables.
    for (const Row &row : buildRows)
        create(row);
}

// Defined here, where PropertyClass and MacroPropertyClass are complete types, as the owning
// pointers need in order to delete them. Pointers taken from the registered list or the macro list
// dangle from then on.
BuiltinDefinitions::~BuiltinDefinitions() = default;

namespace {

// Builds the list anew from codecRows. With both arguments true it starts "Default~~Common",
// "UTF-8~~Common", "ISO-8859-1~~ISO"; with both false it starts "Default" no longer, but "UTF-8",
// "ISO-8859-1".
QStringList makeTextCodecNames(bool withDefault, bool withGroups)
{
    QStringList names;
    // "Default" is not a row of the table, because it names no encoding and some callers may want
    // real encodings only. It goes in before the loop so that it is the first entry.
    if (withDefault)
        names.append(withGroups ? QStringLiteral("Default~~Common") : QStringLiteral("Default"));
    // The table is walked in order and nothing is sorted or filtered, so the result keeps the
    // grouping of the rows.
    for (const CodecRow &row : codecRows) {
        QString name = QString::fromLatin1(row.name);
        // "~~" separates the name from its group, so neither part may contain it. Whoever asks for
        // this form has to expect the suffix: the entry is "CP 850~~Code Pages", not "CP 850".
        if (withGroups)
            name += QStringLiteral("~~") + QString::fromLatin1(row.group);
        names.append(name);
    }
    return names;
}

} // namespace

// Gives the encoding names as choices, optionally with a leading "Default" and with group
// suffixes. The list is returned by value, so a caller may change its own without touching the
// shared one; Qt copies the contents only when such a change is made.
QStringList textCodecNames(bool withDefault, bool withGroups)
{
    // The form with the default and the groups serves both the settings and
    // the project definitions at start-up: made once.
    static const QStringList withBoth = makeTextCodecNames(true, true);
    // The other three combinations are built on each call, so a caller that needs one of them
    // often should keep the result. The shared list is made on the first call of any form, since
    // the static above is reached before the arguments are looked at.
    return withDefault && withGroups ? withBoth : makeTextCodecNames(withDefault, withGroups);
}
