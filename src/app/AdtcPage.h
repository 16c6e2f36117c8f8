#pragma once

#include "app/PicturePage.h"

#include <cstdint>

class QLabel;
class QTableView;

namespace vx30 {

class AdtcGridModel;

// The "ADTC" page: the trouble codes the controller holds, one row each,
// newest first.
class AdtcPage : public PicturePage {
    Q_OBJECT
public:
    explicit AdtcPage(QWidget* parent = nullptr);

    // "Number of ADTC : " and the count.
    void ShowAdtcCount(int32_t count);

    // The page's alert handling on each clock tick while it is shown: while
    // the controller alerts, the newest code is scrolled to and selected;
    // the tick after the alert ends repaints the grid once more.
    void FollowAlert(int32_t alert);

    // The grid reads the live tables afresh.
    void RepaintGrid();

    bool AdtcGridShown() const { return adtcGridShown_; }

    QLabel* Label6;
    QTableView* StringGrid2;
    AdtcGridModel* Model;

private:
    bool adtcGridShown_ = false;
};

} // namespace vx30
