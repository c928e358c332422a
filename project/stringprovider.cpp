#include "project/stringprovider.h"

namespace {
const StringProvider *installedProvider = nullptr;
}

const StringProvider *StringProvider::instance()
{
    return installedProvider;
}

void StringProvider::setInstance(const StringProvider *provider)
{
    installedProvider = provider;
}
