#pragma once

// The steps of a code editor's key press after the key code is made: Escape's
// own work, the snippet placeholders, the suggestion popup, the key map and
// the repeat count, and typing (automatic comment and surround of a stream
// selection, overwrite mode, joining typed characters into the previous undo
// step, the completion triggers). The editor owns one and runs it for each
// key press; keystroke play-back types through it too.

#include <QByteArray>
#include <QString>
#include <Qt>

class CodeDocument;
class CodeEditBrackets;
class CodeEditCaret;
class CodeEditCommandOperations;
class CodeEditDelimiterMatcher;
class CodeEditEditHost;
class CodeEditEditOperations;
class CodeEditLanguageServerOperations;
class CodeEditSelectionQueries;
class CodeEditSuggestion;
class QKeyEvent;
struct CodeEditKeyboardState;
struct CodeEditCommandState;
struct CodeEditLanguageServerState;
struct CodeEditSettingsState;
struct CodeEditViewState;
namespace LanguageServer {
class TextDocumentInterface;
}

// What the keyboard asks of the editor beyond its parts and its edits: the
// typing mode, the bound commands and the suggestion a key accepts.
class CodeEditKeyboardHost
{
public:
    virtual bool overwriteMode() const = 0;
    // Runs the editor's command of a slot signature ("toggleCommentSelection()").
    virtual void runCommand(const QByteArray &signature) = 0;
    virtual void surround(const QString &open, const QString &close) = 0;
    // Applies a suggestion of the popup to the document; the keyboard holds
    // the bracket around it.
    virtual void applySuggestion(CodeEditSuggestion &suggestion) = 0;

protected:
    ~CodeEditKeyboardHost() = default;
};

// The parts of the editor the keyboard works on.
struct CodeEditKeyboardParts
{
    // The lines typed over.
    CodeDocument &document;
    CodeEditCaret &caret;
    // The typing options.
    const CodeEditSettingsState &settings;
    // The view under the pointer.
    const CodeEditViewState &viewState;
    // The key map, the repeat count and the snippet line.
    CodeEditCommandState &commandState;
    CodeEditSelectionQueries &selection;
    CodeEditDelimiterMatcher &delimiters;
    // Whether the suggestion list follows the typing.
    CodeEditKeyboardState &keyboardState;
    // The deletions of overwrite mode and the joining of typing steps.
    CodeEditEditOperations &edits;
    // The smart indentation after typing.
    CodeEditCommandOperations &commands;
    // The document's server and the requests typing starts.
    LanguageServer::TextDocumentInterface &serverDocument;
    CodeEditLanguageServerState &serverState;
    CodeEditLanguageServerOperations &languageServer;
    CodeEditBrackets &brackets;
    // The write check, the insertion at the caret and the deletion of the
    // selection.
    CodeEditEditHost &editHost;
    CodeEditKeyboardHost &host;
};

class CodeEditKeyboard
{
public:
    explicit CodeEditKeyboard(const CodeEditKeyboardParts &parts) : m_parts(parts) {}

    void keyPress(QKeyEvent *event);
    // The modifiers that take part in a key code: Shift, Control and Alt
    // (Meta and keypad bits do not).
    static Qt::KeyboardModifiers heldModifiers(const QKeyEvent &event);
    // The code the editor's key map is keyed by: the key with its held
    // modifiers.
    static int keyCode(const QKeyEvent &event);
    // Types text as the keyboard does (`key` 0 for text from elsewhere).
    void typeText(const QString &typed, Qt::KeyboardModifiers held, int key);
    // One undo step of typing: the selection first, then the text inserted
    // or, in overwrite mode, typed over; joined with the previous typing by
    // the undo mode.
    void insertTypedText(const QString &typed, Qt::KeyboardModifiers held);
    // Typed over the characters after the caret (never its line break).
    void overwriteText(const QString &text);

private:
    void escape();
    // Ends an active snippet: its placeholders go.
    void endSnippet();
    bool snippetPlaceholder(bool forward);
    bool suggestionKey(QKeyEvent *event, int code);
    void commandOrText(QKeyEvent *event, int code, Qt::KeyboardModifiers held);
    bool hasStreamSelection() const;
    // The close flags of a typing step for the completion and signature
    // requests; sets the editor's completion trigger character.
    int completionFlags(const QString &text);

    CodeEditKeyboardParts m_parts;
};
