/*
 * Copies one token through the writer and moves `in` behind it; styles are left to the caller, and
 * only `scanQuotedString` keeps something for the next line, in `state`.
 */
#include "editor/parsers/lightscanners.h"

#include "editor/parsers/codeeditcharclass.h"
#include "editor/parsers/styledlinewriter.h"

void scanQuotedString(const unsigned short *&in, StyledLineWriter &out, unsigned short quote, int &state)
{
    state = quote;
    if (!*in)
        return;
    out.put(*in++);
    while (*in) {
        // Tested before the quote, so a quote behind a backslash does not close the text.
        if (*in == '\\') {
            out.put(*in++);
            if (!*in)
                return; // continued: the state keeps the quote
            out.put(*in++);
        } else if (*in == quote) {
            out.put(*in++);
            state = 0;
            return;
        } else {
            out.put(*in++);
        }
    }
    state = 0;
}

void copyNumber(const unsigned short *&in, StyledLineWriter &out)
{
    // The first unit is copied unseen, so `in` must not be at the terminator.
    out.put(*in++);
    while (CodeEditCharClass::isLetterOrDigit(*in))
        out.put(*in++);
}

void copyRestOfLine(const unsigned short *&in, StyledLineWriter &out)
{
    while (*in)
        out.put(*in++);
}

void copyLeadingBlanks(const unsigned short *&in, StyledLineWriter &out)
{
    while (in && CodeEditCharClass::isBlank(*in))
        out.put(*in++);
}
