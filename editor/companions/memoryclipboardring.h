#pragma once

// A clipboard ring kept in memory: the entries in the order they were added
// and the current one. It keeps at most "Environment/Clipboard Ring/Max
// Entries" + 1 texts: the oldest go before a new text is added once that
// many remain. It never writes the texts anywhere.

#include "editor/companions/model/clipboardringmodel.h"
#include "editor/core/clipboardring.h"

#include <QStringList>

// The clipboard ring's settings in the environment settings. A transient
// one stores nothing and answers that the ring is not saved.
class EnvironmentClipboardRingSettings : public ClipboardRingSettings
{
public:
    explicit EnvironmentClipboardRingSettings(bool transient = false) : m_transient(transient) {}

    QString maxEntriesText() const override;
    bool saveRing() const override;
    QStringList storedTexts() const override;
    void storeTexts(const QStringList &texts) override;

private:
    bool m_transient;
};

class MemoryClipboardRing : public ClipboardRing
{
public:
    MemoryClipboardRing();

    void addClipboardItem(const QString &text) override;
    QString currentText() const override;
    QString joinedText() const override;
    void cycle() override;

    // Oldest first.
    const QStringList &entries() const { return m_model.texts(); }
    void clear();

private:
    EnvironmentClipboardRingSettings m_settings{true};
    ClipboardRingModel m_model;
};
