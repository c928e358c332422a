#pragma once

// The code editor's commands that leave the current place or ask the
// language server about it, and the tips of its views: quick fixes from the
// code actions that came with the diagnostics, next and previous function,
// definition, declaration, references, rename and web queries, the data,
// margin and fold-preview tips and the build-log marks of the lines. Built on the document, the caret model, the view
// geometry and its sibling parts; what else it asks of the editor is
// CodeEditNavigationView. An editor owns one (`CodeEdit::navigation`); the
// commands are CodeEdit's slots (the main window reaches them by name) and
// call it; the bodies are editor/commands/codeeditquickfix.cpp,
// codeeditnavigation.cpp and codeeditviewtips.cpp.

#include "editor/document/codeeditposition.h"
#include "editor/parsers/codeeditline.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QHelpEvent;

// (line index, annotation) pairs of the quick-fix commands.
using CodeEditAnnotationPairs = QList<QPair<int, const CodeEditLineAnnotation *>>;

class CodeDocument;
class CodeEditBrackets;
class CodeEditCaret;
class CodeEditCommandOperations;
class CodeEditCoordinates;
class CodeEditLanguageServerOperations;
class CodeEditPlacementOperations;
class CodeEditSearch;
class CodeEditSelectionQueries;
class CodeEditStatusLine;
class CodeEditTextMetrics;
class QPoint;
class QRect;
class QWidget;
struct CodeEditLanguageServerState;
struct CodeEditSettingsState;
struct CodeEditFileState;
struct CodeEditFontState;
struct CodeEditViewState;
struct CodeEditDisplayFlags;
struct CodeEditPointerState;
struct CodeEditCommandState;
namespace LanguageServer {
class TextDocumentInterface;
}

// What the navigation asks of the editor besides its parts.
class CodeEditNavigationView
{
public:
    // Asks the host for the definition of the symbol at the position.
    virtual void goToDefinition(const CodeEditBufferPosition &position) = 0;
    // Asks the listeners for the tip of a margin line or of an expression
    // of a line; they answer through the editor's tip text.
    virtual void requestMarginTip(int line) = 0;
    virtual void requestDataTip(int line, const QString &expression) = 0;
    // Shows a rich tip of the editor over `area` of the widget.
    virtual void showEditorTip(const QPoint &globalPosition, const QString &text, QWidget *widget,
                               const QRect &area) = 0;

protected:
    ~CodeEditNavigationView() = default;
};

// The parts of the editor the navigation works on.
struct CodeEditNavigationParts
{
    CodeDocument &document;
    CodeEditCaret &caret;
    // The snippet line, the editor kind, the tip text and the geometry of
    // the current view and its margins.
    const CodeEditSettingsState &settings;
    CodeEditFileState &fileState;
    const CodeEditFontState &fonts;
    const CodeEditViewState &viewState;
    const CodeEditDisplayFlags &displayFlags;
    CodeEditPointerState &pointerState;
    CodeEditCommandState &commandState;
    const CodeEditCoordinates &coordinates;
    const CodeEditTextMetrics &metrics;
    const CodeEditSelectionQueries &selection;
    const CodeEditSearch &search;
    CodeEditPlacementOperations &placement;
    // The function list the server reported.
    const CodeEditLanguageServerState &languageServerState;
    // The position under a point of the text (the data tip's expression).
    CodeEditLanguageServerOperations &languageServer;
    // Selects the word at the caret (a web query on it).
    CodeEditCommandOperations &commands;
    // The document's server and the URI it was opened under.
    const LanguageServer::TextDocumentInterface &serverDocument;
    CodeEditBrackets &brackets;
    CodeEditStatusLine &status;
    CodeEditNavigationView &view;
    // The editor's widget: dialogs and pop-ups are placed over it.
    QWidget &widget;
};

class CodeEditNavigationOperations
{
public:
    explicit CodeEditNavigationOperations(const CodeEditNavigationParts &parts) : m_parts(parts) {}
    CodeEditNavigationOperations(const CodeEditNavigationOperations &) = delete;
    CodeEditNavigationOperations &operator=(const CodeEditNavigationOperations &) = delete;

    // Asks for a text over the editor (title, label, initial text); no
    // answer when cancelled. Tests install their own.
    using TextQuestion =
        std::function<std::optional<QString>(QWidget *parent, const QString &title, const QString &label,
                                             const QString &text)>;
    static void setTextQuestion(TextQuestion question);
    static std::optional<QString> askText(QWidget *parent, const QString &title, const QString &label,
                                          const QString &text);

    // The command position: with a selection, the smaller line and the
    // smaller column of its ends taken separately; else the caret.
    CodeEditBufferPosition commandPosition() const;

    // Clears the lines' build-log marks and marks the lines the build
    // log's entries refer to: 0x8 a note, 0x4 a warning, 0x2 an error.
    void updateBuildLogMarks();

    // A line's display text: tabs expanded to `tabSize` (a tab shows as
    // U+00BB, a space as U+00B7 with `showWhitespace`).
    static QString expandTabs(CodeEditLine *line, int tabSize, bool showWhitespace);
    // The command's text with its shortcut in brackets.
    static QString actionTextWithShortcut(const QAction *action);

    void setEditorKind(int kind);
    bool isEditorKind(int kind) const;

    // The tips of the margins and, while debugging, of the text; false when
    // the event is not theirs (the hover tip of the text is).
    bool viewTipEvent(QHelpEvent *event, QWidget *view);
    // The expression a data tip asks for at the column of the line text,
    // with its first and last (exclusive) columns; empty for none.
    static QString dataTipExpression(const QString &text, int column, int &first, int &last);
    // The fold preview of the fold starting at the line, or empty.
    QString foldPreview(int line) const;

    // Copy of "Text Editor/Maximum Collapsed Fold Preview Lines".
    int foldPreviewLines = 30;

    // --- The commands (CodeEdit's slots call them).
    // Fills the one code-action popup from the annotations' code actions
    // and shows it below the line of the position.
    void quickFix(const CodeEditAnnotationPairs &annotations, const CodeEditBufferPosition &position,
                  bool showPosition);
    // The fixes of the diagnostics covering the position.
    void quickFix(const CodeEditBufferPosition &position);
    // The fixes at the caret, else of the whole document, or of the
    // selection.
    void quickFix();

    void findNextFunction();
    void findPrevFunction();
    void goToDefinition();
    void goToDeclaration();
    void goToDeclaration(const CodeEditBufferPosition &position);
    void findReferences();
    void renameSymbol();
    // The query with "%1" replaced by the selected text (the word at the
    // caret when nothing is selected), percent-encoded, opened in the
    // browser.
    void executeQuery(const QString &query);

private:
    bool marginTip(QHelpEvent *event, QWidget *view);
    bool foldTip(QHelpEvent *event, QWidget *view);
    bool dataTip(QHelpEvent *event, QWidget *view);
    // Where the function commands put the caret.
    void placeCaretOnLine(int line);
    CodeEditNavigationParts m_parts;
};
