#pragma once

// Device-tree source text as the device-tree dialog reads it: the tokens,
// the overlay entries ("&label { property = value; };" lines) and the
// compiled tree of nodes and properties with the entries marked. Text is
// bytes up to the first zero byte, as Latin-1.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The tokens of one text with a read position; reading past the end gives
// an empty token, which ends every reading loop.
class DeviceTreeTokens
{
public:
    DeviceTreeTokens() = default;
    explicit DeviceTreeTokens(const QString &text) { tokenize(text); }

    // A double-quoted string (quotes included) is one token, and a string
    // without its closing quote ends the tokens; runs of letters, digits and
    // ",._+-#" are one token; blanks are skipped; any other character is a
    // token alone. The position goes back to the start.
    void tokenize(const QString &text);
    QString next() { return m_position < m_tokens.size() ? m_tokens.at(m_position++) : QString(); }
    QString peek() const { return m_position < m_tokens.size() ? m_tokens.at(m_position) : QString(); }
    bool atEnd() const { return m_position >= m_tokens.size(); }
    const QStringList &tokens() const { return m_tokens; }

    // The value up to ";" (consumed): tokens joined by blanks, none after a
    // value so far ending in "&".
    QString readValue();

private:
    QStringList m_tokens;
    qsizetype m_position = 0;
};

struct DeviceTreeOverlayEntry
{
    QString label;
    QString property;
    QString value;
    bool operator==(const DeviceTreeOverlayEntry &other) const
    {
        return label == other.label && property == other.property && value == other.value;
    }
};

// The marker line that opens a generated overlay file.
QString deviceTreeOverlayMarker();
// Bytes up to the first zero byte as Latin-1.
QString deviceTreeText(const QByteArray &bytes);
// The overlay file's text without its marker line.
QString overlayBody(const QString &fileText);

// An overlay file's text as the dialog edits it. The text is kept as it was
// read: comments, directives, nodes and everything else the dialog does not
// understand stay byte for byte, and an edit changes only the property it is
// about. The entries are read from groups of properties only,
// "&" label "{" property ["=" value] ";" ... "}" ";" (also "&{/path}" and the
// root "/"): entries are set in turn (a later value wins, an empty one
// removes); a group holding anything else (a node, a label, a directive)
// gives none.
class DeviceTreeOverlay
{
public:
    void read(const QString &text);
    // A non-empty value replaces that of an existing entry where it was
    // written, an empty one removes it (every statement setting it);
    // otherwise a new group of that entry is appended, whatever the value.
    void setOverlayEntry(const QString &label, const QString &property, const QString &value);
    bool isOverlayed(const QString &label, const QString &property) const;
    bool removeOverlayEntry(const QString &label, const QString &property);
    // The text as read, with the edits made since.
    QString overlayText() const { return m_text; }
    // The whole file: the marker line and the text.
    QString fileText() const { return deviceTreeOverlayMarker() + QLatin1Char('\n') + overlayText(); }
    const QList<DeviceTreeOverlayEntry> &entries() const { return m_entries; }
    // False when a string or a character of the text does not close on its
    // line, or a comment does not close: such a text is never written (it
    // would swallow what follows it). `line` (1-based) is where the
    // unclosed one starts.
    bool isClosed(int *line = nullptr) const;

private:
    // One property statement of a group the entries are read from, with its
    // place in the text (the statement's span, ';' included).
    struct Statement
    {
        QString label;
        QString property;
        QString value;
        qsizetype begin = 0;
        qsizetype end = 0;
        qsizetype groupBegin = 0;
        qsizetype groupEnd = 0;
    };

    void parse();
    qsizetype indexOf(const QString &label, const QString &property) const;
    void removeStatements(const QString &label, const QString &property);

    QString m_text;
    QList<Statement> m_statements;
    QList<DeviceTreeOverlayEntry> m_entries;
    qsizetype m_unclosedAt = -1;
};

// Whether the text's strings, characters and comments all close; `line`
// (1-based) tells where the first that does not starts.
bool deviceTreeTextIsClosed(const QString &text, int *line = nullptr);

// One node or property of the compiled tree. A node shows its label (or its
// name when it has none) first and then its name when it has a label; a
// property shows its name and value.
struct DeviceTreeNode
{
    bool isProperty = false;
    QString first;
    QString second;
    // How an overlay names a node: its label, "/" for the root, else its
    // path in braces ("{/soc/serial@1000}", written "&{/soc/serial@1000}").
    QString reference;
    bool overlayed = false;
    DeviceTreeNode *parent = nullptr;
    std::vector<std::unique_ptr<DeviceTreeNode>> children;

    DeviceTreeNode *addChild(bool property, const QString &first, const QString &second);
};

// The compiled text's root node "/" with its nodes and properties, the
// properties the overlay sets (by the node's reference) marked. Entries before the root opens or
// after it closes are skipped. Null when the text has no root node.
std::unique_ptr<DeviceTreeNode> readCompiledDeviceTree(const QString &text, const DeviceTreeOverlay &overlay);

// The value as edited: blanks made single, and kept in angle brackets or
// double quotes when the value before the edit was.
QString editedDeviceTreeValue(const QString &before, const QString &typed);
