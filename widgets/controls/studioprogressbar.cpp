/*
 * Draws a thin progress bar, wraps it in a message dialog with an optional cancel button, and
 * lists directory trees. The bar keeps only a total and a progress and repaints at once on each
 * change, leaving the drawing to paintProgressBar. The dialog forwards values to its bar and
 * records cancellation in a flag that the running operation has to poll.
 */
#include "widgets/controls/studioprogressbar.h"

#include "support/installation.h"
#include "widgets/kernel/progresspaint.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

StudioProgressBar::StudioProgressBar(QWidget *parent)
    : QFrame(parent)
{
    // The fixed vertical policy ties the height to sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFrameStyle(0);
}

QSize StudioProgressBar::sizeHint() const
{
    // Truncated: a line spacing of 16 gives 9 pixels.
    return QSize(QFrame::sizeHint().width(), int(0.6 * fontMetrics().lineSpacing()));
}

QSize StudioProgressBar::minimumSizeHint() const
{
    return sizeHint();
}

void StudioProgressBar::reset()
{
    // Only the progress is reset; the total stays for the next run.
    m_progress = -1;
    repaint();
}

void StudioProgressBar::setTotalSteps(int steps)
{
    m_totalSteps = steps < m_progress ? -1 : steps;
    repaint();
}

void StudioProgressBar::setProgress(int progress)
{
    m_progress = progress;
    // An immediate repaint, where update() would wait for the event loop; the bar moves even while
    // a long operation keeps that loop from running.
    repaint();
    if (m_reportsApplicationProgress)
        setApplicationProgress(progress, m_totalSteps);
}

void StudioProgressBar::setProgress(int progress, int steps)
{
    // The total goes first because the one-argument overload passes m_totalSteps on when it
    // reports the application's progress.
    if (steps != m_totalSteps)
        setTotalSteps(steps);
    setProgress(progress);
}

void StudioProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintProgressBar(&painter, palette().color(backgroundRole()), 0, 0, width(), height(), m_totalSteps,
                     m_progress);
}

StudioProgressDialog::StudioProgressDialog(const QString &labelText, const QString &cancelText, const char *,
                                           int totalSteps, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(labelText, this);
    layout->addWidget(m_label);
    m_progressBar = new StudioProgressBar(this);
    m_progressBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    m_progressBar->setTotalSteps(totalSteps);
    layout->addWidget(m_progressBar);
    if (cancelText.isEmpty())
        return;
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    // The stretching spacer takes the spare width and pushes the button to the end of the row.
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Fixed));
    m_cancelButton = new QPushButton(cancelText, this);
    buttons->addWidget(m_cancelButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &StudioProgressDialog::cancelClicked);
}

void StudioProgressDialog::setValue(int value)
{
    m_progressBar->setProgress(value);
}

void StudioProgressDialog::cancelClicked()
{
    // Closes nothing: the dialog stays until the operation sees the flag. Work done in the GUI
    // thread must let events be processed, or the click never arrives here.
    m_cancelled = true;
}

void StudioProgressDialog::done(int result)
{
    // Set before the base call, so slots run by the finished signal already see it. QDialog's
    // accept() and reject() both come through here.
    m_cancelled = true;
    QDialog::done(result);
}

void listFilesRecursively(const QString &root, const QString &relativeDir, QStringList &out)
{
    const QDir dir(root + QLatin1Char('/') + relativeDir, QString(), QDir::Name | QDir::IgnoreCase,
                   QDir::AllEntries | QDir::NoDotAndDotDot);
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo &entry : entries) {
        // An empty relativeDir gives paths with a leading slash, such as "/a.txt"; "src" gives
        // "src/a.txt".
        const QString path = relativeDir + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            out.append(path);
            // A link to a directory may lead back up the tree.
            if (!entry.isSymLink())
                listFilesRecursively(root, path, out);
        } else if (entry.isFile()) {
            // Entries that are neither a directory nor a regular file are left out.
            out.append(path);
        }
    }
}
