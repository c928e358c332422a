#pragma once

// Where compare and merge put the repository revisions they export: one
// private directory of the session (mode 0700, below the temporary
// directory), made on first use and removed with everything in it by
// clear() or the destructor (when the solution closes). Nobody else can
// create or plant a link inside it, and every run gets a numbered
// subdirectory of its own, so two rows whose files share a name never
// share a scratch file.

#include <QString>

#include <memory>

class QTemporaryDir;

class SourceControlScratch
{
public:
    SourceControlScratch();
    ~SourceControlScratch();
    SourceControlScratch(const SourceControlScratch &) = delete;
    SourceControlScratch &operator=(const SourceControlScratch &) = delete;

    // A new, empty subdirectory for one compare or merge; empty, with the
    // reason in `error`, when it cannot be made.
    QString newRunDirectory(QString *error = nullptr);
    // The private directory; empty until the first run.
    QString path() const;
    void clear();

    // "<directory>/<last component of the file><suffix>" ("_remote",
    // "_common").
    static QString scratchFile(const QString &runDirectory, const QString &file, const QString &suffix);

private:
    std::unique_ptr<QTemporaryDir> m_directory;
    int m_runs = 0;
};

// Replaces the working file with the merged one: the merged bytes are
// written to a file beside the target and renamed over it, so the target
// is never half written and keeps its permissions. Answers an empty text
// on success, else what went wrong (naming the file); the target is then
// as it was.
QString replaceWithMergedFile(const QString &merged, const QString &target);
