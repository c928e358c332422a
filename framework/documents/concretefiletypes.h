#pragma once

#include "framework/documents/filetype.h"

// The file types the main window registers for the files it knows. Each
// takes only its handler (the main window); all but the binary type pass
// true as the stored flag.

// A solution file: the family name followed by " Project File"; loads.
class ProjectFileType : public FileType
{
public:
    explicit ProjectFileType(FileTypeHandler *handler);
};

// "JavaScript File": edited by default, and runs in the script system
// itself instead of through the handler.
class JavaScriptFileType : public FileType
{
public:
    explicit JavaScriptFileType(FileTypeHandler *handler);
    // Hands the file's text up to its first zero byte (UTF-8) to the script
    // system: true when one took it, whatever the script then does; false
    // (after a message box) when the file cannot be read.
    bool run(const Path &file, ProjectElement *element) override;
};

// "Binary File": viewed by default, opened in the binary editor.
class BinaryFileType : public FileType
{
public:
    explicit BinaryFileType(FileTypeHandler *handler);
};

// "C source file", language C, type name "C".
class CFileType : public FileType
{
public:
    explicit CFileType(FileTypeHandler *handler);
};

// "C++ source file", language C++, type name "C++".
class CppFileType : public FileType
{
public:
    explicit CppFileType(FileTypeHandler *handler);
};

// "C include file", language C, type name "Header".
class HFileType : public FileType
{
public:
    explicit HFileType(FileTypeHandler *handler);
};

// "Assembly source file", language assembly, type name "Assembly".
class AsmFileType : public FileType
{
public:
    explicit AsmFileType(FileTypeHandler *handler);
};

// "Assembly include file", language assembly, no type name.
class IncFileType : public FileType
{
public:
    explicit IncFileType(FileTypeHandler *handler);
};

// "Package file": viewing installs the package (the main window recognises
// the class).
class PackageFileType : public FileType
{
public:
    explicit PackageFileType(FileTypeHandler *handler);
};

// "Python source file": edited, no compiled language.
class PythonFileType : public FileType
{
public:
    explicit PythonFileType(FileTypeHandler *handler);
};

class FileTypes;

// Fills a registry with the main window's types, one new object per key,
// all with the given handler: project, page, script, binary, XML, C, the
// C++ sources and headers (with `cpp`, which also gives names without a
// suffix the header type), assembly with the extra assembler suffix when
// there is one, packages and Python.
void registerStudioFileTypes(FileTypes &registry, FileTypeHandler *handler, bool cpp,
                             const QString &extraAssemblerSuffix);
