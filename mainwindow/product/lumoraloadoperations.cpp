/*
 * Writes program files to the connected target, checks them against its memory, and runs the debug
 * start and restart that build on this. Single files, chosen from a menu or given by a caller, and
 * the entries of a debug start go through downloadLoadFiles() or verifyLoadFiles(), while
 * programProject() runs separate unlock, erase, program, verify and lock steps. Both ways keep the
 * target's access open through a session object, and scope guards clean up when a step throws.
 * Failures travel to the caller as exceptions; the menu entries catch them and show them in the
 * window.
 */
#include "mainwindow/product/lumoraloadoperations.h"

#include "mainwindow/product/lumoradebugsession.h"

#include "console/outputwindow.h"
#include "console/verifydiffdialog.h"
#include "console/debugterminalwidget.h"
#include "debugger/symbolic/programdownloadinterface.h"
#include "debugger/symbolic/symbolicdebuggerinterface.h"
#include "debugwindows/targetcommandreasons.h"
#include "mainwindow/product/lumorawindow.h"
#include "mainwindow/product/outputwindowlookup.h"
#include "mainwindow/product/targetmemoryupload.h"
#include "mainwindow/product/targetioserverwindow.h"
#include "target/studiocancelexception.h"
#include "mainwindow/product/targetwindowhooks.h"
#include "mainwindow/studiowindow/studiofilecommands.h"
#include "project/projectsystem.h"
#include "settings/environment/environmentsettings.h"
#include "support/hexception.h"
#include "support/memoryrange.h"
#include "support/path.h"
#include "support/sectionlines.h"
#include "target/loadfilefactory.h"
#include "target/programmingengine.h"
#include "target/projectloadfilelist.h"
#include "target/targetinterface.h"
#include "target/targetinterfacehelperfunctions.h"
#include "target/targetinterfacepropertyvalue.h"
#include "target/targetmemoryinterface.h"
#include "widgets/actions/commandavailability.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/menus/studiopopupmenu.h"

#include <QApplication>
#include <QFileDialog>
#include <QScopeGuard>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

const QString targetSystemCaption = QStringLiteral("Target System");

// One load session of the target: begun at construction, ended by end() on
// the way out of the work, or by the destructor on every other way out
// (where a failing "Load End" script must not hide the first failure).
class TargetLoadSession
{
public:
    // If beginTargetAccess() throws, the object was never constructed and its destructor does not
    // run, so no end is sent for an access that did not begin.
    explicit TargetLoadSession(TargetInterface *target) : m_target(target) { m_target->beginTargetAccess(); }
    ~TargetLoadSession()
    {
        // end() leaves null behind, so a session closed in the regular way is not closed a second
        // time.
        if (!m_target)
            return;
        // An exception leaving the destructor while another one unwinds the stack would terminate
        // the program.
        try {
            m_target->endTargetAccess();
        } catch (...) {
        }
    }
    // A copy would end the same access twice.
    TargetLoadSession(const TargetLoadSession &) = delete;
    TargetLoadSession &operator=(const TargetLoadSession &) = delete;

    // The pointer is cleared before the call: if endTargetAccess() throws, the error reaches the
    // caller and the destructor does not repeat the call. It may be called once per session, since
    // the pointer is null afterwards.
    void end() { std::exchange(m_target, nullptr)->endTargetAccess(); }

private:
    TargetInterface *m_target;
};

// A missing target and an unconnected one end in the same exception, so callers can use the result
// without testing it.
TargetInterface *requireConnectedTarget(LumoraWindow &window)
{
    TargetInterface *target = window.targetInterface();
    if (!target || !target->isConnected())
        throw HException("No target connected");
    return target;
}

bool canVerifyOn(TargetInterface *target)
{
    return target->capabilities() & LumoraWindow::CanVerify;
}

// The part after the last slash: in "/a/b/app.elf" that slash is at 4, so the text from 5 on is
// "app.elf". Without a slash, lastIndexOf() gives -1 and the whole text from 0 is kept.
QString loadFileBaseName(const QByteArray &path)
{
    const QString text = QString::fromLocal8Bit(path);
    return text.mid(text.lastIndexOf(QLatin1Char('/')) + 1);
}

