/*
 * Colours one line in a single left-to-right pass, choosing a style from the first character of
 * each piece: comment, word, punctuation or anything else. Words are looked up in the two lists
 * the constructor fills. The pass neither reads nor writes the parser's `state`, so a line's
 * colours depend on its own text alone.
 */
#include "editor/parsers/codeeditsvfparser.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/codeeditstyles.h"
#include "editor/parsers/lightscanners.h"
#include "editor/parsers/styleinforce.h"

using namespace CodeEditCharClass;

// Entries have to be lower case, since parseLine lowers each word before the lookup.
CodeEditSVFParser::CodeEditSVFParser()
    : commandWords{"enddr", "endir", "frequency", "hdr",  "hir", "pio", "piomap", "runtest", "sdr",      "sir",
                   "state", "tdr",   "tir",       "trst", "tdi", "tdo", "mask",   "smask",   "endstate", "maximum"},
      stateWords{"reset",   "idle",     "drselect", "drcapture", "drshift", "drpause", "drexit1",
                 "drexit2", "drupdate", "irselect", "ircapture", "irshift", "irpause", "irexit1",
                 "irexit2", "irupdate", "hz",       "in",        "out",     "tck",     "inout",
                 "sec",     "on",       "off",      "z",         "absent"}
{
}

void CodeEditSVFParser::parseLine(const ushort *text, CodeEditStyledText &out, CodeEditFoldCounts &)
{
    StyledLineWriter writer(out, text);
    StyleInForce style;
    const ushort *in = text;
    while (in && *in) {
        const ushort c = *in;
        // Reading in[1] stays inside the text: *in is not zero here, so in[1] is at worst the
        // terminator.
        if (c == '!' || (c == '/' && in[1] == '/')) {
            style.switchTo(writer, CodeEditStyle::Comment);
            copyRestOfLine(in, writer);
        } else if (isLetterOrDigit(c)) {
            const ushort *end = in + 1;
            while (isLetterOrDigit(*end) || *end == '_')
                ++end;
            // The lowered copy serves the lookup only; the line keeps its spelling. In "SDR 8
            // TCK", SDR is a keyword, TCK a state word and 8, found in neither list, a literal.
            const QString word =
                QString::fromUtf16(reinterpret_cast<const char16_t *>(in), end - in).toLower();
            style.switchTo(writer, commandWords.contains(word) ? CodeEditStyle::Keyword
                                   : stateWords.contains(word) ? CodeEditStyle::PreprocessorControl
                                                                : CodeEditStyle::Literal);
            writer.copy(in, int(end - in));
        } else if (isPunct(c)) {
            style.switchTo(writer, CodeEditStyle::Operator);
            writer.put(*in++);
        } else {
            // A space keeps the style of the word before it; a tab does not.
            if (c != ' ')
                style.switchTo(writer, CodeEditStyle::EditorText);
            writer.put(*in++);
        }
    }
    writer.terminate();
}
