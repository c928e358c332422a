// Environment settings that the installation's configuration file changes or
// adds ("environment-setting" elements).

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "settings/macros/startupconfiguration.h"
#include "support/diagnosticlog.h"

#include <QDomElement>
#include <QDomNodeList>

#include <memory>
#include <optional>

namespace {

QString text(const QDomElement &element, const char *attribute)
{
    return element.attribute(QString::fromLatin1(attribute));
}

// Decimal text as a number; a text that is no number counts as 0.
int number(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

std::optional<PropertyClass::Type> definitionType(const QString &type, const QDomElement &element)
{
    if (type == QLatin1String("string"))
        return PropertyClass::String;
    if (type == QLatin1String("integer")) {
        const bool ranged = !text(element, "minimum-value").isEmpty() && !text(element, "maximum-value").isEmpty();
        return ranged ? PropertyClass::IntegerRange : PropertyClass::Integer;
    }
    if (type == QLatin1String("boolean"))
        return PropertyClass::Boolean;
    if (type == QLatin1String("filepath"))
        return PropertyClass::FileName;
    if (type == QLatin1String("dirpath"))
        return PropertyClass::DirPath;
    if (type == QLatin1String("dirpaths"))
        return PropertyClass::DirPathList;
    return std::nullopt;
}

void changeExisting(PropertyValue *value, const QDomElement &element)
{
    if (element.hasAttribute(QStringLiteral("value")))
        value->setPropertyValue(text(element, "value"));
    // Every definition is owned, mutable, by the environment settings.
    if (element.hasAttribute(QStringLiteral("default-value")) && value->propertyClass())
        const_cast<PropertyClass *>(value->propertyClass())->setDefaultValue(text(element, "default-value"));
}

std::unique_ptr<PropertyClass> newDefinition(const QString &name, const QDomElement &element)
{
    const QString typeText = text(element, "type");
    const std::optional<PropertyClass::Type> type = definitionType(typeText, element);
    if (!type) {
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "unknown environment setting type: %s", typeText.toUtf8().constData());
        return nullptr;
    }
    const QString page = text(element, "page");
    const QString group = text(element, "group");
    const QString title = text(element, "title");
    const QString description = text(element, "description");
    const QString defaultValue = text(element, "default-value");
    std::unique_ptr<PropertyClass> definition;
    if (*type == PropertyClass::IntegerRange) {
        definition = std::make_unique<PropertyClass>(
            name, PropertyClass::IntegerRange, number(text(element, "minimum-value")),
            number(text(element, "maximum-value")), page, group, title, description, number(defaultValue),
            QString(), QString(), 0);
    } else {
        definition = std::make_unique<PropertyClass>(name, *type, page, group, title, description, defaultValue, 0);
    }
    if (const QString special = text(element, "special-value-text"); !special.isEmpty())
        definition->setSpecialValue(special);
    if (const QString suffix = text(element, "suffix"); !suffix.isEmpty())
        definition->setSuffix(suffix);
    return definition;
}

} // namespace

void StartupConfiguration::defineEnvironmentSettings() const
{
    if (!environmentSettings)
        return;
    const QDomNodeList elements = m_document.elementsByTagName(QStringLiteral("environment-setting"));
    for (int i = 0; i < elements.count(); ++i) {
        const QDomElement element = elements.item(i).toElement();
        const QString name = text(element, "name");
        if (name.isEmpty())
            continue;
        if (PropertyValue *existing = environmentSettings->propertyValue(name)) {
            changeExisting(existing, element);
            continue;
        }
        if (std::unique_ptr<PropertyClass> definition = newDefinition(name, element))
            environmentSettings->adoptSetting(std::move(definition), EnvironmentSettings::VersionStore);
    }
}
