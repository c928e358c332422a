/*
 * Carries the package system's questions, progress and settings to the IDE. Questions open a box
 * or chooser over the parent window and return its result translated into PackageUi's terms. A
 * copy run goes through startCopyProgress, then setCopyProgress and copyCancelled in turn, then
 * endCopyProgress, all sharing one progress dialog. Notes and page requests go to optional
 * callbacks.
 */
#include "packages/manager/packageuidialogs.h"

#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/controls/studioprogressbar.h"
#include "widgets/dialogs/studiodialog.h"
#include "widgets/dialogs/studiomessagebox.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace {

// PackageUi's buttons and the message box's answers, in the order of the
// bits (the order the box shows them in).
const struct {
    // The table is read in both directions, by boxAnswers and by answerOf. A button without a row
    // here would be left out of the box, and its answer would come back as 0.
    int bit;
    int answer;
} buttonAnswers[] = {
    {PackageUi::Yes, StudioCheckMessageBox::Yes},       {PackageUi::YesToAll, StudioCheckMessageBox::YesToAll},
    {PackageUi::Ok, StudioCheckMessageBox::Ok},         {PackageUi::Retry, StudioCheckMessageBox::Retry},
    {PackageUi::No, StudioCheckMessageBox::No},         {PackageUi::NoToAll, StudioCheckMessageBox::NoToAll},
    {PackageUi::Ignore, StudioCheckMessageBox::Ignore}, {PackageUi::IgnoreAll, StudioCheckMessageBox::IgnoreAll},
    {PackageUi::Cancel, StudioCheckMessageBox::Cancel}};

} // namespace

PackageUiDialogs::PackageUiDialogs(QWidget *parent, Actions actions) : m_parent(parent), m_actions(std::move(actions))
{
}

// Defined here, where StudioProgressDialog is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
PackageUiDialogs::~PackageUiDialogs() = default;

bool PackageUiDialogs::askCopyPackageDirectory()
{
    return StudioMessageBox::message(StudioMessageBox::Question, m_parent, QStringLiteral("Package Manager"),
                                     QStringLiteral("Creating new package directory"),
                                     QStringLiteral("Do you want to copy the existing package directory to the new "
                                                    "location?"),
                                     StudioDialog::Yes | StudioDialog::DefaultButton,
                                     StudioDialog::No | StudioDialog::EscapeButton)
        == StudioDialog::Yes;
}

void PackageUiDialogs::showPackageFailure(const QString &message)
{
    StudioMessageBox::message(StudioMessageBox::Critical, m_parent, QStringLiteral("Package Manager"),
                              QStringLiteral("Package installation failure"), message,
                              StudioDialog::Ok | StudioDialog::DefaultButton | StudioDialog::EscapeButton);
}

void PackageUiDialogs::startCopyProgress(int maximum)
{
    // A maximum of 0 or less becomes 1, so the range is never empty. Assigning the new dialog
    // deletes one left from an earlier run.
    m_progress = std::make_unique<StudioProgressDialog>(QStringLiteral("Copying Files"), QStringLiteral("Cancel"),
                                                        "Copying Files", std::max(maximum, 1), m_parent);
    m_progress->setWindowTitle(QStringLiteral("Copying Files"));
    m_progress->show();
}

void PackageUiDialogs::setCopyProgress(int value)
{
    // Without a running progress dialog the value is dropped.
    if (m_progress)
        m_progress->setValue(value);
}

bool PackageUiDialogs::copyCancelled()
{
    // Delivers the pending click on Cancel while the copying keeps the event loop from running.
    // Other waiting events run too, so a caller must expect its surroundings to change during this
    // call. The dialog pointer is tested only afterwards for that reason.
    QCoreApplication::processEvents();
    return m_progress && m_progress->wasCancelled();
}

void PackageUiDialogs::endCopyProgress()
{
    m_progress.reset();
}

int PackageUiDialogs::boxAnswers(int buttons)
{
    int answers = 0;
    for (const auto &entry : buttonAnswers) {
        // Bits are gathered one by one: Yes | No in PackageUi's terms gives Yes | No in the box's
        // terms. Bits without a row are ignored.
        if (buttons & entry.bit)
            answers |= entry.answer;
    }
    return answers;
}

int PackageUiDialogs::answerOf(int boxAnswer)
{
    for (const auto &entry : buttonAnswers) {
        // Compares the whole value, so only a single answer matches; two answers combined give 0.
        if (entry.answer == boxAnswer)
            return entry.bit;
    }
    return 0;
}

int PackageUiDialogs::message(const Message &box)
{
    // The object name the package system's questions have always carried.
    const StudioMessageBox::Answers answers{boxAnswers(box.buttons), boxAnswers(box.defaultButton)};
    // The box works in its own answer bits, so the buttons are translated on the way in and the
    // chosen answer on the way back.
    return answerOf(StudioMessageBox::ask(box.warning ? StudioMessageBox::Warning : StudioMessageBox::Critical,
                                          m_parent, box.windowTitle, box.heading, box.text, answers,
                                          "studio-check-message-box"));
}

QString PackageUiDialogs::chooseDirectory(const QString &caption, const QString &start)
{
    // The result is empty when the user cancels.
    return QFileDialog::getExistingDirectory(m_parent, caption, start, QFileDialog::ShowDirsOnly);
}

QStringList PackageUiDialogs::chooseFiles(const QString &caption, const QString &filter, const QString &directory,
                                          const QString &acceptText)
{
    QFileDialog dialog(m_parent, caption, directory, filter);
    // Lets the user pick several files, all of which must exist.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!acceptText.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, acceptText);
    // Cancelling gives an empty list, so a caller needs no separate flag for it.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

void PackageUiDialogs::showNote(const QString &text)
{
    // Each callback may be left unset, and calling an empty std::function throws.
    if (m_actions.showNote)
        m_actions.showNote(text);
}

void PackageUiDialogs::reopenSolution(const QString &caption)
{
    if (m_actions.reopenSolution)
        m_actions.reopenSolution(caption);
}

void PackageUiDialogs::viewPackages()
{
    if (m_actions.viewPackages)
        m_actions.viewPackages();
}

QVariant PackageUiDialogs::setting(const QString &key)
{
    const EnvironmentPropertyValue *value = environmentSetting(key);
    // An unknown key gives an invalid QVariant, which a caller can tell from a setting whose value
    // is empty.
    return value ? QVariant(value->propertyValue()) : QVariant();
}

void PackageUiDialogs::setSetting(const QString &key, const QVariant &value)
{
    EnvironmentPropertyValue *setting = environmentSetting(key);
    // An unknown key is ignored; no setting is created for it.
    if (!setting)
        return;
    // Lists need their own path: QVariant turns a string list into text only when it holds exactly
    // one string, so longer lists would be stored as empty.
    if (value.typeId() == QMetaType::QStringList)
        setting->setStringList(value.toStringList());
    else
        setting->setPropertyValue(value.toString());
}
