/*
 * Lays out an options page from setting editors, labels, headings and separators. addProperty()
 * picks an editor by the setting's type, and the option methods pass it, often with a label, to
 * addRow() or addWidget(). Those put it in an indented row of the main layout or, between
 * beginColumns() or beginRows() and endGrid(), in the next free cell of the open grid. m_row and
 * m_column hold that cell and are shared by both kinds of grid, so only one may be open at a time.
 */
#include "framework/options/optionswidget.h"

#include "project/propertyclass.h"
#include "project/propertyvalue.h"
#include "widgets/kernel/qt4compat.h"
#include "widgets/inputs/booleanpropertyacceptors.h"
#include "widgets/inputs/fontcombo.h"
#include "widgets/inputs/integerpropertyacceptors.h"
#include "widgets/inputs/patheditpropertyacceptor.h"
#include "widgets/inputs/stringpropertyacceptors.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The fixed room before every row and grid row.
QSpacerItem *indent()
{
    return new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
}

// What pushes the rest of a row to the right edge.
QSpacerItem *stretch()
{
    return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QHBoxLayout *rowLayout()
{
    // The layout has no parent yet; the caller must add it to the main layout, which then owns it.
    // With the page margin of 15, the 20 pixel indent starts the row's content 35 pixels from the
    // left edge.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addItem(indent());
    return row;
}

} // namespace

