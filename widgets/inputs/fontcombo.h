#pragma once

// An editable combo box of font families whose popup shows each family with
// a sample of it, the most recently chosen families at the top above a
// double line; and the pair of such a combo and a point-size box bound to a
// font setting.

#include "widgets/itemviews/listbox.h"
#include "widgets/inputs/propertyacceptorinterface.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QString>
#include <QStringList>

#include <memory>

class FontCombo;
class QSpinBox;

// A family and its sample, 20 pixels high. The sample font is made when the
// row is first painted, activated or highlighted from the keyboard, so a long
// list makes fonts only for the rows the user sees or picks.
class FontListItem : public QTx::ListBoxItem
{
public:
    // Appended to the combo's list when a combo is given.
    FontListItem(const QString &family, FontCombo *combo = nullptr);
    ~FontListItem() override;

    static constexpr int RowHeight = 20;

    QString family() const { return m_family; }
    // The family at 12 points; made once.
    void createFont();
    // Null until createFont.
    const QFont *font() const { return m_font.get(); }

    bool isRecent() const { return m_recent; }
    void setRecent(bool recent) { m_recent = recent; }
    // The last recent row draws the double line below itself.
    bool isLastRecent() const { return m_lastRecent; }
    void setLastRecent(bool last) { m_lastRecent = last; }

    int height(const QTx::ListBox *list) const override;
    int width(const QTx::ListBox *list) const override;
    void paint(QPainter *painter) override;

private:
    QString m_family;
    std::unique_ptr<QFont> m_font;
    bool m_recent = false;
    bool m_lastRecent = false;
};

class FontCombo : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList recentFonts READ recentFonts WRITE setRecentFonts)
    Q_PROPERTY(QStringList symbolFonts READ symbolFonts WRITE setSymbolFonts)
    Q_PROPERTY(bool preview READ preview WRITE setPreview)

public:
    // Lists the fixed-pitch families of the font database.
    explicit FontCombo(QWidget *parent = nullptr, const char *name = nullptr);
    FontCombo(const QStringList &families, QWidget *parent, const char *name = nullptr);
    ~FontCombo() override;

    // The number of recent families an activation keeps.
    static constexpr int MaxRecentFonts = 6;

    // The popup's list; its rows are FontListItems.
    QTx::ListBox *listBox() const { return m_listBox; }
    FontListItem *fontItem(int index) const;

    QFont selectedFont() const { return m_selectedFont; }
    QStringList recentFonts() const { return m_recentFonts; }
    QStringList symbolFonts() const { return m_symbolFonts; }
    bool preview() const { return m_preview; }

    // Opens the toolkit's font dialog on the selected font; a confirmed font
    // becomes the selected font and its family a recent one.
    virtual void browseFont();

    bool eventFilter(QObject *watched, QEvent *event) override;

public Q_SLOTS:
    // Replaces every row, the recent ones included.
    virtual void setFonts(const QStringList &families);
    // Shown as given: the limit applies only when a family is added.
    virtual void setRecentFonts(const QStringList &families);
    // Kept for owners that read them back; the rows do not depend on them.
    virtual void setSymbolFonts(const QStringList &families);
    virtual void setPreview(bool preview);
    // Changes what activations build on, not the display.
    virtual void setSelectedFont(const QFont &font);

    // The family of the row becomes the selected font's family.
    void fontActivated(int index);
    void fontActivated(const QString &text);
    // Stepping through the popup with the keys shows the family in the edit.
    void fontHighlighted(int index);

Q_SIGNALS:
    void familySelected(const QString &family);
    void fontSelected(const QFont &font);

private:
    void init(const char *name);
    void addRecentFont(const QString &family);
    void updateRecentFonts();

    QTx::ListBox *m_listBox = nullptr;
    QStringList m_symbolFonts;
    // Whether the last event the filter saw was a key press on the popup.
    bool m_keyHighlight = false;
    bool m_preview = true;
    QFont m_selectedFont;
    QStringList m_recentFonts;
};

// A font setting edited as a fixed-pitch family and a size of 6 to 36 points.
class FontComboPropertyAcceptor : public QFrame, public PropertyAcceptorInterface
{
    Q_OBJECT

public:
    FontComboPropertyAcceptor(QWidget *parent, PropertyValue *value);

    // Shown for a setting without a text and without a default.
    static QString fallbackFamilyText();

    FontCombo *combo() const { return m_combo; }
    QSpinBox *sizeSpinBox() const { return m_sizeSpinBox; }

    // Stores the family (the text up to a first ',', so that a list of
    // families such as the fallback stays readable) and the size.
    void accept() override;

private:
    FontCombo *m_combo;
    QSpinBox *m_sizeSpinBox;
};
