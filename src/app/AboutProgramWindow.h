#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vx30 {

class ClickableImage;
class TVX30_Main;

// About the program: name, version, publisher, the maker's web address and
// the protocol. Created for one showing by its menu item.
class TAboutVX30Remote : public QDialog {
    Q_OBJECT
public:
    explicit TAboutVX30Remote(TVX30_Main& main, QWidget* parent = nullptr);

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
    TVX30_Main& main_;
};

} // namespace vx30
