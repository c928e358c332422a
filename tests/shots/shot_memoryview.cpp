// The memory view for review: byte entries in hexadecimal with
// data and text columns, one changed entry in the scheme's change colour, a
// selection over two lines, the cursor block and an unreadable entry
// (memoryview-data.png); the same memory as signed decimal halfwords in data
// only (memoryview-decimal.png); an empty view with the error badge of a
// range too large (memoryview-error.png); a frame-buffer picture enlarged
// eight times with its pixel grid (memoryview-framebuffer.png). Exits 1 when
// a probe fails.

#include "tests/shots/shotsheet.h"

#include "debugwindows/framebufferview.h"
#include "debugwindows/memorywindowview.h"
#include "settings/environment/environmentsettings.h"
#include "support/gui/guihost.h"

#include <QApplication>
#include <QFocusEvent>
#include <QStyle>
#include <QTemporaryDir>

namespace {

// Synthetic bytes are fed into a memory view through dump(), and synthetic mouse and focus events
// put the view into the state to be pictured. Dumping twice with one byte altered in between is
// what produces a changed value. The same view is then switched to another format, while a second
// view and a picture area are built for the remaining images. The scheme host has to be installed
// before the views are made, and is taken out again before it goes out of scope.
const QColor changed(200, 0, 0);

class ShotSchemeHost : public WindowOnlyGuiHost
{
public:
    // Names are compared exactly; for any other entry the result is an invalid QColor.
    QColor schemeColor(const QString &entry) const override
    {
        if (entry == QLatin1String("Value Changed"))
            return changed;
        if (entry == QLatin1String("Address"))
            return QColor(110, 110, 110);
        return QColor();
    }
};

// Writes one complete dump from address 0x20000100, with the values between beginDump() and
// endUpdate(). The entry numbered unreadable gets no value; pass -1 to fill them all.
void dump(MemoryWindowView &view, uint32_t unitSize, const QByteArray &bytes, int unreadable)
{
    view.beginUpdate();
    // The division drops an incomplete last unit. The 96 sample bytes give 96 entries of one byte
    // or 48 of two.
    uint32_t count = uint32_t(bytes.size()) / unitSize;
    view.beginDump(0x20000100, 8, unitSize, count, 16);
    for (uint32_t i = 0; i < count; ++i) {
        if (int(i) == unreadable)
            continue;
        // The bytes are joined with the lowest first: "Bl", 0x42 0x6C, becomes 0x6C42 as a
        // halfword. The cast to uchar keeps bytes from 0x80 up from being sign-extended over the
        // higher bits.
        uint64_t value = 0;
        for (uint32_t b = 0; b < unitSize; ++b)
            value |= uint64_t(uchar(bytes.at(int(i * unitSize + b)))) << (8 * b);
        view.setEntryValue(0x20000100 + uint64_t(i) * unitSize, value);
    }
    view.endUpdate();
}

// Only red is compared with the wanted colour; green and blue just have to be below 80, so the
// test suits red tones. For a red of 200, anything from 141 up matches, which lets smoothed glyph
// edges count.
bool hasColor(const QImage &image, const QRect &area, const QColor &color)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor found = image.pixelColor(x, y);
            if (qAbs(found.red() - color.red()) < 60 && found.green() < 80 && found.blue() < 80)
                return true;
        }
    return false;
}

