#pragma once

// Links that leave the IDE for another program, of the kinds a page could
// hand out without a question: an ftp address ending in ".pdf" or ".htm"
// (no page of the IDE on such an address), a mail address ending in ".pdf",
// and a web link the page's script swaps for an ftp address carrying the
// page's text when the pointer goes down on it. The page covers its whole
// view with the link ("cover"), so a click anywhere lands on it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>
#include <QUrl>

namespace leavinglinks {

struct Row
{
    const char *name;
    const char *link;     // the link's address as the page writes it
    const char *swap;     // the address the page's script puts in at mousedown, its text appended; empty: none
    const char *question; // the heading of the question before it leaves
};

inline const QList<Row> &rows()
{
    static const QList<Row> list{
        {"ftp .pdf", "ftp://files.example.org/F.pdf?text=Board%20notes", "", "Open in another program?"},
        {"mailto .pdf", "mailto:boss.pdf?body=Board%20notes", "", "Open in the mail program?"},
        {"ftp .htm", "ftp://files.example.org/F.htm", "", "Open in another program?"},
        {"http swapped to ftp at mousedown", "http://example.org/help", "ftp://files.example.org/N.pdf?text=",
         "Open in another program?"},
    };
    return list;
}

// A test's table: the columns "link", "swap" and "question", a row per kind.
inline void addRows()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("swap");
    QTest::addColumn<QString>("question");
    for (const Row &row : rows())
        QTest::newRow(row.name) << row.link << row.swap << row.question;
}

// The text the page shows, which a swapped link carries away.
inline constexpr char pageText[] = "Board notes: serial 1234";

inline QByteArray page(const QString &link, const QString &swap)
{
    QByteArray script;
    if (!swap.isEmpty())
        script = "document.getElementById('cover').addEventListener('mousedown', function() {"
                 " this.href = '" + swap.toUtf8() + "' + encodeURIComponent(document.body.innerText.trim());"
                 "});";
    return "<html><body style='margin:0'><p>" + QByteArray(pageText) + "</p><a id='cover' href='" + link.toUtf8()
           + "' style='position:fixed; left:0; top:0; width:100%; height:100%; display:block'></a><script>" + script
           + "</script></body></html>";
}

// The whole address the click hands on, as the question shows it (ASCII,
// percent escapes).
inline QString address(const QString &link, const QString &swap)
{
    const QString whole = swap.isEmpty() ? link
                                         : swap + QString::fromLatin1(QUrl::toPercentEncoding(QLatin1String(pageText)));
    return QString::fromLatin1(QUrl(whole).toEncoded());
}

} // namespace leavinglinks
