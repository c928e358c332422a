#include "editor/parsers/codeeditdtsparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/lightscanners.h"
#include "editor/parsers/styledlinewriter.h"

#include <QChar>

using namespace CodeEditCharClass;

namespace {

bool isReferenceCharacter(ushort c)
{
    if (c >= 0x100)
        return QChar(char16_t(c)).isLetter();
    return isLetterOrDigit(c) || c == '_';
}

bool isNodeNameCharacter(ushort c)
{
    if (c >= 0x80)
        return QChar(char16_t(c)).isLetterOrNumber();
    return isLetterOrDigit(c) || c == '-' || c == '@' || c == '_';
}

// The closing '/' of a directive at `in` (a '/'): it needs two characters
// after the first '/' and stands at the second of them or later.
const ushort *directiveEnd(const ushort *in)
{
    if (!in[1] || !in[2])
        return nullptr;
    for (const ushort *at = in + 2; *at; ++at)
        if (*at == '/')
            return at;
    return nullptr;
}

} // namespace

class CodeEditDTSParser::LineScan
{
public:
    LineScan(CodeEditDTSParser &parser, const ushort *text, CodeEditStyledText &out)
        : p(parser), in(text), writer(out, text)
    {
    }

    void run()
    {
        p.currentStyle = 0;
        copyLeadingBlanks(in, writer);
        if (in && p.state == 0 && isPreprocessorLine(in)) {
            p.switchStyle(writer, CodeEditStyle::PreprocessorControl);
            copyRestOfLine(in, writer);
        }
        while (in && *in)
            token();
        writer.terminate();
    }

private:
    int angleStyle() const { return inAngles ? CodeEditStyle::Literal : CodeEditStyle::EditorText; }

    void token()
    {
        const ushort c = *in;
        if (p.state == 1 || (p.state == 0 && c == '/' && in[1] == '*')) {
            blockComment();
        } else if (p.state == 0 && c == '/' && in[1] == '/') {
            p.switchStyle(writer, CodeEditStyle::Comment);
            copyRestOfLine(in, writer);
        } else if (p.state == '"' || c == '"') {
            p.switchStyle(writer, CodeEditStyle::Literal);
            scanQuotedString(in, writer, '"', p.state);
        } else if (c >= 0xFF) {
            other();
        } else if (isDigit(c)) {
            p.switchStyle(writer, CodeEditStyle::Literal);
            copyNumber(in, writer);
        } else if (const ushort *end = c == '/' ? directiveEnd(in) : nullptr) {
            p.switchStyle(writer, CodeEditStyle::Keyword);
            writer.copy(in, int(end - in) + 1);
        } else if (c == '<' && !inAngles) {
            p.switchStyle(writer, CodeEditStyle::Literal);
            writer.put(*in++);
            inAngles = true;
        } else if (c == '>' && inAngles) {
            writer.put(*in++);
            inAngles = false;
        } else if (c == '&') {
            p.switchStyle(writer, CodeEditStyle::PreprocessorControl);
            writer.put(*in++);
            while (isReferenceCharacter(*in))
                writer.put(*in++);
        } else if (isLetter(c)) {
            name();
        } else {
            other();
        }
    }

    void blockComment()
    {
        p.switchStyle(writer, CodeEditStyle::Comment);
        if (p.state != 1) {
            writer.copy(in, 2);
            p.state = 1;
        }
        while (*in) {
            if (in[0] == '*' && in[1] == '/') {
                writer.copy(in, 2);
                p.state = 0;
                return;
            }
            writer.put(*in++);
        }
    }

    void name()
    {
        const ushort *end = in + 1;
        while (isLetterOrDigit(*end) || *end == '_')
            ++end;
        if (*end == ':') {
            p.switchStyle(writer, CodeEditStyle::Disassembly);
            writer.copy(in, int(end - in) + 1);
            return;
        }
        const ushort *extended = end;
        while (isNodeNameCharacter(*extended))
            ++extended;
        const ushort *next = extended;
        while (isSpace(*next))
            ++next;
        if (*next == '{') {
            p.switchStyle(writer, CodeEditStyle::XmlAttribute);
            writer.copy(in, int(extended - in));
            return;
        }
        // Only the identifier: a '-' or '@' after it is taken on its own.
        p.switchStyle(writer, angleStyle());
        writer.copy(in, int(end - in));
    }

    void other()
    {
        if (*in != ' ')
            p.switchStyle(writer, angleStyle());
        writer.put(*in++);
    }

    CodeEditDTSParser &p;
    const ushort *in;
    StyledLineWriter writer;
    bool inAngles = false; // never carried to the next line
};

void CodeEditDTSParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    LineScan(*this, text, out).run();
}
