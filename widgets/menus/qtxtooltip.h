#pragma once

// Dynamic tool tips: the watched widget decides the tip's text from the
// mouse position when Qt asks for a tip.

#include <QObject>
#include <QPoint>

class QHelpEvent;
class QRect;
class QWidget;

namespace QTx {

class ToolTip : public QObject
{
    Q_OBJECT

public:
    // Watches `widget` (also its parent object) for tool-tip events.
    explicit ToolTip(QWidget *widget);
    ~ToolTip() override;

    QWidget *parentWidget() const;

    bool eventFilter(QObject *object, QEvent *event) override;

protected:
    // Asked once per tool-tip event with the position inside the widget;
    // calls `tip` when there is something to show.
    virtual void maybeTip(const QPoint &position) = 0;
    // Shows `text` at the tool-tip event's global position, hidden when the
    // mouse leaves `rect` (widget coordinates).
    void tip(const QRect &rect, const QString &text);

private:
    // The event being answered; null outside `maybeTip`.
    QHelpEvent *m_event = nullptr;
};

} // namespace QTx
