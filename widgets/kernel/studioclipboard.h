#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>

// Watches the system clipboard for the framework's copy commands: it puts a
// text there as plain text and as HTML (the text, escaped, in a <pre>
// element) and remembers how the text was copied (a kind the caller
// chooses, such as a whole-line copy). The kind holds until anybody else
// changes the clipboard; changes of the selection and find buffers leave it.
class StudioClipboard : public QObject
{
    Q_OBJECT

public:
    StudioClipboard();

    // The one watcher of the application, made on first use and deleted with
    // the application.
    static StudioClipboard *instance();

    void setText(const QString &text, int kind);
    // 0 when unknown or when the clipboard changed since the last setText.
    int contentKind() const { return m_contentKind; }

    // The HTML form that setText puts on the clipboard.
    static QString htmlText(const QString &text);

public Q_SLOTS:
    void changed(QClipboard::Mode mode);

private:
    int m_contentKind = 0;
};
