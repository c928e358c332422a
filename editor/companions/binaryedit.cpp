/*
 * Connects the binary editing core to a Qt widget: slots and actions become core calls, and the
 * core answers through the view interface with repaints and scroll bar updates. The widget owns
 * the document, while the core only points to it, so the core must be switched or detached before
 * a document is freed. Operations that can move the caret or the view first tell the core how many
 * rows fit. Loading, saving and closing also keep the file stamp, the undo list and the host
 * informed.
 */
#include "editor/companions/binaryedit.h"

#include "editor/companions/model/binaryeditkeys.h"
#include "editor/companions/model/binaryeditload.h"
#include "editor/core/codeeditfileoperations.h"
#include "icons/iconregistry.h"
#include "icons/images.h"
#include "framework/guibuilder/actions.h"
#include "support/filebinaryedit.h"
#include "support/gui/guihost.h"
#include "support/gui/studiofonts.h"
#include "support/gui/widgethelpers.h"
#include "support/path.h"
#include "support/productidentity.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDomElement>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QWheelEvent>

BinaryEdit::BinaryEdit(QWidget *parent, const char *name, Qt::WindowFlags flags, const Path &path)
    : QWidget(parent, flags), m_data(std::make_unique<FileBinaryEdit>(path)), m_core(m_data.get(), this)
{
    Q_UNUSED(name);
    setTitle(path.fileName());
    construct();
}

BinaryEdit::BinaryEdit(QWidget *parent, const char *name, Qt::WindowFlags flags, BinaryEditInterface *data)
    : QWidget(parent, flags), m_data(data), m_core(m_data.get(), this)
{
    Q_UNUSED(name);
    construct();
}

BinaryEdit::~BinaryEdit()
{
    m_blinkTimer.stop();
    // The core holds plain pointers to this view and to the document, so both are taken away
    // before the document is freed.
    m_core.setView(nullptr);
    m_core.setData(nullptr);
    m_data.reset();
    guiHost()->editorDeleted(this);
}

// A file document saves as the code editor does: with the editors' backup
// depth, asking before it replaces a file or creates a folder.
void BinaryEdit::configureFileDocument()
{
    auto *file = dynamic_cast<FileBinaryEdit *>(m_data.get());
    // Only a file document has backups and a write question; any other kind is left as it was
    // handed in.
    if (!file)
        return;
    file->setBackupCount(backupDepth());
    // The callback captures nothing, so it does not depend on this editor staying alive.
    file->setConfirmWrite([](const QString &path, QIODevice::OpenMode mode) {
        return confirmFileWrite(path, int(mode), true);
    });
}

void BinaryEdit::construct()
{
    configureFileDocument();
    // Whatever name the caller passes: the main window finds editors by it.
    setObjectName(QStringLiteral("$ide_binary_edit"));
    setFont(sharedDisplayFont());
    const QFontMetrics metrics(font());
    // Sizes are kept at 1 or more, so that layout arithmetic never divides by a zero cell size
    // from an odd font.
    m_lineSpacing = qMax(1, metrics.lineSpacing());
    m_charWidth = qMax<qreal>(1, charWidth(metrics, QLatin1Char(' ')));
    m_fontHeight = qMax(1, metrics.height());
    m_ascent = metrics.ascent();
    setFocusPolicy(Qt::StrongFocus);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setGeometry(0, 0, 16, 40);
    // The value is a row number at sixteen bytes a row: 40 bytes give 0 to 2, the last row being
    // partly filled. The range is set before the signal is connected, so it triggers no scrolling
    // here.
    m_scrollBar->setRange(0, int(m_core.size() / 16));
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &BinaryEdit::setTopLine);
    m_scrollBar->show();
    setBackgroundColor(this, QColor(255, 255, 255));
    setAutoFillBackground(false);
    // Qt no longer clears the background before painting, so the paint code has to cover the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    createActions();
    if (m_data)
        m_data->setFixedSize(false);
    // One shot at a time: each timeout starts the next one, which picks up a changed system flash
    // time.
    m_blinkTimer.setSingleShot(true);
    connect(&m_blinkTimer, &QTimer::timeout, this, &BinaryEdit::blinkSlot);
    restartBlink();
}

