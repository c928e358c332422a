#pragma once

#include "framework/documents/filetype.h"

#include <QString>
#include <QStringList>

#include <functional>

class CodeEdit;
class FileTypes;
class StudioWindow;

// A board memory definition file: opened for editing.
class MemoryMapFileType : public FileType
{
public:
    explicit MemoryMapFileType(FileTypeHandler *handler);
};

// A program image in one of the load-file formats; it opens as a
// disassembly of its contents, in the format named here.
class LoadFileFileType : public FileType
{
public:
    LoadFileFileType(FileTypeHandler *handler, int defaultIconChoice, const QString &displayName,
                     const char *formatName);

    const char *formatName() const { return m_formatName; }
    // Raises the open disassembly view of the file, else makes one through
    // the view factory (loadFileDisassemblyFactory) and adds it to the main
    // window; false when no view can be made.
    bool disassemble(const Path &file, ProjectElement *element) override;

private:
    const char *m_formatName;
};

// A STAPL script: edited by default; Run reads it and hands it to the main
// window's script runner.
class STAPLScriptFileType : public FileType
{
public:
    explicit STAPLScriptFileType(FileTypeHandler *handler);

    // False, after telling the user, when the file cannot be read.
    bool run(const Path &file, ProjectElement *element) override;
};

// The view that shows a load file as disassembly: the parent window, the
// path, the format name, the action's element and the build configuration.
// The disassembly views of program files supply it; until one registers,
// no view is made.
using LoadFileDisassemblyFactory = std::function<CodeEdit *(StudioWindow *window, const Path &path,
                                                            const char *formatName, ProjectElement *element,
                                                            const QString &configuration)>;
void setLoadFileDisassemblyFactory(LoadFileDisassemblyFactory factory);
const LoadFileDisassemblyFactory &loadFileDisassemblyFactory();

// The handler of the window's file types: its file-type actions (which add
// a made disassembly to the window's editors), else the window itself.
FileTypeHandler *windowFileTypeHandler(StudioWindow &window);

// Registers the product window's file types in `types`, with the window's
// file-type handler: "Board_Memory_Definition_File", the seven load-file
// extensions, then "stp", "stapl" and "jam". Answers the keys in that order.
QStringList registerLumoraFileTypes(StudioWindow &window, FileTypes &types);
