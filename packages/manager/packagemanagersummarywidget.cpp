/*
 * Stacks a heading, an HTML pane and a footer and lets the caller fill them in any order. The
 * labels hold their own text, while the HTML is also kept as given so that it can be read back.
 */
#include "packages/manager/packagemanagersummarywidget.h"

#include "help/webpages.h"

#include <QLabel>
#include <QVBoxLayout>

PackageManagerSummaryWidget::PackageManagerSummaryWidget(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(8);
    layout->addSpacing(30);
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    m_heading->setWordWrap(true);
    layout->addWidget(m_heading);
    m_web = webPages().createStyledHtmlPane(this);
    // Room for a few groups of actions: a web view asks for little height.
    m_web->widget()->setMinimumHeight(fontMetrics().height() * 12);
    layout->addWidget(m_web->widget());
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setWordWrap(true);
    layout->addWidget(m_footer);
    // The stretch takes the height left over, so the three parts stay together at the top.
    layout->addStretch(100);
}

void PackageManagerSummaryWidget::setHeading(const QString &text)
{
    m_heading->setText(text);
}

void PackageManagerSummaryWidget::setFooter(const QString &text)
{
    m_footer->setText(text);
}

QString PackageManagerSummaryWidget::heading() const
{
    return m_heading->text();
}

QString PackageManagerSummaryWidget::footer() const
{
    return m_footer->text();
}

void PackageManagerSummaryWidget::setHtml(const QString &html)
{
    // Stored before the empty check, so html() answers with an empty text too, although the pane
    // itself is then only hidden and not given new content.
    m_html = html;
    if (html.isEmpty()) {
        m_web->widget()->hide();
        return;
    }
    // The content is set before the pane is shown, so text from an earlier call does not reappear.
    m_web->setStyledHtml(html);
    m_web->widget()->show();
}
