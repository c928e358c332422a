#pragma once

// A hostile XML document for the readers' nesting limit: `head` (the
// document's start, its root open), then `depth` nested elements named
// `element`, each start tag followed by a line feed so that a reader's line
// tells which level it stopped at, their end tags, then `tail`.

#include <QByteArray>

inline QByteArray deepXml(const QByteArray &head, const QByteArray &tail, int depth,
                          const QByteArray &element = "e")
{
    const QByteArray start = '<' + element + ">\n";
    const QByteArray end = "</" + element + '>';
    QByteArray text = head;
    text.reserve(head.size() + tail.size() + depth * (start.size() + end.size()));
    for (int level = 0; level < depth; ++level)
        text += start;
    for (int level = 0; level < depth; ++level)
        text += end;
    return text + tail;
}
