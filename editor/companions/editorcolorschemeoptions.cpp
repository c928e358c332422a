/*
 * Builds the settings page on which a colour scheme is picked and its entries are edited one by
 * one. The constructor decodes the stored scheme into m_scheme, a working copy, and initialize()
 * then builds one row of buttons per entry from it. Picking a standard scheme overwrites the copy
 * and pushes it into the buttons; changing a button reads the buttons back into the copy. Nothing
 * is stored until accept() writes the copy to the setting.
 */
#include "editor/companions/editorcolorschemeoptions.h"

#include "editor/companions/colortoolbutton.h"
#include "icons/images.h"
#include "settings/environment/environmentpropertyvalue.h"
#include "settings/environment/environmentsettings.h"
#include "widgets/inputs/studiocombobox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The rows in page order: furniture colours first, then the text styles.
struct ColorSchemePageRow
{
    // Index into the entries of a scheme and also the key of the row in m_rows, so each number may
    // appear only once in the table.
    int style;
    const char *caption;
    bool styleRow; // foreground, background and effects; else one colour
};

constexpr ColorSchemePageRow colorSchemePageRows[] = {
    {17, "Editor Background", false}, {18, "Editor Selection", false}, {19, "Find Highlight", false},
    {20, "Focused Execution Line", false}, {21, "Non-focused Execution Line", false},
    {22, "Brace-Match Fill", false}, {23, "Brace-Match Connector", false},
    {24, "Brace-Match Misaligned Connector", false}, {25, "Cursor Line Highlight", false},
    {26, "Insert Cursor", false}, {27, "Overwrite Cursor", false}, {28, "Guide", false}, {36, "Warning", false},
    {62, "Warning Highlight", false}, {37, "Error", false}, {61, "Address", false}, {38, "Breakpoint", false},
    {39, "Bookmark", false}, {40, "Fold Rule", false}, {41, "Fold Rule Highlight", false},
    {34, "Line Number", false}, {35, "Line Number Highlight", false}, {58, "Progress Bar", false},
    {65, "Reference Highlight", false}, {64, "Snippet Highlight", false}, {33, "Spelling Error", false},
    {63, "Suggestion Highlight", false}, {42, "Terminal Black", false}, {43, "Terminal Red", false},
    {44, "Terminal Green", false}, {45, "Terminal Yellow", false}, {46, "Terminal Blue", false},
    {47, "Terminal Magenta", false}, {48, "Terminal Cyan", false}, {49, "Terminal White", false},
    {50, "Terminal Bright Black", false}, {51, "Terminal Bright Red", false}, {52, "Terminal Bright Green", false},
    {53, "Terminal Bright Yellow", false}, {54, "Terminal Bright Blue", false},
    {55, "Terminal Bright Magenta", false}, {56, "Terminal Bright Cyan", false},
    {57, "Terminal Bright White", false}, {72, "Text Highlight", false}, {59, "Value", false},
    {60, "Value Changed", false}, {0, "Editor Text", true}, {66, "Class", true}, {2, "Comment", true},
    {4, "Disassembly", true}, {67, "Enum", true}, {68, "Enum Member", true}, {9, "Function", true},
    {3, "Keyword", true}, {73, "Link", true}, {1, "Literal", true}, {69, "Macro", true}, {7, "Operator", true},
    {6, "Preprocessor Control", true}, {8, "Register", true}, {29, "String", true}, {30, "String Delimiter", true},
    {31, "String Escape", true}, {70, "Type", true}, {71, "Variable", true}, {10, "FIXME", true},
    {11, "ATTENTION", true}, {12, "Lint", true}, {13, "DocGen Keyword", true}, {14, "DocGen Argument", true},
    {15, "DocGen Code/Verbatim", true}, {16, "XML Attribute", true}, {32, "XML Delimiter", true},
    {5, "XML Markup", true},
};
// Catches an entry added to the scheme without a row here, but compares counts only. A style
// listed twice in place of another would pass: its second row would replace the first in m_rows,
// leaving the first row's buttons unconnected.
static_assert(std::size(colorSchemePageRows) == ColorScheme::EntryCount);

// Names the setting that the page both loads and stores, so a different text would point the page
// at a different setting.
const QString colorSchemePageKey = QStringLiteral("Text Editor/Color Scheme V4");

PropertyValue *schemeSetting()
{
    return environmentSetting(colorSchemePageKey);
}

} // namespace

