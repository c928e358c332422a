#include "project/builder.h"

#include "support/atomicfile.h"

#include <QDir>
#include <QFileInfo>

Builder::~Builder() = default;

void Builder::addError(const QString &) {}
void Builder::addWarning(const QString &) {}
void Builder::addNote(const QString &) {}
void Builder::addCompletedMessage(const QString &) {}
void Builder::addInfo(const QString &) {}
void Builder::terminateStep() {}
void Builder::deleteFile(const QString &, bool) {}
void Builder::reportPropertyChanged(const QString &) {}
void Builder::reportFileModified(const QString &) {}

bool Builder::writeFile(const QString &path, const QStringList &lines)
{
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory)) {
        addError(QStringLiteral("cannot mkdir ") + directory);
        terminateStep();
        return false;
    }
    AtomicFile file(path);
    if (!file.open()) {
        addError(QStringLiteral("cannot open ") + path);
        terminateStep();
        return false;
    }
    for (const QString &line : lines) {
        if (!file.write(QByteArray(line.toUtf8() + '\n')))
            break; // commit reports it
    }
    if (!file.commit()) {
        addError(QStringLiteral("cannot write ") + path);
        terminateStep();
        return false;
    }
    return true;
}

Idler::~Idler() = default;

BuildLogSink::~BuildLogSink() = default;
