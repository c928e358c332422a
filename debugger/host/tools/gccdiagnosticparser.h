#pragma once

#include "project/diagnosticparser.h"

// Reads the output lines of the GNU and Clang drivers and their passes (cc1,
// cc1plus, as), of ld, of ltollvm and of the IAR assembler, compiler and
// linker into build-log diagnostics. The tool kind chooses the form:
// IAR assembler and compiler, IAR linker, or the GNU family (every other
// kind, ld included: the linker prints the same lines whether the driver
// runs it or a build step does). Kinds written: 0 plain message, 1 context
// location ("Included From File", "Inlined At": the build log attaches it
// to the diagnostic that follows), 2 note, 3 warning, 4 error.
//
// The linker's lines are read after its name ("<path>/ld: "), their place
// after the object file they name first; its errors without "error: "
// ("undefined reference to", "multiple definition of", a region that
// overflowed or that a section will not fit in, "cannot find ...") are
// errors, located where it names a source line. Its context lines
// ("<object>: in function ...") are no diagnostics.
class GCCDiagnosticParser : public DiagnosticParser
{
public:
    // The build log's kinds; the log keeps a context entry (its "remark")
    // until the diagnostic that follows adopts it.
    enum Kind {
        PlainKind = Bookmark::Message,
        ContextKind = Bookmark::Remark,
        NoteKind = Bookmark::Note,
        WarningKind = Bookmark::Warning,
        ErrorKind = Bookmark::Error,
    };

    GCCDiagnosticParser() = default;

    // The banners of the IAR tools, and GCC's "In function" / "At top
    // level" headers of the other tools.
    bool ignoreLine(const QString &line) override;
    // The diagnostic is written also when the answer is false.
    bool parse(const QString &line, Bookmark &diagnostic, bool isErrorOutput) override;

private:
    bool parseIarCompiler(const QString &line, Bookmark &diagnostic) const;
    bool parseIarLinker(const QString &line, Bookmark &diagnostic) const;
    bool parseGccFamily(const QString &line, Bookmark &diagnostic) const;
};
