#pragma once

#include "widgets/dialogs/studiodialog.h"

class MacroTable;
class ProjectElement;
class ProjectSystem;
class QPlainTextEdit;

// The macros that "$(name)" references can use: the build macros of an
// element in a configuration (when an element is given), the user's global
// macros (editable; OK stores them in "Environment/Macros/Global Macros")
// and the system macros.
class MacroDialog : public StudioDialog
{
    Q_OBJECT

public:
    // The macros come from the system (build) and the table (system); a
    // null element leaves out the build macros.
    MacroDialog(QWidget *parent, ProjectSystem *system, ProjectElement *element, const QString &configuration,
                const MacroTable *table);
    ~MacroDialog() override;

    QPlainTextEdit *buildMacrosView() const { return m_buildMacrosView; }
    QPlainTextEdit *globalMacrosEdit() const { return m_globalMacrosEdit; }
    QPlainTextEdit *systemMacrosView() const { return m_systemMacrosView; }

    // The build macros as "name=value" lines, each ended by a line feed.
    static QString buildMacroText(ProjectSystem *system, ProjectElement *element, const QString &configuration);

public Q_SLOTS:
    // Stores the non-empty lines of the global macros as typed, one item
    // each, then closes as the dialog base does.
    void accept() override;

private:
    QPlainTextEdit *addView(const QString &label, const QString &text, bool readOnly, bool gapAfter);

    QPlainTextEdit *m_buildMacrosView = nullptr;
    QPlainTextEdit *m_globalMacrosEdit = nullptr;
    QPlainTextEdit *m_systemMacrosView = nullptr;
};
