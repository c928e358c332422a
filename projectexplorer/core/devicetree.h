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

class DeviceTreeOverlay
{
public:
    // Reads "&" label "{" property ["=" value] ";" ... "}" ";" groups; other
    // tokens are skipped. Entries are set in turn (a later value wins, an
    // empty one removes).
    void read(const QString &text);
    // A non-empty value replaces that of an existing entry, an empty one
    // removes it; otherwise a new entry is appended, whatever the value.
    void setOverlayEntry(const QString &label, const QString &property, const QString &value);
    bool isOverlayed(const QString &label, const QString &property) const;
    bool removeOverlayEntry(const QString &label, const QString &property);
    // One line per entry, in order.
    QString overlayText() const;
    // The whole file: the marker line and the entries.
    QString fileText() const { return deviceTreeOverlayMarker() + QLatin1Char('\n') + overlayText(); }
    const QList<DeviceTreeOverlayEntry> &entries() const { return m_entries; }

private:
    qsizetype indexOf(const QString &label, const QString &property) const;
    QList<DeviceTreeOverlayEntry> m_entries;
};

// One node or property of the compiled tree. A node shows its label (or its
// name when it has none) first and then its name when it has a label; a
// property shows its name and value.
struct DeviceTreeNode
{
    bool isProperty = false;
    QString first;
    QString second;
    bool overlayed = false;
    DeviceTreeNode *parent = nullptr;
    std::vector<std::unique_ptr<DeviceTreeNode>> children;

    DeviceTreeNode *addChild(bool property, const QString &first, const QString &second);
};

// The compiled text's root node "/" with its nodes and properties, the
// properties the overlay sets marked. Entries before the root opens or
// after it closes are skipped. Null when the text has no root node.
std::unique_ptr<DeviceTreeNode> readCompiledDeviceTree(const QString &text, const DeviceTreeOverlay &overlay);

// The value as edited: blanks made single, and kept in angle brackets or
// double quotes when the value before the edit was.
QString editedDeviceTreeValue(const QString &before, const QString &typed);
