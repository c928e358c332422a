/*
 * Turns static tables of rows into setting definitions with their values, and finds those values
 * by key or by number. Each row is first recorded in m_origins beside an empty slot in
 * m_definedOrder; defineWaiting later fills the slot through defineSetting, makeDefinition,
 * applyRowTexts and keep, either at once or when the setting is first asked for. m_defineMutex is
 * held while slots are filled, and look-ups skip it once m_waitingCount is 0. Texts go to a shared
 * and a versioned store, so whatever changes a store wholesale must also invalidate the values.
 * The free functions reach the object through the global pointer, which the constructor sets
 * first.
 */
#include "settings/environment/environmentsettings.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "project/stringprovider.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/flagcolours.h"
#include "settings/macros/studioutilities.h"
#include "support/findparameters.h"
#include "support/installation.h"
#include "support/oshelpers.h"
#include "support/productidentity.h"
#include "support/settings.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

EnvironmentSettings *environmentSettings = nullptr;

EnvironmentPropertyValue *environmentSetting(const QString &key)
{
    return environmentSettings ? environmentSettings->setting(key) : nullptr;
}

bool environmentSettingOn(const QString &key)
{
    // The look-up can define a waiting setting, so even this question may create a value.
    const EnvironmentPropertyValue *value = environmentSetting(key);
    return value && value->booleanValue();
}

namespace {

// Both defaults are in the units of their settings, seconds and mebibytes; the callers convert
// after the fallback has been chosen.
constexpr int DefaultScriptSeconds = 60;
constexpr int DefaultScriptMebibytes = 512;

// The whole number a budget setting holds, or the fallback.
qint64 budgetSetting(const char *key, qint64 fallback, qint64 minimum)
{
    EnvironmentSettings *settings = environmentSettings;
    EnvironmentPropertyValue *value = settings ? settings->setting(QString::fromLatin1(key)) : nullptr;
    if (!value)
        return fallback;
    bool ok = false;
    // Blanks around the number are accepted. Other text, a number beyond 64 bits and one below the
    // minimum all end in the fallback: with a minimum of 1, both "abc" and "0" give the default.
    const qint64 number = value->propertyValue().trimmed().toLongLong(&ok);
    return ok && number >= minimum ? number : fallback;
}

} // namespace

std::chrono::milliseconds scriptTimeBudget()
{
    // The minimum of 0 lets "0" through as a real choice; "-5" falls back to 60 s, that is 60000
    // ms.
    return std::chrono::seconds(budgetSetting("Environment/Scripts/Time Budget", DefaultScriptSeconds, 0));
}

quint64 scriptMemoryBudget()
{
    // Shifting by 20 turns mebibytes into bytes: 512 becomes 536870912. The minimum of 1 keeps a
    // zero or negative number from reaching the unsigned conversion.
    return quint64(budgetSetting("Environment/Scripts/Memory Budget", DefaultScriptMebibytes, 1)) << 20;
}

