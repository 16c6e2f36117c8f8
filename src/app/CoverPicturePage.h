#pragma once

#include "app/PicturePage.h"

class QPushButton;

namespace vx30 {

// The "Cover Picture" page and its five buttons, whose captions come from
// the language file.
class CoverPicturePage : public PicturePage {
    Q_OBJECT
public:
    explicit CoverPicturePage(QWidget* parent = nullptr);

    QPushButton* LoadPicture;
    QPushButton* DownloadPicture;
    QPushButton* UploadPicture;
    QPushButton* DefaultPicture;
    QPushButton* CancelAction;
};

} // namespace vx30
