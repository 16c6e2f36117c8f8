#include "app/CurvePage.h"

namespace vx30 {

CurvePage::CurvePage(QWidget* parent) : PicturePage("BkImg02", parent) {}

} // namespace vx30
