#pragma once

#include "support/bookmark.h"

#include <QString>
#include <QtGlobal>

// The kind of program whose output a parser reads, decided from the
// program's base name (see DiagnosticParser::classifyTool).
enum DiagnosticToolKind {
    ToolUnknown = 0,
    ToolCC1 = 1,
    ToolCC1Plus = 2,
    ToolAs = 3,
    ToolGCC = 4,
    ToolGPlusPlus = 5,
    ToolLd = 6,
    ToolClang = 7,
    ToolIASMARM = 8,
    ToolICCARM = 9,
    ToolILINKARM = 10,
    ToolLTOLLVM = 11,
};

// Turns one line of a tool's output into a diagnostic. One parser serves
// one build step: the step runner sets the step's working directory and the
// base name of its program before the first line; the build log then asks
// ignoreLine and, for a line not ignored, parse on a fresh location.
class DiagnosticParser
{
public:
    DiagnosticParser() = default;
    virtual ~DiagnosticParser();
    DiagnosticParser(const DiagnosticParser &) = delete;
    DiagnosticParser &operator=(const DiagnosticParser &) = delete;

    // Fills `diagnostic` from the line (without its line end) and answers
    // whether the line is a diagnostic. `isErrorOutput` tells that the line
    // came from standard error. Never throws.
    virtual bool parse(const QString &line, Bookmark &diagnostic, bool isErrorOutput) = 0;
    // Whether the line is to be left out of the diagnostics altogether
    // (a banner, say); no line in the base.
    virtual bool ignoreLine(const QString &line);
    // The directory that relative file names are resolved against.
    virtual void setDirectory(const QString &directory);

    QString directory() const { return m_directory; }
    void setToolName(const QString &name);
    QString toolName() const { return m_toolName; }
    DiagnosticToolKind toolKind() const { return m_toolKind; }

    // The kind of a program by its base name; case-sensitive. Names ending
    // in "gcc" are ToolGCC; "g++" alone or after a prefix ending in '-' is
    // ToolGPlusPlus; the others must match whole ("clang++", "CC1" and
    // "ld.bfd" are unknown).
    static DiagnosticToolKind classifyTool(const QString &name);

protected:
    // A diagnostic as the parsers hand it back: the title is the message, or
    // the file name of `url` when the message is empty.
    static Bookmark makeDiagnostic(const QString &url, int line, int column, const QString &message,
                                             int kind);

private:
    QString m_directory;
    QString m_toolName;
    DiagnosticToolKind m_toolKind = ToolUnknown;
};

// The location scanner all parsers share: finds "file:line[:column]" in the
// UTF-8 bytes text[0, length) (NULs are ordinary bytes) and answers where the
// rest of the line begins (at most text + length), or null when no colon
// follows the start of the file name. The file name starts at the first word (at the start or
// after a blank) that begins with '/' or "./", else at the start; it ends at
// the first ':' after that. A line (and after a second ':' a column) is read
// only where a digit follows the colon; numbers too long for an int stop at
// INT_MAX. `line` and `column` are -1 when absent, `file` is empty for null.
const char *parseFileLineColumn(const char *text, qsizetype length, QString &file, int &line, int &column);
// The first ':' of text[0, length), or null; a negative length scans up to
// the terminating NUL.
const char *firstColon(const char *text, qsizetype length = -1);
