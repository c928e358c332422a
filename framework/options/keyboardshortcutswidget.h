#pragma once

#include "framework/options/environmentoptionspagefilterinterface.h"
#include "widgets/dialogs/widgetinitializer.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class Actions;
class KeySequenceEdit;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The "Keyboard" page of the options dialog: one row per command of the
// command table (names beginning with "(" left out, the status tip up to its
// first ':' as tool tip), the keys of the selected command, a key edit that
// captures a shortcut, the commands already using the captured key, and
// Assign, Remove and Reset. Changes act on the commands at once; the page
// builds its widgets when first shown.
//
// After an Assign or Remove, destroying the page writes the current keys to
// the user's key-scheme file; a write that fails is reported in the status
// bar (GuiHost::showStatusText) and in the diagnostic log, naming the file,
// and leaves the old file as it was. A Reset answered Yes applies the
// installation's key scheme and deletes the user's file, leaving nothing to
// write.
class KeyboardShortcutsWidget : public QWidget, public WidgetInitializer, public EnvironmentOptionsPageFilterInterface
{
    Q_OBJECT

public:
    // The command table defaults to the one built last.
    explicit KeyboardShortcutsWidget(QWidget *parent = nullptr, Actions *table = nullptr);
    ~KeyboardShortcutsWidget() override;

    // The installation's and the user's key-scheme files; by default those
    // the command table names.
    void setKeySchemePaths(const QString &installationFile, const QString &userFile);

    void initialize() override;
    // With a captured key not yet assigned, asks whether to discard it.
    bool canLeave() override;
    // Hides the rows that do not contain every word, ignoring case.
    void applyFilter(const QString &text) override;

    bool isModified() const { return m_modified; }
    QListWidget *commandList() const { return m_commandList; }
    QLineEdit *currentShortcutEdit() const { return m_currentShortcutEdit; }
    QLineEdit *usedByEdit() const { return m_usedByEdit; }
    KeySequenceEdit *keyEdit() const { return m_keyEdit; }
    QPushButton *assignButton() const { return m_assignButton; }
    QPushButton *removeButton() const { return m_removeButton; }
    QPushButton *resetButton() const { return m_resetButton; }

public Q_SLOTS:
    void actionChanged();
    void keySequenceChanged(const QString &text);
    void removeClicked();
    void assignClicked();
    void resetClicked();
    // Reports the conflicts of the whole key map in a message box.
    void checkClicked();

private:
    void fillCommandList();
    // The command of the selected row, or null.
    QAction *selectedCommand() const;
    void updateAssignState();
    void writeUserKeys();

    QPointer<Actions> m_table;
    QString m_installationFile;
    QString m_userFile;
    QListWidget *m_commandList = nullptr;
    QLabel *m_currentShortcutLabel = nullptr;
    QLineEdit *m_currentShortcutEdit = nullptr;
    QPushButton *m_removeButton = nullptr;
    QLabel *m_usedByLabel = nullptr;
    QLineEdit *m_usedByEdit = nullptr;
    QLabel *m_pressKeysLabel = nullptr;
    KeySequenceEdit *m_keyEdit = nullptr;
    QPushButton *m_assignButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    bool m_modified = false;
};
