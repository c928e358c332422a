#include "widgets/inputs/fontcombo.h"

#include "support/gui/fontsetting.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QSpinBox>

namespace fontcombo {

// The text shown in the sample column of every row.
const QString sampleText = QStringLiteral("ABCDEFGHI");

// The baseline that centres one line of `metrics` in a row of the given
// height (the division truncates toward zero).
int centredBaseline(const QFontMetrics &metrics, int rowHeight)
{
    return metrics.ascent() + metrics.leading() - (metrics.lineSpacing() - rowHeight) / 2;
}

QStringList fixedPitchFamilies()
{
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family, QString()))
            families.append(family);
    return families;
}

} // namespace fontcombo

FontListItem::FontListItem(const QString &family, FontCombo *combo)
    : m_family(family)
{
    setText(family);
    if (combo)
        combo->listBox()->insertItem(this);
}

FontListItem::~FontListItem() = default;

void FontListItem::createFont()
{
    if (m_font)
        return;
    m_font = std::make_unique<QFont>(m_family);
    m_font->setPointSize(12);
}

int FontListItem::height(const QTx::ListBox *) const
{
    return RowHeight;
}

int FontListItem::width(const QTx::ListBox *list) const
{
    return QTx::ListBoxItem::width(list);
}

void FontListItem::paint(QPainter *painter)
{
    createFont();
    m_font->setPixelSize(12);

    const QFontMetrics listMetrics = painter->fontMetrics();
    const int familyWidth = listMetrics.horizontalAdvance(m_family);
    painter->drawText(3, fontcombo::centredBaseline(listMetrics, RowHeight), m_family);

    painter->setFont(*m_font);
    const QFontMetrics sampleMetrics = painter->fontMetrics();
    painter->drawText(familyWidth + 13, fontcombo::centredBaseline(sampleMetrics, RowHeight), fontcombo::sampleText);

    QTx::ListBox *list = listBox();
    if (m_lastRecent && list) {
        painter->setPen(list->palette().color(QPalette::Mid));
        painter->drawLine(0, RowHeight - 1, list->width(), RowHeight - 1);
        painter->drawLine(0, RowHeight - 3, list->width(), RowHeight - 3);
    }
}

FontCombo::FontCombo(QWidget *parent, const char *name)
    : QComboBox(parent)
{
    init(name);
    setFonts(fontcombo::fixedPitchFamilies());
}

FontCombo::FontCombo(const QStringList &families, QWidget *parent, const char *name)
    : QComboBox(parent)
{
    init(name);
    setFonts(families);
}

FontCombo::~FontCombo()
{
    // The rows go while the combo still knows its list.
    m_listBox->clear();
}

void FontCombo::init(const char *name)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setEditable(true);
    // The popup shows the rows of a list box: the combo works on the list's
    // own model, so the two never disagree about the rows.
    m_listBox = new QTx::ListBox(nullptr, "font-combo-list");
    setModel(m_listBox->model());
    setView(m_listBox);
    // The combo follows the current row of the view it had when its model was
    // set; this view's moves in the open popup are passed on here (rows
    // inserted or removed while it is closed highlight nothing).
    connect(m_listBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || !m_listBox->isVisible())
            return;
        Q_EMIT highlighted(row);
        Q_EMIT textHighlighted(itemText(row));
    });
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QComboBox::activated, this, qOverload<int>(&FontCombo::fontActivated));
    connect(this, &QComboBox::textActivated, this, qOverload<const QString &>(&FontCombo::fontActivated));
    connect(this, &QComboBox::highlighted, this, &FontCombo::fontHighlighted);
    view()->setFixedWidth(270);
    // Installed after the popup's own filters, so this one sees each event
    // first.
    view()->installEventFilter(this);
    view()->viewport()->installEventFilter(this);
}

FontListItem *FontCombo::fontItem(int index) const
{
    return dynamic_cast<FontListItem *>(m_listBox->item(index));
}

void FontCombo::setFonts(const QStringList &families)
{
    m_listBox->clear();
    for (const QString &family : families)
        new FontListItem(family, this);
}

