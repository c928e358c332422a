#pragma once

#include <QString>

class QWidget;

// What the main window asks of the help browser's page pane: show a page it
// built (with the address it stands for), show the page of an address, and
// the widget brought forward and focused when a page is shown.
class HelpPageView
{
public:
    virtual ~HelpPageView() = default;
    virtual void setHtml(const QString &html, const QString &title, const QString &address) = 0;
    virtual void showURL(const QString &address, const QString &title) = 0;
    virtual QWidget *pageWidget() = 0;
};
