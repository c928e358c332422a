#include "editor/companions/memoryclipboardring.h"

#include "editor/core/codeeditsettingvalues.h"
#include "settings/environment/environmentpropertyvalue.h"

// Named: the library is compiled in unity batches.
namespace memoryring {

const char *const maxEntriesKey = "Environment/Clipboard Ring/Max Entries";
const char *const saveKey = "Environment/Clipboard Ring/Save";
const QString contentsKey = QStringLiteral("Environment/Clipboard Ring/Contents");

ClipboardRing *installedRing = nullptr;

} // namespace memoryring

QString EnvironmentClipboardRingSettings::maxEntriesText() const
{
    EnvironmentPropertyValue *value = codeEditSettings::value(QLatin1String(memoryring::maxEntriesKey));
    return value ? value->propertyValue() : QString::number(ClipboardRingModel::largestLimit);
}

bool EnvironmentClipboardRingSettings::saveRing() const
{
    return !m_transient && codeEditSettings::boolean(memoryring::saveKey, false);
}

QStringList EnvironmentClipboardRingSettings::storedTexts() const
{
    EnvironmentPropertyValue *value = m_transient ? nullptr : codeEditSettings::value(memoryring::contentsKey);
    return value ? value->listValue(true) : QStringList();
}

void EnvironmentClipboardRingSettings::storeTexts(const QStringList &texts)
{
    if (m_transient)
        return;
    if (EnvironmentPropertyValue *value = codeEditSettings::value(memoryring::contentsKey)) {
        // An empty list is the empty text (which removes the stored key).
        if (texts.isEmpty())
            value->setPropertyValue(QString());
        else
            value->setStringList(texts);
    }
}

MemoryClipboardRing::MemoryClipboardRing() : m_model(&m_settings) {}

void MemoryClipboardRing::addClipboardItem(const QString &text)
{
    m_model.add(text);
}

QString MemoryClipboardRing::currentText() const
{
    return m_model.currentText();
}

QString MemoryClipboardRing::joinedText() const
{
    return m_model.joinedText();
}

void MemoryClipboardRing::cycle()
{
    m_model.cycle();
}

void MemoryClipboardRing::clear()
{
    m_model.clear();
}

namespace memoryring {

MemoryClipboardRing &defaultRing()
{
    static MemoryClipboardRing memory;
    return memory;
}

} // namespace memoryring

ClipboardRing *clipboardRing()
{
    return memoryring::installedRing ? memoryring::installedRing : &memoryring::defaultRing();
}

void feedDefaultClipboardRing(const QString &text)
{
    if (!memoryring::installedRing)
        memoryring::defaultRing().addClipboardItem(text);
}

void setClipboardRing(ClipboardRing *ring)
{
    memoryring::installedRing = ring;
}
