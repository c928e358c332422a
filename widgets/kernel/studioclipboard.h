#pragma once

#include <QObject>
#include <QString>

// The kind of text the code editor copied from a block (column) selection;
// a paste puts it back as a block.
inline constexpr int studioClipboardBlockKind = 1;

// Puts texts on the system clipboard for the framework's copy commands: as
// plain text, as HTML (the text, escaped, in a <pre> element) and with the
// kind of copy the caller names (such as a block copy) as decimal text
// under a private MIME type. The kind travels with the data, so it holds
// exactly as long as that data is on the clipboard, however the windowing
// system orders its change notifications; a copy by anybody else carries
// no kind.
class StudioClipboard : public QObject
{
    Q_OBJECT

public:
    StudioClipboard();

    // The one instance of the application, made on first use and deleted
    // with the application.
    static StudioClipboard *instance();

    void setText(const QString &text, int kind);
    // The copy and cut commands' way: with `append` the present plain text
    // followed directly by `text`; otherwise `text`, where an empty or
    // blank text leaves the clipboard as it is unless `keepBlank` (the
    // editor's "Text Editor/Cut Blank Lines").
    void copyText(const QString &text, bool append, int kind, bool keepBlank);
    // The kind stored with the clipboard's present data; 0 when that data
    // carries none (put there by another program or another copy).
    int contentKind() const;

    // The HTML form that setText puts on the clipboard.
    static QString htmlText(const QString &text);
    // The private MIME type that holds the kind.
    static QString kindMimeType();
};
