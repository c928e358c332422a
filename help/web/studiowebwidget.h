#pragma once

// A web view for HTML the program generates (package descriptions, release
// notes, errors): the body is framed in a page styled by the widget's own
// font, so it looks like the rest of the user interface. Such HTML carries
// downloaded texts: it runs no script, loads nothing from the network, gets
// no studio object, and its links go to the host as untrusted.

#include "help/web/studiowebview.h"
#include "help/webpages.h"

#include <QFont>
#include <QString>

class StudioWebWidget : public StudioWebView, public StyledHtmlPane
{
    Q_OBJECT

public:
    explicit StudioWebWidget(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    void setStyledHtml(const QString &body) override;
    // The widget's own style, after the common one; used from the next page.
    void setPageStyle(const QString &css) override { m_pageStyle = css; }
    // The style of every such widget, from its next page on.
    static void setCommonPageStyle(const QString &css);
    static QString commonPageStyle();

    // The font a page is given for the widget's: the family the font
    // resolves to, since the engine knows installed families only, not a
    // toolkit's alias such as "Sans Serif" (which it would show in its
    // serif default).
    static QFont pageFont(const QFont &font);
    // The page setStyledHtml shows for a font and the two styles.
    static QString styledHtml(const QFont &font, const QString &body, const QString &commonStyle,
                              const QString &pageStyle);

protected:
    void configurePage(StudioWebPage *page) override;

private:
    QString m_pageStyle;
};
