#pragma once

#include <QByteArray>

#include <span>

// The text keys of the 74 editor styles in colour-scheme files, indexed by
// style number ("editor-text", "literal", ..., "link"). One table serves the
// file reader and writer and every other user of the keys.

// Fills the table on its first use; later calls return at once. The look-ups
// below call it themselves.
void initStyleKeyTable();
// The key of a style; empty outside 0 to 73.
QByteArray styleKeyName(int style);
// The style of a key (exact, case-sensitive); -1 when unknown.
int styleForKey(const QByteArray &key);
// The same table under the name the colour-scheme page uses for it: the
// element names in style order.
std::span<const QByteArray> colorSchemeElementNames();
