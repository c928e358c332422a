#pragma once

// The clipboard ring's texts and rules without its widgets: the texts
// oldest first, the checked (current) one, which copies are ignored, how
// the ring is trimmed and when the texts reach the settings.
//
// Copied texts are often secrets (passwords, keys): the stored list is
// written only while the user asked for the ring to be saved, and emptied
// when that is switched off. Otherwise the ring lives in memory alone.

#include <QString>
#include <QStringList>

// Where the ring keeps its settings.
class ClipboardRingSettings
{
public:
    virtual ~ClipboardRingSettings() = default;
    // "Environment/Clipboard Ring/Max Entries" as stored.
    virtual QString maxEntriesText() const = 0;
    // "Environment/Clipboard Ring/Save".
    virtual bool saveRing() const = 0;
    // "Environment/Clipboard Ring/Contents", oldest first.
    virtual QStringList storedTexts() const = 0;
    virtual void storeTexts(const QStringList &texts) = 0;
};

class ClipboardRingModel
{
public:
    static constexpr int smallestLimit = 5;
    static constexpr int largestLimit = 20;

    // `settings` may be null (a ring of 20 + 1 texts that stores nothing);
    // the caller keeps it.
    explicit ClipboardRingModel(ClipboardRingSettings *settings = nullptr);

    // The start: with Save on, the stored texts come back in order (a text
    // directly repeated gives one entry) and the newest is checked; with
    // Save off the stored list is emptied.
    void restore();

    // What adding a text did: whether it became the newest, checked entry,
    // and how many of the oldest entries went first.
    struct Added
    {
        bool added = false;
        int trimmed = 0;
    };
    // Ignores an empty text, a lone "\n" or "\r" and the current text;
    // otherwise trims the oldest entries while more than the limit remain
    // (the limit read again on every pass) and appends the text.
    Added add(const QString &text);

    const QStringList &texts() const { return m_texts; }
    int size() const { return int(m_texts.size()); }
    // The checked entry, -1 for none.
    int checked() const { return m_checked; }
    void setChecked(int index);
    QString currentText() const;
    // All texts, oldest first, with nothing between them.
    QString joinedText() const;
    // The entry before the checked one becomes checked; from the oldest it
    // wraps to the newest (none checked counts as the oldest).
    void cycle();
    // Removes the entry at `index` (nothing outside the ring).
    void removeAt(int index);
    void clear();
    // Writes the stored list again as Save now says: the texts, or empty.
    void saveSettingChanged();

    // The limit a stored text names: a number from 5 to 20, anything else
    // (not a number, or outside) the nearest of 5 and 20.
    static int limitFromText(const QString &text);

private:
    int limit() const;
    void store();

    ClipboardRingSettings *m_settings;
    QStringList m_texts;
    int m_checked = -1;
};
