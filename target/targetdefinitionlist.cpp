#include "target/targetdefinitionlist.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "support/atomicfile.h"
#include "support/domreader.h"
#include "support/domwriter.h"
#include "support/hexception.h"
#include "target/targetinterface.h"
#include "target/targetinterfacefactories.h"

#include <QFileInfo>

namespace {

const QString storedListKey = QStringLiteral("Target/Targets");
const QString initialisedKey = QStringLiteral("Target/Initialised Targets");

} // namespace

std::vector<TargetDefinitionView> definitionViews(const std::vector<TargetDefinition> &targets)
{
    std::vector<TargetDefinitionView> views;
    for (const TargetDefinition &definition : targets)
        views.push_back({definition.target.get(), definition.typeName, definition.favourite});
    return views;
}

TargetDefinitionList::TargetDefinitionList(const TargetInterfaceFactories *factories)
    : m_factories(factories)
{
}

QString TargetDefinitionList::documentType()
{
    return QStringLiteral("Lumora_Target_Definition_File");
}

// --- Reading

QDomDocument TargetDefinitionList::parseStoredText(const QString &text)
{
    QDomDocument document;
    if (text.isEmpty())
        return document;
    QString message;
    int line = 0;
    int column = 0;
    if (!readDomDocument(document, text, &message, &line, &column))
        throw HException(message + QStringLiteral(" line: %1 column: %2").arg(line).arg(column));
    return document;
}

QDomDocument TargetDefinitionList::readDefinitionFile(const QString &path)
{
    QDomDocument document;
    readXmlDocument(document, path, documentType());
    return document;
}

QDomElement TargetDefinitionList::objectsElement(const QDomDocument &document)
{
    for (QDomNode node = document.firstChild(); !node.isNull(); node = node.nextSibling())
        if (node.isElement() && node.nodeName() == QLatin1String("objects"))
            return node.toElement();
    return QDomElement();
}

std::optional<TargetDefinition> TargetDefinitionList::readEntry(const QDomElement &entry) const
{
    if (!m_factories || entry.isNull())
        return std::nullopt;
    const QByteArray typeName = m_factories->typeNameFor(entry.tagName().toLatin1());
    std::unique_ptr<TargetInterface> target = typeName.isNull() ? nullptr : m_factories->create(typeName);
    if (!target || !target->loadProperties(entry))
        return std::nullopt;
    const QString name = entry.attribute(QStringLiteral("name"));
    if (!name.isEmpty())
        target->setName(name);
    TargetDefinition definition;
    definition.target = std::move(target);
    definition.typeName = typeName;
    definition.favourite = entry.attribute(QStringLiteral("favorite")) == QLatin1String("Yes");
    return definition;
}

std::vector<TargetDefinition> TargetDefinitionList::readEntries(const QDomDocument &document) const
{
    std::vector<TargetDefinition> targets;
    const QDomElement objects = objectsElement(document);
    for (QDomElement entry = objects.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement())
        if (std::optional<TargetDefinition> target = readEntry(entry))
            targets.push_back(std::move(*target));
    return targets;
}

QString TargetDefinitionList::defaultKey(const QDomElement &entry)
{
    const QString name = entry.attribute(QStringLiteral("name"));
    return name.isEmpty() ? entry.tagName() : name;
}

std::vector<TargetDefinition> TargetDefinitionList::newDefaults(const QDomDocument &defaults,
                                                                QStringList &initialised) const
{
    std::vector<TargetDefinition> targets;
    const QDomElement objects = objectsElement(defaults);
    for (QDomElement entry = objects.firstChildElement(); !entry.isNull(); entry = entry.nextSiblingElement()) {
        const QString key = defaultKey(entry);
        if (initialised.contains(key))
            continue;
        initialised.append(key);
        if (std::optional<TargetDefinition> target = readEntry(entry))
            targets.push_back(std::move(*target));
    }
    return targets;
}

TargetListLoad TargetDefinitionList::load(const QString &storedText, const QString &defaultsFile,
                                          const QStringList &initialised) const
{
    TargetListLoad result;
    result.targets = readEntries(parseStoredText(storedText));
    result.initialised = initialised;
    // An installation without a default file offers no defaults; a file
    // that is there but unreadable is reported, and the user's list stays.
    if (defaultsFile.isEmpty() || !QFileInfo(defaultsFile).isFile())
        return result;
    QDomDocument defaults;
    try {
        defaults = readDefinitionFile(defaultsFile);
    } catch (const HException &error) {
        result.defaultsError = error.text();
        return result;
    }
    const qsizetype before = result.initialised.size();
    for (TargetDefinition &target : newDefaults(defaults, result.initialised))
        result.targets.push_back(std::move(target));
    result.defaultsAdded = result.initialised.size() != before;
    return result;
}

std::vector<TargetDefinition> TargetDefinitionList::importFile(const QString &path) const
{
    return readEntries(readDefinitionFile(path));
}

// --- Writing

void TargetDefinitionList::writeEntry(const TargetDefinitionView &target, QDomDocument &document,
                                      QDomElement &parent)
{
    if (!target.target)
        return;
    QDomElement entry = document.createElement(QString::fromLatin1(target.typeName));
    entry.setAttribute(QStringLiteral("name"), target.target->name());
    entry.setAttribute(QStringLiteral("favorite"), target.favourite ? QStringLiteral("Yes") : QStringLiteral("No"));
    target.target->saveProperties(entry);
    parent.appendChild(entry);
}

QDomDocument TargetDefinitionList::document(const std::vector<TargetDefinitionView> &targets,
                                            bool withDocumentType)
{
    QDomDocument document = withDocumentType ? QDomDocument(documentType()) : QDomDocument();
    QDomElement objects = document.createElement(QStringLiteral("objects"));
    document.appendChild(objects);
    for (const TargetDefinitionView &target : targets)
        writeEntry(target, document, objects);
    return document;
}

QString TargetDefinitionList::storedText(const std::vector<TargetDefinitionView> &targets)
{
    return domText(document(targets, false), 1);
}

QByteArray TargetDefinitionList::exportText(const std::vector<TargetDefinitionView> &targets)
{
    return domText(document(targets, true), 1, DomCharacters::References).toLatin1();
}

void TargetDefinitionList::exportFile(const QString &path, const std::vector<TargetDefinitionView> &targets)
{
    if (!writeFileAtomically(path, exportText(targets)))
        throw HException(QStringLiteral("Cannot open ") + path + QStringLiteral(" for writing"));
}

// --- Settings

QString TargetDefinitionList::storedList()
{
    const EnvironmentPropertyValue *setting = environmentSetting(storedListKey);
    return setting ? setting->propertyValue() : QString();
}

void TargetDefinitionList::setStoredList(const QString &text)
{
    if (EnvironmentPropertyValue *setting = environmentSetting(storedListKey))
        setting->setPropertyValue(text);
}

QStringList TargetDefinitionList::initialisedTargets()
{
    const EnvironmentPropertyValue *setting = environmentSetting(initialisedKey);
    return setting ? setting->listValue() : QStringList();
}

void TargetDefinitionList::setInitialisedTargets(const QStringList &keys)
{
    if (EnvironmentPropertyValue *setting = environmentSetting(initialisedKey))
        setting->setStringList(keys);
}

bool TargetDefinitionList::backgroundScan()
{
    return environmentSettingOn(QStringLiteral("Environment/Targets Window/Background Target Scan"));
}