void BinaryEdit::createActions()
{
    // The accelerator's one extra binding.
    m_sectorDownKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this, nullptr, nullptr,
                                    Qt::WidgetShortcut);
    connect(m_sectorDownKey, &QShortcut::activated, this, [this] { m_core.sectorDown(); });
    struct Row
    {
        // Address of the member that receives the new action, so one loop can fill all three.
        QAction **action;
        const char *text;
        const char *menuText;
        QKeyCombination key;
        const char *objectName;
        bool checkable;
        void (BinaryEdit::*slot)();
    };
    const Row rows[] = {
        {&m_toggleExtendFile, "Toggle Extend File", "Toggle Extend File", Qt::CTRL | Qt::Key_E,
         "edit-toggle-extend-file", true, &BinaryEdit::toggleExtendFile},
        {&m_toggleTextHex, "Toggle Text Hex", "Toggle Text Input Mode", Qt::CTRL | Qt::Key_T, "edit-toggle-text-hex",
         true, &BinaryEdit::toggleTextHex},
        {&m_goToAddress, "Go To Address", "&Go To Address", Qt::CTRL | Qt::Key_G, "edit-go-to-address", false,
         &BinaryEdit::gotoLine},
    };
    for (const Row &row : rows) {
        auto *action = new QAction(QString::fromLatin1(row.menuText), this);
        action->setToolTip(QString::fromLatin1(row.text));
        action->setIconText(QString::fromLatin1(row.text));
        action->setShortcut(QKeySequence(row.key));
        // The shortcut works only while this widget itself has the focus, so the same keys stay
        // free for other editors.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setObjectName(QString::fromLatin1(row.objectName));
        action->setCheckable(row.checkable);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, row.slot);
        addAction(action);
        *row.action = action;
    }
    // The icons are set after the loop, because the members are null until it has run.
    m_toggleExtendFile->setIcon(QIcon(*toggleExtendFilePixmap()));
    m_toggleTextHex->setIcon(*editUncommentIcon());
    m_goToAddress->setIcon(*editGoToIcon());
}

BinaryEditLayout BinaryEdit::layout() const
{
    // Built anew on each call, so it follows the current number of address digits.
    return BinaryEditLayout{m_charWidth, addressHexDigits(), m_fontHeight};
}

int BinaryEdit::rows() const
{
    return layout().rowsFor(contentsRect().height());
}

void BinaryEdit::setCaret(quint32 address)
{
    // The core works with the row count it is given, so the current one is passed before the caret
    // moves. The other moving operations below do the same.
    m_core.setRows(rows());
    m_core.setCaret(address);
}

void BinaryEdit::setSelection(quint32 anchor, quint32 address)
{
    m_core.setRows(rows());
    m_core.setSelection(anchor, address);
}

void BinaryEdit::setScrollValue(int value)
{
    // The core is the one setting the value; without the blocker valueChanged would call
    // setTopLine() and enter the core again.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setValue(value);
}

void BinaryEdit::setScrollMaximum(int maximum)
{
    // A smaller range can also pull the value down, which would send valueChanged in the middle of
    // a core operation.
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, maximum);
}

void BinaryEdit::restartBlink()
{
    // The flash time covers a full on and off cycle, so 1000 ms gives a timeout every 500 ms. At
    // zero or below the timer is not started and the caret does not blink.
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        m_blinkTimer.start(flash / 2);
}

// --- Edit

void BinaryEdit::saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory)
{
    Q_UNUSED(document);
    Q_UNUSED(directory);
    // Marks the document in the session as one shown in the binary editor.
    element.setAttribute(QStringLiteral("useBinaryEdit"), QStringLiteral("1"));
}

