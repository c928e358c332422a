/*
 * Picks a branch by the first unit of each token, selects the style and copies the token; `state`
 * holds the open quote while a string continues on the next line, and 0 otherwise.
 */
#include "editor/parsers/codeedityamlparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/lightscanners.h"
#include "editor/parsers/styledlinewriter.h"

using namespace CodeEditCharClass;

void CodeEditYAMLParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    currentStyle = 0;
    const ushort *in = text;
    copyLeadingBlanks(in, writer);
    while (in && *in) {
        const ushort c = *in;
        if (c == '#') {
            switchStyle(writer, CodeEditStyle::PreprocessorControl);
            copyRestOfLine(in, writer);
            // A continued line whose first non-blank is '#' is a comment, and the carried string
            // ends there.
            state = 0;
        } else if (c == '"' || c == '\'' || state != 0) {
            switchStyle(writer, CodeEditStyle::Literal);
            // A continued string closes at the quote it carried.
            scanQuotedString(in, writer, state != 0 ? ushort(state) : c, state);
        } else if (isDigit(c)) {
            switchStyle(writer, CodeEditStyle::Literal);
            copyNumber(in, writer);
        } else if (isLetter(c)) {
            switchStyle(writer, CodeEditStyle::EditorText);
            writer.put(*in++);
            // Digits and '-' stay in the word, so the 1 in "a-1" is not coloured as a number.
            while (isLetterOrDigit(*in) || *in == '_' || *in == '-')
                writer.put(*in++);
        } else if (c == ' ') {
            writer.put(*in++);
        } else {
            switchStyle(writer, CodeEditStyle::EditorText);
            writer.put(*in++);
        }
    }
    writer.terminate();
}
