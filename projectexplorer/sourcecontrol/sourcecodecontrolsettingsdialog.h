#pragma once

#include "projectexplorer/sourcecontrol/sourcecontroldialog.h"

struct SourceControlLogin;
class StudioLineEdit;

// The login of a source-control provider: user name and password, filled
// from the given login (its 8-bit texts are copied at once). The caller
// reads both fields after acceptance.
class SourceCodeControlSettingsDialog : public SourceControlDialog
{
    Q_OBJECT

public:
    // `providerName` names the provider in the title; a null text names the
    // current provider.
    SourceCodeControlSettingsDialog(QWidget *parent, const SourceControlLogin &login,
                                    const QString &providerName = QString());

    StudioLineEdit *userNameEdit() const { return m_userName; }
    StudioLineEdit *passwordEdit() const { return m_password; }
    QString userName() const;
    QString password() const;

    // The current provider's name, empty without one.
    static QString currentProviderName();

private:
    StudioLineEdit *m_userName = nullptr;
    StudioLineEdit *m_password = nullptr;
};
