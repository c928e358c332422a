#include "packages/manager/packagelistview.h"
#include "packages/manager/packagemanagerdownloads.h"
#include "packages/manager/packagemanagerhost.h"

PackageListView::~PackageListView() = default;
PackageManagerDownloads::~PackageManagerDownloads() = default;
PackageManagerHost::~PackageManagerHost() = default;
