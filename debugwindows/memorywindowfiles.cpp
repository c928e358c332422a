// The Memory window's commands that place memory, save and load files,
// export, copy, write edited entries and keep the session state.

#include "debugwindows/memorywindow.h"

#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/debugwindowset.h"
#include "settings/environment/environmentsettings.h"
#include "support/atomicfile.h"
#include "support/hexception.h"
#include "target/binaryloadfile.h"
#include "target/hexloadfile.h"
#include "target/intelhexloadfile.h"
#include "target/loadfilewriters.h"
#include "target/srecordloadfile.h"
#include "target/tihexloadfile.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QDomElement>
#include <QFileDialog>
#include <QFileInfo>

#include <vector>

namespace {

// The static is built on the first call and returned by reference, so setFileQuestion() replaces
// the very object that saveRange() and loadFile() call. The default asks Qt's dialogs, which
// return an empty string on cancel.
MemoryWindow::FileQuestion &fileQuestion()
{
    static MemoryWindow::FileQuestion question = [](QWidget *parent, bool save, const QString &filter) {
        return save ? QFileDialog::getSaveFileName(parent, QStringLiteral("Choose a file"), QString(), filter)
                    : QFileDialog::getOpenFileName(parent, QStringLiteral("Choose a file"), QString(), filter);
    };
    return question;
}

// Only the digits are turned to upper case, so the prefix keeps its small x: 255 gives "0xFF".
QString hexAddressText(uint64_t address) { return QStringLiteral("0x") + QString::number(address, 16).toUpper(); }

// The caller owns the reader. An extension that none of the tests match ends at the TI hex reader,
// which is how "txt" gets there.
std::unique_ptr<LoadFileInterface> openLoadFile(const QString &extension, const QString &path)
{
    if (extension == QLatin1String("bin"))
        return std::make_unique<BinaryLoadFile>(path);
    if (extension == QLatin1String("srec"))
        return std::make_unique<SRecordLoadFile>(path);
    if (extension == QLatin1String("hex"))
        return std::make_unique<IntelHexLoadFile>(path);
    if (extension == QLatin1String("lst"))
        return std::make_unique<HexLoadFile>(path);
    return std::make_unique<TIHexLoadFile>(path);
}

} // namespace

bool locateMemoryOfExpression(const QString &expression)
{
    const DebugWindowSet *set = DebugWindowSet::instance();
    // The cast gives null both when there is no active window and when the active one is of
    // another class, so one test covers both cases.
    auto *window = set ? qobject_cast<MemoryWindow *>(set->activeMemoryWindow()) : nullptr;
    if (!window || expression.isEmpty())
        return false;
    runDebugWindowAction([&] {
        // The expression goes into the texts unchanged: "p->x" becomes "&p->x" and "sizeof(p->x)".
        window->update(QLatin1Char('&') + expression, QStringLiteral("sizeof(") + expression + QLatin1Char(')'));
    });
    debugWindowHost()->showWindow(window);
    return true;
}

void MemoryWindow::setFileQuestion(FileQuestion question)
{
    // There is one question for the whole process, so a replacement applies to every Memory window
    // until the next call.
    fileQuestion() = std::move(question);
}

// --- Placing memory

void MemoryWindow::update(SymbolicDebuggerAddress address)
{
    // The question comes before the field and the start address are touched, so a refusal leaves
    // both as they were. The byte count stays the same in this overload.
    if (!confirmDisplay(address, m_byteCount))
        return;
    m_addressField->setText(hexAddressText(address));
    m_startAddress = address;
    runWindowAction([this] { readMemory(); });
}

void MemoryWindow::update(SymbolicDebuggerAddress address, uint count)
{
    if (!confirmDisplay(address, count))
        return;
    m_addressField->setText(hexAddressText(address));
    m_sizeField->setText(QString::number(count));
    // The count came with the command: no question about its size follows.
    m_confirmSize = false;
    // Field texts and stored numbers are set together here, so no evaluation of the fields is left
    // pending.
    m_evaluatePending = false;
    m_startAddress = address;
    m_byteCount = count;
    runWindowAction([this] { readMemory(); });
}

