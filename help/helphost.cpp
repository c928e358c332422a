#include "help/helphost.h"

#include "support/gui/guihost.h"

#include <QPixmap>
#include <QUrl>

namespace {

HelpHost *installedHost = nullptr;

} // namespace

HelpHost::~HelpHost()
{
    // Compared first, so the end of a host that was already replaced leaves its successor
    // installed.
    if (installedHost == this)
        installedHost = nullptr;
}

QObject *HelpHost::createJavaScriptStudioObject(QObject *parent)
{
    Q_UNUSED(parent);
    return nullptr;
}

void HelpHost::linkClicked(const QString &text, LinkOrigin origin)
{
    Q_UNUSED(text);
    Q_UNUSED(origin);
}

QString HelpHost::dynamicPage(const QUrl &url)
{
    Q_UNUSED(url);
    return QString();
}

void HelpHost::openTextFile(const QString &path)
{
    guiHost()->openTextFile(path, 0, QString(), QPixmap(), nullptr);
}

bool HelpHost::approveProjectPage(const QString &path)
{
    Q_UNUSED(path);
    return false;
}

HelpHost *helpHost()
{
    static HelpHost standIn;
    return installedHost ? installedHost : &standIn;
}

void setHelpHost(HelpHost *host)
{
    installedHost = host;
}
