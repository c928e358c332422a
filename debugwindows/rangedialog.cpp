/*
 * Lays out two labelled edits under a heading, with OK and Cancel below. Neither text is checked
 * or evaluated here; the caller reads them through the field accessors.
 */
#include "debugwindows/rangedialog.h"

#include "widgets/controls/studioframe.h"
#include "widgets/inputs/studiolineedit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RangeDialog::RangeDialog(QWidget *parent, const QString &name)
    : StudioDialog(parent, nullptr, true), m_header(name + QStringLiteral(" Target Memory"))
{
    setCaption(name);
    auto *header = new QHBoxLayout(headerFrame());
    header->setContentsMargins(8, 8, 8, 8);
    header->setSpacing(6);
    header->addWidget(new QLabel(m_header, headerFrame()));
    header->addStretch(1);

    auto *body = new QVBoxLayout(mainFrame());
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(6);
    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    body->addLayout(grid);
    m_start = new StudioLineEdit(mainFrame(), "start-address:flat");
    m_length = new StudioLineEdit(mainFrame(), "start-address:flat");
    // Adds one row with its label right-aligned against the field. Capturing by reference is
    // enough because the lambda is called only inside this constructor, while the local grid
    // pointer still exists.
    const auto addRow = [&](int row, const QString &text, StudioLineEdit *field) {
        auto *label = new QLabel(text, mainFrame());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(0, QStringLiteral("Start Address:"), m_start);
    addRow(1, QStringLiteral("Number of bytes:"), m_length);
    setButtons(Ok | DefaultButton | Accepts, Cancel | EscapeButton | Rejects, 0, 200);
    // Typing starts in the start address without a click or Tab.
    m_start->setFocus();
}
