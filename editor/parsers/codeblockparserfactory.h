#pragma once

// The parsers of code blocks in documentation documents ("\code{c}" up to
// "\endcode"): one new parser per code command, owned by the document's
// parser and never shared with the parsers the main window registers.

#include "editor/parsers/codeeditparser.h"

#include <memory>

// The parser for a code block's language name, compared exactly: "basic" and
// "classic-basic", "c" (function calls coloured), "xml", "asm", "javascript"
// and "js"; none for any other name.
std::unique_ptr<CodeEditParser> createCodeBlockParser(const QString &language);
