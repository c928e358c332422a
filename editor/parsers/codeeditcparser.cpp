/*
 * Supplies what C and C++ need beyond the standard C-like parser: a word list and the recognition
 * of raw strings. The two raw-string methods are overrides that only test the text at a given
 * position and report a length; they write nothing and move no input pointer. The delimiter found
 * by rawStringStart has to be handed back to rawStringEnd, possibly for a later line, because only
 * that exact delimiter closes the string.
 */
#include "editor/parsers/codeeditcparser.h"

namespace {

// Builds a fresh list on each call; cppKeywordList keeps the result so that this is done only
// once.
QStringList makeKeywordList()
{
    return {
        "_Alignas", "_Alignof", "_Atomic", "_Bool", "_Complex", "_Imaginary", "_Noreturn", "_Static_assert",
        "_Thread_local", "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
        "case", "catch", "char", "char16_t", "char32_t", "class", "compl", "const", "constexpr", "const_cast",
        "continue", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit",
        "export", "extern", "false", "final", "float", "for", "friend", "goto", "if", "inline", "int", "long",
        "mutable", "namespace", "new", "noexcept", "noreturn", "not", "not_eq", "nullptr", "operator", "or",
        "or_eq", "overload", "override", "private", "protected", "public", "register", "reinterpret_cast",
        "restrict", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
        "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "while", "xor", "xor_eq", "size_t",
        "ptrdiff_t", "wchar_t", "sfrb", "sfrw", "__code", "__monitor", "__interrupt", "__toplevel", "__packed",
        "__attribute__", "__asm__", "__inline__", "__label__", "int8_t", "int16_t", "int32_t", "int64_t", "uint8_t",
        "uint16_t", "uint32_t", "uint64_t", "int_least8_t", "int_least16_t", "int_least32_t", "int_least64_t",
        "uint_least8_t", "uint_least16_t", "uint_least32_t", "uint_least64_t", "int_fast8_t", "int_fast16_t",
        "int_fast32_t", "int_fast64_t", "uint_fast8_t", "uint_fast16_t", "uint_fast32_t", "uint_fast64_t",
        "intptr_t", "uintptr_t", "intmax_t", "uintmax_t", "bfloat16_t", "bfloat16x4_t", "bfloat16x4x2_t",
        "bfloat16x4x3_t", "bfloat16x4x4_t", "bfloat16x8_t", "bfloat16x8x2_t", "bfloat16x8x3_t", "bfloat16x8x4_t",
        "float16_t", "float16x4_t", "float16x4x2_t", "float16x4x3_t", "float16x4x4_t", "float16x8_t",
        "float16x8x2_t", "float16x8x3_t", "float16x8x4_t", "float32_t", "float32x2_t", "float32x2x2_t",
        "float32x2x3_t", "float32x2x4_t", "float32x4_t", "float32x4x2_t", "float32x4x3_t", "float32x4x4_t",
        "float64_t", "float64x1_t", "float64x1x2_t", "float64x1x3_t", "float64x1x4_t", "float64x2_t",
        "float64x2x2_t", "float64x2x3_t", "float64x2x4_t", "int16x4_t", "int16x4x2_t", "int16x4x3_t", "int16x4x4_t",
        "int16x8_t", "int16x8x2_t", "int16x8x3_t", "int16x8x4_t", "int32x2_t", "int32x2x2_t", "int32x2x3_t",
        "int32x2x4_t", "int32x4_t", "int32x4x2_t", "int32x4x3_t", "int32x4x4_t", "int64x1_t", "int64x1x2_t",
        "int64x1x3_t", "int64x1x4_t", "int64x2_t", "int64x2x2_t", "int64x2x3_t", "int64x2x4_t", "int8x16_t",
        "int8x16x2_t", "int8x16x3_t", "int8x16x4_t", "int8x8_t", "int8x8x2_t", "int8x8x3_t", "int8x8x4_t",
        "mve_pred16_t", "poly128_t", "poly16_t", "poly16x4_t", "poly16x4x2_t", "poly16x4x3_t", "poly16x4x4_t",
        "poly16x8_t", "poly16x8x2_t", "poly16x8x3_t", "poly16x8x4_t", "poly64_t", "poly64x1_t", "poly64x1x2_t",
        "poly64x1x3_t", "poly64x1x4_t", "poly64x2_t", "poly64x2x2_t", "poly64x2x3_t", "poly64x2x4_t", "poly8_t",
        "poly8x16_t", "poly8x16x2_t", "poly8x16x3_t", "poly8x16x4_t", "poly8x8_t", "poly8x8x2_t", "poly8x8x3_t",
        "poly8x8x4_t", "uint16x4_t", "uint16x4x2_t", "uint16x4x3_t", "uint16x4x4_t", "uint16x8_t", "uint16x8x2_t",
        "uint16x8x3_t", "uint16x8x4_t", "uint32x2_t", "uint32x2x2_t", "uint32x2x3_t", "uint32x2x4_t", "uint32x4_t",
        "uint32x4x2_t", "uint32x4x3_t", "uint32x4x4_t", "uint64x1_t", "uint64x1x2_t", "uint64x1x3_t",
        "uint64x1x4_t", "uint64x2_t", "uint64x2x2_t", "uint64x2x3_t", "uint64x2x4_t", "uint8x16_t", "uint8x16x2_t",
        "uint8x16x3_t", "uint8x16x4_t", "uint8x8_t", "uint8x8x2_t", "uint8x8x3_t", "uint8x8x4_t",
    };
}

} // namespace

