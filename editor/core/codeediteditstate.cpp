// The write state of CodeEdit (the check before every edit, the read-only
// toggle of the file), the tidy command of XML documents, the help request
// and the option setters that change what is drawn.

#include "editor/core/codeedit.h"
#include "editor/core/codeeditsearch.h"

#include "editor/core/codeeditshared.h"
#include "editor/core/xmltidy.h"

#include <QRegularExpression>

#include <sys/stat.h>

// Whether an edit may go ahead depends on fields.modState, which setReadOnly changes through
// setModState and checkEditable reads; a NeverEditable document leaves that state here only with
// force. toggleReadOnly changes the permissions of the file itself and then calls refreshReadOnly.
// Tidying replaces the whole text inside one transaction. The fold margin and highlight setters
// store their field first, because the updates that follow depend on it.
void CodeEdit::setReadOnly(ModState state, bool force)
{
    if (fields.modState == NeverEditable && !force)
        return;
    setModState(state);
}

bool CodeEdit::checkEditable()
{
    if (fields.modState == Writable)
        return true;
    if (fields.modState == NeverEditable)
        return false;
    // A receiver of this signal may make the document writable while it runs, so the state is read
    // again afterwards.
    Q_EMIT readOnlyFileEdit();
    return fields.options.editReadOnly || fields.modState == Writable;
}

void CodeEdit::toggleReadOnly()
{
    if (!hasFileName() || !document.path().exists())
        return;
    const QByteArray name = document.path().toString().toLocal8Bit();
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        return;
    const mode_t mode = status.st_mode & 07777;
    // Clearing takes the write bit from owner, group and others, while setting gives it to the
    // owner alone: 0644 becomes 0444 and then 0644 again, but 0666 comes back as 0644.
    const mode_t changed = (mode & S_IWUSR) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (::chmod(name.constData(), changed) != 0)
        return;
    refreshReadOnly();
    Q_EMIT finished();
}

bool CodeEdit::canTidyDocument() const
{
    const QString name = document.path().fileName();
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot < 0)
        return false;
    const QString suffix = name.mid(dot + 1);
    return suffix == QLatin1String("xml") || suffix.compare(QLatin1String("kwp"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("qxProject"), Qt::CaseInsensitive) == 0;
}

bool CodeEdit::isSaved() const
{
    return hasFileName() && document.path().exists();
}

void CodeEdit::tidyDocument()
{
    if (!canTidyDocument())
        return;
    const QString tidied = tidyXmlText(text(CodeEditBufferPosition(0, 0), endOfDocument()), 2, 75);
    // Tidying runs before the transaction opens, so a null result leaves the text and the
    // selection as they were.
    if (tidied.isNull())
        return;
    beginTransaction(0, 23);
    setSelection({CodeEditBufferPosition(0, 0), endOfDocument()}, true);
    deleteSelection();
    insertText(tidied);
    endTransaction(0);
}

void CodeEdit::help()
{
    if (hasSelection() && caret.selectionAnchor().line == caret.selectionEnd().line) {
        Q_EMIT help(selectedText());
        return;
    }
    const CodeEditLine *line = buffer.lineAt(caret.position().line);
    const QString lineText = line ? line->text : QString();
    // The caret may stand beyond the line's end, so its column is clamped before indexing. In "foo
    // bar" with the caret at column 5, the scans stop at 4 and 7 and give "bar".
    int start = std::min(int(lineText.size()), caret.position().column);
    int end = start;
    while (start > 0 && isEditorWordCharacter(lineText.at(start - 1)))
        --start;
    while (end < lineText.size() && isEditorWordCharacter(lineText.at(end)))
        ++end;
    Q_EMIT help(lineText.mid(start, end - start));
}

void CodeEdit::setFoldMarginWidth(int width)
{
    if (width == fields.foldGutterWidth)
        return;
    fields.foldGutterWidth = width;
    beginTransaction(0, 0);
    if (width == 0)
        folding.expandAllFolds();
    displayOptions.updateViewGeometry();
    endTransaction(0);
}

void CodeEdit::setHighlightAllSelectedText(bool highlight)
{
    const bool changed = highlight != fields.highlightAllSelectedText;
    // Stored before the early return, so a change made without a selection still governs the next
    // updateSelectionHighlight.
    fields.highlightAllSelectedText = highlight;
    const bool selected = hasSelection() && !caret.isZeroWidthBlock();
    if (!changed || !selected)
        return;
    beginTransaction(0, 0);
    if (highlight)
        updateSelectionHighlight();
    else
        search.setHighlightPattern(QRegularExpression(), false);
    endTransaction(0x02);
}

void CodeEdit::updateSelectionHighlight()
{
    if (!fields.highlightAllSelectedText)
        return;
    QString pattern;
    const bool zeroWidthBlock = caret.isZeroWidthBlock();
    // A selection over several lines leaves the pattern empty, and it is still passed on to
    // replace the previous one.
    if (hasSelection() && !zeroWidthBlock && caret.selectionAnchor().line == caret.selectionEnd().line)
        pattern = selectedText();
    search.setHighlightPattern(pattern, false, true);
}
