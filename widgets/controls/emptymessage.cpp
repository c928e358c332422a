/*
 * Skips painting when nothing changed; otherwise progress is painted synchronously, so it advances
 * even while the event loop is blocked.
 */
#include "widgets/controls/emptymessage.h"

#include <QWidget>

void EmptyMessage::set(QWidget *viewport, const QString &text, int fill, double progress)
{
    if (text == m_text && fill == m_fill && progress == m_progress)
        return;
    m_text = text;
    m_fill = fill;
    m_progress = progress;
    if (showsProgress())
        viewport->repaint();
    else
        viewport->update();
}
