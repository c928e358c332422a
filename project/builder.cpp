/*
 * Supplies defaults for the hooks of Builder and Idler, so a derived class overrides just those it
 * needs, and holds the text file writer that builders share. Two small builders follow: one
 * deletes files, the other writes a command's arguments as JSON instead of running it.
 */
#include "project/builder.h"

#include "support/atomicfile.h"
#include "support/json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

Builder::~Builder() = default;

const Process *Builder::commandProcess() const
{
    return nullptr;
}

bool Builder::waitForCommand(ProjectElement *, const QString &, int &)
{
    // Reports success and leaves the int reference untouched, so a caller must have set it
    // beforehand.
    return true;
}

void Builder::warning(const QString &) {}
void Builder::note(const QString &) {}
void Builder::message(const QString &) {}
void Builder::outOfDateReason(const QString &) {}
void Builder::setJob(ProjectElement *, const QString &) {}

void Builder::afterSuccess(std::function<void()>) {}
void Builder::terminate() {}
void Builder::deleteFile(const QString &, bool) {}

DiagnosticParser *Builder::diagnosticParser()
{
    return nullptr;
}

bool Builder::writeTextFile(const QString &fileName, const QStringList &lines)
{
    // An existing directory counts as success. Each failure below takes the same course: error,
    // terminate, false. As terminate does nothing by default, callers have to heed the result.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath())) {
        error(QStringLiteral("cannot mkdir ") + fileName);
        terminate();
        return false;
    }
    AtomicFile file(fileName);
    if (!file.open()) {
        error(QStringLiteral("cannot open ") + fileName);
        terminate();
        return false;
    }
    for (const QString &line : lines) {
        // Every line gets a newline, the last one too; an empty list still commits a file without
        // content.
        if (!file.write(QByteArray(line.toUtf8() + '\n')))
            break; // commit reports it
    }
    if (!file.commit()) {
        error(QStringLiteral("cannot write ") + fileName);
        terminate();
        return false;
    }
    return true;
}

Idler::~Idler() = default;

void Idler::idle() {}
void Idler::setTotalSteps(int) {}
void Idler::beginProject(ProjectElement *, const QString &, const QString &, int) {}
void Idler::stepDone(ProjectElement *, const QString &) {}
void Idler::endProject(ProjectElement *, const QString &) {}

void Idler::stopProject(ProjectElement *element, const QString &configuration)
{
    // An Idler that overrides only endProject thus hears of stopped projects as well.
    endProject(element, configuration);
}

void Idler::stopOpenProjects() {}

bool Idler::multipleProjects()
{
    return false;
}

void CleanBuilder::deleteFile(const QString &fileName, bool)
{
    // The result is ignored, so a file that does not exist passes silently.
    QFile::remove(fileName);
}

void ExportBuilder2::runCommand(const QString &, const QStringList &arguments, const QString &,
                                const OutputRedirection &)
{
    // Only the first command's arguments are written; further commands are passed over while the
    // flag is set.
    if (m_argumentsWritten)
        return;
    QString text = QStringLiteral("\"arguments\":[");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QLatin1Char('"');
        JSON::appendEscapedString(text, arguments.at(i));
        text += QLatin1Char('"');
    }
    // The arguments a and b give "arguments":["a","b"], with the comma at the end, so another
    // member has to follow in the stream.
    text += QStringLiteral("],");
    *m_stream << text;
    m_argumentsWritten = true;
}
