#pragma once

// A strip of colour buttons, one per named gradient fill, from which the
// user picks a flag colour; it sits inside popup menus (bookmarks, project
// items). Kind 1 shows the 25 fills and the five grey tones once more, ten
// per row; any other kind the 25 fills, five per row. With `withClear` a
// last row holds a "Clear" button. A choice emits the fill, then the name
// ("Clear" with fill 0), and closes the window that holds the strip.

#include "framework/docking/widgetstrip.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QString>
#include <QStringList>

class PaletteStrip : public WidgetStrip
{
    Q_OBJECT

public:
    PaletteStrip(QWidget *parent, const char *name, int kind, bool withClear);
    ~PaletteStrip() override;

    // The names a kind shows, in order.
    static QStringList paletteNames(int kind);
    static int buttonsPerRow(int kind);

Q_SIGNALS:
    void selected(StudioLinearGradient::Fill fill);
    void selected(const QString &name);

public Q_SLOTS:
    void clicked();
};
