#pragma once

// Unpacking a packaged solution before its load: the user picks the
// directory, each entry is skipped when the file there has the entry's
// time, asked about when the file is later, and written otherwise (through
// the archive's checked extraction). Entries refused for their names and
// extractions that failed are listed once in one box after the run; the
// load goes on with what was written.

#include <QString>

class QWidget;

class SolutionUnpacking
{
public:
    explicit SolutionUnpacking(QWidget *parent) : m_parent(parent) {}
    // Unpacks the archive `fileName` and puts the solution file to load in
    // its place; false when the user cancelled.
    bool unpack(QString &fileName);

private:
    QWidget *m_parent;
};