namespace {

// One minute between two runs of saveSettings; used only when the constructor is asked to start
// the timer.
constexpr int saveIntervalMilliseconds = 60000;

// The position is the number indentLanguageName takes, and the text becomes part of the setting
// keys. Renaming an entry therefore changes the keys looked up in the stores, and inserting one
// shifts the numbers of those after it as well as of the settings defined later.
const char *const indentLanguages[] = {
    "Default", "Java", "C and C++", "Assembly Language", "XML", "JavaScript", "JSON",
};
const char *const variableWindows[] = {
    "LocalsWindow", "GlobalsWindow", "AutosWindow", "Watch1Window", "Watch2Window", "Watch3Window", "Watch4Window",
};
const char *const registersWindows[] = {
    "Registers1Window", "Registers2Window", "Registers3Window", "Registers4Window",
};

struct FlagColour
{
    const char *name;
    bool grey; // left out of the bookmark fills
};
// The position decides the fill code, counted from 1: "Red" is 1, "Orange" 2 and "Dark Maroon" 25.
// An entry put in the middle would change the code of each later colour.
const FlagColour flagColours[] = {
    {"Red", false},         {"Orange", false},      {"Peach", false},       {"Yellow", false},
    {"Green", false},       {"Teal", false},        {"Olive", false},       {"Blue", false},
    {"Purple", false},      {"Maroon", false},      {"Steel", true},        {"Dark Steel", true},
    {"Gray", true},         {"Dark Gray", true},    {"Charcoal", true},     {"Dark Red", false},
    {"Dark Orange", false}, {"Dark Peach", false},  {"Dark Yellow", false}, {"Dark Green", false},
    {"Dark Teal", false},   {"Dark Olive", false},  {"Dark Blue", false},   {"Dark Purple", false},
    {"Dark Maroon", false},
};

// N is deduced from the array, so the bound follows the table when names are added. An index of -1
// or N gives an empty string instead of a read outside the array.
template <std::size_t N>
QString nameAt(const char *const (&names)[N], int index)
{
    if (index < 0 || index >= int(N))
        return QString();
    return QString::fromLatin1(names[index]);
}

// How many settings one loop row stands for. A new loop kind needs a case both here and in
// loopNameText, since defineSettings takes its indexes from this count.
int loopCount(EnvironmentSettingRow::Loop loop)
{
    switch (loop) {
    case EnvironmentSettingRow::Loop::IndentLanguage:
        return int(std::size(indentLanguages));
    case EnvironmentSettingRow::Loop::VariableWindow:
        return int(std::size(variableWindows));
    case EnvironmentSettingRow::Loop::RegistersWindow:
        return int(std::size(registersWindows));
    case EnvironmentSettingRow::Loop::None:
        break;
    }
    return 1;
}

// The index is not checked here: it has to lie below loopCount of the same loop, as the indexes
// defineSettings records do.
const char *loopNameText(EnvironmentSettingRow::Loop loop, int index)
{
    switch (loop) {
    case EnvironmentSettingRow::Loop::IndentLanguage:
        return indentLanguages[index];
    case EnvironmentSettingRow::Loop::VariableWindow:
        return variableWindows[index];
    case EnvironmentSettingRow::Loop::RegistersWindow:
        return registersWindows[index];
    case EnvironmentSettingRow::Loop::None:
        break;
    }
    return "";
}

// Whether the key is the Latin-1 pieces one after another (null pieces empty).
bool spellsKey(QStringView key, std::initializer_list<const char *> pieces)
{
    // Compares in place, so that a search through many waiting rows builds no strings. "at" runs
    // on across the pieces: for the key "AB" and the pieces "A", null, "B" it ends at 2, the size
    // of the key, and the answer is true.
    qsizetype at = 0;
    for (const char *piece : pieces) {
        if (!piece)
            continue;
        for (; *piece; ++piece, ++at)
            if (at == key.size() || key[at] != QLatin1Char(*piece))
                return false;
    }
    // A key that goes on after the last piece is no match, so a row's key does not match a longer
    // key that merely starts with it.
    return at == key.size();
}

// Look-ups of keys no defined setting has that search the waiting ones before
// all of them are defined instead.
constexpr int searchesBeforeDefiningAll = 16;

const QString internalText = QStringLiteral("(Internal)");

// A store bound to "settings.xml" in the directory. Without a directory the
// store has no file (and never writes one), rather than one at the root.
std::unique_ptr<Settings> openStore(const QString &directory)
{
    auto store = std::make_unique<Settings>();
    if (!directory.isEmpty())
        store->setFile(Path(directory + QStringLiteral("/settings.xml")));
    return store;
}

QString firstItem(const QStringList &list)
{
    // first() must not be called on an empty list, and a history may have no entries yet.
    return list.isEmpty() ? QString() : list.first();
}

} // namespace

QString indentLanguageName(int language)
{
    return nameAt(indentLanguages, language);
}

QString variableWindowName(int window)
{
    return nameAt(variableWindows, window);
}

QString registersWindowName(int window)
{
    return nameAt(registersWindows, window);
}

namespace {

// The registered flag colour names in the order of registration, and each
// name's fill code. The 25 names of the table come first, with the codes 1 to
// 25, whichever call comes first.
struct FlagColourRegistry
{
    // Guards names and fills together. The constructor needs no lock, because the registry is a
    // function-local static that the language initializes once, even when several threads arrive
    // together.
    QMutex mutex;
    QStringList names;
    QHash<QString, int> fills;

    FlagColourRegistry()
    {
        int fill = 0;
        for (const FlagColour &colour : flagColours)
            add(QString::fromLatin1(colour.name), ++fill);
    }
    // Expects the caller to hold the mutex, except during construction. A name added again is
    // listed a second time, while its fill code is replaced by the new one.
    void add(const QString &name, int fill)
    {
        names.append(name);
        fills.insert(name, fill);
    }
};

FlagColourRegistry &flagColourRegistry()
{
    static FlagColourRegistry registry;
    return registry;
}

} // namespace

