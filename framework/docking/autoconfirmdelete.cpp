/*
 * Builds the setting from two parts: a definition with the key and default, and a value bound to
 * it by plain pointer. The definition is therefore made first, and being declared first it is also
 * destroyed last.
 */
#include "framework/docking/autoconfirmdelete.h"

#include "project/propertyclass.h"
#include "settings/environment/environmentpropertyvalue.h"

namespace autoconfirmdelete {

// The versioned settings file, where the dock windows keep their settings.
constexpr int versionedStore = 1;

} // namespace autoconfirmdelete

AutoconfirmDeleteSetting::AutoconfirmDeleteSetting(const QString &title)
{
    const QString internal = QStringLiteral("(Internal)");
    m_definition = std::make_unique<PropertyClass>(keyFor(title), internal, internal, QStringLiteral("Autoconfirm Delete"),
                                                   QStringLiteral("Ask before deleting every item"), true, 0);
    m_value = std::make_unique<EnvironmentPropertyValue>(m_definition.get(), autoconfirmdelete::versionedStore);
}

AutoconfirmDeleteSetting::~AutoconfirmDeleteSetting() = default;

// "&Find Results" gives "Windows/Find Results/Autoconfirm Delete".
QString AutoconfirmDeleteSetting::keyFor(const QString &title)
{
    return QStringLiteral("Windows/") + QString(title).remove(QLatin1Char('&'))
           + QStringLiteral("/Autoconfirm Delete");
}

QString AutoconfirmDeleteSetting::key() const
{
    return m_definition->name();
}
