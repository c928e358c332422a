#pragma once

#include <QString>

#include <memory>
#include <vector>

class LoadFileInterface;

// One load-file format: its name for open(), its file-name patterns for file
// dialogs and its description.
struct LoadFileFormat
{
    const char *name;
    const char *patterns;
    const char *description;
};

// The registry of load-file formats: opens a file in a named format and
// guesses the format from a file name. Derived factories add formats (at the
// front of `formats` too) and override the operations for them.
class LoadFileFactory
{
public:
    LoadFileFactory();
    virtual ~LoadFileFactory() = default;
    LoadFileFactory(const LoadFileFactory &) = delete;
    LoadFileFactory &operator=(const LoadFileFactory &) = delete;

    // The file read completely in the named format (names are case-sensitive);
    // null for a name this factory does not know. Throws HException when the
    // file cannot be read.
    virtual std::unique_ptr<LoadFileInterface> open(const QString &path, const char *format);
    // Gives back a file that open() made.
    virtual void close(std::unique_ptr<LoadFileInterface> file);
    // The format name that the file name's extension suggests, or null.
    virtual const char *formatForFile(const QString &path) const;

    std::vector<LoadFileFormat> formats;
};
