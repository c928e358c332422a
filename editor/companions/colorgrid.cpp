/*
 * Lays out one swatch per colour of colorGridColors() and sends a swatch's choice through
 * setColor(), the same path a caller takes.
 */
#include "editor/companions/colorgrid.h"

#include "editor/companions/namedcolors.h"
#include "editor/companions/staticcolortoolbutton.h"

#include <QGridLayout>

namespace {
constexpr int gridColumns = 8;
}

ColorGrid::ColorGrid(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    const QList<QColor> &colors = colorGridColors();
    for (int i = 0; i < colors.size(); ++i) {
        auto *swatch = new StaticColorToolButton(this, colors.at(i));
        swatch->setText(colorDisplayName(colors.at(i)));
        swatch->setToolTip(colorDisplayName(colors.at(i)));
        connect(swatch, &StaticColorToolButton::colorChanged, this, &ColorGrid::setColor);
        // Filled row by row: index 10 lands in row 1, column 2.
        layout->addWidget(swatch, i / gridColumns, i % gridColumns);
    }
}

void ColorGrid::setColor(const QColor &color)
{
    closeParentMenu(this);
    const QList<StaticColorToolButton *> swatches = findChildren<StaticColorToolButton *>();
    for (StaticColorToolButton *swatch : swatches)
        swatch->setChecked(swatch->color() == color);
    // Announced even when the colour matches no swatch or was already the checked one.
    Q_EMIT colorChanged(color);
}