QStringList flagColourNames()
{
    FlagColourRegistry &registry = flagColourRegistry();
    const QMutexLocker lock(&registry.mutex);
    // The copy is made before the lock is released, so the caller's list is unaffected by later
    // registrations.
    return registry.names;
}

void registerFlagColourName(const QString &name, int fill)
{
    FlagColourRegistry &registry = flagColourRegistry();
    const QMutexLocker lock(&registry.mutex);
    registry.add(name, fill);
}

int bookmarkFillFromName(const QString &name)
{
    FlagColourRegistry &registry = flagColourRegistry();
    const QMutexLocker lock(&registry.mutex);
    // A name nobody registered gives 0, which no colour of the table has, as their codes start at
    // 1.
    return registry.fills.value(name, 0);
}

QStringList fillColourNames()
{
    // Reads the table and not the registry, so names registered later do not appear. Leaving out
    // the greys also means a position here is no fill code: "Dark Red" is at index 10 but has the
    // code 16.
    QStringList names;
    for (const FlagColour &colour : flagColours)
        if (!colour.grey)
            names.append(QString::fromLatin1(colour.name));
    return names;
}

bool isCOrCppFileExtension(const QString &extension)
{
    return extension == QLatin1String("c") || extension == QLatin1String("h")
           || cppSourceFileExtensions().contains(extension) || cppHeaderFileExtensions().contains(extension);
}

// The order of the steps matters: the global, the stores and the members that defaults are taken
// from must be ready before defineSettings, which with a string table creates all the common
// values right here.
EnvironmentSettings::EnvironmentSettings(bool startSaveTimer, const QString &sharedDirectory,
                                         const QString &versionDirectory, const QStringList &codecNames)
    : m_codecNames(codecNames), m_defineOnUse(!StringProvider::instance())
{
    environmentSettings = this;
    m_sharedStore = openStore(sharedDirectory);
    m_versionStore = openStore(versionDirectory);
    if (startSaveTimer) {
        m_saveTimer = new QTimer(this);
        m_saveTimer->setObjectName(QStringLiteral("environment-settings-save-timer"));
        connect(m_saveTimer, &QTimer::timeout, this, &EnvironmentSettings::saveSettings);
        m_saveTimer->start(saveIntervalMilliseconds);
    }
    // The proxy defaults come from one query, made before either is defined.
    systemProxySettings(m_proxyServer, m_proxyPort);
    // As the other defaults, the documents directory is the one at construction.
    m_documentsDirectory = documentsDirectory();
    // The common rows take the first numbers. Constructors of derived classes run after this one,
    // so the tables they pass to defineSettings are numbered behind these.
    defineSettings(commonSettingRows());
}

EnvironmentSettings::~EnvironmentSettings()
{
    // The stores write their files as they go.
    m_sharedStore.reset();
    // Both stores go while the values and the global still exist; from here on settingsStore
    // answers null for either number.
    m_versionStore.reset();
    // Nobody may reach a half-destroyed object through the global.
    if (environmentSettings == this)
        environmentSettings = nullptr;
    // The lists of plain pointers are emptied before the objects they point to are destroyed. The
    // values go before the definitions, because each value was created with a pointer to its
    // definition.
    m_pageValues.clear();
    m_namedValues.clear();
    m_byKey.clear();
    m_definedOrder.clear();
    m_values.clear();
    m_definitions.clear();
    // Deleting a child takes it out of its parent's list, so the QObject destructor does not
    // delete the timer a second time.
    delete m_saveTimer;
    m_saveTimer = nullptr;
}

