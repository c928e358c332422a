/*
 * Cuts style text at ';' and then at ':', and passes each trimmed value through one classifier
 * that strips quotes or a unit suffix.
 */
#include "support/gui/stylemap.h"

#include <QStringList>

namespace {

// The text between a leading quote character and the next one; false when
// `value` does not begin so or the quote is not closed.
bool quotedText(const QString &value, QChar quote, QString &text)
{
    if (!value.startsWith(quote))
        return false;
    const qsizetype closing = value.indexOf(quote, 1);
    if (closing < 0)
        return false;
    text = value.mid(1, closing - 1);
    return true;
}

StyleValue classify(const QString &value)
{
    StyleValue result;
    // Quotes are tested before suffixes, so '2EM' in quotes stays the text 2EM instead of becoming
    // 2 in em units.
    if (quotedText(value, u'\'', result.text) || quotedText(value, u'"', result.text)) {
        result.unit = StyleValue::Quoted;
        return result;
    }
    const QString lower = value.toLower();
    if (lower.endsWith(QLatin1String("em")))
        return {lower.chopped(2), StyleValue::Em};
    if (lower.endsWith(QLatin1String("px")))
        return {lower.chopped(2), StyleValue::Pixels};
    if (lower.endsWith(u'%'))
        return {lower.chopped(1), StyleValue::Percent};
    if (lower == QLatin1String("auto"))
        return {lower, StyleValue::Auto};
    // A word without a known suffix also lands here: "golden" keeps its text and is marked Pixels.
    return {lower, StyleValue::Pixels};
}

} // namespace

void parseStyle(StyleMap &map, const QString &text)
{
    // This cut knows nothing of quotes, so a ';' inside a quoted value ends the declaration as
    // well.
    const QStringList pieces = text.split(u';', Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        const QStringList parts = piece.split(u':');
        const QString name = parts.at(0).trimmed();
        // A piece without ':' is still entered, with an empty value.
        const QString value = parts.size() > 1 ? parts.at(1).trimmed() : QString();
        map.insert(name, classify(value));
    }
}

StyleMap styleFromText(const QString &text)
{
    StyleMap map;
    if (!text.isEmpty())
        parseStyle(map, text);
    return map;
}
