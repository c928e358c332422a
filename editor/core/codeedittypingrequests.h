#pragma once

// Language-server requests that typing starts: a typed completion trigger
// character of the server asks for completions (and the server's signature
// trigger for signatures); a line break in on-type formatting mode (indent
// mode 3) asks the server to format after the line feed.

#include <QChar>

class CodeEdit;

// After `typed` went into the document.
void requestCompletionForTyped(CodeEdit &editor, QChar typed);
// After the line break went into the document, with the caret behind it.
void requestOnTypeFormatting(CodeEdit &editor);
