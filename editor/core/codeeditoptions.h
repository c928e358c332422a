#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The option block of a code editor, filled from the environment settings and
// the settings of the document's language; the initial values are the
// defaults of an editor that has read no settings yet.
struct CodeEditOptions
{
    qint32 mateMatchingMode = 2;
    bool mateMatchOffScreen = true;
    // Caret styles: 0 line, 1 block, 2 vertical bar; plus 4 when blinking.
    qint32 overwriteCaretStyle = 5;
    qint32 insertCaretStyle = 6;
    qint32 undoMode = 1;
    qint32 lineNumberMode = 0;
    bool diagnosticIcons = false;
    qint32 tabSize = 2;      // never below 1
    qint32 indentMode = 1;   // 0 none, 1 indent, 2 smart, 3 the language server formats
    qint32 indentSize = 2;   // never below 1
    bool useTabs = true;
    bool onTypeFormatting = false;
    bool ibeamCursor = true;
    bool hideCursorWhenTyping = false;
    qint32 minimumScrollWidth = 0;
    bool horizontalScrollBar = true;
    bool verticalScrollBar = true;
    bool virtualSpace = false;
    bool editReadOnly = false;
    bool tabKeyIndentsPreprocessorDirectives = true;
    bool viewWhiteSpace = false;
    // Marks shown in the vertical scroll bar.
    bool showCaretInScrollBar = false;
    bool showBreakpointsInScrollBar = false;
    bool showBookmarksInScrollBar = false;
    bool showErrorsInScrollBar = false;
    bool showWarningsInScrollBar = false;
    qint32 maximumFoldPreviewLines = 30;
    // Bit 0 fold comments, bit 1 fold preprocessor directives.
    qint32 foldOptions = 0;
    qint32 defaultLineEndings = 1;
    // From the language mode: the document is assembly language; its
    // keywords.
    bool assemblyLanguage = false;
    QStringList keywords;
    // 0 automatic, 1 fixed, 2 proportional.
    qint32 fontRendering = 0;
};

// The caret style a setting's text names: 2 with "Vertical", else 1 with
// "Block", else 0; plus 4 with "Blinking".
int caretStyleFromText(const QString &text);
