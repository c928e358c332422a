#include "editor/companions/model/clipboardringmodel.h"

#include <algorithm>

ClipboardRingModel::ClipboardRingModel(ClipboardRingSettings *settings) : m_settings(settings) {}

int ClipboardRingModel::limitFromText(const QString &text)
{
    bool number = false;
    const qlonglong value = text.trimmed().toLongLong(&number);
    if (!number)
        return text.trimmed().startsWith(QLatin1Char('-')) ? smallestLimit : largestLimit;
    return int(std::clamp<qlonglong>(value, smallestLimit, largestLimit));
}

int ClipboardRingModel::limit() const
{
    return m_settings ? limitFromText(m_settings->maxEntriesText()) : largestLimit;
}

void ClipboardRingModel::store()
{
    if (!m_settings)
        return;
    m_settings->storeTexts(m_settings->saveRing() ? m_texts : QStringList());
}

void ClipboardRingModel::restore()
{
    const QStringList stored = m_settings ? m_settings->storedTexts() : QStringList();
    m_texts.clear();
    m_checked = -1;
    if (!m_settings || !m_settings->saveRing()) {
        store();
        return;
    }
    for (const QString &text : stored)
        add(text);
    store();
}

ClipboardRingModel::Added ClipboardRingModel::add(const QString &text)
{
    Added result;
    if (text.isEmpty() || text == QLatin1String("\n") || text == QLatin1String("\r") || text == currentText())
        return result;
    while (m_texts.size() > limit()) {
        m_texts.removeFirst();
        ++result.trimmed;
    }
    m_texts.append(text);
    m_checked = size() - 1;
    result.added = true;
    store();
    return result;
}

void ClipboardRingModel::setChecked(int index)
{
    m_checked = index >= 0 && index < size() ? index : -1;
}

QString ClipboardRingModel::currentText() const
{
    return m_checked >= 0 && m_checked < size() ? m_texts.at(m_checked) : QString();
}

QString ClipboardRingModel::joinedText() const
{
    return m_texts.join(QString());
}

void ClipboardRingModel::cycle()
{
    if (m_texts.isEmpty())
        return;
    const int from = std::max(m_checked, 0);
    m_checked = (size() + from - 1) % size();
}

void ClipboardRingModel::removeAt(int index)
{
    if (index < 0 || index >= size())
        return;
    m_texts.removeAt(index);
    if (m_checked == index)
        m_checked = -1;
    else if (m_checked > index)
        --m_checked;
    store();
}

void ClipboardRingModel::clear()
{
    m_texts.clear();
    m_checked = -1;
    store();
}

void ClipboardRingModel::saveSettingChanged()
{
    store();
}
