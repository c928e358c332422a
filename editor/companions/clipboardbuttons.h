#pragma once

// The clipboard ring's widgets: the scroll view that holds the entries'
// buttons, with its own plain frame, and the button that shows the first
// lines of one entry.

#include <QScrollArea>
#include <QToolButton>

class ClipboardScrollView : public QScrollArea
{
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;

protected:
    // A plain box frame is drawn as an unfilled rectangle in the palette's
    // Mid colour with the frame's line width; other frames as usual.
    bool event(QEvent *event) override;
};

class ClipboardToolButton : public QToolButton
{
    Q_OBJECT

public:
    ClipboardToolButton(QWidget *parent, const char *name);

    // The entry's full text (the button's own text stays empty).
    const QString &entryText() const { return m_text; }
    void setEntryText(const QString &text);

    // The window's layout alone decides the size.
    QSize sizeHint() const override { return {1, 1}; }

    // The lines shown for a text: the first three non-empty ones,
    // simplified and elided to `width` (none at all below 1 pixel).
    static QStringList shownLines(const QString &text, const QFontMetrics &metrics, int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
