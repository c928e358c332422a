// Loading the file of a CodeEdit: the codec choice, the check that the
// decoding keeps every byte, the line split with its line ending, and the
// commands that choose a codec or a line ending for the next write.

#include "editor/core/codeedit.h"

#include "editor/commands/codesyntaxchecker.h"

#include "editor/document/codeeditlinereader.h"
#include "editor/core/codeeditcodecsettings.h"
#include "editor/document/codeedittextcodecs.h"
#include "editor/companions/bookmarkswindow.h"
#include "editor/core/codeeditparserregistry.h"
#include "editor/core/codeeditsettingvalues.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "project/builtinproperties.h"
#include "support/productidentity.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// Asks whether a decoding that does not give the file's bytes back may be
// edited; the box's show-again check box is "Text Editor/Verify Decode".
bool acceptLossyDecoding(const Path &path)
{
    const int answer = StudioMessageBox::message(
        StudioMessageBox::Warning, QApplication::activeWindow(), QString::fromUtf8(productFullName()),
        QStringLiteral("Error Decoding File"),
        QStringLiteral("<p>There was an error decoding '") + path.toString()
            + QStringLiteral("' - check the correct file encoding has been selected.</p><p>The file may be "
                             "corrupted if you save it. Do you want to continue to edit the file?</p>"),
        int(StudioDialog::Yes),
        int(StudioDialog::No) | int(StudioDialog::DefaultButton) | int(StudioDialog::EscapeButton), 0,
        codeEditSettings::value(QStringLiteral("Text Editor/Verify Decode")));
    return (answer & int(StudioDialog::CodeMask)) == int(StudioDialog::Yes);
}

// The codec settings, read in this one place for the codec choice and for
// the document's reading and writing.
CodeDocumentFileOptions codecSettings()
{
    CodeDocumentFileOptions options;
    options.autoDetectUtf8 = codeEditSettings::boolean("Text Editor/Auto-Detect UTF-8", false);
    options.defaultCodecSetting = codeEditSettings::text("Text Editor/Default Codec");
    options.verifyDecode = codeEditSettings::boolean("Text Editor/Verify Decode", true);
    return options;
}

} // namespace

// The codec choice that reads the settings (the rest of codeedittext is
// free of them).
TextCodec codeedittext::detectCodec(QString &codecName, int &byteOrderMark, const QByteArray &bytes)
{
    const CodeDocumentFileOptions settings = codecSettings();
    return detectCodec(codecName, byteOrderMark, bytes, settings.autoDetectUtf8, settings.defaultCodecSetting);
}

bool CodeEdit::load(const Path &path)
{
    const bool loaded = files.loadFile(path);
    if (BookmarksWindow *window = bookmarksWindow())
        window->applyBookmarks(this);
    return loaded;
}

bool CodeEdit::reloadFile()
{
    // A document without edits is read afresh, as when it was opened.
    if (!isModified())
        return Edit::reloadFile();
    const bool reloaded = files.reloadOverEdits(document.path());
    if (BookmarksWindow *window = bookmarksWindow())
        window->applyBookmarks(this);
    return reloaded;
}

bool CodeEditFileOperations::loadWithCodec(const Path &path, const QString &codecName)
{
    // A load that fails or is refused leaves the document's codec as it was.
    const QString oldCodecName = m_document.codecName();
    m_document.setCodecName(codecName.isEmpty() ? QStringLiteral("Default") : codecName);
    if (m_host.load(path))
        return true;
    m_document.setCodecName(oldCodecName);
    return false;
}

void CodeEditFileOperations::syncFileOptions()
{
    CodeDocumentFileOptions options = codecSettings();
    options.defaultLineEnding = m_settings.options.defaultLineEndings;
    m_document.setFileOptions(options);
}

bool CodeEditFileOperations::loadFile(const Path &path)
{
    m_fileState.modifiedSeen = false;
    codeedittext::ReadLines read;
    const CodeDocument::ReadOutcome outcome = readReporting(path, read);
    if (outcome.status != CodeDocument::ReadOutcome::Read)
        return false;
    setPath(path, true);
    m_host.setFileStamp(m_document.fileStamp());
    m_host.setReadOnly(m_document.fileWritable() ? Edit::Writable : Edit::NotWritable, true);
    m_host.dropSelection();
    m_caret.storePosition(CodeEditBufferPosition(0, 0));
    m_document.takeLines(read);
    m_document.undoHistory().clearUndoHistory();
    m_host.setUnmodified();
    // The endings are made one in the lines only: the document stays
    // unmodified, so that closing a file the user did not edit never writes
    // it (a binary read as text would be corrupted). An edit saves them.
    if (outcome.inconsistentLineEndings)
        tellInconsistentLineEndings(path);
    m_host.updateScrollRanges();
    offerAutoRecovery(path, outcome.codec);
    m_host.attachLanguageServer();
    m_brackets.requestRepaint();
    m_host.announceLoaded();
    return true;
}

