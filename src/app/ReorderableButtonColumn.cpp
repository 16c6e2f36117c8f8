#include "app/ReorderableButtonColumn.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

namespace vx30 {

ReorderableButtonColumn::ReorderableButtonColumn(int buttonHeight, QWidget* parent)
    : QWidget(parent), buttonHeight_(buttonHeight) {}

QToolButton* ReorderableButtonColumn::AddButton(int item, const QIcon& icon) {
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(false);
    button->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, [this, item] {
        // A drag ends with a release over some button; it is no click.
        if (!dragging_) {
            emit itemClicked(item);
        }
    });
    entries_.push_back({item, button});
    LayOut();
    return button;
}

std::vector<int> ReorderableButtonColumn::Order() const {
    std::vector<int> order;
    order.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        order.push_back(entry.Item);
    }
    return order;
}

QToolButton* ReorderableButtonColumn::Button(int item) const {
    for (const Entry& entry : entries_) {
        if (entry.Item == item) {
            return entry.Button;
        }
    }
    return nullptr;
}

void ReorderableButtonColumn::MoveButton(int item, int place) {
    const auto from = std::find_if(entries_.begin(), entries_.end(),
                                   [item](const Entry& entry) { return entry.Item == item; });
    if (from == entries_.end()) {
        return;
    }
    const Entry moved = *from;
    entries_.erase(from);
    place = std::clamp(place, 0, static_cast<int>(entries_.size()));
    entries_.insert(entries_.begin() + place, moved);
    LayOut();
}

void ReorderableButtonColumn::LayOut() {
    for (size_t k = 0; k < entries_.size(); ++k) {
        entries_[k].Button->setGeometry(0, static_cast<int>(k) * buttonHeight_, width(),
                                        buttonHeight_);
    }
}

void ReorderableButtonColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

int ReorderableButtonColumn::PlaceAt(int y) const {
    if (buttonHeight_ <= 0) {
        return 0;
    }
    const int last = static_cast<int>(entries_.size()) - 1;
    return std::clamp(y / buttonHeight_, 0, std::max(last, 0));
}

bool ReorderableButtonColumn::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QToolButton*>(watched);
    if (button == nullptr) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            pressed_ = button;
            pressPoint_ = button->mapTo(this, mouse->position().toPoint());
            dragging_ = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressed_ == button && (mouse->buttons() & Qt::LeftButton)) {
            const QPoint point = button->mapTo(this, mouse->position().toPoint());
            if ((point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
                dragging_ = true;
                button->setCursor(Qt::SizeVerCursor);
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (pressed_ == button && mouse->button() == Qt::LeftButton && dragging_) {
            const QPoint point = button->mapTo(this, mouse->position().toPoint());
            for (const Entry& entry : entries_) {
                if (entry.Button == button) {
                    MoveButton(entry.Item, PlaceAt(point.y()));
                    break;
                }
            }
            button->unsetCursor();
            button->setDown(false);
            pressed_ = nullptr;
            dragging_ = false;
            // The release is the end of the drag, not a click of the button.
            return true;
        }
        pressed_ = nullptr;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vx30
