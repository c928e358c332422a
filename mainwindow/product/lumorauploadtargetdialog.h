#pragma once

#include "widgets/dialogs/studiodialog.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TargetInterface;

// The question for an upload of target memory: the memory region (only when
// the target names regions), the file to write, its format, the start
// address and the size. OK is offered once the file name, address and size
// are all given; their meaning is checked by the upload.
class LumoraUploadTargetDialog : public StudioDialog
{
    Q_OBJECT

public:
    // The formats of the format box, in order.
    static QStringList formatNames();
    // The question Browse asks: a name to save under, empty when cancelled.
    // Qt's save dialog unless replaced (tests); null restores it.
    using SaveQuestion = std::function<QString(QWidget *parent, const QString &caption)>;
    static void setSaveQuestion(SaveQuestion question);

    LumoraUploadTargetDialog(QWidget *parent, TargetInterface *target);

    // The chosen region; empty without a region box.
    QString region() const;
    QString fileName() const;
    int format() const;
    QString addressText() const;
    QString sizeText() const;

    QComboBox *regionBox() const { return m_regionBox; }
    QLineEdit *fileNameEdit() const { return m_fileNameEdit; }
    QPushButton *browseButton() const { return m_browseButton; }
    QComboBox *formatBox() const { return m_formatBox; }
    QLineEdit *addressEdit() const { return m_addressEdit; }
    QLineEdit *sizeEdit() const { return m_sizeEdit; }
    QPushButton *okButton() const { return buttonAt(0); }

public Q_SLOTS:
    void browse();
    void textChanged(const QString &text);

private:
    QComboBox *m_regionBox = nullptr;
    QLineEdit *m_fileNameEdit = nullptr;
    QPushButton *m_browseButton = nullptr;
    QComboBox *m_formatBox = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QLineEdit *m_sizeEdit = nullptr;
};
