/*
 * Builds a grid of icon buttons from a list of fill names and turns a click into a fill number and
 * a name. The constructor asks paletteNames() for the contents and buttonsPerRow() for the shape.
 * A button's text is its sole link back to its fill: clicked() reads it from the sender, so it
 * must stay a name bookmarkFillFromName() takes, or the Clear text, even where just the icon
 * shows.
 */
#include "framework/docking/palettestrip.h"

#include "settings/environment/environmentsettings.h"
#include "settings/environment/flagcolours.h"
#include "widgets/kernel/bookmarkfill.h"

#include <QBoxLayout>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

// Named: the library is compiled in unity batches.
namespace palettestrip {

constexpr int fillCount = 25;
// "Steel" to "Charcoal": fills 11 to 15.
constexpr int firstGrey = 10;
constexpr int greyTones = 5;
const QString clearName = QStringLiteral("Clear");

} // namespace palettestrip

QStringList PaletteStrip::paletteNames(int kind)
{
    // The names of the fills 1 to 25, in fill order.
    QStringList names = flagColourNames().mid(0, palettestrip::fillCount);
    // With 25 names, positions 10 to 14 are appended as entries 25 to 29, giving 30 buttons in
    // three rows of ten. A repeated button has the same text as its twin and so selects the same
    // fill.
    if (kind == 1)
        names += names.mid(palettestrip::firstGrey, palettestrip::greyTones);
    return names;
}

int PaletteStrip::buttonsPerRow(int kind)
{
    return kind == 1 ? 10 : 5;
}

PaletteStrip::PaletteStrip(QWidget *parent, const char *name, int kind, bool withClear)
    : WidgetStrip(parent, name)
{
    outerLayout()->setContentsMargins(2, 2, 2, 2);
    setFrameStyle(QFrame::NoFrame);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);

    const QStringList names = paletteNames(kind);
    const int perRow = buttonsPerRow(kind);
    for (int i = 0; i < names.size(); ++i) {
        // The base class has already made the first row, so i = 0 must not start another. At ten
        // per row, new rows begin before buttons 10 and 20.
        if (i > 0 && i % perRow == 0)
            newRow();
        const QString &colour = names.at(i);
        auto *button = new QToolButton(this);
        button->setIcon(QIcon(*bookmarkFillPixmap(bookmarkFillFromName(colour))));
        button->setText(colour);
        button->setToolTip(colour);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(button, &QToolButton::clicked, this, &PaletteStrip::clicked);
        rowLayout()->addWidget(button, 0);
    }
    if (withClear) {
        newRow();
        auto *button = new QToolButton(this);
        button->setText(palettestrip::clearName);
        button->setToolTip(palettestrip::clearName);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        connect(button, &QToolButton::clicked, this, &PaletteStrip::clicked);
        rowLayout()->addWidget(button, 100);
    }
}

PaletteStrip::~PaletteStrip() = default;

void PaletteStrip::clicked()
{
    // A receiver may delete the strip (a menu rebuilt on a choice).
    QPointer<QToolButton> button = qobject_cast<QToolButton *>(sender());
    // Null when the slot is called directly and not by a button's signal.
    if (!button)
        return;
    // Copied before the signals go out, since the button may be gone by the second one.
    const QString name = button->text();
    // Clear is tested first because it is not looked up as a fill name.
    const int fill = name == palettestrip::clearName ? 0 : bookmarkFillFromName(name);
    Q_EMIT selected(StudioLinearGradient::Fill(fill));
    Q_EMIT selected(name);
    if (button)
        button->window()->close();
}
