/*
 * Filters the decoded text in place and aborts if its length, counted in UTF-16 units after
 * decoding, has changed.
 */
#include "fuzz/helpconditionalsfuzz.h"

#include "help/help/helpsystem.h"

#include <cstdlib>

int fuzzHelpConditionals(const std::uint8_t *data, std::size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype length = text.size();
    HelpSystem::filterConditionals(text);
    if (text.size() != length)
        std::abort();
    return 0;
}
