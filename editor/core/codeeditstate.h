#pragma once

// The fields of a code editor, public because the parts of the editor
// (transactions, caret, views, painting, files) share them. The editor owns
// them as its member `fields`, its first, made before the collaborators
// that are handed it; its buffer, which needs the editor, is its own.

#include "editor/core/codeeditoptions.h"
#include "editor/document/codeeditposition.h"
#include "framework/documents/edit.h"
#include "support/path.h"

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QTimer>

#include <array>
#include <list>
#include <memory>

class CodeEditFindDialog;
class CodeEditFindIncrementalDialog;
class CodeEditLine;
class CodeEditParser;
class CodeEditView;
class CodeEditViewSplitter;
class StudioPopupMenu;

struct CodeEditState
{
    Edit::ModState modState = Edit::Writable;
    CodeEditOptions options;
    QTimer autoRecoveryTimer;
    // Key code with modifier bits -> "1" + normalised slot signature.
    QMap<int, QByteArray> keyBindings;
    int ascent = 0;
    int lineHeight = 0;
    double spaceWidth = 0;
    QTimer mouseTickTimer;
    QTimer semanticTokenTimer;
    QFont textFont;
    // Normal, bold, italic, bold italic, underlined, bold underlined, italic
    // underlined, bold italic underlined.
    std::array<QFont, 8> styleFonts;
    QFont marginFont;
    double digitWidth = 0;
    QTimer caretBlinkTimer;
    bool caretShown = true;
    bool caretBlinking = false;
    int iconGutterWidth = 0;
    int foldGutterWidth = 0;
    int paintedLineNumberMode = 0;
    bool highlightCursorLine = false;
    bool highlightAllSelectedText = false;
    bool diagnosticIconsShown = false;
    int inactiveCodeAlpha = 40;
    double selectionOpacity = 1.0;
    bool caretInTopMargin = false;
    bool caretInBottomMargin = false;
    bool textChanged = false;
    bool ownTextSize = false;
    CodeEditView *currentView = nullptr;
    CodeEditView *hoverView = nullptr;
    std::array<CodeEditView *, 2> views{nullptr, nullptr};
    CodeEditViewSplitter *splitter = nullptr;
    bool splittable = true;
    int updateFlags = 0;
    int transactionDepth = 0;
    CodeEditBufferPosition caretAtBegin;
    int maxLineLengthAtBegin = 0;
    bool delimiterMatchShown = false;
    qint32 editCount = 0;
    StudioPopupMenu *includeFilesMenu = nullptr;
    StudioPopupMenu *gotoFunctionMenu = nullptr;
    StudioPopupMenu *gotoBookmarkMenu = nullptr;
    StudioPopupMenu *gotoBreakpointMenu = nullptr;
    int editorKind = 0;
    int mouseMode = 0;
    bool mouseMoved = false;
    bool selecting = false;
    bool modifiedSeen = false;
    CodeEditLine *snippetLine = nullptr;
    QString tipText;
    Path openedFrom;
    // The numeric argument typed before a command; 0 for none.
    int argument = 0;
    // Set by close(): an editor on its way out is not handed out again.
    bool closing = false;

    // --- Find, replace and mark all (the engine is CodeEdit's `search`).
    // The modal find dialog while it runs, and the open incremental bar.
    QPointer<CodeEditFindDialog> activeFindDialog;
    QPointer<CodeEditFindIncrementalDialog> incrementalFindBar;
    // The entries of the find pop-up: (line index, name).
    QList<QPair<int, QString>> functionList;
    QList<QPair<int, QString>> includeList;
};
