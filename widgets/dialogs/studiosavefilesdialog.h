#pragma once

// Asks whether modified items are saved before they close: a title band
// with the information shield, the items in a list, and the buttons "&Yes"
// (save, the default, also Ctrl+Return), "&No" (close without saving) and
// "&Cancel". exec() answers 1, 2 and 0 for them.

#include "widgets/dialogs/studiodialog.h"

#include <QStringList>

class QListWidget;
class QPushButton;

class StudioSaveFilesDialog : public StudioDialog
{
    Q_OBJECT

public:
    enum Result { Cancel = 0, Save = 1, DontSave = 2 };

    explicit StudioSaveFilesDialog(const QStringList &items, QWidget *parent = nullptr);

    QListWidget *itemList() const { return m_list; }
    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }
    QPushButton *cancelButton() const { return m_cancel; }

    // The smallest width for a list: 80 letters T or the widest text,
    // plus 10 letters T, but no more than `limit`.
    static int minimumWidthFor(const QListWidget *list, int limit);

public Q_SLOTS:
    void noClicked();

private:
    QListWidget *m_list = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
    QPushButton *m_cancel = nullptr;
};