int EnvironmentSettings::defineSettings(std::span<const EnvironmentSettingRow> rows)
{
    const QMutexLocker lock(&m_defineMutex);
    // The number of the first new setting is the count of those already recorded, adopted ones
    // included. For an empty span the same number is returned and nothing is added.
    const int first = int(m_definedOrder.size());
    std::size_t at = 0;
    while (at < rows.size()) {
        const EnvironmentSettingRow &row = rows[at];
        if (row.loop == EnvironmentSettingRow::Loop::None) {
            // Only the address of the row is kept, and it is read again when the setting is
            // defined, so the table must outlive this object.
            m_origins.push_back({&row, 0});
            ++at;
            continue;
        }
        // The group of consecutive rows of one loop, once per loop name.
        std::size_t end = at;
        while (end < rows.size() && rows[end].loop == row.loop)
            ++end;
        // The names form the outer loop, so settings of one name stay together. Two adjacent
        // RegistersWindow rows A and B give the eight numbers A1, B1, A2, B2 and so on to A4, B4;
        // with first at 100, B of the third window is number 105.
        for (int index = 0; index < loopCount(row.loop); ++index)
            for (std::size_t member = at; member < end; ++member)
                m_origins.push_back({&rows[member], index});
        at = end;
    }
    // Origins and slots are equally long between calls, so the difference is what this call added.
    // The new slots start as null, which marks them as waiting.
    const std::size_t added = m_origins.size() - m_definedOrder.size();
    m_definedOrder.resize(m_origins.size(), nullptr);
    // Raised before anything is defined, because defineWaiting counts it down once for each slot
    // it fills.
    m_waitingCount += added;
    if (!m_defineOnUse) {
        m_definitions.reserve(m_definitions.size() + added);
        m_values.reserve(m_values.size() + added);
        m_byKey.reserve(m_byKey.size() + qsizetype(added));
        for (std::size_t number = std::size_t(first); number < m_definedOrder.size(); ++number)
            defineWaiting(number);
    }
    return first;
}

// Must be called with m_defineMutex held; it does not lock by itself, as the mutex is not
// recursive and the callers already own it. A number defined before simply returns its value.
EnvironmentPropertyValue *EnvironmentSettings::defineWaiting(std::size_t number)
{
    if (EnvironmentPropertyValue *value = m_definedOrder[number])
        return value;
    const Origin &origin = m_origins[number];
    const EnvironmentSettingRow &row = *origin.row;
    QString key = QString::fromLatin1(row.key);
    if (row.loop != EnvironmentSettingRow::Loop::None)
        key += QLatin1String(loopNameText(row.loop, origin.loopIndex)) + QLatin1String(row.keyTail);
    EnvironmentPropertyValue *value = defineSetting(row, key);
    m_definedOrder[number] = value;
    // Counted down last: at 0 the look-ups read the slots and m_byKey without the mutex, so both
    // have to be complete by then.
    --m_waitingCount;
    return value;
}

// Needs the mutex held by the caller. Slots filled earlier keep their values, and the gaps between
// them are closed in order of number.
void EnvironmentSettings::defineAllWaiting()
{
    if (m_waitingCount == 0)
        return;
    m_definitions.reserve(m_definitions.size() + m_waitingCount);
    m_values.reserve(m_values.size() + m_waitingCount);
    m_byKey.reserve(m_byKey.size() + qsizetype(m_waitingCount.load()));
    for (std::size_t number = 0; number < m_definedOrder.size(); ++number)
        if (!m_definedOrder[number])
            defineWaiting(number);
}

qsizetype EnvironmentSettings::waitingNumberOf(QStringView key) const
{
    // Keys are unique across the tables; the last one would win as in m_byKey.
    for (std::size_t number = m_definedOrder.size(); number-- > 0;) {
        // Skipping filled slots also keeps the search away from adopted settings, whose origin has
        // no row to read.
        if (m_definedOrder[number])
            continue;
        const Origin &origin = m_origins[number];
        const EnvironmentSettingRow &row = *origin.row;
        const bool match = row.loop == EnvironmentSettingRow::Loop::None
                               ? spellsKey(key, {row.key})
                               : spellsKey(key, {row.key, loopNameText(row.loop, origin.loopIndex), row.keyTail});
        if (match)
            return qsizetype(number);
    }
    return -1;
}

const std::vector<EnvironmentPropertyValue *> &EnvironmentSettings::definedSettings() const
{
    // Callers walk the whole list, so no null may be left in it; this is why listing defines
    // everything still waiting.
    if (m_waitingCount != 0) {
        const QMutexLocker lock(&m_defineMutex);
        self()->defineAllWaiting();
    }
    return m_definedOrder;
}

// The number is not checked and must come from the result of defineSettings. Only the one setting
// asked for is defined, leaving its neighbours waiting.
EnvironmentPropertyValue *EnvironmentSettings::tableSetting(int number) const
{
    if (m_waitingCount == 0)
        return m_definedOrder[std::size_t(number)];
    const QMutexLocker lock(&m_defineMutex);
    return self()->defineWaiting(std::size_t(number));
}

