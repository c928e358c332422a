#pragma once

#include <QString>

class QWidget;

// What a view paints over its viewport while it shows no rows: a text, the
// fill of its badge and a progress fraction (shown only from 0 to 1).
class EmptyMessage
{
public:
    const QString &text() const { return m_text; }
    int fill() const { return m_fill; }
    double progress() const { return m_progress; }
    bool showsProgress() const { return m_progress >= 0 && m_progress <= 1; }

    // Takes the new values and, when any changed, repaints the viewport:
    // progress shows at once, other changes with the next paint.
    void set(QWidget *viewport, const QString &text, int fill, double progress);

private:
    QString m_text;
    int m_fill = 0;
    double m_progress = -1;
};
