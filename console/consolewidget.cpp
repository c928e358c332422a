/*
 * Turns the last line of a text log into an editable command line with history and Tab completion.
 * Keys and pasted text change the input through setInput(), which redraws the prompt and text and
 * places the cursor; submit() then ends input mode, records the line and emits inputReady().
 * Typing is ignored from then on until startInput() opens a new line. A receiver of inputReady()
 * may delete the console, so code that can reach submit() must check that the object still exists
 * before touching it. An ambiguous completion opens a pop-up whose events come back through
 * eventFilter().
 */
#include "console/consolewidget.h"

#include "console/autocompleteinterface.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/itemviews/studiolistbox.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QMouseEvent>
#include <QStyle>

namespace {

bool isPrintableAscii(QChar character)
{
    return character.unicode() >= 0x20 && character.unicode() <= 0x7e;
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

// How many leading characters two words share, compared upper-cased.
int sharedPrefixLength(const QString &a, const QString &b)
{
    const int limit = int(qMin(a.size(), b.size()));
    int length = 0;
    // The comparison ignores case, so "PRint" and "printf" share 5 characters.
    while (length < limit && a.at(length).toUpper() == b.at(length).toUpper())
        ++length;
    return length;
}

} // namespace

ConsoleWidget::ConsoleWidget(QWidget *parent, EnvironmentPropertyValue *historySource,
                             AutocompleteInterface *completionSource)
    : TextLogWidget(parent)
    , m_completionSource(completionSource)
    , m_historySource(historySource)
{
    setCursor(Qt::IBeamCursor);
    setCanPaste(true);
    if (m_historySource) {
        m_history = m_historySource->listValue();
        // One past the newest entry stands for the fresh line, so the first Up recalls the newest
        // entry.
        m_historyIndex = int(m_history.size());
    }
}

ConsoleWidget::~ConsoleWidget() = default;

EnvironmentPropertyValue *ConsoleWidget::historySetting(const QString &key)
{
    return environmentSetting(key);
}

void ConsoleWidget::startInput(const QString &prompt)
{
    m_prompt = prompt;
    // Input mode has to be on before setInput() is called below, which otherwise returns without
    // drawing the prompt.
    m_inputMode = true;
    m_inputCursor = 0;
    // setInput() replaces the whole last line, so output already standing there is first closed
    // with a newline.
    if (!lastLine()->text.isEmpty())
        appendText(QStringLiteral("\n"));
    setInput(QString(), 0);
}

void ConsoleWidget::startInput()
{
    startInput(QString());
}

// Redraws the input line from the stored prompt and the given text. The cursor is clamped to the
// text and counted without the prompt: with the prompt "> ", text "abc" and cursor 2, the log's
// cursor goes to column 4. Outside input mode the call does nothing, which protects the log's
// output from editing.
void ConsoleWidget::setInput(const QString &text, int cursor)
{
    if (!m_inputMode)
        return;
    m_input = text;
    m_inputCursor = qBound(0, cursor, int(text.size()));
    TextLogWidgetLine *line = lastLine();
    line->setText(m_prompt + text);
    beginUpdate();
    const int lineIndex = lineCount() - 1;
    const int column = int(m_prompt.size()) + m_inputCursor;
    if (m_cursorPosition != QPoint(column, lineIndex))
        setCursorPosition(QPoint(column, lineIndex));
    int changes = 0;
    // The column count only grows here; the ranges are updated just when the line has become the
    // widest.
    if (line->text.size() > m_columnCount) {
        m_columnCount = int(line->text.size());
        changes |= UpdateRanges;
    }
    ensureVisible(m_cursorPosition, 1);
    endUpdate(changes);
    update();
}

void ConsoleWidget::setInputString(const QString &text)
{
    setInput(text, int(text.size()));
}

void ConsoleWidget::lineStart()
{
    setInput(m_input, 0);
}

void ConsoleWidget::lineEnd()
{
    setInput(m_input, int(m_input.size()));
}

void ConsoleWidget::deleteBack()
{
    // With "abc" and the cursor at 2, this leaves "ac" with the cursor at 1.
    if (m_inputCursor > 0)
        setInput(m_input.left(m_inputCursor - 1) + m_input.mid(m_inputCursor), m_inputCursor - 1);
}

void ConsoleWidget::del()
{
    // At the end of the input the right-hand part is empty, so the text stays as it is.
    setInput(m_input.left(m_inputCursor) + m_input.mid(m_inputCursor + 1), m_inputCursor);
}

void ConsoleWidget::overwriteToggle()
{
    m_overwrite = !m_overwrite;
    setCursorStyle(m_overwrite ? BlockCursor : UnderlineCursor);
}

void ConsoleWidget::addHistoryMenu(QMenu *menu)
{
    if (m_history.isEmpty())
        return;
    auto *historyMenu = new StudioPopupMenu(menu);
    historyMenu->setTitle(tr("History"));
    // Counting down puts the newest entry at the top, while each action keeps the entry's index in
    // m_history.
    for (int index = int(m_history.size()) - 1; index >= 0; --index) {
        QAction *action = historyMenu->addAction(m_history.at(index));
        connect(action, &QAction::triggered, this, [this, index] { historySelected(index); });
    }
    menu->addMenu(historyMenu);
}

void ConsoleWidget::historySelected(int index)
{
    if (index < 0 || index >= m_history.size())
        return;
    m_historyIndex = index;
    setInputString(m_history.at(index));
}

void ConsoleWidget::clear()
{
    TextLogWidget::clear();
    // The base has removed the prompt along with the log, so a new empty input is opened under the
    // same prompt.
    startInput(m_prompt);
}

// Feeds the text through typeCharacter() one character at a time, so a carriage return in it
// submits a line as the Return key does. What follows is typed into the next line only if a
// receiver of inputReady() has called startInput() by then; otherwise it is dropped.
void ConsoleWidget::pasteText(const QString &text)
{
    if (text.isEmpty())
        return;
    // A submitted line may run a script that deletes this console (its
    // window closed while the events were processed): stop touching it then.
    const QPointer<ConsoleWidget> self(this);
    beginUpdate();
    for (QChar character : text) {
        typeCharacter(character);
        if (!self)
            return;
    }
    endUpdate(0);
}

void ConsoleWidget::typeCharacter(QChar character)
{
    if (character == QLatin1Char('\r')) {
        if (m_inputMode)
            submit();
        return;
    }
    // Line feeds, tabs and characters outside ASCII end here; of a CR LF pair only the CR has an
    // effect.
    if (!isPrintableAscii(character) || !m_inputMode)
        return;
    const int c = m_inputCursor;
    // With "abc", the cursor at 1 and X typed, overwriting gives "aXc" and inserting gives "aXbc".
    // At the end of the input both modes append.
    if (m_overwrite && c < m_input.size())
        setInput(m_input.left(c) + character + m_input.mid(c + 1), c + 1);
    else
        setInput(m_input.left(c) + character + m_input.mid(c), c + 1);
}

void ConsoleWidget::submit()
{
    // A copy is needed because a receiver that calls startInput() empties m_input while the signal
    // is still being delivered.
    const QString text = m_input;
    m_inputMode = false;
    if (m_echoNewline)
        appendText(QStringLiteral("\n"));
    m_inputCursor = 0;
    // Only a repeat of the newest entry is skipped: a, a is stored once, but a, b, a is stored in
    // full. Empty lines are never added.
    if (!text.isEmpty() && (m_history.isEmpty() || m_history.last() != text)) {
        m_history.append(text);
        if (m_historySource)
            m_historySource->setStringList(m_history);
    }
    m_historyIndex = int(m_history.size());
    // The signal comes last because a receiver may start the next input, which needs the state
    // above settled, or delete this console.
    Q_EMIT inputReady(text);
}

bool ConsoleWidget::event(QEvent *event)
{
    // QWidget::event() would use Tab to move the focus, so the key is taken before it gets there.
    // With Ctrl or Alt held it takes the usual way.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab
        && !(static_cast<QKeyEvent *>(event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return TextLogWidget::event(event);
}

void ConsoleWidget::keyPressEvent(QKeyEvent *event)
{
    // The base leaves the event unaccepted: every key but Escape also
    // travels on to the parent.
    QWidget::keyPressEvent(event);
    // Paging is handled before the input mode is tested, so the log can be scrolled while no input
    // is open.
    if (event->key() == Qt::Key_PageUp) {
        pageUp();
        return;
    }
    if (event->key() == Qt::Key_PageDown) {
        pageDown();
        return;
    }
    if (!m_inputMode || isModifierKey(event->key()))
        return;
    // Return runs the line, which may delete this console.
    const QPointer<ConsoleWidget> self(this);
    handleInputKey(event);
    if (self)
        update();
}

// Returns true for the editing keys and false for keys that are treated as text. The caller must
// not rely on the object after this call, since both Return and typed text can reach submit().
bool ConsoleWidget::handleInputKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();
        return true;
    case Qt::Key_Tab:
        if (m_completionSource)
            complete();
        return true;
    case Qt::Key_Backspace:
        deleteBack();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        submit();
        return true;
    case Qt::Key_Insert:
        overwriteToggle();
        return true;
    case Qt::Key_Delete:
        del();
        return true;
    case Qt::Key_Home:
        lineStart();
        return true;
    case Qt::Key_End:
        lineEnd();
        return true;
    case Qt::Key_Left:
        setInput(m_input, qMax(0, m_inputCursor - 1));
        return true;
    case Qt::Key_Right:
        setInput(m_input, qMin(int(m_input.size()), m_inputCursor + 1));
        return true;
    case Qt::Key_Up:
        recallHistory(-1);
        return true;
    case Qt::Key_Down:
        recallHistory(1);
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // Control combinations usually carry a control character as their text and are dropped by this
    // test.
    if (!text.isEmpty() && isPrintableAscii(text.at(0)))
        pasteText(text);
    return false;
}

// Moves through the history by one entry; only the sign of delta counts. With 3 entries and the
// index at 3, Up shows entries 2, 1 and 0 and then stays at 0. Down goes back to 2 and then to 3,
// where the input is emptied; a line typed before the first Up is not restored.
void ConsoleWidget::recallHistory(int delta)
{
    const int count = int(m_history.size());
    if (delta < 0) {
        if (m_historyIndex > 0) {
            // Past the end of a history that shrank, Up starts from the newest.
            m_historyIndex = qMin(m_historyIndex, count) - 1;
            setInputString(m_history.at(m_historyIndex));
        }
        return;
    }
    if (m_historyIndex < count - 1) {
        ++m_historyIndex;
        setInputString(m_history.at(m_historyIndex));
    } else if (m_historyIndex == count - 1) {
        m_historyIndex = count;
        setInputString(QString());
    }
}

// --- Completion

void ConsoleWidget::complete()
{
    // Completes the word that ends at the cursor. For "load pri" the space at 4 becomes the word
    // start and the word is "pri". The candidates "print" and "printf" share 5 characters, so the
    // input becomes "load print"; a second Tab can add nothing and opens the pop-up.
    const QString prefix = m_input.left(m_inputCursor);
    // Holds the index of the space before the word, or -1 when the word begins the line, so adding
    // 1 gives the word's first character in both cases. It is a member because replaceWord() needs
    // it after a choice in the pop-up.
    m_completionWordStart = -1;
    for (int index = int(prefix.size()) - 1; index >= 0; --index) {
        if (prefix.at(index).isSpace()) {
            m_completionWordStart = index;
            break;
        }
    }
    const QString word = prefix.mid(m_completionWordStart + 1);
    const QStringList candidates = m_completionSource->completions(word);
    if (candidates.isEmpty())
        return;
    const QString &first = candidates.first();
    int common = int(first.size());
    for (int index = 1; index < candidates.size(); ++index)
        common = qMin(common, sharedPrefixLength(first, candidates.at(index)));
    if (candidates.size() >= 2 && common == word.size()) {
        showCompletionPopup(candidates);
        return;
    }
    // The typed letters are replaced as well, so the word takes on the first candidate's case. A
    // trailing space is added only when the candidate is the sole one.
    QString completed = first.left(common);
    if (candidates.size() == 1)
        completed += QLatin1Char(' ');
    const QString text = m_input.left(m_completionWordStart + 1) + completed;
    setInputString(text);
}

void ConsoleWidget::showCompletionPopup(const QStringList &candidates)
{
    // One pop-up serves every ambiguous Tab: it is filled anew each time.
    if (!m_completionPopup) {
        m_completionPopup = new StudioListBox(this, "completion", Qt::Popup);
        m_completionPopup->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_completionPopup->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_completionPopup->setLineWidth(1);
        m_completionPopup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(m_completionPopup.data(), qOverload<const QString &>(&QTx::ListBox::selected), this,
                &ConsoleWidget::completionSelected);
    }
    m_completionPopup->QListWidget::clear();
    m_completionPopup->insertStringList(candidates);
    // Keys arrive at the list box and mouse events at its viewport, so both are filtered.
    // hideCompletion() takes both filters off again.
    m_completionPopup->installEventFilter(this);
    m_completionPopup->viewport()->installEventFilter(this);
    m_completionPopup->move(mapToGlobal(cursorPixelPosition()));
    m_completionPopup->setCurrentItem(0);
    m_completionPopup->show();
    m_completionPopup->setFocus(Qt::OtherFocusReason);
}

void ConsoleWidget::hideCompletion()
{
    if (!m_completionPopup)
        return;
    // The filters go before hide(), or the resulting Hide event would come back through
    // eventFilter() and call this method again.
    m_completionPopup->removeEventFilter(this);
    m_completionPopup->viewport()->removeEventFilter(this);
    m_completionPopup->hide();
}

void ConsoleWidget::completionSelected(const QString &word)
{
    hideCompletion();
    replaceWord(word);
}

void ConsoleWidget::replaceWord(const QString &word)
{
    // Choosing "print" for "load pri" gives "load print " with the cursor at the end.
    setInputString(m_input.left(m_completionWordStart + 1) + word + QLatin1Char(' '));
}

// Gives the top left corner of the cursor's cell in widget coordinates, from which the pop-up's
// place is taken. With display column 10, left column 2, characters 8 pixels wide and a gutter of
// 4, x lies 68 pixels right of the contents area's edge.
QPoint ConsoleWidget::cursorPixelPosition() const
{
    const QRect area = contentsRect();
    TextLogWidgetLine *line = this->line(m_cursorPosition.y());
    const int column = line ? displayColumn(line, m_cursorPosition.x()) : 0;
    const int x = area.left() + int((column - leftColumn()) * characterWidth() + gutterWidth());
    const int y = area.top() + (rowForLine(m_cursorPosition.y()) - topLine()) * lineHeight();
    return QPoint(x, y);
}

bool ConsoleWidget::eventFilter(QObject *object, QEvent *event)
{
    if (!event)
        return true;
    if (!m_completionPopup || (object != m_completionPopup && object != m_completionPopup->viewport()))
        return QObject::eventFilter(object, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (filterPopupMouse(object, event))
            return true;
        break;
    // Also covers a pop-up that was closed without hideCompletion(), whose filters would otherwise
    // stay installed.
    case QEvent::Hide:
        hideCompletion();
        break;
    case QEvent::KeyPress:
        // False lets the list box handle the key itself, such as plain Up and Down.
        return filterPopupKey(event);
    default:
        break;
    }
    return QObject::eventFilter(object, event);
}

bool ConsoleWidget::filterPopupMouse(QObject *object, QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(object);
    // Global coordinates are used because the event may come from the list box or its viewport,
    // whose local origins differ.
    const QPoint popupPoint = m_completionPopup->mapFromGlobal(mouse->globalPosition().toPoint());
    const bool inside = m_completionPopup->rect().contains(popupPoint);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (inside)
            return false;
        hideCompletion();
        return true;
    case QEvent::MouseButtonRelease:
        if (inside && widget) {
            // A release on a row chooses it, as a double click would.
            QMouseEvent doubleClick(QEvent::MouseButtonDblClick, mouse->position(), mouse->scenePosition(),
                                    mouse->globalPosition(), mouse->button(), mouse->buttons() | mouse->button(),
                                    mouse->modifiers());
            // The sent event passes through this filter again, where a double click inside the
            // pop-up is let through to the widget.
            QApplication::sendEvent(widget, &doubleClick);
            return true;
        }
        // A release outside closes the pop-up only once a move inside it has been seen.
        if (m_completionMouseEntered)
            hideCompletion();
        return false;
    case QEvent::MouseMove:
        if (!m_completionMouseEntered) {
            m_completionMouseEntered = inside;
            return false;
        }
        if (mouse->buttons() == Qt::NoButton && widget
            && style()->styleHint(QStyle::SH_ComboBox_ListMouseTracking, nullptr, m_completionPopup)
            && QApplication::widgetAt(mouse->globalPosition().toPoint()) == m_completionPopup->viewport()) {
            // Tracking the mouse as a drag moves the current row with it.
            QMouseEvent drag(QEvent::MouseMove, mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
                             Qt::LeftButton, Qt::LeftButton, mouse->modifiers());
            // The sent move has the left button down, so it fails the NoButton test when it comes
            // back through this filter and does not trigger another one.
            QApplication::sendEvent(widget, &drag);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool ConsoleWidget::filterPopupKey(QEvent *event)
{
    auto *key = static_cast<QKeyEvent *>(event);
    // Alt with Up or Down closes the list as Escape does, and the input stays unchanged.
    if (key->key() == Qt::Key_Escape
        || ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && (key->modifiers() & Qt::AltModifier))) {
        hideCompletion();
        return true;
    }
    return false;
}
