#pragma once

class TargetIOServer;
class TargetInterface;
class TargetInterfaceHelperFunctions;

// What the product's target debuggers reach through the main window: the
// connected target interface, the project helper of that connection and the
// target I/O server that serves the target program's console and file
// requests. The window owns the server; the interface belongs to whoever
// made it (the Targets window), never to the window.
class LumoraDebuggerHelperFunctions
{
public:
    virtual ~LumoraDebuggerHelperFunctions() = default;

    // The connected interface; null while none is connected.
    TargetInterface *targetInterface() const { return m_targetInterface; }
    TargetInterfaceHelperFunctions *targetHelper() const { return m_targetHelper; }
    void setTargetHelper(TargetInterfaceHelperFunctions *helper) { m_targetHelper = helper; }
    TargetIOServer *targetIOServer() const { return m_targetIOServer; }

protected:
    void setTargetInterface(TargetInterface *target) { m_targetInterface = target; }
    void setTargetIOServer(TargetIOServer *server) { m_targetIOServer = server; }

private:
    TargetInterface *m_targetInterface = nullptr;
    TargetInterfaceHelperFunctions *m_targetHelper = nullptr;
    TargetIOServer *m_targetIOServer = nullptr;
};
