#pragma once

#include <QIcon>
#include <QPoint>
#include <QWidget>

#include <vector>

class QToolButton;

namespace vx30 {

// A column of icon buttons of one height and the column's full width. The
// user may drag a button to another place in the column; each button keeps
// the item it was made for, so a click reports that item whatever the order.
class ReorderableButtonColumn : public QWidget {
    Q_OBJECT
public:
    ReorderableButtonColumn(int buttonHeight, QWidget* parent = nullptr);

    // Adds a button at the end of the column for item (any number the owner
    // chooses; reported back by itemClicked).
    QToolButton* AddButton(int item, const QIcon& icon);

    // Items of the buttons from top to bottom.
    std::vector<int> Order() const;

    // The button of an item; null when there is none.
    QToolButton* Button(int item) const;

    // Moves the button of item to place (0 = top; clamped to the column).
    void MoveButton(int item, int place);

signals:
    void itemClicked(int item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        int Item;
        QToolButton* Button;
    };
    void LayOut();
    int PlaceAt(int y) const;

    int buttonHeight_;
    std::vector<Entry> entries_; // top to bottom
    QToolButton* pressed_ = nullptr;
    QPoint pressPoint_;
    bool dragging_ = false;
};

} // namespace vx30
