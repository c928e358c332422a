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
    m_fileLines = readTextFileLines(path.toString());
    m_tabSize = tabSizeOfMode(languageModeForPath(path));
}

CodeEditDocumentReader::CodeEditDocumentReader(CodeEdit *editor) : m_editor(editor)
{
    m_tabSize = tabSizeOfEditor(editor);
}

bool CodeEditDocumentReader::readLine(QString &line)
{
    const int index = m_nextLine++;
    if (m_editor) {
        const CodeEditLine *record = m_editor->buffer.lineAt(index);
        if (!record)
            return false;
        line = record->text;
        return true;
    }
    if (index < 0 || index >= m_fileLines.size())
        return false;
    line = m_fileLines.at(index);
    return true;
}
