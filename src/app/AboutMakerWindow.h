#pragma once

#include "app/WindowContext.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vx30 {

class ClickableImage;

// About the maker. Created for one showing by its menu item.
class TAboutTervaneCompany : public QDialog {
    Q_OBJECT
public:
    explicit TAboutTervaneCompany(const WindowContext& context, QWidget* parent = nullptr);

    void FormShow();
    void Image1Click();
    void ConnectButtomClick();

    QLabel* StaticText1;
    QPlainTextEdit* Memo1;
    ClickableImage* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo2;
    QPushButton* ConnectButtom;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const WindowContext& context_;
};

} // namespace vx30
