#pragma once

#include "widgets/textlog/textlogwidget.h"

#include <QByteArray>
#include <QColor>

class QMenu;

// A read-only text log for showing text rather than following output: no
// context menu, no text cursor, escape sequences dropped on copy, the
// selection shown without the focus, and ANSI red (bright or not) drawn in
// the colour scheme's "error" colour so that marked differences stand out.
class TextView : public TextLogWidget
{
public:
    explicit TextView(QWidget *parent = nullptr);

    // Room for the widest line and 25 lines.
    QSize sizeHint() const override;
    QColor ansiColor(int index, bool bright) const override;
    bool showsSelection() const override;
};

// What a DiffTextView asks of the display that owns it. The display lives in
// a later library, so the view knows it only through this interface.
class DiffViewOwner
{
public:
    virtual ~DiffViewOwner() = default;
    virtual int differenceCount() const = 0;
    virtual void nextDifference() = 0;
    virtual void prevDifference() = 0;
    virtual void locateDifference() = 0;
    // A merge display has a middle view; its side views offer keeping a change.
    virtual bool isMergeMode() const = 0;
};

// One side of a difference display: rows carry line numbers of
// `lineNumberWidth` columns written by the owner, the selection is light grey
// and drawn only on runs with the default background, and the context menu
// steps through the owner's differences.
class DiffTextView : public TextLogWidget
{
public:
    // `ownerWidget` is the owner as a Qt object and the view's parent.
    // `keepSlot` is the slot "&Keep Change" calls on it, in the signature
    // form that QObject::connect takes ("1keepLeftChange()") or a plain name.
    DiffTextView(QWidget *ownerWidget, DiffViewOwner *owner, const char *keepSlot);

    int lineNumberWidth() const { return m_lineNumberWidth; }
    DiffViewOwner *owner() const { return m_owner; }
    QByteArray keepSlot() const { return m_keepSlot; }
    // The plain method name of the keep slot ("keepLeftChange").
    QByteArray keepMethodName() const;

    QColor selectionColor() const override;
    bool showsSelection() const override;

    // The context menu's items: the standard ones, then the difference
    // navigation and, in merge mode, keeping the change. Shown by
    // contextMenuEvent; tests read the items here.
    void fillContextMenu(QMenu *menu);
    void keepChange();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    int m_lineNumberWidth = 4;
    DiffViewOwner *m_owner;
    QObject *m_ownerObject;
    QByteArray m_keepSlot;
    QColor m_selectionColour{224, 224, 224, 255};
};
