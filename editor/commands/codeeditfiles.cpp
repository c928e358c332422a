// Loading the file of a CodeEdit: the codec choice, the check that the
// decoding keeps every byte, the line split with its line ending, and the
// commands that choose a codec or a line ending for the next write.

#include "editor/core/codeedit.h"

#include "editor/commands/codesyntaxchecker.h"

#include "editor/commands/codeeditlinereader.h"
#include "editor/commands/codeedittextcodecs.h"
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

// Qt's system encoding is UTF-8 on this platform (see localeTextCodec).
bool isUtf8Codec(const TextCodec &codec)
{
    return codec.encoding() == QStringConverter::Utf8 || codec.encoding() == QStringConverter::System;
}

} // namespace

// The two codec choices that read the settings (the rest of codeedittext is
// free of them).
TextCodec codeedittext::defaultTextCodec()
{
    if (std::optional<TextCodec> codec = textCodecForName(codeEditSettings::text("Text Editor/Default Codec").toLatin1()))
        return *codec;
    return localeTextCodec();
}

TextCodec codeedittext::detectCodec(QString &codecName, int &byteOrderMark, const QByteArray &bytes)
{
    return detectCodec(codecName, byteOrderMark, bytes, codeEditSettings::boolean("Text Editor/Auto-Detect UTF-8", false),
                       codeEditSettings::text("Text Editor/Default Codec"));
}

bool CodeEdit::load(const Path &path)
{
    const bool loaded = files.loadFile(path);
    if (BookmarksWindow *window = bookmarksWindow())
        window->applyBookmarks(this);
    return loaded;
}

bool CodeEditFileOperations::loadWithCodec(const Path &path, const QString &codecName)
{
    // A load that fails or is refused leaves the document's codec as it was.
    const QString oldCodecName = m_state.codecName;
    m_state.codecName = codecName.isEmpty() ? QStringLiteral("Default") : codecName;
    if (m_editor.load(path))
        return true;
    m_state.codecName = oldCodecName;
    return false;
}