OptionsWidget::OptionsWidget(QWidget *parent, const char *name) : QWidget(parent), m_mainLayout(new QVBoxLayout(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_mainLayout->setContentsMargins(15, 15, 15, 15);
    m_mainLayout->setSpacing(2);
    // Labels and options draw on the base colour; so does the page.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QString OptionsWidget::optionLabelText(const PropertyClass *definition)
{
    const QString title = definition ? definition->shortDescription() : QString();
    // Keeps the first letter and lowers the rest: "Tab Size" becomes "Tab size:    ". The trailing
    // spaces keep the editor off the label, as rows have no spacing of their own.
    return title.left(1) + title.mid(1).toLower() + QStringLiteral(":    ");
}

QWidget *OptionsWidget::baseLabel(const QString &text)
{
    auto *label = new QLabel(text, this);
    label->setBackgroundRole(QPalette::Base);
    return label;
}

QWidget *OptionsWidget::optionLabel(const PropertyValue *value)
{
    // The value must not be null here; addProperty() has checked that before it calls an option
    // method.
    return baseLabel(optionLabelText(value->propertyClass()));
}

// ---- options

void OptionsWidget::addProperty(PropertyValue *value)
{
    const PropertyClass *definition = value ? value->propertyClass() : nullptr;
    if (!definition)
        return;
    // The text, file and directory types share one line edit. A type without a case adds nothing
    // to the page.
    switch (definition->type()) {
    case PropertyClass::Boolean: addBooleanOption(value); break;
    case PropertyClass::IntegerRange: addIntegerOption(value); break;
    case PropertyClass::String:
    case PropertyClass::FileName:
    case PropertyClass::ProjFileName:
    case PropertyClass::DirPath: addStringOption(value); break;
    case PropertyClass::StringList: addStringListOption(value); break;
    case PropertyClass::Enumeration: addEnumerationOption(value); break;
    case PropertyClass::FixedPitchFont: addFontOption(value); break;
    default: break;
    }
}

// The acceptor's box has no text of its own; on a page nothing else would
// say what it stands for, so it shows the setting's short title.
void OptionsWidget::addBooleanOption(PropertyValue *value)
{
    auto *box = new BooleanCheckBoxPropertyAcceptor(this, value);
    if (const PropertyClass *definition = value ? value->propertyClass() : nullptr)
        box->setText(definition->shortDescription());
    addWidget(box, 0);
}

void OptionsWidget::addEnumerationOption(PropertyValue *value)
{
    addRow(optionLabel(value), new StringComboBoxPropertyAcceptor(this, value));
}

void OptionsWidget::addStringOption(PropertyValue *value)
{
    addRow(optionLabel(value), new StringLineEditPropertyAcceptor(this, value));
}

void OptionsWidget::addStringListOption(PropertyValue *value)
{
    // A single widget without a label from this page, so it takes one grid cell where a labelled
    // string option takes two.
    addWidget(new StringListEditPropertyAcceptor(this, value), 0);
}

void OptionsWidget::addIntegerOption(PropertyValue *value)
{
    const PropertyClass *definition = value->propertyClass();
    // The suffix label is created even when its text is empty, so in a grid an integer option
    // takes three cells: label, spin box and suffix.
    addRow(optionLabel(value), new IntegerSpinBoxPropertyAcceptor(this, value),
           baseLabel(definition ? definition->suffix() : QString()));
}

void OptionsWidget::addFontOption(PropertyValue *value)
{
    addWidget(new FontComboPropertyAcceptor(this, value), 0);
}

void OptionsWidget::addRadioOption(PropertyValue *value, Qt::Orientation orientation)
{
    addWidget(new StringRadioButtonGroupPropertyAcceptor(this, value, orientation), 0);
}

void OptionsWidget::addPathOption(PropertyValue *value, int selectDirectory, bool showOpen)
{
    const QString description = value->description();
    // The description gets a row of its own above the path editor, which leaves the editor the
    // whole width. In a grid the two take consecutive cells.
    addRow(baseLabel(description));
    addWidget(new PathEditPropertyAcceptor(selectDirectory, showOpen, QString(), description, this, value), 0);
}

// ---- rows and widgets

void OptionsWidget::addRow(QWidget *w1, QWidget *w2, QWidget *w3, QWidget *w4, QWidget *w5)
{
    QWidget *const widgets[] = {w1, w2, w3, w4, w5};
    // In a grid the widgets are placed one by one, and addWidget() skips null ones, so a gap in
    // the arguments leaves no empty cell.
    if (currentGrid()) {
        for (QWidget *widget : widgets)
            addWidget(widget, 0);
        return;
    }
    QHBoxLayout *row = rowLayout();
    if (w1)
        row->addWidget(w1);
    bool stretched = false;
    for (int index = 1; index < 5; ++index) {
        QWidget *widget = widgets[index];
        // The first gap among the second to fourth widgets becomes the stretch, and later gaps add
        // nothing. (a, b) gives a, b, stretch; (a, b, null, d) gives a, b, stretch, d, with d at
        // the right edge.
        if (!widget && index < 4 && !stretched) {
            row->addItem(stretch());
            stretched = true;
        } else if (widget) {
            row->addWidget(widget);
        }
    }
    // A row without such a gap still needs a stretch at its end, or its widgets would spread over
    // the full width.
    if (!stretched)
        row->addItem(stretch());
    m_mainLayout->addLayout(row, 0);
}

void OptionsWidget::addWidget(QWidget *widget, int stretchFactor)
{
    if (!widget)
        return;
    widget->setBackgroundRole(QPalette::Base);
    // The stretch factor counts only outside a grid. An open column grid takes precedence over a
    // row grid.
    if (m_columnGrid) {
        addToColumnGrid(widget);
    } else if (m_rowGrid) {
        addToRowGrid(widget);
    } else {
        QHBoxLayout *row = rowLayout();
        row->addWidget(widget);
        m_mainLayout->addLayout(row, stretchFactor);
    }
}

void OptionsWidget::addToColumnGrid(QWidget *widget)
{
    // Column 0 holds the indent and is filled when the first widget of a row arrives, so widgets
    // start in column 1.
    if (m_column == 0)
        m_columnGrid->addItem(indent(), m_row, 0);
    ++m_column;
    m_columnGrid->addWidget(widget, m_row, m_column);
    // With beginColumns(2, true) the grid has 4 columns. The first widget gives 1 + 1 + 1 = 3 and
    // the row goes on; the second gives 2 + 1 + 1 = 4, so the stretch goes into column 3 and the
    // next widget starts a new row.
    if (m_column + m_trailingSpacer + 1 == m_columnGridColumns) {
        ++m_column;
        if (m_trailingSpacer)
            m_columnGrid->addItem(stretch(), m_row, m_column);
        m_column = 0;
        ++m_row;
    }
}

void OptionsWidget::addToRowGrid(QWidget *widget)
{
    // Fills downwards: with beginRows(3) the first three widgets go to rows 0 to 2 of column 1 and
    // the fourth to row 0 of column 2.
    m_rowGrid->addWidget(widget, m_row, m_column);
    ++m_row;
    if (m_row == m_rowGridRows) {
        ++m_column;
        m_row = 0;
    }
}

void OptionsWidget::addHeading(const QString &text)
{
    // Headings, separators and stretches go straight to the main layout even while a grid is open,
    // and so land below that grid.
    m_mainLayout->addSpacing(15);
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(0);
    auto *label = new QLabel(QStringLiteral("  ") + text, frame);
    label->setMargin(0);
    // font() hands out the label's font for reading only, so a changed copy has to be set back.
    QFont font = label->font();
    font.setWeight(QTx::fontWeight(75));
    label->setFont(font);
    layout->addWidget(label);
    m_mainLayout->addWidget(frame);
}

void OptionsWidget::addSeparator()
{
    auto *line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_mainLayout->addWidget(line);
}

void OptionsWidget::addStretch()
{
    // Rows are normally added with a factor of 0, so this takes the spare height and, called last,
    // keeps the content at the top.
    m_mainLayout->addStretch(100);
}

// ---- grids

void OptionsWidget::beginColumns(int columns, bool trailingSpacer)
{
    m_trailingSpacer = trailingSpacer ? 1 : 0;
    // Counts the indent column and the optional spacer column too. At least one column must be
    // asked for: the first widget already stands in column 1, and the end-of-row test compares for
    // equality.
    m_columnGridColumns = columns + m_trailingSpacer + 1;
    m_columnGrid = new QGridLayout;
    m_columnGrid->setRowStretch(0, 0);
    m_columnGrid->setRowStretch(1, 10);
    m_columnGrid->setRowStretch(2, 10);
    m_mainLayout->addLayout(m_columnGrid, 0);
    m_column = 0;
    m_row = 0;
}

void OptionsWidget::beginRows(int rows)
{
    m_rowGridRows = rows;
    m_rowGrid = new QGridLayout;
    m_rowGrid->setRowStretch(0, 0);
    m_rowGrid->setRowStretch(1, 10);
    m_mainLayout->addLayout(m_rowGrid, 0);
    // One indent in row 0 is enough, because a grid column has the same width in each of its rows.
    m_rowGrid->addItem(indent(), 0, 0);
    m_column = 1;
    m_row = 0;
}

void OptionsWidget::endGrid()
{
    // Only the pointers are dropped; the grids stay on the page, owned by the main layout. Call
    // this before opening a grid of the other kind, since addWidget() would go on filling a column
    // grid left open.
    m_columnGrid = nullptr;
    m_rowGrid = nullptr;
}
