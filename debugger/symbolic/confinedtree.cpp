#include "debugger/symbolic/confinedtree.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <deque>
#include <optional>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// As many links as the kernel follows in one path.
constexpr int maximumLinks = 40;

// Cleared once the kernel answers that it has no openat2.
std::atomic<bool> kernelHasOpenat2{true};

// The names of a path with empty names and "." dropped and ".." folded
// (".." at the top stays at the top, as in "/..").
QList<QByteArray> foldedNames(const QByteArray &path)
{
    QList<QByteArray> names;
    for (const QByteArray &name : path.split('/')) {
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") {
            if (!names.isEmpty())
                names.removeLast();
            continue;
        }
        names.append(name);
    }
    return names;
}

bool startsWith(const QList<QByteArray> &names, const QList<QByteArray> &prefix)
{
    return names.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), names.begin());
}

QByteArray joined(const QList<QByteArray> &names)
{
    return names.isEmpty() ? QByteArray(".") : names.join('/');
}

QByteArray absoluteText(const QList<QByteArray> &names)
{
    return '/' + names.join('/');
}

int openBeneath(int directory, const QByteArray &path, int flags)
{
    open_how how{};
    how.flags = uint64_t(flags | O_CLOEXEC);
    how.mode = (flags & O_CREAT) ? 0666 : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return int(::syscall(SYS_openat2, directory, path.constData(), &how, sizeof how));
}

// The target of the link `name` in the directory; false when it is no link.
bool readLink(int directory, const QByteArray &name, QByteArray &target)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(directory, name.constData(), buffer, sizeof buffer);
    if (length < 0 || length >= ssize_t(sizeof buffer))
        return false;
    target = QByteArray(buffer, qsizetype(length));
    return true;
}

ConfinedTree::Outcome failed(int error)
{
    errno = error;
    return ConfinedTree::Outcome::Failed;
}

} // namespace

ConfinedTree::ConfinedTree(const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty())
            continue;
        FileDescriptor directory(::open(QFile::encodeName(canonical).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!directory.isValid())
            continue;
        const QString given = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        m_rooms.push_back(Room{foldedNames(QFile::encodeName(canonical)), foldedNames(QFile::encodeName(given)),
                               std::move(directory)});
    }
}

QByteArray ConfinedTree::firstFolder() const
{
    return m_rooms.empty() ? QByteArray() : absoluteText(m_rooms.front().canonical);
}

ConfinedTree::Place ConfinedTree::place(const QByteArray &path) const
{
    if (m_rooms.empty() || path.isEmpty() || path.contains('\0'))
        return {};
    return placeAbsolute(foldedNames(path.startsWith('/') ? path : firstFolder() + '/' + path));
}

// The outermost room that holds the names, as its canonical path or as it
// was given: links inside it may then use all of it.
ConfinedTree::Place ConfinedTree::placeAbsolute(const QList<QByteArray> &names) const
{
    Place best;
    qsizetype bestLength = names.size() + 1;
    for (size_t room = 0; room < m_rooms.size(); ++room) {
        for (const QList<QByteArray> *spelling : {&m_rooms[room].canonical, &m_rooms[room].given}) {
            if (startsWith(names, *spelling) && spelling->size() < bestLength) {
                bestLength = spelling->size();
                best.room = int(room);
                best.names = names.mid(spelling->size());
            }
        }
    }
    return best;
}

QByteArray ConfinedTree::hostPath(const Place &place) const
{
    if (!place.isInside())
        return {};
    return absoluteText(m_rooms[size_t(place.room)].canonical + place.names);
}

void ConfinedTree::step(const QByteArray &name)
{
    if (m_stepHook)
        m_stepHook(name);
}

// openat2's answer; none when the walk must decide (the kernel has no
// openat2, or it refused a link or a ".." that the walk judges itself).
std::optional<ConfinedTree::Outcome> ConfinedTree::kernelOpen(const Place &place, int flags, FileDescriptor &file)
{
    if (!m_kernelResolution || !kernelHasOpenat2)
        return std::nullopt;
    const QByteArray path = joined(place.names);
    step(path);
    const int opened = openBeneath(m_rooms[size_t(place.room)].directory.get(), path, flags);
    if (opened >= 0) {
        file.reset(opened);
        return Outcome::Done;
    }
    switch (errno) {
    case ENOSYS:
    case E2BIG:
        kernelHasOpenat2 = false;
        return std::nullopt;
    case EXDEV:  // a link or ".." leaving the room, or an absolute link
    case ELOOP:
    case EAGAIN: // a rename raced the lookup
        return std::nullopt;
    default:
        return Outcome::Failed;
    }
}