// Converts sections to the form the comparison dialog takes. Given a target, it leaves out the
// sections that target excludes; with null it keeps them all, as is done for data read back.
std::vector<ByteSection> byteSections(const LoadFileSections &sections, TargetInterface *target)
{
    std::vector<ByteSection> result;
    for (int i = 0; i < sections.count(); ++i) {
        const LoadFileSectionInterface &section = sections.at(i);
        if (target && target->isSectionExcluded(QString::fromLatin1(section.name()), section.address(), section.size()))
            continue;
        ByteSection bytes;
        bytes.name = QString::fromLatin1(section.name());
        bytes.address = section.address();
        const std::uint8_t *data = section.data(false);
        // A section that has no data becomes zeros over its full size, so one of 16 bytes still
        // takes 16 bytes in the comparison.
        bytes.bytes = data ? QByteArray(reinterpret_cast<const char *>(data), int(section.size()))
                           : QByteArray(int(section.size()), '\0');
        result.push_back(std::move(bytes));
    }
    return result;
}

QString deviceTitle(TargetInterface *target)
{
    TargetInterfacePropertyValue *device = target->deviceTypeValue();
    const QString type = device ? device->propertyValue() : QString();
    return type + QStringLiteral(" - ") + target->name();
}

void showComparison(QWidget *parent, const QString &fileName, TargetInterface *target, TargetMemoryInterface &memory,
                    const LoadFileSections &expected, const LoadFileSections &readBack)
{
    VerifyDiffDialog dialog(fileName, byteSections(expected, target), deviceTitle(target),
                            byteSections(readBack, nullptr), 2 * memory.wordSize(), parent);
    dialog.exec();
}

// Enter answers Yes and Escape answers No, so dismissing the question skips the comparison.
bool askCompare(QWidget *parent)
{
    return StudioMessageBox::message(StudioMessageBox::Critical, parent, targetSystemCaption,
                                     QStringLiteral("Verifier has found errors"),
                                     QStringLiteral("Do you want to compare the differences?"),
                                     int(StudioDialog::Yes) | int(StudioDialog::DefaultButton),
                                     int(StudioDialog::No) | int(StudioDialog::EscapeButton))
           == StudioDialog::Yes;
}

void reportVerified(QWidget *parent)
{
    StudioMessageBox::message(StudioMessageBox::Success, parent, targetSystemCaption,
                              QStringLiteral("Verify complete"), QStringLiteral("Verifier has found no errors."),
                              int(StudioDialog::Ok) | int(StudioDialog::DefaultButton));
}

void withWaitCursor(const std::function<void()> &work)
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The guard makes
    // it also when work() throws.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    work();
}

// The programming steps of one run over the files of a project, each file in
// a group of the target log; the erased ranges are shared by the run.
class ProgrammingRun
{
public:
    // The run owns nothing but its range list: window, target and memory must outlive it. The
    // operations must come without the region bits, because later steps compare the whole value
    // with a single flag.
    ProgrammingRun(QWidget *window, TargetInterface *target, TargetMemoryInterface &memory, std::uint32_t operations,
                   std::uint32_t total)
        : m_window(window), m_target(target), m_memory(memory), m_helper(target->helperFunctions()),
          m_operations(operations), m_total(total)
    {
    }

