#pragma once

#include "project/diagnosticlocation.h"

#include <QString>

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
    virtual bool parse(const QString &line, DiagnosticLocation &diagnostic, bool isErrorOutput) = 0;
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

private:
    QString m_directory;
    QString m_toolName;
    DiagnosticToolKind m_toolKind = ToolUnknown;
};
