#pragma once

#include "app/PicturePage.h"

#include <cstdint>

class QLabel;
class QTableView;

namespace vx30 {

class AdtcGridModel;
struct ProgramState;

// The "ADTC" page: the trouble codes the controller holds, one row each,
// newest first.
class AdtcPage : public PicturePage {
    Q_OBJECT
public:
    // The grid draws its rows from the live tables of state.
    explicit AdtcPage(const ProgramState& state, QWidget* parent = nullptr);

    // Label6's "Number of ADTC : " text; the grid is repainted with it.
    void ShowAdtcCount(const QString& text);

    // The page's alert handling on each clock tick while it is shown: while
    // the controller alerts, the newest code is scrolled to and selected;
    // the tick after the alert ends repaints the grid once more.
    void FollowAlert();

    // The grid reads the live tables afresh.
    void RepaintGrid();

    bool AdtcGridShown() const { return adtcGridShown_; }

    QLabel* Label6;
    QTableView* StringGrid2;
    AdtcGridModel* Model;

private:
    const ProgramState& state_;
    bool adtcGridShown_ = false;
};

} // namespace vx30
