/*
 * Hands tests direct references to the members of a CodeEdit. A test calls inspect with an editor,
 * gets a small inspector by value and picks a part from it. Nothing is copied on the way, so a
 * change made through a returned reference changes the editor itself.
 */
#pragma once

// The tests' way into a code editor's parts, which the editor keeps to
// itself: `inspect(editor).buffer()`, `inspect(editor).fields()` and so on.
// A const editor is inspected as a writable one, as the tests set up and read
// the same editor.

#include "editor/core/codeedit.h"

// Needs access to the members CodeEdit keeps to itself, so renaming or removing one of those means
// changing its accessor here.
class CodeEditInspector
{
public:
    // The const_cast lets tests that hold a const reference write as well. Writing is defined only
    // when the editor object itself was not created const.
    explicit CodeEditInspector(const CodeEdit &editor) : m_editor(const_cast<CodeEdit &>(editor)) {}

    // The accessors can be const and still return writable references, because the constness of
    // the inspector does not extend to the editor that m_editor refers to.
    CodeEditState &fields() const { return m_editor.fields; }
    CodeEditPaintState &paintState() const { return m_editor.paintState; }
    // Returns a reference to the pointer, so a test can replace the editor's parser as well as use
    // it.
    CodeEditParser *&parser() const { return m_editor.parser; }
    CodeDocument &document() const { return m_editor.document; }
    CodeEditBuffer &buffer() const { return m_editor.buffer; }
    CodeEditCoordinates &coordinates() const { return m_editor.coordinates; }
    CodeEditCaret &caret() const { return m_editor.caret; }
    CodeEditSearch &search() const { return m_editor.search; }
    CodeEditTextMetrics &metrics() const { return m_editor.metrics; }
    CodeEditDelimiterMatcher &delimiters() const { return m_editor.delimiters; }
    CodeEditFolding &folding() const { return m_editor.folding; }
    CodeEditDisplayOptions &displayOptions() const { return m_editor.displayOptions; }
    CodeEditDebugOperations &debugging() const { return m_editor.debugging; }
    CodeEditSelectionQueries &selectionQueries() const { return m_editor.selectionQueries; }
    CodeEditClipboardOperations &clipboardOperations() const { return m_editor.clipboardOperations; }
    CodeEditPlacementOperations &placement() const { return m_editor.placement; }
    CodeEditLanguageServerState &languageServerState() const { return m_editor.languageServerState; }
    CodeEditLanguageServerOperations &languageServer() const { return m_editor.languageServer; }
    CodeEditKeyboardState &keyboardState() const { return m_editor.keyboardState; }
    CodeEditCommandOperations &commandOperations() const { return m_editor.commandOperations; }
    CodeEditEditOperations &editOperations() const { return m_editor.editOperations; }
    CodeEditPrintOperations &printing() const { return m_editor.printing; }
    CodeEditTextSize &textSize() const { return m_editor.textSize; }
    CodeEditNavigationOperations &navigation() const { return m_editor.navigation; }
    CodeEditToolCommands &tools() const { return m_editor.tools; }
    CodeEditPointerOperations &pointer() const { return m_editor.pointer; }
    CodeEditFileOperations &files() const { return m_editor.files; }
    CodeEditKeyboard &keyboard() const { return m_editor.keyboard; }
    CodeEditTransactionEnd &transactionEnd() const { return m_editor.transactionEnd; }

private:
    // A reference without ownership: the editor must outlive the inspector and the references
    // taken from it.
    CodeEdit &m_editor;
};

inline CodeEditInspector inspect(const CodeEdit &editor) { return CodeEditInspector(editor); }
// Dereferences the pointer at once, so it must not be null.
inline CodeEditInspector inspect(const CodeEdit *editor) { return CodeEditInspector(*editor); }
