#include "debugwindows/variableviewdynamictip.h"

#include "debugwindows/model/valuetext.h"
#include "debugwindows/variableview.h"
#include "debugwindows/variableviewitem.h"

VariableViewDynamicTip::VariableViewDynamicTip(VariableView *view) : QTx::ToolTip(view->viewport()), m_view(view)
{
}

QString VariableViewDynamicTip::tipText(const VariableViewItem *row)
{
    if (!row || !anyTooltipFormatEnabled())
        return QString();
    QString valueRows;
    const DebugValue::Kind kind = row->value.kind();
    if (row->state != VariableViewItem::NoValue && (kind == DebugValue::Signed || kind == DebugValue::Unsigned))
        valueRows = valueTooltipHtml(row->value);
    QString informationRows;
    if (!row->expression.isEmpty())
        informationRows = tooltipInformationRowsHtml(row->text(VariableViewItem::AddressColumn), row->size, row->type);
    if (valueRows.isEmpty() && informationRows.isEmpty())
        return QString();
    return variableTooltipHtml(row->expression, valueRows, informationRows);
}

void VariableViewDynamicTip::maybeTip(const QPoint &position)
{
    const auto *row = dynamic_cast<const VariableViewItem *>(m_view->itemAt(position));
    const QString text = tipText(row);
    if (!text.isEmpty())
        tip(m_view->visualItemRect(row), text);
}