    // Exceptions are noted and thrown on, so a failure or a cancel also ends the loop in
    // programProject() and the files after this one are not programmed.
    void program(LoadFileListEntry &entry)
    {
        m_helper->beginGroup(QStringLiteral("Programming '") + loadFileBaseName(entry.name) + QStringLiteral("' on ")
                                 + m_target->name(),
                             1, true, true);
        // A run the user stopped says so in its group's result; one that
        // failed reads "Failed".
        bool cancelled = false;
        bool failed = false;
        // The guard runs when the method is left, after a catch block has set its flag. It reads
        // the flags by reference, which is why they are declared before it.
        const auto closeGroup = qScopeGuard([&] {
            if (cancelled)
                m_helper->endUnfinishedGroup(true, QStringLiteral("Programming cancelled"));
            else if (failed)
                m_helper->endUnfinishedGroup(false, QString());
            else
                m_helper->endGroup(QString());
        });
        // The cancel handler has to come first, or the general one would record the user's stop as
        // a failure.
        try {
            programSteps(entry);
        } catch (const StudioCancelException &) {
            cancelled = true;
            throw;
        } catch (...) {
            failed = true;
            throw;
        }
    }

private:
    void programSteps(LoadFileListEntry &entry)
    {
        using Options = LumoraLoadOperations;
        LoadFileSections &sections = entry.file->sections();
        // Checked before the first step that changes the device.
        checkLoadSectionsFit(m_target, &m_memory, sections);
        // The steps keep this order whichever bits are set: protected memory has to be unlocked
        // before it is erased, and locked last. The final argument of eraseSections() is true as
        // soon as another step is asked for too, so Erase with Program passes true and Erase alone
        // passes false.
        if (m_operations & Options::Unlock)
            unlockSections(m_target, &m_memory, sections, m_total);
        // Erased alone, every area; before programming, only where needed.
        if (m_operations & Options::Erase)
            eraseSections(m_target, &m_memory, m_ranges, sections, m_total, false, false,
                          m_operations != Options::Erase);
        if (m_operations & Options::Program) {
            programSections(m_target, &m_memory, m_ranges, sections, m_total, false, false);
            m_target->programmingFinished();
        }
        // Without the Verify bit this is true and verify() is not called, so a run that only locks
        // still locks.
        const bool verified = !(m_operations & Options::Verify) || verify(entry, sections);
        if (m_operations & Options::Lock) {
            // Locking contents that did not verify could leave the device
            // locked with a wrong image.
            if (verified)
                lockSections(m_target, &m_memory, sections, m_total);
            else
                m_helper->message(QStringLiteral("Lock skipped: verification failed"), 0);
        }
    }

    // A mismatch is a result and not an exception: the user is offered a comparison, and the run
    // goes on with the next file.
    bool verify(LoadFileListEntry &entry, LoadFileSections &sections)
    {
        const bool verified = verifySections(m_target, &m_memory, m_ranges, sections, m_total, false, false);
        // Success gets a dialog only if verifying is the sole step. With Program and Verify both
        // set the values differ, and the run goes on without stopping for an answer.
        if (verified && m_operations == LumoraLoadOperations::Verify)
            reportVerified(m_window);
        if (!verified && askCompare(m_window)) {
            LoadFileSections readBack;
            // Reads the same sections back from the device. The wait cursor is gone again before
            // the comparison dialog opens.
            withWaitCursor([&] { uploadSections(m_target, &m_memory, sections, m_total, readBack); });
            // Titled with the file compared: the project's output file names
            // only the main one.
            showComparison(m_window, loadFileBaseName(entry.name), m_target, m_memory, sections, readBack);
        }
        return verified;
    }

    QWidget *m_window;
    TargetInterface *m_target;
    TargetMemoryInterface &m_memory;
    TargetInterfaceHelperFunctions *m_helper;
    std::uint32_t m_operations;
    std::uint32_t m_total;
    // Kept for the whole run and not per file: where two files share an area, erasing it again for
    // the second would wipe what was written for the first.
    MemoryRangeList m_ranges;
};

// A load file without sections, filled by the target's read-back.
class ReadBackFile : public StandardLoadFile
{
public:
    bool hasAddresses() const override { return true; }
    // The sections arrive with the addresses they were read from, so there is nothing to move.
    void setLoadAddress(std::uint64_t) override {}

protected:
    // There is nothing to parse: it reports success with no sections, and uploadLoadFile() is
    // given the object to fill.
    bool readSections() override { return true; }
};

} // namespace

// Null and a target without memory end in the same exception, so the returned reference can be
// used at once.
TargetMemoryInterface &requireTargetMemory(TargetInterface *target)
{
    TargetMemoryInterface *memory = target ? target->memory() : nullptr;
    if (!memory)
        throw HException("Target has no memory interface");
    return *memory;
}

// The window is kept by reference, also inside the file question, and must outlive this object.
// The question returns an empty path when the user cancels, which loadChosenFile() takes as
// nothing to do.
LumoraLoadOperations::LumoraLoadOperations(LumoraWindow &window)
    : m_window(window),
      m_fileQuestion([&window](const QString &caption, const QString &filter) {
          return QFileDialog::getOpenFileName(&window, caption, QString(), filter);
      })
{
}

void LumoraLoadOperations::refreshWindow()
{
    // The state is set to the value it already has. Together with the command update this brings
    // the window in line with a load that has just begun or ended.
    m_window.setState(m_window.state());
    m_window.updateTargetCommands();
}

// ---- Lists of load files

