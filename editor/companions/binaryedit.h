#pragma once

#include "editor/companions/model/binaryeditcore.h"
#include "editor/companions/model/binaryeditlayout.h"
#include "editor/core/nesteddeletionguard.h"
#include "framework/documents/edit.h"
#include "framework/documents/editfocus.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class BinaryEditInterface;
class Path;
class QAction;
class QScrollBar;
class QShortcut;
class StudioPopupMenu;

// The editor of a file as raw bytes, beside the code editor under the Edit
// interface: an address column, sixteen bytes a row in hex and as text, a
// caret on a nibble or a character, a selection, bookmarks and searches.
// Every rule lives in BinaryEditCore; this widget paints, turns events into
// core calls and asks the user through small virtual seams (message boxes,
// the file and address prompts, the context menu) that tests override.
class BinaryEdit : public QWidget, public Edit, private BinaryEditCoreView
{
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo)
    Q_PROPERTY(bool canRedo READ canRedo)
    Q_PROPERTY(bool canEdit READ canEdit)

public:
    // A new document of the file (its file name becomes the title).
    BinaryEdit(QWidget *parent, const char *name, Qt::WindowFlags flags, const Path &path);
    // A document handed in; the editor owns it. No title is set.
    BinaryEdit(QWidget *parent, const char *name, Qt::WindowFlags flags, BinaryEditInterface *data);
    ~BinaryEdit() override;

    BinaryEditCore &core() { return m_core; }
    const BinaryEditCore &core() const { return m_core; }
    BinaryEditInterface *data() const { return m_data.get(); }
    BinaryEditLayout layout() const;
    QScrollBar *scrollBar() const { return m_scrollBar; }
    QAction *toggleExtendFileAction() const { return m_toggleExtendFile; }
    QAction *toggleTextHexAction() const { return m_toggleTextHex; }
    QAction *goToAddressAction() const { return m_goToAddress; }
    bool caretVisible() const { return m_caretVisible; }
    int rows() const;

    void setCaret(quint32 address);
    void setSelection(quint32 anchor, quint32 address);
    void setPath(const Path &path);
    quint32 sectorSize() const { return m_core.sectorSize(); }
    void setSectorSize(quint32 bytes) { m_core.setSectorSize(bytes); }

    bool canUndo() const { return true; }
    bool canRedo() const { return true; }

    // SessionObject and Edit.
    void saveSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    void restoreSessionState(QDomDocument &document, QDomElement &element, const QString &directory) override;
    Path path() const override;
    void setReadOnly(ModState state, bool force) override;
    bool load(const Path &path) override;
    bool isModified() const override;
    bool isReadOnly() const override;
    void setUnmodified() override;
    bool canEdit() const override { return true; }
    QString statusText() const override;
    bool close(bool deleteWidget) override;
    bool isClosing() const override { return m_closed; }
    void setTitle(const QString &title) override;
    bool isCommandEnabled(int command) const override;

Q_SIGNALS:
    void renamed(Edit *editor);
    void saved(Edit *editor);
    void finished();
    void editorFocused();

public Q_SLOTS:
    bool save() override;
    bool saveAs();
    bool saveAs(const Path &path);
    bool saveAndClose();
    void undo();
    void redo();
    void setData(QByteArray *bytes);
    void toggleReadOnly();
    void toggleExtendFile();
    void toggleTextHex();
    void toggleOverwrite();
    void setTopLine(int line);
    void scrollWindow(int delta);
    void scrollUp();
    void scrollDown();
    void blinkSlot();
    void del();
    void deleteBack();
    void deleteForward();
    void selectAll();
    void bookmarkToggle();
    void bookmarkNext();
    void bookmarkPrev();
    void bookmarkFirst();
    void bookmarkLast();
    void bookmarkClearAll();
    void findAddress(uint address);
    void gotoLine();
    void findNextValue(uint value);
    void findNextValue(const QString &text);
    void findNext();

protected:
    // Seams: what a person answers. Tests override them.
    virtual void showSaveWarning(const QString &text);
    // The read-only box of saveAs(); its answer does not matter.
    virtual void showReadOnlyBox(const QString &caption, const QString &text);
    virtual void showLoadRefusal(const QString &text);
    virtual QString askSaveFileName();
    // False when the prompt was cancelled.
    virtual bool askAddress(const QString &startText, QString &answer);
    virtual void runContextMenu(StudioPopupMenu &menu, const QPoint &globalPosition);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // BinaryEditCoreView.
    void requestRepaint() override { update(); }
    void setScrollValue(int value) override;
    void setScrollMaximum(int maximum) override;
    void operationFinished() override { Q_EMIT finished(); }

    void construct();
    void configureFileDocument();
    void createActions();
    void restartBlink();
    void pointerMove(const QPoint &position);
    QPoint contentsPoint(const QPoint &position) const;

    std::unique_ptr<BinaryEditInterface> m_data;
    BinaryEditCore m_core;
    QTimer m_blinkTimer;
    QScrollBar *m_scrollBar = nullptr;
    QShortcut *m_sectorDownKey = nullptr;
    QAction *m_toggleTextHex = nullptr;
    QAction *m_goToAddress = nullptr;
    QAction *m_toggleExtendFile = nullptr;
    bool m_caretVisible = false;
    int m_focusCount = 0;
    EditFocusReturn m_focusReturn;
    int m_lineSpacing = 1;
    int m_fontHeight = 1;
    double m_charWidth = 1;
    int m_ascent = 0;
    // Wheel deltas below a notch, summed until they make one.
    int m_wheelRemainder = 0;
    // Inside close(): the close event that follows has been asked for.
    bool m_closing = false;
    // Closed (or saved and closed): on the way to its deletion.
    bool m_closed = false;
    // Never deleted from inside the host's nested processing (a question,
    // a box): the code that waits may still hold the editor.
    NestedDeletionGuard m_deletionGuard;
};
