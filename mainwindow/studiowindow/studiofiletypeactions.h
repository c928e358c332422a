#pragma once

#include "framework/documents/filetype.h"

#include <QObject>

class StudioWindow;

// The actions the file-type registry hands to the main window: viewing and
// editing open the file in a binary or text editor by its type (viewing a
// package file installs it, asking the user first), loading opens a
// solution file unless a load is running, running, compiling and building
// report whether they were given a project element. Disassembly editors
// come with the product layer's windows; here none is made.
//
// A child of the window; the registry's file types are made with it as
// their handler.
class StudioFileTypeActions : public QObject, public FileTypeHandler
{
    Q_OBJECT
public:
    explicit StudioFileTypeActions(StudioWindow *window);

    bool onFileView(FileType *type, const Path &file, ProjectElement *element) override;
    bool onFileDisassemble(FileType *type, const Path &file, ProjectElement *element) override;
    bool onFileEdit(FileType *type, const Path &file, ProjectElement *element) override;
    bool onFileLoad(FileType *type, const Path &file, ProjectElement *element) override;
    bool onFileRun(FileType *type, const Path &file, ProjectElement *element) override;
    bool onFileCompile(FileType *type, const Path &file, ProjectElement *element) override;
    bool onFileBuild(FileType *type, const Path &file, ProjectElement *element) override;

private:
    StudioWindow *m_window;
    bool m_loading = false;
};
