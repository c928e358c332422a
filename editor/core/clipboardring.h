#pragma once

// The clipboard ring as the code editor reads it: the recent copies, one of
// them current. The clipboard-ring window implements it; until a host
// installs one, an in-memory ring (MemoryClipboardRing) answers. An
// installed ring is fed through the editor's textCopied and textCut
// signals, which the host connects to addClipboardItem; the in-memory ring
// is fed by the editor itself (feedDefaultClipboardRing).

#include <QString>

class ClipboardRing
{
public:
    virtual ~ClipboardRing() = default;

    // Adds a copied or cut text as the newest, current entry (empty texts,
    // a lone line feed or carriage return and the current text are ignored).
    virtual void addClipboardItem(const QString &text) = 0;
    // The current entry's text; empty when the ring is empty.
    virtual QString currentText() const = 0;
    // All entries, oldest first, without separators.
    virtual QString joinedText() const = 0;
    // The entry added before the current one becomes current; from the
    // oldest it wraps to the newest; nothing when the ring is empty.
    virtual void cycle() = 0;
};

// The installed ring, or the process's in-memory one.
ClipboardRing *clipboardRing();
// Installs a ring (null: the in-memory one again); the caller keeps it.
void setClipboardRing(ClipboardRing *ring);
// Adds a copied or cut text to the in-memory ring while no ring is
// installed; nothing otherwise.
void feedDefaultClipboardRing(const QString &text);
