#include "settings/macros/startupconfiguration.h"

#include "settings/macros/macrotable.h"
#include "settings/macros/xmlpp.h"
#include "support/diagnosticlog.h"
#include "support/installation.h"
#include "support/logwarning.h"

#include <QDomNodeList>
#include <QFileInfo>
#include <QUrl>

#include <functional>
#include <optional>

namespace {

QString configurationReference(const QString &name, const QString &studioDirectory)
{
    if (name == QLatin1String("StudioDir"))
        return studioDirectory;
    if (name == QLatin1String("UserHomeDir"))
        return homeDirectory();
    if (name == QLatin1String("UserDataDir"))
        return userLibraryDirectory();
    return QString();
}

// Each element of the tag with a non-empty name, in document order.
void forEachNamed(const QDomDocument &document, const QString &tag,
                  const std::function<void(const QString &, const QDomElement &)> &apply)
{
    const QDomNodeList elements = document.elementsByTagName(tag);
    for (int i = 0; i < elements.count(); ++i) {
        const QDomElement element = elements.item(i).toElement();
        const QString name = element.attribute(QStringLiteral("name"));
        if (!name.isEmpty())
            apply(name, element);
    }
}

} // namespace

QString expandConfigurationValue(const QDomElement &element, const QString &studioDirectory)
{
    QString value = element.attribute(QStringLiteral("value"));
    if (value.isEmpty() || element.attribute(QStringLiteral("expand")).toLower() == QLatin1String("no"))
        return value;
    int replacements = 0;
    for (qsizetype at = value.indexOf(QLatin1String("$(")); at >= 0; at = value.indexOf(QLatin1String("$("))) {
        const qsizetype end = value.indexOf(u')', at + 2);
        if (end < 0)
            break;
        if (++replacements > maximumConfigurationReplacements) {
            logWarning(QStringLiteral("configuration value of \"%1\" keeps referring to itself; its expansion "
                                      "stopped after %2 replacements")
                           .arg(element.attribute(QStringLiteral("name")))
                           .arg(maximumConfigurationReplacements));
            break;
        }
        value = value.left(at) + configurationReference(value.mid(at + 2, end - at - 2), studioDirectory)
              + value.mid(end + 1);
    }
    return value;
}

StartupConfiguration::StartupConfiguration(MacroTable *macros) : m_macros(macros)
{
}

StartupConfiguration &StartupConfiguration::instance(MacroTable *macros)
{
    // Deliberately never destroyed: readers may run during the process's exit.
    static StartupConfiguration *configuration = new StartupConfiguration(macros);
    return *configuration;
}

QString StartupConfiguration::setting(const QString &name, const QString &defaultValue) const
{
    const auto found = m_settings.constFind(name);
    return found != m_settings.constEnd() ? *found : defaultValue;
}

void StartupConfiguration::load(const QString &installationDirectory)
{
    if (m_loaded)
        return;
    m_loaded = true;
    const QString path = installationDirectory + QLatin1String("/bin/config.xml");
    if (!QFileInfo::exists(path))
        return;

    // Include names expand with the system macros; without a table there
    // are only the built-in ones.
    std::optional<MacroTable> ownTable;
    if (!m_macros)
        ownTable.emplace();
    XmlPP preprocessor(m_macros ? *m_macros : *ownTable);
    int line = 0;
    int column = 0;
    if (!preprocessor.processFile(path, QString(), true, &line, &column)) {
        if (logMask & LogErrors)
            logMessage("error", LogNewline, "cannot load configuration file -  line: %d column: %d", line, column);
        return;
    }
    m_document = preprocessor.document();

    forEachNamed(m_document, QStringLiteral("setting"), [&](const QString &name, const QDomElement &element) {
        m_settings.insert(name, expandConfigurationValue(element, installationDirectory));
    });
    forEachNamed(m_document, QStringLiteral("system-macro"), [&](const QString &name, const QDomElement &element) {
        if (m_macros)
            m_macros->setSystemMacro(name, expandConfigurationValue(element, installationDirectory), QString());
    });
    forEachNamed(m_document, QStringLiteral("environment-variable"),
                 [&](const QString &name, const QDomElement &element) {
                     setEnvironmentVariable(name, expandConfigurationValue(element, installationDirectory));
                 });
}

QMap<QString, QString>
StartupConfiguration::packagesToInstall(const std::function<bool(const QString &name)> &isInstalled) const
{
    QMap<QString, QString> packages;
    forEachNamed(m_document, QStringLiteral("package"), [&](const QString &name, const QDomElement &element) {
        const QString url = element.attribute(QStringLiteral("url"));
        if (url.isEmpty()) {
            if (logMask & LogErrors)
                logMessage("error", LogNewline, "cannot install package %s as no URL has been specified",
                           name.toUtf8().constData());
            return;
        }
        const QUrl location(m_macros ? m_macros->expandMacros(url) : url);
        if (!location.isLocalFile()) {
            if (logMask & LogErrors)
                logMessage("error", LogNewline, "cannot install package %s as it is not a local file",
                           name.toUtf8().constData());
            return;
        }
        if (!isInstalled || !isInstalled(name))
            packages.insert(name, location.toLocalFile());
    });
    return packages;
}
