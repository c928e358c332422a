#pragma once

#include <initializer_list>

// Files that must not outlive a process ended by a signal: the temporary
// files of writes in progress, which would otherwise stay beside their
// targets. Writers register a name while the file exists; a program that
// wants the clean-up installs the handlers once. The registry is a fixed set
// of atomic slots, so the handler may read it at any moment: it removes the
// registered files and ends the process by the same signal.

// A slot for the name, or -1 when all are taken (the file is then left as
// before). The name must stay valid until it is released.
int registerSignalCleanupFile(const char *name);
void releaseSignalCleanupFile(int slot);

// Installs the handler for each signal, but for one the process was started
// ignoring (a SIGHUP under nohup stays ignored).
void removeFilesOnSignals(std::initializer_list<int> signalNumbers);