void FontCombo::setRecentFonts(const QStringList &families)
{
    m_recentFonts = families;
    updateRecentFonts();
}

void FontCombo::setSymbolFonts(const QStringList &families)
{
    m_symbolFonts = families;
}

void FontCombo::setPreview(bool preview)
{
    m_preview = preview;
}

void FontCombo::setSelectedFont(const QFont &font)
{
    m_selectedFont = font;
}

void FontCombo::fontActivated(int index)
{
    FontListItem *row = fontItem(index);
    if (!row)
        return;
    row->createFont();
    // Read before the recent rows are rebuilt: that replaces this row when it
    // is a recent one.
    const QString family = row->font()->family();
    m_selectedFont.setFamily(family);
    addRecentFont(m_selectedFont.family());
    Q_EMIT fontSelected(m_selectedFont);
    Q_EMIT familySelected(m_selectedFont.family());
}

void FontCombo::fontActivated(const QString &)
{
}

void FontCombo::fontHighlighted(int index)
{
    if (m_keyHighlight) {
        if (FontListItem *row = fontItem(index)) {
            setEditText(row->family());
            row->createFont();
        }
    }
    m_keyHighlight = false;
}

void FontCombo::browseFont()
{
    bool ok = false;
    m_selectedFont = QFontDialog::getFont(&ok, m_selectedFont, this);
    if (!ok)
        return;
    addRecentFont(m_selectedFont.family());
    Q_EMIT fontSelected(m_selectedFont);
    Q_EMIT familySelected(m_selectedFont.family());
}

bool FontCombo::eventFilter(QObject *watched, QEvent *event)
{
    m_keyHighlight = watched == view() && event->type() == QEvent::KeyPress;
    return QComboBox::eventFilter(watched, event);
}

void FontCombo::addRecentFont(const QString &family)
{
    m_recentFonts.removeAll(family);
    m_recentFonts.prepend(family);
    while (m_recentFonts.size() > MaxRecentFonts)
        m_recentFonts.removeAll(m_recentFonts.last());
    updateRecentFonts();
    setCurrentIndex(0);
}

void FontCombo::updateRecentFonts()
{
    for (int i = 0; i < m_listBox->count();) {
        FontListItem *row = fontItem(i);
        if (row && row->isRecent())
            m_listBox->removeItem(i);
        else
            ++i;
    }
    FontListItem *last = nullptr;
    int at = 0;
    for (const QString &family : std::as_const(m_recentFonts)) {
        auto *row = new FontListItem(family);
        row->setRecent(true);
        m_listBox->insertItem(row, at++);
        last = row;
    }
    if (last)
        last->setLastRecent(true);
}

FontComboPropertyAcceptor::FontComboPropertyAcceptor(QWidget *parent, PropertyValue *value)
    : QFrame(parent), PropertyAcceptorInterface(value)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    m_combo = new FontCombo(this);
    m_sizeSpinBox = new QSpinBox(this);
    m_sizeSpinBox->setRange(6, 36);
    m_sizeSpinBox->setSuffix(QStringLiteral(" pt"));

    // The whole list as one family, so the combo shows it as it stands.
    QFont fallback;
    fallback.setFamily(fallbackFamilyText());
    const QFont font = value ? fontSetting(*value, fallback) : fallback;
    m_combo->setCurrentText(font.family());
    m_sizeSpinBox->setValue(font.pointSize());

    layout->addWidget(m_combo, 100);
    layout->addWidget(m_sizeSpinBox, 0);
}

QString FontComboPropertyAcceptor::fallbackFamilyText()
{
    return QStringLiteral("Courier New,courier");
}

void FontComboPropertyAcceptor::accept()
{
    PropertyValue *value = propertyValue();
    if (!value)
        return;
    // QFont::toString separates its fields with ',': a family list stored
    // whole would read back as a family and a broken size.
    const QString family = m_combo->currentText().section(QLatin1Char(','), 0, 0).trimmed();
    setFontSetting(*value, QFont(family, m_sizeSpinBox->value()));
}
