#pragma once

#include "debugger/expressions/lexer.h"

#include <array>

// An identifier of GDB/MI results: a letter or '_', then letters, digits,
// '_' and '-' ("thread-group-started", "has_more").
class GDBMIResultIdentifierLexerToken : public LexerToken
{
public:
    GDBMIResultIdentifierLexerToken(int tokenType, int level) : LexerToken(tokenType, level) {}
    int matchLength(const QString &text, int position) const override;
    bool canStartWith(char16_t c) const override;
    QString matchedText(const QString &text, int position, int length) const override;

private:
    // Names met before, by a hash of their length and end characters: gdb
    // repeats a few names ("name", "value", "frame") all the time, and a
    // name found here is handed out shared instead of being copied again.
    static constexpr std::size_t rememberedNames = 64;
    mutable std::array<QString, rememberedNames> m_names;
};

// The tokens of GDB/MI results: blanks (skipped), C strings, digit runs,
// identifiers, brackets, braces, '=' and ','. A tab, a line end or any
// other character fails with "unrecognised token: " and the rest of the
// text. Identifiers are never replaced.
class GDBMIResultLexer : public Lexer
{
public:
    GDBMIResultLexer();
    QString expandMacro(const QString &identifier) override;
};
