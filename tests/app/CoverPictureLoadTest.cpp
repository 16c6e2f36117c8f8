#include "ProgramFolder.h"
#include "Screenshots.h"

#include "app/CoverPicturePage.h"
#include "app/MainWindow.h"
#include "app/ShapeLamp.h"
#include "link/LinkStates.h"
#include "picture/CoverBitmapWrite.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace vx30::apptest {
namespace {

// A bitmap file of 320 x 240 at 24 bits per pixel (bottom-up, no palette).
std::string TrueColourBitmap() {
    const uint32_t rowBytes = 320 * 3;
    const uint32_t size = 54 + rowBytes * 240;
    std::string bytes(size, '\0');
    auto put = [&](size_t at, uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 320, 4);
    put(22, 240, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    std::fill(bytes.begin() + 54, bytes.end(), '\x7f');
    return bytes;
}

class CoverPictureLoad : public ::testing::Test {
protected:
    void SetUp() override {
        main = &folder.Start().Main();
        page = main->TabSheet6;
        page->OpenPictureDialog1 = [this](QWidget*, const QString& title, const QString& filter) {
            askedTitle = title;
            askedFilter = filter;
            return chosen;
        };
        std::mt19937 bits(5);
        for (uint8_t& byte : pattern) {
            byte = static_cast<uint8_t>(bits());
        }
    }

    // Clicks LoadPicture; a message box that comes up meanwhile is noted and
    // closed. The watch ends with the click, so it never outlives the test.
    void Load(const QString& fileName) {
        chosen = fileName.isEmpty() ? QString() : folder.File(fileName);
        QTimer boxWatch;
        boxWatch.setInterval(5);
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxTitle = box->windowTitle();
                boxText = box->text();
                boxIcon = box->icon();
                box->close();
            }
        });
        boxWatch.start();
        page->LoadPicture->click();
        boxWatch.stop();
    }

    void WriteOneBitBitmap(const QString& name) {
        const CoverBitmapWriteResult written =
            WriteCoverBitmap(folder.File(name).toStdString(), pattern);
        ASSERT_TRUE(written.Ok) << written.Error;
    }

    // A picture to tell by eye: a frame, a ring and "VX-30" in index 1 on a
    // ground of index 0.
    void DrawPattern() {
        QImage drawing(320, 240, QImage::Format_RGB32);
        drawing.fill(Qt::white);
        {
            QPainter painter(&drawing);
            painter.setPen(QPen(Qt::black, 6));
            painter.drawRect(8, 8, 304, 224);
            painter.drawEllipse(QPoint(160, 120), 90, 90);
            QFont font("Arial");
            font.setPixelSize(54);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(drawing.rect(), Qt::AlignCenter, "VX-30");
        }
        std::memset(pattern, 0, sizeof pattern);
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (qGray(drawing.pixel(x, y)) < 128) {
                    pattern[y * 40 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
                }
            }
        }
    }

    // The pattern as a bitmap file whose colour table gives index 0 and
    // index 1 these colours (0xRRGGBB).
    void WriteOneBitBitmap(const QString& name, uint32_t colour0, uint32_t colour1) {
        uint8_t file[CoverBitmapFileSize];
        EncodeCoverBitmap(pattern, file);
        const uint32_t colours[2] = {colour0, colour1};
        for (int entry = 0; entry < 2; ++entry) {
            uint8_t* bgr = file + CoverBitmapPaletteOffset + 4 * entry;
            bgr[0] = static_cast<uint8_t>(colours[entry]);
            bgr[1] = static_cast<uint8_t>(colours[entry] >> 8);
            bgr[2] = static_cast<uint8_t>(colours[entry] >> 16);
        }
        folder.Write(name, std::string(reinterpret_cast<const char*>(file), sizeof file));
    }

    // How many pixels of CoverImage differ from the pattern's bits shown in
    // these colours.
    int PixelsNotShownIn(uint32_t colour0, uint32_t colour1) {
        const QImage shown = Shown().convertToFormat(QImage::Format_RGB32);
        int wrong = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const bool bit = (pattern[y * 40 + x / 8] >> (7 - x % 8)) & 1;
                wrong += (shown.pixel(x, y) & 0xFFFFFF) != (bit ? colour1 : colour0);
            }
        }
        return wrong;
    }

    bool PictureIs(const uint8_t (&expected)[CoverPictureSize]) {
        return std::memcmp(main->State().CoverPicture, expected, CoverPictureSize) == 0;
    }

    bool PictureIsBlank() {
        const uint8_t* picture = main->State().CoverPicture;
        return std::all_of(picture, picture + CoverPictureSize, [](uint8_t b) { return b == 0; });
    }

    QImage Shown() { return page->CoverImage->pixmap().toImage(); }

    ProgramFolder folder;
    TVX30_Main* main = nullptr;
    CoverPicturePage* page = nullptr;
    uint8_t pattern[CoverPictureSize] = {};
    QString chosen;
    QString askedTitle, askedFilter;
    QString boxTitle, boxText;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
};

