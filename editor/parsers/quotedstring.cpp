/*
 * Copies quoted text up to its closing quote and tells through `state` whether it continues.
 */
#include "editor/parsers/quotedstring.h"

#include "editor/parsers/styledlinewriter.h"

void scanQuotedString(const unsigned short *&in, StyledLineWriter &out, unsigned short quote, int &state)
{
    state = quote;
    if (!*in)
        return;
    out.put(*in++);
    while (*in) {
        // Taking the pair together keeps a quote behind a backslash from closing the text.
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
