#pragma once

// The CMake target's compiler settings as three lists, one entry per line:
// definitions, include directories and options.

#include "widgets/dialogs/studiodialog.h"

#include <QStringList>

class QPlainTextEdit;

class CMakeListsDialog : public StudioDialog
{
    Q_OBJECT

public:
    CMakeListsDialog(QWidget *parent, const QStringList &definitions, const QStringList &includeDirectories,
                     const QStringList &options);

    // The lines of each edit, empty lines dropped.
    QStringList definitions() const;
    QStringList includeDirectories() const;
    QStringList options() const;

    QPlainTextEdit *definitionsEdit() const { return m_edits[0]; }
    QPlainTextEdit *includeDirectoriesEdit() const { return m_edits[1]; }
    QPlainTextEdit *optionsEdit() const { return m_edits[2]; }

private:
    QPlainTextEdit *m_edits[3] = {};
};
