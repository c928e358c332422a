#include "target/targetinterface.h"

#include "project/projectelement.h"
#include "project/projectsystem.h"
#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "settings/macros/macrotable.h"
#include "support/hexception.h"
#include "support/texthelpers.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetinterfacepropertyvalue.h"
#include "target/targetmemoryinterface.h"
#include "target/targetpropertydefinitions.h"

#include <QDomElement>
#include <QScopeGuard>

namespace {

// The kinds whose two properties appear on the "Debugging" page; the others
// show them without a page.
QString propertyPageFor(const QString &name)
{
    if (name == QLatin1String("Generic") || name == QLatin1String("Brakon") || name == QLatin1String("ST-Link"))
        return QStringLiteral("Debugging");
    return QString();
}

} // namespace

TargetInterface::TargetInterface(uint32_t capabilities, const char *name,
                                 TargetInterfaceHelperFunctions *helperFunctions)
    : m_name(QString::fromUtf8(name ? name : "")),
      m_capabilities(capabilities),
      m_helperFunctions(helperFunctions)
{
    const QString page = propertyPageFor(m_name);
    m_deviceTypeProperty = std::make_unique<PropertyClass>(
        QString(), PropertyClass::String, page, QStringLiteral("Target"), QStringLiteral("Device Type"),
        QStringLiteral("The detected type of the currently connected target device."), QString(), 0);
    m_deviceTypeProperty->setReadOnly(true);
    m_deviceTypeValue = std::make_unique<TargetInterfacePropertyValue>(this, m_deviceTypeProperty.get());
    m_connectionProperty = std::make_unique<ConnectionPropertyClass>(this, page);
    m_connectionValue = std::make_unique<TargetInterfacePropertyValue>(this, m_connectionProperty.get());
}

TargetInterface::~TargetInterface() = default;

const PropertyClass *TargetInterface::deviceTypeProperty() const
{
    return m_deviceTypeProperty.get();
}

// ---- properties and connection

void TargetInterface::setProjectSystem(ProjectSystem *projectSystem)
{
    m_projectSystem = projectSystem;
}

void TargetInterface::saveProperties(QDomElement &element)
{
    m_connectionProperty->updateDefaultValue();
    PropertyValueList values;
    allPropertyValues(values);
    for (PropertyValue *value : values) {
        const PropertyClass *definition = value->propertyClass();
        if (!definition || definition->isReadOnly())
            continue;
        const QString text = value->stringValue();
        if (text != definition->defaultValue())
            element.setAttribute(definition->name(), htmlEscape(text));
    }
}

bool TargetInterface::loadProperties(const QDomElement &element)
{
    PropertyValueList values;
    propertyValues(values);
    for (PropertyValue *value : values) {
        const PropertyClass *definition = value->propertyClass();
        if (definition && element.hasAttribute(definition->name()))
            value->setStringValue(htmlUnescape(element.attribute(definition->name())));
    }
    return true;
}

bool TargetInterface::hasConnectionProperty()
{
    return false;
}

const char *TargetInterface::defaultConnection()
{
    return nullptr;
}

QStringList TargetInterface::connectionChoices()
{
    return QStringList();
}

void TargetInterface::setConnection(const QString &connection)
{
    m_connectionValue->setStringValue(connection);
}

QString TargetInterface::connection()
{
    const QString text = m_connectionValue->stringValue();
    if (!hasConnectionProperty())
        return text;
    const QStringList choices = connectionChoices();
    if (choices.size() < 2 || choices.contains(text))
        return text;
    return choices.first();
}

void TargetInterface::connect(const QString &connection)
{
    connect(connection, false);
}

QString TargetInterface::iconName(bool connected)
{
    return connected ? QStringLiteral("TargetConnected") : QStringLiteral("TargetDisconnected");
}

int TargetInterface::presenceState()
{
    return 0;
}

bool TargetInterface::beginDebug()
{
    m_debugging = true;
    return executeDebugBeginScript();
}

bool TargetInterface::endDebug()
{
    const bool result = executeDebugEndScript();
    m_debugging = false;
    return result;
}

int TargetInterface::reservedQuery1()
{
    return 0;
}

bool TargetInterface::connectionLost()
{
    return false;
}

// ---- memories

TargetMemoryInterface *TargetInterface::eepromMemory()
{
    return nullptr;
}

