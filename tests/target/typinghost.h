#pragma once

// A recording host whose terminal hands out typed characters one by one from
// a queue, then -1; the terminal texts it is given are recorded in order.

#include "recordinghost.h"

#include <QByteArray>

class TypingHost : public RecordingHost
{
public:
    using RecordingHost::RecordingHost;

    QByteArray typed;
    QStringList terminalTexts;

    int readTerminalCharacter() override
    {
        if (typed.isEmpty())
            return -1;
        const int character = static_cast<unsigned char>(typed.front());
        typed.remove(0, 1);
        return character;
    }
    void writeTerminal(const QString &text) override { terminalTexts << text; }
};
