/*
 * Searches the editor while the user types and steps through the matches with next and previous.
 * Each search runs from a stored start position, not from the caret, so a longer or shorter text
 * is looked for from the same place; stepping moves that start. The match count from the latest
 * search decides the badge and whether the two buttons are enabled. Entry points test the editor
 * for null, and the helpers they call rely on that test. Keys meant for the editor or the main
 * window close the bar first and then run their command.
 */
#include "editor/commands/codeeditfindincrementaldialog.h"
#include "editor/commands/editorpopup.h"

#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "framework/choosers/choicenarrowingwidget.h"
#include "project/propertyvalue.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/searchbox.h"
#include "widgets/inputs/studiolineedit.h"
#include "widgets/menus/studiotoolbutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

// Named: the library is compiled in unity batches.
namespace incrementalfind {

// The options taken over from the saved settings. Direction and wrapping are left out because
// search() decides them itself.
constexpr quint32 optionFlags = FindParameters::MatchCase | FindParameters::WholeWord
                              | FindParameters::RegularExpression | FindParameters::GreedyRegExp;

void addToFindHistory(const QString &text)
{
    if (environmentSettings)
        addToHistoryList(environmentSettings->setting(QStringLiteral("Text Editor/Find/History")), text, false);
}

} // namespace incrementalfind

// The editor must not be null here, as its caret gives the start position. findIncremental()
// creates the bar before it selects the word at the caret, so the start is where the caret stood
// before that.
CodeEditFindIncrementalDialog::CodeEditFindIncrementalDialog(CodeEdit *editor, QWidget *parent)
    : StudioFindIncrementalDialog(parent, "find-incremental", Qt::Popup | Qt::FramelessWindowHint),
      m_startPosition(editor->caretModel().position()), m_editor(editor)
{
    // Closing the bar also deletes it, so work put off until after close() must not use its
    // members.
    setAttribute(Qt::WA_DeleteOnClose);
    findPreviousButton()->setEnabled(false);
    findNextButton()->setEnabled(false);
}

CodeEditFindIncrementalDialog::~CodeEditFindIncrementalDialog() = default;

void CodeEditFindIncrementalDialog::setBadge(const QString &text)
{
    searchBox()->lineEdit()->setBadge(text);
}

// Fills in a text and highlights its matches without moving the caret or the selection. The first
// real search comes when the user types or steps.
void CodeEditFindIncrementalDialog::setSearchText(const QString &text)
{
    {
        // With signals blocked, setting the text doesn't start a search.
        const QSignalBlocker blocker(findEdit());
        findEdit()->setText(text);
    }
    findEdit()->selectAll();
    if (!m_editor)
        return;
    // The saved options aren't applied to this first highlight; search() adds them.
    m_editor->searchOperations().setHighlightPattern(findRegExp(text, FindParameters::WrapAround), false);
    repaintEditor();
    if (text.isEmpty()) {
        m_matchCount = 0;
        setBadge(QString());
        m_editor->searchOperations().clearHighlightPattern();
        enableButtons();
        return;
    }
    m_matchCount = m_editor->searchOperations().highlightMatchCount();
    // No match is shown plainly here and not in the warning style, because the user hasn't typed
    // anything yet.
    showMatchCount(QStringLiteral("0 of 0"), false);
}

void CodeEditFindIncrementalDialog::repaintEditor()
{
    // 0x02 at the bracket's end: the whole text painted again.
    m_editor->beginTransaction(0, 0);
    m_editor->endTransaction(0x02);
}

void CodeEditFindIncrementalDialog::enableButtons()
{
    // With a single match there is no other one to step to, so the buttons need at least two.
    findPreviousButton()->setEnabled(m_matchCount > 1);
    findNextButton()->setEnabled(m_matchCount > 1);
}

// Shows for example "2 of 5" when there are matches. Without any it shows the given text and
// removes the highlight, so marks of an earlier text don't stay on the screen. The match count
// must be up to date before the call.
void CodeEditFindIncrementalDialog::showMatchCount(const QString &noMatch, bool red)
{
    if (m_matchCount > 0) {
        setBadge(QStringLiteral("%1 of %2").arg(m_editor->searchOperations().highlightMatchIndex()).arg(m_matchCount));
    } else {
        if (red)
            ChoiceNarrowingWidget::showNoMatchBadge(searchBox()->lineEdit(), noMatch);
        else
            setBadge(noMatch);
        m_editor->searchOperations().clearHighlightPattern();
        repaintEditor();
    }
    enableButtons();
}

void CodeEditFindIncrementalDialog::returnToStart()
{
    m_editor->beginTransaction(0, 0);
    m_editor->clearSelection();
    m_editor->setCaretPosition(m_startPosition);
    m_editor->endTransaction(0x02);
}