void MemoryWindow::adjustAddress(int bytes)
{
    // The signed step is widened first, so a negative one wraps as unsigned arithmetic, and the
    // mask then keeps the sum within the view's address range. With start 0x10, a step of -32 and
    // a mask of 0xFFFFFFFF, the result is 0xFFFFFFF0.
    update(SymbolicDebuggerAddress((m_startAddress + uint64_t(int64_t(bytes))) & m_view->addressMask()));
}

void MemoryWindow::locate(const QString &expression, const QString &typeText, const QString &valueText)
{
    const MemoryLocateTexts texts = memoryLocateTexts(
        expression, typeText, valueText, environmentSettingOn(QStringLiteral("Environment/Memory Window/Locate Sets Size")));
    // The entry width is settled before update() places the memory. A width that
    // isMemoryUnitSize() does not accept leaves the current unit size alone, and the address and
    // size are still updated.
    if (environmentSettingOn(QStringLiteral("Environment/Memory Window/Locate Sets Entry Width"))) {
        const uint64_t width = evaluateExpression(nullptr, texts.widthExpression);
        if (isMemoryUnitSize(width))
            changeUnitSize(uint32_t(width));
    }
    update(texts.addressText, texts.sizeText);
}

// --- Files

void MemoryWindow::runFileCommand(const QString &caption, const std::function<void()> &command)
{
    // Commands use a thrown HException as their way out: it skips the rest of the command, and its
    // text becomes the detail of the box. Control then returns normally to the caller, so code
    // after runFileCommand() runs after a failure too. Exceptions of other types pass through.
    try {
        command();
    } catch (const HException &e) {
        StudioMessageBox::message(StudioMessageBox::Critical, this, caption, caption + QStringLiteral(" failed"),
                                  e.text(), StudioMessageBox::Ok);
    }
}

void MemoryWindow::saveDisplayed(const QString &extension)
{
    const MemoryReadRange range = readRange();
    saveRange(extension, range.first, range.length);
}

void MemoryWindow::saveSelected(const QString &extension)
{
    if (!m_view->hasSelection())
        return;
    const uint64_t start = m_view->selectionStart();
    // The selection's end is its last selected byte, hence the + 1: 0x100 to 0x10F is 16 bytes.
    saveRange(extension, start, uint32_t(m_view->selectionEnd() - start + 1));
}

// The extension is the only format key for these commands. It makes the dialog's filter and
// selects the writer or reader, so a string used here must be known to both saveRange() and
// openLoadFile().
void MemoryWindow::saveToBinary() { saveDisplayed(QStringLiteral("bin")); }
void MemoryWindow::saveToSRecord() { saveDisplayed(QStringLiteral("srec")); }
void MemoryWindow::saveToIntelHex() { saveDisplayed(QStringLiteral("hex")); }
void MemoryWindow::saveToHex() { saveDisplayed(QStringLiteral("lst")); }
void MemoryWindow::saveToTIHex() { saveDisplayed(QStringLiteral("txt")); }
void MemoryWindow::saveSelectionToBinary() { saveSelected(QStringLiteral("bin")); }
void MemoryWindow::saveSelectionToSRecord() { saveSelected(QStringLiteral("srec")); }
void MemoryWindow::saveSelectionToIntelHex() { saveSelected(QStringLiteral("hex")); }
void MemoryWindow::saveSelectionToHex() { saveSelected(QStringLiteral("lst")); }
void MemoryWindow::saveSelectionToTIHex() { saveSelected(QStringLiteral("txt")); }
void MemoryWindow::loadFromBinary() { loadFile(QStringLiteral("bin")); }
void MemoryWindow::loadFromSRecord() { loadFile(QStringLiteral("srec")); }
void MemoryWindow::loadFromIntelHex() { loadFile(QStringLiteral("hex")); }
void MemoryWindow::loadFromHex() { loadFile(QStringLiteral("lst")); }
void MemoryWindow::loadFromTIHex() { loadFile(QStringLiteral("txt")); }