std::unique_ptr<PropertyClass> EnvironmentSettings::makeDefinition(const EnvironmentSettingRow &row,
                                                                   const QString &key) const
{
    const QString defaultValue = row.defaultValue ? QString::fromLatin1(row.defaultValue) : QString();
    // Settings defined on use never see a string table installed later.
    const StringProvider *strings = m_defineOnUse ? nullptr : StringProvider::instance();
    // Each form uses only part of the row. R is an integer range whatever the row's type says, IB
    // starts as false without looking at the row's default, and IE is an enumeration. A new form
    // needs its own case, since defineSetting uses the result without a null check.
    switch (row.form) {
    case EnvironmentSettingRow::Form::G:
        return std::make_unique<PropertyClass>(key, row.type, 0, strings);
    case EnvironmentSettingRow::Form::R:
        return std::make_unique<PropertyClass>(key, PropertyClass::IntegerRange, row.minimum, row.maximum, 0,
                                               strings);
    case EnvironmentSettingRow::Form::I:
        return std::make_unique<PropertyClass>(key, row.type, internalText, internalText, internalText,
                                               internalText, defaultValue, 0);
    case EnvironmentSettingRow::Form::IB:
        return std::make_unique<PropertyClass>(key, internalText, internalText, internalText, internalText,
                                               false, 0);
    case EnvironmentSettingRow::Form::IE: {
        const QStringList choices =
            row.extra == EnvironmentSettingRow::Extra::FillColourChoices ? fillColourNames() : QStringList();
        return std::make_unique<PropertyClass>(key, PropertyClass::Enumeration, choices, internalText,
                                               internalText, internalText, internalText, defaultValue, 0, 0);
    }
    }
    return nullptr;
}

void EnvironmentSettings::applyRowTexts(PropertyClass &definition, const EnvironmentSettingRow &row) const
{
    if (row.specialValue)
        definition.setSpecialValue(QString::fromLatin1(row.specialValue));
    if (row.suffix)
        definition.setSuffix(QString::fromLatin1(row.suffix));
    const bool gui = row.form == EnvironmentSettingRow::Form::G || row.form == EnvironmentSettingRow::Form::R;
    // The internal forms got their default in makeDefinition, so only G and R rows are handled
    // here. When such a row has an extra, its default text is used only if that extra asks for it,
    // as DefaultWhenEmpty and DefaultAfterValue do.
    if (gui && row.defaultValue && row.extra == EnvironmentSettingRow::Extra::None)
        definition.setDefaultValue(QString::fromLatin1(row.defaultValue));
    switch (row.extra) {
    case EnvironmentSettingRow::Extra::CodecChoices:
        definition.setChoices(m_codecNames);
        break;
    case EnvironmentSettingRow::Extra::SolutionDirectoryDefault:
        definition.setDefaultValue(m_documentsDirectory + QLatin1Char('/')
                                   + QString::fromUtf8(productFamilyName()) + QStringLiteral(" Projects/"));
        break;
    case EnvironmentSettingRow::Extra::ProxyPortDefault:
        definition.setDefaultValue(QString::number(m_proxyPort));
        break;
    case EnvironmentSettingRow::Extra::ProxyServerDefault:
        definition.setDefaultValue(m_proxyServer);
        break;
    case EnvironmentSettingRow::Extra::DiagnosticCycleChoices:
        // The build log's list and text pages read the same choice: the list
        // by index (0 steps by severity), the text page by its text.
        if (definition.choices().isEmpty())
            definition.setChoices({QStringLiteral("Cycle Through Diagnostics By Severity"),
                                   QStringLiteral("Cycle Through Diagnostics In Order")});
        break;
    case EnvironmentSettingRow::Extra::BrowserTextSizeChoices:
        // The text-size commands step through the choices by index: without
        // them every step would store the empty text.
        if (definition.choices().isEmpty())
            definition.setChoices({QStringLiteral("Smallest"), QStringLiteral("Smaller"), QStringLiteral("Medium"),
                                   QStringLiteral("Larger"), QStringLiteral("Largest")});
        break;
    case EnvironmentSettingRow::Extra::DefaultWhenEmpty:
        if (definition.defaultValue().isEmpty() && row.defaultValue)
            definition.setDefaultValue(QString::fromLatin1(row.defaultValue));
        break;
    // The remaining extras need nothing at this point: FillColourChoices is handled in
    // makeDefinition, SharedStore and DefaultAfterValue in defineSetting.
    default:
        break;
    }
}

