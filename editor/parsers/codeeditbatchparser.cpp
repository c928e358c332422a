/*
 * Decides for each line whether it is a remark. Such a line is written here in one comment style;
 * other lines, empty and null ones included, go to the standard parser with this class's command
 * words.
 */
#include "editor/parsers/codeeditbatchparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/styledlinewriter.h"

namespace {

bool isLetterOf(ushort c, char lower)
{
    // Covers both cases of one letter: for 'r' the second value is 114 - 97 + 65 = 82, 'R'.
    return c == ushort(lower) || c == ushort(lower - 'a' + 'A');
}

// Only three letters count: "remove x" is a comment line too.
bool startsWithRem(const ushort *in)
{
    // The tests stop at the first mismatch, so a line shorter than three units is not read past
    // its terminator.
    return isLetterOf(in[0], 'r') && isLetterOf(in[1], 'e') && isLetterOf(in[2], 'm');
}

} // namespace

CodeEditBatchParser::CodeEditBatchParser() : CodeEditStandardParser(true, true)
{
    keywords = QStringList{"break", "call",   "chcp",  "chdir", "cd",    "cls",   "copy",   "ctty",  "date",
                           "del",   "dir",    "echo",  "erase", "exit",  "for",   "goto",   "if",    "md",
                           "mkdir", "path",   "pause", "prompt", "rem",  "ren",   "rename", "rd",    "rmdir",
                           "set",   "shift",  "time",  "type",  "ver",   "verify", "vol"};
}

void CodeEditBatchParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &counts)
{
    const ushort *in = text;
    while (in && CodeEditCharClass::isBlank(*in))
        ++in;
    if (!in || !*in || !startsWithRem(in)) {
        // The standard parser copies the same leading blanks unmarked.
        CodeEditStandardParser::parseLine(text, out, counts);
        return;
    }
    StyledLineWriter writer(out, text);
    in = text;
    while (CodeEditCharClass::isBlank(*in))
        writer.put(*in++);
    writeStyle(writer, CodeEditStyle::Comment);
    while (*in)
        writer.put(*in++);
    writer.terminate();
}
