#pragma once

#include "app/FixedColumnDelegate.h"

#include <QHeaderView>

namespace vx30 {

struct ProgramState;

// Draws a record cell of the trouble-code grid: the grid's usual cell, then
// the record's texts and lamps from the live tables. Model row k is grid
// row k + 1.
class AdtcGridDelegate : public FixedColumnDelegate {
    Q_OBJECT
public:
    AdtcGridDelegate(const ProgramState& state, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const ProgramState& state_;
};

// The grid's heading row (row 0): the usual heading, then the two-line
// headings that are drawn rather than written.
class AdtcGridHeader : public QHeaderView {
    Q_OBJECT
public:
    AdtcGridHeader(const ProgramState& state, QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    const ProgramState& state_;
};

} // namespace vx30
