#pragma once

// One line of an editor's document, the marks it carries on column ranges
// (diagnostics, placeholders, highlights, semantic tokens, links) and the
// owning list of those marks.

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <utility>
#include <vector>

// A mark on a column range of one line. Kinds: 0 diagnostic, 1 snippet
// placeholder, 2 reference highlight, 3 semantic token, 4 link found in the
// text, 5 document link of the language server.
class CodeEditLineAnnotation
{
public:
    CodeEditLineAnnotation() = default;
    CodeEditLineAnnotation(int startColumn, int columns, int annotationKind, int annotationValue = 0)
        : start(startColumn), length(columns), kind(annotationKind), value(annotationValue)
    {
    }
    virtual ~CodeEditLineAnnotation();

    // Whether the two are the same mark. A difference that changes what is
    // painted (start, length, class, a compared field other than a text)
    // also sets `*markDiffers`; nothing ever clears it.
    virtual bool isEqual(const CodeEditLineAnnotation &other, bool *markDiffers) const;
    // Whether the annotation covers the column.
    bool covers(int column) const { return start <= column && column < start + length; }

    int start = 0;
    int length = 0;
    int kind = 2;
    int value = 0;
};

class CodeEditLineDiagnosticAnnotation : public CodeEditLineAnnotation
{
public:
    CodeEditLineDiagnosticAnnotation() { kind = 0; }
    ~CodeEditLineDiagnosticAnnotation() override;
    // Severity differences set the flag; message and code actions only
    // answer false.
    bool isEqual(const CodeEditLineAnnotation &other, bool *markDiffers) const override;

    QString message;
    // The level: 0 error, 1 warning, 2 suggestion.
    int severity = 0;
    // The diagnostic's code actions as compact JSON text; empty for none.
    QString codeActions;
};

class CodeEditLineLinkAnnotation : public CodeEditLineAnnotation
{
public:
    explicit CodeEditLineLinkAnnotation(int linkKind = 4) { kind = linkKind; }
    ~CodeEditLineLinkAnnotation() override;
    bool isEqual(const CodeEditLineAnnotation &other, bool *markDiffers) const override;

    QUrl url;
};

class CodeEditLineDocumentLinkAnnotation : public CodeEditLineLinkAnnotation
{
public:
    CodeEditLineDocumentLinkAnnotation() : CodeEditLineLinkAnnotation(5) {}
};

class CodeEditLineParserLinkAnnotation : public CodeEditLineLinkAnnotation
{
public:
    CodeEditLineParserLinkAnnotation() : CodeEditLineLinkAnnotation(4) {}
};

// A semantic token: `value` is the colour-scheme style it is drawn with.
class CodeEditLineSemanticTokenAnnotation : public CodeEditLineAnnotation
{
public:
    CodeEditLineSemanticTokenAnnotation(int startColumn, int columns, int style)
        : CodeEditLineAnnotation(startColumn, columns, 3, style)
    {
    }
    ~CodeEditLineSemanticTokenAnnotation() override;
    bool isEqual(const CodeEditLineAnnotation &other, bool *markDiffers) const override;
};

// A completion snippet's placeholder: `value` is its number.
class CodeEditLineSnippetAnnotation : public CodeEditLineAnnotation
{
public:
    CodeEditLineSnippetAnnotation(int startColumn, int columns, int number)
        : CodeEditLineAnnotation(startColumn, columns, 1, number)
    {
    }
    ~CodeEditLineSnippetAnnotation() override;
};

using CodeEditLineAnnotationList = std::vector<std::unique_ptr<CodeEditLineAnnotation>>;
// Annotations found by a query; the line still owns them.
using CodeEditLineAnnotationRefs = QList<CodeEditLineAnnotation *>;

// A line's annotations, sorted by start column; owns them.
class CodeEditLineAnnotations
{
public:
    virtual ~CodeEditLineAnnotations();

    std::vector<std::unique_ptr<CodeEditLineAnnotation>> items;
};

class CodeEditLine
{
public:
    // Bits of `flags`.
    enum Flag : quint32 {
        Bookmarked = 0x1,
        BuildMarks = 0xE,          // 0x2 error, 0x4 warning, 0x8 note
        NeedsColouring = 0x10,
        BookmarkFillMask = 0x3E0,  // the bookmark's fill code << bookmarkFillShift
        FoldMarkMask = 0xC00,      // 0x400 starts a fold, 0x800 ends one, 0xC00 inside
        FoldStart = 0x400,
        FoldEnd = 0x800,
        BreakpointDisabled = 0x2000,
        BreakpointKnown = 0x4000,
        BreakpointKindMask = 0x18000,
        CodeQueried = 0x20000,
        HasCode = 0x40000,
        WidthChecked = 0x80000,
        UniformWidth = 0x100000,
        TabScanned = 0x200000,
        ContainsTab = 0x400000,
        InactiveCode = 0x800000,
        DiagnosticLevels = 0x7000000,
        LinksScanned = 0x8000000,
    };
    static constexpr int bookmarkFillShift = 5;
    // The bookmark's fill code held in line flags.
    static constexpr int bookmarkFill(quint32 lineFlags)
    {
        return int((lineFlags & BookmarkFillMask) >> bookmarkFillShift);
    }