void MemoryWindow::saveRange(const QString &extension, uint64_t start, uint64_t length)
{
    // Checked before the dialog opens, and it also bounds the buffer allocated below.
    if (length > maximumMemoryWindowBytes) {
        StudioMessageBox::message(StudioMessageBox::Warning, this, QStringLiteral("Save"),
                                  QStringLiteral("Excessive size in ") + windowTitle(),
                                  memoryRangeTooLargeText(length), StudioMessageBox::Ok);
        return;
    }
    const QString answer = fileQuestion()(this, true, QStringLiteral("*.") + extension);
    // A cancelled dialog ends the command before anything is looked at.
    if (answer.isEmpty())
        return;
    // The checks, the write and the error text all use this name and not the raw answer, since it
    // can differ from what the dialog returned.
    const QString name = memorySaveName(answer, extension);
    const QFileInfo info(name);
    // isWritable() is false for a missing file as well, so without the existence test every new
    // file name would be refused.
    if (info.exists() && !info.isWritable()) {
        StudioMessageBox::message(StudioMessageBox::Warning, this, QString(), info.fileName() + QStringLiteral(" read-only"),
                                  info.absoluteFilePath() +
                                      QStringLiteral("\n\nThis file exists and is not writable. Please use a different filename."),
                                  StudioMessageBox::Ok);
        return;
    }
    runFileCommand(QStringLiteral("Save"), [&] {
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        if (!debugger)
            throw HException(QStringLiteral("No debugger to read the memory from"));
        std::vector<unsigned char> bytes(static_cast<size_t>(length));
        const quint32 read = debugger->readMemory(memorySpace(), start, quint32(length), bytes.data());
        // A short read throws before any output is opened, so an existing file keeps its contents
        // when the memory cannot be read in full.
        if (read != length)
            throw HException(QStringLiteral("Only %1 of %2 bytes could be read from 0x%3")
                                 .arg(read)
                                 .arg(length)
                                 .arg(start, 0, 16));
        // The binary form holds the bytes alone, without their start address, and is written in
        // one step. The other formats go through a writer that is given the address first.
        if (extension == QLatin1String("bin")) {
            QString error;
            if (!writeFileAtomically(name, QByteArrayView(bytes.data(), qsizetype(bytes.size())), &error))
                throw HException(QStringLiteral("cannot write ") + name + QStringLiteral(": ") + error);
            return;
        }
        std::unique_ptr<CodeBuffer> writer = makeCodeBuffer(extension, name);
        writer->setAddress(uint32_t(start));
        // The bytes are passed in ascending address order, and finish() must wait until the last
        // of them has been put.
        for (unsigned char byte : bytes)
            writer->putByte(byte);
        writer->finish(0);
    });
}

void MemoryWindow::loadFile(const QString &extension)
{
    const QString path = fileQuestion()(this, false, QStringLiteral("*.") + extension);
    if (path.isEmpty())
        return;
    runFileCommand(QStringLiteral("Load"), [&] {
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        if (!debugger)
            throw HException(QStringLiteral("No debugger to write the memory to"));
        // The whole file is read before anything is written to the target.
        std::unique_ptr<LoadFileInterface> file = openLoadFile(extension, path);
        // A file without addresses of its own is placed at the window's start address. This has to
        // happen before the sections are taken, because their addresses decide where the writes
        // go.
        if (!file->hasAddresses())
            file->setLoadAddress(m_startAddress);
        // The sections are a reference obtained from the reader, so the reader has to stay alive
        // until the loop is done.
        LoadFileSections &sections = file->sections();
        const QString space = memorySpace();
        for (int i = 0; i < sections.count(); ++i) {
            LoadFileSectionInterface &section = sections.at(i);
            const quint32 written = debugger->writeMemory(space, section.address(), section.size(), section.data(false));
            // A short write ends the loop. Sections written earlier stay in the target, and later
            // ones are not tried.
            if (written != section.size())
                throw HException(QStringLiteral("Only %1 of %2 bytes could be written at 0x%3")
                                     .arg(written)
                                     .arg(section.size())
                                     .arg(section.address(), 0, 16));
        }
    });
    // Runs after a failed load as well, because some sections may already have changed the target.
    // A cancelled dialog returns earlier and does not get here.
    runWindowAction([this] { evaluate(); });
}

