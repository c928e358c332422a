#pragma once

// The colouring parser of a code editor's language: it turns the display
// text of a line into styled text (CodeEditStyledText) and carries its state
// from line to line. All editors of a language share one parser object; the
// per-line states live in the lines. Null stands for plain text. QtCore only.

#include <QString>
#include <QStringList>

class CodeEditLine;
class CodeEditStyledText;
class StyledLineWriter;
class CodeEditParsePointSink;
struct CodeEditParsePoint;

// What a parser reports for one line: how the fold level and the structural
// (brace) depth change on it, and the fold options it is given.
struct CodeEditFoldCounts
{
    // Bits of `flags`.
    enum Flag { FoldComments = 0x1, FoldPreprocessor = 0x2 };

    int foldDelta = 0;
    int braceDelta = 0;
    int flags = 0;
};

class CodeEditParser
{
public:
    CodeEditParser() { ++s_objectsMade; }
    explicit CodeEditParser(const QStringList &keywordList) : keywords(keywordList) { ++s_objectsMade; }
    CodeEditParser(const QStringList &keywordList, const QStringList &directiveList)
        : keywords(keywordList), directiveWords(directiveList)
    {
        ++s_objectsMade;
    }
    CodeEditParser(const CodeEditParser &) = delete;
    CodeEditParser &operator=(const CodeEditParser &) = delete;
    virtual ~CodeEditParser();

    // Styles one line: `text` is its zero-terminated display text; the
    // parser appends the characters and its style markers to `out` (which
    // bounds every write) and adds the line's depth changes to `counts`.
    // On entry `state` and `carriedText` hold the values after the previous
    // line; on return those after this one. The same text and entry state
    // must always give the same result.
    virtual void parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts) = 0;
    // Whether the parser can take up a line's parse at the points it
    // reports (codeeditparsepoints.h); a long line is then restyled from a
    // point before a change, not from its start.
    virtual bool resumesLines() const { return false; }
    // How far past a character the parser may look before it writes what
    // comes before it: a change at a column leaves the points this far
    // before it valid.
    virtual int lineLookahead() const { return 64; }
    // Parses the display text `line` (`length` characters, zero-terminated)
    // from `from`, the line's start (input 0, scan 0, the entry state) or a
    // point it reported, into `out`, where it writes what follows the
    // point's output with room for `capacity` code units (what the line's
    // capacity leaves past the point). `counts` holds the line's changes up
    // to the point. The points on the way go to `points` (may be null),
    // which may stop the parse. Only called when resumesLines().
    virtual void resumeLine(const ushort *line, int length, const CodeEditParsePoint &from, CodeEditStyledText &out,
                            int capacity, CodeEditFoldCounts &counts, CodeEditParsePointSink *points);
    // Four-character groups "\<open>\<close>", placed inside a regular
    // expression's character class to find delimiters.
    virtual QString delimiters() const;
    // Whether the column of the line lies in code (not a comment or string).
    virtual bool isCode(const CodeEditLine *line, int column);
    virtual bool supportsFolding() const { return false; }
    virtual bool supportsSmartIndent() const { return false; }

    // The language mode's extra keywords: they replace the second word list
    // (the language's own words in `keywords` stay).
    void setKeywords(const QStringList &extraKeywords) { secondaryKeywords = extraKeywords; }

    // Writes a style marker unless `style` is the style in force.
    void switchStyle(CodeEditStyledText &out, int style);
    void switchStyle(StyledLineWriter &out, int style);
    // Writes the marker pair for `style` whether or not it is in force and
    // makes it the style in force; answers the marker's position (-1 when
    // the writer had no room for it).
    int writeStyle(StyledLineWriter &out, int style);
    // At a letter: takes the word of letters, digits and '_' (a word never
    // starts with '_' or a digit), switches to style 3 when `keywords` holds
    // it exactly, else to 0, and copies it. False, with nothing taken, when
    // no letter stands at `in`.
    bool parseIdentifier(const ushort *&in, StyledLineWriter &out);

    // Parser objects ever made and those still alive (tests follow the
    // code-block parsers documents make and delete).
    static int objectsMade() { return s_objectsMade; }
    static int liveObjects() { return s_objectsMade - s_objectsDestroyed; }

    int state = 0;
    QString carriedText;
    int currentStyle = 0;
    QStringList keywords;
    QStringList secondaryKeywords;
    QStringList directiveWords;

private:
    static inline int s_objectsMade = 0;
    static inline int s_objectsDestroyed = 0;
};

// Whether the text starts with a preprocessor directive ('#' directly
// followed by include, define, if, ifdef, ifndef, endif or undef, then the
// end or white space).
bool isPreprocessorLine(const ushort *text);
// Whether the text starts with the ASCII word followed by the end or white
// space.
bool isWordAt(const ushort *text, const char *word);
// Whether the zero-terminated text starts with the ASCII characters (never
// reads past its terminator).
bool startsWithAscii(const ushort *text, const char *ascii);
