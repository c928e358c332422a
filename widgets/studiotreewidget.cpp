/*
 * Styles a tree and its header from the current palette, once in the constructor and again at each
 * colour scheme update. Both style sheets are replaced as a whole each time, so rules set from
 * outside do not last.
 */
#include "widgets/studiotreewidget.h"

#include "support/gui/widgethelpers.h"
#include "support/gui/guihost.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

StudioTreeWidget::StudioTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    updateStyleSheet();
    connect(guiHost(), &GuiHost::colorSchemeUpdated, this, &StudioTreeWidget::updateStyleSheet);
}

QPalette StudioTreeWidget::currentPalette() const
{
    // The leading :: reaches the free function, which the member of the same name hides.
    return ::currentPalette(this);
}

void StudioTreeWidget::updateStyleSheet()
{
    const QPalette colours = currentPalette();
    const QString text = colours.color(QPalette::Text).name();
    const QString selection = colours.color(QPalette::Highlight).name();
    setStyleSheet(QStringLiteral("QTreeWidget{outline:0;selection-background-color:%2;} "
                                 "QTreeWidget::item:selected{color:%1;background:%2;} "
                                 "QTreeWidget::item:hover:selected{color:%1;background:%2;} "
                                 "QTreeWidget::item:hover{background:transparent;}")
                      .arg(text, selection));

    const QStyleOptionViewItem option;
    // The style hint returns the colour as a plain int, hence the cast back to QRgb.
    const QColor grid = QColor::fromRgb(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    header()->setStyleSheet(QStringLiteral("QHeaderView::section{background-color:%1;border:1px solid %2;"
                                           "padding:4px;}")
                                .arg(colours.color(QPalette::Button).name(), grid.name()));
}

// Call it once the columns exist: a column outside the header's sections gets no stretch mode,
// though its number is still stored and the last section still stops stretching.
void StudioTreeWidget::setStretchColumn(int column)
{
    QHeaderView *sections = header();
    sections->setStretchLastSection(false);
    // Qt checks the section only in debug builds.
    if (column >= 0 && column < sections->count())
        sections->setSectionResizeMode(column, QHeaderView::Stretch);
    m_stretchColumn = column;
}
