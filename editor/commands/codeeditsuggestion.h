#pragma once

// The entries of the editor's suggestion list: a completion item of the
// language server or a code template whose keyword matches the text before
// the caret. The list row that shows an entry owns it; accepting the entry
// applies it to the editor inside one transaction. Applying is done on the
// few parts of the editor it edits (CodeEditSuggestionParts); `apply` only
// gathers them from the editor.

#include "editor/document/codeeditposition.h"
#include "framework/guibuilder/codeedittemplate.h"

#include <QString>

class CodeEdit;
class CodeEditBuffer;
class CodeEditCaret;
class CodeEditCoordinates;
class CodeEditEditHost;
class CodeEditEditOperations;
class CodeEditLanguageServerOperations;
class CodeEditSelectionQueries;
struct CodeEditSettingsState;

// The parts of the editor that applying an entry works on.
struct CodeEditSuggestionParts
{
    // The lines read, and the one that takes a snippet's placeholders.
    const CodeEditBuffer &buffer;
    // The caret placed and the selection set after the insertion.
    CodeEditCaret &caret;
    // The indentation and tab options.
    const CodeEditSettingsState &settings;
    // Display columns of a line's text.
    const CodeEditCoordinates &coordinates;
    // Whether a block selection spans rows.
    const CodeEditSelectionQueries &selection;
    // Deletions, column edits, white space and the snippet line.
    CodeEditEditOperations &edits;
    // The replacement of a server range.
    CodeEditLanguageServerOperations &languageServer;
    // The recorded insertion at a position (the caret after it).
    CodeEditEditHost &editHost;
};

// Where the text an entry replaces stood when the entry was made: its line
// and the length of that line then. What the user typed or deleted in the
// word since moves the end of that text by as much as the line grew or
// shrank, so that an accepted entry replaces the word as it stands at the
// caret, not the word the list was made for.
struct CodeEditSuggestionOrigin
{
    // -1: not known; the entry replaces the text it was made with.
    int line = -1;
    int lineLength = 0;
};

class CodeEditSuggestion
{
public:
    virtual ~CodeEditSuggestion();
    virtual QString label() const = 0;
    // Shown right-aligned in bold.
    virtual QString detail() const { return QString(); }
    // Accepting it also asks for signature help.
    virtual bool isCallable() const { return false; }
    // The margin image shown before the label.
    virtual int iconKind() const = 0;
    virtual void apply(CodeEdit *editor) = 0;

    // Opens a transaction, applies the entry and closes the transaction
    // (closing the list, and asking for signatures after a callable one).
    void accept(CodeEdit *editor);

protected:
    // The parts of the editor an entry works on, with the editor's own
    // edit host.
    static CodeEditSuggestionParts editorParts(CodeEdit &editor);
};

class CodeEditLanguageServerSuggestion : public CodeEditSuggestion
{
public:
    CodeEditLanguageServerSuggestion(int kind, const QString &label, const QString &detail, const QString &insertText,
                                     const CodeEditSelection &range, double score);

    QString label() const override { return m_label; }
    QString detail() const override { return m_detail; }
    bool isCallable() const override { return kind == 2 || kind == 3; }
    int iconKind() const override;
    // Inserts the text as a snippet (codeeditsnippet.h): the outermost
    // placeholders of the first line that holds any become kind-1
    // annotations (the first one selected), "$0" the caret's place;
    // following lines are indented from the start column. A plain-text
    // item goes in as it is. It replaces its range as the word has grown
    // or shrunk since the request (`origin`).
    void apply(CodeEdit *editor) override;
    void applyTo(const CodeEditSuggestionParts &parts) const;

    int kind;
    QString m_label;
    QString m_detail;
    QString insertText;
    CodeEditSelection range;
    double score;
    // The item's insertTextFormat is plain text (not 2, a snippet).
    bool plainText = false;
    // The line of the request and its length then.
    CodeEditSuggestionOrigin origin;
};

class CodeEditTemplateSuggestion : public CodeEditSuggestion, public CodeEditTemplate
{
public:
    CodeEditTemplateSuggestion() = default;
    CodeEditTemplateSuggestion(int prefixLength, int suffixLength, const CodeEditTemplate &codeTemplate);

    QString label() const override { return displayText; }
    int iconKind() const override { return 16; }
    // Replaces the typed keyword (as typed on since, with `origin`) by the
    // body, indents its lines to the caret column and puts the caret where
    // the body's "|" stood.
    void apply(CodeEdit *editor) override;
    void applyTo(const CodeEditSuggestionParts &parts) const;

    QString displayText;
    int prefixLength = 0;
    int suffixLength = 0;
    // Where the matched keyword began on the origin's line (-1: the
    // `prefixLength` characters before the caret).
    int keywordColumn = -1;
    CodeEditSuggestionOrigin origin;
};