QStringList cppKeywordList()
{
    // The static is initialised on the first call. Returning by value is cheap, since QStringList
    // shares its data until one of the copies is changed.
    static const QStringList words = makeKeywordList();
    return words;
}

CodeEditCParser::CodeEditCParser(bool colourFunctions) : CodeEditStandardParser(true, colourFunctions)
{
    keywords = cppKeywordList();
}

bool CodeEditCParser::rawStringStart(const ushort *text, int &length, QString &delimiter)
{
    // For u8R"ab(x)ab" the prefix takes 2 units, R" takes 2, the delimiter 2 and '(' 1, so
    // `length` is 7 and `delimiter` is "ab". The text that follows the '(' is the string's
    // content.
    const ushort *at = text;
    // "u8" has to be tried before the single letters: with only the 'u' skipped, the '8' would be
    // compared with 'R' and the string missed.
    if (at[0] == 'u' && at[1] == '8')
        at += 2;
    else if (at[0] == 'u' || at[0] == 'U' || at[0] == 'L')
        at += 1;
    // The letter is tested first, so at the end of the line the second unit is not read.
    if (at[0] != 'R' || at[1] != '"')
        return false;
    at += 2;
    delimiter.clear();
    for (;; ++at) {
        // The parenthesis is looked for before the limit is checked, so a delimiter of exactly 16
        // characters is accepted and a 17th is refused.
        if (*at == '(') {
            length = int(at - text) + 1;
            return true;
        }
        // On this return `length` is untouched but `delimiter` holds the characters collected so
        // far, so neither is of use to the caller unless the result is true.
        if (!*at || delimiter.size() == maximumDelimiter)
            return false;
        delimiter.append(QChar(char16_t(*at)));
    }
}

bool CodeEditCParser::rawStringEnd(const ushort *text, int &length, const QString &delimiter)
{
    // Each ')' in the string's content is only a candidate; the delimiter and the quote must
    // follow without a gap.
    if (text[0] != ')')
        return false;
    const ushort *at = text + 1;
    for (QChar c : delimiter) {
        // A carried delimiter may hold anything, even a zero: never past
        // the terminator.
        if (!*at || *at != c.unicode())
            return false;
        ++at;
    }
    if (*at != '"')
        return false;
    // The two extra units are the ')' and the '"': with the delimiter "ab" the ending is )ab" and
    // the length 4, with an empty one it is 2.
    length = int(delimiter.size()) + 2;
    return true;
}
