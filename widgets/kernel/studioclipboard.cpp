/*
 * Writes text to the system clipboard together with an integer kind, and reads the kind back from
 * there. copyText decides whether and what to write and hands it to setText, which builds one MIME
 * object with all the forms. contentKind looks only at the clipboard's data, so no member holds
 * state.
 */
#include "widgets/kernel/studioclipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

StudioClipboard::StudioClipboard() = default;

StudioClipboard *StudioClipboard::instance()
{
    // QPointer turns null when qApp deletes its child, so a later call makes a new instance
    // instead of returning a dangling pointer.
    static QPointer<StudioClipboard> clipboard;
    if (!clipboard) {
        clipboard = new StudioClipboard;
        clipboard->setParent(qApp);
    }
    return clipboard;
}

QString StudioClipboard::kindMimeType()
{
    return QStringLiteral("application/x-studio-clipboard-kind");
}

QString StudioClipboard::htmlText(const QString &text)
{
    // Escaped, so that "<", ">" and "&" of copied code stay text in programs
    // that paste the HTML form.
    return QStringLiteral("<pre>") + text.toHtmlEscaped() + QStringLiteral("</pre>");
}

void StudioClipboard::setText(const QString &text, int kind)
{
    auto *data = new QMimeData;
    data->setText(text);
    data->setHtml(htmlText(text));
    data->setData(kindMimeType(), QByteArray::number(kind));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void StudioClipboard::copyText(const QString &text, bool append, int kind, bool keepBlank)
{
    if (append) {
        setText(QApplication::clipboard()->text(QClipboard::Clipboard) + text, kind);
        return;
    }
    // all_of is true for an empty range, so empty text counts as blank too.
    const bool blank = std::all_of(text.begin(), text.end(), [](QChar character) { return character.isSpace(); });
    if (!blank || keepBlank)
        setText(text, kind);
}

int StudioClipboard::contentKind() const
{
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasFormat(kindMimeType()))
        return 0;
    bool ok = false;
    const int kind = data->data(kindMimeType()).trimmed().toInt(&ok);
    return ok ? kind : 0;
}
