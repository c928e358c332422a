#pragma once

#include "framework/documents/filetype.h"

// A page of a markup language: viewed as a page or edited as text, which
// of the two by default following the setting "Environment/Default
// Document Markup Language Operation" ("View" views, anything else edits).
class DocumentMarkupLanguageFileType : public FileType
{
public:
    DocumentMarkupLanguageFileType(const QString &name, FileTypeHandler *handler);

    int defaultAction() const override;
    // Shows the file as a page through the main window; always true.
    bool view(const Path &file, ProjectElement *element) override;
    // Opens a text editor of the file; true when one came back.
    bool edit(const Path &file, ProjectElement *element) override;
};

// "HTML File".
class HtmlFileType : public DocumentMarkupLanguageFileType
{
public:
    explicit HtmlFileType(FileTypeHandler *handler);
};

// "Markdown File".
class MarkdownFileType : public DocumentMarkupLanguageFileType
{
public:
    explicit MarkdownFileType(FileTypeHandler *handler);
};
