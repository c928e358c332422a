#include "packages/model/packagesystem.h"

#include "packages/model/packagerecord.h"
#include "settings/macros/studiomacros.h"

namespace {

PackageSystem *theInstance = nullptr;

} // namespace

PackageSystem::PackageSystem(QObject *parent, MacroTable &macros) : QObject(parent), m_macros(macros)
{
    setObjectName(QStringLiteral("package-system"));
    // Signals carry records to queued receivers and spies too.
    qRegisterMetaType<PackageSystemPackageInfo *>();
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