void LumoraLoadOperations::downloadLoadFiles(LoadFileList &files, bool restart)
{
    TargetInterface *target = requireConnectedTarget(m_window);
    sortLoadFiles(files);
    // One file needs no overlap test. With several, an overlap would let one file overwrite part
    // of another, so it is refused before anything is erased.
    if (files.size() > 1 && loadFilesOverlap(files))
        throw HException("cannot download multiple load files because they overlap");
    // A target without a memory interface is no error here: the active debugger writes the files
    // instead, and the fit check, erase and verification of this method are passed over.
    const bool hasMemory = target->memory() != nullptr;
    if (hasMemory) {
        for (LoadFileListEntry &entry : files) {
            if (entry.flag)
                target->checkLoadFileFits(entry.file);
        }
    }
    m_downloadInProgress = true;
    // Declared before the session, so when a step throws, the session ends first and the refresh
    // then sees the flag already cleared.
    const auto done = qScopeGuard([this] {
        m_downloadInProgress = false;
        refreshWindow();
    });
    TargetLoadSession session(target);
    refreshWindow();
    if (!hasMemory) {
        downloadThroughDebugger(files);
        session.end();
        return;
    }
    // Every erase is done before the first write. Files can share an erase block, and erasing for
    // the second after writing the first would destroy the first one's data.
    if (target->eraseAllBeforeDownload()) {
        target->eraseAll();
    } else {
        for (LoadFileListEntry &entry : files) {
            if (entry.flag)
                target->eraseLoadFile(entry.file, entry.name.constData(), restart, true);
        }
    }
    for (LoadFileListEntry &entry : files) {
        if (entry.flag)
            target->downloadLoadFile(entry.file, entry.name.constData(), restart, true);
    }
    target->programmingFinished();
    // Takes both the target's ability and the user's setting. The call opens a session inside this
    // one, so the begin and end calls on the target nest. It passes false for reportSuccess, so a
    // good result stays silent.
    if (canVerifyOn(target) && environmentSettingOn(QStringLiteral("Target/Enable Load Verification")))
        verifyLoadFiles(files, restart, false, true);
    session.end();
}

// The debugger of the active entry writes each enabled file, in order.
void LumoraLoadOperations::downloadThroughDebugger(const LoadFileList &files)
{
    // Only the active entry's debugger is asked. One that cannot download programs gives null in
    // the cast and is reported like a target without memory.
    DebugProject *active = m_window.activeDebugProject();
    auto *writer = active ? dynamic_cast<ProgramDownloadInterface *>(active->debugger) : nullptr;
    if (!writer)
        throw HException("Target has no memory interface");
    for (const LoadFileListEntry &entry : files) {
        if (!entry.flag)
            continue;
        QString error;
        // The first failure stops the loop, and files written before it stay on the target. A
        // debugger that gives no text gets a general message.
        if (!writer->downloadProgram(Path(QString::fromLocal8Bit(entry.name)), error))
            throw HException(error.isEmpty() ? QStringLiteral("Download failed") : error);
    }
}

// Checks the enabled files in turn and stops at the first mismatch, which returns normally,
// without the success message. reportSuccess is true for a verification asked for by itself and
// false for the one that follows a download.
void LumoraLoadOperations::verifyLoadFiles(LoadFileList &files, bool restart, bool reportSuccess, bool finalPass)
{
    TargetInterface *target = requireConnectedTarget(m_window);
    // The result is not needed: the call is there to throw before a session begins if the target
    // has no memory.
    requireTargetMemory(target);
    TargetLoadSession session(target);
    const auto done = qScopeGuard([this] { refreshWindow(); });
    refreshWindow();
    for (LoadFileListEntry &entry : files) {
        if (!entry.flag)
            continue;
        if (!target->verifyLoadFile(entry.file, entry.name.constData(), restart, finalPass)) {
            // Handled while the session is still open, because the comparison reads the target's
            // memory again.
            reportMismatch(target, entry);
            session.end();
            return;
        }
    }
    if (reportSuccess)
        reportVerified(&m_window);
    session.end();
}

bool LumoraLoadOperations::reportMismatch(TargetInterface *target, LoadFileListEntry &entry)
{
    if (!askCompare(&m_window))
        return false;
    // Asked again after the question, since the target may have gone while the user was deciding.
    if (!m_window.isTargetConnected())
        return false;
    ReadBackFile readBack;
    withWaitCursor([&] { target->uploadLoadFile(entry.file, entry.name.constData(), &readBack); });
    showComparison(&m_window, loadFileBaseName(entry.name), target, requireTargetMemory(target),
                   entry.file->sections(), readBack.sections());
    return false;
}

