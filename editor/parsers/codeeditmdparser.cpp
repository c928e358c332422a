/*
 * Adds lower-case words to the standard parser, whose first argument, false, has words lower-cased
 * before lookup.
 */
#include "editor/parsers/codeeditmdparser.h"

CodeEditMDParser::CodeEditMDParser() : CodeEditStandardParser(false, true)
{
    keywords += QStringList{
        "module", "note", "is", "at", "size", "type", "device", "family", "manufacturer", "version", "file",
        "for", "section", "feature", "memory", "ditto", "r", "w", "w1"};
}