// The setting goes to the base class first because propertyValue() is needed in the body. The
// scheme has to be decoded here, before initialize(), which takes the combo box selection and the
// colours of all rows from it.
EditorColorSchemeOptions::EditorColorSchemeOptions(QWidget *parent)
    : QWidget(parent), PropertyAcceptorInterface(schemeSetting())
{
    bool upgraded = false;
    m_scheme = ColorSchemes::instance().decodeColorScheme(ColorSchemes::storedList(propertyValue()), upgraded);
}

// Gives null for a style without a row, which is the case for every style until initialize() has
// filled m_rows.
const ColorSchemeRow *EditorColorSchemeOptions::row(int style) const
{
    const auto found = m_rows.find(style);
    return found == m_rows.end() ? nullptr : &found->second;
}

void EditorColorSchemeOptions::initialize()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new QLabel(tr("Apply standard scheme:"), this));
    auto *combo = new StudioComboBox(this, "color-scheme-combo:flat");
    combo->setObjectName(QStringLiteral("color-scheme-combo:flat"));
    // Hidden schemes are left out, so a combo box index counts only the offered ones;
    // selectColorScheme() has to skip the same schemes to find the right one again.
    for (const ColorScheme &scheme : ColorSchemes::instance().schemes()) {
        if (scheme.flags & ColorScheme::Hidden)
            continue;
        combo->addItem(scheme.name);
        if (scheme.name == m_scheme.name)
            combo->setCurrentIndex(combo->count() - 1);
    }
    // activated is emitted only when the user picks an item, so preselecting the current scheme
    // above could not trigger a reload. It also fires when the item already shown is picked again,
    // which discards edits made since.
    connect(combo, &QComboBox::activated, this, &EditorColorSchemeOptions::selectColorScheme);
    layout->addWidget(combo);
    layout->addSpacing(10);
    layout->addWidget(new QLabel(tr("Customize scheme:"), this));

    // Created without a parent, as the scroll area takes ownership in setWidget(). It must exist
    // before the rows are added, because their labels and buttons become its children.
    m_rowsFrame = new QWidget;
    m_rowsFrame->setObjectName(QStringLiteral("environment-options-button-frame"));
    m_rowsFrame->setBackgroundRole(QPalette::Base);
    m_rowsLayout = new QVBoxLayout(m_rowsFrame);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->setContentsMargins(10, 10, 10, 10);
    for (const ColorSchemePageRow &pageRow : colorSchemePageRows) {
        if (pageRow.styleRow)
            addStyleRow(pageRow.style, tr(pageRow.caption));
        else
            addColorRow(pageRow.style, tr(pageRow.caption));
    }
    auto *scrollArea = new QScrollArea(this);
    scrollArea->setBackgroundRole(QPalette::Base);
    scrollArea->setWidget(m_rowsFrame);
    scrollArea->setWidgetResizable(true);
    layout->addWidget(scrollArea);

    // Connected only after all rows exist and hold their initial values, since updateScheme()
    // reads the whole page on any signal. Rows without a background button have no effect toggles
    // either, so the foreground is all there is to connect.
    for (const auto &[style, row] : m_rows) {
        connect(row.foreground, &ColorToolButton::colorChanged, this, &EditorColorSchemeOptions::updateScheme);
        if (!row.background)
            continue;
        connect(row.background, &ColorToolButton::colorChanged, this, &EditorColorSchemeOptions::updateScheme);
        for (QToolButton *toggle : {row.bold, row.italic, row.underline})
            connect(toggle, &QToolButton::toggled, this, &EditorColorSchemeOptions::updateScheme);
    }
}

ColorToolButton *EditorColorSchemeOptions::colorButton(const QColor &color)
{
    auto *button = new ColorToolButton(color, m_rowsFrame);
    button->setMinimumWidth(60);
    button->setAutoRaise(true);
    // Pressing pops the colour menu up at once; no drop-down strip.
    button->setPopupDelay(1);
    return button;
}

QToolButton *EditorColorSchemeOptions::effectToggle(const QPixmap &pixmap, bool checked)
{
    auto *toggle = new QToolButton(m_rowsFrame);
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setIcon(QIcon(pixmap));
    toggle->setChecked(checked);
    return toggle;
}

