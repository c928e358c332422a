// The Targets window's commands on the memory of the connected target:
// erase, blank check, lock and unlock as a whole or by a typed range, the
// programming dialog and its action, and the JTAG chain explorer of the
// current row's target.

#include "debugwindows/targetwindow.h"

#include "console/verifydiffdialog.h"
#include "debugwindows/debugwindowhost.h"
#include "debugwindows/exploretargetdialog.h"
#include "debugwindows/programtargetdialog.h"
#include "debugwindows/rangedialog.h"
#include "debugwindows/targetwindowitems.h"
#include "project/projectsystem.h"
#include "support/gui/overridecursor.h"
#include "support/hexception.h"
#include "support/memoryrange.h"
#include "support/sectionlines.h"
#include "target/jtaginterface.h"
#include "target/loadfile.h"
#include "target/loadfilefactory.h"
#include "target/programmingactionrunner.h"
#include "target/targetaccessscope.h"
#include "target/targetinterface.h"
#include "widgets/dialogs/studiomessagebox.h"
#include "widgets/inputs/studiolineedit.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const int okButton = StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton;

void showTargetBox(int icon, QWidget *parent, const QString &title, const QString &text)
{
    StudioMessageBox::message(icon, parent, QStringLiteral("Target System"), title, text, okButton);
}

// The window's side of a programming action: the program file through the
// main window's opener, the verify boxes and the comparison dialog.
class WindowProgrammingHost : public ProgrammingActionHost
{
public:
    explicit WindowProgrammingHost(QWidget *window) : m_window(window) {}

    std::unique_ptr<LoadFileInterface> openProgramFile(const QString &path, const QString &format) override
    {
        return std::unique_ptr<LoadFileInterface>(debugWindowHost()->loadFileOpener(path, format));
    }
    void verifyComplete() override
    {
        showTargetBox(StudioMessageBox::Success, m_window, QStringLiteral("Verify complete"),
                      QStringLiteral("Verifier has found no errors."));
    }
    bool askCompareDifferences() override
    {
        return StudioMessageBox::message(StudioMessageBox::Critical, m_window, QStringLiteral("Target System"),
                                         QStringLiteral("Verifier has found errors"),
                                         QStringLiteral("Do you want to compare the differences?"),
                                         StudioDialog::Yes | StudioDialog::DefaultButton,
                                         StudioDialog::No | StudioDialog::EscapeButton)
               == StudioDialog::Yes;
    }
    void setBusy(bool busy) override
    {
        if (busy)
            setWaitCursor();
        else
            popOverrideCursor();
    }
    void showDifferences(const QString &fileName, const QString &targetTitle,
                         const std::vector<SectionDifference> &differences, int addressDigits) override
    {
        std::vector<ByteSection> fileSide;
        std::vector<ByteSection> targetSide;
        for (const SectionDifference &run : differences) {
            fileSide.push_back({QString(), run.address, run.fileBytes});
            targetSide.push_back({QString(), run.address, run.targetBytes});
        }
        VerifyDiffDialog dialog(m_window, fileName, targetTitle, formatSectionLines(fileSide, addressDigits),
                                formatSectionLines(targetSide, addressDigits));
        dialog.setModal(true);
        TargetWindow::runDialog(&dialog);
    }
    void invalidateMemoryWindows() override { Q_EMIT debugWindowHost()->invalidateMemoryWindows(); }

private:
    QWidget *m_window;
};

} // namespace

// --- Whole memory

void TargetWindow::wholeMemoryCommand(const std::function<void(TargetInterface *)> &work, bool invalidates)
{
    guarded([&] {
        TargetInterface *target = connectedTarget();
        if (!target || !target->isConnected())
            return;
        target->reset(true, true);
        work(target);
        if (invalidates)
            Q_EMIT debugWindowHost()->invalidateMemoryWindows();
    });
}

void TargetWindow::eraseAllConnectedTargetInterface()
{
    wholeMemoryCommand([](TargetInterface *target) { target->eraseAll(); }, true);
}

void TargetWindow::lockAllConnectedTargetInterface()
{
    wholeMemoryCommand([](TargetInterface *target) { target->lockAll(); }, true);
}

void TargetWindow::unlockAllConnectedTargetInterface()
{
    wholeMemoryCommand([](TargetInterface *target) { target->unlockAll(); }, true);
}

void TargetWindow::blankCheckAllConnectedTargetInterface()
{
    wholeMemoryCommand(
        [this](TargetInterface *target) {
            if (target->blankCheck())
                showTargetBox(StudioMessageBox::Success, this, QStringLiteral("Device is blank"),
                              QStringLiteral("The target device is blank."));
            else
                showTargetBox(StudioMessageBox::Warning, this, QStringLiteral("Device is not blank"),
                              QStringLiteral("The target device is not blank!"));
        },
        false);
}

// --- Ranges

bool TargetWindow::askMemoryRange(QWidget *parent, TargetInterface *, const QString &name, uint64_t &start,
                                  uint32_t &length)
{
    RangeDialog dialog(parent, name);
    if (runDialog(&dialog) != QDialog::Accepted)
        return false;
    const TypedMemoryRange range =
        evaluateTypedMemoryRange(dialog.startField()->text(), dialog.lengthField()->text(), "invalid length");
    start = range.start;
    length = range.length;
    return true;
}

