#include "app/CoverPicturePage.h"

#include "app/ShapeLamp.h"
#include "link/LinkStates.h"
#include "link/PictureTransfer.h"
#include "picture/CoverBitmapRead.h"
#include "views/LanguageTexts.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <cstring>

namespace vx30 {

namespace {
constexpr int PictureWidth = 320;
constexpr int PictureHeight = 240;
constexpr int PictureRowBytes = PictureWidth / 8;
constexpr int PictureBlocks = 160;

QPushButton* MakeButton(QWidget* page, const char* name, const char* caption, QRect place) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

// The picture's bits are colour indices; the page shows them in the colour
// table they came with.
QImage CoverPictureImage(const uint8_t (&picture)[CoverPictureSize],
                         const CoverPictureColours& colours) {
    QImage image(PictureWidth, PictureHeight, QImage::Format_Mono);
    image.setColorTable({0xFF000000u | colours.Rgb[0], 0xFF000000u | colours.Rgb[1]});
    for (int row = 0; row < PictureHeight; ++row) {
        std::memcpy(image.scanLine(row), picture + row * PictureRowBytes, PictureRowBytes);
    }
    return image;
}

QString DefaultPictureFileDialog(QWidget* parent, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}
} // namespace

QString PictureRefusalText(PictureRefusal refusal, uint8_t LanguageIndex) {
    const char* text = "";
    switch (refusal) {
    case PictureRefusal::None:
        break;
    case PictureRefusal::LinkStopped:
        text = TextForLanguage(LanguageIndex,
                               "Not connected: connect to the controller in RS-232 Setting first.",
                               "尚未連線：請先在 RS-232 設定中連接控制器。",
                               "尚未连接：请先在 RS-232 设置中连接控制器。");
        break;
    case PictureRefusal::WritingParameters:
        text = TextForLanguage(
            LanguageIndex, "Parameters are being written to the controller: try again after that.",
            "正在寫入控制器參數：請於完成後再試。", "正在写入控制器参数：请在完成后再试。");
        break;
    case PictureRefusal::NotPolling:
        text = TextForLanguage(
            LanguageIndex, "The controller is not answering yet: try again once it does.",
            "控制器尚未回應：請於回應後再試。", "控制器尚未响应：请在响应后再试。");
        break;
    case PictureRefusal::NoPictureLoaded:
        text = TextForLanguage(LanguageIndex,
                               "No picture to upload: load a 320x240 1bit bitmap first.",
                               "沒有可上傳的圖片：請先載入 320x240 單色點陣圖。",
                               "没有可上传的图片：请先加载 320x240 单色位图。");
        break;
    }
    return QString::fromUtf8(text);
}

QColor LampQColor(LampColour colour) {
    switch (colour) {
    case LampColour::Lime:
        return LampLime;
    case LampColour::Red:
        return LampRed;
    case LampColour::Green:
        break;
    }
    return LampGreen;
}

CoverPicturePage::CoverPicturePage(const WindowContext& context, QWidget* parent)
    : PicturePage("BkImg06", parent), OpenPictureDialog1(DefaultPictureFileDialog),
      context_(context) {
    CoverImage = new QLabel(this);
    CoverImage->setObjectName("CoverImage");
    CoverImage->setGeometry(56, 96, PictureWidth, PictureHeight);

    PictureState = new ShapeLamp(this);
    PictureState->setObjectName("PictureState");
    PictureState->setGeometry(335, 21, 41, 49);

    TransferNote = new QLabel(this);
    TransferNote->setObjectName("TransferNote");
    TransferNote->setGeometry(390, 21, 600, 49);
    TransferNote->setWordWrap(true);
    TransferNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette note = TransferNote->palette();
    note.setColor(QPalette::WindowText, QColor(176, 0, 0));
    TransferNote->setPalette(note);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(56, 342, 320, 17);
    ProgressBar1->setRange(0, PictureBlocks);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    LoadPicture = MakeButton(this, "LoadPicture", "Load Picture", QRect(56, 21, 145, 44));
    DownloadPicture =
        MakeButton(this, "DownloadPicture", "Download Picture", QRect(444, 96, 161, 44));
    UploadPicture = MakeButton(this, "UploadPicture", "Upload Picture", QRect(444, 161, 161, 44));
    DefaultPicture =
        MakeButton(this, "DefaultPicture", "Default Picture", QRect(444, 225, 161, 44));
    CancelAction = MakeButton(this, "CancelAction", "Cancel Action", QRect(444, 315, 161, 44));
    QPalette red = CancelAction->palette();
    red.setColor(QPalette::ButtonText, QColor(255, 0, 0));
    CancelAction->setPalette(red);

    connect(LoadPicture, &QPushButton::clicked, this, &CoverPicturePage::LoadPictureClick);
    connect(DownloadPicture, &QPushButton::clicked, this, &CoverPicturePage::DownloadPictureClick);
    connect(UploadPicture, &QPushButton::clicked, this, &CoverPicturePage::UploadPictureClick);
    connect(DefaultPicture, &QPushButton::clicked, this, &CoverPicturePage::DefaultPictureClick);
    connect(CancelAction, &QPushButton::clicked, this, &CoverPicturePage::CancelActionClick);

    ShowCoverPicture();
    ShowLamp(LampColour::Green);
}

void CoverPicturePage::ShowCoverPicture() {
    const ProgramState& state = context_.State();
    CoverImage->setPixmap(
        QPixmap::fromImage(CoverPictureImage(state.CoverPicture, state.CoverColours)));
}

void CoverPicturePage::ShowProgress(int blocks) {
    ProgressBar1->setValue(blocks);
}

void CoverPicturePage::ShowLamp(LampColour colour) {
    PictureState->SetColour(LampQColor(colour));
    // The link acted: what an earlier refusal said is past.
    TransferNote->clear();
    PictureState->setToolTip(QString());
}

void CoverPicturePage::ShowRefusal(PictureRefusal refusal) {
    const QString text = PictureRefusalText(refusal, context_.State().LanguageIndex);
    PictureState->SetColour(LampRed);
    TransferNote->setText(text);
    PictureState->setToolTip(text);
}

void CoverPicturePage::LoadPictureClick() {
    const std::string content = context_.LanguageFile.ReadContentOrEmpty();
    const uint8_t language = context_.State().LanguageIndex;
    const QString title = QString::fromStdString(
        LanguageTextIn(content, language, "LoadPicture->Title", "Warning Message!"));
    const QString message = QString::fromStdString(LanguageTextIn(
        content, language, "LoadPicture->Message", "Bitmap Format must be 320x240 1bit Bitmap!"));

    const QString path = OpenPictureDialog1(this, PictureDialogTitle, PictureDialogFilter);
    if (path.isEmpty()) {
        return;
    }
    ProgramState& state = context_.State();
    // The reader writes the picture only for a bitmap it takes, so a file
    // it refuses leaves the picture as it was.
    const CoverBitmapResult result =
        ReadCoverBitmap(QFile::encodeName(path).toStdString(), state.CoverPicture);
    switch (result.Status) {
    case CoverBitmapStatus::Loaded:
        state.PictureLoaded = true;
        state.CoverColours = result.Colours;
        ShowCoverPicture();
        break;
    case CoverBitmapStatus::WrongFormat:
        QApplication::beep();
        QMessageBox::warning(this, title, message);
        BlankCoverPicture(state);
        ShowCoverPicture();
        break;
    case CoverBitmapStatus::Unreadable:
        QMessageBox::critical(window(), window()->windowTitle(),
                              QString("%1 cannot be read as a bitmap:\n%2")
                                  .arg(path, QString::fromStdString(result.Error)));
        break;
    }
}

// The link refuses an action it cannot carry out now; the page says why
// instead of a click that seems to do nothing.
void CoverPicturePage::DownloadPictureClick() {
    if (!context_.Session.StartPictureDownload()) {
        ShowRefusal(PictureActionRefusal(context_.State(), Picture::Download));
    }
}

void CoverPicturePage::UploadPictureClick() {
    if (!context_.Session.StartPictureUpload()) {
        ShowRefusal(PictureActionRefusal(context_.State(), Picture::Upload));
    }
}

void CoverPicturePage::DefaultPictureClick() {
    if (!context_.Session.StartDefaultPicture()) {
        ShowRefusal(PictureActionRefusal(context_.State(), Picture::Default));
    }
}

void CoverPicturePage::CancelActionClick() {
    context_.Session.CancelPictureAction();
}

} // namespace vx30
