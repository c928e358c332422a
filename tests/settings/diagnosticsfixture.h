#pragma once

// Helpers of the settings tests that read diagnostics: the lines written to
// the diagnostic log while some code runs, and an own-tree preprocessing
// document that keeps its warnings.

#include "settings/macros/xmlpp2.h"
#include "support/diagnosticlog.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

inline QStringList loggedLines(const std::function<void()> &run)
{
    QTemporaryDir directory;
    const QByteArray logPath = directory.filePath(QStringLiteral("log.txt")).toLocal8Bit();
    resetLog();
    setLogFile(logPath.constData());
    run();
    logFlush();
    resetLog();
    QFile file(QString::fromLocal8Bit(logPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

class RecordingDocument : public XMLPP2
{
public:
    using XMLPP2::XMLPP2;
    void warning(const QString &text) override { warnings.append(text); }
    QStringList warnings;
};
