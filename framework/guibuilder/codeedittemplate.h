#pragma once

#include <QString>

// A code template: what the typed text is matched against (`keyword`), what
// menus and the completion list show (`title`) and the text inserted
// (`body`, real line feeds; its first "|" marks where the caret goes). The
// GUI definition's templates and the editor's template suggestions share it.
struct CodeEditTemplate
{
    QString keyword;
    QString title;
    QString body;

    friend bool operator==(const CodeEditTemplate &, const CodeEditTemplate &) = default;
};
