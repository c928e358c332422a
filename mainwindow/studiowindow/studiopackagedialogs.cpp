#include "mainwindow/studiowindow/studiopackagedialogs.h"

#include "mainwindow/studiowindow/studiopackagecommands.h"
#include "mainwindow/studiowindow/studiosolution.h"
#include "mainwindow/studiowindow/studiowindow.h"
#include "packages/manager/packageuidialogs.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/controls/studiostatusbar.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// The package boxes' button bits and Qt's buttons, in the same order.
const QMessageBox::StandardButton qtButtons[] = {
    QMessageBox::Yes, QMessageBox::YesToAll, QMessageBox::Ok, QMessageBox::Retry, QMessageBox::No,
    QMessageBox::NoToAll, QMessageBox::Ignore, QMessageBox::Ignore, QMessageBox::Cancel};

} // namespace

StudioPackageDialogs::StudioPackageDialogs(StudioWindow *window)
    : m_window(window), m_dialogs(std::make_unique<PackageUiDialogs>(window))
{
}

StudioPackageDialogs::~StudioPackageDialogs() = default;

bool StudioPackageDialogs::askCopyPackageDirectory()
{
    return m_dialogs->askCopyPackageDirectory();
}

void StudioPackageDialogs::showPackageFailure(const QString &message)
{
    m_dialogs->showPackageFailure(message);
}

void StudioPackageDialogs::startCopyProgress(int maximum)
{
    m_dialogs->startCopyProgress(maximum);
}

void StudioPackageDialogs::setCopyProgress(int value)
{
    m_dialogs->setCopyProgress(value);
}

bool StudioPackageDialogs::copyCancelled()
{
    return m_dialogs->copyCancelled();
}

void StudioPackageDialogs::endCopyProgress()
{
    m_dialogs->endCopyProgress();
}

int StudioPackageDialogs::message(const Message &box)
{
    QMessageBox dialog(box.warning ? QMessageBox::Warning : QMessageBox::Critical, box.windowTitle, box.heading,
                       QMessageBox::NoButton, m_window);
    dialog.setObjectName(QStringLiteral("studio-check-message-box"));
    dialog.setInformativeText(box.text);
    for (int bit = 0; bit < 9; ++bit) {
        if (!(box.buttons & (1 << bit)))
            continue;
        QAbstractButton *button = dialog.addButton(qtButtons[bit]);
        button->setProperty("packageButton", 1 << bit);
        if (box.defaultButton == (1 << bit))
            dialog.setDefaultButton(qobject_cast<QPushButton *>(button));
        if (bit == 8)
            dialog.setEscapeButton(button);
    }
    dialog.exec();
    QAbstractButton *pressed = dialog.clickedButton();
    return pressed ? pressed->property("packageButton").toInt() : 0;
}

QString StudioPackageDialogs::chooseDirectory(const QString &caption, const QString &start)
{
    return QFileDialog::getExistingDirectory(nullptr, caption, start, QFileDialog::ShowDirsOnly);
}

QStringList StudioPackageDialogs::chooseFiles(const QString &caption, const QString &filter, const QString &directory,
                                              const QString &acceptText)
{
    QFileDialog dialog(m_window, caption, directory, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setLabelText(QFileDialog::Accept, acceptText);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

void StudioPackageDialogs::showNote(const QString &text)
{
    if (m_window && m_window->studioStatusBar())
        m_window->studioStatusBar()->note(text);
}

void StudioPackageDialogs::reopenSolution(const QString &caption)
{
    StudioSolution *solution = m_window ? m_window->findChild<StudioSolution *>() : nullptr;
    const QString file = m_window ? m_window->solutionFileName() : QString();
    if (!solution || file.isEmpty())
        return;
    if (solution->tryCloseSolution(caption))
        solution->openSolution(file, false);
}

void StudioPackageDialogs::viewPackages()
{
    if (StudioPackageCommands *commands = studioPackageCommands(m_window))
        commands->viewPackages();
}

QVariant StudioPackageDialogs::setting(const QString &key)
{
    const EnvironmentPropertyValue *value = environmentSetting(key);
    return value ? QVariant(value->propertyValue()) : QVariant();
}

void StudioPackageDialogs::setSetting(const QString &key, const QVariant &value)
{
    EnvironmentPropertyValue *setting = environmentSetting(key);
    if (!setting)
        return;
    if (value.typeId() == QMetaType::QStringList)
        setting->setStringList(value.toStringList());
    else
        setting->setPropertyValue(value.toString());
}
