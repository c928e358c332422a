/*
 * Edits a printf-like floating-point format through two combo boxes, one for the notation and one
 * for the number of digits. setPropertyValue splits the stored text into two box positions with
 * formatIndex and precisionIndex, and value() puts the text together again from those positions.
 * The constructor builds its own grid and buttons, and loads the value last.
 */
#include "properties/floatingpointformateditor.h"

#include "project/propertyvalue.h"
#include "widgets/controls/studioframe.h"
#include "widgets/inputs/studiocombobox.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace floatingpointformat {

constexpr int maximumPrecision = 12;
// A position in the precision box, not a digit count: index 8 is the item "9".
constexpr int defaultPrecisionIndex = 8;
// The order must match the items of the format box and the results of formatIndex, because value()
// indexes this array with the box position.
const char *const formatLetters[] = {"g", "f", "e"};

QLabel *rightLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace floatingpointformat

FloatingPointFormatEditor::FloatingPointFormatEditor(PropertyValue *value, QWidget *parent, const char *name)
    : PropertyEditor(value, parent, name)
{
    setCaption(tr("Floating Point Format"));
    StudioFrame *main = mainFrame();
    main->setBackgroundRole(QPalette::Base);
    main->setAutoFillBackground(true);
    auto *grid = new QGridLayout(main);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(10);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 100);

    m_formatBox = new StudioComboBox(main, "format-combo");
    m_formatBox->addItems({tr("General (%g)"), tr("Fixed (%f)"), tr("Exponential (%e)")});
    m_precisionBox = new StudioComboBox(main, "precision-combo");
    for (int digits = 1; digits <= floatingpointformat::maximumPrecision; ++digits)
        m_precisionBox->addItem(QString::number(digits));
    grid->addWidget(floatingpointformat::rightLabel(tr("Display format:"), main), 0, 0);
    grid->addWidget(m_formatBox, 0, 1);
    grid->addWidget(floatingpointformat::rightLabel(tr("Precision:"), main), 1, 0);
    grid->addWidget(m_precisionBox, 1, 1);

    buttonFrame(false);
    setButtons(int(StudioDialog::Ok) | StudioDialog::DefaultButton | StudioDialog::Accepts,
               int(StudioDialog::Cancel) | StudioDialog::EscapeButton | StudioDialog::Rejects);
    // The base constructor cannot reach this class's override through a virtual call, and the
    // override needs both boxes, so the value is loaded here once they exist.
    if (value)
        setPropertyValue(value);
}

// Only the last letter counts; any other ending, including an empty text, means general.
int FloatingPointFormatEditor::formatIndex(const QString &format)
{
    if (format.endsWith(QLatin1Char('f')))
        return 1;
    return format.endsWith(QLatin1Char('e')) ? 2 : 0;
}

int FloatingPointFormatEditor::precisionIndex(const QString &format)
{
    // Cuts off the first and last characters: "%.12f" leaves ".12", then "12", and gives index 11.
    // "%g" leaves nothing and gets the default.
    QString digits = format.mid(1, format.size() - 2);
    if (digits.startsWith(QLatin1Char('.')))
        digits.remove(0, 1);
    // Checked by hand because toUInt would also take a sign or surrounding spaces, as in "+5".
    const bool plain = !digits.isEmpty() && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!plain)
        return floatingpointformat::defaultPrecisionIndex;
    bool ok = false;
    uint number = digits.toUInt(&ok, 10);
    // The text is all digits here, so a failed conversion means the number is too large for a
    // uint. The bounds below also turn 0 into the first item and 20 into the item "12".
    if (!ok)
        number = floatingpointformat::maximumPrecision;
    // A precision past the box's range shows its last item rather than none,
    // so OK without a change writes a precision the box can show.
    return int(qBound<uint>(1, number, floatingpointformat::maximumPrecision)) - 1;
}

// A null value is read as an empty text and so shows general with 9 digits.
void FloatingPointFormatEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    const QString format = value ? value->stringValue() : QString();
    m_formatBox->setCurrentIndex(formatIndex(format));
    m_precisionBox->setCurrentIndex(precisionIndex(format));
}

QString FloatingPointFormatEditor::value() const
{
    const int format = m_formatBox->currentIndex();
    // Precision index 3 with format index 1 gives "%.4f".
    QString text = QStringLiteral("%.") + QString::number(m_precisionBox->currentIndex() + 1);
    if (format >= 0 && format < 3)
        text += QLatin1String(floatingpointformat::formatLetters[format]);
    return text;
}
