#pragma once

#include <QDateTime>
#include <QDomDocument>
#include <QMap>
#include <QString>

// A page filled from a template: instantiate() copies the template and
// resolves its `import` elements (content taken from the page loaded before,
// or from the template itself) and `macro` elements (replaced by the text of
// a macro: Day, Month and Year are set at construction, others with
// setMacro). The package system reads the title of its pages through it.
class HtmlTemplateDocument
{
public:
    HtmlTemplateDocument();

    void setMacro(const QString &name, const QString &value) { m_macros.insert(name, value); }
    void clear();

    // The loaders throw HException as loadXmlFile and loadXmlText do; the
    // kind is an HtmlOutputKind.
    void loadTemplate(const QString &path);
    bool hasTemplate() const { return !m_template.isNull(); }
    void loadFile(const QString &path, int kind);
    void setText(const QString &text, int kind);

    // Throws HException "no template file loaded" without a template.
    void instantiate();

    void save(const QString &path, int indent) const;
    QString text(int indent) const;

    QDomDocument document() const { return m_document; }
    QDomDocument templateDocument() const { return m_template; }
    QDateTime templateTime() const { return m_templateTime; }

    // The first element with the tag (and attribute value, when not empty);
    // a null node when there is none.
    QDomNode findElement(const QString &tagName, const QString &attributeName, const QString &attributeValue) const;
    // The text of the first `title` element; empty when there is none.
    QString title() const;

private:
    void resolveImports(const QDomDocument &previous);
    void substituteMacros();

    QMap<QString, QString> m_macros;
    QDomDocument m_template;
    QDomDocument m_document;
    QDateTime m_templateTime;
};
