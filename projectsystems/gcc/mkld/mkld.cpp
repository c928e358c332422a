// mkld: writes a GNU ld linker script from a project's memory segments.
#include "projectsystems/gcc/mkld/linkerscriptgenerator.h"
#include "support/atomicfile.h"
#include "support/hexception.h"
#include "support/standarddescriptors.h"

#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    if (!openStandardDescriptors())
        return 1;
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // The script is made again from the project on every build that needs it:
    // it is replaced atomically without waiting for the disk.
    AtomicFile::setSyncToDiskByDefault(false);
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
