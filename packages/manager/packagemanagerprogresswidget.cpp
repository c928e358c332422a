/*
 * Builds the progress display from two blocks, each a title label over a bar over a status label.
 * The page centres its blocks between two stretching spacers and only hands them out; text and bar
 * values are set from outside through them.
 */
#include "packages/manager/packagemanagerprogresswidget.h"

#include "widgets/controls/studioprogressbar.h"

#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

PackageManagerProgressBarWidget::PackageManagerProgressBarWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    layout->addWidget(m_title);
    m_bar = new StudioProgressBar(this);
    m_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    layout->addWidget(m_bar);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_status);
}

void PackageManagerProgressBarWidget::setTitle(const QString &text)
{
    m_title->setText(text);
    m_title->repaint();
}

void PackageManagerProgressBarWidget::setStatus(const QString &text)
{
    // No forced repaint here: the new text appears once the event loop paints again.
    m_status->setText(text);
}

QString PackageManagerProgressBarWidget::title() const
{
    return m_title->text();
}

QString PackageManagerProgressBarWidget::status() const
{
    return m_status->text();
}

PackageManagerProgressWidget::PackageManagerProgressWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(64, 64, 64, 64);
    layout->setSpacing(8);
    // This spacer and its twin at the end share the spare height equally, which keeps the blocks
    // in the vertical middle.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Expanding));
    m_first = new PackageManagerProgressBarWidget(this);
    layout->addWidget(m_first);
    m_second = new PackageManagerProgressBarWidget(this);
    // A hidden widget takes no room in the layout, so the first bar stands alone in the middle
    // until secondBar() is shown.
    m_second->hide();
    layout->addWidget(m_second);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Expanding));
}
