#pragma once

namespace vx30 {

// The item rows that carry a picture of the 24-pixel image list in their
// name cell, and which picture.
struct ItemRowIcon {
    int Row;
    int Image;
};

inline constexpr ItemRowIcon ItemRowIcons[] = {
    {4, 4},  {5, 13}, {6, 12},  {8, 7},  {11, 10}, {12, 9}, {14, 11}, {19, 18}, {26, 15},
    {30, 8}, {38, 3}, {39, 17}, {41, 1}, {43, 6},  {44, 5}, {45, 14}, {66, 16},
};

// The picture of an item row, or -1 when the row has none.
constexpr int ItemRowImage(int row) {
    for (const ItemRowIcon& icon : ItemRowIcons) {
        if (icon.Row == row) {
            return icon.Image;
        }
    }
    return -1;
}

} // namespace vx30
