#pragma once

// A title row of a list view with small tool buttons at its right end, for
// commands on the section the title heads (adding or removing an entry of
// it, say). The buttons are made on request and stay hidden until the row
// has painted its last column; from then on they follow the row when the
// view scrolls, resizes a column or lays its rows out again. The row owns
// its buttons and deletes them with itself.

#include "widgets/itemviews/studiolistviewitem.h"

#include <QList>
#include <QPointer>

#include <array>
#include <memory>

class StudioToolButton;

namespace titleitemwithbuttons {
class ButtonPlacer;
}

class TitleItemWithButtons : public StudioListViewItem
{
public:
    // The kinds of button and their images.
    enum Kind {
        AddButton = 0,       // expandPixmap
        RemoveButton = 1,    // collapsePixmap
        ClearFilterButton = 2,
        PinnedButton = 3,
        UnpinnedButton = 4,
    };

    // Appended after the view's last top-level row when that is a studio
    // row; otherwise (also in an empty view) it becomes the first one. An
    // open title row that cannot be selected.
    explicit TitleItemWithButtons(QTx::ListView *view);
    ~TitleItemWithButtons() override;

    // The button of `kind` (0 to 4), made on the first request: a hidden
    // 22 x 22 tool button over the view's viewport. Null for another kind.
    // Owners set tool tips and connect clicked().
    StudioToolButton *button(int kind);
    // Hides every button until the row paints its last column again.
    void hideButtons();

    void paintCell(QPainter *painter, const QPalette &palette, int column, int width, int alignment) override;

    // Moves the buttons to the row's right end now: right to left in the
    // order they were made, the first one's last pixel column 7 pixels left
    // of the last column's right edge, 3 pixels between neighbours, all tops
    // 2 pixels plus the tallest button's height above the row's bottom. They
    // show only after the row has painted since the last hideButtons; a row
    // that is not laid out (inside a closed parent) hides them.
    void placeButtons();

private:
    static QTreeWidgetItem *lastStudioRow(QTx::ListView *view);

    std::array<QPointer<StudioToolButton>, 5> m_slots;
    // In the order they were made.
    QList<QPointer<StudioToolButton>> m_buttons;
    bool m_painted = false;
    std::unique_ptr<titleitemwithbuttons::ButtonPlacer> m_placer;
};
