#include "projectexplorer/core/devicetree.h"

namespace {

bool isDeviceTreeTokenCharacter(QChar c)
{
    static const QString others = QStringLiteral(",._+-#");
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || others.contains(c);
}

} // namespace

void DeviceTreeTokens::tokenize(const QString &text)
{
    m_tokens.clear();
    m_position = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"')) {
            const qsizetype close = text.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0)
                return;
            m_tokens.append(text.mid(i, close + 1 - i));
            i = close + 1;
        } else if (c.isSpace()) {
            ++i;
        } else if (isDeviceTreeTokenCharacter(c)) {
            qsizetype end = i + 1;
            while (end < text.size() && isDeviceTreeTokenCharacter(text.at(end)))
                ++end;
            m_tokens.append(text.mid(i, end - i));
            i = end;
        } else {
            m_tokens.append(QString(c));
            ++i;
        }
    }
}

QString DeviceTreeTokens::readValue()
{
    QString value;
    for (QString token = next(); !token.isEmpty() && token != QLatin1String(";"); token = next()) {
        if (!value.isEmpty() && !value.endsWith(QLatin1Char('&')))
            value += QLatin1Char(' ');
        value += token;
    }
    return value;
}

QString deviceTreeOverlayMarker()
{
    return QStringLiteral("// Varnel Orvane auto generated");
}

QString deviceTreeText(const QByteArray &bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
}

QString overlayBody(const QString &fileText)
{
    const QString marker = deviceTreeOverlayMarker();
    if (!fileText.startsWith(marker))
        return fileText;
    return fileText.mid(marker.size() + 1);
}

void DeviceTreeOverlay::read(const QString &text)
{
    DeviceTreeTokens tokens(text);
    while (!tokens.atEnd()) {
        if (tokens.next() != QLatin1String("&"))
            continue;
        const QString label = tokens.next();
        if (tokens.next() != QLatin1String("{"))
            continue;
        for (QString property = tokens.next(); !property.isEmpty() && property != QLatin1String("}");
             property = tokens.next()) {
            QString value;
            if (tokens.peek() == QLatin1String("=")) {
                tokens.next();
                value = tokens.readValue();
            } else if (tokens.peek() == QLatin1String(";")) {
                tokens.next();
            }
            setOverlayEntry(label, property, value);
        }
        tokens.next();
    }
}

qsizetype DeviceTreeOverlay::indexOf(const QString &label, const QString &property) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).label == label && m_entries.at(i).property == property)
            return i;
    }
    return -1;
}

void DeviceTreeOverlay::setOverlayEntry(const QString &label, const QString &property, const QString &value)
{
    const qsizetype at = indexOf(label, property);
    if (at < 0)
        m_entries.append({label, property, value});
    else if (value.isEmpty())
        m_entries.removeAt(at);
    else
        m_entries[at].value = value;
}

bool DeviceTreeOverlay::isOverlayed(const QString &label, const QString &property) const
{
    return indexOf(label, property) >= 0;
}

bool DeviceTreeOverlay::removeOverlayEntry(const QString &label, const QString &property)
{
    const qsizetype at = indexOf(label, property);
    if (at < 0)
        return false;
    m_entries.removeAt(at);
    return true;
}

QString DeviceTreeOverlay::overlayText() const
{
    QString text;
    for (const DeviceTreeOverlayEntry &entry : m_entries)
        text += QLatin1Char('&') + entry.label + QStringLiteral(" { ") + entry.property + QStringLiteral(" = ")
                + entry.value + QStringLiteral("; };\n");
    return text;
}

DeviceTreeNode *DeviceTreeNode::addChild(bool property, const QString &firstText, const QString &secondText)
{
    auto child = std::make_unique<DeviceTreeNode>();
    child->isProperty = property;
    child->first = firstText;
    child->second = secondText;
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

std::unique_ptr<DeviceTreeNode> readCompiledDeviceTree(const QString &text, const DeviceTreeOverlay &overlay)
{
    // Deeper nodes are skipped with their contents: rows nested without
    // bound would exhaust the stack when the tree is taken down.
    constexpr int depthLimit = 256;
    DeviceTreeTokens tokens(text);
    std::unique_ptr<DeviceTreeNode> root;
    DeviceTreeNode *current = nullptr;
    int depth = 0;
    int skipped = 0;
    // Entries outside the root node have no row: they are read and dropped.
    auto outside = std::make_unique<DeviceTreeNode>();
    while (!tokens.atEnd()) {
        const QString token = tokens.next();
        if (token == QLatin1String("/")) {
            const QString after = tokens.next();
            if (after == QLatin1String("dts-v1")) {
                tokens.next();
                tokens.next();
            } else if (after == QLatin1String("{") && skipped > 0) {
                ++skipped;
            } else if (after == QLatin1String("{")) {
                // A second root block (as a source may hold) adds to the first.
                if (!root) {
                    root = std::make_unique<DeviceTreeNode>();
                    root->first = QStringLiteral("/");
                }
                current = root.get();
                depth = 1;
            }
            continue;
        }
        if (token == QLatin1String("}")) {
            if (skipped > 0) {
                --skipped;
            } else if (current) {
                current = current->parent == outside.get() ? nullptr : current->parent;
                --depth;
            }
            tokens.next();
            continue;
        }
        QString label;
        QString name = token;
        if (tokens.peek() == QLatin1String(":")) {
            tokens.next();
            label = name;
            name.clear();
        }
        QString stop = tokens.next();
        while (!stop.isEmpty() && stop != QLatin1String("{") && stop != QLatin1String("=")
               && stop != QLatin1String(";")) {
            name += stop;
            stop = tokens.next();
        }
        if (skipped > 0 || (stop == QLatin1String("{") && depth >= depthLimit)) {
            if (stop == QLatin1String("{"))
                ++skipped;
            else if (stop == QLatin1String("="))
                tokens.readValue();
            continue;
        }
        DeviceTreeNode *parent = current ? current : outside.get();
        if (!current) {
            // Nothing outside the root is kept.
            outside->children.clear();
            depth = 0;
        }
        if (stop == QLatin1String("{")) {
            current = label.isEmpty() ? parent->addChild(false, name, QString())
                                      : parent->addChild(false, label, name);
            ++depth;
        } else if (!stop.isEmpty()) {
            const QString value = stop == QLatin1String("=") ? tokens.readValue() : QString();
            const QString propertyName = label.isEmpty() ? name : label + QLatin1Char(':') + name;
            DeviceTreeNode *property = parent->addChild(true, propertyName, value);
            property->overlayed = current && root && overlay.isOverlayed(parent->first, propertyName);
        }
    }
    return root;
}

QString editedDeviceTreeValue(const QString &before, const QString &typed)
{
    QString value = typed.simplified();
    if (before.startsWith(QLatin1Char('<')) || before.endsWith(QLatin1Char('>'))) {
        if (!value.startsWith(QLatin1Char('<')))
            value.prepend(QLatin1Char('<'));
        if (!value.endsWith(QLatin1Char('>')))
            value.append(QLatin1Char('>'));
    } else if (before.startsWith(QLatin1Char('"')) || before.endsWith(QLatin1Char('"'))) {
        if (!value.startsWith(QLatin1Char('"')))
            value.prepend(QLatin1Char('"'));
        if (!value.endsWith(QLatin1Char('"')) || value.size() == 1)
            value.append(QLatin1Char('"'));
    }
    return value;
}
