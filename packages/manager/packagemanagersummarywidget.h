#pragma once

// The Summary and Finished pages of the package manager: a heading, the
// actions as generated HTML (hidden when there is none) and a footer.

#include <QWidget>

class QLabel;
class StyledHtmlPane;

class PackageManagerSummaryWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PackageManagerSummaryWidget(QWidget *parent = nullptr);

    void setHeading(const QString &text);
    void setFooter(const QString &text);
    void setHtml(const QString &html);

    QString heading() const;
    QString footer() const;
    // The last text given to setHtml.
    QString html() const { return m_html; }
    StyledHtmlPane *webWidget() const { return m_web; }

private:
    QLabel *m_heading = nullptr;
    StyledHtmlPane *m_web = nullptr;
    QLabel *m_footer = nullptr;
    QString m_html;
};
