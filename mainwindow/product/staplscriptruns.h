#pragma once

#include "stapl/stapljtagport.h"
#include "support/cancellation.h"

#include <QString>

#include <memory>

class BuildLog;
class LumoraWindow;
class STAPLParser;

// STAPL scripts run from the IDE: the "STAPL Script" view of the Output
// window (made on the first run, with the player's diagnostic lines as its
// errors, and kept), the connected target's JTAG interface as the player's
// port, and one cancellation token per run that the stop request cancels.
class STAPLScriptRuns : public STAPLJTAGProvider
{
public:
    explicit STAPLScriptRuns(LumoraWindow &window);
    ~STAPLScriptRuns() override;

    // Whether the window's run-script operation runs the file here: its
    // path ends with ".jam", ".stapl" or ".stp" (case-sensitive).
    static bool isSTAPLScript(const QString &path);
    // The run road of stapl/staplrunner.h with the parser, after the log is
    // made (first run) and brought forward.
    void run(STAPLParser &parser, const QString &path, const QString &text);
    // A new parser over the IDE's log and this provider.
    std::unique_ptr<STAPLParser> newParser();
    // Stops the running script at its next statement; nothing without one.
    void cancel();
    bool isRunning() const { return m_running; }
    // The log view; null before the first run.
    BuildLog *log() const;

    Answer jtagPort() override;

private:
    class Log;
    class Port;
    void makeLog();

    LumoraWindow &m_window;
    std::unique_ptr<Log> m_log;
    std::unique_ptr<Port> m_port;
    Cancellation m_cancellation;
    bool m_running = false;
};
