#pragma once

#include <QObject>

// What the text logs, consoles and terminals ask of the editor and the main
// window beyond GuiHost. The main window installs its host with
// setConsoleHost(); until then a stand-in answers "nothing" to every hook.
// Hooks are virtual with such defaults, so a host implements only what it
// has.
class ConsoleHost : public QObject
{
    Q_OBJECT

public:
    explicit ConsoleHost(QObject *parent = nullptr);
    // A host that is still installed when it dies uninstalls itself.
    ~ConsoleHost() override;
};

// The installed host, or the stand-in; never null.
ConsoleHost *consoleHost();
// Installs a host (not owned); null puts the stand-in back.
void setConsoleHost(ConsoleHost *host);
