#pragma once

#include "widgets/menus/qtxtooltip.h"

class VariableView;
class VariableViewItem;

// The tool tip of a variable view's rows: the value in each number format
// whose tip setting is on, then the row's address, size and type.
class VariableViewDynamicTip : public QTx::ToolTip
{
    Q_OBJECT

public:
    explicit VariableViewDynamicTip(VariableView *view);

    // The tip's HTML for a row; empty when there is nothing to show.
    static QString tipText(const VariableViewItem *row);

protected:
    void maybeTip(const QPoint &position) override;

private:
    VariableView *m_view;
};
