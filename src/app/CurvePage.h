#pragma once

#include "app/PicturePage.h"

namespace vx30 {

// The "Record Curve" page.
class CurvePage : public PicturePage {
    Q_OBJECT
public:
    explicit CurvePage(QWidget* parent = nullptr);
};

} // namespace vx30
