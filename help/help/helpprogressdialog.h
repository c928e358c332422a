#pragma once

// The small modal dialog shown while the help system builds its table of
// contents and index: a picture, an explanation and a progress bar. It
// shows itself when made and hides itself when it goes.

#include <QDialog>

class QProgressBar;

class HelpProgressDialog : public QDialog
{
    Q_OBJECT

public:
    HelpProgressDialog(QWidget *parent, const QString &title);
    ~HelpProgressDialog() override;

    QProgressBar *progressBar() const { return m_progress; }

public Q_SLOTS:
    // The bar's total; at least 2.
    void setTotalSteps(int steps);
    // The bar's progress, then the pending events once.
    void setProgress(int step);

Q_SIGNALS:
    void cancel();

private:
    QProgressBar *m_progress;
};