void MemoryWindow::exportToBinary()
{
    const MemoryReadRange range = readRange();
    if (range.length > maximumMemoryWindowBytes) {
        StudioMessageBox::message(StudioMessageBox::Warning, this, QStringLiteral("Export"),
                                  QStringLiteral("Excessive size in ") + windowTitle(),
                                  memoryRangeTooLargeText(range.length), StudioMessageBox::Ok);
        return;
    }
    // Unlike a save, this asks for no file: the bytes open as a new binary document. A short read
    // throws first, so no partly filled document appears.
    runFileCommand(QStringLiteral("Export"), [&] {
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        if (!debugger)
            throw HException(QStringLiteral("No debugger to read the memory from"));
        QByteArray bytes(qsizetype(range.length), '\0');
        const quint32 read = debugger->readMemory(memorySpace(), range.first, quint32(range.length),
                                                  reinterpret_cast<unsigned char *>(bytes.data()));
        if (read != range.length)
            throw HException(QStringLiteral("Only %1 of %2 bytes could be read from 0x%3")
                                 .arg(read)
                                 .arg(range.length)
                                 .arg(range.first, 0, 16));
        debugWindowHost()->newBinaryDocument(bytes);
    });
}

void MemoryWindow::selectAll() { m_view->selectAll(); }

void MemoryWindow::copy()
{
    if (m_view->hasSelection())
        m_view->copySelection();
    else
        m_view->copyText(false);
}

// What the view shows is what the target holds after the write: the value
// read back, or none (an unreadable entry) when the read gave nothing. The
// other windows read the target again once the edit is done.
void MemoryWindow::entryChanged(SymbolicDebuggerAddress address, std::optional<uint64_t> &value)
{
    // The argument carries the typed value in and the value to show out. The typed one is kept and
    // the argument cleared before anything can fail, so without a debugger the entry comes back
    // with no value instead of the typed text. An absent value is written as 0.
    const uint64_t typed = value.value_or(0);
    value.reset();
    runWindowAction([&] {
        SymbolicDebuggerInterface *debugger = debugWindowHost()->debugger();
        if (!debugger)
            return;
        // Taken once, so that the write and the read back access the target in the same way.
        const bool sized = m_accessByWidth->isChecked();
        debugger->writeMemoryValue(memorySpace(), address, typed, int(m_unitSize), sized);
        // Started before the read back, so the other windows are refreshed even when that read
        // gives nothing. Starting a running timer again restarts it, which merges quick edits into
        // one refresh.
        m_afterWrite.start();
        EntryDumper dumper;
        // Length and unit size are the same number, so the dump covers just the edited entry: with
        // a unit size of 4, four bytes as one value.
        debugger->dumpMemory(memorySpace(), address, m_unitSize, int(m_unitSize), sized, &dumper);
        if (dumper.received())
            value = dumper.value();
    });
}

// --- Session

void MemoryWindow::resetSessionState() { m_states.clear(); }

void MemoryWindow::saveSessionState(QDomDocument &document, QDomElement &element, const QString &)
{
    // Has to come before the write, so that the window's present settings are among the states
    // saved.
    storeState();
    writeMemoryWindowStates(document, element, m_states.states());
}

void MemoryWindow::restoreSessionState(QDomDocument &, QDomElement &element, const QString &)
{
    // The states are added to those already held, so resetSessionState() must run first if only
    // the session's own are wanted. Each one is moved into the list, which then owns it.
    for (auto &state : readMemoryWindowStates(element))
        m_states.append(std::move(state));
    // With no state to choose from, the window keeps its present settings.
    if (m_states.isEmpty())
        return;
    // The first state in the list becomes the current one, and it must be set before applyState()
    // is called. The pointer is borrowed from the list.
    m_states.setCurrent(m_states.states().front().get());
    applyState();
}
