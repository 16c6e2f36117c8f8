/*
 * Turns the program's SVG resources into images that are rendered once and then reused. The name
 * tables give each list's file order; ResourcePaths builds resource paths from them, and RenderAll
 * renders each path at the list's size through RenderSvg. Each accessor keeps its result in a
 * function-local static, so rendering happens on the first call only. RenderSvg registers the
 * resources before reading, so any accessor may be the first call. Animation frames come from
 * LayeredFrames, which paints a numbered layer over one shared scene.
 */
#include "draw/ImageLists.h"

#include <QPainter>
#include <QSvgRenderer>

#include <array>

// The resources live in a static library: nothing refers to their object file,
// so the linker would drop it without this explicit registration.
static void RegisterIconResources() {
    // The static lambda runs Q_INIT_RESOURCE once per run; C++ runs a function-local static's
    // initialiser only once, even with concurrent first calls.
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

namespace vx30 {
namespace {

// A name's position is its index in ImageList24x24: 0 the sign, 19 to 22 the lamps; reordering
// this table moves every picture that code picks by index.
constexpr std::array<const char*, ImageList24x24Count> Files24 = {
    "00-trouble-code-sign",   "01-engine-speed",      "02-engine",
    "03-fuel-pump",           "04-vehicle-speed",     "05-distance-total",
    "06-distance-trip",       "07-fuel-level",        "08-battery-cells",
    "09-engine-boost",        "10-engine-oil",        "11-engine-temperature",
    "12-engine-load",         "13-accelerator-pedal", "14-engine-hours",
    "15-battery-terminals",   "16-distance-remain",   "17-fuel-economy",
    "18-coolant-temperature", "19-lamp-protect",      "20-lamp-amber-warning",
    "21-lamp-red-stop",       "22-lamp-malfunction",
};

// Positions must match the Image32 constants in the header, for example CoverPicture = 24 for the
// last name.
constexpr std::array<const char*, ImageList32x32Count> Files32 = {
    "00-serial-port",
    "01-display-setting",
    "02-back-to-live",
    "03-help",
    "04-trouble-codes",
    "05-about",
    "06-language",
    "07-demo",
    "08-information",
    "09-record-curve",
    "10-open-record",
    "11-exit",
    "12-parameter-download",
    "13-parameter-upload",
    "14-picture-download",
    "15-picture-upload",
    "16-picture-default",
    "17-cancel-action",
    "18-diagnostics",
    "19-item-list",
    "20-picture-load",
    "21-meter",
    "22-connect",
    "23-disconnect",
    "24-cover-picture",
};

// Positions must match Image64: Home 0, PortClosed 1, PortOpen 2.
constexpr std::array<const char*, ImageList64x64Count> Files64 = {
    "00-home",
    "01-port-closed",
    "02-port-open",
};

template <std::size_t N>
std::vector<QString> ResourcePaths(const char* folder, const std::array<const char*, N>& names) {
    std::vector<QString> paths;
    paths.reserve(N);
    for (const char* name : names) {
        paths.push_back(
            QStringLiteral(":/icons/%1/%2.svg").arg(QLatin1String(folder), QLatin1String(name)));
    }
    return paths;
}

std::vector<QImage> RenderAll(const std::vector<QString>& paths, QSize size) {
    std::vector<QImage> images;
    images.reserve(paths.size());
    for (const QString& path : paths) {
        // A failed render stays in the list as a null image, so later entries keep their indices.
        images.push_back(RenderSvg(path, size));
    }
    return images;
}

QString MiscPath(const QString& name) {
    return QStringLiteral(":/icons/misc/%1.svg").arg(name);
}

// An animation frame is a still scene with one moving layer painted over it,
// so the scene is drawn once in its own file rather than copied into each frame.
std::vector<QImage> LayeredFrames(const QString& scene, const QString& layerPrefix, int count,
                                  QSize size) {
    // The scene is rendered once and copied into each frame; painting on a copy leaves the shared
    // background untouched.
    const QImage background = RenderSvg(MiscPath(scene), size);
    std::vector<QImage> frames;
    frames.reserve(count);
    for (int k = 0; k < count; ++k) {
        // Example: prefix "stop-mark-" with count 4 renders stop-mark-0 to stop-mark-3.
        const QImage layer = RenderSvg(MiscPath(layerPrefix + QString::number(k)), size);
        // If either picture is missing, that frame is a null image in its place, so the frame
        // count never shrinks.
        if (background.isNull() || layer.isNull()) {
            frames.emplace_back();
            continue;
        }
        QImage frame = background;
        QPainter painter(&frame);
        painter.drawImage(0, 0, layer);
        painter.end();
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

QImage RenderSvg(const QString& path, QSize size) {
    RegisterIconResources();
    // An empty size returns a null image before the file is read.
    if (size.isEmpty()) {
        return QImage();
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return QImage();
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image starts transparent, so whatever the SVG does not cover stays see-through.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The SVG is rendered into the whole target rectangle, whatever its own size.
    renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
    painter.end();
    return image;
}

std::vector<QString> ImageList24x24Files() {
    return ResourcePaths("24", Files24);
}

std::vector<QString> ImageList32x32Files() {
    return ResourcePaths("32", Files32);
}

std::vector<QString> ImageList64x64Files() {
    return ResourcePaths("64", Files64);
}

const std::vector<QImage>& ImageList24x24() {
    // Rendered on the first call and kept for the rest of the run; later calls return the same
    // vector.
    static const std::vector<QImage> images = RenderAll(ImageList24x24Files(), QSize(24, 24));
    return images;
}

const std::vector<QImage>& ImageList32x32() {
    static const std::vector<QImage> images = RenderAll(ImageList32x32Files(), QSize(32, 32));
    return images;
}

const std::vector<QImage>& ImageList64x64() {
    static const std::vector<QImage> images = RenderAll(ImageList64x64Files(), QSize(64, 64));
    return images;
}

const std::vector<QImage>& ConnectButtonImageList() {
    // Copies entries 1 and 2 of the 64-pixel list, which makes that list render first if it has
    // not yet.
    static const std::vector<QImage> images = {ImageList64x64()[Image64::PortClosed],
                                               ImageList64x64()[Image64::PortOpen]};
    return images;
}

const QImage& MakerLogo() {
    static const QImage image = RenderSvg(MiscPath(QStringLiteral("logo")), QSize(287, 60));
    return image;
}

const QImage& SplashLogo() {
    static const QImage image = RenderSvg(MiscPath(QStringLiteral("splash-logo")), QSize(530, 110));
    return image;
}

const QImage& AboutLogo() {
    static const QImage image = RenderSvg(MiscPath(QStringLiteral("about-logo")), QSize(300, 164));
    return image;
}

const QImage& MakerBuilding() {
    static const QImage image =
        RenderSvg(MiscPath(QStringLiteral("maker-building")), QSize(200, 134));
    return image;
}

const QImage& PageBackground() {
    static const QImage image =
        RenderSvg(MiscPath(QStringLiteral("page-background")), QSize(1010, 610));
    return image;
}

const std::vector<QImage>& CommunicationFrames() {
    static const std::vector<QImage> frames =
        LayeredFrames(QStringLiteral("communication-scene"), QStringLiteral("communication-pulse-"),
                      CommunicationFrameCount, QSize(80, 80));
    return frames;
}

const std::vector<QImage>& StopFrames() {
    static const std::vector<QImage> frames = LayeredFrames(
        QStringLiteral("stop-scene"), QStringLiteral("stop-mark-"), StopFrameCount, QSize(80, 80));
    return frames;
}

} // namespace vx30
