#pragma once

#include "draw/AdtcMsgBox.h"
#include "gauges/Gauges.h"
#include "platform/Canvas.h"
#include "views/AdtcTexts.h"
#include "views/MeterFeed.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace vx30 {

struct ProgramState;

constexpr int MeterPageWidth = 1010;
constexpr int MeterPageHeight = 610;
constexpr QRgb MeterPageBackground = Rgb(192, 220, 192); // money green

// Where an image sits on the page and how big it is.
struct MeterImagePlace {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

inline constexpr MeterImagePlace AdtcImagePlace = {3, 3, 490, 82};

// GaugeImage01 .. GaugeImage16, entry n - 1 for gauge n.
inline constexpr MeterImagePlace MeterGaugePlaces[MeterGaugeCount] = {
    {251, 207, 242, 196}, {251, 409, 166, 197}, {499, 260, 259, 144}, {499, 110, 259, 144},
    {251, 91, 242, 109},  {3, 91, 242, 109},    {423, 410, 167, 197}, {596, 410, 162, 197},
    {3, 409, 242, 197},   {764, 260, 242, 109}, {499, 3, 259, 101},   {3, 206, 242, 197},
    {764, 375, 242, 109}, {764, 3, 242, 101},   {764, 110, 242, 144}, {764, 490, 242, 117},
};

// The first page of the main window without its widgets: sixteen gauges and
// the trouble code message box, each drawing on its own canvas of the page's
// size for it. The window shows GaugeImages[n - 1] at MeterGaugePlaces[n - 1]
// and ADTCImage at AdtcImagePlace. The gauge records point at the canvases,
// so a page is neither copied nor moved.
struct MeterPage {
    MeterPage();
    MeterPage(const MeterPage&) = delete;
    MeterPage& operator=(const MeterPage&) = delete;

    std::array<Canvas, MeterGaugeCount> GaugeImages;
    Canvas ADTCImage;

    TGauge_225 Gauge01;         // engine speed
    TGauge_Temperature Gauge02; // coolant temperature
    TGauge_120 Gauge03;         // keyswitch battery potential
    TGauge_120 Gauge04;         // battery potential
    TGauge_HorBar Gauge05;      // boost pressure
    TGauge_HorBar Gauge06;      // oil pressure
    TGauge_Temperature Gauge07; // intake manifold temperature
    TGauge_VerBar Gauge08;      // engine load
    TGauge_90 Gauge09;          // accelerator pedal
    TGauge_Digital Gauge10;     // fuel rate
    TGauge_Digital Gauge11;     // engine hours
    TGauge_270 Gauge12;         // vehicle speed
    TGauge_Digital Gauge13;     // trip distance
    TGauge_Digital Gauge14;     // total distance
    TGauge_Fuel Gauge15;        // fuel level
    TGauge_Digital Gauge16;     // estimated range

    TADTC_MsgBox AdtcMsgBox;
    TADTC_StringInfo AdtcStringInfo;
    bool AdtcBoxShown = false; // the box was last drawn alerting
    bool SetUp = false;        // SetupMeterPage has run
};

// Sets up every gauge with the page's range, unit and colours and draws its
// face, then binds the message box to ADTCImage and draws it idle. The icons
// come from imageList24x24 (none when null). Run once.
void SetupMeterPage(MeterPage& page, const GaugeImageList* imageList24x24);

// Every gauge at 0, Gauge01 to Gauge16. False (nothing drawn) before
// SetupMeterPage.
bool ResetMeterPage(MeterPage& page);

struct MeterRefreshResult {
    bool Drawn = false;                        // false before SetupMeterPage: nothing was fed
    AdtcCursor Cursor = AdtcCursor::Unchanged; // for the mouse over ADTCImage
};

// Feeds every gauge from the live tables (a gauge redraws only when its
// value changed), then runs the message box refresh step.
MeterRefreshResult RefreshMeterPage(MeterPage& page, const ProgramState& state,
                                    const GaugeImageList* imageList24x24);

// The whole page as one picture: the money green background with every
// image at its place.
QImage ComposeMeterPage(const MeterPage& page);

} // namespace vx30
