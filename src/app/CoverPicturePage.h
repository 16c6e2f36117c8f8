#pragma once

#include "app/WindowContext.h"

#include "app/PicturePage.h"
#include "link/LinkFields.h"
#include "link/PictureTransfer.h"

#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx30 {

class ShapeLamp;

// Asks the user for a bitmap file to load; an empty path means cancelled.
using PictureFileDialog =
    std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;

// What OpenPictureDialog1 is opened with.
inline const char* const PictureDialogTitle =
    "Load a Bitmap for Cover Picture (320x240 1bit Bitmap)";
inline const char* const PictureDialogFilter = "Bitmaps (*.bmp)";

// The "Cover Picture" page: the controller's picture as the program holds it
// (ProgramState::CoverPicture), the transfer lamp and progress, and the five
// buttons, whose captions come from the language file. The transfers
// themselves run in the link; the page starts them and shows what the link
// reports.
class CoverPicturePage : public PicturePage {
    Q_OBJECT
public:
    explicit CoverPicturePage(const WindowContext& context, QWidget* parent = nullptr);

    // Tests put a dialog of their own here; the default is the desktop's
    // file-open dialog.
    PictureFileDialog OpenPictureDialog1;

    // A 320 x 240 one-bit bitmap becomes the picture and may be uploaded;
    // any other bitmap is warned about and blanks the picture; a file that
    // is no bitmap is reported and changes nothing.
    void LoadPictureClick();
    void DownloadPictureClick();
    void UploadPictureClick();
    void DefaultPictureClick();
    void CancelActionClick();

    // CoverImage drawn anew from the program's picture.
    void ShowCoverPicture();
    void ShowProgress(int blocks);
    // The lamp as the link sets it; a refusal's note goes with it.
    void ShowLamp(LampColour colour);
    // A transfer button that did nothing: the lamp turns red and
    // TransferNote (also the lamp's tool tip) says why.
    void ShowRefusal(PictureRefusal refusal);

    QLabel* CoverImage;
    ShapeLamp* PictureState;
    QLabel* TransferNote; // beside the lamp: why the last click did nothing
    QProgressBar* ProgressBar1;
    QPushButton* LoadPicture;
    QPushButton* DownloadPicture;
    QPushButton* UploadPicture;
    QPushButton* DefaultPicture;
    QPushButton* CancelAction;

private:
    const WindowContext& context_;
};

// The lamp colours of the program, by the link's name for them.
QColor LampQColor(LampColour colour);

// What TransferNote says for a refusal, in the language; empty for None.
QString PictureRefusalText(PictureRefusal refusal, uint8_t LanguageIndex);

} // namespace vx30