QStringList TargetInterface::memoryChoices()
{
    return QStringList();
}

QStringList TargetInterface::memoryNames()
{
    return QStringList{QString()};
}

void TargetInterface::selectMemory(const QString &) {}

TargetMemoryInterface *TargetInterface::selectedMemory()
{
    return flashMemory();
}

void TargetInterface::programmingFinished() {}

int TargetInterface::reservedQuery2()
{
    return 0;
}

// ---- cycle counter, capabilities, run control

bool TargetInterface::cycleCounterRunning()
{
    return false;
}

void TargetInterface::setCycleCounter(bool, bool) {}

uint64_t TargetInterface::cycleCount()
{
    return 0;
}

bool TargetInterface::processorMatches(const QString &)
{
    return true;
}

uint32_t TargetInterface::capabilities()
{
    return m_capabilities;
}

void TargetInterface::setCapability(uint32_t mask, bool on)
{
    if (on)
        m_capabilities |= mask;
    else
        m_capabilities &= ~mask;
}

bool TargetInterface::attach()
{
    return executeAttachScript();
}

void TargetInterface::beginAccessHook() {}
void TargetInterface::endAccessHook() {}

bool TargetInterface::blankCheck()
{
    throw HException("Blank check not possible on this target interface");
}

void TargetInterface::loadFileHook(LoadFileInterface *) {}

bool TargetInterface::isActive()
{
    return isConnected();
}

// ---- values, project and reports

void TargetInterface::propertyValues(PropertyValueList &list)
{
    m_connectionProperty->updateDefaultValue();
    if (isConnected())
        list.append(m_deviceTypeValue.get());
    if (hasConnectionProperty())
        list.append(m_connectionValue.get());
}

void TargetInterface::allPropertyValues(PropertyValueList &list)
{
    propertyValues(list);
}

int64_t TargetInterface::reservedQuery3()
{
    return 0;
}

QString TargetInterface::addressText(uint64_t address)
{
    return m_helperFunctions->formatAddress(address);
}

void TargetInterface::setProject(ProjectElement *project, const QString &configuration)
{
    m_project = project;
    m_configuration = configuration;
}

void TargetInterface::reservedHook() {}

bool TargetInterface::isSectionExcluded(const QString &sectionName, uint64_t address, uint32_t length)
{
    const QString value =
        projectPropertyValue(targetPropertyDefinition(QStringLiteral("target_loader_no_load_sections")), false,
                             loadConfiguration());
    if (value.isEmpty())
        return false;
    const QStringList names = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!sectionName.isEmpty() && names.contains(sectionName))
        return true;
    TargetMemoryInterface *flash = flashMemory();
    if (!flash || length == 0)
        return false;
    const MemoryRange *segment = flash->memoryRanges().findContaining(address, address + length - 1);
    return segment && !segment->name().isNull() && names.contains(QString::fromUtf8(segment->name()));
}

bool TargetInterface::keepLoadFilesOnRestart()
{
    return true;
}

bool TargetInterface::isBusy()
{
    return m_accessDepth > 0;
}

QString TargetInterface::loadConfiguration()
{
    return QString();
}

bool TargetInterface::projectPropertyEquals(const QString &key, bool expand, const QString &configuration,
                                            const QString &value)
{
    return projectProperty(key, expand, configuration) == value;
}

int TargetInterface::reservedQuery4()
{
    return 0;
}

int TargetInterface::reservedQuery5()
{
    return 0;
}

void TargetInterface::throwError(const QString &text)
{
    throw HException(text.toLocal8Bit().toStdString());
}

void TargetInterface::throwError(const std::string &text)
{
    throw HException(text);
}

void TargetInterface::throwError(const char *text)
{
    throw HException(text);
}

QString TargetInterface::stopStatusText()
{
    return QString();
}

void TargetInterface::targetErrorHook(ProjectElement *, const QString &) {}

bool TargetInterface::canDetectDisconnection()
{
    return false;
}

void TargetInterface::debugProjectFailed(ProjectElement *, const QString &) {}

QStringList TargetInterface::downloadRegionNames()
{
    return {QString()};
}

void TargetInterface::finishAccess(bool) {}

void TargetInterface::releaseLoadFile(LoadFileInterface *) {}

// ---- access bracket

