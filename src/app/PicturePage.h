#pragma once

#include <QWidget>

namespace vx30 {

class ClickableImage;

// A tab page over a full-page background picture. A click on the picture is
// reported so the main window can run its trouble-code jump on it.
class PicturePage : public QWidget {
    Q_OBJECT
public:
    // backgroundName is the picture's control name (BkImg01 ...).
    PicturePage(const char* backgroundName, QWidget* parent = nullptr);

    ClickableImage* Background() const { return background_; }

signals:
    void backgroundClicked();

private:
    ClickableImage* background_;
};

constexpr int PageWidth = 1010;
constexpr int PageHeight = 610;

} // namespace vx30