void BinaryEdit::restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory)
{
    Q_UNUSED(document);
    Q_UNUSED(element);
    Q_UNUSED(directory);
}

Path BinaryEdit::path() const
{
    return m_data ? m_data->path() : Path();
}

void BinaryEdit::setReadOnly(ModState state, bool force)
{
    // Both arguments are ignored; whether the editor is read-only is answered by the document in
    // isReadOnly().
    Q_UNUSED(state);
    Q_UNUSED(force);
}

void BinaryEdit::setPath(const Path &path)
{
    if (m_data)
        m_data->setPath(path);
    setWindowTitle(path.fileName());
}

// The path changes only with a document that was accepted: a file that
// fails to load leaves the old bytes under their old name, so a later save
// cannot write them over the file that was refused.
bool BinaryEdit::load(const Path &path)
{
    // Taken before the bytes are read: a change while they are read is
    // noticed later.
    const FileStamp stamp = FileStamp::of(path.toString());
    std::unique_ptr<FileBinaryEdit> loaded;
    QString message;
    const BinaryLoadResult result = loadBinaryDocument(path, loaded, message);
    // This case returns without a box, a signal or any change to the editor; a file that is too
    // large shows its message first.
    if (result == BinaryLoadResult::CannotOpen)
        return false;
    if (result == BinaryLoadResult::TooLarge) {
        showLoadRefusal(message);
        return false;
    }
    if (result == BinaryLoadResult::Loaded) {
        // The core is switched before the old document goes: the move in the next step destroys
        // it, and the core would be left pointing at freed memory.
        m_core.setData(loaded.get());
        m_data = std::move(loaded);
        // The new document knows nothing yet of the backup depth or the write question.
        configureFileDocument();
        setPath(path);
        setFileStamp(stamp);
        m_core.setTextMode(false);
        m_caretVisible = false;
        // The old caret address may lie beyond the end of the new bytes.
        setCaret(0);
        m_core.setHighNibble(true);
        Q_EMIT finished();
        // The undo steps belong to the bytes that were just replaced.
        m_core.clearUndo();
        setScrollMaximum(int(m_core.size() / 16));
        update();
    }
    Q_EMIT finished();
    return result == BinaryLoadResult::Loaded;
}

bool BinaryEdit::isModified() const
{
    return m_data && m_data->isModified();
}

bool BinaryEdit::isReadOnly() const
{
    // An editor without a document counts as read-only.
    return !m_data || m_data->isReadOnly();
}

void BinaryEdit::setUnmodified()
{
    if (m_data)
        m_data->clearModified();
}

QString BinaryEdit::statusText() const
{
    return m_core.statusText();
}

bool BinaryEdit::isCommandEnabled(int command) const
{
    return BinaryEditCore::isCommandEnabled(command);
}

void BinaryEdit::setTitle(const QString &title)
{
    setWindowTitle(title);
}

bool BinaryEdit::save()
{
    // A document without a path is not written at all and gets the warning, which points to Save
    // As.
    if (m_data && !m_data->path().isEmpty() && m_data->save()) {
        // Stamped after the write, so that the editor's own save is not taken for a change from
        // outside.
        setFileStamp(FileStamp::of(path().toString()));
        m_core.clearUndo();
        // As after Save As: the window's parts hear of the written file.
        Q_EMIT saved(this);
        Q_EMIT finished();
        return true;
    }
    showSaveWarning(QStringLiteral("Can not save file!\nTry Save As."));
    return false;
}

bool BinaryEdit::saveAs(const Path &path)
{
    if (!m_data || !m_data->saveAs(path)) {
        showSaveWarning(QStringLiteral("Can not save file!"));
        return false;
    }
    setFileStamp(FileStamp::of(path.toString()));
    m_core.clearUndo();
    Q_EMIT saved(this);
    Q_EMIT renamed(this);
    Q_EMIT finished();
    return true;
}

