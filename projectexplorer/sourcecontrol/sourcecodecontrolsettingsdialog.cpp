/*
 * Asks for a user name and password in a two-row grid, starting from the login it is given. Field
 * contents are read on request through userName() and password(), and the given login is not
 * written to, so storing the answer is up to the caller.
 */
#include "projectexplorer/sourcecontrol/sourcecodecontrolsettingsdialog.h"

#include "widgets/controls/studioframe.h"

#include "projectexplorer/core/sourcecodecontrolsystem.h"
#include "projectexplorer/core/sourcecontrolinterface.h"
#include "widgets/inputs/studiolineedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Makes a copy of the characters, so the fields do not depend on the login's pointers after
// construction; a null pointer gives an empty field.
QString loginText(const char *text)
{
    return text ? QString::fromLatin1(text) : QString();
}

// Only a null name falls back to the current provider; an empty but non-null one is used as given.
// It runs while the base class is being constructed, so it must not touch dialog members, and
// currentProviderName() is static.
QString titleFor(const QString &providerName)
{
    const QString name =
        providerName.isNull() ? SourceCodeControlSettingsDialog::currentProviderName() : providerName;
    return QStringLiteral("Configure %1 source control").arg(name);
}

// Puts the caption in column 0 and the field in column 1 of the given row, and returns the field
// so that the caller can keep it.
StudioLineEdit *addRow(QGridLayout *grid, int row, const QString &label, const QString &text, const char *name,
                       QWidget *parent)
{
    auto *edit = new StudioLineEdit(text, parent, name);
    auto *caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

} // namespace

SourceCodeControlSettingsDialog::SourceCodeControlSettingsDialog(QWidget *parent, const SourceControlLogin &login,
                                                                 const QString &providerName)
    : SourceControlDialog(parent, "SourceCodeControlSettingsDialog", "Source Code Control Settings Dialog",
                          titleFor(providerName))
{
    auto *grid = new QGridLayout;
    contentLayout()->addLayout(grid);
    m_userName = addRow(grid, 0, QStringLiteral("Username:"), loginText(login.userName), "VCSLoginUserName:flat",
                        mainFrame());
    m_password = addRow(grid, 1, QStringLiteral("Password:"), loginText(login.password), "VCSLoginPassword:flat",
                        mainFrame());
    // Changes only what is displayed; password() still returns the text as typed.
    m_password->setEchoMode(QLineEdit::Password);
    addButtonRow(QStringLiteral("Login"));
    m_userName->setFocus();
}

QString SourceCodeControlSettingsDialog::userName() const
{
    return m_userName->text();
}

QString SourceCodeControlSettingsDialog::password() const
{
    return m_password->text();
}

// Null when there is no source-control system or it has no current provider; the caption then has
// nothing between "Configure" and "source control".
QString SourceCodeControlSettingsDialog::currentProviderName()
{
    const SourceControlProvider *provider =
        sourceCodeControlSystem ? sourceCodeControlSystem->currentProvider() : nullptr;
    return provider ? provider->name : QString();
}
