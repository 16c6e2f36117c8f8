#include "app/AboutProgramWindow.h"

#include "app/ClickableImage.h"
#include "app/HelpDocuments.h"
#include "app/PixelFont.h"
#include "draw/ImageLists.h"
#include "views/LanguageTexts.h"

#include <QPixmap>
#include <QPushButton>

namespace vx30 {

namespace {
template <typename Label> Label* MakeLabel(QWidget* window, const char* name, int y) {
    auto* label = new Label(window);
    label->setObjectName(name);
    label->move(127, y);
    label->setFont(PixelFont("Tahoma", 16, true));
    return label;
}

void SetLabelText(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}
} // namespace

TAboutVX30Remote::TAboutVX30Remote(const WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("AboutVX30Remote");
    setFixedSize(560, 469);
    setFont(PixelFont("Tahoma", 16));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    const QString address = QString::fromUtf8(MakerWebAddressText);
    Image1 = new ClickableImage(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(127, 24, 300, 164);
    Image1->setPixmap(QPixmap::fromImage(AboutLogo()));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(address);

    Label1 = MakeLabel<QLabel>(this, "Label1", 208);
    Label2 = MakeLabel<QLabel>(this, "Label2", 240);
    Label3 = MakeLabel<QLabel>(this, "Label3", 272);
    Label4 = MakeLabel<ClickableImage>(this, "Label4", 304);
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->setToolTip(address);
    Label5 = MakeLabel<QLabel>(this, "Label5", 336);

    ConnectButtom = new QPushButton(this);
    ConnectButtom->setObjectName("ConnectButtom");
    ConnectButtom->setGeometry(242, 374, 76, 76);
    ConnectButtom->setIcon(QPixmap::fromImage(ImageList64x64()[Image64::Home]));
    ConnectButtom->setIconSize(QSize(64, 64));
    ConnectButtom->setFont(PixelFont("Tahoma", 19));

    connect(Image1, &ClickableImage::clicked, this, &TAboutVX30Remote::Image1Click);
    connect(Label4, &ClickableImage::clicked, this, &TAboutVX30Remote::Image1Click);
    connect(ConnectButtom, &QPushButton::clicked, this, &TAboutVX30Remote::ConnectButtomClick);
}

void TAboutVX30Remote::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAboutVX30Remote::FormShow() {
    const std::string content = context_.LanguageFile.ReadContentOrEmpty();
    const uint8_t language = context_.State().LanguageIndex;
    auto text = [&](const char* key, const std::string& builtInDefault) {
        return QString::fromStdString(LanguageTextIn(content, language, key, builtInDefault));
    };
    setWindowTitle(text("AboutVX30Remote->Caption", "About VX-30 Remote Display"));
    SetLabelText(Label1, text("AboutVX30Remote->Label1", "Module NO : VX-30 Remote Display"));
    SetLabelText(Label2, text("AboutVX30Remote->Label2", "Software Version : 2.00"));
    SetLabelText(Label3, text("AboutVX30Remote->Label3", "Publish : Tervane"));
    SetLabelText(Label4,
                 text("AboutVX30Remote->Label4", std::string("WebSide : ") + MakerWebAddressText));
    SetLabelText(Label5, text("AboutVX30Remote->Label5", "CAN Bus Protocol : SAE-J1939"));
    ConnectButtom->setToolTip(text(ReturnHomeKey, ReturnHomeDefault));
}

void TAboutVX30Remote::Image1Click() {
    context_.OpenProgramDocument(MakerWebAddress);
}

void TAboutVX30Remote::ConnectButtomClick() {
    close();
}

} // namespace vx30
