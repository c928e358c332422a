#pragma once

#include "project/diagnosticparser.h"

// The parser of tools without one of their own: any location the scanner
// finds, and the severity words "error: "/"Error: " (4), "warning: "/
// "Warning: " (3) and "note: "/"Info: " (2) anywhere in the line, error
// words first. A relative file is looked up in the directory; a file that
// does not exist leaves the diagnostic without one. Every line holding a
// colon is accepted: with a line number and text after it and no severity
// word it is an error. The diagnostic is assigned also when the answer is
// false.
class StandardDiagnosticParser : public DiagnosticParser
{
public:
    bool parse(const QString &line, Bookmark &diagnostic, bool isErrorOutput) override;
};
