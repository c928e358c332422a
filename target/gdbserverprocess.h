#pragma once

#include <QProcess>
#include <QStringList>

class TargetInterfaceHelperFunctions;

// A GDB server program started for a target connection. Everything it
// prints on either channel goes to the target's message output while it
// runs; destroying the object ends the program.
class GdbServerProcess : public QProcess
{
    Q_OBJECT

public:
    // The message kind of the server's output.
    static constexpr int OutputKind = 0x8000000;
    static constexpr int StartMilliseconds = 30000;

    // The output is not owned.
    explicit GdbServerProcess(TargetInterfaceHelperFunctions *output);
    ~GdbServerProcess() override;

    // Runs words[0] with the other words as arguments; whether it started
    // within StartMilliseconds.
    bool start(const QStringList &words);

private Q_SLOTS:
    void onStandardError();
    void onStandardOutput();

private:
    void forward(const QByteArray &bytes);

    TargetInterfaceHelperFunctions *m_output;
};
