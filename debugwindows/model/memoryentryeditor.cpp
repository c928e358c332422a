#include "debugwindows/model/memoryentryeditor.h"

#include "debugwindows/model/memorygrid.h"
#include "debugwindows/model/memorytext.h"

namespace MemoryEntryEditor {

namespace {

// The digit a key types, 0 to 15 ("a" to "f" give the upper-case digits);
// -1 for any other key.
int keyDigit(const Key &key)
{
    if (key.controlOrAlt || key.text.size() != 1)
        return -1;
    const char16_t c = key.text.at(0).toUpper().unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Result written(uint64_t value, const Entry &entry, bool moveRight, const QString &editText = QString())
{
    Result result;
    result.accepted = true;
    result.value = value & entry.valueMask;
    result.moveRight = moveRight;
    result.editText = editText;
    return result;
}

Result wholeNumberKey(const Key &key, const Entry &entry, const QString &editText)
{
    QString text = editText;
    const int digit = keyDigit(key);
    if (key.backspace)
        text.chop(1);
    else if (key.text == QLatin1String("-") && editText.isEmpty() && entry.type == MemoryViewTypes::SignedDecimal)
        text = QStringLiteral("-");
    else if (digit >= 0 && digit < 10)
        text += QChar(char16_t('0' + digit));
    if (text == editText)
        return Result();
    // Text that does not parse yet (a lone "-", nothing) stands for 0.
    const uint64_t value = MemoryText::parseValue(text, entry.type).value_or(0);
    if (!MemoryText::valueFits(value, entry.type, entry.unitSize, entry.valueMask))
        return Result();
    return written(value, entry, false, text);
}

Result digitKey(const Key &key, const Entry &entry)
{
    const int digit = keyDigit(key);
    if (digit < 0 || uint32_t(digit) >= MemoryGrid::radixOf(entry.type) || entry.cursorDigit >= entry.digits)
        return Result();
    QString text = MemoryText::formatValue(entry.value, entry.type, entry.unitSize, true, true, int(entry.digits));
    text[qsizetype(entry.cursorDigit)] = QString::number(digit, 16).toUpper().at(0);
    const std::optional<uint64_t> value = MemoryText::parseValue(text, entry.type);
    if (!value || !MemoryText::valueFits(*value, entry.type, entry.unitSize, entry.valueMask))
        return Result();
    return written(*value, entry, true);
}

} // namespace

Result textKey(const Key &key, const Entry &entry)
{
    if (key.text.isEmpty() || key.text.at(0).unicode() == 0)
        return Result();
    const uint64_t code = key.text.at(0).unicode();
    const bool fits = entry.type == MemoryViewTypes::SignedDecimal
                          ? entry.unitSize >= 8 || code < (uint64_t(1) << (8 * entry.unitSize - 1))
                          : (code & (entry.valueMask & 0xFFFFFFFFu)) == code;
    return fits ? written(code, entry, true) : Result();
}

Result dataKey(const Key &key, const Entry &entry, const QString &editText)
{
    return wholeNumberEntry(entry.type) ? wholeNumberKey(key, entry, editText) : digitKey(key, entry);
}

} // namespace MemoryEntryEditor
