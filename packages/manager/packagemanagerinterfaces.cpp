/*
 * Defines the destructors of both interface classes once, outside their headers.
 */
#include "packages/manager/packagemanagerdownloads.h"
#include "packages/manager/packagemanagerhost.h"

PackageManagerDownloads::~PackageManagerDownloads() = default;
PackageManagerHost::~PackageManagerHost() = default;
