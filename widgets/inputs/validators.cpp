/*
 * Checks and tidies text typed into input fields: numbers in a chosen base, hex bytes, dotted
 * names, file names and columns. The number classes share parseIntegerInBase(), which stops at a
 * limit instead of wrapping, and the hex classes share HexValidator::checkDigits(), which expects
 * upper-case text. Invalid makes a line edit refuse the change, while Intermediate lets typing go
 * on towards something acceptable, and the choice between the two follows from that. Some
 * validate() methods also rewrite the input, so the text kept can differ from the text typed.
 */
#include "widgets/inputs/validators.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QStringList>

#include <limits>

// Ten digits and 26 letters give 36 symbols, so bases 2 to 36 pass; 0, 1 or 40 become 16.
int validatedNumberBase(int base)
{
    return base >= 2 && base <= 36 ? base : 16;
}

namespace {

int digitValueInBase(QChar c, int base)
{
    int value = -1;
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        value = c.unicode() - '0';
    else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        value = c.unicode() - 'a' + 10;
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        value = c.unicode() - 'A' + 10;
    // A digit too large for the base counts as no digit: 'g' stands for 16, which gives -1 in base
    // 16 but 16 in base 17.
    return value < base ? value : -1;
}

} // namespace

// Reads an optional minus and at least one digit; a plus sign, a blank or a prefix makes it fail.
// On failure *value is left untouched, so callers must look at the result first. The base must
// already lie between 2 and 36.
bool parseIntegerInBase(const QString &text, int base, qint64 *value)
{
    int index = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        index = 1;
    if (index >= text.size())
        return false;
    // Accumulate the magnitude; stop growing at the 64-bit limit so that huge
    // numbers stay huge instead of wrapping round into the range.
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max());
    quint64 magnitude = 0;
    for (; index < text.size(); ++index) {
        const int digit = digitValueInBase(text.at(index), base);
        if (digit < 0)
            return false;
        // Dividing first finds an overflow without causing one. In base 10 a magnitude of
        // 922337203685477580 can still take a 7, which gives exactly the limit; once the limit is
        // reached, further digits leave it there.
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            magnitude = limit;
        else
            magnitude = magnitude * quint64(base) + quint64(digit);
    }
    *value = negative ? -qint64(magnitude) : qint64(magnitude);
    return true;
}

// --- BaseValidator

BaseValidator::BaseValidator(QObject *parent, const char *name, int base)
    : QIntValidator(parent), m_base(validatedNumberBase(base))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

BaseValidator::BaseValidator(int bottom, int top, int base, QObject *parent, const char *name)
    : QIntValidator(bottom, top, parent), m_base(validatedNumberBase(base))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void BaseValidator::setBase(int base)
{
    m_base = validatedNumberBase(base);
}

QValidator::State BaseValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (input.isEmpty())
        return Intermediate;
    qint64 value = 0;
    if (!parseIntegerInBase(input, m_base, &value))
        return Invalid;
    // Out of range stays Intermediate because more typing may help: with a range of 10 to 50, the
    // "1" of "12" is still below the bottom.
    return value < bottom() || value > top() ? Intermediate : Acceptable;
}

// --- SpinBox

SpinBox::SpinBox(int minimum, int maximum, int step, QWidget *parent, const char *name, int base)
    : QSpinBox(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setRange(minimum, maximum);
    setSingleStep(step);
    setBase(base);
}

void SpinBox::setBase(int base)
{
    m_base = validatedNumberBase(base);
    setPrefix(m_base == 16 ? QStringLiteral("0x") : QString());
    // The shown text follows the new base.
    lineEdit()->setText(prefix() + textFromValue(value()) + suffix());
}

QString SpinBox::textFromValue(int value) const
{
    return QString::number(value, m_base);
}

namespace {

// Trims again after taking off prefix and suffix, so "0x 1F" with the prefix "0x" gives "1F". A
// minus stands after the prefix, as in "0x-1F", which leaves "-1F" for the parser.
QString spinBoxBody(const QString &text, const QString &prefix, const QString &suffix)
{
    QString body = text.trimmed();
    if (!prefix.isEmpty() && body.startsWith(prefix, Qt::CaseInsensitive))
        body.remove(0, prefix.size());
    if (!suffix.isEmpty() && body.endsWith(suffix))
        body.chop(suffix.size());
    return body.trimmed();
}

} // namespace

