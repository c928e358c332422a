#include "debugger/host/gdbpipeprogram.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// The first word when it plainly names a program: none of the shell's
// special characters, and no builtin that runs another word.
QString programWord(const QString &pipeCommand)
{
    QString command = pipeCommand.trimmed();
    if (command.startsWith(u'|'))
        command = command.mid(1).trimmed();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString word = command.section(blanks, 0, 0);
    static const QString special = QStringLiteral("$`\\\"'(){};&|<>*?[]~=#!");
    if (word.isEmpty() || std::any_of(word.begin(), word.end(), [](QChar c) { return special.contains(c); }))
        return QString();
    static const QStringList builtins{"exec", "env", "command", "builtin", "nohup", "time", "nice", "sudo",
                                      "setsid", "stdbuf", "timeout", ".", "source", "eval", "if", "while", "for",
                                      "case", "until", "function", "select", "coproc"};
    return builtins.contains(word) ? QString() : word;
}

bool isProgram(const QFileInfo &file)
{
    return file.isFile() && file.isExecutable();
}

} // namespace

QString gdbPipeProgramFailure(const QString &pipeCommand, const QString &path)
{
    const QString word = programWord(pipeCommand);
    if (word.isEmpty())
        return QString();
    if (word.contains(u'/'))
        return QFileInfo::exists(word) ? QString() : word + QStringLiteral(": No such file or directory");
    // An empty entry of PATH is the working folder, as the shell reads it.
    for (const QString &folder : path.split(u':')) {
        if (isProgram(QFileInfo(folder.isEmpty() ? word : folder + u'/' + word)))
            return QString();
    }
    return word + QStringLiteral(": command not found");
}
