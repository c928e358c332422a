#pragma once

// The byte streams a package archive is read and written through: a plain
// stream over an open C file, and zlib and bzip2 streams that decompress on
// reading and compress on writing. A stream owns its file and closes it when
// it is deleted. Lengths and results are signed 32-bit, positions unsigned
// 32-bit (content positions of the archive format).
//
// Every failure raises HException with a short lower-case message. No
// exception ever leaves a destructor: a stream deleted after an earlier
// failure ends its compressor as far as it still can, and a second failure
// there is logged, never raised.

#include <QtGlobal>

#include <bzlib.h>
#include <zlib.h>

#include <cstdio>

class PackageArchiveIOFileInterface
{
public:
    virtual ~PackageArchiveIOFileInterface();
    virtual qint32 read(char *buffer, qint32 length) = 0;
    virtual qint32 write(const char *buffer, qint32 length) = 0;
    virtual void seek(quint32 position) = 0;
};

// The file as it is. Positions count from `base`, the file position at which
// the content begins (0 unless an archive was found further into a file).
class PackageArchiveIOFile : public PackageArchiveIOFileInterface
{
public:
    explicit PackageArchiveIOFile(FILE *file, quint32 base = 0);
    ~PackageArchiveIOFile() override;
    PackageArchiveIOFile(const PackageArchiveIOFile &) = delete;
    PackageArchiveIOFile &operator=(const PackageArchiveIOFile &) = delete;

    qint32 read(char *buffer, qint32 length) override;
    qint32 write(const char *buffer, qint32 length) override;
    void seek(quint32 position) override;

    // Closes the file now, checked: false when the close reported a failed
    // write. The stream keeps no file afterwards.
    bool closeFile();

protected:
    FILE *file = nullptr;
    quint32 base = 0;
};

class PackageArchiveCompressedInputFile : public PackageArchiveIOFile
{
public:
    explicit PackageArchiveCompressedInputFile(FILE *file);

    qint32 read(char *buffer, qint32 length) override;
    // Forward by decompressing and dropping; backward by starting over.
    void seek(quint32 position) override;

    virtual void openStream() = 0;
    virtual void closeStream() = 0;
    // Decompresses exactly `length` bytes or raises.
    virtual qint32 readStream(char *buffer, qint32 length) = 0;

    quint32 deliveredBytes() const { return delivered; }

protected:
    // Ends the decompressor from a destructor: nothing is raised.
    void closeQuietly() noexcept;

    quint32 start = 0;     // file position of the first compressed byte
    quint32 delivered = 0; // content bytes handed out since the last start
};

class PackageArchiveCompressedOutputFile : public PackageArchiveIOFile
{
public:
    PackageArchiveCompressedOutputFile(FILE *file, qint32 level);

    qint32 write(const char *buffer, qint32 length) override;

    virtual qint32 writeStream(const char *buffer, qint32 length) = 0;
    virtual void openStream() = 0;
    // Finishes the compressed data and flushes it; once.
    virtual void closeStream() = 0;

    // Finishes the compressed data and closes the file, both checked; what
    // a writer calls after its last byte.
    void finish();

protected:
    // Finishes the compressed data from a destructor: nothing is raised.
    void closeQuietly() noexcept;

    qint32 level = 0;
    bool streamOpen = false;
};

class PackageArchiveCompressedGzInputFile : public PackageArchiveCompressedInputFile
{
public:
    explicit PackageArchiveCompressedGzInputFile(FILE *file);
    ~PackageArchiveCompressedGzInputFile() override;

    void openStream() override;
    void closeStream() override;
    qint32 readStream(char *buffer, qint32 length) override;

private:
    enum { bufferSize = 16384 };
    z_stream stream {};
    bool streamOpen = false;
    bool streamEnded = false;
    unsigned char input[bufferSize];
};

class PackageArchiveCompressedGzOutputFile : public PackageArchiveCompressedOutputFile
{
public:
    PackageArchiveCompressedGzOutputFile(FILE *file, qint32 level);
    ~PackageArchiveCompressedGzOutputFile() override;

    qint32 writeStream(const char *buffer, qint32 length) override;
    void openStream() override;
    void closeStream() override;

private:
    void deflateInto(int flush);

    z_stream stream {};
};

class PackageArchiveCompressedBzInputFile : public PackageArchiveCompressedInputFile
{
public:
    explicit PackageArchiveCompressedBzInputFile(FILE *file);
    ~PackageArchiveCompressedBzInputFile() override;

    void openStream() override;
    void closeStream() override;
    qint32 readStream(char *buffer, qint32 length) override;

private:
    BZFILE *handle = nullptr;
    bool streamEnded = false;
};

class PackageArchiveCompressedBzOutputFile : public PackageArchiveCompressedOutputFile
{
public:
    PackageArchiveCompressedBzOutputFile(FILE *file, qint32 level);
    ~PackageArchiveCompressedBzOutputFile() override;

    qint32 writeStream(const char *buffer, qint32 length) override;
    void openStream() override;
    void closeStream() override;

private:
    BZFILE *handle = nullptr;
    bool failed = false;
};
