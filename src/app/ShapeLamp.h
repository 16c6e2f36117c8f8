#pragma once

#include <QColor>
#include <QWidget>

namespace vx30 {

// A round lamp: a circle as large as the box allows, centred, with a thin
// black outline, filled with the lamp's colour.
class ShapeLamp : public QWidget {
    Q_OBJECT
public:
    explicit ShapeLamp(QWidget* parent = nullptr);

    void SetColour(const QColor& colour);
    QColor Colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = QColor(0, 128, 0);
};

// Lamp colours of the program.
inline const QColor LampGreen(0, 128, 0);
inline const QColor LampLime(0, 255, 0);
inline const QColor LampRed(255, 0, 0);

} // namespace vx30
