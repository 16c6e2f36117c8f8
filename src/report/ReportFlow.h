#pragma once

#include <QRectF>

#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace vx30 {

// One piece of a report page, as tall as it says: a heading, a table row,
// a picture. Paint draws it into the rectangle it was given (the content
// width, its own height).
struct ReportBlock {
    qreal Height = 0;
    qreal SpaceBefore = 0; // not at the top of a page
    qreal SpaceAfter = 0;
    // A heading or a table's head: it never ends a page, the next block
    // goes with it.
    bool KeepWithNext = false;
    // Grows to the foot of its page, as a box to write in does.
    bool FillsPage = false;
    // A table row: when it opens a page, the table's head is drawn again
    // above it.
    std::shared_ptr<const ReportBlock> RepeatedHead;
    std::function<void(QPainter&, const QRectF&)> Paint;
};

// Where a block went.
struct PlacedBlock {
    const ReportBlock* Block;
    QRectF Place;
};

// The report's blocks in order, and their places on pages of the content
// area given. A block that does not fit below what a page holds starts the
// next page; a block taller than a whole page is put on a page of its own
// and cut at its bottom (callers split long texts so that none is).
class ReportFlow {
public:
    explicit ReportFlow(const QRectF& content) : content_(content) {}

    void Add(ReportBlock block) { blocks_.push_back(std::move(block)); }
    // How tall a block may be to fit on a page at all.
    qreal PageHeight() const { return content_.height(); }
    qreal Width() const { return content_.width(); }

    // The pages, each with its blocks in order.
    std::vector<std::vector<PlacedBlock>> Paginate() const;

private:
    QRectF content_;
    std::vector<ReportBlock> blocks_;
};

} // namespace vx30
