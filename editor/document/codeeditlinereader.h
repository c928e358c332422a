#pragma once

// Reading a file of strict UTF-8 straight into an editor's lines, in
// chunks: no copy of the whole file and no list of line texts in between.

#include "editor/document/codeeditlines.h"

#include <QStringList>

class QIODevice;

namespace codeedittext {

struct ReadLines
{
    CodeEditLines lines;
    // As in SplitText.
    int lineEnding = 3;
    bool inconsistent = false;
    // The length of the longest line.
    int longestLine = 0;
};

enum class Utf8Reading { Read, NotStrictUtf8, Failed };

// Reads the device from where it stands to its end, splitting and decoding
// each chunk as it comes (the lines of splitUtf8Lines, in `read`): Read;
// NotStrictUtf8 at the first chunk that is not strict UTF-8 (the caller
// starts again otherwise); Failed when a read fails. A file another process
// cuts short meanwhile gives the lines of the bytes that were still there.
Utf8Reading readStrictUtf8Lines(QIODevice &device, ReadLines &read);

// Appends the texts to `read`, keeping its longest line.
void appendLines(ReadLines &read, const QStringList &texts);

} // namespace codeedittext
