#include "draw/ReportSections.h"

#include "draw/ImageLists.h"
#include "draw/ReportStyle.h"
#include "draw/ServiceReport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace vx30 {

namespace {

// The band at the top of every page: the maker's logo and the report's
// name beside it, a rule under both.
constexpr double BandTopMm = 9.0;
constexpr double LogoHeightMm = 8.0;
constexpr double LogoAspect = 287.0 / 60.0; // of the logo's drawing
constexpr double BandRuleMm = BandTopMm + LogoHeightMm + 1.5;
constexpr double ContentTopMm = BandRuleMm + 4.0;
constexpr double FooterMm = ReportPageHeightMm - 10.0;

// The program's pictures are pixel drawings. On paper each pixel becomes a
// square of whole pixels of the picture handed to the PDF, enough of them
// for at least this many to the inch, so that no viewer or printer blurs
// their edges; no more, as each one costs time to compress.
constexpr double PrintPixelsPerInch = 300;

constexpr double CellPaddingMm = 1.4;
constexpr double LampSideMm = 4.2;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The picture as it goes into a place `width` device units wide.
QImage SharpUpscaled(const QImage& image, qreal width) {
    if (image.isNull()) {
        return image;
    }
    const double inches = width / ReportDotsPerInch;
    const int factor =
        std::max(1, static_cast<int>(std::ceil(PrintPixelsPerInch * inches / image.width())));
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

struct ReportFonts {
    explicit ReportFonts(uint8_t language)
        : Title(ReportFont(language, 20, true)), Label(ReportFont(language, 9)),
          Value(ReportFont(language, 10.5)), Banner(ReportFont(language, 10)),
          Heading(ReportFont(language, 12.5, true)), Aside(ReportFont(language, 9.5)),
          TableHead(ReportFont(language, 8.5, true)), TableBody(ReportFont(language, 9)),
          Caption(ReportFont(language, 9, true)), Notes(ReportFont(language, 10)),
          Small(ReportFont(language, 8)) {}

    QFont Title, Label, Value, Banner, Heading, Aside, TableHead, TableBody, Caption, Notes, Small;
};

// A table column: its share of the content width (in millimetres of a
// 180 mm wide page) and how its texts align.
struct TableColumn {
    double WidthMm;
    int Alignment;
};

// A table cell: a text, or the four lamps of a trouble code.
struct TableCell {
    QString Text;
    std::array<bool, AdtcLampCount> Lamps{};
    bool IsLamps = false;
};

using LampPictures = std::array<std::shared_ptr<QSvgRenderer>, AdtcLampCount>;

LampPictures LoadLampPictures() {
    const std::vector<QString> files = ImageList24x24Files();
    LampPictures pictures;
    for (int lamp = 0; lamp < AdtcLampCount; ++lamp) {
        const size_t index = static_cast<size_t>(AdtcFirstLampImage + lamp);
        pictures[static_cast<size_t>(lamp)] =
            std::make_shared<QSvgRenderer>(index < files.size() ? files[index] : QString());
    }
    return pictures;
}

// The lit lamps of a trouble code side by side, in the legend's order,
// centred on the row's first line of text.
void DrawLamps(QPainter& painter, const LampPictures& pictures, const QRectF& cell,
               const std::array<bool, AdtcLampCount>& lit, qreal lineHeight) {
    const qreal side = Mm(LampSideMm);
    const qreal top = cell.top() + (lineHeight - side) / 2;
    qreal left = cell.left();
    for (size_t lamp = 0; lamp < lit.size(); ++lamp) {
        if (lit[lamp] && pictures[lamp]->isValid()) {
            pictures[lamp]->render(&painter, QRectF(left, top, side, side));
            left += side + Mm(0.8);
        }
    }
}

void DrawRule(QPainter& painter, qreal left, qreal right, qreal y, const QColor& colour,
              double widthMm) {
    painter.setPen(QPen(colour, Mm(widthMm)));
    painter.drawLine(QPointF(left, y), QPointF(right, y));
}

class SectionBuilder {
public:
    SectionBuilder(ReportFlow& flow, const ServiceReport& report, QPaintDevice* device)
        : flow_(flow), report_(report), device_(device), fonts_(report.LanguageIndex),
          lamps_(LoadLampPictures()) {}

    void Title();
    void Banner();
    void Identity();
    void Meter();
    void Codes();
    void Events();
    void Curves();
    void Notes();

private:
    const std::string& Text(ReportText text) const { return report_.Texts[text]; }
    qreal Width() const { return flow_.Width(); }
    qreal LineHeight(const QFont& font) const { return QFontMetricsF(font, device_).height(); }

    void Heading(const QString& text, const QString& aside = QString());
    void Paragraph(const QString& text, const QFont& font, const QColor& colour,
                   double spaceAfterMm);
    void Table(const std::vector<TableColumn>& columns, const std::vector<TableCell>& head,
               const std::vector<std::vector<TableCell>>& rows);
    ReportBlock TableRow(const std::vector<qreal>& widths, const std::vector<int>& alignments,
                         const std::vector<TableCell>& cells, bool head) const;
    void LampLegend();

    ReportFlow& flow_;
    const ServiceReport& report_;
    QPaintDevice* device_;
    ReportFonts fonts_;
    LampPictures lamps_;
};

void SectionBuilder::Heading(const QString& text, const QString& aside) {
    ReportBlock block;
    block.Height = LineHeight(fonts_.Heading) + Mm(1.2);
    block.SpaceBefore = Mm(5);
    block.SpaceAfter = Mm(2.5);
    block.KeepWithNext = true;
    const QFont heading = fonts_.Heading;
    const QFont asideFont = fonts_.Aside;
    block.Paint = [heading, asideFont, text, aside](QPainter& painter, const QRectF& place) {
        const QFontMetricsF metrics(heading, painter.device());
        const qreal baseline = place.top() + metrics.ascent();
        painter.setFont(heading);
        painter.setPen(ReportColours::Heading);
        painter.drawText(QPointF(place.left(), baseline), text);
        if (!aside.isEmpty()) {
            painter.setFont(asideFont);
            painter.setPen(ReportColours::Label);
            painter.drawText(
                QPointF(place.left() + metrics.horizontalAdvance(text) + Mm(2.5), baseline), aside);
        }
        DrawRule(painter, place.left(), place.right(), place.bottom(), ReportColours::Heading, 0.3);
    };
    flow_.Add(std::move(block));
}

void SectionBuilder::Paragraph(const QString& text, const QFont& font, const QColor& colour,
                               double spaceAfterMm) {
    ReportBlock block;
    block.Height = WrappedHeight(font, device_, Width(), text);
    block.SpaceAfter = Mm(spaceAfterMm);
    block.Paint = [font, colour, text](QPainter& painter, const QRectF& place) {
        DrawWrapped(painter, place, font, colour, text);
    };
    flow_.Add(std::move(block));
}

void SectionBuilder::Title() {
    ReportBlock block;
    const QFont title = fonts_.Title;
    const QString text = Q(Text(ReportText::Title));
    block.Height = LineHeight(title);
    block.SpaceAfter = Mm(3);
    block.Paint = [title, text](QPainter& painter, const QRectF& place) {
        painter.setFont(title);
        painter.setPen(ReportColours::Text);
        painter.drawText(
            QPointF(place.left(), place.top() + QFontMetricsF(title, painter.device()).ascent()),
            text);
    };
    flow_.Add(std::move(block));
}

void SectionBuilder::Banner() {
    if (report_.Source == ReportSource::Live) {
        return;
    }
    const QString text =
        Q(Text(report_.Source == ReportSource::Demo ? ReportText::DemoMode : ReportText::NoLink));
    const QFont font = fonts_.Banner;
    const qreal padding = Mm(2.2);
    ReportBlock block;
    block.Height = WrappedHeight(font, device_, Width() - 2 * padding, text) + 2 * padding;
    block.SpaceAfter = Mm(3.5);
    block.Paint = [font, text, padding](QPainter& painter, const QRectF& place) {
        painter.setPen(QPen(ReportColours::NoteBorder, Mm(0.35)));
        painter.setBrush(ReportColours::NoteFill);
        painter.drawRect(place);
        painter.setBrush(Qt::NoBrush);
        DrawWrapped(painter, place.adjusted(padding, padding, -padding, -padding), font,
                    ReportColours::Text, text);
    };
    flow_.Add(std::move(block));
}

void SectionBuilder::Identity() {
    struct Pair {
        QString Label;
        QString Value;
        bool Due = false;
    };
    const std::array<std::array<Pair, 4>, 2> columns = {{
        {{{Q(Text(ReportText::Model)), Q(report_.Model)},
          {Q(Text(ReportText::Firmware)), Q(report_.FirmwareVersion)},
          {Q(Text(ReportText::Barcode)), Q(report_.BarcodeNo)},
          {Q(Text(ReportText::DeviceAddress)), Q(report_.DeviceAddress)}}},
        {{{Q(Text(ReportText::MadeAt)), Q(report_.MadeAt)},
          {Q(Text(ReportText::EngineHours)), Q(report_.EngineHours)},
          {Q(Text(ReportText::SinceService)), Q(report_.SinceService), report_.ServiceDue},
          {Q(Text(ReportText::ServiceInterval)), Q(report_.ServiceInterval)}}},
    }};
    const QFontMetricsF labelMetrics(fonts_.Label, device_);
    std::array<qreal, 2> labelWidths{};
    for (size_t c = 0; c < columns.size(); ++c) {
        for (const Pair& pair : columns[c]) {
            labelWidths[c] = std::max(labelWidths[c], labelMetrics.horizontalAdvance(pair.Label));
        }
    }
    const qreal rowHeight = std::max(LineHeight(fonts_.Label), LineHeight(fonts_.Value)) + Mm(1.8);
    ReportBlock block;
    block.Height = rowHeight * 4;
    block.SpaceAfter = Mm(1);
    const ReportFonts fonts = fonts_;
    const QString due = Q(Text(ReportText::ServiceDue));
    block.Paint = [columns, labelWidths, rowHeight, fonts, due](QPainter& painter,
                                                                const QRectF& place) {
        const QFontMetricsF valueMetrics(fonts.Value, painter.device());
        const qreal columnWidth = place.width() / 2;
        for (size_t c = 0; c < columns.size(); ++c) {
            const qreal left = place.left() + columnWidth * static_cast<qreal>(c);
            const qreal valueLeft = left + labelWidths[c] + Mm(4);
            const qreal valueWidth = left + columnWidth - Mm(3) - valueLeft;
            for (size_t r = 0; r < columns[c].size(); ++r) {
                const Pair& pair = columns[c][r];
                const qreal baseline =
                    place.top() + rowHeight * static_cast<qreal>(r) + valueMetrics.ascent();
                painter.setFont(fonts.Label);
                painter.setPen(ReportColours::Label);
                painter.drawText(QPointF(left, baseline), pair.Label);
                painter.setFont(fonts.Value);
                painter.setPen(ReportColours::Text);
                const QString value =
                    valueMetrics.elidedText(pair.Value, Qt::ElideRight, valueWidth);
                painter.drawText(QPointF(valueLeft, baseline), value);
                if (pair.Due) {
                    painter.setFont(fonts.Caption);
                    painter.setPen(ReportColours::Due);
                    painter.drawText(
                        QPointF(valueLeft + valueMetrics.horizontalAdvance(value) + Mm(2.5),
                                baseline),
                        due);
                }
            }
        }
    };
    flow_.Add(std::move(block));
}

void SectionBuilder::Meter() {
    Heading(Q(Text(ReportText::MeterTitle)));
    const QImage page = SharpUpscaled(report_.MeterPage, Width());
    ReportBlock block;
    block.Height = page.isNull() ? 0
                                 : Width() * report_.MeterPage.height() /
                                       std::max(1, report_.MeterPage.width());
    block.Paint = [page](QPainter& painter, const QRectF& place) {
        painter.drawImage(place, page);
        painter.setPen(QPen(ReportColours::Rule, Mm(0.25)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(place);
    };
    flow_.Add(std::move(block));
}

ReportBlock SectionBuilder::TableRow(const std::vector<qreal>& widths,
                                     const std::vector<int>& alignments,
                                     const std::vector<TableCell>& cells, bool head) const {
    const QFont font = head ? fonts_.TableHead : fonts_.TableBody;
    const qreal padding = Mm(CellPaddingMm);
    qreal inner = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const qreal cellHeight =
            cells[i].IsLamps ? Mm(LampSideMm)
                             : WrappedHeight(font, device_, widths[i] - 2 * padding, cells[i].Text);
        inner = std::max(inner, cellHeight);
    }
    ReportBlock block;
    block.Height = inner + 2 * padding;
    const LampPictures lamps = lamps_;
    block.Paint = [widths, alignments, cells, head, font, padding, lamps](QPainter& painter,
                                                                          const QRectF& place) {
        if (head) {
            painter.fillRect(place, ReportColours::HeaderFill);
        }
        qreal x = place.left();
        for (size_t i = 0; i < cells.size(); ++i) {
            const QRectF cell(x + padding, place.top() + padding, widths[i] - 2 * padding,
                              place.height() - 2 * padding);
            if (cells[i].IsLamps) {
                DrawLamps(painter, lamps, cell, cells[i].Lamps,
                          QFontMetricsF(font, painter.device()).height());
            } else {
                DrawWrapped(painter, cell, font, ReportColours::Text, cells[i].Text, alignments[i]);
            }
            x += widths[i];
        }
        DrawRule(painter, place.left(), place.right(), place.bottom(),
                 head ? ReportColours::Rule : ReportColours::Grid, head ? 0.3 : 0.2);
    };
    return block;
}

void SectionBuilder::Table(const std::vector<TableColumn>& columns,
                           const std::vector<TableCell>& head,
                           const std::vector<std::vector<TableCell>>& rows) {
    double totalMm = 0;
    for (const TableColumn& column : columns) {
        totalMm += column.WidthMm;
    }
    std::vector<qreal> widths;
    std::vector<int> alignments;
    for (const TableColumn& column : columns) {
        widths.push_back(Width() * column.WidthMm / totalMm);
        alignments.push_back(column.Alignment);
    }
    auto headBlock = std::make_shared<ReportBlock>(TableRow(widths, alignments, head, true));
    headBlock->KeepWithNext = true;
    flow_.Add(*headBlock);
    for (const std::vector<TableCell>& row : rows) {
        ReportBlock block = TableRow(widths, alignments, row, false);
        block.RepeatedHead = headBlock;
        flow_.Add(std::move(block));
    }
}

void SectionBuilder::LampLegend() {
    const std::array<QString, AdtcLampCount> names = {
        Q(Text(ReportText::LampProtect)), Q(Text(ReportText::LampAmber)),
        Q(Text(ReportText::LampRed)), Q(Text(ReportText::LampMalfunction))};
    const QFont font = fonts_.Small;
    ReportBlock block;
    block.Height = Mm(LampSideMm);
    block.SpaceBefore = Mm(1.5);
    const LampPictures lamps = lamps_;
    block.Paint = [names, font, lamps](QPainter& painter, const QRectF& place) {
        const QFontMetricsF metrics(font, painter.device());
        const qreal side = Mm(LampSideMm);
        const qreal baseline = place.top() + (side + metrics.ascent() - metrics.descent()) / 2;
        qreal x = place.left();
        painter.setFont(font);
        painter.setPen(ReportColours::Label);
        for (size_t lamp = 0; lamp < names.size(); ++lamp) {
            if (lamps[lamp]->isValid()) {
                lamps[lamp]->render(&painter, QRectF(x, place.top(), side, side));
            }
            x += side + Mm(1.2);
            painter.drawText(QPointF(x, baseline), names[lamp]);
            x += metrics.horizontalAdvance(names[lamp]) + Mm(5);
        }
    };
    flow_.Add(std::move(block));
}

void SectionBuilder::Codes() {
    const QString count =
        report_.Codes.empty() ? QString() : QStringLiteral("(%1)").arg(report_.Codes.size());
    Heading(Q(Text(ReportText::CodesTitle)), count);
    if (report_.Codes.empty()) {
        Paragraph(Q(Text(ReportText::CodesNone)), fonts_.TableBody, ReportColours::Text, 0);
        return;
    }
    const std::vector<TableColumn> columns = {{10, Qt::AlignHCenter}, {17, Qt::AlignHCenter},
                                              {51, Qt::AlignLeft},    {58, Qt::AlignLeft},
                                              {22, Qt::AlignLeft},    {22, Qt::AlignHCenter}};
    std::vector<TableCell> head;
    for (ReportText text :
         {ReportText::ColumnNumber, ReportText::ColumnHours, ReportText::ColumnSpn,
          ReportText::ColumnFmi, ReportText::ColumnLamps, ReportText::ColumnOccurrences}) {
        head.push_back({Q(Text(text)), {}, false});
    }
    std::vector<std::vector<TableCell>> rows;
    for (const ReportCodeRow& code : report_.Codes) {
        TableCell lamps;
        lamps.IsLamps = true;
        std::copy(std::begin(code.Lamps), std::end(code.Lamps), lamps.Lamps.begin());
        rows.push_back({{Q(code.Number)},
                        {Q(code.Hours)},
                        {Q(code.Spn)},
                        {Q(code.Fmi)},
                        lamps,
                        {Q(code.Occurrences)}});
    }
    Table(columns, head, rows);
    LampLegend();
}

void SectionBuilder::Events() {
    if (!report_.Events) {
        return;
    }
    const ReportEventSection& events = *report_.Events;
    Heading(Q(Text(ReportText::EventsTitle)), Q(events.Period));
    if (!events.Readable) {
        Paragraph(Q(Text(ReportText::EventsUnreadable) + " " + events.Error), fonts_.TableBody,
                  ReportColours::Due, 0);
        return;
    }
    if (events.Rows.empty()) {
        Paragraph(Q(Text(ReportText::EventsNone)), fonts_.TableBody, ReportColours::Text, 0);
        return;
    }
    const std::vector<TableColumn> columns = {
        {30, Qt::AlignLeft}, {42, Qt::AlignLeft}, {108, Qt::AlignLeft}};
    const std::vector<TableCell> head = {{Q(Text(ReportText::ColumnTime))},
                                         {Q(Text(ReportText::ColumnEvent))},
                                         {Q(Text(ReportText::ColumnDetail))}};
    std::vector<std::vector<TableCell>> rows;
    for (const ReportEventRow& event : events.Rows) {
        rows.push_back({{Q(event.Time)}, {Q(event.Kind)}, {Q(event.Detail)}});
    }
    Table(columns, head, rows);
}

void SectionBuilder::Curves() {
    Heading(Q(Text(ReportText::CurvesTitle)), report_.Day ? Q(report_.Day->Caption) : QString());
    if (!report_.Day) {
        Paragraph(Q(Text(ReportText::CurvesNone)), fonts_.TableBody, ReportColours::Text, 0);
        return;
    }
    const std::vector<ReportCurve>& curves = report_.Day->Curves;
    const qreal gap = Mm(6);
    const qreal graphWidth = (Width() - gap) / 2;
    const QFont caption = fonts_.Caption;
    const qreal captionHeight = LineHeight(caption) + Mm(1);
    for (size_t first = 0; first < curves.size(); first += 2) {
        struct Graph {
            QString Caption;
            QImage Picture;
            qreal Height;
        };
        std::vector<Graph> graphs;
        qreal tallest = 0;
        for (size_t i = first; i < std::min(first + 2, curves.size()); ++i) {
            const QImage& picture = curves[i].Graph;
            const qreal height = graphWidth * picture.height() / std::max(1, picture.width());
            graphs.push_back({Q(curves[i].Caption), SharpUpscaled(picture, graphWidth), height});
            tallest = std::max(tallest, height);
        }
        ReportBlock block;
        block.Height = captionHeight + tallest;
        block.SpaceAfter = Mm(4);
        block.Paint = [graphs, graphWidth, gap, caption, captionHeight](QPainter& painter,
                                                                        const QRectF& place) {
            const QFontMetricsF metrics(caption, painter.device());
            painter.setFont(caption);
            for (size_t i = 0; i < graphs.size(); ++i) {
                const qreal left = place.left() + static_cast<qreal>(i) * (graphWidth + gap);
                painter.setPen(ReportColours::Text);
                painter.drawText(QPointF(left, place.top() + metrics.ascent()),
                                 metrics.elidedText(graphs[i].Caption, Qt::ElideRight, graphWidth));
                painter.drawImage(
                    QRectF(left, place.top() + captionHeight, graphWidth, graphs[i].Height),
                    graphs[i].Picture);
            }
        };
        flow_.Add(std::move(block));
    }
}

void SectionBuilder::Notes() {
    Heading(Q(Text(ReportText::NotesTitle)));
    const qreal padding = Mm(2.5);
    const qreal smallest = Mm(30);
    const QFont font = fonts_.Notes;
    // A box may not be taller than a page below its heading: a long text
    // goes on in further boxes.
    const qreal tallest = flow_.PageHeight() - Mm(20);
    const std::vector<QString> parts =
        SplitWrapped(font, device_, Width() - 2 * padding, Q(report_.Notes), tallest - 2 * padding);
    for (size_t i = 0; i < parts.size(); ++i) {
        const QString part = parts[i];
        ReportBlock block;
        block.Height = std::max(
            smallest, WrappedHeight(font, device_, Width() - 2 * padding, part) + 2 * padding);
        block.SpaceAfter = Mm(2);
        // The last box takes the rest of its page: room to write by hand.
        block.FillsPage = i + 1 == parts.size();
        block.Paint = [font, part, padding](QPainter& painter, const QRectF& place) {
            painter.setPen(QPen(ReportColours::Rule, Mm(0.3)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(place);
            DrawWrapped(painter, place.adjusted(padding, padding, -padding, -padding), font,
                        ReportColours::Text, part);
        };
        flow_.Add(std::move(block));
    }
}

} // namespace

void AddReportSections(ReportFlow& flow, const ServiceReport& report, QPaintDevice* device) {
    SectionBuilder builder(flow, report, device);
    builder.Title();
    builder.Banner();
    builder.Identity();
    builder.Meter();
    builder.Codes();
    builder.Events();
    builder.Curves();
    builder.Notes();
}

qreal ReportContentTop() {
    return Mm(ContentTopMm);
}

void PaintPageFrame(QPainter& painter, const ServiceReport& report, int page, int pages) {
    const ReportFonts fonts(report.LanguageIndex);
    const qreal left = Mm(ReportMarginMm);
    const qreal right = Mm(ReportPageWidthMm - ReportMarginMm);

    QSvgRenderer logo(QStringLiteral(":/icons/misc/logo.svg"));
    if (logo.isValid()) {
        logo.render(&painter,
                    QRectF(left, Mm(BandTopMm), Mm(LogoHeightMm * LogoAspect), Mm(LogoHeightMm)));
    }
    const QFontMetricsF small(fonts.Small, painter.device());
    painter.setFont(fonts.Small);
    painter.setPen(ReportColours::Label);
    const QString band = QString::fromStdString(report.Texts[ReportText::Title] + "  \u00b7  " +
                                                report.BarcodeNo + "  \u00b7  " + report.MadeAt);
    painter.drawText(QPointF(right - small.horizontalAdvance(band),
                             Mm(BandTopMm + LogoHeightMm) - small.descent()),
                     band);
    DrawRule(painter, left, right, Mm(BandRuleMm), ReportColours::Rule, 0.3);

    const QString number = QString::fromStdString(report.Texts[ReportText::Page])
                               .replace(QStringLiteral("%1"), QString::number(page))
                               .replace(QStringLiteral("%2"), QString::number(pages));
    painter.drawText(QPointF((left + right - small.horizontalAdvance(number)) / 2, Mm(FooterMm)),
                     number);
}

} // namespace vx30