bool CodeEditFileOperations::reloadOverEdits(const Path &path)
{
    codeedittext::ReadLines read;
    const CodeDocument::ReadOutcome outcome = readReporting(path, read);
    if (outcome.status != CodeDocument::ReadOutcome::Read)
        return false;
    m_host.setFileStamp(m_document.fileStamp());
    QStringList texts;
    texts.reserve(read.lines.count());
    for (const auto &line : read.lines)
        texts.append(line->text);
    // The file's text goes in as an edit, whatever the write state: the user
    // did not make it, and undoing it must give the edits back.
    const CodeEditBufferPosition caret = m_caret.position();
    m_host.setReadOnly(Edit::Writable, true);
    m_host.dropSelection();
    m_host.updateLines(texts, true);
    m_caret.setPosition(caret, false);
    m_document.takeLineEnding(read);
    m_host.setReadOnly(m_document.fileWritable() ? Edit::Writable : Edit::NotWritable, true);
    m_host.setUnmodified();
    if (outcome.inconsistentLineEndings)
        tellInconsistentLineEndings(path);
    m_host.updateScrollRanges();
    m_brackets.requestRepaint();
    m_host.announceLoaded();
    return true;
}

CodeDocument::ReadOutcome CodeEditFileOperations::readReporting(const Path &path, codeedittext::ReadLines &read)
{
    m_transactionState.textChanged = true;
    syncFileOptions();
    const CodeDocument::ReadOutcome outcome = m_document.readFile(path, read, acceptLossyDecoding);
    if (outcome.status == CodeDocument::ReadOutcome::Failed)
        reportFileError(QStringLiteral("Can't read file"), outcome.error);
    return outcome;
}

void CodeEditFileOperations::tellInconsistentLineEndings(const Path &path)
{
    StudioMessageBox::message(
        StudioMessageBox::Warning, nullptr, QStringLiteral("Code Editor"), QStringLiteral("Inconsistent line endings"),
        QStringLiteral("This file %1 has inconsistent line endings; all line endings have been changed to native "
                       "line endings")
            .arg(path.toString()),
        int(StudioDialog::Ok) | int(StudioDialog::DefaultButton));
}

void CodeEditFileOperations::setPath(const Path &path, bool withFile)
{
    m_document.setPath(path, withFile);
    m_host.setTitle(path.fileName());
    const CodeEditParserRegistry &registry = CodeEditParserRegistry::instance();
    m_host.setParser(registry.parserFor(path.toString()));
    m_host.setSyntaxChecker(dynamic_cast<CodeSyntaxChecker *>(registry.syntaxCheckerFor(path.toString())));
    m_host.applyLanguageMode();
    m_brackets.requestRepaint();
}

void CodeEditFileOperations::reportFileError(const QString &heading, const QString &text)
{
    m_host.showMessage(text);
    StudioMessageBox::message(StudioMessageBox::Critical, QApplication::activeWindow(), QString(), heading, text,
                              int(StudioDialog::Ok) | int(StudioDialog::DefaultButton));
}

void CodeEdit::setText(const QString &text)
{
    // Not recorded: the text replaces the document's lines as they are. The
    // steps before it describe a text that is gone (undoing one would edit
    // the new text at the old places), so the histories go with it; the
    // document stays as modified as it was.
    const bool wasModified = isModified();
    setLines(text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
    document.undoHistory().clearUndoHistory();
    if (wasModified)
        setModified();
    else
        setUnmodified();
}

void CodeEdit::setTextCodecByIndex(int index)
{
    const QStringList names = textCodecNames(true, false);
    // The menu offers only indexes of the list; any other is passed over.
    if (index >= 0 && index < names.size())
        document.setCodecName(names.at(index));
}

void CodeEdit::setLineEndingCRLF()
{
    document.setLineEnding(0);
}

void CodeEdit::setLineEndingLF()
{
    document.setLineEnding(1);
}

void CodeEdit::setLineEndingCR()
{
    document.setLineEnding(2);
}