bool BinaryEdit::saveAs()
{
    const QString name = askSaveFileName();
    // An empty name means the file dialog was cancelled, so no warning is shown.
    if (name.isEmpty())
        return false;
    const QFileInfo info(name);
    // An existing read-only file is refused here with its own explanation, before any write is
    // tried.
    if (info.exists() && !info.isWritable()) {
        showReadOnlyBox(info.fileName() + QStringLiteral(" read-only"),
                        name + QStringLiteral("\n\nThis file exists and is read-only. Please use a different "
                                              "filename.\n"));
        return false;
    }
    // The overload that takes a path shows the warning itself when the write fails.
    if (!saveAs(Path(name)))
        return false;
    m_core.clearUndo();
    return true;
}

bool BinaryEdit::saveAndClose()
{
    const bool savedOk = save();
    if (savedOk) {
        // The deletion comes later, from the event loop; until then isClosing() already answers
        // true. After a failed save the editor stays open.
        m_closed = true;
        deleteLater();
    }
    return savedOk;
}

bool BinaryEdit::close(bool deleteWidget)
{
    // A negative answer means the user cancelled; the widget is then left untouched.
    if (queryClose() < 0)
        return false;
    if (deleteWidget)
        setAttribute(Qt::WA_DeleteOnClose);
    // Tells closeEvent(), which runs inside QWidget::close(), that the question has been asked and
    // that the host will be told here. Without it the user would be asked twice and the host told
    // twice.
    m_closing = true;
    const bool closed = QWidget::close();
    m_closing = false;
    // Even with delete on close, Qt deletes the widget through the event loop, so this object
    // still exists here.
    if (closed)
        guiHost()->editorClosed(this);
    return closed;
}

// A window close from outside asks as close(true) does: a cancelled
// question leaves the editor open.
void BinaryEdit::closeEvent(QCloseEvent *event)
{
    if (!m_closing && queryClose() < 0) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
    // Closed from outside: close() tells the host of its own close.
    if (!m_closing) {
        // Qt looks at this attribute after the close event returns, so setting it now is early
        // enough to have the widget deleted.
        setAttribute(Qt::WA_DeleteOnClose);
        guiHost()->editorClosed(this);
    }
}

// --- Document slots

void BinaryEdit::undo()
{
    m_core.setRows(rows());
    m_core.undo();
}

void BinaryEdit::redo()
{
    m_core.setRows(rows());
    m_core.redo();
}

void BinaryEdit::setData(QByteArray *bytes)
{
    if (!m_data || !bytes)
        return;
    // The document gets a copy; the caller keeps its own array.
    m_data->setData(QByteArray(*bytes));
    setCaret(0);
    // Address 0 with the high nibble is the very first hex digit.
    m_core.setHighNibble(true);
    setScrollMaximum(int(m_core.size() / 16));
    Q_EMIT finished();
}

void BinaryEdit::toggleReadOnly()
{
    m_core.toggleReadOnly();
}

void BinaryEdit::toggleExtendFile()
{
    m_core.toggleExtendFile();
}

void BinaryEdit::toggleTextHex()
{
    // The next blink shows the change.
    m_core.toggleTextHex();
}

void BinaryEdit::toggleOverwrite()
{
    m_core.toggleOverwrite();
}

void BinaryEdit::setTopLine(int line)
{
    m_core.setTopLine(line);
}

void BinaryEdit::scrollWindow(int delta)
{
    m_core.scrollWindow(delta);
}

void BinaryEdit::scrollUp()
{
    // Up is a positive delta and down a negative one, one step each.
    scrollWindow(1);
}

void BinaryEdit::scrollDown()
{
    scrollWindow(-1);
}

void BinaryEdit::blinkSlot()
{
    // Without the focus the caret keeps its state, but the timer goes on, so blinking resumes once
    // the focus is back.
    if (m_focusCount != 0) {
        m_caretVisible = !m_caretVisible;
        update();
    }
    restartBlink();
}

