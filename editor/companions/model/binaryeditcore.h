#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

class BinaryEditInterface;

// What the core asks of the widget that shows it. Every call is a request;
// a core without a view (tests, the fuzz entry) answers them by doing
// nothing.
class BinaryEditCoreView
{
public:
    virtual ~BinaryEditCoreView() = default;
    virtual void requestRepaint() {}
    // The scroll bar's value (top / 16) and maximum (size / 16), set with
    // its signals blocked.
    virtual void setScrollValue(int value) { Q_UNUSED(value); }
    virtual void setScrollMaximum(int maximum) { Q_UNUSED(maximum); }
    // Caret, content or mode changed: the status wants refreshing.
    virtual void operationFinished() {}
};

// One undo record. Kind 8 (grow) keeps the sizes before and after in the
// two values; the others keep the byte before and after.
struct BinaryEditAction
{
    enum Kind : int { Insert = 1, Overwrite = 2, Delete = 4, Grow = 8 };
    int kind = 0;
    quint32 address = 0;
    quint32 oldValue = 0;
    quint32 newValue = 0;

    bool operator==(const BinaryEditAction &other) const = default;
};

// The operations keys run (the key table of binaryeditkeys.h maps onto them).
enum class BinaryEditOperation {
    DeleteBack, Delete, ScrollUp, ScrollDown,
    LineStart, LineStartExtend, LineEnd, LineEndExtend,
    DocumentStart, DocumentStartExtend, DocumentEnd, DocumentEndExtend,
    WordLeft, WordLeftExtend, WordRight, WordRightExtend,
    CharLeft, CharLeftExtend, CharRight, CharRightExtend,
    LineUp, LineUpExtend, LineDown, LineDownExtend,
    PageUp, PageUpExtend, SectorUp, SectorUpExtend,
    PageDown, PageDownExtend, SectorDown, SectorDownExtend,
    ToggleOverwrite,
};

// The binary editor without its widget: the document's caret, selection,
// typing, undo list, bookmarks and searches over a BinaryEditInterface.
// Addresses are unsigned 32-bit values; moves before address 0 are
// computed with wrap-around and refused by setCaret.
class BinaryEditCore
{
public:
    // Typing inserts (into growable data) instead of overwriting; shared by
    // every binary editor of the process.
    static bool insertMode;

    explicit BinaryEditCore(BinaryEditInterface *data, BinaryEditCoreView *view = nullptr);

    BinaryEditInterface *data() const { return m_data; }
    // A new data object (the old one stays its owner's): top, caret and
    // anchor 0.
    void setData(BinaryEditInterface *data);
    void setView(BinaryEditCoreView *view) { m_view = view ? view : &m_noView; }

    quint32 top() const { return m_top; }
    quint32 caret() const { return m_caret; }
    quint32 anchor() const { return m_anchor; }
    quint32 selectionStart() const { return qMin(m_caret, m_anchor); }
    quint32 selectionEnd() const { return qMax(m_caret, m_anchor); }
    bool hasSelection() const { return m_caret != m_anchor; }
    bool highNibble() const { return m_highNibble; }
    void setHighNibble(bool high) { m_highNibble = high; }
    bool textMode() const { return m_textMode; }
    void setTextMode(bool text) { m_textMode = text; }
    quint32 sectorSize() const { return m_sectorSize; }
    // Repaints when the value changed.
    void setSectorSize(quint32 bytes);
    // The number of whole rows the view shows.
    int rows() const { return m_rows; }
    void setRows(int rows) { m_rows = qMax(0, rows); }
    quint32 size() const;
    // The byte at the address; false past the end.
    bool byteAt(quint32 address, uchar &value) const;

    // Every caret move passes here (see the .cpp for the rules of growth).
    void setCaret(quint32 address);
    void setSelection(quint32 anchor, quint32 address);
    void resetPosition();
    // Top to the row; false when it already was.
    bool setTopLine(int line);
    void scrollWindow(int delta);

    // Undo list.
    const QVector<BinaryEditAction> &undoList() const { return m_undo; }
    int undoIndex() const { return m_undoIndex; }
    void pushAction(int kind, quint32 address, quint32 oldValue, quint32 newValue);
    void clearUndo();
    void undo();
    void redo();

    // Typing: the event's text. False when the key is not taken (read-only
    // data, a text that is no digit in hex mode, ...): the event goes on.
    bool typeText(const QString &text);
    void del();
    void deleteBack();
    void deleteForward();
    void selectAll();
    void toggleOverwrite();
    void toggleTextHex() { m_textMode = !m_textMode; }
    void toggleExtendFile();
    void toggleReadOnly();

    // Moves.
    void run(BinaryEditOperation operation);
    void charLeft();
    void charLeftExtend();
    void charRight();
    void charRightExtend();
    void wordLeft();
    void wordLeftExtend();
    void wordRight();
    void wordRightExtend();
    void lineStart();
    void lineStartExtend();
    void lineEnd();
    void lineEndExtend();
    void lineUp();
    void lineUpExtend();
    void lineDown();
    void lineDownExtend();
    void pageUp();
    void pageDown();
    void sectorUp();
    void sectorDown();
    void documentStart();
    void documentStartExtend();
    void documentEnd();
    void documentEndExtend();

    // Bookmarks: addresses in the order they were set.
    const QVector<quint32> &bookmarks() const { return m_bookmarks; }
    bool isBookmarked(quint32 address) const { return m_bookmarks.contains(address); }
    void bookmarkToggle();
    void bookmarkNext();
    void bookmarkPrev();
    void bookmarkFirst();
    void bookmarkLast();
    void bookmarkClearAll();

    // Jumps and searches: none of them makes the document longer.
    void findAddress(quint32 address);
    // The prompt's answer: C notation ("0x" hexadecimal, leading 0 octal,
    // else decimal). False (nothing moves) for no number or empty data.
    bool gotoAddressText(const QString &text);
    void findNextValue(quint32 value);
    void findNextValue(const QString &text);
    void findNext() { findNextValue(QString()); }
    const QString &lastFind() const { return m_lastFind; }
    // The prompt's start text: "0x" and the caret in eight digits.
    QString gotoStartText() const;

    QString statusText() const;
    static bool isCommandEnabled(int command);
    // C-notation unsigned number; false when the text is none.
    static bool parseAddress(const QString &text, quint32 &value);

    // A byte's two hex digits ("..") and its character (".") as painted.
    QString byteHexText(quint32 address) const;
    QString byteCharText(quint32 address) const;
    // The hex digits of the row's bytes, one blank between them.
    QString hexRowText(quint32 rowAddress) const;
    // The row's address text: the address in `digits` upper-case digits, or
    // blanks for a row past the size.
    QString addressText(quint32 rowAddress, int digits) const;

private:
    bool isFixed() const;
    bool isReadOnly() const;
    bool insertsHere() const;
    void typeCharacter(uint code);
    void typeNibble(uint value);
    void jumpWithoutGrowth(quint32 address);
    void clampCaret();
    void updateScrollMaximum();

    BinaryEditCoreView m_noView;
    BinaryEditInterface *m_data;
    BinaryEditCoreView *m_view;
    quint32 m_sectorSize = 0;
    quint32 m_top = 0;
    quint32 m_caret = 0;
    quint32 m_anchor = 0;
    bool m_highNibble = true;
    bool m_textMode = false;
    int m_rows = 0;
    QVector<BinaryEditAction> m_undo;
    int m_undoIndex = -1;
    QString m_lastFind;
    QVector<quint32> m_bookmarks;
};
