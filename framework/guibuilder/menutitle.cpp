/*
 * Draws bold caption rows for popup menus and fills the top-right corner of a menu bar. A title's
 * size hint and its painting must agree: the hint reserves pixels for the caption's offset and the
 * value text, and the paint code spends them. Corner widgets go through one shared row container,
 * found again by its class on each call.
 */
#include "framework/guibuilder/menutitle.h"

#include "widgets/menus/qtxpopupmenu.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPainter>
#include <QPaintEvent>

MenuTitle::MenuTitle(QWidget *parent)
    : QLabel(parent)
{
    init();
}

MenuTitle::MenuTitle(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    init();
}

MenuTitle::~MenuTitle() = default;

void MenuTitle::init()
{
    setMargin(3);
    m_smallFont = font();
    // A font sized in pixels reports a point size of -1 and is left as it is. Otherwise 9 points
    // give 7.2, cut to 7. The font is read once, at construction.
    if (m_smallFont.pointSize() > 0)
        m_smallFont.setPointSize(int(m_smallFont.pointSize() * 0.8));
}

QSize MenuTitle::sizeHint() const
{
    return minimumSizeHint();
}

void MenuTitle::setValueText(const QString &text)
{
    if (text == m_valueText)
        return;
    m_valueText = text;
    // The size hint depends on the value text, so the layout has to ask for it again; a repaint
    // alone would keep the old width.
    updateGeometry();
    update();
}

QSize MenuTitle::minimumSizeHint() const
{
    // The label measures the caption in its own font, but it is painted bold and 10 pixels in; the
    // 30 extra pixels cover both. With a label hint of 80 and a value 25 wide the result is 80 +
    // 30 + 25 + 10 = 145.
    QSize size = QLabel::minimumSizeHint();
    if (size.width() >= 0)
        size.rwidth() += 30;
    if (!m_valueText.isEmpty())
        size.rwidth() += QFontMetrics(m_smallFont).horizontalAdvance(m_valueText) + 10;
    return size;
}

void MenuTitle::paintEvent(QPaintEvent *)
{
    // The label's own painting is not called, so the text is drawn as plain text and the label's
    // alignment has no effect.
    QPainter painter(this);
    painter.save();
    QFont bold = painter.font();
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    const QRect area(10, 0, width() - 10, height());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text());
    // The value sits in the room the size hint reserves for it, at the
    // right edge, in the small font and the label's own colour.
    if (!m_valueText.isEmpty()) {
        painter.setFont(m_smallFont);
        painter.setPen(palette().color(QPalette::WindowText));
        // In a row 145 wide the value ends at 140, so one 25 wide starts at 115.
        painter.drawText(QRect(0, 0, width() - 5, height()), Qt::AlignRight | Qt::AlignVCenter, m_valueText);
    }
    painter.restore();
}

MenuTitleAction::MenuTitleAction(const QString &text, QWidget *parent)
    : QTx::SingleWidgetAction(new MenuTitle(text, parent), parent)
{
    // The base constructor needs the widget before any member can be set, so the title is made in
    // the initializer and read back here.
    m_title = static_cast<MenuTitle *>(defaultWidget());
}

MenuWidget::MenuWidget()
    : QWidget(nullptr)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void MenuWidget::addWidget(QWidget *widget)
{
    m_layout->addWidget(widget, 0);
}

void placeInMenuBarCorner(QMenuBar *bar, QWidget *widget)
{
    if (!bar || !widget)
        return;
    // The cast gives null both for an empty corner and for a widget of another class, so either
    // leads to a new container.
    auto *corner = qobject_cast<MenuWidget *>(bar->cornerWidget(Qt::TopRightCorner));
    if (!corner) {
        corner = new MenuWidget;
        // The bar takes ownership; a corner widget it held before is its
        // child and goes with it.
        bar->setCornerWidget(corner, Qt::TopRightCorner);
    }
    corner->addWidget(widget);
    // A widget added to a parent that is already visible stays hidden until it is shown.
    widget->show();
}

void holdInMenuBarCorner(QMenuBar *bar, QWidget *widget)
{
    if (!bar || !widget)
        return;
    auto *holder = new QTx::SingleWidgetAction(widget, bar);
    // Hidden before it joins the bar, and before the placing below, which ends by showing the
    // widget again.
    holder->setVisible(false);
    bar->addAction(holder);
    placeInMenuBarCorner(bar, widget);
}

MenuTitle *addMenuTitle(QMenu *menu, const QString &text)
{
    // The cast also turns a null menu into null, so that needs no test of its own.
    if (text.isEmpty() || !qobject_cast<QTx::PopupMenu *>(menu))
        return nullptr;
    auto *entry = new MenuTitleAction(text, menu);
    MenuTitle *title = entry->title();
    // Drawn on the menu's base colour, like the entries around it.
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Base);
    menu->addAction(entry);
    return title;
}
