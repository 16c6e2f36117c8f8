#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace vx30 {

// The program's pictures are SVG files compiled into the drawing library as
// Qt resources. The functions below render them once, on first use, into
// ARGB32_Premultiplied images of their list's size and keep them for the rest
// of the run. Every list always has its full count of entries; an entry whose
// file could not be rendered is a null QImage (isNull()), which QPainter
// draws as nothing. A QGuiApplication must exist before the first call.

constexpr int ImageList24x24Count = 23;
constexpr int ImageList32x32Count = 25;
constexpr int ImageList64x64Count = 3;
constexpr int CommunicationFrameCount = 8;
constexpr int StopFrameCount = 4;

// How long each indicator frame stays up; eight frames make one second.
constexpr int IndicatorFrameMilliseconds = 125;

// Entries of the 32-pixel list that the main window's tabs and the curve page
// use, and the extra pictures drawn for the menu, the parameter window's two
// transfer buttons and the picture page, which have no list entry of their own.
namespace Image32 {
constexpr int SerialPort = 0;
constexpr int DisplaySetting = 1;
constexpr int BackToLive = 2; // LoadCurveFileButton while a file is viewed
constexpr int Help = 3;
constexpr int TroubleCodes = 4; // "ADTC" tab
constexpr int About = 5;
constexpr int Language = 6;
constexpr int Demo = 7;
constexpr int Information = 8; // "VX-30 Infomation" tab
constexpr int RecordCurve = 9; // "Record Curve" tab
constexpr int OpenRecord = 10; // LoadCurveFileButton while live
constexpr int Exit = 11;
constexpr int ParameterDownload = 12;
constexpr int ParameterUpload = 13;
constexpr int PictureDownload = 14;
constexpr int PictureUpload = 15;
constexpr int PictureDefault = 16;
constexpr int CancelAction = 17;
constexpr int Diagnostics = 18; // hidden diagnostics tab
constexpr int ItemList = 19;    // "Item List" tab
constexpr int PictureLoad = 20;
constexpr int Meter = 21; // "Meter" tab
constexpr int Connect = 22;
constexpr int Disconnect = 23;
constexpr int CoverPicture = 24; // "Cover Picture" tab
} // namespace Image32

namespace Image64 {
constexpr int Home = 0; // "Return Home" buttons
constexpr int PortClosed = 1;
constexpr int PortOpen = 2;
} // namespace Image64

// 0 the trouble-code sign, 1..18 the item icons, 19..22 the four lamps
// (protect, amber warning, red stop, malfunction indicator).
const std::vector<QImage>& ImageList24x24();
const std::vector<QImage>& ImageList32x32();
const std::vector<QImage>& ImageList64x64();

// The RS-232 Setting window's connect button: 0 not connected, 1 connected
// (64 x 64; the same pictures as ImageList64x64 entries 1 and 2).
const std::vector<QImage>& ConnectButtonImageList();

const QImage& MakerLogo();      // 287 x 60, main window
const QImage& SplashLogo();     // 530 x 110, splash window and the maker's About window
const QImage& AboutLogo();      // 300 x 164, the program's About window
const QImage& MakerBuilding();  // 200 x 134, the maker's works in the maker's About window
const QImage& PageBackground(); // 1010 x 610, behind every tab page

// The link indicator (80 x 80): frames shown in turn while the link is active,
// and the frames of the idle or failed link.
const std::vector<QImage>& CommunicationFrames();
const std::vector<QImage>& StopFrames();

// Renders one SVG file (a resource path such as ":/icons/32/12-....svg" or a
// file path) into a transparent image of the given size. Returns a null image
// when the file is missing or not valid SVG. Use it for a picture at a size
// that no list provides.
QImage RenderSvg(const QString& path, QSize size);

// The resource path of every file behind the lists, in list order, for
// tools and tests that walk them.
std::vector<QString> ImageList24x24Files();
std::vector<QString> ImageList32x32Files();
std::vector<QString> ImageList64x64Files();

} // namespace vx30
