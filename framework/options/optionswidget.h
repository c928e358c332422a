#pragma once

// The base of option pages built from property values. A concrete page
// implements initialize() (the options dialog calls it when it first shows
// the page) with add operations, one per option, heading, separator or
// layout change. Each option becomes a property acceptor, with a label where
// its kind needs one; when the options dialog is confirmed the acceptors
// store their state, the page itself stores nothing.
//
// Layout: rows go into the page's vertical layout, each behind a 20-pixel
// indent. While a grid is open, widgets go into its cells instead: a column
// grid (beginColumns) fills rows of `columns` widgets, each row behind the
// indent and, on request, followed by a stretch; a row grid (beginRows)
// fills `rows` cells down a column before it starts the next. A column grid
// takes the widgets while both kinds are open. Option labels are the short
// title with only its first letter as written, the rest in lower case, and
// ":    " after it.

#include "widgets/dialogs/widgetinitializer.h"

#include <QWidget>

class PropertyClass;
class PropertyValue;
class QGridLayout;
class QVBoxLayout;

class OptionsWidget : public QWidget, public WidgetInitializer
{
    Q_OBJECT

public:
    OptionsWidget(QWidget *parent, const char *name);

    // The option that suits the property's type; nothing for the types
    // without one (Integer, IntegerHex, DirPathList, Color, Font, Custom, ...).
    void addProperty(PropertyValue *value);
    // A check box titled with the setting's short title.
    void addBooleanOption(PropertyValue *value);
    void addEnumerationOption(PropertyValue *value);
    void addStringOption(PropertyValue *value);
    void addStringListOption(PropertyValue *value);
    // Label, spin box and the unit once more as a label after it.
    void addIntegerOption(PropertyValue *value);
    void addFontOption(PropertyValue *value);
    void addRadioOption(PropertyValue *value, Qt::Orientation orientation);
    // The long description as a label above the path line.
    void addPathOption(PropertyValue *value, int selectDirectory, bool showOpen);

    // Up to five widgets side by side (null where there is none): the
    // indent, w1, then w2 to w5, with the stretch in place of the first null
    // among w2 to w4 (last when there is none). In an open grid each widget
    // goes into its own cell instead.
    void addRow(QWidget *w1, QWidget *w2 = nullptr, QWidget *w3 = nullptr, QWidget *w4 = nullptr,
                QWidget *w5 = nullptr);
    // One widget: into the open grid, else a row of its own behind the
    // indent with the stretch factor given. Nothing for null.
    void addWidget(QWidget *widget, int stretch = 0);
    void addHeading(const QString &text);
    void addSeparator();
    void addStretch();

    void beginColumns(int columns, bool trailingSpacer);
    void beginRows(int rows);
    // Forgets both grids; what they hold stays.
    void endGrid();
    QGridLayout *currentGrid() const { return m_columnGrid ? m_columnGrid : m_rowGrid; }
    QVBoxLayout *mainLayout() const { return m_mainLayout; }

    // The label text of an option of the property.
    static QString optionLabelText(const PropertyClass *definition);

private:
    QWidget *optionLabel(const PropertyValue *value);
    QWidget *baseLabel(const QString &text);
    void addToColumnGrid(QWidget *widget);
    void addToRowGrid(QWidget *widget);

    QVBoxLayout *m_mainLayout;
    QGridLayout *m_columnGrid = nullptr;
    QGridLayout *m_rowGrid = nullptr;
    int m_column = 0;
    int m_row = 0;
    int m_trailingSpacer = 0;
    // The sizes the grids were opened with (a grid layout only counts the
    // cells it holds).
    int m_columnGridColumns = 0;
    int m_rowGridRows = 0;
};
