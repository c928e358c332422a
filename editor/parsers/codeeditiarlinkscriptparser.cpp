/*
 * Gives the inherited standard parser the vocabulary of linker configuration files. The
 * constructor is all this class adds: it picks the base options and fills `keywords`, and the line
 * scanning stays with the base class.
 */
#include "editor/parsers/codeeditiarlinkscriptparser.h"

// The list is assigned, not appended, so any words the base constructor left in `keywords` are
// dropped and only the ones below remain. The base part is fully constructed before this body
// runs, so its constructor cannot overwrite the list afterwards.
CodeEditIARLinkScriptParser::CodeEditIARLinkScriptParser() : CodeEditStandardParser(true, true)
{
    // "auto", "size" and "maximum" stand twice; the look-up does not mind.
    keywords = QStringList{
        "define",      "simple",       "complex",   "ranges",    "place",        "at",          "in",
        "memory",      "block",        "section",   "exported",  "symbol",       "movable",     "with",
        "packing",     "none",         "zeros",     "packbits",  "lzss",         "lz77",        "smash",
        "auto",        "smallest",     "then",      "except",    "access",       "elastic",     "size",
        "unitbitsize", "unitbytesize", "region",    "from",      "to",           "of",          "by",
        "do",          "not",          "initialize", "auto",     "copy",         "repeat",      "displacement",
        "maximum",     "alignment",    "fixed",     "order",     "first",        "last",        "start",
        "end",         "address",      "size",      "minimum",   "maximum",      "reverse",     "alphabetical",
        "static",      "base",         "root",      "overlay",   "keep",         "fill",        "expandable",
        "readonly",    "ro",           "readwrite", "rw",        "readexec",     "rx",          "zeroinit",
        "zi",          "udata8",       "u8",        "sdata8",    "i8",           "udata16",     "u16",
        "sdata16",     "i16",          "udata32",   "u32",       "sdata32",      "i32",         "default",
        "algorithm",   "integrity",    "check",     "after",     "if",           "else",        "calling",
        "option",      "random",       "unwindable", "remark",   "warning",      "error",       "assert",
        "linked",      "print",        "value"};
}
