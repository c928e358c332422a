/*
 * Gives the optional requests of PackageUi answers that do nothing, and implements the terminal
 * and the scripted form. A copy runs as start, then steps with a cancel test, then end; both forms
 * keep state from the start call for the steps that follow. The scripted form notes most requests
 * in two lists, one for the copy questions and failures, one for the rest.
 */
#include "packages/model/packageui.h"

PackageDownloader::~PackageDownloader() = default;

PackageUi::~PackageUi() = default;

// No button has the value 0, so a caller can tell this from a real answer.
int PackageUi::message(const Message &)
{
    return 0;
}

QString PackageUi::chooseDirectory(const QString &, const QString &)
{
    return {};
}

QStringList PackageUi::chooseFiles(const QString &, const QString &, const QString &, const QString &)
{
    return {};
}

void PackageUi::showNote(const QString &)
{
}

void PackageUi::reopenSolution(const QString &)
{
}

void PackageUi::viewPackages()
{
}

QVariant PackageUi::setting(const QString &)
{
    return {};
}

void PackageUi::setSetting(const QString &, const QVariant &)
{
}

// The streams are borrowed: they are not closed here and must stay open as long as this object is
// used.
ConsolePackageUi::ConsolePackageUi(FILE *input, FILE *output) : m_input(input), m_output(output)
{
}

bool ConsolePackageUi::askCopyPackageDirectory()
{
    std::fputs("Creating new package directory\n"
               "Do you want to copy the existing package directory to the new location? [y/N] ",
               m_output);
    // The prompt ends without a newline, so a buffered output could hold it back while the read
    // below waits.
    std::fflush(m_output);
    const int answer = std::fgetc(m_input);
    return answer == 'y' || answer == 'Y';
}

void ConsolePackageUi::showPackageFailure(const QString &message)
{
    // The message is passed as an argument, not as the format, so percent signs in it print as
    // they are.
    std::fprintf(m_output, "Package installation failure\n%s\n", message.toLocal8Bit().constData());
}

void ConsolePackageUi::startCopyProgress(int maximum)
{
    m_maximum = maximum;
    std::fputs("Copying Files\n", m_output);
}

void ConsolePackageUi::setCopyProgress(int value)
{
    // The carriage return overwrites the previous count on the same line, such as 3/10 by 4/10;
    // endCopyProgress moves on to a new line.
    std::fprintf(m_output, "\r%d/%d", value, m_maximum);
    std::fflush(m_output);
}

void ConsolePackageUi::endCopyProgress()
{
    std::fputs("\n", m_output);
}

bool ScriptedPackageUi::askCopyPackageDirectory()
{
    asked.append(QStringLiteral("copy"));
    return copyAnswer;
}

void ScriptedPackageUi::showPackageFailure(const QString &message)
{
    asked.append(QStringLiteral("failure: ") + message);
}

void ScriptedPackageUi::startCopyProgress(int maximum)
{
    // Steps count for each copy, so cancelAfter applies afresh to the next one.
    m_steps = 0;
    asked.append(QStringLiteral("progress %1").arg(maximum));
}

void ScriptedPackageUi::setCopyProgress(int value)
{
    ++m_steps;
    if (onCopyStep)
        onCopyStep(value);
}

bool ScriptedPackageUi::copyCancelled()
{
    // With cancelAfter 2 the copy goes on after one step and is cancelled from the second; with 0
    // it is cancelled before any step.
    return cancelAfter >= 0 && m_steps >= cancelAfter;
}

void ScriptedPackageUi::endCopyProgress()
{
    asked.append(QStringLiteral("progress end"));
}

int ScriptedPackageUi::message(const Message &box)
{
    shown.append(box.heading + QStringLiteral(": ") + box.text);
    // Answers are used up from the front, so their order must follow the order of the boxes. An
    // answer of 0 plays a box closed without a button.
    return messageAnswers.isEmpty() ? box.defaultButton : messageAnswers.takeFirst();
}

QString ScriptedPackageUi::chooseDirectory(const QString &caption, const QString &)
{
    shown.append(QStringLiteral("directory: ") + caption);
    return directoryAnswer;
}

QStringList ScriptedPackageUi::chooseFiles(const QString &caption, const QString &filter, const QString &,
                                           const QString &acceptText)
{
    shown.append(QStringLiteral("files: ") + caption + QLatin1Char('|') + filter + QLatin1Char('|') + acceptText);
    return filesAnswer;
}

void ScriptedPackageUi::showNote(const QString &text)
{
    shown.append(QStringLiteral("note: ") + text);
}

void ScriptedPackageUi::reopenSolution(const QString &caption)
{
    shown.append(QStringLiteral("reopen: ") + caption);
}

void ScriptedPackageUi::viewPackages()
{
    shown.append(QStringLiteral("view packages"));
}

QVariant ScriptedPackageUi::setting(const QString &key)
{
    // A key never set gives an invalid QVariant, as the base class does for every key.
    return settings.value(key);
}

void ScriptedPackageUi::setSetting(const QString &key, const QVariant &value)
{
    settings.insert(key, value);
}
