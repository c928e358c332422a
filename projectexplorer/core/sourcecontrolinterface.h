#pragma once

// The interface between the IDE and a source-control provider plug-in. A
// provider is a shared library that includes this header (and nothing else
// of the IDE) and exports the two C functions declared at the end.
//
// The interface is a C++ vtable shared across the library boundary: the
// order of the virtual operations below is the binary interface. Never
// reorder, insert or remove one, and build providers with the same compiler
// and flags as the IDE.
//
// Texts are 8-bit C strings (Latin-1). A text a provider returns, or stores
// in a record or list it was handed, belongs to the provider and stays
// valid only until its next call: the host copies it at once. Texts the
// host passes in are valid for the duration of the call only. A list handed
// out gets C strings appended. A bool answer is true on success.

#include <vector>

using SourceControlTextList = std::vector<const char *>;

struct SourceControlLogin
{
    const char *userName = nullptr;
    const char *password = nullptr;
};

struct SourceControlConnectionInfo
{
    const char *workingCopyRoot = nullptr;
    const char *repositoryRoot = nullptr;
    const char *repositoryPath = nullptr; // inside the repository; may be empty
};

struct SourceControlFileStatus
{
    enum Flag : int {
        controlled = 0x1,
        locked = 0x2,
        modified = 0x4,
        updateAvailable = 0x8,
        inConflict = 0x10,
        removed = 0x20,
        added = 0x40,
    };
    int flags = 0;
    const char *providerStatus = nullptr;
    const char *localRevision = nullptr;
    const char *remoteRevision = nullptr;
    const char *lastAuthor = nullptr;
};

// What the host offers a provider: running its command-line tools (with a
// time limit, the output captured) and writing to the "Version Control" log.
class SourceCodeControlSystemProviderInterfaceHelpers
{
public:
    // Runs arguments[0] with the arguments (no shell), in the directory when
    // it is given and not empty; the exit status. The last words may be
    // standalone redirections (">", ">>", "2>", "2>>", "&>", "&>>", "1>",
    // "1>>"), each followed by its own file name word; every other word,
    // attached forms such as ">x" included, reaches the program as it is.
    virtual int runCommand(const SourceControlTextList &arguments, const char *directory) = 0;
    // The lines of the last command, in arrival order.
    virtual const SourceControlTextList &outputLines() = 0;
    virtual const SourceControlTextList &errorLines() = 0;
    // Queues a text for the "Version Control" log.
    virtual void log(const char *text) = 0;
    virtual ~SourceCodeControlSystemProviderInterfaceHelpers() = default;
};

// One provider object, made by the library's allocation function and given
// back to its release function (the host never deletes it).
class SourceCodeControlSystemInterface
{
public:
    virtual void initialise(SourceCodeControlSystemProviderInterfaceHelpers *helpers) = 0;
    // True when the provider owns the directory; fills the connection.
    virtual bool isWorkingCopy(const char *directory, SourceControlConnectionInfo &info) = 0;
    virtual void setProperty(const char *key, const char *value) = 0;
    // True while the stored login stays valid.
    virtual bool checkLogin(const SourceControlLogin &login) = 0;
    virtual bool connect(const SourceControlLogin &login, const SourceControlConnectionInfo &info) = 0;
    virtual void disconnect() = 0;
    // Whether Lock and Unlock are offered.
    virtual bool supportsLocking() = 0;
    // Called before a full status refresh.
    virtual void refresh() = 0;
    // True when the file is known; a given record is always filled.
    virtual bool getStatus(const char *file, SourceControlFileStatus *status) = 0;
    virtual bool add(const char *file) = 0;
    virtual bool fileSaved(const char *file) = 0;
    // Also serves Get.
    virtual bool update(const char *file) = 0;
    virtual bool exportFile(const char *file, const char *revision, const char *destination) = 0;
    virtual bool revert(const char *file) = 0;
    virtual bool lock(const char *file, const char *comment) = 0;
    virtual bool unlock(const char *file) = 0;
    virtual bool resolved(const char *file) = 0;
    virtual bool commit(const char *file, const char *comment) = 0;
    virtual void merged(const char *relativePath, const char *remoteRevision) = 0;
    virtual bool remove(const char *file) = 0;
    // The repository explorer's starting location.
    virtual const char *explorerRoot() = 0;
    virtual bool refreshDirectory(const char *directory) = 0;
    // kind 1 lists subdirectories, 0 files; count calls of nextEntry follow.
    virtual bool listDirectory(const char *directory, int kind, int &count) = 0;
    virtual const char *nextEntry() = 0;
    virtual bool makeDirectory(const char *directory, const char *name) = 0;
    // The last command line and its output, shown with a false answer.
    virtual const char *lastCommand() = 0;
    virtual const char *lastOutput() = 0;
    // Frame an operation on several files.
    virtual bool beginMultiple() = 0;
    virtual bool endMultiple() = 0;
    virtual void extraCommands(SourceControlTextList &names) = 0;
    virtual bool runExtraCommand(const char *name) = 0;
    // Fills the existing branches; answers the current one.
    virtual const char *branches(SourceControlTextList &names) = 0;
    virtual bool createBranch(const char *name) = 0;
    virtual bool deleteBranch(const char *name) = 0;
    virtual bool switchBranch(const char *name) = 0;

protected:
    // Not deleted through this interface: the release function frees it.
    ~SourceCodeControlSystemInterface() = default;
};

// The two functions a provider library exports, by these names.
#define SOURCE_CONTROL_ALLOCATE_FUNCTION "AllocateSourceCodeControlSystemInterface"
#define SOURCE_CONTROL_RELEASE_FUNCTION "ReleaseSourceCodeControlSystemInterface"

extern "C" {
using AllocateSourceCodeControlSystemInterfaceFunction = SourceCodeControlSystemInterface *(*)();
using ReleaseSourceCodeControlSystemInterfaceFunction = void (*)(SourceCodeControlSystemInterface *);
}
