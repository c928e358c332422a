#pragma once

// A clipboard ring kept in memory: the entries in the order they were added
// and the current one. It keeps at most "Environment/Clipboard Ring/Max
// Entries" + 1 texts: the oldest go before a new text is added once that
// many remain.

#include "editor/core/clipboardring.h"

#include <QStringList>

class MemoryClipboardRing : public ClipboardRing
{
public:
    void addClipboardItem(const QString &text) override;
    QString currentText() const override;
    QString joinedText() const override;
    void cycle() override;

    // Oldest first.
    const QStringList &entries() const { return m_entries; }
    void clear();

private:
    QStringList m_entries;
    int m_current = -1;
};
