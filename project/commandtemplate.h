#pragma once

#include "settings/macros/macrotable.h"
#include "support/process.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// One command of a command template: its arguments, program first, and where
// its output goes.
struct TemplateCommand
{
    QStringList arguments;
    OutputRedirection redirection;
};

// What the words of a command template are expanded with: the local single
// values and lists (lists win over values of the same name), then the
// table's global and system macros.
struct CommandTemplateMacros
{
    const MacroTable *table = nullptr; // required
    MacroMap values;
    QMap<QString, QStringList> lists;
    // What a list stands for inside a longer word where that is not its
    // items joined with blanks (items quoted for a command line, say).
    MacroMap joinedTexts;
};

// Turns a command property's text into commands so that no macro value can
// change their shape. The raw text is split at the separator (" && " and the
// like; a separator's surrounding blanks may be shared by two of them, and
// empty parts are dropped), each part into words by the rules of
// splitCommandLine, and only then is each word expanded: a word stays one
// argument whatever its value holds. A word that is exactly one list macro
// "$(Name)" becomes one argument per item; inside a longer word the items are
// joined with blanks.
//
// Redirection words written in the template (">", ">>", "1>", "1>>", "2>",
// "2>>", "&>", "&>>", with the file name as the next word or attached, and
// "2>&1") are taken out of the arguments into the command's redirection, the
// file name expanded as one word. A word that only its expansion makes look
// like one stays an argument. A redirection word without a file name makes
// the answer false with the error text; commands are then empty.
bool splitCommandTemplate(const QString &text, const QString &separator, const CommandTemplateMacros &macros,
                          QList<TemplateCommand> &commands, QString &error);
