#include "debugwindows/filedisassemblycodeedit.h"

#include "debugwindows/disassemblycodeedit.h"
#include "debugwindows/model/filedisassemblytext.h"
#include "editor/parsers/disassemblycodeeditparser.h"
#include "icons/images.h"
#include "support/addresslineindex.h"
#include "support/runcommand.h"

#include <QDir>
#include <QFileInfo>

FileDisassemblyCodeEdit::FileDisassemblyCodeEdit(QWidget *parent, const Path &path, Qt::WindowFlags flags)
    : CodeEdit(parent, nullptr, flags, 2, true), m_parser(std::make_unique<DisassemblyCodeEditParser>())
{
    setWindowIcon(QIcon(*disassemblyPixmap()));
    setReadOnly(Edit::NeverEditable, true);
    setLineNumberMode(5);
    setPath(path, false);
    setParser(m_parser.get());
    displayOptions.updateFoldMarginWidth();
}

FileDisassemblyCodeEdit::~FileDisassemblyCodeEdit()
{
    // The editor's own teardown may still colour: it keeps no pointer to
    // the parser that goes with this object.
    parser = nullptr;
    buffer.parser = nullptr;
}

AddressLineIndex &FileDisassemblyCodeEdit::newIndex()
{
    m_index = std::make_unique<AddressLineIndex>();
    return *m_index;
}

void FileDisassemblyCodeEdit::refreshMarks()
{
    const QFileInfo file(path().toString());
    if (!file.exists() || file.lastModified() == m_fileTime)
        return;
    if (!disassemble(false))
        return; // the time stays: the next refresh tries again
    m_fileTime = file.lastModified();
    setLineNumberMode(m_index && !m_index->isEmpty() ? 5 : 0);
}

bool FileDisassemblyCodeEdit::load(const Path &path)
{
    setPath(path, false);
    refreshMarks();
    return true;
}

void FileDisassemblyCodeEdit::setLines(const QStringList &texts)
{
    beginTransaction(0, 0);
    CodeEdit::setLines(texts);
    markDisassemblyFoldsOf(buffer, texts);
    requestRepaint();
    endTransaction(0);
}

qint64 FileDisassemblyCodeEdit::lineAddress(int lineIndex)
{
    std::uint64_t address = 0;
    std::uint32_t length = 0;
    if (!m_index || !m_index->addressOfLine(lineIndex + 1, &address, &length))
        return -1;
    return qint64(address);
}

bool FileDisassemblyCodeEdit::locateAddress(quint64 address)
{
    int line = 0;
    if (!m_index || !m_index->lineContaining(address, &line))
        return false;
    setExecutionLine(line);
    return true;
}

ObjdumpDisassemblyCodeEdit::ObjdumpDisassemblyCodeEdit(QWidget *parent, const Path &path, const QString &program,
                                                       bool showSource, Qt::WindowFlags flags)
    : FileDisassemblyCodeEdit(parent, path, flags),
      m_program(program.isEmpty() ? QStringLiteral("objdump") : program), m_showSource(showSource),
      m_timeBudget(runProcessTimeLimit), m_outputLimit(runProcessOutputLimit)
{
}

bool ObjdumpDisassemblyCodeEdit::disassemble(bool)
{
    QStringList arguments{QDir::cleanPath(m_program), QStringLiteral("-d")};
    if (m_showSource)
        arguments << QStringLiteral("-S");
    arguments << path().toString();
    QStringList output;
    QStringList errors;
    Cancellation token = Cancellation::withBudget(m_timeBudget, 0, arguments.first());
    const int status = runProcess(arguments, true, QString(), &output, &errors, QByteArray(), token, m_outputLimit);
    if (token.stopped()) {
        setLines({token.message()});
        return false;
    }
    // A cut output is shown as far as it goes, its last line saying so.
    if (status != 0 && status != runProcessOutputCut) {
        setLines({QStringLiteral("error: cannot start '") + QDir::cleanPath(m_program) + QLatin1Char('\'')});
        return false;
    }
    QStringList text;
    AddressLineIndex &index = newIndex();
    appendObjdumpLines(output, text, index);
    index.sort();
    setLines(text);
    return true;
}
