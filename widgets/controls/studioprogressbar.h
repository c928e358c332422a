#pragma once

#include <QDialog>
#include <QFrame>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

// The thin, frameless progress bar: an empty track while the progress is -1,
// else the rounded bar of paintProgressBar.
class StudioProgressBar : public QFrame
{
    Q_OBJECT

public:
    explicit StudioProgressBar(QWidget *parent = nullptr);

    int totalSteps() const { return m_totalSteps; }
    int progress() const { return m_progress; }
    // Every progress change is then also shown as the application's progress.
    void setReportsApplicationProgress(bool reports) { m_reportsApplicationProgress = reports; }
    bool reportsApplicationProgress() const { return m_reportsApplicationProgress; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    void reset();
    // A total below the current progress becomes -1 (no bar part until a
    // new total comes).
    virtual void setTotalSteps(int steps);
    virtual void setProgress(int progress);
    void setProgress(int progress, int steps);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_totalSteps = 100;
    int m_progress = -1;
    bool m_reportsApplicationProgress = false;
};

// A message, a progress bar and an optional cancel button for long file
// operations. The worker polls wasCancelled(); any ending of the dialog
// counts as cancelled.
class StudioProgressDialog : public QDialog
{
    Q_OBJECT

public:
    StudioProgressDialog(const QString &labelText, const QString &cancelText, const char *name = nullptr,
                         int totalSteps = 100, QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    bool wasCancelled() const { return m_cancelled; }
    StudioProgressBar *progressBar() const { return m_progressBar; }
    QLabel *label() const { return m_label; }
    // Null without a cancel text.
    QPushButton *cancelButton() const { return m_cancelButton; }

public Q_SLOTS:
    void setValue(int value);
    void done(int result) override;
    void cancelClicked();

private:
    QLabel *m_label;
    StudioProgressBar *m_progressBar;
    QPushButton *m_cancelButton = nullptr;
    bool m_cancelled = false;
};

// Appends the files and directories below root + "/" + relativeDir to `out`
// as relativeDir + "/" + name, case-insensitively sorted, hidden and system
// entries skipped, each directory before its contents. A symbolic link to a
// directory is listed like a directory but not entered, so link loops end.
void listFilesRecursively(const QString &root, const QString &relativeDir, QStringList &out);
