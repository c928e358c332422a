#pragma once

// The object-file views a window hands out for ELF files (the Call Graph,
// the Symbols window, the Project window's sizes): one view for each path
// and debug-information choice, counted, over the window's shared cache of
// opened ELF files. A file that changed on disk gets a fresh view at the
// next request; the old one stays with the windows that hold it until they
// give it back.

#include "debugger/symbolic/elfdwarffiles.h"

#include <memory>
#include <vector>

class ElfDwarfObjectFileInterface;
class ObjectFileInterface;

class ElfObjectFileViews
{
public:
    // The cache must outlive the views.
    explicit ElfObjectFileViews(ElfDwarfFiles &files);
    ~ElfObjectFileViews();
    ElfObjectFileViews(const ElfObjectFileViews &) = delete;
    ElfObjectFileViews &operator=(const ElfObjectFileViews &) = delete;

    // The view of the file; null when it is no ELF file or cannot be read
    // (no message: the callers show an empty window).
    ObjectFileInterface *open(const Path &path, bool withoutDebugInformation, const ElfLoadParameters &reading);
    // Gives one use of the view back; the last deletes it and releases its
    // file. A view this object did not make is ignored.
    void close(ObjectFileInterface *view);
    // Forgets every view and releases their files (the owner goes).
    void clear();
    // The solution closed: no view is handed out again, but each stays,
    // with its file, until its holders have given it back.
    void retire();

    int useCount(const ObjectFileInterface *view) const;
    // Whether a view holds the file.
    bool holds(const ElfDwarfFile *file) const;

private:
    struct Entry
    {
        std::unique_ptr<ElfDwarfObjectFileInterface> view;
        ElfDwarfFile *file = nullptr;
        bool withoutDebugInformation = false;
        int useCount = 1;
        bool stale = false; // its file changed on disk: kept for its holders only
    };

    void release(std::vector<Entry>::iterator entry);

    ElfDwarfFiles &m_files;
    std::vector<Entry> m_entries;
};
