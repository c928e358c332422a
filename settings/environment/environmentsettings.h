#pragma once

#include "settings/environment/environmentsettingrow.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <span>
#include <vector>

class EnvironmentPropertyValue;
class PropertyClass;
class PropertyValue;
class PropertyValueList;
class QTimer;
class Settings;
struct FindParameters;

// Every IDE-wide setting: one property definition and one value per setting,
// the values kept in two settings files: "settings.xml" in the shared
// directory (common to all installed versions) and "settings.xml" in the
// versioned directory. One object exists per process; `environmentSettings`
// points to it from the moment its constructor begins, because every value
// registers with, and reads its store through, the object the global names.
//
// The variants of the IDE derive from this class and add their settings after
// those of their bases; each class keeps its settings in one static table.
//
// Made without a GUI string table (as in the converter), no table setting is
// listed on an options page, and each is defined only when first asked for:
// by key, by its class's accessor, or with all others when the settings are
// listed. With a string table every setting is defined at once, so that its
// texts and warnings come from the table installed at construction.
class EnvironmentSettings : public QObject
{
    Q_OBJECT
public:
    enum Store { SharedStore = 0, VersionStore = 1 };

    EnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory, const QString &versionDirectory,
                        const QStringList &codecNames);
    // Writes both settings files (merged with what another process saved),
    // also while saving is disabled.
    ~EnvironmentSettings() override;

    // The registered value of the key (listed on an options page), or null.
    PropertyValue *propertyValue(const QString &key) const;
    // The value of any setting this object defined, internal ones included,
    // or null.
    EnvironmentPropertyValue *setting(const QString &key) const;
    // The values this object defined, in the order of definition.
    const std::vector<EnvironmentPropertyValue *> &definedSettings() const;

    // Takes a definition made at run time (not from a table) and creates its
    // value in the given store; the value registers like every other one.
    EnvironmentPropertyValue *adoptSetting(std::unique_ptr<PropertyClass> definition, int store);

    // 0 the shared store, 1 the versioned store, otherwise null.
    Settings *settingsStore(int store) const;
    void setSaveEnabled(bool enabled) { m_saveEnabled = enabled; }
    bool isSaveEnabled() const { return m_saveEnabled; }
    bool hasSaveTimer() const { return m_saveTimer != nullptr; }

    // Writes straight into the versioned store and always announces it.
    void setStoredValue(const QString &key, const QString &value);
    // Every value reads its store again on next use.
    void invalidateCachedValues();
    // Removes the value's key from its store, leaving the text the value
    // holds as it is (a window dropping the layout it kept in a setting).
    void removeStoredValue(EnvironmentPropertyValue *value);
    // Empties both stores; each file is kept as its ".bak" file.
    void restoreDefaults();
    // Removes the keys a wildcard pattern matches from both stores.
    void removeSettings(const QString &pattern);

    // Free name=value settings kept in "Environment/User Settings".
    QString userSetting(const QString &name) const;
    void setUserSetting(const QString &name, const QString &value);
    void removeUserSetting(const QString &name);

    // The current find-in-files options and texts.
    void findParameters(FindParameters &parameters) const;
    // "Environment/Studio Theme", "Operating System Default" resolved.
    QString effectiveTheme() const;

    // Options pages and the values listed on each, in the order of definition.
    QStringList pages() const;
    const PropertyValueList *pageValues(const QString &page) const;
    const QMap<QString, EnvironmentPropertyValue *> &namedValues() const { return m_namedValues; }
    void registerPropertyValue(const QString &page, EnvironmentPropertyValue *value);
    void unregisterPropertyValue(EnvironmentPropertyValue *value);

public Q_SLOTS:
    // Writes the stores that need it; does nothing while saving is disabled.
    // Always true.
    bool saveSettings();

Q_SIGNALS:
    void settingChanged(const QString &key, const QString &value, const QString &previous);
    void userSettingChanged(const QString &name, const QString &value);

protected:
    // Defines the settings of the rows in order (loop rows once per loop
    // name), each with its value, and answers the number of the first:
    // tableSetting(first + i) is the value of the i-th.
    int defineSettings(std::span<const EnvironmentSettingRow> rows);
    // The value of a setting by its number in the order of definition.
    EnvironmentPropertyValue *tableSetting(int number) const;

