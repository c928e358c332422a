#pragma once

// The code editor of the quick view dialog: the space bar (with any
// modifiers) closes the dialog and is never typed, and there is no context
// menu. Everything else is the editor's own.

#include "editor/core/codeedit.h"

class QDialog;

class QuickCodeEdit : public CodeEdit
{
    Q_OBJECT

public:
    QuickCodeEdit(QWidget *parent, QDialog *dialog);

    // The dialog the space bar rejects.
    QDialog *dialog() const { return m_dialog; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QDialog *m_dialog = nullptr;
};
