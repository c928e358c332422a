/*
 * Reads the provider's branches once while the dialog is being built and, on acceptance, turns the
 * fields into up to three provider calls in a fixed order: delete, create, switch. `askBranches`
 * and `call` are the two ways to the provider. Both take the source-control mutex and look the
 * provider up anew, so an absent provider gives empty fields or an operation not done. A failed
 * call ends the sequence, and the calls after it are not made.
 */
#include "projectexplorer/sourcecontrol/sourcecodecontrolswitchbranchdialog.h"

#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrol.h"
#include "projectexplorer/core/sourcecontrolinterface.h"
#include "projectexplorer/sourcecontrol/sourcecontrolfailurebox.h"
#include "widgets/inputs/studiocombobox.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/studiolineedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMutexLocker>
#include <QStringList>

namespace {

// The current branch and the existing ones, copied from the provider's texts.
QString askBranches(QStringList &names)
{
    // Held until the return, so the provider's texts are copied before another holder of the mutex
    // can call it and replace them.
    QMutexLocker locker(&SourceControl::instance().mutex());
    SourceCodeControlSystemInterface *provider = currentSourceControlInterface;
    if (!provider)
        return QString();
    SourceControlTextList list;
    const char *current = provider->branches(list);
    // A null entry becomes an empty row, so the chooser keeps one row per entry of the list.
    for (const char *name : list)
        names.append(QString::fromLatin1(name ? name : ""));
    return QString::fromLatin1(current ? current : "");
}

} // namespace

SourceCodeControlSwitchBranchDialog::SourceCodeControlSwitchBranchDialog(QWidget *parent)
    : SourceControlDialog(parent, "SourceCodeControlSwitchBranchDialog", "Source Code Control Switch Branch Dialog",
                          QStringLiteral("Switch Branch"))
{
    QStringList names;
    const QString current = askBranches(names);

    auto *grid = new QGridLayout;
    contentLayout()->addLayout(grid);
    QWidget *frame = mainFrame();
    grid->addWidget(new QLabel(QStringLiteral("Current Branch:"), frame), 0, 0);
    m_current = new QLabel(current, frame);
    grid->addWidget(m_current, 0, 1);

    auto *existing = new QLabel(QStringLiteral("Existing Branch:"), frame);
    m_branches = new StudioComboBox(frame);
    m_branches->addItems(names);
    existing->setBuddy(m_branches);
    grid->addWidget(existing, 1, 0);
    grid->addWidget(m_branches, 1, 1);

    auto *create = new QLabel(QStringLiteral("Create New Branch:"), frame);
    m_newBranch = new StudioLineEdit(frame);
    create->setBuddy(m_newBranch);
    grid->addWidget(create, 2, 0);
    grid->addWidget(m_newBranch, 2, 1);

    addButtonRow(QStringLiteral("Switch"), QStringLiteral("&Delete Current Branch"), false);
}

void SourceCodeControlSwitchBranchDialog::accept()
{
    SourceControlDialog::accept();
    // The label's text is the branch that was current when the dialog was built; the provider is
    // not asked again.
    if (isChecked()
        && !call(&SourceCodeControlSystemInterface::deleteBranch, m_current->text(),
                 QStringLiteral("Delete branch failed")))
        return;
    const QString created = m_newBranch->text();
    // A typed name wins over the chosen one: with "feature" typed and "main" chosen, "feature" is
    // created and switched to, and "main" is ignored.
    if (!created.isEmpty()) {
        if (call(&SourceCodeControlSystemInterface::createBranch, created, QStringLiteral("Create branch failed")))
            call(&SourceCodeControlSystemInterface::switchBranch, created, QStringLiteral("Switch branch failed"));
        return;
    }
    const QString chosen = m_branches->currentText();
    if (!chosen.isEmpty())
        call(&SourceCodeControlSystemInterface::switchBranch, chosen, QStringLiteral("Switch branch failed"));
}

bool SourceCodeControlSwitchBranchDialog::call(bool (SourceCodeControlSystemInterface::*operation)(const char *),
                                               const QString &name, const QString &failure)
{
    QString detail;
    {
        QMutexLocker locker(&SourceControl::instance().mutex());
        SourceCodeControlSystemInterface *provider = currentSourceControlInterface;
        // Without a provider the caller sees a failure and stops, but no box is shown.
        if (!provider)
            return false;
        // The temporary byte array lives until the call returns, so the pointer is valid for just
        // that long.
        if ((provider->*operation)(name.toLatin1().constData()))
            return true;
        // `detail` locks the same mutex again while it is held here, so the mutex has to be
        // recursive. Asking after the unlock could report another caller's command.
        detail = sourcecontrolfailure::detail();
    }
    // The box is modal: it is shown with the lock released.
    sourcecontrolfailure::show(failure, detail);
    return false;
}
