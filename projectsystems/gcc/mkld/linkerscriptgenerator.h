#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class MemoryMap;

// The linker-script generator of the installation (the program mkld): reads
// a project's memory segments and writes a GNU ld script that places the
// vectors, code and constants in the first read-only segment and the
// initialised and zeroed data in the first read-write one. Every reader
// answers false with a message in `error` for input it cannot use.

struct MkldSegment
{
    QString name;
    bool readOnly = false;
    quint64 start = 0;
    quint64 size = 0;
};

struct MkldSymbol
{
    QString name;
    QString value;
};

struct MkldOptions
{
    QString target;
    QString segments;        // -memory-map-segments
    QString memoryMapFile;   // -memory-map-file
    QString memoryMapMacros; // -memory-map-macros
    QString sectionPlacementFile;
    QString sectionPlacementMacros;
    QString symbols;         // -symbols, "name=value" entries joined with ';'
    QString fillPattern;     // -default-fill-pattern
    QString scriptPath;      // the one positional argument
    bool hasSegments = false;
    bool hasMemoryMapFile = false;
    bool hasSectionPlacementFile = false;
    bool checkSegmentOverflow = false;
    bool checkSectionOverflow = false;
};

// The command line after the program name; options in any order, each
// value in the argument after its option.
bool parseMkldArguments(const QStringList &arguments, MkldOptions &options, QString &error);
QString mkldUsage();

// "NAME ACCESS START SIZE" entries separated by ';'; entries of size 0 are
// left out as the project system leaves them out.
bool readSegmentList(const QString &text, QList<MkldSegment> &segments, QString &error);
// The memory segments of a loaded memory map, in document order.
bool readMemoryMapSegments(const MemoryMap &map, QList<MkldSegment> &segments, QString &error);
bool readSymbolList(const QString &text, QList<MkldSymbol> &symbols, QString &error);

// The script for the segments; false (with a message) when there is no
// read-only or no read-write segment or an option's value cannot be used.
bool linkerScriptText(const MkldOptions &options, const QList<MkldSegment> &segments, QByteArray &script,
                      QString &error);

// The whole program: 0 when the script was written, 1 for an input it
// cannot use or a file it cannot read or write, 2 for a bad command line.
// Messages go to `message`.
int runMkld(const QStringList &arguments, QString &message);