private:
    // Where a setting comes from: a table row and, for a loop row, the index
    // of the loop name; no row for a definition adopted at run time.
    struct Origin
    {
        const EnvironmentSettingRow *row;
        int loopIndex;
    };

    static std::span<const EnvironmentSettingRow> commonSettingRows();
    // The value of the numbered setting, defined now if it is still waiting.
    EnvironmentPropertyValue *defineWaiting(std::size_t number);
    // Every setting still waiting, in the order of definition.
    void defineAllWaiting();
    // The number of the last waiting setting of the key, or -1.
    qsizetype waitingNumberOf(QStringView key) const;
    EnvironmentPropertyValue *defineSetting(const EnvironmentSettingRow &row, const QString &key);
    std::unique_ptr<PropertyClass> makeDefinition(const EnvironmentSettingRow &row, const QString &key) const;
    void applyRowTexts(PropertyClass &definition, const EnvironmentSettingRow &row) const;
    EnvironmentPropertyValue *keep(std::unique_ptr<PropertyClass> definition, int store);
    EnvironmentPropertyValue *userSettingsValue() const;
    // Const queries define waiting settings: that changes when a setting is
    // made, never what a query answers.
    EnvironmentSettings *self() const { return const_cast<EnvironmentSettings *>(this); }

    std::unique_ptr<Settings> m_sharedStore;
    std::unique_ptr<Settings> m_versionStore;
    bool m_saveEnabled = true;
    QTimer *m_saveTimer = nullptr;
    std::map<QString, std::unique_ptr<PropertyValueList>> m_pageValues;
    QMap<QString, EnvironmentPropertyValue *> m_namedValues;

    QStringList m_codecNames;
    QString m_proxyServer;
    int m_proxyPort = 0;
    QString m_documentsDirectory;
    // True without a GUI string table at construction: table settings wait
    // until they are asked for.
    bool m_defineOnUse = false;
    std::vector<std::unique_ptr<PropertyClass>> m_definitions;
    std::vector<std::unique_ptr<EnvironmentPropertyValue>> m_values;
    // By number: the value (null while waiting) and where it comes from.
    std::vector<EnvironmentPropertyValue *> m_definedOrder;
    std::vector<Origin> m_origins;
    std::atomic<std::size_t> m_waitingCount = 0;
    // Look-ups of keys that no defined setting has; past a few of them the
    // rest are defined at once rather than searched again and again.
    int m_searches = 0;
    QHash<QString, EnvironmentPropertyValue *> m_byKey;
    // Held while a setting may still be defined on use.
    mutable QMutex m_defineMutex;
};

// The one environment settings object of the process, or null.
extern EnvironmentSettings *environmentSettings;

// The setting of `key`; null without the settings object or without that
// setting.
EnvironmentPropertyValue *environmentSetting(const QString &key);
// Whether the Boolean setting of `key` is on: false without the settings
// object or without that setting.
bool environmentSettingOn(const QString &key);

// The budgets of the scripts and STAPL programs the IDE starts by itself
// (target scripts, load commands, programming), from "Environment/Scripts/Time
// Budget" (seconds, 0 unlimited: the user's choice only) and
// "Environment/Scripts/Memory Budget" (MiB); without a settings object, or
// with a text that is no number, the defaults of 60 s and 512 MiB.
std::chrono::milliseconds scriptTimeBudget();
quint64 scriptMemoryBudget();  // bytes

// The indentation languages, numbered 0 to 6.
QString indentLanguageName(int language);
// The variable windows (0 to 6) and the registers windows (0 to 3).
QString variableWindowName(int window);
QString registersWindowName(int window);

// The 25 flag colours, and the 20 of them offered as bookmark fills (the
// grey tones left out).
QStringList flagColourNames();
QStringList fillColourNames();

// "c", "h" and the C++ extensions, compared exactly (callers pass lower case).
bool isCOrCppFileExtension(const QString &extension);

// The code editor's find options and texts: the first entries of "Text
// Editor/Find/History" and "Text Editor/Replace/History" and the editor's
// option settings. Empty parameters without settings.
void loadFindParameters(const EnvironmentSettings *settings, FindParameters &parameters);
// The same for the find-in-files searches (EnvironmentSettings::findParameters);
// context, file types and folder stay empty.
void loadFindInFilesParameters(const EnvironmentSettings *settings, FindParameters &parameters);
