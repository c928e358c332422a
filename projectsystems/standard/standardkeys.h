#pragma once

class PropertyClass;

// An extra definition registered from outside the project system (target
// connection options and the like). The definition stays its registrar's.
struct RegisteredProperty
{
    PropertyClass *definition = nullptr;
    bool privateSetting = false;
    int platformCategory = 0;
};

// Keys that every file of a build asks for: their definitions are
// looked up by name once, not on each question. A preprocessor family
// is followed by its _c_only, _cpp_only and _asm_only members.
enum class StandardHotKey : int {
    BuildExcludeFromBuild,
    CFilesAreCpp,
    BuildObjectFileName,
    BuildPreprocessOutputFileName,
    BuildDependencyFileName,
    BuildIntermediateDirectory,
    BuildAlwaysRebuild,
    CAdditionalOptionsFromFile,
    COnlyAdditionalOptionsFromFile,
    CppOnlyAdditionalOptionsFromFile,
    AsmAdditionalOptionsFromFile,
    LinkerAdditionalOptionsFromFile,
    CPreprocessorDefinitions,
    CPreprocessorUndefinitions = CPreprocessorDefinitions + 4,
    CUserIncludeDirectories = CPreprocessorUndefinitions + 4,
    CIncludeFiles = CUserIncludeDirectories + 4,
    CMacrosFiles = CIncludeFiles + 4,
    Count = CMacrosFiles + 4,
};
