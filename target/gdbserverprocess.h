#pragma once

#include <QProcess>
#include <QStringList>

class TargetInterfaceHelperFunctions;

// A GDB server program started for a target connection. Everything it
// prints on either channel goes to the target's message output while it
// runs; destroying the object ends the program and passes on what it said
// last. It adds no data to QProcess: the output is held by the connection
// that forwards to it.
class GdbServerProcess : public QProcess
{
    Q_OBJECT

public:
    // The message kind of the server's output.
    static constexpr int OutputKind = 0x8000000;
    static constexpr int StartMilliseconds = 30000;

    // The output is not owned; it must outlive this object.
    explicit GdbServerProcess(TargetInterfaceHelperFunctions *output);
    ~GdbServerProcess() override;

    // Runs words[0] with the other words as arguments; whether it started
    // within StartMilliseconds.
    bool start(const QStringList &words);

Q_SIGNALS:
    // Bytes the server printed on either channel.
    void outputReceived(const QByteArray &bytes);
};
