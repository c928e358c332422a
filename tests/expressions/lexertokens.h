#pragma once

#include "debugger/expressions/lexer.h"
#include "debugger/expressions/parserexception.h"

#include <QStringList>

// "NAME text" for each token of `text` up to the end, or the error's message.
inline QStringList tokensOf(Lexer &lexer, const QString &text)
{
    QStringList tokens;
    try {
        lexer.setText(text);
        for (int guard = 0; lexer.tokenType != TOKEN_EOL && guard < 1000; ++guard) {
            tokens.append(lexer.tokenName().mid(6) + QLatin1Char(' ') + lexer.tokenText);
            lexer.next();
        }
    } catch (const ParserException &error) {
        tokens.append(error.message());
    }
    return tokens;
}

// The same read the plain way, without macros: every recogniser asked in
// its order at every position, the first match taken. The lexer's table by
// first character must never change the answer.
inline QStringList tokensAskingEveryRecogniser(const Lexer &lexer, const QString &text)
{
    QStringList tokens;
    int position = 0;
    while (position < text.size()) {
        const LexerToken *winner = nullptr;
        QString found;
        for (const std::unique_ptr<LexerToken> &recogniser : lexer.recognisers) {
            found = recogniser->match(text, position);
            if (!found.isNull()) {
                winner = recogniser.get();
                break;
            }
        }
        if (!winner) {
            tokens.append(QStringLiteral("unrecognised token: ") + text.mid(position));
            break;
        }
        if (winner->tokenType != TOKEN_SPACE)
            tokens.append(Lexer::tokenName(winner->tokenType).mid(6) + QLatin1Char(' ') + found);
        position += int(found.size());
    }
    return tokens;
}

// Texts that begin with each ASCII character and a few others, followed by
// `suffix`: the first characters the lexer's table is kept for.
inline QStringList textsStartingWithEveryCharacter(const QString &suffix)
{
    QStringList texts;
    for (char16_t c = 0; c < 128; ++c)
        texts.append(QChar(c) + suffix);
    for (char16_t c : {u'\u00e9', u'\u00a0', u'\u0663', u'\u2002'})
        texts.append(QChar(c) + suffix);
    return texts;
}
