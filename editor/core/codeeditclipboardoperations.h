#pragma once

// The code editor's clipboard operations that are not slots: cutting and
// copying the selection, the caret line or the bookmarked lines (each also
// appending to the clipboard), the paste step with its line-end
// normalisation and block insertion, and the three text transformations of
// the paste-as commands. An editor owns one (`CodeEdit::clipboardOperations`);
// the command slots (cut(), copyAppend(), paste(), ...) sit in CodeEdit and
// call it; the bodies are in editor/commands/codeeditclipboard.cpp.

#include <QString>

class CodeEdit;

class CodeEditClipboardOperations
{
public:
    explicit CodeEditClipboardOperations(CodeEdit &editor) : m_editor(editor) {}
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
    CodeEdit &m_editor;
};
