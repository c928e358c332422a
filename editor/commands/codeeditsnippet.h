#pragma once

// The snippet syntax of language-server completion items, read into the
// text it inserts and the places it marks. Tab stops ("$1", "${1}") are
// empty places, placeholders ("${1:text}", nested ones inside) the place of
// their whole text, choices ("${1|a,b|}") their first choice, variables
// ("$name", "${name:default}") their default or nothing, "\$", "\}" and
// "\\" the escaped character. Number 0 is the final caret place. Anything
// malformed (an unclosed "${", a "$" before neither a digit, a letter nor
// "{") is kept as it is written.

#include <QList>
#include <QString>

struct CodeEditSnippetPlace
{
    int number = 0;
    // Offsets into the plain text, `end` exclusive.
    int begin = 0;
    int end = 0;
    // An outermost place (not inside another placeholder).
    bool outermost = true;
};

struct CodeEditSnippetText
{
    QString text;
    // In the order of their starts in the text.
    QList<CodeEditSnippetPlace> places;
};

// Nesting deeper than this is kept literally.
constexpr int CodeEditSnippetMaximumDepth = 32;

CodeEditSnippetText parseCodeEditSnippet(const QString &snippet);
