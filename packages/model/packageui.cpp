#include "packages/model/packageui.h"

PackageDownloader::~PackageDownloader() = default;

PackageUi::~PackageUi() = default;

ConsolePackageUi::ConsolePackageUi(FILE *input, FILE *output) : m_input(input), m_output(output)
{
}

bool ConsolePackageUi::askCopyPackageDirectory()
{
    std::fputs("Creating new package directory\n"
               "Do you want to copy the existing package directory to the new location? [y/N] ",
               m_output);
    std::fflush(m_output);
    const int answer = std::fgetc(m_input);
    return answer == 'y' || answer == 'Y';
}

void ConsolePackageUi::showPackageFailure(const QString &message)
{
    std::fprintf(m_output, "Package installation failure\n%s\n", message.toLocal8Bit().constData());
}

void ConsolePackageUi::startCopyProgress(int maximum)
{
    m_maximum = maximum;
    std::fputs("Copying Files\n", m_output);
}

void ConsolePackageUi::setCopyProgress(int value)
{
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
    return cancelAfter >= 0 && m_steps >= cancelAfter;
}

void ScriptedPackageUi::endCopyProgress()
{
    asked.append(QStringLiteral("progress end"));
}
