#include "editor/parsers/codeeditforthparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/styleinforce.h"

#include <QStringView>

using CodeEditCharClass::isSpace;

CodeEditForthParser::CodeEditForthParser()
    : CodeEditParser(QStringList{"IF", "THEN", "ELSE", "BEGIN", "UNTIL", "WHILE", "REPEAT", "AGAIN", "AHEAD",
                                 "DO", "?DO", "LOOP", "+LOOP", "CASE", "OF", "ENDOF", "ENDCASE"}),
      parsingWords{"[CHAR]", "[POSTPONE]", ":", "'", "[']", "CONSTANT", "2CONSTANT", "CODE", "CREATE", "VARIABLE",
                   "2VARIABLE"},
      definingWords{":", "CONSTANT", "2CONSTANT", "CODE", "CREATE", "VARIABLE", "2VARIABLE"}
{
}

CodeEditForthParser::CodeEditForthParser(const QStringList &keywordList) : CodeEditParser(keywordList) {}

CodeEditForthParser::CodeEditForthParser(const QStringList &keywordList, const QStringList &directiveList)
    : CodeEditParser(keywordList, directiveList)
{
}

QString CodeEditForthParser::delimiters() const
{
    return QStringLiteral("\\:\\;");
}

class CodeEditForthParser::LineScan
{
public:
    LineScan(CodeEditForthParser &parser, const ushort *text, CodeEditStyledText &out)
        : p(parser), in(text), writer(out, text)
    {
    }

    void run()
    {
        while (in && *in)
            token();
        writer.terminate();
    }

private:
    void token()
    {
        const ushort c = *in;
        if (p.state == 1 || (c == '{' && in[1] == ' ')) {
            braceComment();
        } else if (!afterParsingWord && c == '\\' && in[1] == ' ') {
            style.switchTo(writer, CodeEditStyle::Comment);
            copyThrough(0);
            p.state = 0;
        } else if (!afterParsingWord && c == '(' && in[1] == ' ') {
            style.switchTo(writer, CodeEditStyle::Comment);
            copyThrough(')');
        } else if (!afterParsingWord && c == '"') {
            style.switchTo(writer, CodeEditStyle::Literal);
            writer.put(*in++);
            copyThrough('"');
            p.state = 0;
        } else if (c < 0xFF && !isSpace(c)) {
            word();
        } else {
            style.switchTo(writer, CodeEditStyle::EditorText);
            writer.put(*in++);
        }
    }

    // Copies up to and including `last` (whole 16-bit characters), or to
    // the end of the line.
    void copyThrough(ushort last)
    {
        while (*in) {
            const ushort c = *in;
            writer.put(*in++);
            if (c == last)
                return;
        }
    }

    void braceComment()
    {
        style.switchTo(writer, CodeEditStyle::Comment);
        if (p.state != 1) {
            writer.copy(in, 2);
            p.state = 1;
        }
        while (*in) {
            const ushort c = *in;
            writer.put(*in++);
            if (c == '}') {
                p.state = 0;
                return;
            }
        }
    }

    void word()
    {
        const ushort *end = in;
        while (*end && *end < 0xFF && !isSpace(*end))
            ++end;
        const QStringView text(reinterpret_cast<const char16_t *>(in), end - in);
        int wordStyle = CodeEditStyle::EditorText;
        if (afterDefiningWord)
            wordStyle = CodeEditStyle::Keyword;
        else if (p.keywords.contains(text) || p.secondaryKeywords.contains(text) || p.directiveWords.contains(text))
            wordStyle = CodeEditStyle::PreprocessorControl;
        style.write(writer, wordStyle);
        writer.copy(in, int(end - in));
        const bool parsedBefore = afterParsingWord;
        afterDefiningWord = !parsedBefore && p.definingWords.contains(text);
        if (!parsedBefore && text.back() == u'"') {
            // A string word: its text runs to the next double quote.
            writer.marker(CodeEditStyle::Literal);
            copyThrough('"');
            writer.marker(CodeEditStyle::EditorText);
        }
        afterParsingWord = p.parsingWords.contains(text);
    }

    CodeEditForthParser &p;
    const ushort *in;
    StyledLineWriter writer;
    StyleInForce style;
    bool afterParsingWord = false;
    bool afterDefiningWord = false;
};

void CodeEditForthParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    LineScan(*this, text, out).run();
}
