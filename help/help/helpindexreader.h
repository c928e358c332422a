#pragma once

// The reading of one help index file (the contents tree, the quick links
// and the word index of a help directory or of an installed package's
// "contents.bin"): big-endian signed 32-bit numbers and strings of UTF-16BE
// code units after an unsigned 32-bit byte count (0xFFFFFFFF: a null
// string, read as empty).
//
// These files come with downloaded packages, so the reading is bounded: a
// count whose records cannot fit in the bytes left, a string whose byte
// count is odd or longer than what is left, nesting deeper than 64 levels,
// more than 1,000,000 entries or words: each stops the reading. A stopped
// reading answers 0 and empty texts from then on, so the loops of the
// readers end and keep what they read before; it writes one line to the
// diagnostic log naming the file. A file that simply ends reads as zeros
// the same way.

#include "support/datacursor.h"

#include <QByteArray>
#include <QString>

class HelpIndexReader
{
public:
    static constexpr qint64 maximumFileSize = 64 * 1024 * 1024;
    static constexpr int maximumDepth = 64;
    static constexpr int maximumEntries = 1000000;
    static constexpr int maximumWords = 1000000;
    // The fewest bytes a record of each kind takes in the file.
    static constexpr int nodeBytes = 16;      // children, title, URL, id
    static constexpr int quickLinkBytes = 8;  // text, URL
    static constexpr int wordBytes = 8;       // word, page count
    static constexpr int pageBytes = 8;       // id, count

    // Over the bytes of the file named `path` (for the log line).
    HelpIndexReader(const QByteArray &bytes, const QString &path);

    // Reads the file whole through the input gate; null (and a log line
    // naming the file and why) when it is not there, is no regular file or
    // is larger than the limit ("file too large").
    static QByteArray readFile(const QString &path, bool *ok);

    qint32 int32();
    QString string();
    // A count of records of at least `recordBytes` each: 0 or less gives 0;
    // one that cannot fit in the bytes left stops the reading.
    qint32 count(int recordBytes, const char *what);
    // The same for a count read before the fields that precede its records.
    qint32 fitting(qint32 value, int recordBytes, const char *what);

    // Nesting of contents nodes: false (and stopped) past the limit.
    bool enterNode();
    void leaveNode() { --m_depth; }
    // One more entry or word: false (and stopped) past the limit.
    bool takeEntry();
    bool takeWord();

    bool stopped() const { return m_stopped; }
    void stop(const QString &reason);
    QString path() const { return m_path; }

private:
    // One more of a counted thing: false (and stopped) past its limit.
    bool within(int &counter, int limit, const char *what);

    QByteArray m_bytes;
    DataCursor m_cursor;
    QString m_path;
    int m_depth = 0;
    int m_entries = 0;
    int m_words = 0;
    bool m_stopped = false;
};
