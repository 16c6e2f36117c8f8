#include "report/ReportFlow.h"

#include <algorithm>

namespace vx30 {

namespace {

// The block and every block chained to it by KeepWithNext: they go onto a
// page together.
qreal ChainHeight(const std::vector<ReportBlock>& blocks, size_t first) {
    qreal height = blocks[first].Height;
    for (size_t i = first; blocks[i].KeepWithNext && i + 1 < blocks.size(); ++i) {
        height += blocks[i].SpaceAfter + blocks[i + 1].SpaceBefore + blocks[i + 1].Height;
    }
    return height;
}

} // namespace

std::vector<std::vector<PlacedBlock>> ReportFlow::Paginate() const {
    std::vector<std::vector<PlacedBlock>> pages(1);
    qreal y = 0;
    auto place = [&](const ReportBlock& block) {
        if (!pages.back().empty()) {
            y += block.SpaceBefore;
        }
        const qreal height =
            block.FillsPage ? std::max(block.Height, content_.height() - y) : block.Height;
        pages.back().push_back(
            {&block, QRectF(content_.left(), content_.top() + y, content_.width(), height)});
        y += height + block.SpaceAfter;
    };
    for (size_t i = 0; i < blocks_.size(); ++i) {
        const ReportBlock& block = blocks_[i];
        const bool pageWasEmpty = pages.back().empty();
        if (!pageWasEmpty && y + block.SpaceBefore + ChainHeight(blocks_, i) > content_.height()) {
            pages.emplace_back();
            y = 0;
            // A table row that moved on: its table's head comes with it.
            if (block.RepeatedHead) {
                place(*block.RepeatedHead);
            }
        }
        place(block);
    }
    return pages;
}

} // namespace vx30
