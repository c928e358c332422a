#pragma once

#include <functional>

class QWidget;

// Runs a command that the event loop started: a cancellation ends it
// quietly, any other error of the IDE is shown in a message box over
// `parent` instead of ending the program.
void runGuardedCommand(QWidget *parent, const std::function<void()> &command);