ConfinedTree::Outcome ConfinedTree::open(const Place &place, int flags, FileDescriptor &file)
{
    if (!place.isInside())
        return Outcome::Refused;
    if (const std::optional<Outcome> outcome = kernelOpen(place, flags, file))
        return *outcome;
    return walk(place, true, flags, file, nullptr);
}

ConfinedTree::Outcome ConfinedTree::parent(const Place &place, FileDescriptor &directory, QByteArray &name)
{
    if (!place.isInside())
        return Outcome::Refused;
    Place up = place;
    up.names.removeLast();
    if (up.names.isEmpty()) {
        const int copy = ::fcntl(m_rooms[size_t(place.room)].directory.get(), F_DUPFD_CLOEXEC, 0);
        if (copy < 0)
            return Outcome::Failed;
        directory.reset(copy);
        name = place.names.last();
        return Outcome::Done;
    }
    if (const std::optional<Outcome> outcome = kernelOpen(up, O_PATH | O_DIRECTORY, directory)) {
        if (*outcome == Outcome::Done)
            name = place.names.last();
        return *outcome;
    }
    return walk(place, false, 0, directory, &name);
}

// Opens one name at a time with O_NOFOLLOW from the directory reached so
// far. A link is read and its names take its place; ".." goes back up the
// directories this walk opened, never above the room.
ConfinedTree::Outcome ConfinedTree::walk(Place place, bool followLast, int flags, FileDescriptor &result,
                                         QByteArray *lastName)
{
    std::deque<QByteArray> pending(place.names.begin(), place.names.end());
    int room = place.room;
    std::vector<FileDescriptor> below; // directories opened under the room, innermost last
    int links = 0;
    const auto current = [&] { return below.empty() ? m_rooms[size_t(room)].directory.get() : below.back().get(); };
    while (!pending.empty()) {
        const QByteArray name = pending.front();
        pending.pop_front();
        if (name.isEmpty() || name == ".")
            continue;
        if (name == "..") {
            if (below.empty())
                return Outcome::Refused;
            below.pop_back();
            continue;
        }
        const bool last = pending.empty();
        if (last && !followLast) {
            const int copy = ::fcntl(current(), F_DUPFD_CLOEXEC, 0);
            if (copy < 0)
                return Outcome::Failed;
            result.reset(copy);
            *lastName = name;
            return Outcome::Done;
        }
        step(name);
        const int opened =
            ::openat(current(), name.constData(), (last ? flags : O_PATH | O_DIRECTORY) | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (opened >= 0) {
            if (last) {
                result.reset(opened);
                return Outcome::Done;
            }
            below.emplace_back(opened);
            continue;
        }
        // O_NOFOLLOW answers ELOOP for a link, O_DIRECTORY with O_PATH
        // ENOTDIR; anything else, or no link after all, is the answer.
        const int error = errno;
        QByteArray target;
        if ((error != ELOOP && error != ENOTDIR) || !readLink(current(), name, target))
            return failed(error);
        if (target.isEmpty())
            return failed(ENOENT);
        if (++links > maximumLinks)
            return failed(ELOOP);
        QList<QByteArray> names = target.split('/');
        if (target.startsWith('/')) {
            const Place moved = placeAbsolute(foldedNames(target));
            if (moved.room < 0)
                return Outcome::Refused;
            room = moved.room;
            below.clear();
            names = moved.names;
        }
        pending.insert(pending.begin(), names.begin(), names.end());
    }
    // The last link led to a directory ("." or ".."): it is opened itself,
    // unless it is a room (never a file of the program's).
    if (!followLast || below.empty())
        return Outcome::Refused;
    const int opened = ::openat(current(), ".", flags | O_CLOEXEC, 0666);
    if (opened < 0)
        return Outcome::Failed;
    result.reset(opened);
    return Outcome::Done;
}
