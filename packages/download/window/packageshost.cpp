/*
 * Keeps one process-wide host pointer and forwards the package windows' questions to it, testing
 * for null on each call, so they may be asked before a host is set.
 */
#include "packages/download/window/packageshost.h"

namespace {

PackagesHost *installedHost = nullptr;

} // namespace

PackagesHost::~PackagesHost() = default;

PackagesHost *packagesHost()
{
    return installedHost;
}

void setPackagesHost(PackagesHost *host)
{
    installedHost = host;
}

bool packagesOutputWindowExists()
{
    return installedHost && installedHost->outputWindowExists();
}

void packagesRegisterNetworkLog(BuildLog *log, const QString &name)
{
    if (installedHost)
        installedHost->registerNetworkLog(log, name);
}