TEST_F(CoverPictureLoad, StartsBlankWithTheDialogTitleAndFilter) {
    EXPECT_TRUE(PictureIsBlank());
    EXPECT_FALSE(main->State().PictureLoaded);
    EXPECT_EQ(page->CoverImage->geometry(), QRect(56, 96, 320, 240));
    Load(QString());
    EXPECT_EQ(askedTitle, "Load a Bitmap for Cover Picture (320x240 1bit Bitmap)");
    EXPECT_EQ(askedFilter, "Bitmaps (*.bmp)");
    EXPECT_TRUE(boxText.isEmpty()); // cancelled: nothing shown
    EXPECT_TRUE(PictureIsBlank());
}

TEST_F(CoverPictureLoad, OneBitBitmapBecomesThePictureAndMayBeUploaded) {
    WriteOneBitBitmap("cover.bmp");
    Load("cover.bmp");
    EXPECT_TRUE(boxText.isEmpty());
    EXPECT_TRUE(main->State().PictureLoaded);
    EXPECT_TRUE(PictureIs(pattern));
    const QImage shown = Shown().convertToFormat(QImage::Format_RGB32);
    for (const QPoint at : {QPoint(0, 0), QPoint(319, 0), QPoint(17, 100), QPoint(319, 239)}) {
        const bool bit = (pattern[at.y() * 40 + at.x() / 8] >> (7 - at.x() % 8)) & 1;
        EXPECT_EQ(shown.pixel(at) & 0xFFFFFF, bit ? 0xFFFFFFu : 0u) << at.x() << "," << at.y();
    }

    // Upload is refused only for want of a polling link now.
    main->State().LinkTimerRunning = true;
    main->State().CommunicationState = LinkState::Polling;
    page->UploadPicture->click();
    EXPECT_EQ(main->State().PictureAction, Picture::Upload);
}

// A file is shown in its own colour table; the bits stay its colour indices,
// which is what an upload sends.
TEST_F(CoverPictureLoad, AFileIsShownInItsOwnColoursWithTheBitsUnchanged) {
    struct Case {
        const char* name;
        uint32_t colour0;
        uint32_t colour1;
        bool drawn; // the drawn picture instead of random bits
    };
    const Case cases[] = {
        {"black and white", 0x000000, 0xFFFFFF, false},
        {"white as index 0", 0xFFFFFF, 0x000000, false},
        {"navy and yellow", 0x000080, 0xFFFF00, false},
        {"drawn, white as index 0", 0xFFFFFF, 0x000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.drawn) {
            DrawPattern();
        }
        WriteOneBitBitmap("cover.bmp", c.colour0, c.colour1);
        Load("cover.bmp");
        ASSERT_TRUE(main->State().PictureLoaded);
        EXPECT_TRUE(PictureIs(pattern));
        EXPECT_EQ(PixelsNotShownIn(c.colour0, c.colour1), 0);
    }
    // Dark drawing on a light ground, as the file's colours have it.
    main->FirstPage->setCurrentWidget(page);
    main->FirstShowDone = 1; // no splash over the page
    SaveForEyes(main, "cover-picture-file.png");
}

TEST_F(CoverPictureLoad, BlankAndDownloadedPicturesAreShownInTheDefaultColours) {
    WriteOneBitBitmap("inverted.bmp", 0xFFFFFF, 0x000000);
    Load("inverted.bmp");
    ASSERT_EQ(PixelsNotShownIn(0xFFFFFF, 0x000000), 0);

    // A refused bitmap blanks the picture: index 0 everywhere, shown black.
    folder.Write("photo.bmp", TrueColourBitmap());
    Load("photo.bmp");
    ASSERT_TRUE(PictureIsBlank());
    EXPECT_EQ(Shown().convertToFormat(QImage::Format_RGB32).pixel(5, 5) & 0xFFFFFF, 0u);

    // A download blanks it too and fills it with the controller's bits,
    // which have no colour table of their own.
    Load("inverted.bmp");
    main->State().LinkTimerRunning = true;
    main->State().CommunicationState = LinkState::Polling;
    page->DownloadPicture->click();
    ASSERT_EQ(main->State().PictureAction, Picture::Download);
    std::memcpy(main->State().CoverPicture, pattern, CoverPictureSize);
    page->ShowCoverPicture();
    EXPECT_EQ(PixelsNotShownIn(0x000000, 0xFFFFFF), 0);
}