void BinaryEdit::del()
{
    m_core.setRows(rows());
    m_core.del();
}

void BinaryEdit::deleteBack()
{
    m_core.setRows(rows());
    m_core.deleteBack();
}

void BinaryEdit::deleteForward()
{
    m_core.setRows(rows());
    m_core.deleteForward();
}

void BinaryEdit::selectAll()
{
    m_core.setRows(rows());
    m_core.selectAll();
}

// Toggling and clearing pass no row count; the four slots that go to a bookmark pass it first.
void BinaryEdit::bookmarkToggle() { m_core.bookmarkToggle(); }
void BinaryEdit::bookmarkNext() { m_core.setRows(rows()); m_core.bookmarkNext(); }
void BinaryEdit::bookmarkPrev() { m_core.setRows(rows()); m_core.bookmarkPrev(); }
void BinaryEdit::bookmarkFirst() { m_core.setRows(rows()); m_core.bookmarkFirst(); }
void BinaryEdit::bookmarkLast() { m_core.setRows(rows()); m_core.bookmarkLast(); }
void BinaryEdit::bookmarkClearAll() { m_core.bookmarkClearAll(); }

void BinaryEdit::findAddress(uint address)
{
    m_core.setRows(rows());
    m_core.findAddress(address);
}

void BinaryEdit::gotoLine()
{
    QString answer;
    if (!askAddress(m_core.gotoStartText(), answer))
        return;
    // Taken after the prompt, since the widget may have been resized while the dialog was open.
    m_core.setRows(rows());
    m_core.gotoAddressText(answer);
}

void BinaryEdit::findNextValue(uint value)
{
    m_core.setRows(rows());
    m_core.findNextValue(quint32(value));
}

void BinaryEdit::findNextValue(const QString &text)
{
    m_core.setRows(rows());
    m_core.findNextValue(text);
}

void BinaryEdit::findNext()
{
    findNextValue(QString());
}

// --- Seams

void BinaryEdit::showSaveWarning(const QString &text)
{
    // The box runs its own event loop, so timers and other events still reach the editor until the
    // user answers.
    StudioMessageBox box(QString(), QString(), text, StudioMessageBox::Warning,
                         int(StudioDialog::Ok) | int(StudioDialog::DefaultButton), 0, 0, nullptr, 0, this,
                         "Save Warning");
    box.setObjectName(QStringLiteral("Save Warning"));
    box.exec();
}

void BinaryEdit::showReadOnlyBox(const QString &caption, const QString &text)
{
    StudioMessageBox::message(StudioMessageBox::Warning, this, caption, QString(), text,
                              int(StudioDialog::Ok) | int(StudioDialog::DefaultButton),
                              int(StudioDialog::Cancel) | int(StudioDialog::EscapeButton));
}

void BinaryEdit::showLoadRefusal(const QString &text)
{
    StudioMessageBox::message(StudioMessageBox::Warning, this, QString(), QString(), text,
                              int(StudioDialog::Ok) | int(StudioDialog::DefaultButton));
}

QString BinaryEdit::askSaveFileName()
{
    return QFileDialog::getSaveFileName(this, QStringLiteral("Choose a file"), QString(), QStringLiteral("*.bin"));
}

bool BinaryEdit::askAddress(const QString &startText, QString &answer)
{
    bool accepted = false;
    // The flag tells a cancelled prompt from an empty entry that was confirmed, as both give an
    // empty text.
    answer = QInputDialog::getText(this, QStringLiteral("Go To Address"), QStringLiteral("Enter address"),
                                   QLineEdit::Normal, startText, &accepted,
                                   Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    return accepted;
}

void BinaryEdit::runContextMenu(StudioPopupMenu &menu, const QPoint &globalPosition)
{
    // Returns only when the menu has closed.
    menu.exec(globalPosition);
}