void TargetWindow::rangeCommand(const QString &name, RangeOperation operation)
{
    guarded([&] {
        TargetInterface *target = connectedTarget();
        if (!target)
            return;
        uint64_t start = 0;
        uint32_t length = 0;
        if (!askMemoryRange(this, target, name, start, length))
            return;
        target->reset(true, true);
        TargetAccessScope scope(target);
        TargetMemoryInterface *memory = target->selectedMemory();
        if (operation == RangeOperation::Erase) {
            MemoryRangeList progress;
            target->eraseRange(memory, progress, start, length);
        } else if (operation == RangeOperation::Lock) {
            target->lockRange(memory, start, length);
        } else {
            target->unlockRange(memory, start, length);
        }
        scope.close();
        Q_EMIT debugWindowHost()->invalidateMemoryWindows();
    });
}

void TargetWindow::eraseRangeConnectedTargetInterface()
{
    rangeCommand(QStringLiteral("Erase"), RangeOperation::Erase);
}

void TargetWindow::lockRangeConnectedTargetInterface()
{
    rangeCommand(QStringLiteral("Lock"), RangeOperation::Lock);
}

void TargetWindow::unlockRangeConnectedTargetInterface()
{
    rangeCommand(QStringLiteral("UnLock"), RangeOperation::Unlock);
}

// --- Programming

void TargetWindow::showProgrammingDialog()
{
    guarded([this] {
        TargetInterface *target = connectedTarget();
        if (!target)
            return;
        DebugWindowHost *host = debugWindowHost();
        const LoadFileFactory *formats = host->loadFileFactory();
        ProgramTargetDialog dialog(this, target, formats);
        const QStringList remembered = m_programmingChoices;
        if (!remembered.value(0).isEmpty())
            ProgramTargetDialog::selectText(dialog.memoryCombo(), remembered.value(0));
        dialog.memoryInterfaceActivated(dialog.memoryCombo()->currentText());
        QString fileName = remembered.value(1);
        if (fileName.isEmpty()) {
            ProjectElement *project = host->activeProject();
            ProjectSystem *system = host->projectSystem();
            const QString configuration = host->buildConfiguration();
            if (project && system && !configuration.isEmpty())
                fileName = system->outputFilePath(project, configuration, 1);
        }
        dialog.fileNameEdit()->setText(fileName);
        if (!remembered.value(2).isEmpty())
            ProgramTargetDialog::selectText(dialog.fileTypeCombo(), remembered.value(2));
        if (!remembered.value(5).isEmpty())
            ProgramTargetDialog::selectText(dialog.actionCombo(), remembered.value(5));
        if (!remembered.value(3).isEmpty())
            dialog.addressEdit()->setText(remembered.value(3));
        if (!remembered.value(4).isEmpty())
            dialog.sizeEdit()->setText(remembered.value(4));
        const bool accepted = runDialog(&dialog) == QDialog::Accepted;
        // Choosing a region selected it; the action selects it again for
        // its own time only.
        target->selectMemory(QString());
        if (!accepted)
            return;
        m_programmingChoices = {dialog.memoryCombo()->currentText(), dialog.fileNameEdit()->text(),
                                dialog.fileTypeCombo()->currentText(), dialog.addressEdit()->text(),
                                dialog.sizeEdit()->text(), dialog.actionCombo()->currentText()};
        if (!formats)
            return;
        for (const LoadFileFormat &format : formats->formats)
            if (QString::fromLatin1(format.description) == m_programmingChoices.value(2)) {
                runProgrammingAction(m_programmingChoices.value(0), m_programmingChoices.value(1),
                                     QString::fromLatin1(format.name), m_programmingChoices.value(3),
                                     m_programmingChoices.value(4), m_programmingChoices.value(5));
                return;
            }
    });
}

void TargetWindow::runProgrammingAction(const QString &memoryName, const QString &fileName,
                                        const QString &formatName, const QString &addressText,
                                        const QString &sizeText, const QString &action)
{
    TargetInterface *target = connectedTarget();
    if (!target)
        return;
    WindowProgrammingHost host(this);
    ProgrammingActionRunner runner(target, &host);
    runner.run({memoryName, fileName, formatName, addressText, sizeText, action});
}

// --- The chain explorer

void TargetWindow::exploreSelectedTargetInterface()
{
    TargetInterfaceListViewItem *row = currentRow();
    if (!row)
        return;
    TargetInterface *target = row->target();
    guarded([&] { exploreTarget(target); });
    targetSelectionChanged();
}

void TargetWindow::exploreTarget(TargetInterface *target)
{
    DebugWindowHost *host = debugWindowHost();
    try {
        host->setTargetInterface(target);
        target->connect(target->connection());
        auto *jtag = dynamic_cast<TargetJTAGInterface *>(target);
        if (!jtag)
            throw HException("The target has no JTAG access.");
        ExploreTargetDialog dialog(this, jtag);
        const bool accepted = runDialog(&dialog) == QDialog::Accepted;
        const std::optional<JTAGChainPosition> chosen = dialog.chosenPosition();
        target->disconnect(false);
        if (!accepted) {
            host->setTargetInterface(nullptr);
            return;
        }
        if (chosen)
            host->applyJTAGChainPosition(chosen->coreKind, chosen->irBefore, chosen->irAfter, chosen->drBefore,
                                         chosen->drAfter);
        connectTarget(target);
    } catch (const HException &) {
        // The connection made for the scan must not stay open while the IDE
        // believes no target is connected.
        try {
            target->disconnect(false);
        } catch (...) {
        }
        host->setTargetInterface(nullptr);
        throw;
    }
}
