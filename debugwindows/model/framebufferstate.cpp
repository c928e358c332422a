#include "debugwindows/model/framebufferstate.h"

#include <QDomDocument>
#include <QDomElement>

namespace {

int intAttribute(const QDomElement &element, const char *name)
{
    bool ok = false;
    const int value = element.attribute(QLatin1String(name)).toInt(&ok);
    return ok ? value : 0;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

} // namespace

void writeFrameBufferStates(QDomDocument &document, QDomElement &parent,
                            const std::vector<std::unique_ptr<FrameBufferWindowState>> &states)
{
    for (const auto &state : states) {
        QDomElement element = document.createElement(QStringLiteral("FrameBufferWindow"));
        element.setAttribute(QStringLiteral("name"), state->name);
        element.setAttribute(QStringLiteral("addressText"), state->addressText);
        element.setAttribute(QStringLiteral("addressSpace"), state->addressSpace);
        element.setAttribute(QStringLiteral("width"), QString::number(state->width));
        element.setAttribute(QStringLiteral("height"), QString::number(state->height));
        element.setAttribute(QStringLiteral("format"), QString::number(state->format));
        element.setAttribute(QStringLiteral("scaleFactor"), QString::number(state->scaleFactor, 'g', 6));
        element.setAttribute(QStringLiteral("accessByDisplayWidth"), flag(state->accessByDisplayWidth));
        element.setAttribute(QStringLiteral("keepAspectRatio"), flag(state->keepAspectRatio));
        element.setAttribute(QStringLiteral("zoomToFitWindow"), flag(state->zoomToFitWindow));
        element.setAttribute(QStringLiteral("showGrid"), flag(state->showGrid));
        element.setAttribute(QStringLiteral("autoEvaluate"), QString::number(state->autoEvaluate));
        element.setAttribute(QStringLiteral("refreshPeriod"), QString::number(state->refreshPeriod));
        parent.appendChild(element);
    }
}

std::vector<std::unique_ptr<FrameBufferWindowState>> readFrameBufferStates(const QDomElement &parent)
{
    std::vector<std::unique_ptr<FrameBufferWindowState>> states;
    if (parent.isNull())
        return states;
    for (QDomNode node = parent.firstChild(); !node.isNull() && node.isElement(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        auto state = std::make_unique<FrameBufferWindowState>();
        state->name = element.attribute(QStringLiteral("name"));
        state->addressText = element.attribute(QStringLiteral("addressText"));
        state->addressSpace = element.attribute(QStringLiteral("addressSpace"));
        state->width = intAttribute(element, "width");
        state->height = intAttribute(element, "height");
        state->format = intAttribute(element, "format");
        bool ok = false;
        const double scale = element.attribute(QStringLiteral("scaleFactor")).toDouble(&ok);
        state->scaleFactor = ok ? scale : 0.0;
        state->accessByDisplayWidth = intAttribute(element, "accessByDisplayWidth") != 0;
        state->keepAspectRatio = intAttribute(element, "keepAspectRatio") != 0;
        state->zoomToFitWindow = intAttribute(element, "zoomToFitWindow") != 0;
        state->showGrid = intAttribute(element, "showGrid") != 0;
        state->autoEvaluate = intAttribute(element, "autoEvaluate");
        state->refreshPeriod = intAttribute(element, "refreshPeriod");
        states.push_back(std::move(state));
    }
    return states;
}