int SpinBox::valueFromText(const QString &text) const
{
    qint64 value = 0;
    if (!parseIntegerInBase(spinBoxBody(text, prefix(), suffix()), m_base, &value))
        return this->value();
    // Clamping in 64 bits comes before the cast, so a huge number ends at the maximum instead of
    // losing its upper bits; 300 with a maximum of 255 gives 255.
    return int(qBound(qint64(minimum()), value, qint64(maximum())));
}

QValidator::State SpinBox::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    const QString body = spinBoxBody(input, prefix(), suffix());
    // An empty body or a lone minus is the start of a number, though the parser would refuse both.
    if (body.isEmpty() || body == QLatin1String("-"))
        return QValidator::Intermediate;
    qint64 value = 0;
    if (!parseIntegerInBase(body, m_base, &value))
        return QValidator::Invalid;
    return value < minimum() || value > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
}

// --- HexValidator

HexValidator::HexValidator(QObject *parent, int maxBytes) : QValidator(parent), m_maxBytes(maxBytes) {}

int HexValidator::countBytes(const QString &text)
{
    int count = 0;
    bool pending = false;
    for (QChar c : text) {
        const bool digit = digitValueInBase(c, 16) >= 0;
        if (pending) {
            // A second digit completes the pair; anything else closes the
            // single digit as a byte of its own.
            ++count;
            pending = false;
        } else if (digit) {
            pending = true;
        }
    }
    return count;
}

QValidator::State HexValidator::checkDigits(const QString &text, int maxBytes)
{
    // Lower-case digits are not in the set, so callers turn the text into upper case first.
    // Whitespace is allowed.
    static const QRegularExpression notHex(QStringLiteral("[^0-9A-F\\s]"));
    if (text.contains(notHex))
        return Invalid;
    if (maxBytes == -1)
        return Acceptable;
    return countBytes(text) > maxBytes ? Invalid : Acceptable;
}

QValidator::State HexValidator::validate(QString &input, int &pos) const
{
    input = input.toUpper();
    if (pos == 0 && input.isEmpty())
        return Intermediate;
    return checkDigits(input, m_maxBytes);
}

// Writes the digits again as pairs with single blanks. A pair and its blank take 3 characters, so
// a length of 2 modulo 3 means that a pair is complete and a blank is due. A remainder of 1 at the
// end is a lone digit, which gets a leading zero: "ABC" becomes "AB C" and then "AB 0C".
void HexValidator::fixup(QString &input) const
{
    QString grouped;
    for (QChar c : input) {
        if (c == QLatin1Char(' '))
            continue;
        if (grouped.size() % 3 == 2)
            grouped.append(QLatin1Char(' '));
        grouped.append(c);
    }
    if (grouped.size() % 3 == 1)
        grouped.insert(grouped.size() - 1, QLatin1Char('0'));
    input = grouped;
}

AIDValidator::AIDValidator(QObject *parent) : HexValidator(parent, 16) {}

// --- PrefixedHexValidator

PrefixedHexValidator::PrefixedHexValidator(QObject *parent, int maxBytes)
    : QValidator(parent), m_maxBytes(maxBytes)
{
}

QValidator::State PrefixedHexValidator::validate(QString &input, int &pos) const
{
    input = input.toUpper();
    if (pos == 0 && input.isEmpty())
        return Intermediate;
    const qsizetype xCount = input.count(QLatin1Char('X'));
    if (xCount == 0)
        return HexValidator::checkDigits(input, m_maxBytes);
    if (xCount > 1)
        return Invalid;
    if (input.size() < 2 || input.at(1) != QLatin1Char('X') || input.at(0) != QLatin1Char('0'))
        return Intermediate;
    const QString rest = input.mid(2);
    const State state = HexValidator::checkDigits(rest, m_maxBytes);
    // The digits stay in upper case while the prefix gets its small x back: "0x1f" ends as "0x1F".
    input = QStringLiteral("0x") + rest;
    return state;
}

void PrefixedHexValidator::fixup(QString &input) const
{
    input = input.toUpper();
    if (!input.contains(QLatin1Char('X'))) {
        input.prepend(QStringLiteral("0x"));
        return;
    }
    // Dropping each X and setting one again repairs a misplaced prefix: "X1F" becomes "1F" and
    // then "0x1F". A leading 0 is reused, so "0X1F" becomes "01F" and then "0x1F", not "0x01F".
    input.remove(QLatin1Char('X'));
    if (input.startsWith(QLatin1Char('0')))
        input.insert(1, QLatin1Char('x'));
    else
        input.prepend(QStringLiteral("0x"));
}

