#include "console/consolehost.h"

namespace {

ConsoleHost *installedHost = nullptr;

} // namespace

ConsoleHost::ConsoleHost(QObject *parent)
    : QObject(parent)
{
}

ConsoleHost::~ConsoleHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

ConsoleHost *consoleHost()
{
    if (installedHost)
        return installedHost;
    static ConsoleHost standIn;
    return &standIn;
}

void setConsoleHost(ConsoleHost *host)
{
    installedHost = host;
}
