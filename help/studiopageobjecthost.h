#pragma once

#include <QUrl>

class QObject;
class QString;
class QWidget;

// What the IDE's script object of a web page asks of the view that shows
// the page: the page's address (for the trust rule, pageMayUseStudioObject),
// the view itself as a widget, and a way to hand the page further objects
// under names the page chose. The view owns nothing it is handed: the
// objects are children of the script object.
class StudioPageObjectHost
{
public:
    virtual QUrl pageUrl() const = 0;
    virtual QWidget *pageWidget() = 0;
    virtual void addPageObject(const QString &name, QObject *object) = 0;

protected:
    ~StudioPageObjectHost() = default;
};
