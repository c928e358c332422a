/*
 * Holds just the destructor of the otherwise abstract package list interface.
 */
#include "packages/manager/packagelistview.h"

PackageListView::~PackageListView() = default;