// Sets only the foreground button. The missing background is what the loops over m_rows test to
// recognise a row with a single colour, so they must not touch its toggles.
void EditorColorSchemeOptions::addColorRow(int style, const QString &caption)
{
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    // The caption takes all the stretch, which keeps the buttons lined up at the right edge.
    line->addWidget(new QLabel(caption, m_rowsFrame), 100);
    ColorSchemeRow row;
    row.foreground = colorButton(m_scheme.entries[std::size_t(style)].color);
    line->addWidget(row.foreground);
    m_rowsLayout->addLayout(line);
    m_rows[style] = row;
}

void EditorColorSchemeOptions::addStyleRow(int style, const QString &caption)
{
    const ColorSchemeEntry &entry = m_scheme.entries[std::size_t(style)];
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(new QLabel(caption, m_rowsFrame), 100);
    ColorSchemeRow row;
    row.foreground = colorButton(entry.color);
    row.background = colorButton(entry.backgroundColor);
    line->addWidget(row.foreground);
    line->addWidget(row.background);
    line->addSpacing(5);
    // Each mask test yields a nonzero value when its bit is set, which becomes the checked state
    // of the toggle.
    row.bold = effectToggle(*htmlBoldPixmap(), entry.effects & ColorSchemeEntry::Bold);
    row.italic = effectToggle(*htmlItalicPixmap(), entry.effects & ColorSchemeEntry::Italic);
    row.underline = effectToggle(*htmlUnderlinePixmap(), entry.effects & ColorSchemeEntry::Underline);
    line->addWidget(row.bold);
    line->addWidget(row.italic);
    line->addWidget(row.underline);
    m_rowsLayout->addLayout(line);
    m_rows[style] = row;
}

// Counts through the offered schemes until the count equals the position. With schemes A, B
// (hidden) and C, picking C sends position 1: A is number 0, B is skipped and C matches. A
// position that matches nothing leaves m_scheme as it was, and the buttons are merely set to it
// again.
void EditorColorSchemeOptions::selectColorScheme(int position)
{
    int offered = 0;
    for (const ColorScheme &scheme : ColorSchemes::instance().schemes()) {
        if (scheme.flags & ColorScheme::Hidden)
            continue;
        if (offered++ == position) {
            // A copy, so later edits on the page change m_scheme and not the shared list of
            // schemes.
            m_scheme = scheme;
            break;
        }
    }
    // Setting a toggle emits toggled when its state changes, which would call updateScheme() in
    // the middle of the loop. That would read the rows not yet reached, still showing the old
    // scheme, back into m_scheme and so overwrite the new values before they were shown.
    m_updating = true;
    for (auto &[style, row] : m_rows) {
        const ColorSchemeEntry &entry = m_scheme.entries[std::size_t(style)];
        row.foreground->setColor(entry.color);
        if (!row.background)
            continue;
        row.background->setColor(entry.backgroundColor);
        row.bold->setChecked(entry.effects & ColorSchemeEntry::Bold);
        row.italic->setChecked(entry.effects & ColorSchemeEntry::Italic);
        row.underline->setChecked(entry.effects & ColorSchemeEntry::Underline);
    }
    m_updating = false;
}

// Reads every row, not just the one that changed, so it needs no sender. It changes the working
// copy alone; the scheme keeps its name even when its colours no longer match the standard one.
void EditorColorSchemeOptions::updateScheme()
{
    if (m_updating)
        return;
    for (const auto &[style, row] : m_rows) {
        ColorSchemeEntry &entry = m_scheme.entries[std::size_t(style)];
        entry.color = row.foreground->color();
        if (!row.background)
            continue; // a colour row keeps its background and effects
        entry.backgroundColor = row.background->color();
        // Rebuilt from zero so that an unchecked toggle clears its bit. With bold and underline
        // checked and italic not, the result is Bold | Underline.
        entry.effects = 0;
        if (row.bold->isChecked())
            entry.effects |= ColorSchemeEntry::Bold;
        if (row.italic->isChecked())
            entry.effects |= ColorSchemeEntry::Italic;
        if (row.underline->isChecked())
            entry.effects |= ColorSchemeEntry::Underline;
    }
}

// Writes the working copy as it stands. The buttons need not be read again, because each change to
// one has already passed through updateScheme().
void EditorColorSchemeOptions::accept()
{
    ColorSchemes::storeScheme(propertyValue(), m_scheme);
}