EnvironmentPropertyValue *EnvironmentSettings::defineSetting(const EnvironmentSettingRow &row, const QString &key)
{
    std::unique_ptr<PropertyClass> definition = makeDefinition(row, key);
    applyRowTexts(*definition, row);
    // A row has a single extra, so one marked SharedStore cannot ask for any other special
    // treatment; all other rows go to the versioned store.
    const int store = row.extra == EnvironmentSettingRow::Extra::SharedStore ? SharedStore : VersionStore;
    // Ownership moves into keep on the next line, so the plain pointer is taken first for the late
    // default below.
    PropertyClass *made = definition.get();
    EnvironmentPropertyValue *result = keep(std::move(definition), store);
    // A setting adopted under the same key before this one was defined on use
    // stays the one the key names.
    EnvironmentPropertyValue *&named = m_byKey[key];
    if (!named || !m_defineOnUse)
        named = result;
    // Has to come after keep: the value is then created while the definition still has its earlier
    // default.
    if (row.extra == EnvironmentSettingRow::Extra::DefaultAfterValue && row.defaultValue)
        made->setDefaultValue(QString::fromLatin1(row.defaultValue));
    return result;
}

EnvironmentPropertyValue *EnvironmentSettings::keep(std::unique_ptr<PropertyClass> definition, int store)
{
    // The value takes the plain pointer before the definition is moved into its own list. Moving a
    // unique_ptr, or growing either vector, leaves the objects where they are, so pointers handed
    // out stay valid.
    m_values.push_back(std::make_unique<EnvironmentPropertyValue>(definition.get(), store));
    m_definitions.push_back(std::move(definition));
    EnvironmentPropertyValue *value = m_values.back().get();
    // A setting defined on use in another thread still lives, as all the
    // others, in the thread of the settings.
    if (value->thread() != thread())
        value->moveToThread(thread());
    return value;
}

EnvironmentPropertyValue *EnvironmentSettings::adoptSetting(std::unique_ptr<PropertyClass> definition, int store)
{
    const QMutexLocker lock(&m_defineMutex);
    // The reference outlives the move into keep, since only the owning pointer moves and not the
    // definition. The definition passed in must not be null.
    const PropertyClass &made = *definition;
    EnvironmentPropertyValue *result = keep(std::move(definition), store);
    // Replaces whatever the key named before; the earlier value keeps its slot and its number but
    // is no longer found by key.
    m_byKey.insert(made.name(), result);
    // Slot and origin are added together so that both lists stay equally long and numbers keep
    // matching. The slot is filled from the start, so m_waitingCount does not change.
    m_definedOrder.push_back(result);
    m_origins.push_back({nullptr, 0});
    return result;
}

PropertyValue *EnvironmentSettings::propertyValue(const QString &key) const
{
    // Looks only among registered values, so unlike setting() this does not define one that is
    // waiting.
    return m_namedValues.value(key);
}

EnvironmentPropertyValue *EnvironmentSettings::setting(const QString &key) const
{
    if (m_waitingCount == 0)
        return m_byKey.value(key);
    const QMutexLocker lock(&m_defineMutex);
    // Asked again under the mutex, because another thread may have defined this setting, or the
    // last waiting ones, while this one was blocked.
    if (EnvironmentPropertyValue *value = m_byKey.value(key))
        return value;
    if (m_waitingCount == 0)
        return nullptr;
    // Counts look-ups that m_byKey could not answer, including those that then find a waiting row.
    // The first 16 search the rows one by one; the 17th defines all that wait, after which
    // look-ups need neither search nor lock.
    if (++self()->m_searches > searchesBeforeDefiningAll) {
        self()->defineAllWaiting();
        return m_byKey.value(key);
    }
    const qsizetype number = waitingNumberOf(key);
    return number < 0 ? nullptr : self()->defineWaiting(std::size_t(number));
}

Settings *EnvironmentSettings::settingsStore(int store) const
{
    if (store == SharedStore)
        return m_sharedStore.get();
    if (store == VersionStore)
        return m_versionStore.get();
    return nullptr;
}

void EnvironmentSettings::registerPropertyValue(const QString &page, EnvironmentPropertyValue *value)
{
    // The first value of a page creates its list. A value without a property class is listed on
    // the page but cannot be found by name, and of two values with one name the later registration
    // is the one found.
    auto &list = m_pageValues[page];
    if (!list)
        list = std::make_unique<PropertyValueList>();
    list->append(static_cast<PropertyValue *>(value));
    if (value->propertyClass())
        m_namedValues.insert(value->propertyClass()->name(), value);
}

