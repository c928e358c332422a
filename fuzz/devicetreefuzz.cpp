#include "fuzz/devicetreefuzz.h"

#include "projectexplorer/core/devicetree.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::size_t countNodes(const DeviceTreeNode &root)
{
    std::size_t count = 0;
    QList<const DeviceTreeNode *> pending{&root};
    while (!pending.isEmpty()) {
        const DeviceTreeNode *node = pending.takeLast();
        ++count;
        check(node->isProperty == false || node->children.empty());
        for (const auto &child : node->children) {
            check(child->parent == node);
            pending.append(child.get());
        }
    }
    return count;
}

} // namespace

int fuzzDeviceTree(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    qsizetype split = bytes.indexOf('\xff');
    if (split < 0)
        split = bytes.size() / 2;
    const QString compiled = deviceTreeText(bytes.left(split));
    const QString overlayFile = deviceTreeText(bytes.mid(split + 1));
    DeviceTreeTokens tokens(compiled);
    for (const QString &token : tokens.tokens())
        check(!token.isEmpty());
    DeviceTreeOverlay overlay;
    overlay.read(overlayBody(overlayFile));
    if (const std::unique_ptr<DeviceTreeNode> tree = readCompiledDeviceTree(compiled, overlay))
        check(tree->first == QLatin1String("/") && countNodes(*tree) >= 1);
    DeviceTreeOverlay again;
    again.read(overlayBody(overlay.fileText()));
    check(again.entries() == overlay.entries());
    editedDeviceTreeValue(compiled.left(16), overlayFile.left(16));
    return 0;
}
