#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The IDE's script system as its callers see it: a script file run, the
// close-solution check and the debugger poll ask it, the stop command and
// the debugger's stop reach its one slot.
class ScriptSystem : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~ScriptSystem() override;

    // True when the run completed without an uncaught script error.
    virtual bool run(const QString &text, int processEvents, const QString &fileName, const QString &captionPrefix,
                     const QString &scriptFileKind) = 0;
    // The completion value of the run as texts; empty by default.
    virtual QStringList runForResults(const QString &text, int processEvents, const QString &fileName,
                                      const QString &captionPrefix, const QString &scriptFileKind);
    virtual bool isRunning() const = 0;
    virtual bool stopRequested() const = 0;

public Q_SLOTS:
    virtual void requestStop() = 0;
};
