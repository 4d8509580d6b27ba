#include "overlay/laser.h"

#include <algorithm>

#include "base/gdi.h"
#include "drawing/canvas_pixels.h"
#include "overlay/canvas.h"
#include "settings/config.h"
#include "settings/config_rules.h"

namespace {

// The glow reaches this many core widths across; the centre is half a
// core, the colour lifted towards white, so the line reads as light.
constexpr int kGlowWidths = 3;
constexpr uint8_t kGlowAlpha = 60;
constexpr uint8_t kHaloAlpha = 120;

uint32_t WithAlpha(uint32_t argb, uint8_t alpha) {
    return uint32_t(alpha) << 24 | (argb & 0xFFFFFF);
}

uint32_t Lifted(uint32_t argb) {
    uint32_t out = argb & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t channel = argb >> shift & 0xFF;
        out |= (channel + (255 - channel) * 2 / 3) << shift;
    }
    return out;
}

// The outer parts of a segment end flat where it meets the next one, so
// the next one's glow does not dim the light centre already drawn there.
// A segment of no length, a stroke's press or its end, is a round dot.
void DrawLine(Gdiplus::GpGraphics* graphics, uint32_t argb, float width, POINT from, POINT to,
              bool round) {
    if (from.x == to.x && from.y == to.y) {
        Gdiplus::GpSolidFill* fill = nullptr;
        gdip::GdipCreateSolidFill(argb, &fill);
        OwnedFill brush(fill);
        if (brush) {
            float r = width / 2;
            gdip::GdipFillEllipse(graphics, brush, float(from.x) - r, float(from.y) - r, width,
                                  width);
        }
        return;
    }
    OwnedPen pen;
    gdip::GdipCreatePen1(argb, width, Gdiplus::UnitWorld, pen.out());
    if (!pen) {
        return;
    }
    Gdiplus::LineCap cap = round ? Gdiplus::LineCapRound : Gdiplus::LineCapFlat;
    gdip::GdipSetPenStartCap(pen, cap);
    gdip::GdipSetPenEndCap(pen, cap);
    gdip::GdipDrawLineI(graphics, pen, from.x, from.y, to.x, to.y);
}

LaserLayer& Laser() {
    return gApp.laser;
}

bool MakeLayers() {
    LaserLayer& laser = Laser();
    if (laser.ink.bits && laser.ink.width == gApp.canvas.width &&
        laser.ink.height == gApp.canvas.height) {
        return true;
    }
    ReleaseCanvas(laser.ink);
    ReleaseCanvas(laser.frame);
    laser.ink = CreateCanvas(gApp.canvas.width, gApp.canvas.height);
    laser.frame = CreateCanvas(gApp.canvas.width, gApp.canvas.height);
    if (!laser.ink.bits || !laser.frame.bits) {
        ReleaseCanvas(laser.ink);
        ReleaseCanvas(laser.frame);
        return false;
    }
    return true;
}

// Wakes the fade when its look next changes by itself; no timer while a
// stroke is open or once nothing shows, so the program is idle then. The
// fade may end between a step's present and this look, and then no step
// is left to take the laser out: it goes now, or its last faint step
// would stay on the screen.
void ScheduleFade(HWND overlay) {
    LaserLook look = Laser().fade.At(GetTickCount());
    if (look.wakeInMs < 0) {
        KillTimer(overlay, kLaserTimer);
        if (look.alpha == 0) {
            LeaveLaserOut(overlay);
        }
        return;
    }
    SetTimer(overlay, kLaserTimer, UINT(std::max(look.wakeInMs, 1)), nullptr);
}

void PresentLaser(HWND overlay, uint8_t alpha) {
    Laser().alpha = alpha;
    PresentCanvasRect(overlay, Laser().bounds);
}

}  // namespace

CanvasRect PaintLaserSegment(const Canvas& layer, POINT from, POINT to, const StrokePen& pen) {
    OwnedGraphics graphics(OpenCanvasGraphics(layer));
    if (!graphics) {
        return {};
    }
    gdip::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
    auto width = static_cast<float>(pen.width);
    DrawLine(graphics, WithAlpha(pen.argb, kGlowAlpha), width * kGlowWidths, from, to, false);
    DrawLine(graphics, WithAlpha(pen.argb, kHaloAlpha), width * 2, from, to, false);
    DrawLine(graphics, WithAlpha(pen.argb, 255), width, from, to, false);
    DrawLine(graphics, Lifted(WithAlpha(pen.argb, 255)), std::max(1.0f, width / 2), from, to, true);
    return SegmentDirtyRect({from.x, from.y}, {to.x, to.y}, pen.width * kGlowWidths + 2,
                            layer.width, layer.height);
}