void EnvironmentSettings::unregisterPropertyValue(EnvironmentPropertyValue *value)
{
    for (auto &page : m_pageValues)
        page.second->removeAll(static_cast<PropertyValue *>(value));
    // Searched by value and not by name, so another value registered since under the same name
    // keeps its entry. erase returns the next position, which is why the loop advances only in the
    // other branch.
    for (auto it = m_namedValues.begin(); it != m_namedValues.end();) {
        if (it.value() == value)
            it = m_namedValues.erase(it);
        else
            ++it;
    }
}

QStringList EnvironmentSettings::pages() const
{
    // Pages come out sorted by name, the order of the map, and a page stays listed after its last
    // value was unregistered.
    QStringList names;
    for (const auto &page : m_pageValues)
        names.append(page.first);
    return names;
}

const PropertyValueList *EnvironmentSettings::pageValues(const QString &page) const
{
    // find is used so that asking for an unknown page does not create an empty one.
    const auto it = m_pageValues.find(page);
    return it == m_pageValues.end() ? nullptr : it->second.get();
}

bool EnvironmentSettings::saveSettings()
{
    if (!m_saveEnabled)
        return true;
    // When the versioned store's sync answers true, the values drop what they hold and read their
    // stores again on next use.
    if (m_versionStore->sync())
        invalidateCachedValues();
    m_sharedStore->sync();
    return true;
}

void EnvironmentSettings::removeStoredValue(EnvironmentPropertyValue *value)
{
    if (!value || !value->propertyClass())
        return;
    // The value's store number may be neither of the two known ones; settingsStore then gives null
    // and nothing is removed.
    if (Settings *store = settingsStore(value->store()))
        store->remove(value->propertyClass()->name());
}

void EnvironmentSettings::invalidateCachedValues()
{
    // The values this object made (internal ones too, which no page lists)
    // and the values others registered.
    // A setting still waiting reads its store when it is defined.
    for (EnvironmentPropertyValue *value : m_definedOrder)
        if (value)
            value->invalidate();
    // as_const keeps the loop from detaching the shared map. A value found in both lists is
    // invalidated twice.
    for (EnvironmentPropertyValue *value : std::as_const(m_namedValues))
        value->invalidate();
}

void EnvironmentSettings::setStoredValue(const QString &key, const QString &value)
{
    QString previous;
    m_versionStore->setValue(key, value, previous);
    Q_EMIT settingChanged(key, value, previous);
}

void EnvironmentSettings::restoreDefaults()
{
    // Both stores are emptied before the values are invalidated; in the other order a value read
    // in between would pick up its old text again.
    m_versionStore->reset();
    m_sharedStore->reset();
    invalidateCachedValues();
}

void EnvironmentSettings::removeSettings(const QString &pattern)
{
    m_versionStore->removeMatching(pattern);
    m_sharedStore->removeMatching(pattern);
    invalidateCachedValues();
}

EnvironmentPropertyValue *EnvironmentSettings::userSettingsValue() const
{
    // The callers use the result directly, so the common rows must contain this key.
    return setting(QStringLiteral("Environment/User Settings"));
}

namespace {

// The index of the first item that belongs to the name, or -1.
qsizetype userSettingIndex(const QStringList &items, const QString &name)
{
    // The equals sign belongs to the prefix, so that the name "Pat" does not find the item
    // "Path=x". If several items carry the name, the first one counts.
    const QString prefix = name + QLatin1Char('=');
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i).startsWith(prefix))
            return i;
    return -1;
}

} // namespace

QString EnvironmentSettings::userSetting(const QString &name) const
{
    const QStringList items = userSettingsValue()->listValue(false);
    const qsizetype index = userSettingIndex(items, name);
    // Skips the name and the equals sign: for "Width=80" the text from position 6 on is "80".
    // Later equals signs belong to the value, so "Filter=a=b" gives "a=b". A missing name and an
    // empty value both read as empty.
    return index < 0 ? QString() : items.at(index).mid(name.size() + 1);
}

