/*
 * Chooses one of four line kinds from the first units of the line and writes it with fixed
 * markers; only instruction lines are split further, into address, text and symbol references.
 */
#include "editor/parsers/disassemblycodeeditparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/styledlinewriter.h"

namespace {

bool isInstructionLine(const ushort *in)
{
    for (int i = 0; i < 4; ++i)
        if (!CodeEditCharClass::isBlank(in[i]))
            return false;
    return true;
}

void instruction(const ushort *in, StyledLineWriter &out)
{
    out.marker(CodeEditStyle::Disassembly);
    while (*in == ' ')
        out.put(*in++);
    while (*in && *in != ' ')
        out.put(*in++);
    out.marker(CodeEditStyle::EditorText);
    // For `<main+16>`, '<' selects Keyword, '+' selects Literal for "+16", and '>' selects Keyword
    // for itself and EditorText for what follows. A '+' outside the brackets stays plain.
    bool inReference = false;
    for (; *in; ++in) {
        if (*in == '<') {
            out.marker(CodeEditStyle::Keyword);
            inReference = true;
        } else if (*in == '+' && inReference) {
            out.marker(CodeEditStyle::Literal);
        } else if (*in == '>') {
            if (inReference)
                out.marker(CodeEditStyle::Keyword);
            out.put(*in);
            out.marker(CodeEditStyle::EditorText);
            inReference = false;
            continue;
        }
        out.put(*in);
    }
}

void wholeLine(const ushort *in, StyledLineWriter &out, ushort style, bool dashesAsRule)
{
    out.marker(style);
    // One unit is written for each one read, which the writer's reserved room depends on.
    for (; *in; ++in)
        out.put(dashesAsRule && *in == '-' ? DisassemblyCodeEditParser::emDash : *in);
}

} // namespace

void DisassemblyCodeEditParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    if (!text) {
        writer.terminate();
        return;
    }
    // Each test fails at the terminator, so a short line is not read past its end; an empty line
    // falls through to Comment.
    if (isInstructionLine(text))
        instruction(text, writer);
    else if (text[0] == '-' && text[1] == '-' && text[2] == '-')
        wholeLine(text, writer, CodeEditStyle::XmlMarkup, true);
    else if (text[0] == '<')
        wholeLine(text, writer, CodeEditStyle::Keyword, false);
    else
        wholeLine(text, writer, CodeEditStyle::Comment, false);
    writer.terminate();
}
