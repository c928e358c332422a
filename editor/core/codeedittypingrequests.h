#pragma once

// Language-server requests that typing starts: a typed completion trigger
// character of the server asks for completions (and the server's signature
// trigger for signatures); a line break in on-type formatting mode (indent
// mode 3) asks the server to format after the line feed.

#include <QChar>

class CodeEditLanguageServerOperations;
struct CodeEditLanguageServerState;
class CodeEditCaret;
struct CodeEditSettingsState;
namespace LanguageServer {
class TextDocumentInterface;
}

// The parts of an editor the typing requests use.
struct CodeEditTypingRequestParts
{
    // The server the document is open on, and its language.
    LanguageServer::TextDocumentInterface &document;
    // The indentation options.
    const CodeEditSettingsState &settings;
    const CodeEditCaret &caret;
    CodeEditLanguageServerState &serverState;
    CodeEditLanguageServerOperations &languageServer;
};

// After `typed` went into the document.
void requestCompletionForTyped(const CodeEditTypingRequestParts &parts, QChar typed);
// After the line break went into the document, with the caret behind it.
void requestOnTypeFormatting(const CodeEditTypingRequestParts &parts);