void BeginLaserStroke(HWND overlay, uint32_t id) {
    LaserLayer& laser = Laser();
    if (!laser.shownOn) {
        if (!MakeLayers()) {
            return;
        }
        laser.fade = LaserFade(LaserHoldMs(ReadSetting("config", "laser")));
        laser.bounds = {};
        laser.alpha = 255;
        laser.shownOn = overlay;
    }
    laser.fade.StrokeBegins(id, GetTickCount());
    KillTimer(overlay, kLaserTimer);
    if (laser.alpha != 255) {
        PresentLaser(overlay, 255);
    }
}

void LaserSegment(HWND overlay, POINT from, POINT to, const StrokePen& pen) {
    LaserLayer& laser = Laser();
    if (!laser.shownOn) {
        return;
    }
    CanvasRect changed = PaintLaserSegment(laser.ink, from, to, pen);
    laser.bounds = UnionRect(laser.bounds, changed);
    PresentCanvasRect(overlay, changed);
}

void EndLaserStroke(HWND overlay, uint32_t id) {
    if (!Laser().shownOn) {
        return;
    }
    Laser().fade.StrokeEnds(id, GetTickCount());
    ScheduleFade(overlay);
}

void RunLaserFrame(HWND overlay, const std::vector<InkEvent>& events) {
    // Contacts that draw end a mouse stroke under way, as they do the ink's:
    // its release would never come, and the laser would never fade.
    if (!events.empty() && Laser().mouseStroke) {
        Laser().mouseStroke = false;
        EndLaserStroke(overlay, kMouseLaserStroke);
    }
    for (const InkEvent& event : events) {
        switch (event.kind) {
            case InkEventKind::Segment:
                BeginLaserStroke(overlay, event.contact);
                LaserSegment(overlay, {event.from.x, event.from.y}, {event.to.x, event.to.y},
                             event.pen);
                break;
            case InkEventKind::Release:
                EndLaserStroke(overlay, event.contact);
                break;
            default:
                break;
        }
    }
}

INT_PTR OnLaserTimer(HWND overlay) {
    LaserLayer& laser = Laser();
    if (!laser.shownOn) {
        KillTimer(overlay, kLaserTimer);
        return 0;
    }
    LaserLook look = laser.fade.At(GetTickCount());
    if (look.alpha == 0) {
        LeaveLaserOut(overlay);
        return 0;
    }
    if (look.alpha != laser.alpha) {
        PresentLaser(overlay, look.alpha);
    }
    ScheduleFade(overlay);
    return 0;
}

void LeaveLaserOut(HWND overlay) {
    LaserLayer& laser = Laser();
    KillTimer(overlay, kLaserTimer);
    if (!laser.shownOn) {
        return;
    }
    CanvasRect shown = laser.bounds;
    laser.shownOn = nullptr;
    laser.fade.Reset();
    laser.mouseStroke = false;
    laser.bounds = {};
    PresentCanvasRect(overlay, shown);
    ReleaseCanvas(laser.ink);
    ReleaseCanvas(laser.frame);
}

HDC PresentSourceFor(const RECT& part) {
    const LaserLayer& laser = Laser();
    if (!laser.shownOn || !laser.frame.bits || laser.frame.width != gApp.canvas.width ||
        laser.frame.height != gApp.canvas.height) {
        return gApp.canvas.dc;
    }
    RECT cut = {std::max<LONG>(part.left, 0), std::max<LONG>(part.top, 0),
                std::min<LONG>(part.right, gApp.canvas.width),
                std::min<LONG>(part.bottom, gApp.canvas.height)};
    if (cut.right > cut.left && cut.bottom > cut.top) {
        // GDI+ may still hold the layer's or the canvas's last drawing.
        GdiFlush();
        ComposeOver(static_cast<const uint32_t*>(gApp.canvas.bits),
                    static_cast<const uint32_t*>(laser.ink.bits),
                    static_cast<uint32_t*>(laser.frame.bits), gApp.canvas.width, cut.left, cut.top,
                    cut.right, cut.bottom, laser.alpha);
    }
    return laser.frame.dc;
}