void LumoraLoadOperations::forgetLoadFiles(LoadFileList &files)
{
    // An entry whose file did not open holds none.
    for (LoadFileListEntry &entry : files) {
        if (entry.file)
            entry.file->releaseSectionCopies();
    }
    // The files have dropped their own section copies by now, which works without a target;
    // releasing what the target holds for them needs one.
    TargetInterface *target = m_window.targetInterface();
    if (!target)
        return;
    for (LoadFileListEntry &entry : files) {
        if (entry.file)
            target->releaseLoadFile(entry.file);
    }
}

// ---- One file

void LumoraLoadOperations::downloadFile(LoadFileInterface *file, const QString &path)
{
    loadOneFile(file, path, FileAction::Download);
}

void LumoraLoadOperations::verifyFile(LoadFileInterface *file, const QString &path)
{
    loadOneFile(file, path, FileAction::Verify);
}

// Wraps the file in a list of one entry, so that it takes the same path as the files of a project.
// The target is reset before its access begins.
void LumoraLoadOperations::loadOneFile(LoadFileInterface *file, const QString &path, FileAction action)
{
    TargetInterface *target = requireConnectedTarget(m_window);
    target->reset(true, true);
    LoadFileList list;
    appendLoadFile(list, file, path.toLocal8Bit(), true);
    // The access ends on every way out, failed or not.
    bool success = false;
    // The guard reads success when it runs, so finishAccess() gets false if the download or
    // verification throws. The session opened inside that call has ended by then.
    const auto finish = qScopeGuard([&] { target->finishAccess(success); });
    if (action == FileAction::Download)
        downloadLoadFiles(list, false);
    else
        verifyLoadFiles(list, false, true, false);
    success = true;
}

// ---- The Download File and Verify File menus

void LumoraLoadOperations::fillDownloadMenu(StudioPopupMenu *menu)
{
    fillMenu(menu, FileAction::Download);
}

void LumoraLoadOperations::fillVerifyMenu(StudioPopupMenu *menu)
{
    fillMenu(menu, FileAction::Verify);
}

void LumoraLoadOperations::fillMenu(StudioPopupMenu *menu, FileAction action)
{
    // Filled from scratch, as the connection and the target's abilities can differ from the last
    // time.
    menu->clear();
    const bool download = action == FileAction::Download;
    // A placeholder row, off, saying why the menu offers no file.
    const auto disabled = [menu](const char *text, const char *whyNot) {
        setCommandAvailable(menu->addAction(QLatin1String(text)), false, QLatin1String(whyNot));
    };
    if (!m_window.isTargetConnected()) {
        disabled("(Not connected)", targetreason::noTarget);
        return;
    }
    const quint32 bits = m_window.targetInterface()->capabilities();
    // Verifying needs CanVerify set and NoVerify clear. Masking with both and comparing with
    // CanVerify tests the two at once: with both bits set the masked value is not CanVerify, and
    // the menu refuses.
    const bool able = download ? (bits & LumoraWindow::CanDownload)
                               : (bits & (LumoraWindow::CanVerify | LumoraWindow::NoVerify)) == LumoraWindow::CanVerify;
    if (!able) {
        if (download)
            disabled("(Target can't download)", "The connected target cannot download files.");
        else
            disabled("(Target can't verify)", "The connected target cannot verify files.");
        return;
    }
    LoadFileFactory *factory = m_window.loadFileFactory();
    if (!factory)
        return;
    const QString verb = download ? QStringLiteral("Download ") : QStringLiteral("Verify ");
    for (int index = 0; index < int(factory->formats.size()); ++index) {
        const LoadFileFormat &format = factory->formats[std::size_t(index)];
        QAction *entry = menu->addAction(verb + QLatin1String(format.description) + QStringLiteral(" File..."));
        entry->setData(index);
        // The entry keeps the format's index, and the factory is looked up again on the click. The
        // window as context ends the connection with it; this object must live as long as the
        // entry can be triggered.
        QObject::connect(entry, &QAction::triggered, &m_window, [this, index, download] {
            // A menu entry reports what the load throws; the user's own
            // stop is told in the status bar, no error.
            try {
                loadChosenFile(index, download ? FileAction::Download : FileAction::Verify);
            } catch (const StudioCancelException &stop) {
                m_window.showMessage(stop.text());
            } catch (const HException &error) {
                m_window.displayError(error.text());
            }
        });
    }
}

