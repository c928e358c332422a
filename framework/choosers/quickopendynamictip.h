#pragma once

#include "widgets/menus/qtxtooltip.h"

// The tool tip of quick open's list: the full path (the match's value) of
// the row under the mouse.
class QuickOpenDynamicTip : public QTx::ToolTip
{
public:
    using QTx::ToolTip::ToolTip;

protected:
    void maybeTip(const QPoint &position) override;
};
