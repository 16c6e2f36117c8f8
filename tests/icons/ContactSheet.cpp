/*
 * Draws every picture of the program onto one tall image for checking by eye. A Sheet holds the
 * image, a painter on it and a running y position; each helper draws at y and then moves it down.
 * The list sections lay entries out in a grid of cells, PictureRow lines pictures up and wraps
 * them, and the page background goes last at half size. The sheet starts at a fixed height of 3400
 * and is cropped to the height actually used.
 */
#include "ContactSheet.h"

#include "draw/ImageLists.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace vx30 {
namespace {

const QColor MoneyGreen(192, 220, 192);
const QColor AlertRed(255, 0, 0);
const QColor SheetColour(236, 236, 236);

constexpr int SheetWidth = 1120;
constexpr int Margin = 16;

struct Sheet {
    QImage image;
    QPainter painter;
    // The next free row; every drawing helper starts here and advances it.
    int y = Margin;

    explicit Sheet(int height) : image(SheetWidth, height, QImage::Format_ARGB32_Premultiplied) {
        image.fill(SheetColour);
        painter.begin(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        painter.setFont(font);
    }
};

// Draws in bold at 16 pixels, then puts back the previous font and moves down by 28.
void Heading(Sheet& sheet, const QString& text) {
    QFont font = sheet.painter.font();
    QFont bold = font;
    bold.setBold(true);
    bold.setPixelSize(16);
    sheet.painter.setFont(bold);
    sheet.painter.setPen(Qt::black);
    sheet.painter.drawText(Margin, sheet.y + 16, text);
    sheet.painter.setFont(font);
    sheet.y += 28;
}

// Draws the picture on a plain patch of the background, so its transparent
// parts show what the program will show.
void OnBackground(QPainter& painter, int x, int y, const QImage& picture, const QColor& background,
                  int zoom) {
    const QRect target(x, y, picture.width() * zoom, picture.height() * zoom);
    painter.fillRect(target, background);
    // Enlarged copies use fast scaling, so each source pixel becomes a sharp block instead of a
    // blur.
    if (zoom == 1) {
        painter.drawImage(x, y, picture);
    } else {
        painter.drawImage(
            target, picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
}

void ListSection(Sheet& sheet, const QString& title, const std::vector<QImage>& list, int size,
                 int zoom, const std::vector<QColor>& backgrounds) {
    Heading(sheet, title);
    // Worked for 24-pixel pictures on three backgrounds at zoom 4: the strip is 3*28 = 84, the
    // zoomed copy is 96, so a cell is 108 wide and 16+24+6+96+12 = 154 high, and 1088/108 gives 10
    // columns.
    const int strip = static_cast<int>(backgrounds.size()) * (size + 4);
    const int cellWidth = std::max(strip, size * zoom) + 12;
    const int cellHeight = 16 + size + 6 + size * zoom + 12;
    const int columns = (SheetWidth - 2 * Margin) / cellWidth;
    for (int index = 0; index < static_cast<int>(list.size()); ++index) {
        const int x = Margin + (index % columns) * cellWidth;
        const int y = sheet.y + (index / columns) * cellHeight;
        sheet.painter.setPen(Qt::black);
        sheet.painter.drawText(x, y + 12, QString::number(index));
        for (int b = 0; b < static_cast<int>(backgrounds.size()); ++b) {
            OnBackground(sheet.painter, x + b * (size + 4), y + 16, list[index], backgrounds[b], 1);
        }
        OnBackground(sheet.painter, x, y + 16 + size + 6, list[index], MoneyGreen, zoom);
    }
    // Rounded up, so 23 entries in 10 columns take 3 rows.
    const int rows = (static_cast<int>(list.size()) + columns - 1) / columns;
    sheet.y += rows * cellHeight + 8;
}

// Pictures side by side, wrapping onto a new row at the sheet's edge.
void PictureRow(Sheet& sheet, const std::vector<QImage>& pictures, int zoom,
                const QColor& background = MoneyGreen) {
    int x = Margin;
    int height = 0;
    for (const QImage& picture : pictures) {
        const int width = picture.width() * zoom;
        // Wraps only when the row already holds a picture, so a picture wider than the sheet still
        // gets placed on its own row.
        if (x > Margin && x + width > SheetWidth - Margin) {
            sheet.y += height + 8;
            x = Margin;
            height = 0;
        }
        OnBackground(sheet.painter, x, sheet.y, picture, background, zoom);
        x += width + 8;
        height = std::max(height, picture.height() * zoom);
    }
    sheet.y += height + 12;
}

} // namespace

QImage RenderContactSheet() {
    Sheet sheet(3400);
    ListSection(sheet, QStringLiteral("ImageList24x24 (x1 on money green, white, alert red; x4)"),
                ImageList24x24(), 24, 4, {MoneyGreen, Qt::white, AlertRed});
    ListSection(sheet, QStringLiteral("ImageList32x32 (x1 on money green, white, tab grey; x4)"),
                ImageList32x32(), 32, 4, {MoneyGreen, Qt::white, QColor(240, 240, 240)});
    ListSection(sheet, QStringLiteral("ImageList64x64, 1 and 2 the connect button (x1; x2)"),
                ImageList64x64(), 64, 2, {MoneyGreen, Qt::white});

    Heading(sheet,
            QStringLiteral("Link indicator: communication frames, then stop frames (x1, x2)"));
    PictureRow(sheet, CommunicationFrames(), 1);
    PictureRow(sheet, StopFrames(), 1);
    PictureRow(sheet, CommunicationFrames(), 2);
    PictureRow(sheet, StopFrames(), 2);

    Heading(sheet,
            QStringLiteral(
                "Logo 287x60, About logo 300x164, maker's works 200x134, splash logo 530x110"));
    PictureRow(sheet, {MakerLogo(), AboutLogo(), MakerBuilding()}, 1);
    PictureRow(sheet, {SplashLogo()}, 1);
    PictureRow(sheet, {SplashLogo()}, 1, Qt::white);

    Heading(sheet, QStringLiteral("Page background 1010x610 (half size)"));
    const QImage half =
        PageBackground().scaled(505, 305, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sheet.painter.drawImage(Margin, sheet.y, half);
    sheet.y += half.height() + Margin;

    // The painter must be ended before the image is copied.
    sheet.painter.end();
    // Crops the unused part of the fixed 3400-pixel height.
    return sheet.image.copy(0, 0, SheetWidth, sheet.y);
}

} // namespace vx30
