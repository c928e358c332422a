/*
 * Wraps generated HTML in a page styled by the widget's font, then by the common style, then by
 * its own. Styles are read when setStyledHtml runs, so a later change leaves the page on show as
 * it is.
 */
#include "help/web/studiowebwidget.h"

#include <QFontInfo>

namespace {

QString &commonStyle()
{
    static QString style;
    return style;
}

} // namespace

StudioWebWidget::StudioWebWidget(QWidget *parent) : StudioWebView(parent) {}

// Runs before the page loads anything, so the limits for generated content cover its first
// document too.
void StudioWebWidget::configurePage(StudioWebPage *page)
{
    page->setGeneratedContent(true);
}

void StudioWebWidget::setStyledHtml(const QString &body)
{
    setHtml(styledHtml(pageFont(font()), body, commonStyle(), m_pageStyle), QUrl());
}

QFont StudioWebWidget::pageFont(const QFont &font)
{
    QFont shown = font;
    shown.setFamily(QFontInfo(font).family());
    return shown;
}

void StudioWebWidget::setCommonPageStyle(const QString &css)
{
    commonStyle() = css;
}

QString StudioWebWidget::commonPageStyle()
{
    return commonStyle();
}

QString StudioWebWidget::styledHtml(const QFont &font, const QString &body, const QString &commonStyle,
                                    const QString &pageStyle)
{
    // A 9 point font gives "font-size: 9pt;". The size is repeated for tables because a page
    // without a doctype does not let them inherit it from the body. The page style comes last, so
    // it wins over equally specific common rules.
    const QString size = QStringLiteral("font-size: ") + QString::number(font.pointSize()) + QStringLiteral("pt;");
    return QStringLiteral("<html><head><style>") + QStringLiteral("body { font-family: ") + font.family()
           + QStringLiteral("; ") + size + QStringLiteral(" }") + QStringLiteral("table { ") + size
           + QStringLiteral(" }") + commonStyle + pageStyle + QStringLiteral("</style></head>")
           + QStringLiteral("<body>") + body + QStringLiteral("</body></html>");
}
