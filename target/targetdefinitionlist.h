#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TargetInterface;
class TargetInterfaceFactories;

// One target read from a definition document: the new interface (the
// caller takes it), the type name it was made from and its favourite mark.
struct TargetDefinition
{
    std::unique_ptr<TargetInterface> target;
    QByteArray typeName;
    bool favourite = false;
};

// One target of the Targets window as it is written (nothing owned).
struct TargetDefinitionView
{
    TargetInterface *target = nullptr;
    QByteArray typeName;
    bool favourite = false;
};

// The targets as they are written, in order.
std::vector<TargetDefinitionView> definitionViews(const std::vector<TargetDefinition> &targets);

// What a load of the stored list gives: the user's targets in stored order,
// then the default targets never added before, in the default file's order;
// the keys of the defaults added so far, and whether that record grew.
struct TargetListLoad
{
    std::vector<TargetDefinition> targets;
    QStringList initialised;
    bool defaultsAdded = false;
    // Why the default file could not be read (the user's targets are kept).
    QString defaultsError;
};

// The target definition vocabulary: a root "objects" with one element per
// target, its tag the type name, "name" the display name, "favorite" "Yes"
// or "No", and one attribute per saved property. Property values are
// HTML-escaped by the interface before the XML writer escapes them again.
// The list makes interfaces through the registered factories and keeps none
// itself; an entry of an unknown type, or one whose interface refuses its
// properties, is skipped without a message.
class TargetDefinitionList
{
public:
    // The factories are not owned; null stands for no factories at all.
    explicit TargetDefinitionList(const TargetInterfaceFactories *factories);

    static QString documentType();

    // --- Reading
    // The stored list's text (no document type needed); an empty text gives
    // an empty document. Throws HException with the parser's message and
    // " line: %d column: %d".
    static QDomDocument parseStoredText(const QString &text);
    // A definition file, which must carry the document type (throws as
    // readXmlDocument does).
    static QDomDocument readDefinitionFile(const QString &path);
    // The first top-level node named "objects"; null without one.
    static QDomElement objectsElement(const QDomDocument &document);
    // The target of one entry, or none.
    std::optional<TargetDefinition> readEntry(const QDomElement &entry) const;
    // The targets of every entry of "objects", in document order.
    std::vector<TargetDefinition> readEntries(const QDomDocument &document) const;

    // --- Default targets: each is added to the user's list once
    // Its key: the "name" attribute, else the tag.
    static QString defaultKey(const QDomElement &entry);
    // The defaults whose keys `initialised` lacks, in file order; each key
    // is appended before its entry is read, so that an entry that makes no
    // target is not tried again either.
    std::vector<TargetDefinition> newDefaults(const QDomDocument &defaults, QStringList &initialised) const;
    // The stored text's targets, then the new defaults of the default file
    // (missing: none). Throws for a stored text that does not parse.
    TargetListLoad load(const QString &storedText, const QString &defaultsFile,
                        const QStringList &initialised) const;
    // A definition file's targets; throws before any target is made when
    // the file cannot be read or is not of the type.
    std::vector<TargetDefinition> importFile(const QString &path) const;

    // --- Writing
    static void writeEntry(const TargetDefinitionView &target, QDomDocument &document, QDomElement &parent);
    static QDomDocument document(const std::vector<TargetDefinitionView> &targets, bool withDocumentType);
    // The text of the stored list: no document type, indentation 1.
    static QString storedText(const std::vector<TargetDefinitionView> &targets);
    // The text of an exported file: the document type first, characters
    // outside ASCII as character references (so that the Latin-1 bytes read
    // back the same whatever encoding a reader assumes).
    static QByteArray exportText(const std::vector<TargetDefinitionView> &targets);
    // Writes exportText to the path (beside it, then renamed); throws
    // "Cannot open <path> for writing".
    static void exportFile(const QString &path, const std::vector<TargetDefinitionView> &targets);

    // --- The settings of the list (an absent setting reads empty and
    // stores nothing)
    static QString storedList();
    static void setStoredList(const QString &text);
    static QStringList initialisedTargets();
    static void setInitialisedTargets(const QStringList &keys);
    static bool backgroundScan();

private:
    const TargetInterfaceFactories *m_factories;
};
