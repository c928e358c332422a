/*
 * Hands out the lines of a document one at a time from a source fixed at construction: the line
 * buffer of an open editor, or a file's text read whole into memory. Both readLine overloads
 * branch on `m_editor`; the QString one takes the editor's line directly and otherwise goes
 * through the view overload, which holds the file scanner. Reading only moves forward, and
 * `m_position` at -1 means that no file line is left.
 */
#include "editor/commands/codeeditdocumentreader.h"

#include "editor/commands/languagemode.h"
#include "editor/commands/textfilelines.h"
#include "editor/core/codeedit.h"
#include "editor/core/editorhost.h"
#include "editor/parsers/codeeditline.h"
#include "settings/environment/environmentpropertyvalue.h"

#include <algorithm>

// Named: the library is compiled in unity batches.
namespace editordocumentreader {

int tabSizeOfMode(const LanguageMode *mode)
{
    // A set tab size below 1 counts as 1, so the width is never zero or negative.
    return mode && mode->tabSize ? std::max(1, mode->tabSize->intValue()) : 8;
}

int tabSizeOfEditor(const CodeEdit *editor)
{
    return editor && !editor->path().isEmpty() ? tabSizeOfMode(languageModeForPath(editor->path())) : 8;
}

} // namespace editordocumentreader

using namespace editordocumentreader;

CodeEditDocumentReader::CodeEditDocumentReader(const Path &path) : m_path(path)
{
    if (CodeEdit *open = editorHost()->findEditor(path)) {
        m_editor = open;
        m_tabSize = tabSizeOfEditor(open);
        return;
    }
    // A failed read leaves `m_position` at -1, so the first readLine reports the end. An empty
    // text starts at 0 and gives one empty line.
    if (readTextFileText(path.toString(), m_fileText)) {
        m_position = 0;
        m_hasCarriageReturn = m_fileText.contains(QLatin1Char('\r'));
    }
    m_tabSize = tabSizeOfMode(languageModeForPath(path));
}

CodeEditDocumentReader::CodeEditDocumentReader(CodeEdit *editor) : m_editor(editor)
{
    m_tabSize = tabSizeOfEditor(editor);
}

const CodeEditLine *CodeEditDocumentReader::nextEditorLine()
{
    const CodeEditLine *record = m_editor->codeDocument().buffer().lineAt(m_nextLine);
    if (record)
        ++m_nextLine;
    return record;
}

bool CodeEditDocumentReader::readLine(QString &line)
{
    if (m_editor) {
        // The editor's own line, shared rather than copied.
        const CodeEditLine *record = nextEditorLine();
        if (!record)
            return false;
        line = record->text;
        return true;
    }
    QStringView view;
    if (!readLine(view))
        return false;
    line = view.toString();
    return true;
}

bool CodeEditDocumentReader::readLine(QStringView &line)
{
    if (m_editor) {
        const CodeEditLine *record = nextEditorLine();
        if (!record)
            return false;
        line = record->text;
        return true;
    }
    if (m_position < 0)
        return false;
    ++m_nextLine;
    const QChar *data = m_fileText.constData();
    const qsizetype size = m_fileText.size();
    qsizetype end = m_position;
    if (m_hasCarriageReturn) {
        while (end < size && data[end] != QLatin1Char('\n') && data[end] != QLatin1Char('\r'))
            ++end;
    } else {
        end = m_fileText.indexOf(QLatin1Char('\n'), m_position);
        if (end < 0)
            end = size;
    }
    line = QStringView(data + m_position, end - m_position);
    // With "a\r\nb" the first line ends at 1 and the CR LF pair moves the position to 3. With
    // "a\n" the position becomes 2, the size, so one more empty line follows before the end.
    if (end >= size)
        m_position = -1;
    else
        m_position = end + (data[end] == QLatin1Char('\r') && end + 1 < size && data[end + 1] == QLatin1Char('\n') ? 2 : 1);
    return true;
}
