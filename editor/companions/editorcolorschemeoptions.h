#pragma once

// The "Color Schemes" page of the environment options: one of the
// registry's schemes applied as a start, then each of the 74 styles
// customised. The page edits its own copy of the user's scheme ("Text
// Editor/Color Scheme V4") and stores it only when the dialog is accepted.

#include "editor/companions/colorschemes.h"
#include "widgets/dialogs/widgetinitializer.h"
#include "widgets/inputs/propertyacceptorinterface.h"

#include <QWidget>

#include <map>

class ColorToolButton;
class QToolButton;
class QVBoxLayout;

// The widgets of one style's row: a colour row has the foreground button
// only; a style row also a background button and the three effect toggles.
struct ColorSchemeRow
{
    ColorToolButton *foreground = nullptr;
    ColorToolButton *background = nullptr;
    QToolButton *bold = nullptr;
    QToolButton *italic = nullptr;
    QToolButton *underline = nullptr;
};

class EditorColorSchemeOptions : public QWidget, public WidgetInitializer, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    // Decodes the setting into the page's scheme; no child widget yet.
    explicit EditorColorSchemeOptions(QWidget *parent = nullptr);

    // Builds the page's widgets (the options dialog's first showing).
    void initialize() override;
    // Stores the page's scheme, changed or not.
    void accept() override;

    const ColorScheme &scheme() const { return m_scheme; }
    // The row of a style, or null before the widgets exist.
    const ColorSchemeRow *row(int style) const;

public Q_SLOTS:
    // Applies the offered (not hidden) scheme at that position.
    void selectColorScheme(int position);
    // Reads every row back into the page's scheme.
    void updateScheme();

private:
    void addColorRow(int style, const QString &caption);
    void addStyleRow(int style, const QString &caption);
    ColorToolButton *colorButton(const QColor &color);
    QToolButton *effectToggle(const QPixmap &pixmap, bool checked);

    std::map<int, ColorSchemeRow> m_rows;
    ColorScheme m_scheme;
    QVBoxLayout *m_rowsLayout = nullptr;
    QWidget *m_rowsFrame = nullptr;
    bool m_updating = false;
};
