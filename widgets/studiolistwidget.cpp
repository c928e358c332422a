/*
 * Builds the list's style sheet in the constructor and again at each colour scheme update,
 * replacing whatever style sheet the widget had.
 */
#include "widgets/studiolistwidget.h"

#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "widgets/studiotreewidget.h"

StudioListWidget::StudioListWidget(QWidget *parent)
    : QListWidget(parent)
{
    updateStyleSheet();
    connect(guiHost(), &GuiHost::colorSchemeUpdated, this, &StudioListWidget::updateStyleSheet);
}

void StudioListWidget::updateStyleSheet()
{
    const QPalette colours = currentPalette(this);
    const QString text = schemeStyleColorOr(0, colours.color(QPalette::Text)).name();
    const QString selection = schemeStyleColorOr(18, colours.color(QPalette::Highlight)).name();
    // The rule for hovered selected rows is needed: without it the transparent hover rule, coming
    // later, would take the background from a selected row under the mouse.
    setStyleSheet(QStringLiteral("QListWidget{outline:0;} QListWidget::item:selected{color:%1;background: %2;} "
                                 "QListWidget::item:hover:selected{color:%1;background: %2;} "
                                 "QListWidget::item:hover{background: transparent;}")
                      .arg(text, selection));
}
