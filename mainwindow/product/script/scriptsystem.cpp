#include "mainwindow/product/script/scriptsystem.h"

ScriptSystem::~ScriptSystem() = default;

QStringList ScriptSystem::runForResults(const QString &text, int processEvents, const QString &fileName,
                                        const QString &captionPrefix, const QString &scriptFileKind)
{
    Q_UNUSED(text);
    Q_UNUSED(processEvents);
    Q_UNUSED(fileName);
    Q_UNUSED(captionPrefix);
    Q_UNUSED(scriptFileKind);
    return {};
}
