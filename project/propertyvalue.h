#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class PropertyClass;

// The accessor through which windows, dialogs and project systems read and
// write one property of one owner as text. The owner decides where the text
// lives; this base adds typed access (Boolean, integer, list, colour) on top
// of the two virtual text operations.
class PropertyValue
{
public:
    // Read-only as the definition says, not owned by a list, reportable.
    explicit PropertyValue(const PropertyClass *definition);
    // Without a definition: read-only, not owned by a list, not reportable.
    PropertyValue();
    PropertyValue(const PropertyValue &) = delete;
    PropertyValue &operator=(const PropertyValue &) = delete;
    virtual ~PropertyValue();

    // A new value of the same class and binding, or null where a class cannot
    // be copied. The copy has the flags its constructor gives.
    virtual std::unique_ptr<PropertyValue> clone() const = 0;
    virtual bool isReadOnly() const;
    // Whether the owner leaves the value to someone else.
    virtual bool isInherited() const;
    // The definition's help text.
    virtual QString description() const;
    virtual void setPropertyValue(const QString &text) = 0;
    virtual QString propertyValue() const = 0;

    const PropertyClass *propertyClass() const { return m_definition; }
    void setDefinition(const PropertyClass *definition) { m_definition = definition; }

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // A PropertyValueList deletes the values that carry this flag.
    bool isOwnedByList() const { return m_ownedByList; }
    void setListOwned(bool owned) { m_ownedByList = owned; }
    // Only reportable values appear in the listing of changed settings.
    bool isReportable() const { return m_reportable; }
    void setReportable(bool reportable) { m_reportable = reportable; }

    // An object that lives and dies with the value.
    QObject *attachment() const { return m_attachment.get(); }
    void setAttachment(std::unique_ptr<QObject> attachment) { m_attachment = std::move(attachment); }

    // The text as it is, and a setter for it.
    QString stringValue() const { return propertyValue(); }
    void setStringValue(const QString &text) { setPropertyValue(text); }
    void setStringValue(const char *text) { setPropertyValue(QString::fromLatin1(text)); }
    // Joined as an escaped list (';' separated, '\' escapes).
    void setStringList(const QStringList &list);

    // Boolean: choice 1 ("Yes") or 0 ("No"); warns for other types.
    void setValue(bool value);
    // Boolean and Enumeration: choice n (the empty text when out of range);
    // integer types: the number (IntegerHex as hexText); others: unchanged.
    void setValue(int n);
    // Texts go through setPropertyValue; these would silently turn into bool.
    void setValue(const char *) = delete;
    void setValue(const QString &) = delete;

    // The typed readers fall back to the definition's default for an empty text.
    bool booleanValue() const;
    int intValue() const;
    QStringList listValue(bool keepEmpty = false) const;

    // Stores the opposite of booleanValue through setValue(int).
    void toggle();
    QString lowerCaseValue() const { return propertyValue().toLower(); }

    // Colour texts: "Automatic" (no colour), "#rrggbb" for an opaque colour,
    // "#aarrggbb" otherwise. The widget layer converts to and from QColor;
    // colorText names a colour that only QColor knows when colorArgb fails.
    void setColorArgb(bool valid, quint32 argb);
    QString colorText() const;
    bool colorArgb(quint32 *argb) const;

private:
    QString valueOrDefault() const;

    bool m_readOnly = true;
    bool m_ownedByList = false;
    bool m_reportable = false;
    const PropertyClass *m_definition = nullptr;
    std::unique_ptr<QObject> m_attachment;
};

// A value that holds its own text. Always read-only, owned by its list and
// reportable, whatever the definition says.
class SimplePropertyValue : public PropertyValue
{
public:
    explicit SimplePropertyValue(const PropertyClass *definition);
    SimplePropertyValue(const PropertyClass *definition, const QString &text);
    SimplePropertyValue(const PropertyClass *definition, const char *text);
    // For a Boolean or an enumeration selects the choice at the index; for an
    // integer type stores the number.
    SimplePropertyValue(const PropertyClass *definition, int index);

    std::unique_ptr<PropertyValue> clone() const override;
    void setPropertyValue(const QString &text) override;
    QString propertyValue() const override;

private:
    void setListFlags();

    QString m_text;
};

// The values a window shows or a project system built for an element. The
// list owns, and deletes in list order when it is destroyed, exactly the
// values whose owned-by-list flag is set; the others belong to their makers.
// Removing a value from the list never deletes it.
class PropertyValueList : public QList<PropertyValue *>
{
public:
    // With ownedByViewer set, the Properties window deletes the list as soon
    // as it stops showing it.
    explicit PropertyValueList(bool ownedByViewer = false) : m_ownedByViewer(ownedByViewer) {}
    PropertyValueList(const PropertyValueList &) = delete;
    PropertyValueList &operator=(const PropertyValueList &) = delete;
    ~PropertyValueList();

    bool isOwnedByViewer() const { return m_ownedByViewer; }
    void setOwnedByViewer(bool owned) { m_ownedByViewer = owned; }

    using QList<PropertyValue *>::append;
    // Hands a new value to the list: it is marked owned by the list.
    PropertyValue *append(std::unique_ptr<PropertyValue> value);

private:
    bool m_ownedByViewer;
};

// Puts `text` at the front of the string-list setting `list` (most recent
// first), drops an earlier equal entry (exact comparison), keeps at most 10
// entries and writes the list back. An empty text changes nothing unless
// `allowEmpty`; a null setting is ignored.
void addToHistoryList(PropertyValue *list, const QString &text, bool allowEmpty);
