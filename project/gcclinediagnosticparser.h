#pragma once

#include "project/diagnosticparser.h"

// Reads the one-line diagnostics of GCC-style tools:
//     file:line[:column]: (fatal error|error|warning|note|remark): message
// giving the kinds 5 to 1. A relative file is taken relative to the
// parser's directory. Lines without a line number (the "file: In function"
// headers, "cc1: ..." messages, source excerpts) are no diagnostics.
class GccLineDiagnosticParser : public DiagnosticParser
{
public:
    bool parse(const QString &line, Bookmark &diagnostic, bool isErrorOutput) override;
};