// --- JavaClassNameValidator

JavaClassNameValidator::JavaClassNameValidator(QObject *parent, const char *name, int mode)
    : QValidator(parent), m_mode(mode)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void JavaClassNameValidator::setMode(int mode)
{
    m_mode = mode;
}

bool JavaClassNameValidator::isReservedWord(const QString &word)
{
    static const QStringList words = {
        QStringLiteral("abstract"), QStringLiteral("boolean"), QStringLiteral("break"),
        QStringLiteral("byte"), QStringLiteral("case"), QStringLiteral("catch"),
        QStringLiteral("char"), QStringLiteral("class"), QStringLiteral("const"),
        QStringLiteral("continue"), QStringLiteral("default"), QStringLiteral("do"),
        QStringLiteral("double"), QStringLiteral("else"), QStringLiteral("extends"),
        QStringLiteral("final"), QStringLiteral("finally"), QStringLiteral("float"),
        QStringLiteral("for"), QStringLiteral("goto"), QStringLiteral("if"),
        QStringLiteral("implements"), QStringLiteral("import"), QStringLiteral("instanceof"),
        QStringLiteral("int"), QStringLiteral("interface"), QStringLiteral("long"),
        QStringLiteral("native"), QStringLiteral("new"), QStringLiteral("package"),
        QStringLiteral("private"), QStringLiteral("protected"), QStringLiteral("public"),
        QStringLiteral("return"), QStringLiteral("short"), QStringLiteral("static"),
        QStringLiteral("super"), QStringLiteral("switch"), QStringLiteral("synchronized"),
        QStringLiteral("this"), QStringLiteral("throw"), QStringLiteral("throws"),
        QStringLiteral("transient"), QStringLiteral("try"), QStringLiteral("void"),
        QStringLiteral("volatile"), QStringLiteral("while"),
    };
    return words.contains(word);
}

namespace {

bool isJavaNameCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

QValidator::State JavaClassNameValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    // More typing cannot cure a character that no name may hold, so this test comes before those
    // that answer Intermediate.
    for (QChar c : input) {
        if (!isJavaNameCharacter(c) && c != QLatin1Char('.'))
            return Invalid;
    }
    const QStringList parts = input.split(QLatin1Char('.'));
    // Mode 0 wants a single name, mode 1 takes any number of parts, and other modes need at least
    // one dot: "a.B" has two parts, "B" only one.
    const bool countFits = m_mode == 0 ? parts.size() == 1 : m_mode == 1 ? true : parts.size() >= 2;
    if (!countFits)
        return Intermediate;
    for (const QString &part : parts) {
        // An empty part can come from a dot just typed, as in "a.", and a reserved word can begin
        // a longer name, as "int" begins "internal". Refusing either would make such names
        // impossible to type.
        if (part.isEmpty() || isReservedWord(part))
            return Intermediate;
        if (!part.at(0).isLetter() && part.at(0) != QLatin1Char('_'))
            return Intermediate;
        for (qsizetype i = 1; i < part.size(); ++i) {
            if (!isJavaNameCharacter(part.at(i)))
                return Invalid;
        }
    }
    return Acceptable;
}

// --- FileNameValidator

FileNameValidator::FileNameValidator(QObject *parent, const char *name) : QValidator(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

QValidator::State FileNameValidator::validate(QString &input, int &pos) const
{
    if (input.trimmed().isEmpty())
        return Intermediate;
    QString kept;
    int keptBeforeCursor = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        // Other characters are dropped instead of refusing the whole text: "a/b" with the cursor
        // at 3 becomes "ab" with the cursor at 2.
        const bool keep = c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(' ')
            || c == QLatin1Char('.') || c == QLatin1Char('-');
        if (!keep)
            continue;
        kept.append(c);
        if (i < pos)
            ++keptBeforeCursor;
    }
    if (kept.isEmpty())
        return Invalid;
    input = kept;
    // The cursor stays after the characters it followed.
    pos = keptBeforeCursor;
    return Acceptable;
}

// --- ColumnValidator

ColumnValidator::ColumnValidator(int bottom, int top, QObject *parent) : QIntValidator(bottom, top, parent) {}

QValidator::State ColumnValidator::validate(QString &input, int &pos) const
{
    // QIntValidator calls empty text Intermediate; here a field left empty counts as complete.
    if (input.isEmpty())
        return Acceptable;
    return QIntValidator::validate(input, pos);
}
