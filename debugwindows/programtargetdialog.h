#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <QStringList>

#include <functional>

class LoadFileFactory;
class QComboBox;
class QLineEdit;
class QPushButton;
class TargetInterface;

// The choices of one programming action on a target: the memory region,
// the program file and its format, the address and size texts and the
// action, whose list follows what the chosen region offers.
class ProgramTargetDialog : public StudioDialog
{
    Q_OBJECT

public:
    // Asks for a file name to open: parent, caption, starting path, filter.
    using FileQuestion =
        std::function<QString(QWidget *parent, const QString &caption, const QString &path, const QString &filter)>;

    // Neither the target nor the factory (which may be null) is owned.
    ProgramTargetDialog(QWidget *parent, TargetInterface *target, const LoadFileFactory *formats);

    TargetInterface *target() const { return m_target; }
    QComboBox *memoryCombo() const { return m_memory; }
    QLineEdit *fileNameEdit() const { return m_fileName; }
    QPushButton *browseButton() const { return m_browse; }
    QComboBox *fileTypeCombo() const { return m_fileType; }
    QLineEdit *addressEdit() const { return m_address; }
    QLineEdit *sizeEdit() const { return m_size; }
    QComboBox *actionCombo() const { return m_action; }
    QString headerText() const { return QStringLiteral("Program Target Memory"); }

    // The open-file dialog's filter: each format's name and patterns, then
    // "All Files (*)".
    QString fileFilter() const;
    // Selects the entry with exactly this text, when the combo has one.
    static void selectText(QComboBox *combo, const QString &text);
    // Tests answer the open-file dialog; an empty function restores Qt's.
    static void setFileQuestion(FileQuestion question);

public Q_SLOTS:
    void browse();
    // Fills the actions the region of that name offers, keeping the chosen
    // one when it is among them.
    void memoryInterfaceActivated(const QString &name);

private:
    QComboBox *addCombo(int row, const QString &label);
    QLineEdit *addEdit(int row, const QString &label, const QString &whatsThis);

    TargetInterface *m_target;
    const LoadFileFactory *m_formats;
    QComboBox *m_memory = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_browse = nullptr;
    QComboBox *m_fileType = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_size = nullptr;
    QComboBox *m_action = nullptr;
};
