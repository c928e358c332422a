#pragma once

// Helpers of the solution file tests: files written into a temporary
// directory, a progress recorder, and the solution file head.

#include "project/projectsystem.h"
#include "project/solutionfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

inline const char solutionHead[] = "<?xml  version=\"1.0\" encoding=\"UTF-8\" ?>\n<!DOCTYPE Lumora_Project_File>\n";

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// A solution file: the head and the given body.
inline bool writeSolution(const QString &path, const QByteArray &body)
{
    return writeBytes(path, QByteArray(solutionHead) + body);
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// xmllint's verdict on a file: its exit status, -2 when it cannot be run.
inline int xmllintStatus(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    if (!process.waitForFinished(30000))
        return -2;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
}

// Records every call as a line of text.
class RecordingProgress : public ProjectLoadProgressInterface
{
public:
    QStringList calls;
    QStringList lines;
    int openTasks = 0;

    void begin(const QString &text, int kind) override
    {
        ++openTasks;
        calls.append(QStringLiteral("open %1 %2").arg(kind).arg(text));
    }
    void end() override
    {
        --openTasks;
        calls.append(QStringLiteral("close"));
    }
    void message(const QString &line) override
    {
        lines.append(line);
        calls.append(QStringLiteral("message ") + line);
    }
    int depth() const override { return openTasks; }
    void setProgress(int, int) override {}
    void processEvents() override { ++eventPasses; }
    QStringList messages() const override { return lines; }
    void warning(const QString &line) override { warnings.append(line); }

    int eventPasses = 0;
    QStringList warnings;
};

class AnsweringHandler : public ProjectFileNotFoundErrorHandler
{
public:
    explicit AnsweringHandler(bool answer) : answer(answer) {}
    bool fileNotFound(const QString &fileName) override
    {
        asked.append(fileName);
        return answer;
    }
    bool answer;
    QStringList asked;
};

// The SolutionLoadError that reading the solution file `path` throws: its
// message and the file it names; both empty when the file reads.
struct LoadFailure
{
    QString message;
    QString fileName;
};

inline LoadFailure readSolutionFailure(ProjectSystem &system, const QString &path,
                                       ProjectLoadProgressInterface *progress = nullptr)
{
    try {
        system.readSolutionFile(QString(), path, nullptr, progress, QString());
    } catch (const SolutionLoadError &error) {
        return {error.message, error.fileName};
    }
    return {};
}
