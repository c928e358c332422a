#pragma once

// Which object carries out each command of the command table, as one
// static table of rows, and the code that connects them. A row names the
// command, the signal it is connected through, the receiver and the slot
// (or, for the build commands, the build code the build mapper hands on).
// A row is connected when its command exists, the command has the signal,
// and the receiver exists and has the slot; any other row is skipped
// without a word (tool windows of later libraries, slots still to come).

#include <QByteArray>
#include <QList>
#include <QPointer>

#include <span>

class QObject;
class QSignalMapper;
class StudioWindow;

// Whether the two crash-test commands are connected; set before the
// window builds its GUI. Without it they are disabled and hidden.
extern bool crashTestEnabled;

namespace CommandConnections {

enum class Signal : quint8 {
    Activated, // activated()
    Toggled,   // toggled(bool)
    Deferred,  // deferredActivated(): after the event that chose the command
};

enum class Receiver : quint8 {
    Window,              // the window, or the first of its children with the slot
    Proxy,               // a ProxyAction: target widget, focus chain, active editor
    Bookmarks,           // the tool windows and objects of later libraries,
    Breakpoints,         // found among the later objects (receiverName)
    ProjectWindow,
    SourceControlObject,
    HelpContents,
    ClipboardRing,
    ScriptSystem,
    BuildMapper,         // the build mapper, with `code`
};

struct Row
{
    const char *command;
    Signal signal;
    Receiver receiver;
    const char *slot; // normalised signature; null for the build mapper
    int code = -1;
    bool crashTest = false;
};

std::span<const Row> rows();
const char *signalSignature(Signal signal);
// The later-object name of a tool-window receiver; null for the others.
const char *receiverName(Receiver receiver);

// One connection made: the command, the object that received it (the
// proxy for a proxy row, the mapper for a mapped one) and the slot.
struct Made
{
    QByteArray command;
    QPointer<QObject> sender;
    QPointer<QObject> receiver;
    QByteArray slot;
};

// Connects every row that can be connected, then the source-control
// commands of the table (codes 0 to 56) to `sourceControl` with their
// code; the two mappers' outputs are connected by the caller. Proxies are
// children of the window.
QList<Made> connectAll(StudioWindow *window, QSignalMapper *builds, QSignalMapper *sourceControl);
// Connects the row of that command whose receiver is the window (or the
// object of it that offers the row's slot) now, for a collaborator made
// before the table is connected; connectAll then finds the connection made
// and leaves it single. False when the table has no such row or command.
bool connectWindowRow(StudioWindow *window, const char *command);

} // namespace CommandConnections
