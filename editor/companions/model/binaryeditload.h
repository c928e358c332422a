#pragma once

#include <QString>

#include <memory>

class FileBinaryEdit;
class Path;

// Reading a file for the binary editor. A file that cannot be opened (or is
// no regular file, which could be endless or block: support/inputfile.h) is
// logged as "Can't open %1 for reading: " and the reason, also in
// `message`; one past 0xFFFFFFF0 bytes, whose addresses would not fit the
// editor's 32 bits, is refused before any byte is read, with `message` to
// show; an empty file is refused silently. Only Loaded fills `document`.
enum class BinaryLoadResult { Loaded, CannotOpen, Empty, TooLarge };

constexpr quint64 binaryEditMaximumSize = 0xFFFFFFF0ull;

BinaryLoadResult loadBinaryDocument(const Path &path, std::unique_ptr<FileBinaryEdit> &document, QString &message);