QByteArray sample()
{
    QByteArray bytes("Blink: LED on PA5\0\x01\x02\x03\xff\xfe\x7f\x80 stack 0x2000", 48);
    bytes.resize(96);
    // resize() leaves the added bytes undefined, so the second half is filled with a pattern cut
    // to eight bits: 48 * 7 = 336 gives 0x50.
    for (int i = 48; i < 96; ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString output = shotOutputDirectory(argc, argv);
    app.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    setDebugWindowFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
    QTemporaryDir settingsDir;
    EnvironmentSettings settings(false, settingsDir.filePath(QStringLiteral("shared")),
                                 settingsDir.filePath(QStringLiteral("version")), QStringList{QStringLiteral("UTF-8")});
    ShotSchemeHost scheme;
    setGuiHost(&scheme);
    bool ok = true;

    MemoryWindowView view(nullptr, "memory");
    const int bar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The scroll bar's extent is added both ways, so the bars take no room from the 84 characters
    // and 7 lines.
    view.resize(view.charWidth() * 84 + 6 + bar, view.lineHeight() * 7 + 1 + bar);
    view.show();
    QByteArray bytes = sample();
    dump(view, 1, bytes, 21);
    // Byte 9 is the "D" of "LED". It is the only difference between the two dumps, so entry 9
    // alone should appear as changed.
    bytes[9] = 'X';
    dump(view, 1, bytes, 21);
    // Sent directly, so the view is told of the focus whether or not the window system activates
    // the window.
    QFocusEvent focus(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(&view, &focus);
    QPoint press = view.cellRect(view.grid().dataCellStart(12), 0).center();
    QMouseEvent down(QEvent::MouseButtonPress, press, view.mapToGlobal(press), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &down);
    QPoint shift = view.cellRect(view.grid().dataCellStart(3), 1).center();
    // A second press with Shift held extends the selection from column 12 of the first line to
    // column 3 of the next. Entry 9 stays outside, so the selection does not cover the changed
    // value probed below.
    QMouseEvent extend(QEvent::MouseButtonPress, shift, view.mapToGlobal(shift), Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&view, &extend);
    QMouseEvent up(QEvent::MouseButtonRelease, shift, view.mapToGlobal(shift), Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(&view, &up);
    QApplication::processEvents();
    const QImage data = view.grab().toImage();
    // Two cells wide, for the two hexadecimal digits of one byte.
    if (!hasColor(data, view.cellRect(view.grid().dataCellStart(9), 0, 2), changed)) {
        std::fprintf(stderr, "probe failed: the changed value is not in the change colour\n");
        ok = false;
    }
    // save() stands left of &&, so the picture is written even after a failed probe.
    ok = data.save(output + QStringLiteral("/memoryview-data.png")) && ok;

    view.setViewType(MemoryViewTypes::SignedDecimal);
    view.setViewMode(MemoryViewTypes::DataOnly);
    // The values are passed unsigned and it is up to the view to show the sign: bytes 20 and 21,
    // 0x03 0xFF, form 0xFF03, which is -253 as a signed halfword.
    dump(view, 2, bytes, -1);
    ok = view.grab().toImage().save(output + QStringLiteral("/memoryview-decimal.png")) && ok;

    MemoryWindowView empty(nullptr, "empty");
    empty.resize(420, 120);
    empty.show();
    // 0x2000000 entries of one byte are 32 MiB. No values follow, as the view is expected to
    // refuse the range.
    uint32_t count = 0x2000000;
    empty.beginUpdate();
    empty.beginDump(0, 8, 1, count, 16);
    empty.endUpdate();
    QApplication::processEvents();
    const QImage error = empty.grab().toImage();
    if (error.pixelColor(error.rect().center()) == empty.palette().color(QPalette::Base)) {
        std::fprintf(stderr, "probe failed: no badge in the empty view\n");
        ok = false;
    }
    ok = error.save(output + QStringLiteral("/memoryview-error.png")) && ok;

    QImage pixels(16, 12, QImage::Format_RGB32);
    // All components stay in range: the hue reaches 15 * 22 = 330, the saturation 248 and the
    // value 230.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.setPixelColor(x, y, QColor::fromHsv((x * 22) % 360, 160 + y * 8, 120 + y * 10));
    FrameBufferScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    area.setBackgroundRole(QPalette::Base);
    auto *picture = new FrameBufferView;
    // The area takes ownership of the picture, which therefore needs no parent and no delete.
    area.setWidget(picture);
    area.resize(16 * 8 + 40, 12 * 8 + 40);
    area.show();
    picture->beginUpdate();
    picture->setPixmap(QPixmap::fromImage(pixels));
    picture->setScale(8.0);
    picture->setShowGrid(true);
    picture->endUpdate();
    QApplication::processEvents();
    if (!picture->gridDrawn()) {
        std::fprintf(stderr, "probe failed: no grid at scale 8\n");
        ok = false;
    }
    ok = area.grab().toImage().save(output + QStringLiteral("/memoryview-framebuffer.png")) && ok;
    // The host is a local object, so the global pointer to it is cleared before main() returns.
    setGuiHost(nullptr);
    return ok ? 0 : 1;
}
