#include "app/SplashWindow.h"

#include "app/PixelFont.h"
#include "draw/ImageLists.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace vx30 {

TFirstShow::TFirstShow(int tickMilliseconds, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("FirstShow");
    setWindowTitle("VX-30 Remote");
    setFixedSize(555, 310);
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(12, 28, 530, 110);
    Image1->setPixmap(QPixmap::fromImage(SplashLogo()));

    Label1 = new QLabel("VX-30 Remote", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(64, 172, 432, 72);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(PixelFont("Arial Black", 51));

    Label3 = new QLabel("CAN Bus Reader for SAE-J1939", this);
    Label3->setObjectName("Label3");
    Label3->setGeometry(0, height() - 27, width(), 27);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setFont(PixelFont("Arial", 24));

    Timer1 = new QTimer(this);
    Timer1->setInterval(tickMilliseconds);
    connect(Timer1, &QTimer::timeout, this, &TFirstShow::Timer1Timer);
    tickCount_ = 0;
    Timer1->start();
}

void TFirstShow::Timer1Timer() {
    ++tickCount_;
    // Later ticks close again, which does nothing to a closed window; they
    // also close a splash that was first shown after its fifth tick.
    if (tickCount_ > 4) {
        done(QDialog::Accepted);
    }
}

} // namespace vx30
