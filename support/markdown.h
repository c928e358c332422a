#pragma once

#include <QByteArray>
#include <QString>

// Markdown (GitHub's dialect: tables, strikethrough, task lists, URL, www and
// e-mail autolinks) as HTML, for previews, hover texts and pages.
enum MarkdownFlag {
    // A leading first-level heading becomes the title and leaves the body.
    MarkdownTakeTitle = 0x1,
    // The result is a complete page: "<!DOCTYPE html><html><head><title>",
    // the title, "</title><meta charset=\"utf-8\" /></head><body>", the body
    // and "</body></html>".
    MarkdownWholePage = 0x2,
    // Raw HTML blocks and spans of the text are written as text (for text
    // from outside, such as a language server's hover).
    MarkdownNoRawHtml = 0x4,
};

// From UTF-8 bytes (a byte-order mark is skipped); empty elements are written
// XHTML-style ("<br />"). `title` is read as the page's title and replaced
// when one is taken from a heading. The forms without a title start from an
// empty one.
QString markdownToHtml(const QByteArray &markdown, int flags, QString &title);
QString markdownToHtml(const QByteArray &markdown, int flags);
QString markdownToHtml(const QString &markdown, int flags, QString &title);
QString markdownToHtml(const QString &markdown, int flags);
