#pragma once

#include "support/filedescriptor.h"

#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QStringList>

// The folders a target program may reach ("rooms"), each held open by its
// directory descriptor, and the resolution of target paths inside them.
// A path is first placed by its text: a relative path is taken from the
// first room, "." and ".." are folded, and the result must lie below one of
// the rooms (as canonical path or as given). The names below the room are
// then opened one at a time from the room's descriptor, never by a path the
// kernel would resolve on its own: a link is read and followed only while
// it stays below a room (an absolute target is placed like an absolute
// path, ".." never climbs out of the room), so a link made or swapped at
// any moment cannot lead outside. Where the kernel has openat2, one call
// with RESOLVE_BENEATH does the common case; what it refuses (absolute
// links, escapes) is decided by the walk above.
class ConfinedTree
{
public:
    // A path placed in a room: the room's index and the names below it.
    struct Place
    {
        int room = -1;
        QList<QByteArray> names;
        bool isInside() const { return room >= 0 && !names.isEmpty(); }
    };
    enum class Outcome { Done, Refused, Failed };

    explicit ConfinedTree(const QStringList &folders);

    bool isEmpty() const { return m_rooms.empty(); }
    // The first room's canonical path; empty without rooms.
    QByteArray firstFolder() const;

    // Where a target path lies; not inside when it lies in no room or is a
    // room itself.
    Place place(const QByteArray &path) const;
    // The canonical host path of a place inside a room.
    QByteArray hostPath(const Place &place) const;

    // Opens the file of the place with open(2) flags, following links that
    // stay inside. Failed leaves errno set.
    Outcome open(const Place &place, int flags, FileDescriptor &file);
    // The directory that holds the place's last name, links followed inside
    // on the way; the last name itself is never followed, so removing or
    // renaming it acts on a link and not on what it points to.
    Outcome parent(const Place &place, FileDescriptor &directory, QByteArray &name);

    // Test seams: whether openat2 is tried (true by default; the walk alone
    // otherwise), and a function called with each name just before it is
    // opened (with the whole path before an openat2 call), through which a
    // test changes the tree between one step and the next.
    void setKernelResolution(bool on) { m_kernelResolution = on; }
    void setStepHook(std::function<void(const QByteArray &name)> hook) { m_stepHook = std::move(hook); }

private:
    struct Room
    {
        QList<QByteArray> canonical;
        QList<QByteArray> given;
        FileDescriptor directory;
    };

    Place placeAbsolute(const QList<QByteArray> &names) const;
    std::optional<Outcome> kernelOpen(const Place &place, int flags, FileDescriptor &file);
    Outcome walk(Place place, bool followLast, int flags, FileDescriptor &result, QByteArray *lastName);
    void step(const QByteArray &name);

    std::vector<Room> m_rooms;
    bool m_kernelResolution = true;
    std::function<void(const QByteArray &)> m_stepHook;
};