    // An empty line with no flags.
    CodeEditLine() = default;
    // A line with a text, marked for colouring.
    explicit CodeEditLine(const QString &lineText) : text(lineText), flags(NeedsColouring) {}
    explicit CodeEditLine(QString &&lineText) : text(std::move(lineText)), flags(NeedsColouring) {}
    CodeEditLine(const CodeEditLine &) = delete;
    CodeEditLine &operator=(const CodeEditLine &) = delete;
    // Moves a line made on its own into the list's node (CodeEditLines).
    CodeEditLine(CodeEditLine &&) = default;
    // Not virtual: nothing derives from a line, and a document holds
    // millions of them.
    ~CodeEditLine();

    // Replaces the text: the caches of the old text (width, tab scan, links)
    // are dropped and the line is marked for colouring.
    void replaceText(const QString &newText);
    // Whether the text holds a tab; scanned once per text.
    bool containsTab();
    // Whether the fold mark says this line starts a fold region.
    bool startsFold() const { return (flags & FoldMarkMask) == FoldStart; }
    // The first annotation of the kind starting exactly at the column / whose
    // range (inclusive at its end) holds the column; null for none.
    CodeEditLineAnnotation *annotationAt(int kind, int column) const;
    CodeEditLineAnnotation *annotationCovering(int kind, int column) const;
    // Deletes the annotations and clears the diagnostic level bits.
    void clearAnnotations();

    // --- Annotations of one kind (codeeditlineannotations.cpp).
    // Replaces the line's annotations of `kind` by the list, taking its
    // annotations; false, and the line untouched, when they equal the old
    // ones in order. Kind 0 sets the line's diagnostic level bits.
    bool setAnnotations(int kind, CodeEditLineAnnotationList list);
    // Inserts the annotation before the first one whose start is not
    // smaller (the list is made when the line has none); null is ignored.
    void addAnnotation(std::unique_ptr<CodeEditLineAnnotation> annotation);
    // Deletes the annotations of `kind`; whether there were any.
    bool removeAnnotations(int kind);
    // Keeps the annotations in step with an edit at `column`: inserting
    // `count` columns, deleting `count` columns, or (count -1, deleting)
    // cutting the line at the column. An annotation left without columns is
    // deleted, an emptied list dropped.
    void adjustAnnotations(int column, int count, bool inserting);
    // --- Queries on the annotations (codeeditlinequeries.cpp). A mark covers
    // column c when start <= c < start + length and overlaps the range a..b
    // when start <= b and a < start + length. The queries append what they
    // find in the order of the list; those that take a column or a range
    // look only at the marks whose start is at most the column or b (a
    // binary search on the sorted starts), so long lines of tokens stay
    // cheap. `kinds` is a mask of kind bits (1 << kind).
    void ensureAnnotations();
    // Deletes an empty list and clears the diagnostic level bits with it.
    void dropEmptyAnnotations();
    bool hasAnnotations() const;
    bool hasAnnotationOfKind(int kind) const;
    void allAnnotations(CodeEditLineAnnotationRefs &list) const;
    void annotationsOfKind(int kind, CodeEditLineAnnotationRefs &list) const;
    void annotationsAt(int column, CodeEditLineAnnotationRefs &list) const;
    void annotationsOfKindAt(int kind, int column, CodeEditLineAnnotationRefs &list) const;
    void annotationsInRange(int a, int b, CodeEditLineAnnotationRefs &list) const;
    void annotationsOfKindInRange(int kind, int a, int b, CodeEditLineAnnotationRefs &list) const;
    CodeEditLineAnnotation *annotationOfKindAt(int kind, int column) const;
    CodeEditLineAnnotation *annotationOfKindsAt(quint32 kinds, int column) const;
    CodeEditLineAnnotation *annotationOfKindInRange(int kind, int a, int b) const;
    CodeEditLineAnnotation *annotationOfKindsInRange(quint32 kinds, int a, int b) const;

    // An include directive's file name with its brackets or quotes
    // ("#include <a.h>" gives "<a.h>"); false for any other line.
    bool includeTarget(QString &target) const;

    QString text;
    quint32 flags = 0;
    // The colouring parser's state on entering the line; -1 while unknown.
    qint32 parserState = -1;
    QString parserText;
    qint32 foldLevel = 0;
    qint32 foldLevel2 = 0;
    qint32 indentDepth = 0;
    // The stamp of what a cache keeps of the line (its styled text): 0 after
    // each change of the text or of its colouring; a cache that keeps the
    // line gives it a number no other line had and holds while it stays.
    quint32 cacheStamp = 0;
    // The line's address in a disassembly view; -1 for none.
    qint64 address = -1;
    std::unique_ptr<CodeEditLineAnnotations> annotations;
};
