#include "project/commandtemplate.h"

#include "project/solutionfile.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The parts of the text between separators. A separator with blanks around
// it matches its core with a blank (or the text's end) on each such side, so
// that "a && && b" holds two separators.
QStringList splitAtSeparator(const QString &text, const QString &separator)
{
    const QString core = separator.trimmed();
    if (core.isEmpty())
        return {text};
    const bool blankBefore = separator.size() > 0 && isBlank(separator.front());
    const bool blankAfter = separator.size() > 0 && isBlank(separator.back());
    QStringList parts;
    qsizetype start = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(core, from);
        if (at < 0)
            break;
        const qsizetype end = at + core.size();
        const bool before = !blankBefore || at == 0 || isBlank(text.at(at - 1));
        const bool after = !blankAfter || end == text.size() || isBlank(text.at(end));
        if (before && after) {
            parts.append(text.mid(start, at - start));
            start = end;
            from = end;
        } else {
            from = at + 1;
        }
    }
    parts.append(text.mid(start));
    return parts;
}

class WordExpander
{
public:
    explicit WordExpander(const CommandTemplateMacros &macros) : m_macros(macros), m_local(macros.values)
    {
        for (auto it = macros.lists.cbegin(); it != macros.lists.cend(); ++it)
            m_local.insert(it.key(), macros.joinedTexts.value(it.key(), it.value().join(QLatin1Char(' '))));
    }

    // The word as one text, list items joined with blanks.
    QString joined(const QString &word) const
    {
        if (!word.contains(QLatin1Char('$')))
            return word;
        return m_macros.table->expand(m_local, word, true, true);
    }

    // The word as arguments: a lone list macro gives one per item.
    QStringList arguments(const QString &word) const
    {
        if (word.startsWith(QLatin1String("$(")) && word.endsWith(QLatin1Char(')'))) {
            const QString name = word.mid(2, word.size() - 3);
            const auto list = m_macros.lists.constFind(name);
            if (list != m_macros.lists.cend()) {
                QStringList items;
                for (const QString &item : *list)
                    items.append(joined(item));
                return items;
            }
        }
        return {joined(word)};
    }

private:
    const CommandTemplateMacros &m_macros;
    MacroMap m_local;
};

// One part's words into a command; false with the error for a redirection
// that names no file.
bool buildCommand(const QStringList &words, const WordExpander &expander, TemplateCommand &command, QString &error)
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        RedirectionWord redirection;
        if (!parseRedirectionWord(word, redirection)) {
            command.arguments.append(expander.arguments(word));
            continue;
        }
        if (redirection.errorToOutput) {
            command.redirection.add(redirection, QString());
            continue;
        }
        QString fileName = redirection.fileName;
        if (fileName.isEmpty()) {
            if (i + 1 >= words.size()) {
                error = QStringLiteral("redirection '%1' names no file").arg(word);
                return false;
            }
            fileName = words.at(++i);
        }
        command.redirection.add(redirection, expander.joined(fileName));
    }
    return true;
}

} // namespace

bool splitCommandTemplate(const QString &text, const QString &separator, const CommandTemplateMacros &macros,
                          QList<TemplateCommand> &commands, QString &error)
{
    commands.clear();
    error.clear();
    const WordExpander expander(macros);
    for (const QString &part : splitAtSeparator(text, separator)) {
        const QStringList words = splitCommandLine(part);
        if (words.isEmpty())
            continue;
        TemplateCommand command;
        if (!buildCommand(words, expander, command, error)) {
            commands.clear();
            return false;
        }
        if (!command.arguments.isEmpty() || !command.redirection.isEmpty())
            commands.append(command);
    }
    return true;
}
