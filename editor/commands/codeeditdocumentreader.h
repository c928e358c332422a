#pragma once

// Reads a document line by line for the tools that scan many files (find
// in files, the outline): from the open code editor of the path when the
// editor host has one, so unsaved edits are seen, else from the file,
// decoded as loading decodes it. Carries the tab size of the document's
// language mode (8 without one).

#include "support/path.h"

#include <QString>
#include <QStringView>
#include <QStringList>

class CodeEdit;
class CodeEditLine;

class CodeEditDocumentReader
{
public:
    explicit CodeEditDocumentReader(const Path &path);
    // Reads the editor (null: no line); the path stays empty.
    explicit CodeEditDocumentReader(CodeEdit *editor);

    // The next line into `line`; false at the end (a missing file has none).
    // Lines end at CR LF, LF or CR; the text after the last end is a line.
    bool readLine(QString &line);
    // The same without a copy: `line` looks into the reader's text (or the
    // editor's line) and stays valid until the next call or an edit.
    bool readLine(QStringView &line);
    int tabSize() const { return m_tabSize; }
    CodeEdit *editor() const { return m_editor; }
    const Path &path() const { return m_path; }

private:
    // The open editor's next line, or null past its end.
    const CodeEditLine *nextEditorLine();
    CodeEdit *m_editor = nullptr;
    Path m_path;
    // The file's text when there is no editor, and where its next line
    // starts (-1 past the last one); whether it holds a CR at all.
    QString m_fileText;
    qsizetype m_position = -1;
    bool m_hasCarriageReturn = false;
    int m_nextLine = 0;
    int m_tabSize = 8;
};
