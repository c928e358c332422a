#pragma once

// The thin divider between groups of controls in widget strips, tool strips
// and docking-area headers: the style's tool-bar separator, in a square of
// the style's separator extent.

#include <QWidget>

class QStyleOption;

class WidgetStripSeparator : public QWidget
{
    Q_OBJECT

public:
    // Disabled, Minimum size policy in both directions.
    explicit WidgetStripSeparator(QWidget *parent = nullptr, const char *name = nullptr,
                                  Qt::WindowFlags flags = {});
    ~WidgetStripSeparator() override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The option of the widget with the horizontal state set.
    QStyleOption separatorOption() const;
};
