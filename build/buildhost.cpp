#include "build/buildhost.h"

namespace {

BuildHost *installedHost = nullptr;

} // namespace

BuildHost::~BuildHost()
{
    if (installedHost == this)
        installedHost = nullptr;
}

BuildHost *buildHost()
{
    static BuildHost standIn;
    return installedHost ? installedHost : &standIn;
}

void setBuildHost(BuildHost *host)
{
    installedHost = host;
}
