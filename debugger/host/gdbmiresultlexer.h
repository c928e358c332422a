#pragma once

#include "debugger/expressions/lexer.h"

#include <array>

// An identifier of GDB/MI results: a letter or '_', then letters, digits,
// '_' and '-' ("thread-group-started", "has_more").
class GDBMIResultIdentifierLexerToken : public LexerToken
{
public:
    GDBMIResultIdentifierLexerToken(int tokenType, int level) : LexerToken(tokenType, level) {}
    QString match(const QString &text, int position) const override;

private:
    // The names met last: gdb repeats a few names ("name", "value",
    // "frame") all the time, and a name found here is handed out shared
    // instead of being copied again.
    static constexpr std::size_t rememberedNames = 32;
    mutable std::array<QString, rememberedNames> m_names;
    mutable std::size_t m_next = 0;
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
