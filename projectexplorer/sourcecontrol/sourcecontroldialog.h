#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <QString>

class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;

// What the source-control dialogs share: a modal dialog with a title bar and
// system menu, the caption "Source Control", a title band over the contents,
// the contents 20 pixels inside the main frame, and a button row of the
// standard OK (default, accepts) and Cancel (escape, rejects) with an
// optional check box at its left.
class SourceControlDialog : public StudioDialog
{
    Q_OBJECT

public:
    // The check box of the button row, or null when the dialog has none.
    QCheckBox *checkBox() const { return m_checkBox; }
    bool isChecked() const;

protected:
    SourceControlDialog(QWidget *parent, const char *name, const char *settingsName, const QString &title);

    // The layout of the main frame's contents.
    QVBoxLayout *contentLayout() const { return m_content; }

    // Builds the button row: button 1 reads `acceptText` (its default text
    // when empty), `leadingSpace` pixels precede the buttons, and a check
    // box with `checkText` (none when empty) sits at the left after 8
    // pixels, a stretch to its right.
    void addButtonRow(const QString &acceptText, const QString &checkText = QString(), bool checked = false,
                      int leadingSpace = 0);

private:
    QVBoxLayout *m_content = nullptr;
    QCheckBox *m_checkBox = nullptr;
};
