/*
 * Builds a modified-items prompt in one pass and turns its three buttons into dialog results. The
 * constructor fills the list first, because the minimum width is measured from the list's items,
 * and then lays out the button row. Yes and Cancel use the stock accept() and reject() slots,
 * while No goes through noClicked() to get a third result.
 */
#include "widgets/dialogs/studiosavefilesdialog.h"

#include "icons/images.h"
#include "support/gui/widgethelpers.h"
#include "widgets/dialogs/messageboxtitlelabel.h"
#include "widgets/controls/studioframe.h"
#include "widgets/kernel/studiolineargradient.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

StudioSaveFilesDialog::StudioSaveFilesDialog(const QStringList &items, QWidget *parent)
    : StudioDialog(parent)
{
    setCaption(QString());
    addTitle(tr("Save changes to the following items?"), StudioLinearGradient(46));
    if (MessageBoxTitleLabel *title = titleLabel())
        title->setPixmap(*informationMessagePixmap());

    StudioFrame *main = mainFrame();
    auto *column = new QVBoxLayout(main);
    m_list = new QListWidget(main);
    m_list->addItems(items);
    column->addWidget(m_list);

    // Half the screen width caps the dialog, so one very long path cannot stretch it across the
    // display. With no screen at all the limit is 0, which minimumWidthFor() takes as no cap.
    QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const int limit = shown ? shown->geometry().width() / 2 : 0;
    const int width = minimumWidthFor(m_list, limit);
    setMinimumSize(width, sizeForWidth(width, 2).height());

    StudioFrame *buttons = buttonFrame(true);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(5);
    row->addStretch();
    m_yes = new QPushButton(tr("&Yes"), buttons);
    m_yes->setDefault(true);
    m_yes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_no = new QPushButton(tr("&No"), buttons);
    m_cancel = new QPushButton(tr("&Cancel"), buttons);
    row->addWidget(m_yes);
    row->addWidget(m_no);
    row->addWidget(m_cancel);
    connect(m_yes, &QPushButton::clicked, this, &StudioSaveFilesDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &StudioSaveFilesDialog::noClicked);
    connect(m_cancel, &QPushButton::clicked, this, &StudioSaveFilesDialog::reject);
}

int StudioSaveFilesDialog::minimumWidthFor(const QListWidget *list, int limit)
{
    const QFontMetrics metrics(list->font());
    const qreal letter = charsWidth(metrics, 1);
    // With a 7 pixel letter the floor is 560. A 600 pixel text gives 600 + 70 = 670, which a limit
    // of 640 cuts to 640.
    qreal widest = 80 * letter;
    for (int index = 0; index < list->count(); ++index)
        widest = qMax(widest, textWidth(metrics, list->item(index)->text()));
    const int width = int(widest + 10 * letter);
    return limit > 0 ? qMin(width, limit) : width;
}

void StudioSaveFilesDialog::noClicked()
{
    // accept() and reject() can only yield 1 and 0, so the third answer is passed to done()
    // directly.
    done(DontSave);
}
