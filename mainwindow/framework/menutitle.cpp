/*
 * Draws the caption rows of popup menus and adds them to a menu. Both constructors share init(),
 * and addMenuTitle() wraps the label in a widget action so that the menu can lay it out as an
 * entry.
 */
#include "mainwindow/framework/menutitle.h"

#include "widgets/qtxpopupmenu.h"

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
    // A font sized in pixels reports -1 points and is left as it is; 9 points become 7.
    if (m_smallFont.pointSize() > 0)
        m_smallFont.setPointSize(int(m_smallFont.pointSize() * 0.8));
}

QSize MenuTitle::sizeHint() const
{
    return minimumSizeHint();
}

QSize MenuTitle::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    // An invalid hint has width -1 and must stay invalid.
    if (size.width() >= 0)
        size.rwidth() += 30;
    return size;
}

void MenuTitle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    QFont bold = painter.font();
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    // The text is painted here, not by QLabel, starting 10 pixels from the left.
    const QRect area(10, 0, width() - 10, height());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.restore();
}

MenuTitle *addMenuTitle(QMenu *menu, const QString &text)
{
    if (text.isEmpty() || !qobject_cast<QTx::PopupMenu *>(menu))
        return nullptr;
    auto *title = new MenuTitle(text, menu);
    // Drawn on the menu's base colour, like the entries around it.
    title->setAutoFillBackground(true);
    title->setBackgroundRole(QPalette::Base);
    menu->addAction(new QTx::SingleWidgetAction(title, menu));
    return title;
}
