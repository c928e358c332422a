/*
 * Builds small modal dialogs out of rows of decimal text fields and keeps OK in step with what is
 * typed. The base constructor lays out a grid and a hidden refusal label, the derived constructors
 * then add their rows through addField, and each edit runs textChanged over all the rows. Results
 * are read back by row number, so the order of the addField calls is part of the contract.
 */
#include "debugwindows/elementcountdialog.h"

#include "widgets/controls/studioframe.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ElementCountDialog::ElementCountDialog(QWidget *parent, const char *name, const QString &caption,
                                       const QString &title)
    : StudioDialog(parent, name, true, name)
{
    setCaption(caption);
    addTitle(title);
    setMinimumSize(200, 100);
    setFocusPolicy(Qt::WheelFocus);
    auto *layout = new QVBoxLayout(mainFrame());
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    layout->addLayout(grid);
    m_refusal = new QLabel(mainFrame());
    m_refusal->setObjectName(QStringLiteral("refusal"));
    m_refusal->hide();
    layout->addWidget(m_refusal);
    setButtons(0x2101, 0x4202);
}

void ElementCountDialog::addField(const QString &label, const QString &whatsThis, quint64 value, bool limited)
{
    // The grid is looked up as the first item of the main frame's layout, so the constructor has
    // to add it before the refusal label.
    auto *grid = static_cast<QGridLayout *>(mainFrame()->layout()->itemAt(0)->layout());
    const int row = int(m_fields.size());
    auto *edit = new QLineEdit(QString::number(value), mainFrame());
    auto *caption = new QLabel(label, mainFrame());
    caption->setBuddy(edit);
    edit->setWhatsThis(whatsThis);
    caption->setWhatsThis(whatsThis);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    m_fields << edit;
    m_limited << limited;
    connect(edit, &QLineEdit::textChanged, this, &ElementCountDialog::textChanged);
    if (row == 0)
        edit->setFocus();
    // The edit got its text before the connect, so no signal reported it. This call checks the
    // initial value too: a limited field that opens with 2000000 starts with the refusal shown and
    // OK disabled.
    textChanged(QString());
}

quint64 ElementCountDialog::fieldValue(int index) const
{
    const QLineEdit *edit = m_fields.value(index);
    bool ok = false;
    // An index without a field gives a null edit and so 0, as does text that does not parse, such
    // as "12x".
    const quint64 value = edit ? edit->text().trimmed().toULongLong(&ok, 10) : 0;
    return ok ? value : 0;
}

QPushButton *ElementCountDialog::okButton() const
{
    return buttonAt(0);
}

QString ElementCountDialog::refusalText() const
{
    // isHidden reports the label's own state, so the answer is right even before the dialog itself
    // is on screen.
    return m_refusal->isHidden() ? QString() : m_refusal->text();
}

void ElementCountDialog::textChanged(const QString &)
{
    bool filled = true;
    bool tooMany = false;
    for (int i = 0; i < m_fields.size(); ++i) {
        filled = filled && !m_fields[i]->text().isEmpty();
        // The limit is inclusive: 1000000 passes and 1000001 is refused.
        tooMany = tooMany || (m_limited[i] && fieldValue(i) > maximumCount());
    }
    m_refusal->setText(tooMany ? tr("At most %L1 elements can be shown.").arg(maximumCount()) : QString());
    m_refusal->setVisible(tooMany);
    if (QPushButton *ok = okButton())
        ok->setEnabled(filled && !tooMany);
}

ArrayStartSizeDialog::ArrayStartSizeDialog(QWidget *parent, quint64 first, quint64 count)
    : ElementCountDialog(parent, "Array Start Size Dialog", tr("Array Slice"), tr("Specify Array Slice"))
{
    // startElement() reads row 0 and elementCount() row 1, so these two calls must keep their
    // order.
    addField(tr("Start Element"), tr("The start element of the array slice."), first, false);
    addField(tr("Number Of Elements"), tr("The number of elements of the array slice."), count, true);
}

PointerSizeDialog::PointerSizeDialog(QWidget *parent, quint64 count)
    : ElementCountDialog(parent, "Pointer Size Dialog", tr("Array Size"), tr("Specify Array Size"))
{
    addField(tr("Number Of Elements"), tr("The number of elements of the array."), count, true);
}