void TargetInterface::beginTargetAccess(uint64_t context)
{
    const int oldDepth = m_accessDepth++;
    if (oldDepth != 0)
        return;
    m_accessContext = context;
    m_erasedRanges.clear();
    m_changedRanges.clear();
    // An access whose beginning fails has not begun: callers only end the
    // accesses that began.
    auto notBegun = qScopeGuard([this] { --m_accessDepth; });
    beginAccessHook();
    executeLoadBeginScript();
    notBegun.dismiss();
}

void TargetInterface::endTargetAccess()
{
    if (m_accessDepth == 1) {
        // A failed end still ends the access; the context stays for the report.
        auto ended = qScopeGuard([this] { --m_accessDepth; });
        endAccessHook();
        executeLoadEndScript();
        ended.dismiss();
        m_accessContext = 0;
    }
    if (m_accessDepth != 0)
        --m_accessDepth;
}

// ---- project binding and values

QString TargetInterface::projectPropertyValue(const PropertyClass *definition, bool expand,
                                              const QString &configuration)
{
    if (!m_projectSystem || !m_project || m_configuration.isEmpty() || !definition)
        return QString();
    const QString used = configuration.isEmpty() ? m_configuration : configuration;
    if (expand)
        return m_projectSystem->resolvedPropertyValue(m_project, definition, used, nullptr);
    return m_projectSystem->propertyValue(m_project, definition, used);
}

QString TargetInterface::projectProperty(const QString &key, bool expand, const QString &configuration)
{
    if (!m_projectSystem)
        return QString();
    if (const PropertyClass *definition = m_projectSystem->findPropertyClass(key))
        return projectPropertyValue(definition, expand, configuration);
    if (!m_project)
        return QString();
    const bool cpp = m_projectSystem->isCppProject(m_project, configuration);
    if (const PropertyClass *group = m_projectSystem->findPropertyValueGroup(m_project, configuration, key, cpp))
        return projectPropertyValue(group, expand, configuration);
    if (const ProjectElement *common = m_project->configuration(commonConfiguration))
        return common->attribute(key);
    return QString();
}

QString TargetInterface::expandProjectMacros(const QString &text)
{
    if (!m_projectSystem || !m_projectSystem->macros())
        return m_helperFunctions->expandMacros(text);
    const MacroMap buildMacros =
        m_project ? m_projectSystem->buildMacros(m_project, m_configuration) : MacroMap();
    return m_projectSystem->macros()->expand(buildMacros, text, true, true);
}

const MemoryRangeList &TargetInterface::projectMemoryRanges()
{
    for (const auto &entry : m_memoryRangeCache)
        if (entry->project == m_project && entry->configuration == m_configuration)
            return entry->ranges;
    auto entry = std::make_unique<MemoryRangeCacheEntry>();
    entry->project = m_project;
    entry->configuration = m_configuration;
    if (m_projectSystem && m_project)
        m_projectSystem->memorySegments(m_project, m_configuration, true, entry->ranges);
    m_memoryRangeCache.insert(m_memoryRangeCache.begin(), std::move(entry));
    return m_memoryRangeCache.front()->ranges;
}

void TargetInterface::clearProjectMemoryRanges()
{
    m_memoryRangeCache.clear();
}

QString TargetInterface::debugProjectName()
{
    if (!m_projectSystem || !m_project)
        return QString();
    return m_projectSystem->debugProjectName(m_project, m_configuration);
}

// ---- small operations

void TargetInterface::reconnect()
{
    if (!isConnected())
        return;
    disconnect(false);
    connect(connection(), true);
}

void TargetInterface::setDeviceType(const QString &deviceType)
{
    m_deviceTypeValue->setStringValue(deviceType);
}

void TargetInterface::defineScriptMethod(ESContext *context, ESObject *object, const char *name,
                                         const char *qualifiedName, int argumentCount, int flags, int id,
                                         const char *helpText)
{
    m_helperFunctions->defineMethod(context, object, name, qualifiedName, argumentCount, flags, id, helpText);
}

QString TargetInterface::expandMacros(const QString &text)
{
    return m_helperFunctions->expandMacros(text);
}

QString TargetInterface::expandSystemMacros(const QString &text)
{
    return m_helperFunctions->expandSystemMacros(text);
}

QString TargetInterface::expandMacrosWith(const QString &text, const QString &definitions)
{
    return m_helperFunctions->expandMacrosWith(text, definitions);
}