// A transfer button that cannot act turns the lamp red and says why, beside
// the lamp and in its tool tip; the next action the link takes clears it.
TEST_F(CoverPictureLoad, ARefusedTransferButtonSaysWhy) {
    struct Case {
        const char* name;
        bool timerRunning;
        LinkState state;
        bool loaded;
        QPushButton* CoverPicturePage::*button;
        const char* reasonWord; // part of the English text
    };
    const Case cases[] = {
        {"download, no port", false, LinkState::Closed, true, &CoverPicturePage::DownloadPicture,
         "Not connected"},
        {"default, no port", false, LinkState::Closed, true, &CoverPicturePage::DefaultPicture,
         "Not connected"},
        {"upload, connecting", true, LinkState::Connecting, true, &CoverPicturePage::UploadPicture,
         "not answering"},
        {"download, writing parameters", true, LinkState::WritingParameters, true,
         &CoverPicturePage::DownloadPicture, "Parameters are being written"},
        {"upload, nothing loaded", true, LinkState::Polling, false,
         &CoverPicturePage::UploadPicture, "load a 320x240 1bit bitmap"},
    };
    ProgramState& state = main->State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->ShowLamp(LampColour::Green);
        state.LinkTimerRunning = c.timerRunning;
        state.CommunicationState = c.state;
        state.PictureLoaded = c.loaded;
        (page->*c.button)->click();
        EXPECT_EQ(state.PictureAction, Picture::None);
        EXPECT_EQ(page->PictureState->Colour(), LampRed);
        EXPECT_TRUE(page->TransferNote->text().contains(c.reasonWord))
            << page->TransferNote->text().toStdString();
        EXPECT_EQ(page->PictureState->toolTip(), page->TransferNote->text());
    }
    main->FirstPage->setCurrentWidget(page);
    main->FirstShowDone = 1; // no splash over the page
    SaveForEyes(main, "cover-picture-refused.png");

    // The reason is told in the program's language.
    state.LanguageIndex = 1;
    state.CommunicationState = LinkState::Connecting;
    page->DownloadPicture->click();
    EXPECT_EQ(page->TransferNote->text(), PictureRefusalText(PictureRefusal::NotPolling, 1));
    EXPECT_NE(page->TransferNote->text(), PictureRefusalText(PictureRefusal::NotPolling, 0));

    state.CommunicationState = LinkState::Polling;
    page->DefaultPicture->click();
    EXPECT_EQ(state.PictureAction, Picture::Default);
    EXPECT_EQ(page->PictureState->Colour(), LampGreen);
    EXPECT_TRUE(page->TransferNote->text().isEmpty());
    EXPECT_TRUE(page->PictureState->toolTip().isEmpty());
}

TEST_F(CoverPictureLoad, TrueColourBitmapWarnsAndBlanks) {
    WriteOneBitBitmap("cover.bmp");
    Load("cover.bmp");
    ASSERT_TRUE(main->State().PictureLoaded);
    folder.Write("photo.bmp", TrueColourBitmap());
    Load("photo.bmp");
    EXPECT_EQ(boxTitle, "Warning Message!");
    EXPECT_EQ(boxText, "Bitmap Format must be 320x240 1bit Bitmap!");
    EXPECT_EQ(boxIcon, QMessageBox::Warning);
    EXPECT_FALSE(main->State().PictureLoaded);
    EXPECT_TRUE(PictureIsBlank());
    EXPECT_EQ(Shown().convertToFormat(QImage::Format_RGB32).pixel(0, 0) & 0xFFFFFF, 0u);

    main->State().LinkTimerRunning = true;
    main->State().CommunicationState = LinkState::Polling;
    page->UploadPicture->click();
    EXPECT_EQ(main->State().PictureAction, Picture::None);
}

TEST_F(CoverPictureLoad, WarningTextsComeFromTheLanguageFile) {
    folder.Write("VX-30 Language.ini",
                 "[1]\nLoadPicture->Title=Title one\nLoadPicture->Message=Message one\n");
    main->State().LanguageIndex = 1;
    folder.Write("photo.bmp", TrueColourBitmap());
    Load("photo.bmp");
    EXPECT_EQ(boxTitle, "Title one");
    EXPECT_EQ(boxText, "Message one");
}

TEST_F(CoverPictureLoad, FileThatIsNoBitmapIsReportedAndChangesNothing) {
    WriteOneBitBitmap("cover.bmp");
    Load("cover.bmp");
    folder.Write("notes.bmp", "these are not the pixels you are looking for");
    Load("notes.bmp");
    EXPECT_EQ(boxIcon, QMessageBox::Critical);
    EXPECT_TRUE(boxText.contains("notes.bmp"));
    EXPECT_TRUE(main->State().PictureLoaded);
    EXPECT_TRUE(PictureIs(pattern));

    boxIcon = QMessageBox::NoIcon;
    Load("missing.bmp");
    EXPECT_EQ(boxIcon, QMessageBox::Critical);
    EXPECT_TRUE(PictureIs(pattern));
}

} // namespace
} // namespace vx30::apptest
