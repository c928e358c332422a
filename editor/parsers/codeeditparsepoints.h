#pragma once

// Points along a line where a parser that resumes lines may take up its
// parse again (CodeEditParser::resumesLines): what it carries there, so
// that a long line is restyled from a point before a change to a point
// after it where the parse is again as it was, not from its start.
// QtCore only.

#include <QString>

#include <limits>

struct CodeEditParsePoint
{
    // The display column and the offset in the styled text.
    int input = 0;
    int output = 0;
    // The parser's state, carried text and style in force.
    int state = 0;
    QString carriedText;
    int style = 0;
    // The attribute bits in force in the styled text.
    int attributes = 0;
    // Where the parser's scan is, its own: 0 is the line's start.
    int scan = 0;
    QString scanText;
    // The fold and brace changes of the line before the point.
    int foldDelta = 0;
    int braceDelta = 0;
    // The code units the writer keeps free for markers beyond the
    // characters still to come: it drops a marker that would not fit.
    int slack = 0;

    // Whether a parse goes on from the two points alike over equal text.
    bool sameScan(const CodeEditParsePoint &other) const
    {
        return state == other.state && style == other.style && attributes == other.attributes && scan == other.scan
            && carriedText == other.carriedText && scanText == other.scanText;
    }
};

// What a parse reports its points to. The parser reports the first point
// it can resume at on or after `nextAt`; the answer false stops the parse
// there (nothing more is written, not even the terminator).
class CodeEditParsePointSink
{
public:
    int nextAt = std::numeric_limits<int>::max();
    virtual bool reached(const CodeEditParsePoint &point) = 0;

protected:
    ~CodeEditParsePointSink() = default;
};
