/*
 * Builds the ribbon from nested box layouts: panels side by side, columns in a panel, and optional
 * horizontal groups in a column. A panel remembers a current column and a current group, and
 * addWidget sends a tool to the group if one is set, else to the column. The order of the
 * newStack, newGroup and addWidget calls therefore decides where a tool lands.
 */
#include "widgets/menus/fluentribbon.h"

#include <QBoxLayout>

FluentRibbon::FluentRibbon(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // A ribbon is as tall as its tallest panel needs: in a layout with room
    // to spare, stretched panels would only show empty frames.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void FluentRibbon::addWidget(QWidget *widget)
{
    m_layout->addWidget(widget, 0);
}

void FluentRibbon::addStretch()
{
    // Panels are added with stretch 0, so this item takes the spare width.
    m_layout->addStretch(100);
}

FluentPanelLabel::FluentPanelLabel(const QString &text, QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QLabel(text, parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

FluentPanelLabel::FluentPanelLabel(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QLabel(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

FluentPanel::FluentPanel(const QString &caption, QWidget *ribbon)
    : StudioFrame(ribbon)
{
    m_title = new FluentPanelLabel(caption, this);
    // The ignored width hint keeps a long caption from widening the panel beyond what its columns
    // need.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setAlignment(Qt::AlignCenter);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(2, 2, 2, 2);
    m_mainLayout->setSpacing(0);
    m_row = new QHBoxLayout;
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    // The row's stretch of 100 against the title's 0 gives it the spare height and keeps the title
    // at the bottom edge.
    m_mainLayout->addLayout(m_row, 100);
    m_mainLayout->addSpacing(1);
    m_mainLayout->addWidget(m_title, 0, Qt::AlignBottom);

    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    if (auto *owner = qobject_cast<FluentRibbon *>(ribbon))
        owner->addWidget(this);
}

void FluentPanel::newStack()
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_row->addLayout(column, 0);
    m_currentColumn = column;
}

void FluentPanel::newGroup()
{
    // A definition may start with a group or separator: open the column the
    // group belongs in rather than adding to none.
    if (!m_currentColumn)
        newStack();
    auto *group = new QHBoxLayout;
    group->setContentsMargins(0, 0, 0, 0);
    group->setSpacing(0);
    m_currentColumn->addLayout(group, 0);
    m_currentGroup = group;
}

void FluentPanel::addWidget(QWidget *widget)
{
    if (!m_currentColumn)
        newStack();
    // The group is tested first: after newGroup() in one column, a newStack() alone does not
    // redirect tools, which still go to the group in the earlier column until newGroup() is called
    // again.
    if (m_currentGroup)
        m_currentGroup->addWidget(widget, 0);
    else
        m_currentColumn->addWidget(widget, 0, Qt::AlignLeft);
}

FluentToolButton::FluentToolButton(QWidget *parent, const char *name)
    : StudioToolButton(parent, name)
{
}
