#pragma once

#include <QColor>
#include <QWidget>

// The 40 colours of the named-colour table as swatches, eight to a row.
// Choosing one checks it, closes the menu the grid sits in and announces the
// colour.
class ColorGrid : public QWidget
{
    Q_OBJECT

public:
    explicit ColorGrid(QWidget *parent = nullptr);

public Q_SLOTS:
    // Closes the menu the grid is shown in, checks the swatches of that
    // colour (unchecking the others) and announces the colour.
    void setColor(const QColor &color);

Q_SIGNALS:
    void colorChanged(const QColor &color);
};
