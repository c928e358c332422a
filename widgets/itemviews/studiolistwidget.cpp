/*
 * Builds the list's style sheet in the constructor and again on each colorSchemeUpdated() of the
 * GUI host, because the sheet is plain text that keeps the colours it was built with.
 */
#include "widgets/itemviews/studiolistwidget.h"

#include "support/gui/guihost.h"
#include "support/gui/widgethelpers.h"
#include "widgets/kernel/selectionlook.h"

StudioListWidget::StudioListWidget(QWidget *parent)
    : QListWidget(parent)
{
    updateStyleSheet();
    connect(guiHost(), &GuiHost::colorSchemeUpdated, this, &StudioListWidget::updateStyleSheet);
}

void StudioListWidget::updateStyleSheet()
{
    setStyleSheet(QStringLiteral("QListWidget{outline:0;} ")
                  + selectionlook::styleSheetRules(QStringLiteral("QListWidget::item"))
                  + QStringLiteral(" QListWidget::item:hover{background:transparent;}"));
}
