#include "project/toolchaininterface.h"

#include "project/projectelement.h"
#include "project/propertyvalue.h"
#include "support/productidentity.h"

// The files of source indexing and compile commands.
QList<ProjectElement *> ToolChainInterface::sourceFiles(ProjectElement *, const QString &)
{
    return {};
}

void ToolChainInterface::inputFiles(ProjectElement *, const QString &, bool, bool, QStringList &) {}

QString ToolChainInterface::objectFileExtension(ProjectElement *, const QString &)
{
    return QString();
}

QString ToolChainInterface::libraryFileExtension(ProjectElement *, const QString &)
{
    return QString();
}

QString ToolChainInterface::executableFileExtension(ProjectElement *, const QString &)
{
    return QString();
}

// The source a template's file node names, as the new file is to be made
// from it; the base answers the attribute as written.
QString ToolChainInterface::sourceText(const QString &source)
{
    return source;
}

// Brings a subtree written by an older installation up to date.
void ToolChainInterface::upgradeProject(ProjectElement *) {}

QString ToolChainInterface::upgradeValue(const QString &value)
{
    return value;
}

void ToolChainInterface::applyProjectTarget(ProjectElement *, quint32) {}

QString ToolChainInterface::defaultPlatformName(ProjectElement *, const QString &)
{
    return QString::fromLatin1(productTargetName());
}

int ToolChainInterface::targetCode(ProjectElement *, const QString &)
{
    return productCode() & 0xFF;
}

// The base answers isBuildItem.
bool ToolChainInterface::canCompile(ProjectElement *element, const QString &configuration)
{
    return isBuildItem(element, configuration);
}

QString ToolChainInterface::preprocessFile(ProjectElement *, const QString &, int, const QString &, Builder *)
{
    return QString();
}

QStringList ToolChainInterface::preprocessorArguments(ProjectElement *, const QString &)
{
    return QStringList();
}

QStringList ToolChainInterface::compilerArguments(ProjectElement *, const QString &)
{
    return QStringList();
}

bool ToolChainInterface::canCheckSyntax(ProjectElement *, const QString &)
{
    return false;
}

void ToolChainInterface::checkSyntax(ProjectElement *, const QString &, Builder *) {}

bool ToolChainInterface::canAnalyze(ProjectElement *, const QString &)
{
    return false;
}

void ToolChainInterface::analyze(ProjectElement *, const QString &, Builder *) {}

QString ToolChainInterface::reservedText(ProjectElement *, const QString &)
{
    return QString();
}

bool ToolChainInterface::reservedFlag(ProjectElement *, const QString &)
{
    return false;
}

bool ToolChainInterface::scanModuleDependencies(ProjectElement *, const QString &, int, Builder *)
{
    return false;
}

QString ToolChainInterface::elementDisplayName(ProjectElement *element)
{
    return element ? element->displayName() : QString();
}

QList<ProjectElement *> ToolChainInterface::moduleDependencies(ProjectElement *, const QString &)
{
    return {};
}

// Whether a configuration element (may be null) sets only registered
// extra properties; propertyValues then shows those alone.
bool ToolChainInterface::hasRegisteredPropertiesOnly(ProjectElement *)
{
    return false;
}

std::unique_ptr<PropertyValueList> ToolChainInterface::registeredPropertyValues(ProjectElement *, const QString &)
{
    return nullptr;
}

void ToolChainInterface::initialiseConfiguration(ProjectElement *) {}

// A value the project system supplies when no element sets the property.
bool ToolChainInterface::computedPropertyValue(ProjectElement *, const PropertyClass *, const QString &, QString &)
{
    return false;
}

qint64 ToolChainInterface::reservedValue()
{
    return 0;
}

// The base answers the one item outputFilePath(element, configuration, 0).
void ToolChainInterface::outputFilePaths(ProjectElement *element, const QString &configuration, QStringList &paths)
{
    paths = QStringList{outputFilePath(element, configuration, 0)};
}
