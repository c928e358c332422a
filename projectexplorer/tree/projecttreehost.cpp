#include "projectexplorer/tree/projecttreehost.h"

namespace {
ProjectTreeHost *installedProjectTreeHost = nullptr;
}

ProjectTreeHost::~ProjectTreeHost()
{
    if (installedProjectTreeHost == this)
        installedProjectTreeHost = nullptr;
}

ProjectTreeHost *projectTreeHost()
{
    return installedProjectTreeHost;
}

void setProjectTreeHost(ProjectTreeHost *host)
{
    installedProjectTreeHost = host;
}
