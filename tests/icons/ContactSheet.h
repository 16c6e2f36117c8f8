#pragma once

#include <QImage>

namespace vx30 {

// One image holding every picture of the program with its list and index:
// each list entry at 1:1 on the backgrounds it is drawn on (money green,
// white, the alert red) and enlarged four times, then the logos and the link
// indicator frames.
QImage RenderContactSheet();

} // namespace vx30
