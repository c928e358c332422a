#pragma once

// The fields of a code editor, public because the parts of the editor
// (transactions, views, painting, files) share them. They come in groups,
// one a job (settings, file, fonts, views, what painting shows, the edit
// brackets, timers, menus, find, pointer, commands): a part takes only the
// groups it uses, const where it only reads them, so its parts struct or
// constructor says what it may touch and the compiler holds it to that. The
// editor owns them all as its member `fields`, its first, made before the
// collaborators that are handed it, and hands each group by its accessor
// (`fields.settings()`, `fields.viewState()`...) so that a call site says
// which group goes where. Its buffer, which needs the editor, is its own. The
// caret and the selection are the caret model's (CodeEditCaret).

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

// The editor's settings.
struct CodeEditSettingsState
{
    CodeEditOptions options;
};

// What the editor edits and how: the file it came from, its mode and kind.
struct CodeEditFileState
{
    Edit::ModState modState = Edit::Writable;
    int editorKind = 0;
    Path openedFrom;
    bool modifiedSeen = false;
    // Set by close(): an editor on its way out is not handed out again.
    bool closing = false;
};

// The fonts and the measures taken from them.
struct CodeEditFontState
{
    int ascent = 0;
    int lineHeight = 0;
    double spaceWidth = 0;
    QFont textFont;
    // Normal, bold, italic, bold italic, underlined, bold underlined, italic
    // underlined, bold italic underlined.
    std::array<QFont, 8> styleFonts;
    QFont marginFont;
    double digitWidth = 0;
    bool ownTextSize = false;
};

// The views showing the text and the splitter holding them.
struct CodeEditViewState
{
    CodeEditView *currentView = nullptr;
    CodeEditView *hoverView = nullptr;
    std::array<CodeEditView *, 2> views{nullptr, nullptr};
    CodeEditViewSplitter *splitter = nullptr;
    bool splittable = true;
};

// What painting shows: the caret's blink, the gutters, the highlights.
struct CodeEditDisplayFlags
{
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
    bool delimiterMatchShown = false;
};

// The bookkeeping of the edit brackets and the edits they count.
struct CodeEditTransactionState
{
    int updateFlags = 0;
    int transactionDepth = 0;
    CodeEditBufferPosition caretAtBegin;
    int maxLineLengthAtBegin = 0;
    qint32 editCount = 0;
    bool textChanged = false;
};

struct CodeEditTimers
{
    QTimer autoRecoveryTimer;
    QTimer mouseTickTimer;
    QTimer semanticTokenTimer;
    QTimer caretBlinkTimer;
};

// The go-to pop-up menus and the entries they list.
struct CodeEditMenuState
{
    StudioPopupMenu *includeFilesMenu = nullptr;
    StudioPopupMenu *gotoFunctionMenu = nullptr;
    StudioPopupMenu *gotoBookmarkMenu = nullptr;
    StudioPopupMenu *gotoBreakpointMenu = nullptr;
    // The entries of the go-to pop-ups: (line index, name).
    QList<QPair<int, QString>> functionList;
    QList<QPair<int, QString>> includeList;
};

// Find, replace and mark all (the engine is CodeEdit's `search`): the modal
// find dialog while it runs, and the open incremental bar.
struct CodeEditFindState
{
    QPointer<CodeEditFindDialog> activeFindDialog;
    QPointer<CodeEditFindIncrementalDialog> incrementalFindBar;
};

// The mouse: its mode, a drag under way, the tip it shows.
struct CodeEditPointerState
{
    int mouseMode = 0;
    bool mouseMoved = false;
    bool selecting = false;
    QString tipText;
};

// The commands: the key bindings, the argument typed before one and the
// snippet being filled in.
struct CodeEditCommandState
{
    // Key code with modifier bits -> "1" + normalised slot signature.
    QMap<int, QByteArray> keyBindings;
    // The numeric argument typed before a command; 0 for none.
    int argument = 0;
    CodeEditLine *snippetLine = nullptr;
};

// All of them, as the editor owns them.
struct CodeEditState : CodeEditSettingsState,
                       CodeEditFileState,
                       CodeEditFontState,
                       CodeEditViewState,
                       CodeEditDisplayFlags,
                       CodeEditTransactionState,
                       CodeEditTimers,
                       CodeEditMenuState,
                       CodeEditFindState,
                       CodeEditPointerState,
                       CodeEditCommandState
{
    // Each group by name, for the call sites that hand a part its groups.
    CodeEditSettingsState &settings() { return *this; }
    const CodeEditSettingsState &settings() const { return *this; }
    CodeEditFileState &fileState() { return *this; }
    const CodeEditFileState &fileState() const { return *this; }
    CodeEditFontState &fonts() { return *this; }
    const CodeEditFontState &fonts() const { return *this; }
    CodeEditViewState &viewState() { return *this; }
    const CodeEditViewState &viewState() const { return *this; }
    CodeEditDisplayFlags &displayFlags() { return *this; }
    const CodeEditDisplayFlags &displayFlags() const { return *this; }
    CodeEditTransactionState &transactionState() { return *this; }
    const CodeEditTransactionState &transactionState() const { return *this; }
    CodeEditTimers &timers() { return *this; }
    const CodeEditTimers &timers() const { return *this; }
    CodeEditMenuState &menus() { return *this; }
    const CodeEditMenuState &menus() const { return *this; }
    CodeEditFindState &findState() { return *this; }
    const CodeEditFindState &findState() const { return *this; }
    CodeEditPointerState &pointerState() { return *this; }
    const CodeEditPointerState &pointerState() const { return *this; }
    CodeEditCommandState &commandState() { return *this; }
    const CodeEditCommandState &commandState() const { return *this; }
};
