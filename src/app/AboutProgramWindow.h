#pragma once

#include "app/WindowContext.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx30 {

class ClickableImage;

// About the program: name, version, publisher, the maker's web address and
// the protocol. Created for one showing by its menu item.
class TAboutVX30Remote : public QDialog {
    Q_OBJECT
public:
    explicit TAboutVX30Remote(const WindowContext& context, QWidget* parent = nullptr);

    void FormShow();
    void Image1Click();
    void ConnectButtomClick();

    ClickableImage* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    ClickableImage* Label4;
    QLabel* Label5;
    QPushButton* ConnectButtom;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const WindowContext& context_;
};

} // namespace vx30
