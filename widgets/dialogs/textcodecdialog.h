#pragma once

// Tells the user that a file is not plain ASCII text and lets them pick its
// encoding, the editor's default encoding preselected.

#include "widgets/dialogs/studiodialog.h"

#include <QString>

class QLabel;
class StudioComboBox;

class TextCodecDialog : public StudioDialog
{
    Q_OBJECT

public:
    explicit TextCodecDialog(const QString &fileName, QWidget *parent = nullptr, const char *name = nullptr);

    // The encoding the user chose.
    QString codec() const;

    StudioComboBox *codecCombo() const { return m_codecCombo; }
    QLabel *messageLabel() const { return m_label; }

private:
    void preselect(const QString &codec);

    QLabel *m_label;
    StudioComboBox *m_codecCombo;
};
