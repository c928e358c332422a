#pragma once

#include "debugger/expressions/lexer.h"
#include "support/textblocks.h"

#include <QString>
#include <QStringView>

#include <array>

// The tokens of GDB/MI results read in one pass over the text, for the
// result parser: the same tokens, texts and errors as GDBMIResultLexer
// (blanks skipped; C strings with escape pairs; runs of decimal digits;
// identifiers; brackets, braces, '=' and ','; anything else fails with
// "unrecognised token: " and the rest of the text), without a recogniser
// table, virtual calls or a copied text per token. A string token is a view
// of the text with both quotes; an identifier is handed out shared. The
// text is read once: unpaired surrogates, which the lexer replaces before
// reading, can only stand inside strings (no other token takes one), so
// only the strings that hold a surrogate are made valid, and the text of
// an error.
class GDBMIResultScanner
{
public:
    // Starts reading `text` from `from` (clamped to it) and reads its first
    // token. The text must outlive the reading.
    void setText(const QString &text, qsizetype from);
    // Reads the next token that is not white space; TOKEN_EOL at the end.
    // Inline for the common case, a printable ASCII character next: the
    // parser asks once per token.
    void next()
    {
        if (m_end < m_text->size()) {
            const char16_t c = m_text->constData()[m_end].unicode();
            if (c > u' ' && c < 128) {
                m_start = m_end;
                if (const int type = punctuation(c); type >= 0) {
                    ++m_end;
                    m_type = type;
                } else {
                    m_type = scan();
                }
                return;
            }
        }
        skipAndScan();
    }

    int tokenType() const { return m_type; }
    // The token's characters in the text.
    QStringView tokenView() const { return QStringView(m_text->constData() + m_start, m_end - m_start); }
    // The identifier just read, a text shared with earlier equal names.
    QString identifier();
    // Whether the string token just read holds a surrogate code unit.
    bool tokenHasSurrogates() const { return m_type == TOKEN_STRING && m_surrogates; }
    // The token as the lexer spells it: the view, with any unpaired
    // surrogate of a string replaced.
    QString tokenText() const
    {
        return tokenHasSurrogates() ? validUtf16Text(tokenView().toString()) : tokenView().toString();
    }
    // Where the parse makes its string values: shared blocks instead of a
    // heap block per value.
    TextBlocks &texts() { return m_texts; }

private:
    static int punctuation(char16_t c)
    {
        switch (c) {
        case u'[': return TOKEN_LBRACK;
        case u']': return TOKEN_RBRACK;
        case u'{': return TOKEN_LCURLY;
        case u'}': return TOKEN_RCURLY;
        case u'=': return TOKEN_ASSIGN;
        case u',': return TOKEN_COMMA;
        default: return -1;
        }
    }
    // next() at the end, at blanks or at any other character.
    void skipAndScan();
    // The type of the token starting at m_end, its end in m_end; throws at
    // a character that starts none.
    int scan();
    qsizetype stringEnd(qsizetype from);

    const QString *m_text = nullptr;
    bool m_surrogates = false;
    TextBlocks m_texts;
    qsizetype m_start = 0;
    qsizetype m_end = 0;
    int m_type = TOKEN_EOL;
    // Names met before, by a hash of their length and end characters: gdb
    // repeats a few names ("name", "value", "frame") all the time.
    static constexpr std::size_t rememberedNames = 64;
    std::array<QString, rememberedNames> m_names;
};
