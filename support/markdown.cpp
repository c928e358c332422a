#include "support/markdown.h"

#include <md4c-html.h>

#include <limits>

namespace {

// md4c's GitHub dialect, and its renderer's flags for skipping a UTF-8
// byte-order mark and writing XHTML-style empty elements.
constexpr unsigned parserFlags = MD_DIALECT_GITHUB;
constexpr unsigned rendererFlags = MD_HTML_FLAG_SKIP_UTF8_BOM | MD_HTML_FLAG_XHTML;
static_assert(parserFlags == 0x0F0C && rendererFlags == 0x000C);

void appendOutput(const MD_CHAR *text, MD_SIZE size, void *buffer)
{
    static_cast<QByteArray *>(buffer)->append(text, qsizetype(size));
}

QString renderHtml(const QByteArray &markdown, int flags)
{
    QByteArray html;
    html.reserve(markdown.size() * 2);
    // md4c takes 32-bit sizes; anything beyond that is not a page.
    const auto size = MD_SIZE(qMin<qsizetype>(markdown.size(), std::numeric_limits<MD_SIZE>::max()));
    const unsigned parser = flags & MarkdownNoRawHtml ? parserFlags | MD_FLAG_NOHTML : parserFlags;
    md_html(markdown.constData(), size, appendOutput, &html, parser, rendererFlags);
    return QString::fromUtf8(html);
}

} // namespace

QString markdownToHtml(const QByteArray &markdown, int flags, QString &title)
{
    QString body = renderHtml(markdown, flags);
    if (flags & MarkdownTakeTitle) {
        static const QLatin1String open("<h1>"), close("</h1>\n");
        const qsizetype end = body.startsWith(open) ? body.indexOf(close, open.size()) : -1;
        if (end >= 0) {
            title = body.mid(open.size(), end - open.size());
            body.remove(0, end + close.size());
        }
    }
    if (flags & MarkdownWholePage)
        return QStringLiteral("<!DOCTYPE html><html><head><title>") + title
               + QStringLiteral("</title><meta charset=\"utf-8\" /></head><body>") + body
               + QStringLiteral("</body></html>");
    return body;
}

QString markdownToHtml(const QByteArray &markdown, int flags)
{
    QString title;
    return markdownToHtml(markdown, flags, title);
}

QString markdownToHtml(const QString &markdown, int flags, QString &title)
{
    return markdownToHtml(markdown.toUtf8(), flags, title);
}

QString markdownToHtml(const QString &markdown, int flags)
{
    QString title;
    return markdownToHtml(markdown.toUtf8(), flags, title);
}
