#pragma once

// The code editor's clipboard operations that are not slots: cutting and
// copying the selection, the caret line or the bookmarked lines (each also
// appending to the clipboard), the paste step with its line-end
// normalisation and block insertion, and the three text transformations of
// the paste-as commands. An editor owns one (`CodeEdit::clipboardOperations`);
// the command slots (cut(), copyAppend(), paste(), ...) sit in CodeEdit and
// call it; the bodies are in editor/commands/codeeditclipboard.cpp.

#include "editor/document/codeeditposition.h"

#include <QString>

class CodeEditBrackets;
class CodeEditBuffer;
class CodeEditCommandOperations;
class CodeEditCoordinates;
class CodeEditEditOperations;
class CodeEditCaret;
struct CodeEditTransactionState;
struct CodeEditCommandState;

// What the clipboard operations ask of the editor beyond its lines, its
// state and its parts: the write check, the selection and the caret, the
// text edits at the caret, and the reports of what went to the clipboard.
class CodeEditClipboardHost
{
public:
    virtual bool checkEditable() = 0;
    virtual bool hasSelection() const = 0;
    // A selection with content (a block one has width).
    virtual bool isSelecting() const = 0;
    virtual QString selectedText() const = 0;
    virtual void deleteSelection() = 0;
    virtual void clearSelection() = 0;
    virtual void setSelection(const CodeEditSelection &selection, bool leaveBlockMode) = 0;
    // 0 the anchor, 1 the moving end.
    virtual void setSelectionEndpoint(int index, const CodeEditBufferPosition &position) = 0;
    virtual void updateSelectionHighlight() = 0;
    virtual void setCaretPosition(const CodeEditBufferPosition &position) = 0;
    virtual void insertText(const QString &text) = 0;
    virtual void insertTextAt(const CodeEditBufferPosition &position, const QString &text, bool record) = 0;
    // A status message, and the texts cut and copied.
    virtual void showMessage(const QString &text) = 0;
    virtual void textCut(const QString &text) = 0;
    virtual void textCopied(const QString &text) = 0;

protected:
    ~CodeEditClipboardHost() = default;
};

class CodeEditClipboardOperations
{
public:
    // The lines, the caret and selection fields and the position
    // conversions; the edit brackets; the edit and command parts for
    // whole-line selection, column inserts, deletion and word selection.
    CodeEditClipboardOperations(CodeEditBuffer &buffer, const CodeEditTransactionState &transactionState,
                                CodeEditCommandState &commandState, CodeEditCaret &caret,
                                const CodeEditCoordinates &coordinates, CodeEditBrackets &brackets, CodeEditEditOperations &edits,
                                CodeEditCommandOperations &commands, CodeEditClipboardHost &host)
        : m_buffer(buffer), m_transactionState(transactionState), m_commandState(commandState), m_caret(caret),
          m_coordinates(coordinates), m_brackets(brackets), m_edits(edits),
          m_commands(commands), m_host(host)
    {
    }
    CodeEditClipboardOperations(const CodeEditClipboardOperations &) = delete;
    CodeEditClipboardOperations &operator=(const CodeEditClipboardOperations &) = delete;

    void cutSelection(bool append);
    void copySelection(bool append);
    void cutLine(bool append);
    void copyLine(bool append);
    void cutMarkedLines(bool append);
    void copyMarkedLines(bool append);
    // Copies the URL of the link under the caret; nothing off a link.
    void copyLinkAtCaret();

    // Pastes `text` (CR LF and lone CR become line feeds) in place of the
    // selection, as one "Paste" step.
    void pasteText(const QString &text);
    // Inserts at the caret, into every row of a block selection over lines,
    // or as a block when the clipboard's text came from a block copy.
    void insertClipboardText(const QString &text);

    // A C string literal of `text` that compiles to the same characters:
    // backslash, double quote, line feed, carriage return and tab escaped,
    // other control characters as \x escapes.
    static QString makeString(const QString &text);
    // A C block comment holding `text`; a "*/" inside becomes "**".
    static QString makeComment(const QString &text);
    // `text` with the HTML-special characters as entities.
    static QString makeHTML(const QString &text);

    // The ring commands and the anchor swap (slots of CodeEdit).
    void pasteRing();
    void cycleRing();
    void swapSelectionAnchors();
    void convertSelectionToString();
    void convertSelectionToHTML();
    // The clipboard's plain text pasted `argument` times (at least once).
    void pasteRepeated();
    void pasteTransformed(int command, QString (*transform)(const QString &));

private:
    // Shows a status message when no transaction is open.
    void report(const QString &text);
    // A selection with content that cut and copy act on.
    bool hasContent() const { return m_host.isSelecting(); }

    CodeEditBuffer &m_buffer;
    const CodeEditTransactionState &m_transactionState;
    CodeEditCommandState &m_commandState;
    CodeEditCaret &m_caret;
    const CodeEditCoordinates &m_coordinates;
    CodeEditBrackets &m_brackets;
    CodeEditEditOperations &m_edits;
    CodeEditCommandOperations &m_commands;
    CodeEditClipboardHost &m_host;
};
