#pragma once

// A file-type handler for the tests that records which operation ran.

#include "framework/documents/filetype.h"

#include "support/path.h"

#include <QString>
#include <QStringList>

namespace frameworktest {

// Records which handler operation ran; answers `answer`.
class RecordingHandler : public FileTypeHandler
{
public:
    bool onFileView(FileType *, const Path &, ProjectElement *) override { return note("View"); }
    bool onFileDisassemble(FileType *, const Path &, ProjectElement *) override { return note("Disassemble"); }
    bool onFileEdit(FileType *, const Path &, ProjectElement *) override { return note("Edit"); }
    bool onFileLoad(FileType *, const Path &, ProjectElement *) override { return note("Load"); }
    bool onFileRun(FileType *, const Path &, ProjectElement *) override { return note("Run"); }
    bool onFileCompile(FileType *, const Path &, ProjectElement *) override { return note("Compile"); }
    bool onFileBuild(FileType *t, const Path &file, ProjectElement *) override
    {
        lastType = t;
        lastFile = file.toString();
        return note("Build");
    }

    bool note(const char *what)
    {
        calls.append(QString::fromLatin1(what));
        return answer;
    }

    QStringList calls;
    bool answer = true;
    FileType *lastType = nullptr;
    QString lastFile;
};

} // namespace frameworktest
