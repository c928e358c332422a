/*
 * Builds two windows around a DiffDisplayWidget, one for looking at differences and one for
 * merging. The constructors lay out a row of labels over the display and hand it the lines once;
 * comparing, stepping and merging are left to the display.
 */
#include "editor/companions/diffdialog.h"

#include "editor/companions/diffdisplaywidget.h"
#include "widgets/controls/studioframe.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A row of labels over the views, each with stretch 10; the first one
// expands, as the views under it do.
QHBoxLayout *diffLabelRow(QWidget *parent, const QStringList &texts)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // The same 15 pixels that the display puts between its views, so that the labels stand
        // over them.
        if (i > 0)
            row->addSpacing(15);
        auto *label = new QLabel(texts.at(i), parent);
        if (i == 0)
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(label, 10);
    }
    return row;
}

} // namespace

DiffDialog::DiffDialog(QWidget *parent, const QString &leftLabel, const QString &rightLabel,
                       const QStringList &leftLines, const QStringList &rightLines, const QString &title)
    : StudioDialog(parent, nullptr, true, nullptr, QSize(450, 300), Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(tr("Diff Dialog"));
    setCaption(tr("File Difference"));
    setMinimumSize(300, 200);
    if (!title.isEmpty())
        addTitle(title);
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    layout->addLayout(diffLabelRow(mainFrame(), {leftLabel, rightLabel}));
    m_display = new DiffDisplayWidget(mainFrame());
    layout->addWidget(m_display, 100);
    // For a large pair this returns while the comparison still runs; the display fills itself when
    // it ends.
    m_display->setLines(leftLines, rightLines);
    setButtons(Previous | OwnHandling, Next | OwnHandling, Ok | DefaultButton | Accepts);
    // The cast gives null when there is no such button, and the connection is then left out.
    if (auto *previous = qobject_cast<QAbstractButton *>(button(Previous)))
        connect(previous, &QAbstractButton::clicked, m_display, &DiffDisplayWidget::prevDifference);
    if (auto *next = qobject_cast<QAbstractButton *>(button(Next)))
        connect(next, &QAbstractButton::clicked, m_display, &DiffDisplayWidget::nextDifference);
}

MergeDialog::MergeDialog(QWidget *parent, const QString &leftLabel, const QString &rightLabel,
                         const QStringList &leftLines, const QStringList &rightLines)
    : QDialog(parent)
{
    setWindowTitle(tr("File Merge"));
    setMinimumSize(300, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The layout puts no limits on the window's size; the minimum of 300 by 200 set above is what
    // holds.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(diffLabelRow(this, {leftLabel, tr("[merged]"), rightLabel}));
    // The last argument asks for the middle view, over which the label "[merged]" stands.
    m_display = new DiffDisplayWidget(this, nullptr, {}, true);
    layout->addWidget(m_display);
    // No buttons are made here; a caller reaches the stepping and keeping slots through display().
    m_display->setLines(leftLines, rightLines);
}
