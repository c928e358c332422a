/*
 * Builds the dialog in its constructor and shows it without a loop of its own, so the caller goes
 * on working and drives the bar through setTotalSteps() and setProgress().
 */
#include "help/help/helpprogressdialog.h"

#include "icons/iconregistry.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

HelpProgressDialog::HelpProgressDialog(QWidget *parent, const QString &title)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowContextHelpButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("HelpProgressDialog"));
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(5);
    auto *picture = new QLabel(this);
    picture->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    if (QIcon *icon = iconForName(QStringLiteral("HelpF1Help")))
        picture->setPixmap(icon->pixmap(48, 48));
    layout->addWidget(picture);
    auto *group = new QGroupBox(tr("Preparing Help System"), this);
    auto *column = new QVBoxLayout(group);
    column->addWidget(new QLabel(tr("The help system needs to build a table of contents and\n"
                                    "index. Please be patient."),
                                 group));
    column->addSpacing(20);
    column->addWidget(new QLabel(tr("Progress:"), group));
    m_progress->setParent(group);
    m_progress->setRange(0, 2);
    m_progress->setValue(0);
    column->addWidget(m_progress);
    layout->addWidget(group);
    // The dialog keeps to its size hint and can't be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    show();
}

HelpProgressDialog::~HelpProgressDialog()
{
    hide();
}

void HelpProgressDialog::setTotalSteps(int steps)
{
    // QProgressBar ignores values outside its range, so the total must be set before steps beyond
    // 2 are reported. A total of 0 becomes 2, as a range of 0 to 0 would show a busy bar.
    m_progress->setMaximum(qMax(2, steps));
}

void HelpProgressDialog::setProgress(int step)
{
    m_progress->setValue(step);
    // While the caller works without returning to the event loop, this lets the dialog repaint;
    // timers and other slots may run inside the call too.
    QApplication::processEvents();
}
