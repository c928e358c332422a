#include "help/web/markupaddresses.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The few entities an address in an attribute is written with.
QString decodedAttribute(QString value)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = numeric.match(value, from)).hasMatch()) {
        bool ok = false;
        const uint code = match.captured(2).toUInt(&ok, match.captured(1).isEmpty() ? 10 : 16);
        const QString character = ok && code > 0 && code < 0x110000 ? QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1)
                                                                     : QString();
        value.replace(match.capturedStart(), match.capturedLength(), character);
        from = match.capturedStart() + character.size();
    }
    return value.replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&apos;"), QLatin1String("'"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The first capture that matched.
QString firstCaptured(const QRegularExpressionMatch &match)
{
    for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
        if (match.capturedStart(group) >= 0)
            return match.captured(group);
    }
    return QString();
}

// The addresses of a srcset: each candidate's first word.
QStringList sourceSetAddresses(const QString &set)
{
    QStringList addresses;
    for (const QString &candidate : set.split(QLatin1Char(','))) {
        const QString address = candidate.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!address.isEmpty())
            addresses.append(address);
    }
    return addresses;
}

// What a style sheet or a style attribute loads: its url() and @import
// addresses, not those of its comments.
QStringList styleAddresses(QString css)
{
    static const QRegularExpression comment(QStringLiteral("/\\*.*?(\\*/|$)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression url(
        QStringLiteral("url\\(\\s*(?:\"([^\"]*)\"|'([^']*)'|([^)\\s]*))\\s*\\)|@import\\s+(?:\"([^\"]*)\"|'([^']*)')"),
        QRegularExpression::CaseInsensitiveOption);
    css.replace(comment, QStringLiteral(" "));
    QStringList addresses;
    for (QRegularExpressionMatchIterator it = url.globalMatch(css); it.hasNext();)
        addresses.append(firstCaptured(it.next()));
    return addresses;
}

// The attributes by which each element loads a resource; "srcset" and
// "imagesrcset" hold candidate lists. The "style" attribute of any element
// and the text of a style element load what their CSS names.
const QHash<QString, QStringList> &resourceAttributes()
{
    static const QHash<QString, QStringList> attributes{
        {QStringLiteral("img"), {QStringLiteral("src"), QStringLiteral("srcset")}},
        {QStringLiteral("image"), {QStringLiteral("src"), QStringLiteral("href"), QStringLiteral("xlink:href")}},
        {QStringLiteral("link"), {QStringLiteral("href"), QStringLiteral("imagesrcset")}},
        {QStringLiteral("script"), {QStringLiteral("src"), QStringLiteral("href"), QStringLiteral("xlink:href")}},
        {QStringLiteral("source"), {QStringLiteral("src"), QStringLiteral("srcset")}},
        {QStringLiteral("video"), {QStringLiteral("src"), QStringLiteral("poster")}},
        {QStringLiteral("audio"), {QStringLiteral("src")}},
        {QStringLiteral("track"), {QStringLiteral("src")}},
        {QStringLiteral("input"), {QStringLiteral("src")}},
        {QStringLiteral("embed"), {QStringLiteral("src")}},
        {QStringLiteral("object"), {QStringLiteral("data")}},
        {QStringLiteral("body"), {QStringLiteral("background")}},
        {QStringLiteral("table"), {QStringLiteral("background")}},
        {QStringLiteral("td"), {QStringLiteral("background")}},
        {QStringLiteral("th"), {QStringLiteral("background")}},
        {QStringLiteral("use"), {QStringLiteral("href"), QStringLiteral("xlink:href")}},
        {QStringLiteral("feimage"), {QStringLiteral("href"), QStringLiteral("xlink:href")}},
    };
    return attributes;
}

// Elements whose content is text, not markup, up to their own end tag.
bool hasTextContent(const QString &name)
{
    static const QStringList names{QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("textarea"),
                                   QStringLiteral("title"),    QStringLiteral("xmp"),      QStringLiteral("iframe"),
                                   QStringLiteral("noembed"),  QStringLiteral("noframes"), QStringLiteral("noscript")};
    return names.contains(name);
}

// Reads an HTML text as the parser does, as far as addresses go: tags and
// their attributes, past comments, declarations and the text of the page
// and of its text-only elements (a style element's text is CSS).
class MarkupReader
{
public:
    explicit MarkupReader(const QString &html) : m_html(html) {}

    // The resource addresses, as written, and the first <base href>.
    void read()
    {
        while (m_at < m_html.size()) {
            const qsizetype open = m_html.indexOf(u'<', m_at);
            if (open < 0)
                break;
            m_at = open;
            readMarkup();
        }
    }
    const QStringList &addresses() const { return m_addresses; }
    const QString &base() const { return m_base; }

private:
    bool startsWith(const char *text) const { return QStringView(m_html).mid(m_at).startsWith(QLatin1String(text)); }

    void skipPast(const QString &end)
    {
        const qsizetype found = m_html.indexOf(end, m_at);
        m_at = found < 0 ? m_html.size() : found + end.size();
    }

    void readMarkup()
    {
        if (startsWith("<!--")) {
            // "<!-->" and "<!--->" are whole (empty) comments.
            m_at += 4;
            for (const char *empty : {">", "->"}) {
                if (startsWith(empty)) {
                    m_at += qsizetype(qstrlen(empty));
                    return;
                }
            }
            const qsizetype end = m_html.indexOf(QLatin1String("-->"), m_at);
            const qsizetype bang = m_html.indexOf(QLatin1String("--!>"), m_at);
            if (end < 0 && bang < 0)
                m_at = m_html.size();
            else if (bang >= 0 && (end < 0 || bang < end))
                m_at = bang + 4;
            else
                m_at = end + 3;
            return;
        }
        const QChar next = m_at + 1 < m_html.size() ? m_html.at(m_at + 1) : QChar();
        if (next == u'!' || next == u'?' || next == u'/') {
            // A declaration, a processing instruction (a bogus comment to
            // the HTML parser) or an end tag.
            skipPast(QStringLiteral(">"));
            return;
        }
        if (!isAsciiLetter(next)) {
            ++m_at;
            return;
        }
        readTag();
    }

    static bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
    bool atSpace() const { return m_at < m_html.size() && m_html.at(m_at).isSpace(); }
    void skipSpace()
    {
        while (atSpace())
            ++m_at;
    }

    // "<name attributes...>", and the element's text when it has text only.
    void readTag()
    {
        ++m_at;
        const qsizetype start = m_at;
        while (m_at < m_html.size() && !atSpace() && m_html.at(m_at) != u'>' && m_html.at(m_at) != u'/')
            ++m_at;
        const QString name = m_html.mid(start, m_at - start).toLower();
        QHash<QString, QString> attributes;
        readAttributes(attributes);
        take(name, attributes);
        if (name == QLatin1String("plaintext")) {
            m_at = m_html.size();
        } else if (hasTextContent(name)) {
            const qsizetype end = m_html.indexOf(QLatin1String("</") + name, m_at, Qt::CaseInsensitive);
            const qsizetype stop = end < 0 ? m_html.size() : end;
            if (name == QLatin1String("style"))
                m_addresses += styleAddresses(m_html.mid(m_at, stop - m_at));
            m_at = stop;
        }
    }

    // The attributes up to the tag's ">", the first of each name kept, as
    // the parser keeps them.
    void readAttributes(QHash<QString, QString> &attributes)
    {
        while (m_at < m_html.size()) {
            while (atSpace() || (m_at < m_html.size() && m_html.at(m_at) == u'/'))
                ++m_at;
            if (m_at >= m_html.size() || m_html.at(m_at) == u'>') {
                ++m_at;
                return;
            }
            const qsizetype start = m_at++;
            while (m_at < m_html.size() && !atSpace() && m_html.at(m_at) != u'>' && m_html.at(m_at) != u'/'
                   && m_html.at(m_at) != u'=')
                ++m_at;
            const QString name = m_html.mid(start, m_at - start).toLower();
            skipSpace();
            QString value;
            if (m_at < m_html.size() && m_html.at(m_at) == u'=') {
                ++m_at;
                skipSpace();
                value = readValue();
            }
            if (!attributes.contains(name))
                attributes.insert(name, decodedAttribute(value));
        }
    }

    QString readValue()
    {
        if (m_at >= m_html.size())
            return QString();
        const QChar quote = m_html.at(m_at);
        if (quote == u'"' || quote == u'\'') {
            const qsizetype end = m_html.indexOf(quote, m_at + 1);
            const qsizetype stop = end < 0 ? m_html.size() : end;
            const QString value = m_html.mid(m_at + 1, stop - m_at - 1);
            m_at = qMin(stop + 1, m_html.size());
            return value;
        }
        const qsizetype start = m_at;
        while (m_at < m_html.size() && !atSpace() && m_html.at(m_at) != u'>')
            ++m_at;
        return m_html.mid(start, m_at - start);
    }

    void take(const QString &element, const QHash<QString, QString> &attributes)
    {
        if (element == QLatin1String("base") && m_base.isNull() && attributes.contains(QStringLiteral("href")))
            m_base = attributes.value(QStringLiteral("href")).trimmed();
        for (const QString &attribute : resourceAttributes().value(element)) {
            const QString value = attributes.value(attribute);
            if (value.isEmpty())
                continue;
            if (attribute.endsWith(QLatin1String("srcset")))
                m_addresses += sourceSetAddresses(value);
            else
                m_addresses.append(value);
        }
        if (attributes.contains(QStringLiteral("style")))
            m_addresses += styleAddresses(attributes.value(QStringLiteral("style")));
    }

    const QString &m_html;
    qsizetype m_at = 0;
    QStringList m_addresses;
    QString m_base;
};

} // namespace

QString markupAddressKey(const QUrl &url)
{
    QUrl key = url.adjusted(QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    if (key.path().isEmpty())
        key.setPath(QStringLiteral("/"));
    const int defaultPort = key.scheme() == QLatin1String("https") ? 443 : 80;
    if (key.port() == defaultPort)
        key.setPort(-1);
    return QString::fromLatin1(key.toEncoded());
}

QSet<QString> markupAddresses(const QString &html, const QUrl &base)
{
    MarkupReader reader(html);
    reader.read();
    const QUrl documentBase = reader.base().isNull() ? base : base.resolved(QUrl(reader.base()));
    QSet<QString> addresses;
    for (const QString &address : reader.addresses()) {
        const QUrl url = documentBase.resolved(QUrl(address.trimmed()));
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            addresses.insert(markupAddressKey(url));
    }
    return addresses;
}
