// mkld: writes a GNU ld linker script from a project's memory segments.
#include "projectsystems/gcc/mkld/linkerscriptgenerator.h"
#include "support/hexception.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString message;
    int status = 1;
    try {
        status = runMkld(arguments, message);
    } catch (const HException &exception) {
        message = QStringLiteral("mkld: ") + exception.text() + QLatin1Char('\n');
    }
    if (!message.isEmpty())
        std::fputs(message.toLocal8Bit().constData(), stderr);
    return status;
}