bool CodeEditFileOperations::loadFile(const Path &path)
{
    CodeEdit &editor = m_editor;
    m_state.modifiedSeen = false;
    m_state.textChanged = true;
    QFile file(path.toString());
    if (!file.open(QIODevice::ReadOnly)) {
        reportFileError(QStringLiteral("Can't read file"), QStringLiteral("Can't open %1 for reading").arg(path.toString()));
        return false;
    }
    TextCodec codec("UTF-8");
    codeedittext::ReadLines read;
    // Most files are strict UTF-8 without a mark: those go in chunks
    // straight into lines. Read, never mapped: a mapped file that another
    // process cuts short meanwhile ends the program (SIGBUS) at the first
    // page past its new end, where a read gives the bytes still there.
    QString strictCodecName = m_state.codecName;
    int strictMark = 0;
    // The codec the choice gives bytes of strict UTF-8 without a mark.
    const TextCodec strictCodec = codeedittext::detectCodec(strictCodecName, strictMark, QByteArray());
    codeedittext::Utf8Reading reading = codeedittext::Utf8Reading::NotStrictUtf8;
    if (isUtf8Codec(strictCodec) && codeedittext::byteOrderMarkOf(file.peek(3)) == 0)
        reading = codeedittext::readStrictUtf8Lines(file, read);
    if (reading == codeedittext::Utf8Reading::Read) {
        codec = strictCodec;
        m_state.codecName = strictCodecName;
        byteOrderMark = 0;
    } else {
        // Any other file is read whole and decoded by the chosen codec.
        read.lines.clear();
        read.longestLine = 0;
        const QByteArray bytes = reading == codeedittext::Utf8Reading::Failed || !file.seek(0) ? QByteArray()
                                                                                              : file.readAll();
        if (reading == codeedittext::Utf8Reading::Failed || file.error() != QFileDevice::NoError) {
            reportFileError(QStringLiteral("Can't read file"),
                            QStringLiteral("Can't read %1: %2").arg(path.toString(), file.errorString()));
            return false;
        }
        // A refused decoding leaves the document's codec as it was, so that
        // the next save does not write the old text in the refused codec.
        const QString oldCodecName = m_state.codecName;
        const int oldByteOrderMark = byteOrderMark;
        codec = codeedittext::detectCodec(m_state.codecName, byteOrderMark, bytes);
        codeedittext::SplitText split;
        if (isUtf8Codec(codec) && byteOrderMark == 0 && codeedittext::isStrictUtf8(bytes)) {
            // Strict UTF-8 decodes without loss: the lines are decoded one
            // by one in the pass that finds them.
            split = codeedittext::splitUtf8Lines(bytes);
        } else {
            QString text = codec.decode(bytes);
            if (codeEditSettings::boolean("Text Editor/Verify Decode", true)
                && codeedittext::byteOrderMarkBytes(byteOrderMark) + codec.encode(text) != bytes
                && !acceptLossyDecoding(path)) {
                m_state.codecName = oldCodecName;
                byteOrderMark = oldByteOrderMark;
                return false;
            }
            split = codeedittext::splitLines(text);
        }
        codeedittext::appendLines(read, split.lines);
        read.lineEnding = split.lineEnding;
        read.inconsistent = split.inconsistent;
    }
    setPath(path, true);
    const QFileInfo info(file);
    editor.modificationTime = info.lastModified();
    editor.setReadOnly(info.permissions().testFlag(QFileDevice::WriteOwner) ? Edit::Writable : Edit::NotWritable,
                       true);
    if (editor.hasSelection()) {
        editor.clearSelection();
        editor.updateSelectionHighlight();
    }
    m_state.caret = CodeEditBufferPosition(0, 0);
    editor.buffer.setLines(read.lines, read.longestLine);
    editor.clearUndoHistory();
    editor.setUnmodified();
    lineEnding = read.lineEnding;
    if (read.inconsistent) {
        StudioMessageBox::message(
            StudioMessageBox::Warning, nullptr, QStringLiteral("Code Editor"), QStringLiteral("Inconsistent line endings"),
            QStringLiteral("This file %1 has inconsistent line endings; all line endings have been changed to native "
                           "line endings")
                .arg(path.toString()),
            int(StudioDialog::Ok) | int(StudioDialog::DefaultButton));
        lineEnding = m_state.options.defaultLineEndings;
        editor.setModified();
    } else if (lineEnding == 3) {
        lineEnding = m_state.options.defaultLineEndings;
    }
    fileByteSize = int(std::min<qint64>(file.size(), std::numeric_limits<int>::max()));
    file.close();
    editor.linesChanged();
    editor.columnsChanged();
    offerAutoRecovery(path, codec);
    editor.attachLanguageServer();
    editor.requestRepaint();
    Q_EMIT editor.loaded(&editor);
    Q_EMIT editor.finished();
    return true;
}

void CodeEditFileOperations::setPath(const Path &path, bool withFile)
{
    CodeEdit &editor = m_editor;
    m_state.filePath = path;
    hasFile = withFile;
    editor.setWindowTitle(path.fileName());
    const CodeEditParserRegistry &registry = CodeEditParserRegistry::instance();
    editor.setParser(registry.parserFor(path.toString()));
    editor.setSyntaxChecker(dynamic_cast<CodeSyntaxChecker *>(registry.syntaxCheckerFor(path.toString())));
    editor.applyLanguageMode();
    editor.requestRepaint();
}

TextCodec CodeEditFileOperations::writeCodec() const
{
    if (std::optional<TextCodec> codec = codeedittext::textCodecForName(m_state.codecName.toLatin1()))
        return *codec;
    return codeedittext::defaultTextCodec();
}

void CodeEditFileOperations::reportFileError(const QString &heading, const QString &text)
{
    Q_EMIT m_editor.message(text);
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
    clearUndoHistory();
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
        fields.codecName = names.at(index);
}

void CodeEdit::setLineEndingCRLF()
{
    files.lineEnding = 0;
}

void CodeEdit::setLineEndingLF()
{
    files.lineEnding = 1;
}

void CodeEdit::setLineEndingCR()
{
    files.lineEnding = 2;
}
