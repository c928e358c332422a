/*
 * Sends the same input through four independent readers: XML pages, a template document, an object
 * list and Markdown. The first three catch HException around each attempt, so a refusal in one
 * mode does not keep the next from running. Results are not compared with anything; a run fails by
 * crashing, by a sanitizer report or by an exception that is not caught. The log mask and the
 * template's directory are set up once per process.
 */
#include "fuzz/pagedocumentsfuzz.h"

#include "settings/macros/htmldocument.h"
#include "settings/macros/htmltemplatedocument.h"
#include "settings/macros/xmlobject.h"
#include "support/diagnosticlog.h"
#include "support/hexception.h"
#include "support/markdown.h"

#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// The properties cover five value types, and MEMBER lets the meta-object read and write them
// without accessors. Q_OBJECT in a source file is why the moc output is included at the end.
class FuzzShape : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(double ratio MEMBER ratio)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QStringList tags MEMBER tags)
public:
    using QObject::QObject;
    bool visible = true;
    int count = 0;
    double ratio = 1.0;
    QString label;
    QStringList tags;
};

class FuzzNote : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text MEMBER text)
public:
    using QObject::QObject;
    QString text;
};

// Any name but the two known ones gives null, the factory's sign for an unknown class. A new
// object belongs to the given parent.
QObject *makeObject(const char *className, QObject *parent)
{
    const QByteArray name(className);
    if (name == "Shape")
        return new FuzzShape(parent);
    if (name == "Note")
        return new FuzzNote(parent);
    return nullptr;
}

// Diagnostics of the preprocessor are expected by the thousand.
void silenceLog()
{
    static const bool silenced = [] {
        setLogMask(0);
        return true;
    }();
    Q_UNUSED(silenced);
}

// The template is read from a file: one per process, rewritten per input.
QString templatePath()
{
    static QTemporaryDir directory;
    return directory.filePath(QStringLiteral("template.xhtml"));
}

void loadPages(const QString &text)
{
    for (int kind : {HtmlOutputPlain, HtmlOutputPrint, HtmlOutputHtml}) {
        try {
            const QDomDocument document =
                loadXmlText(text, kind, kind == HtmlOutputPrint ? QStringLiteral("page.xhtml") : QString());
            htmlText(document, kind - 1);
            // Both searches write to the same node, so the second can start with one already set.
            QDomNode found;
            findDomElement(document, QStringLiteral("title"), QString(), QString(), found);
            findDomElement(document, QStringLiteral("div"), QStringLiteral("id"), QStringLiteral("a"), found);
        } catch (const HException &) {
        }
    }
}

void instantiatePage(const QByteArray &bytes, const QString &text)
{
    QFile file(templatePath());
    // A failed or short write skips this reader, so a truncated template is never taken for the
    // input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return;
    // Closing flushes the buffered bytes; loadTemplate() opens the file by its path and could
    // otherwise read less than was written.
    file.close();
    try {
        HtmlTemplateDocument page;
        page.setMacro(QStringLiteral("Own"), QStringLiteral("value"));
        page.setText(text, HtmlOutputHtml);
        page.loadTemplate(templatePath());
        page.instantiate();
        page.text(1);
        page.title();
    } catch (const HException &) {
    }
}

void loadObjects(const QString &text)
{
    for (bool skipUnknown : {false, true}) {
        try {
            // Declared first and so destroyed last. Objects parented to it are freed with it, also
            // when loadText() throws halfway.
            QObject owner;
            QList<QObject *> objects;
            QDomDocument document;
            XmlObject::loadText(text, document, makeObject, &owner, objects, skipUnknown);
            QString saved;
            QDomDocument output(QStringLiteral("Objects"));
            XmlObject::saveText(saved, output, objects);
        } catch (const HException &) {
        }
    }
}

} // namespace

int fuzzPageDocuments(const std::uint8_t *data, std::size_t size)
{
    silenceLog();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    loadPages(text);
    instantiatePage(bytes, text);
    // A document without any nodes, which the loader above need not produce.
    htmlText(QDomDocument(), 0);
    loadObjects(text);
    QString title;
    // The low two bits give flags from 0 to 3, and the byte stays part of the text: "a" (0x61)
    // gives 1 and is still converted. Empty input has no first byte to read, hence the 0.
    markdownToHtml(bytes, size ? data[0] & 3 : 0, title);
    return 0;
}

#include "pagedocumentsfuzz.moc"
