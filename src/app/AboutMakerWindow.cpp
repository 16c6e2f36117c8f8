#include "app/AboutMakerWindow.h"

#include "app/ClickableImage.h"
#include "app/HelpDocuments.h"
#include "app/PixelFont.h"
#include "draw/ImageLists.h"
#include "views/LanguageTexts.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vx30 {

namespace {
constexpr const char* MakerSummary =
    "Tervane designs monitoring and control instruments for generator sets and engines.";
constexpr const char* MakerDescription =
    "Tervane develops controllers, displays and PC service software for generator sets and "
    "industrial engines. Its instruments read engine data from the SAE J1939 CAN bus, present it "
    "clearly to the operator and keep track of trouble codes, operating hours and service "
    "intervals. VX-30 Remote Display is the PC companion of the VX-30 controller: over a plain "
    "RS-232 line it shows live engine values and active trouble codes, keeps a history file for "
    "every day, and lets a service engineer adjust the controller's display settings and cover "
    "picture.";

QPlainTextEdit* MakeMemo(QWidget* window, const char* name, QRect place) {
    auto* memo = new QPlainTextEdit(window);
    memo->setObjectName(name);
    memo->setGeometry(place);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::Panel);
    memo->setFrameShadow(QFrame::Sunken);
    memo->setLineWidth(1);
    memo->setFont(PixelFont("Tahoma", 16));
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}
} // namespace

TAboutTervaneCompany::TAboutTervaneCompany(const WindowContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("AboutTervaneCompany");
    setFixedSize(794, 568);
    setFont(PixelFont("Tahoma", 11));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);

    StaticText1 = new QLabel(this);
    StaticText1->setObjectName("StaticText1");
    StaticText1->setGeometry(24, 16, 246, 29);
    StaticText1->setFont(PixelFont("Tahoma", 21, true));

    Memo1 = MakeMemo(this, "Memo1", QRect(24, 59, 530, 70));

    const QString address = QString::fromUtf8(MakerWebAddressText);
    Image1 = new ClickableImage(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(24, 160, 530, 110);
    Image1->setPixmap(QPixmap::fromImage(SplashLogo()));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(address);

    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(568, 59, 200, 134);
    Image2->setPixmap(QPixmap::fromImage(MakerBuilding()));

    Memo2 = MakeMemo(this, "Memo2", QRect(24, 291, 744, 174));

    ConnectButtom = new QPushButton(this);
    ConnectButtom->setObjectName("ConnectButtom");
    ConnectButtom->setGeometry(354, 482, 76, 76);
    ConnectButtom->setIcon(QPixmap::fromImage(ImageList64x64()[Image64::Home]));
    ConnectButtom->setIconSize(QSize(64, 64));
    ConnectButtom->setFont(PixelFont("Tahoma", 19));

    connect(Image1, &ClickableImage::clicked, this, &TAboutTervaneCompany::Image1Click);
    connect(ConnectButtom, &QPushButton::clicked, this, &TAboutTervaneCompany::ConnectButtomClick);
}

void TAboutTervaneCompany::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TAboutTervaneCompany::FormShow() {
    Memo1->clear();
    Memo2->clear();
    const std::string content = context_.LanguageFile.ReadContentOrEmpty();
    const uint8_t language = context_.State().LanguageIndex;
    auto text = [&](const char* key, const char* builtInDefault) {
        return QString::fromStdString(LanguageTextIn(content, language, key, builtInDefault));
    };
    setWindowTitle(text("AboutTervaneCompany->Caption", "About Tervane"));
    StaticText1->setText(windowTitle());
    Memo1->appendPlainText(text("AboutTervaneCompany->Memo1", MakerSummary));
    Memo2->appendPlainText(text("AboutTervaneCompany->Memo2", MakerDescription));
    ConnectButtom->setToolTip(text(ReturnHomeKey, ReturnHomeDefault));
}

void TAboutTervaneCompany::Image1Click() {
    context_.OpenProgramDocument(MakerWebAddress);
}

void TAboutTervaneCompany::ConnectButtomClick() {
    close();
}

} // namespace vx30
