#pragma once

// Positions and ranges as the language-server protocol writes them: a
// zero-based character (UTF-16 code unit) in a zero-based line.

#include <QString>

namespace JSON {
class Value;
}

namespace LanguageServer {

// Character first, then line: the protocol's order.
struct Position
{
    int character = 0;
    int line = 0;

    friend bool operator==(const Position &, const Position &) = default;
};

struct Range
{
    Position start;
    Position end;

    friend bool operator==(const Range &, const Range &) = default;
};

// The member `name` (a path) of a JSON value as a number truncated toward
// zero, held at int's limits; 0 when absent or no number.
int readInteger(const JSON::Value &object, const QString &name);

// Whether a document version a server states (a JSON value) is exactly
// `version`: a number that is no int (a fraction, beyond int's range) or a
// value that is no number names no version, never one its truncation or
// limit would give.
bool statesVersion(const JSON::Value &stated, int version);

// Reads the members "character" and "line" of a JSON object as numbers,
// truncated toward zero (a number beyond the range of int is held at its
// limit). An absent member, or one that is no number, reads as 0.
void readPosition(const JSON::Value &object, Position &position);
// Reads the members "start" and "end" with readPosition.
void readRange(const JSON::Value &object, Range &range);

} // namespace LanguageServer
