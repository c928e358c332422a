/*
 * Styles one line of Markdown without any memory of the lines before it. parseLine() sorts the
 * line into heading, bullet or plain text by its first characters; the latter two share body(),
 * which looks for emphasis stars. Both write through one StyledLineWriter, and parseLine() alone
 * terminates it.
 */
#include "editor/parsers/codeeditmarkdownparser.h"

#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/styledlinewriter.h"

namespace {

bool endsEmphasis(ushort c)
{
    return c == 0 || c == ' ';
}

// The body after any bullet: text with emphasis star groups. Marker 4 is
// written at every group, also while style 4 is in force.
void body(const ushort *in, StyledLineWriter &out)
{
    out.marker(CodeEditStyle::Comment);
    while (*in) {
        if (*in != '*' || endsEmphasis(in[1])) {
            out.put(*in++);
        } else if (in[1] == '*' && !endsEmphasis(in[2])) {
            out.marker(CodeEditStyle::Disassembly);
            out.copy(in, 2);
            out.marker(CodeEditStyle::BoldOn);
        } else {
            // Also reached by `** x`: the second star is copied as the character after the first
            // and can't open a group itself. in[1] is not the terminator here, so both units lie
            // within the text.
            out.marker(CodeEditStyle::Disassembly);
            out.put(*in++);
            out.marker(CodeEditStyle::ItalicOn);
            out.put(*in++);
        }
    }
}

} // namespace

void CodeEditMarkdownParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    const ushort *in = text;
    if (!in) {
        writer.terminate();
        return;
    }
    if (*in == '#') {
        writer.marker(CodeEditStyle::Disassembly);
        while (*in == '#')
            writer.put(*in++);
        writer.marker(CodeEditStyle::Keyword);
        while (*in)
            writer.put(*in++);
    } else {
        if (in[0] == '*' && in[1] == ' ') {
            writer.marker(CodeEditStyle::Keyword);
            writer.copy(in, 2);
        }
        body(in, writer);
    }
    writer.terminate();
}
