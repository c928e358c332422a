#pragma once

#include <QString>
#include <QWidget>

// Shows one of its child widgets at a time over its whole area and paints a
// centred placeholder text (such as "Dock Here") in the palette's mid colour
// where no child covers it. The stacked widgets are simply its widget
// children; removing the one on show brings up the topmost visible other.
class StudioWidgetStack : public QWidget
{
    Q_OBJECT

public:
    explicit StudioWidgetStack(QWidget *parent = nullptr, const char *name = nullptr, Qt::WindowFlags flags = {});

    QWidget *visibleWidget() const { return m_visibleWidget; }
    // No repaint of its own.
    void setText(const QString &text) { m_text = text; }
    QString text() const { return m_text; }

    // The last widget child (most recently added) that is visible and is not
    // `exclude`, or null.
    QWidget *topVisibleChild(QWidget *exclude = nullptr) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // A widget of another parent is ignored; null shows no child.
    void raiseWidget(QWidget *widget);

Q_SIGNALS:
    void aboutToShow(QWidget *widget);

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSize childrenHint(bool minimum) const;

    QWidget *m_visibleWidget = nullptr;
    QString m_text;
};