void LumoraLoadOperations::downloadLoadFile(int format)
{
    loadChosenFile(format, FileAction::Download);
}

void LumoraLoadOperations::verifyLoadFile(int format)
{
    loadChosenFile(format, FileAction::Verify);
}

void LumoraLoadOperations::loadChosenFile(int index, FileAction action)
{
    if (!m_window.isTargetConnected())
        return;
    LoadFileFactory *factory = m_window.loadFileFactory();
    ProjectLoadFileList *list = m_window.loadFileList();
    // The index is checked again because it may come from downloadLoadFile() or verifyLoadFile()
    // and because the format list can have changed since the menu was filled. A bad one is ignored
    // without a message.
    if (!factory || !list || index < 0 || index >= int(factory->formats.size()))
        return;
    const LoadFileFormat &format = factory->formats[std::size_t(index)];
    const QString name = QLatin1String(format.name);
    // Qt's file filters separate patterns by spaces: "*.hex;*.ihx" becomes "*.hex *.ihx". Empty
    // parts, such as one after a closing semicolon, are dropped.
    const QString patterns = QString::fromLatin1(format.patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
    const bool download = action == FileAction::Download;
    const QString caption =
        QStringLiteral("Select ") + name + (download ? QStringLiteral(" file to download") : QStringLiteral(" file to verify"));
    const QString path = m_fileQuestion(caption, name + QStringLiteral(" (") + patterns + QStringLiteral(");;All Files (*)"));
    if (path.isEmpty())
        return;
    std::unique_ptr<LoadFileInterface> file =
        openProjectLoadFile(*list, Path(path), format.name, nullptr, QString());
    // The file goes back to the factory on every way out.
    const auto giveBack = qScopeGuard([&] { factory->close(std::move(file)); });
    // Both calls borrow the file: the guard moves it to the factory only when this method is left.
    if (download)
        downloadFile(file.get(), path);
    else
        verifyFile(file.get(), path);
}

// ---- Programming a project

void LumoraLoadOperations::programProject(ProjectElement *project, const QString &configuration)
{
    TargetInterface *target = requireConnectedTarget(m_window);
    const QStringList regions = target->memoryNames();
    // The option word carries the region's index in its RegionMask bits, next to the step bits.
    // With two region names, index 1 takes the second and index 2 throws before the target is
    // touched.
    const int regionIndex = int(m_programmingOptions & RegionMask);
    if (regionIndex >= regions.size())
        throw HException("invalid memory region");
    ProjectLoadFileList *loadFiles = m_window.loadFileList();
    if (!loadFiles)
        throw HException("invalid file");
    m_window.showTargetOutput(false);
    // Selecting an empty name undoes this on every way out. The guard is made after the selection,
    // so it does not run if selecting fails.
    target->selectMemory(regions.at(regionIndex));
    const auto deselect = qScopeGuard([target] { target->selectMemory(QString()); });
    target->reset(true, true);
    TargetLoadSession session(target);
    TargetMemoryInterface &memory = requireTargetMemory(target);
    LoadFileList list;
    // The guard refers to the list and not to its present content, so it also closes files opened
    // before loadProjectLoadFiles() failed. It runs before the session's destructor, as it was
    // declared later.
    const auto closeFiles = qScopeGuard([&] { loadFiles->closeLoadFiles(list); });
    LoadFileInterface *main = loadFiles->loadProjectLoadFiles(project, configuration, list);
    if (!main)
        throw HException("invalid file");
    sortLoadFiles(list);
    // The region bits are removed here, which leaves the plain step flags. The total passed on is
    // the size of the main file.
    ProgrammingRun run(&m_window, target, memory, m_programmingOptions & ~std::uint32_t(RegionMask),
                       main->sections().totalSize());
    for (LoadFileListEntry &entry : list)
        run.program(entry);
    // Reached only when no file threw. The memory windows are then told that what they show is out
    // of date.
    session.end();
    if (StudioFileCommands *commands = StudioFileCommands::of(&m_window))
        commands->emit_invalidateMemoryWindows();
}

// ---- Execute, verify and restart

void LumoraLoadOperations::activate(DebugProject *entry)
{
    // Window and target are switched together, so that the calls that follow act for this entry.
    // The loops over debug projects call this before they work on an entry.
    m_window.setActiveDebugProject(entry);
    if (TargetInterface *target = m_window.targetInterface())
        target->setProject(entry->project, entry->configuration);
}

QStringList LumoraLoadOperations::additionalConfigurations(ProjectElement *project,
                                                           const QString &configuration) const
{
    ProjectLoadFileList *list = m_window.loadFileList();
    if (!list || !project)
        return {};
    // Line breaks are removed before splitting, so a value entered as "A;" and "B;" on two lines
    // gives "A" and "B", with no empty name at the end.
    QString text = list->projectValue(project, QStringLiteral("debug_additional_configurations"), configuration, true);
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

std::uint64_t LumoraLoadOperations::runUpload(const TargetMemoryUploadRequest &request)
{
    // Each run gets a new Cancellation, or a cancel left from an earlier upload would stop this
    // one too.
    m_uploadRun = Cancellation();
    m_uploading = true;
    const auto done = qScopeGuard([this] { m_uploading = false; });
    return uploadTargetMemory(m_window.targetInterface(), request, m_uploadRun);
}

// Tells whether there was an upload to cancel. It only raises the request; runUpload() clears the
// flag when the upload has returned.
bool LumoraLoadOperations::cancelUpload()
{
    if (!m_uploading)
        return false;
    m_uploadRun.cancel();
    return true;
}

// Returns false only if no connected target could be had. A start without entries, or one that
// ends because the target went away, returns true.
bool LumoraLoadOperations::debugExecuteVerify(ProjectElement *project, const QString &configuration, bool execute)
{
    TargetInterface *target = m_window.targetInterface();
    if (target && target->isConnected()) {
        target->setProject(project, configuration);
    } else {
        TargetWindowHooks *hooks = m_window.targetWindowHooks();
        TargetInterface *found = nullptr;
        if (hooks) {
            // The search runs to the end, so the last candidate of that name is taken. If none
            // matches, null is passed to connectTargetInterface().
            for (TargetInterface *candidate : hooks->targetInterfaces()) {
                if (candidate->name() == m_window.autoConnectTarget())
                    found = candidate;
            }
        }
        m_window.connectTargetInterface(found, true, project, configuration);
    }
    // Asked anew, since connecting may have put another target in place.
    target = m_window.targetInterface();
    if (!target || !target->isConnected())
        return false;
    m_window.showTargetOutput(true);
    const QStringList additional = additionalConfigurations(project, configuration);
    const QList<DebugProject *> entries = m_window.debugProjects();
    if (entries.isEmpty())
        return true;
    QStringList loadedNames;
    // All entries are loaded before the first is started, so no program runs while another is
    // still being written. The first entry goes first because later ones may borrow its files.
    for (DebugProject *entry : entries) {
        if (!loadEntry(entry, entries.first(), project, additional, loadedNames, execute))
            return true;
    }
    if (execute) {
        for (DebugProject *entry : entries) {
            activate(entry);
            if (entry->debugger)
                entry->debugger->start(entry->startLocation, false);
            entry->stopped = false;
        }
    }
    // The loops leave the last entry active, so the first is made active again.
    activate(entries.first());
    if (environmentSettingOn(QStringLiteral("Debugging/Hide Transcript On Successful Load"))) {
        if (OutputWindow *output = productOutputWindow())
            m_window.hideWindow(output);
    }
    if (environmentSettingOn(QStringLiteral("Environment/Clear Debug Terminal On Run"))) {
        if (TargetIOServerWindow *terminal = m_window.debugTerminalWindow())
            terminal->terminal()->clear();
    }
    // Closed only now, because loadEntry() reads the first entry's files while it handles the
    // later ones.
    releaseEntryFiles();
    target->finishAccess(true);
    if (environmentSettingOn(QStringLiteral("Target/Auto Disconnect")))
        m_window.connectTargetInterface(nullptr, false, nullptr, QString());
    return true;
}

bool LumoraLoadOperations::loadEntry(DebugProject *entry, DebugProject *first, ProjectElement *project,
                                     const QStringList &additional, QStringList &loadedNames, bool execute)
{
    activate(entry);
    TargetInterface *target = m_window.targetInterface();
    // The first entry is excluded, since its files are the ones borrowed here. It has been loaded
    // already, as the caller goes through the entries in order.
    if (entry->project == project && entry != first && additional.contains(entry->configuration)) {
        // Another configuration of the same program: its symbols, no download.
        entry->mainLoadFile = first->mainLoadFile;
        if (entry->debugger) {
            // The symbols are placed with the offset of the file that was downloaded, so that they
            // match the code on the target.
            for (const LoadFileListEntry &record : first->loadFiles)
                entry->debugger->loadSymbols(Path(QString::fromLocal8Bit(record.name)), record.file->loadOffset(), 0);
        }
        return true;
    }
    target->reset(true, true);
    if (ProjectLoadFileList *list = m_window.loadFileList())
        entry->mainLoadFile = list->loadProjectLoadFiles(entry->project, entry->configuration, entry->loadFiles);
    // The entry point as hexadecimal text: 32768 gives "0x8000". Without a main file or an entry
    // point the location is empty.
    entry->startLocation = entry->mainLoadFile && entry->mainLoadFile->hasEntryPoint()
                               ? QStringLiteral("0x") + QString::number(entry->mainLoadFile->entryPoint(), 16)
                               : QString();
    ProjectSystem *system = m_window.projectSystem();
    const QString name = system && entry->project ? system->debugProjectName(entry->project, entry->configuration)
                                                  : QString();
    // Entries that share a name are downloaded once. An empty name identifies nothing, so such an
    // entry is loaded each time.
    if ((name.isEmpty() || !loadedNames.contains(name)) && !entry->loadFiles.empty()) {
        // The whole file list is handed over once for each region, with that region selected.
        for (const QString &region : target->downloadRegionNames()) {
            target->selectMemory(region);
            if (execute)
                downloadLoadFiles(entry->loadFiles, false);
            else
                verifyLoadFiles(entry->loadFiles, false, true, false);
        }
    }
    if (!name.isEmpty())
        loadedNames << name;
    // False tells the caller to give up the start, since loading can have ended with no target in
    // the window.
    return m_window.targetInterface() != nullptr;
}

void LumoraLoadOperations::releaseEntryFiles()
{
    ProjectLoadFileList *list = m_window.loadFileList();
    for (DebugProject *entry : m_window.debugProjects()) {
        if (list)
            list->closeLoadFiles(entry->loadFiles);
        else
            entry->loadFiles.clear();
        // The pointer refers to a file just closed, its own or the one borrowed from the first
        // entry, so it must not be kept.
        entry->mainLoadFile = nullptr;
    }
}

void LumoraLoadOperations::debugRestart()
{
    m_window.showTargetOutput(true);
    // Stopped before the target is touched and started again at the very end, so that it does not
    // fire during the reload.
    m_window.debugTimer()->stop();
    TargetInterface *target = requireConnectedTarget(m_window);
    const QList<DebugProject *> entries = m_window.debugProjects();
    // Three passes go over the entries: all are stopped and reset, then all reloaded, then all
    // started. In a single pass one program could already be running while another's memory was
    // being written.
    for (DebugProject *entry : entries) {
        if (TargetInterfaceHelperFunctions *helper = target->helperFunctions())
            helper->processEvents();
        activate(entry);
        // A program that has stopped or failed is not stopped again, but the reset is done for
        // every entry.
        if (!entry->stopped && !entry->failed)
            target->stop();
        target->reset(true, false);
    }
    for (DebugProject *entry : entries) {
        activate(entry);
        // A target that keeps its files needs no new download. For others the section copies are
        // dropped first, and the download is told that it is a restart.
        if (!target->keepLoadFilesOnRestart()) {
            forgetLoadFiles(entry->loadFiles);
            downloadLoadFiles(entry->loadFiles, true);
        }
    }
    // The program stops where a debug start stops it (main, as a rule).
    for (DebugProject *entry : entries) {
        activate(entry);
        // Set before start(), or the program could run past the place where it should stop.
        m_window.debugSession().setStartupCompletionBreakpoint(entry->project, entry->configuration);
        if (entry->debugger)
            entry->debugger->start(entry->startLocation, false);
        entry->stopped = false;
    }
    // With no entry nothing has been started, so the state is not set to running and the timer
    // stays off.
    if (entries.isEmpty())
        return;
    activate(entries.first());
    // The running state is set before the timer starts, so that its first tick, a millisecond
    // later, finds it in place.
    m_window.setState(StudioWindow::DebugRunning);
    m_window.updateDebugState();
    m_window.debugTimer()->start(1);
}
