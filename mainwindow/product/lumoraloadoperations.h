#pragma once

#include "support/cancellation.h"
#include "target/loadfile.h"

#include <QString>

#include <cstdint>
#include <functional>

class LumoraWindow;
struct TargetMemoryUploadRequest;
class ProjectElement;
class StudioPopupMenu;
class TargetInterface;
struct DebugProject;

// The load operations of the product window: downloading and verifying
// lists of load files on the connected target inside one load session,
// execute and verify of the debug projects, the restart of a session, the
// Download File and Verify File menus and the programming of a project into
// a memory region. The window owns it and forwards its public operations.
//
// A target without a memory interface is never written through one: a
// download then goes to the active debug project's debugger when it
// implements ProgramDownloadInterface, and everything else throws
// HException "Target has no memory interface".
class LumoraLoadOperations
{
public:
    // The programming operation bits above the region index (low 8 bits).
    enum ProgrammingOption : std::uint32_t {
        RegionMask = 0xFF, Erase = 0x100, Verify = 0x200, Program = 0x400, Lock = 0x800, Unlock = 0x1000
    };
    // The question for a file to open: caption and filter in, path out
    // (empty when the user cancels). Replaced by tests.
    using FileQuestion = std::function<QString(const QString &caption, const QString &filter)>;

    explicit LumoraLoadOperations(LumoraWindow &window);

    void downloadLoadFiles(LoadFileList &files, bool restart);
    void verifyLoadFiles(LoadFileList &files, bool restart, bool reportSuccess, bool finalPass);
    // Drops the cached section data of every file, then tells the target.
    void forgetLoadFiles(LoadFileList &files);
    // False when no target could be connected for it.
    bool debugExecuteVerify(ProjectElement *project, const QString &configuration, bool execute);
    void debugRestart();

    // One file as a one-element list, between a reset and finishAccess.
    void downloadFile(LoadFileInterface *file, const QString &path);
    void verifyFile(LoadFileInterface *file, const QString &path);

    // The Download File and Verify File menus and their entries.
    void fillDownloadMenu(StudioPopupMenu *menu);
    void fillVerifyMenu(StudioPopupMenu *menu);
    void downloadLoadFile(int format);
    void verifyLoadFile(int format);

    // Programs the project's load files into the region and with the
    // operations of the programming options. Throws "No target connected"
    // and "invalid memory region".
    void programProject(ProjectElement *project, const QString &configuration);
    std::uint32_t programmingOptions() const { return m_programmingOptions; }
    void setProgrammingOptions(std::uint32_t options) { m_programmingOptions = options; }

    bool downloadInProgress() const { return m_downloadInProgress; }
    // Uploads target memory (targetmemoryupload.h) with a fresh
    // cancellation token, which cancelUpload cancels.
    std::uint64_t runUpload(const TargetMemoryUploadRequest &request);
    // False when no upload runs.
    bool cancelUpload();
    void setFileQuestion(FileQuestion question) { m_fileQuestion = std::move(question); }

private:
    enum class FileAction { Download, Verify };
    void fillMenu(StudioPopupMenu *menu, FileAction action);
    void loadChosenFile(int format, FileAction action);
    void loadOneFile(LoadFileInterface *file, const QString &path, FileAction action);
    void downloadThroughDebugger(const LoadFileList &files);
    // False after the question box (and the comparison on Yes).
    bool reportMismatch(TargetInterface *target, LoadFileListEntry &entry);
    void refreshWindow();
    void activate(DebugProject *entry);
    QStringList additionalConfigurations(ProjectElement *project, const QString &configuration) const;
    // Whether the entry's program went on the target; false stops the command.
    bool loadEntry(DebugProject *entry, DebugProject *first, ProjectElement *project,
                   const QStringList &additional, QStringList &loadedNames, bool execute);
    void releaseEntryFiles();

    LumoraWindow &m_window;
    bool m_downloadInProgress = false;
    std::uint32_t m_programmingOptions = 0;
    FileQuestion m_fileQuestion;
    Cancellation m_uploadRun;
    bool m_uploading = false;
};

// The target's memory, or HException "Target has no memory interface".
class TargetMemoryInterface;
TargetMemoryInterface &requireTargetMemory(TargetInterface *target);