void EnvironmentSettings::setUserSetting(const QString &name, const QString &value)
{
    EnvironmentPropertyValue *userSettings = userSettingsValue();
    QStringList items = userSettings->listValue(false);
    const QString item = name + QLatin1Char('=') + value;
    const qsizetype index = userSettingIndex(items, name);
    if (index >= 0) {
        // An unchanged value neither writes the list nor emits the signal.
        if (items.at(index) == item)
            return;
        // Replaced in place, so the order of the items stays the same.
        items[index] = item;
    } else {
        items.append(item);
    }
    userSettings->setStringList(items);
    // Emitted after the list is stored, so that a receiver asking for the setting gets the new
    // value.
    Q_EMIT userSettingChanged(name, value);
}

void EnvironmentSettings::removeUserSetting(const QString &name)
{
    EnvironmentPropertyValue *userSettings = userSettingsValue();
    QStringList items = userSettings->listValue(false);
    const qsizetype index = userSettingIndex(items, name);
    if (index >= 0)
        items.removeAll(QString(items.at(index)));
    userSettings->setStringList(items);
}

// Named: the library is compiled in unity batches.
namespace findsettings {

// Ties one bit of FindParameters::flags to the key of the Boolean setting that decides it.
struct FindOption
{
    quint32 bit;
    const char *key;
};

} // namespace findsettings

using findsettings::FindOption;

// Both searches read their texts from the first entries of two history lists
// and set or clear each option bit from its setting, in the table's order.
static void readFindParameters(const EnvironmentSettings &settings, FindParameters &parameters,
                               const char *findHistory, const char *replaceHistory,
                               const FindOption *options, std::size_t optionCount)
{
    // Starting from fresh parameters clears what the caller had in fields not filled here. The
    // settings named by the two histories and the options are used without null checks, so all of
    // them must be defined.
    parameters = FindParameters();
    parameters.findText = firstItem(settings.setting(QString::fromLatin1(findHistory))->listValue(false));
    parameters.replaceText = firstItem(settings.setting(QString::fromLatin1(replaceHistory))->listValue(true));
    // Bits are cleared as well as set, so a flag that is on in fresh parameters still follows its
    // setting. A flag missing from the table keeps its initial state.
    for (std::size_t index = 0; index < optionCount; ++index) {
        if (settings.setting(QString::fromLatin1(options[index].key))->booleanValue())
            parameters.flags |= options[index].bit;
        else
            parameters.flags &= ~options[index].bit;
    }
}

void EnvironmentSettings::findParameters(FindParameters &parameters) const
{
    static const FindOption options[] = {
        {FindParameters::MatchCase, "Find In Files/Match Case"},
        {FindParameters::WholeWord, "Find In Files/Match Whole Word"},
        {FindParameters::RegularExpression, "Find In Files/Use RegExp"},
        {FindParameters::GreedyRegExp, "Find/Greedy RegExp"},
        {FindParameters::Dependencies, "Find In Files/Search Dependencies"},
    };
    readFindParameters(*this, parameters, "Find In Files/Find History", "Find In Files/Replace History", options,
                       std::size(options));
}

void loadFindParameters(const EnvironmentSettings *settings, FindParameters &parameters)
{
    // There is no entry for Dependencies, so the editor's search leaves that bit as fresh
    // parameters have it. The greedy option uses the same key as the search in files, so changing
    // it affects both.
    static const FindOption options[] = {
        {FindParameters::MatchCase, "Text Editor/Find/Match Case"},
        {FindParameters::WholeWord, "Text Editor/Find/Match Whole Word"},
        {FindParameters::RegularExpression, "Text Editor/Find/Use RegExp"},
        {FindParameters::GreedyRegExp, "Find/Greedy RegExp"},
    };
    if (!settings) {
        // Reset here too, so that without settings the caller does not go on with the parameters
        // of an earlier search.
        parameters = FindParameters();
        return;
    }
    readFindParameters(*settings, parameters, "Text Editor/Find/History", "Text Editor/Replace/History", options,
                       std::size(options));
}

void loadFindInFilesParameters(const EnvironmentSettings *settings, FindParameters &parameters)
{
    if (settings)
        settings->findParameters(parameters);
    else
        parameters = FindParameters();
}

QString EnvironmentSettings::effectiveTheme() const
{
    const QString theme = setting(QStringLiteral("Environment/Studio Theme"))->propertyValue();
    // The system is asked on each call, so a changed appearance shows at the next one. An answer
    // of 2 gives "Dark" and any other number "Light"; a theme chosen by name is returned
    // unchanged.
    if (theme == QLatin1String("Operating System Default"))
        return systemAppearance() == 2 ? QStringLiteral("Dark") : QStringLiteral("Light");
    return theme;
}
