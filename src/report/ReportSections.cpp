#include "report/ReportSections.h"

#include "report/ReportStyle.h"
#include "report/ReportTable.h"
#include "report/ServiceReport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace vx30 {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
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
               const std::vector<std::vector<TableCell>>& rows) {
        AddTable(flow_, device_, fonts_, lamps_, columns, head, rows);
    }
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
    const QImage page = SharpPicture(report_.MeterPage, Width());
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
        {29, Qt::AlignLeft}, {37, Qt::AlignLeft}, {114, Qt::AlignLeft}};
    const std::vector<TableCell> head = {{Q(Text(ReportText::ColumnTime))},
                                         {Q(Text(ReportText::ColumnEvent))},
                                         {Q(Text(ReportText::ColumnDetail))}};
    if (events.OlderLeftOut) {
        Paragraph(Q(Text(ReportText::EventsNewestOnly))
                      .replace(QStringLiteral("%1"), QString::number(ReportEventsShown)),
                  fonts_.TableBody, ReportColours::Text, 2);
    }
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
            graphs.push_back({Q(curves[i].Caption), SharpPicture(picture, graphWidth), height});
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
    // Two or three lines to write in by hand; a box squeezed below that
    // goes to the next page instead.
    const qreal smallest = Mm(20);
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

} // namespace vx30
