#pragma once

// Reads a document line by line for the tools that scan many files (find
// in files, the outline): from the open code editor of the path when the
// editor host has one, so unsaved edits are seen, else from the file,
// decoded as loading decodes it. Carries the tab size of the document's
// language mode (8 without one).

#include "support/path.h"

#include <QString>
#include <QStringList>

class CodeEdit;

class CodeEditDocumentReader
{
public:
    explicit CodeEditDocumentReader(const Path &path);
    // Reads the editor (null: no line); the path stays empty.
    explicit CodeEditDocumentReader(CodeEdit *editor);

    // The next line into `line`; false at the end (a missing file has none).
    bool readLine(QString &line);
    int tabSize() const { return m_tabSize; }
    CodeEdit *editor() const { return m_editor; }
    const Path &path() const { return m_path; }

private:
    CodeEdit *m_editor = nullptr;
    Path m_path;
    // The file's lines when there is no editor.
    QStringList m_fileLines;
    int m_nextLine = 0;
    int m_tabSize = 8;
};
