#include "packages/model/packagesystem.h"

#include "settings/macros/studiomacros.h"

namespace {

PackageSystem *theInstance = nullptr;

} // namespace

PackageSystem::PackageSystem(QObject *parent, MacroTable &macros) : QObject(parent), m_macros(macros)
{
    setObjectName(QStringLiteral("package-system"));
    setPackageMacroTable(&macros);
    theInstance = this;
}

PackageSystem::~PackageSystem()
{
    if (theInstance == this)
        theInstance = nullptr;
}

PackageSystem *PackageSystem::instance()
{
    return theInstance;
}
