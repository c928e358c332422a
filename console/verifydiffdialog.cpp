#include "console/verifydiffdialog.h"

#include "console/simpletextdiffwidget.h"
#include "icons/iconregistry.h"
#include "widgets/controls/studioframe.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

VerifyDiffDialog::VerifyDiffDialog(QWidget *parent, const QString &leftTitle, const QString &rightTitle,
                                   const QStringList &leftLines, const QStringList &rightLines)
    : StudioDialog(parent, "VerifyDiffDialog", false, nullptr, QSize(700, 450))
{
    createWidgets(leftTitle, rightTitle);
    m_diffWidget->append(leftLines, rightLines);
}

VerifyDiffDialog::VerifyDiffDialog(const QString &leftTitle, const std::vector<ByteSection> &leftSections,
                                   const QString &rightTitle, const std::vector<ByteSection> &rightSections,
                                   int addressDigits, QWidget *parent)
    : VerifyDiffDialog(parent, leftTitle, rightTitle, formatSectionLines(leftSections, addressDigits),
                       formatSectionLines(rightSections, addressDigits))
{
}

void VerifyDiffDialog::createWidgets(const QString &leftTitle, const QString &rightTitle)
{
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setMovable(false);
    layout->addWidget(m_toolBar);
    m_diffWidget = new SimpleTextDiffWidget(leftTitle, rightTitle, this);
    QAction *next = m_toolBar->addAction(*debugFrameDownIcon(), tr("&Next Difference"), m_diffWidget,
                                         &SimpleTextDiffWidget::locateNextDifferentLine);
    next->setStatusTip(tr("Display the next difference."));
    QAction *previous = m_toolBar->addAction(*debugFrameUpIcon(), tr("&Previous Difference"), m_diffWidget,
                                             &SimpleTextDiffWidget::locatePreviousDifferentLine);
    previous->setStatusTip(tr("Display the previous difference."));
    layout->addWidget(m_diffWidget);
}