void CodeEditFindIncrementalDialog::search(const QString &text, bool backward)
{
    if (!m_editor)
        return;
    // An emptied field ends the search: the caret goes back to the start, and badge, highlight and
    // count are cleared.
    if (text.isEmpty()) {
        setBadge(QString());
        returnToStart();
        m_editor->searchOperations().clearHighlightPattern();
        m_matchCount = 0;
        enableButtons();
        return;
    }
    FindParameters saved;
    loadFindParameters(environmentSettings, saved);
    FindParameters parameters;
    parameters.findText = text;
    // Saved flags of MatchCase and Backwards give MatchCase and WrapAround for a forward search.
    // ReportStatus isn't set, as the badge shows the result.
    parameters.flags = FindParameters::WrapAround | (saved.flags & incrementalfind::optionFlags)
                     | (backward ? quint32(FindParameters::Backwards) : 0u);
    m_editor->beginTransaction(0x200, 0);
    const bool found = m_editor->searchOperations().find(m_startPosition, text, parameters);
    // Read after find(), so that the count belongs to the new text.
    m_matchCount = m_editor->searchOperations().highlightMatchCount();
    m_editor->endTransaction(0);
    m_editor->caretOff();
    // Nothing found leaves the caret visible at the start position; after a hit it stays switched
    // off.
    if (!found) {
        m_editor->setCaretPosition(m_startPosition);
        m_editor->caretOn();
    }
    showMatchCount(tr("No match"), true);
}

void CodeEditFindIncrementalDialog::textChanged()
{
    if (!m_editor)
        return;
    // Going back first drops the match of the previous text. After "foo" is shortened to "fo", the
    // search can thus stop at a nearer "fo" that it had passed over.
    returnToStart();
    search(findEdit()->text(), false);
}

// Moves the start one column off the current match, so the next search doesn't find the same one
// again. For a match at column 4, next searches from 5 and previous from 3. Without a valid anchor
// the caret's position is used.
void CodeEditFindIncrementalDialog::moveStart(int step)
{
    CodeEditBufferPosition position = m_editor->caretModel().selectionAnchor();
    if (position.line < 0 || position.column < 0)
        position = m_editor->caretModel().position();
    position.column += step;
    m_startPosition = position;
}

void CodeEditFindIncrementalDialog::findNext()
{
    if (!m_editor || m_matchCount <= 0)
        return;
    moveStart(1);
    m_editor->setCaretPosition(m_startPosition, true);
    // Stored when the user steps, not at each typed letter, which would fill the history with
    // beginnings of words.
    incrementalfind::addToFindHistory(findEdit()->text());
    search(findEdit()->text(), false);
}

void CodeEditFindIncrementalDialog::findPrev()
{
    if (!m_editor || m_matchCount <= 0)
        return;
    moveStart(-1);
    incrementalfind::addToFindHistory(findEdit()->text());
    search(findEdit()->text(), true);
}

CodeEditFindIncrementalDialog::EditorKey CodeEditFindIncrementalDialog::editorKey(const QKeyEvent &event)
{
    // The keypad flag is dropped so that it can't spoil the exact comparisons below. These keep
    // Ctrl+F and Ctrl+Shift+F apart, while Escape counts with any modifiers.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Escape)
        return EditorKey::Escape;
    if (event.key() == Qt::Key_F && modifiers == Qt::ControlModifier)
        return EditorKey::FindDialog;
    if (event.key() == Qt::Key_F && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return EditorKey::FindInFiles;
    return EditorKey::None;
}

// event() asks this before it closes the bar: a key bound here or in the base class stays with the
// bar.
bool CodeEditFindIncrementalDialog::bindsKey(const QKeyEvent &event) const
{
    return editorKey(event) != EditorKey::None || StudioFindIncrementalDialog::bindsKey(event);
}

bool CodeEditFindIncrementalDialog::event(QEvent *event)
{
    // The bar is a popup and holds the keyboard: the main window's
    // shortcuts find no window while it is up. An override that reaches
    // the bar unclaimed (the field takes its editing keys) is a window's key
    // when the bar binds none of it; closed first, the bar lets the
    // shortcut map run the window's command.
    if (event->type() == QEvent::ShortcutOverride && !event->isAccepted()) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (!bindsKey(*key) && isWindowShortcutKey(*key))
            close();
    }
    return StudioFindIncrementalDialog::event(event);
}

// Catches the editor's keys before the search field sees them; returning true keeps them from it.
// Other keys and events go on to the base class.
bool CodeEditFindIncrementalDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == findEdit() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (editorKey(*key)) {
        case EditorKey::FindInFiles:
            // Find in files belongs to the host, asked once the key is done.
            key->ignore();
            close();
            // The application is the timer's context, so the call doesn't depend on the bar, which
            // is being deleted by then.
            QTimer::singleShot(0, qApp, [] { editorHost()->findInFiles(); });
            return true;
        case EditorKey::Escape:
            // A text searched for is kept in the history; an empty one not.
            incrementalfind::addToFindHistory(findEdit()->text());
            key->accept();
            close();
            return true;
        case EditorKey::FindDialog: {
            key->accept();
            // A local copy, because the bar's own member may be gone when the timer fires. With
            // the editor as the timer's context, the call is dropped if the editor dies first. The
            // delay also lets this key event finish before the modal dialog starts its own event
            // loop.
            QPointer<CodeEdit> editor = m_editor;
            close();
            if (editor)
                QTimer::singleShot(0, editor, [editor] { editor->findDialog(); });
            return true;
        }
        case EditorKey::None:
            break;
        }
    }
    return StudioFindIncrementalDialog::eventFilter(watched, event);
}
