#pragma once

// A package's "*_package.xml" description as a DOM document with typed
// access to the attributes of its "package" element (the first element of
// that name in document order, at any depth). Read from a file or from an
// archive entry as UTF-8 whatever the declaration says; HTML entities the
// file does not declare (&nbsp; and the like) read as the characters they
// name, and text that is only white space stays (a blank between two inline
// elements of a release note is content). Saved with an indent of 2 through
// a temporary file beside the target, so that a failed save leaves the kept
// description of an installed package as it was.
//
// Every failure is an HException with one of the messages "cannot open
// package description file: <path>", "cannot load package description file:
// <path> - <message> <column>:<line>", "cannot overwrite package description
// file <path>" and "cannot write package description file <path>".

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

#include <memory>

class PackageArchive;
class PackageArchiveFile;

class PackageDescriptionFile
{
public:
    PackageDescriptionFile();
    explicit PackageDescriptionFile(const QDomElement &element);
    virtual ~PackageDescriptionFile();
    PackageDescriptionFile(const PackageDescriptionFile &) = delete;
    PackageDescriptionFile &operator=(const PackageDescriptionFile &) = delete;

    void setRoot(const QDomElement &element);
    // Looked up in the document on first use after a load (a null element
    // when it has none).
    QDomElement &root();
    QDomDocument &document();
    // A root already looked up stays in use until the next load.
    void setDocument(const QDomDocument &document);

    void load(const QString &path);
    // The entry, or without one the archive's first "*_package.xml" entry;
    // an archive without one leaves the document as it was.
    void load(PackageArchive &archive, PackageArchiveFile *entry = nullptr);
    // The text itself; `source` names it in the message of a parse error.
    void loadText(const QString &text, const QString &source);
    void save(const QString &path, bool overwrite);

    QString name() { return attribute("name"); }
    void setName(const QString &value) { setAttribute("name", value); }
    QString author() { return attribute("author"); }
    QString type() { return attribute("type"); }
    QString title() { return attribute("title"); }
    void setTitle(const QString &value) { setAttribute("title", value); }
    QString description() { return attribute("description"); }
    void setDescription(const QString &value) { setAttribute("description", value); }
    // The raw text.
    QString version() { return attribute("version"); }
    QString supportedVersions() { return supportedVersions(root()); }
    // The supported-versions text of any element ("lumora_versions").
    static QString supportedVersions(const QDomElement &element);
    QString base() { return attribute("base"); }
    void setBase(const QString &value) { setAttribute("base", value); }
    // ';'-separated, empty items skipped.
    QStringList dependencies();
    void setDependencies(const QStringList &list);
    QString filetype() { return attribute("filetype"); }
    void setFiletype(const QString &value) { setAttribute("filetype", value); }
    QString installationDirectory() { return attribute("installation_directory"); }
    void setInstallationDirectory(const QString &value) { setAttribute("installation_directory", value); }
    QString installationDirectoryPrompt() { return attribute("installation_directory_prompt"); }
    QString installationDirectoryGlobalMacroName() { return attribute("installation_directory_global_macro_name"); }
    QString buildVersion() { return attribute("build_version"); }
    // Qt's ISO form both ways; invalid when the text does not parse.
    QDateTime date();
    void setDate(const QDateTime &value);

private:
    struct Private;

    QString attribute(const char *name);
    // Ignored without a package element.
    void setAttribute(const char *name, const QString &value);

    std::unique_ptr<Private> d;
};
