#include "widgets/kernel/studioclipboard.h"

#include <QApplication>
#include <QMimeData>
#include <QPointer>

StudioClipboard::StudioClipboard()
{
    connect(QApplication::clipboard(), &QClipboard::changed, this, &StudioClipboard::changed);
}

StudioClipboard *StudioClipboard::instance()
{
    static QPointer<StudioClipboard> watcher;
    if (!watcher) {
        watcher = new StudioClipboard;
        watcher->setParent(qApp);
    }
    return watcher;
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
    // The clipboard takes the data and announces the change, which clears the
    // kind before it is stored.
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    m_contentKind = kind;
}

void StudioClipboard::changed(QClipboard::Mode mode)
{
    if (mode == QClipboard::Clipboard)
        m_contentKind = 0;
}
