#include "app/CurvePage.h"

#include "app/CanvasView.h"
#include "app/HandlerTiming.h"
#include "app/PixelFont.h"
#include "app/ReorderableButtonColumn.h"
#include "draw/CanvasGraphSurface.h"
#include "draw/CurveDrawing.h"
#include "draw/ImageLists.h"
#include "history/CurveItems.h"
#include "history/CurveView.h"
#include "history/TimeOfDay.h"
#include "session/ProgramState.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

namespace vx30 {

namespace {
constexpr int ButtonHeight = 32;
constexpr int CurveIconSize = 24;
const QColor Navy(0, 0, 128);

QString OpenCurveFileDialog(QWidget* parent, const QString& folder) {
    return QFileDialog::getOpenFileName(parent, "Load History Record of Curve", folder,
                                        "Curve Record (*.rec)");
}

QIcon LoadButtonIcon(int picture) {
    const std::vector<QImage>& images = ImageList32x32();
    if (picture < 0 || picture >= static_cast<int>(images.size())) {
        return {};
    }
    return QIcon(QPixmap::fromImage(images[picture]));
}

QLabel* MakeLabel(const char* name, const QFont& font, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    return label;
}
} // namespace

CurvePage::CurvePage(ProgramState& state, const Clock& clock, QWidget* parent)
    : PicturePage("BkImg02", parent), state_(state), clock_(clock), curveImage_(MakeCurveImage()),
      curveIcon_(CurveIconSize, CurveIconSize),
      surface_(std::make_unique<CanvasGraphSurface>(curveImage_)),
      chooseFile_(OpenCurveFileDialog) {
    CurveImage = new CanvasView(curveImage_, this);
    CurveImage->setObjectName("CurveImage");
    CurveImage->move(63, 36);

    CurveIcon = new CanvasView(curveIcon_, this);
    CurveIcon->setObjectName("CurveIcon");
    CurveIcon->move(63, 6);

    Item_Name_L = MakeLabel("Item_Name_L", PixelFont("新細明體", 19), this);
    Item_Name_L->move(93, 11);

    History_Date = MakeLabel("History_Date", PixelFont("Arial", 16, true), this);
    History_Date->move(536, 11);
    QPalette navy = History_Date->palette();
    navy.setColor(QPalette::WindowText, Navy);
    History_Date->setPalette(navy);

    Item_Value_L = MakeLabel("Item_Value_L", PixelFont("Arial", 24, true), this);
    Item_Value_L->setGeometry(767, 1, 78, 29);
    Item_Value_L->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Unit_L = MakeLabel("Unit_L", PixelFont("Arial", 19), this);
    Unit_L->move(851, 8);

    TimeScalSelect = new QComboBox(this);
    TimeScalSelect->setObjectName("TimeScalSelect");
    TimeScalSelect->setGeometry(912, 6, 77, 24);
    // The box was made for Tahoma; its wider stand-in needs a smaller size
    // for "2 Hours" to fit beside the arrow.
    TimeScalSelect->setFont(PixelFont("Tahoma", 12));
    for (int index = 0; index < TimeWindowCount; ++index) {
        TimeScalSelect->addItem(TimeWindow(index).Text);
    }
    TimeScalSelect->setCurrentIndex(2);
    connect(TimeScalSelect, QOverload<int>::of(&QComboBox::activated), this,
            &CurvePage::TimeScalSelectChange);

    ButtonGroup1 = new ReorderableButtonColumn(ButtonHeight, this);
    ButtonGroup1->setObjectName("ButtonGroup1");
    ButtonGroup1->setGeometry(8, 296, 45, 269);
    const std::vector<QImage>& icons = ImageList24x24();
    for (int button = 0; button < CurveItemCount; ++button) {
        const int picture = CurveItem(button + 1).ButtonPicture;
        QIcon icon;
        if (picture >= 0 && picture < static_cast<int>(icons.size())) {
            icon = QIcon(QPixmap::fromImage(icons[picture]));
        }
        ButtonGroup1->AddButton(button, icon)
            ->setObjectName(QString("ButtonGroup1Items%1").arg(button));
    }
    connect(ButtonGroup1, &ReorderableButtonColumn::itemClicked, this,
            &CurvePage::ButtonGroup1ItemClick);

    LoadCurveFileButton = new QToolButton(this);
    LoadCurveFileButton->setObjectName("LoadCurveFileButton");
    LoadCurveFileButton->setGeometry(8, 36, 49, 41);
    LoadCurveFileButton->setIconSize(QSize(32, 32));
    LoadCurveFileButton->setIcon(LoadButtonIcon(LiveButtonPicture));
    connect(LoadCurveFileButton, &QToolButton::clicked, this, &CurvePage::LoadCurveFileButtonClick);

    TimeScrollBar = new QScrollBar(Qt::Horizontal, this);
    TimeScrollBar->setObjectName("TimeScrollBar");
    TimeScrollBar->setGeometry(48, 576, 958, 22);
    TimeScrollBar->setSingleStep(1);
    // The slider is as long as the window, but a click in the track moves
    // it by one minute like the arrows, so no minute can be skipped.
    connect(TimeScrollBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action == QAbstractSlider::SliderPageStepAdd) {
            TimeScrollBar->setSliderPosition(TimeScrollBar->value() + 1);
        } else if (action == QAbstractSlider::SliderPageStepSub) {
            TimeScrollBar->setSliderPosition(TimeScrollBar->value() - 1);
        }
    });
    connect(TimeScrollBar, &QScrollBar::valueChanged, this, &CurvePage::TimeScrollBarScroll);
}

CurvePage::~CurvePage() = default;

void CurvePage::SetDefaults(const QString& recordFolder) {
    initialFolder_ = recordFolder;
    state_.CurveView.TimeScaleIndex = 2;
    state_.CurveView.ScrollPageSize = TimeWindow(2).Minutes;
    state_.CurveView.ScrollPosition = 0;
    ButtonGroup1ItemClick(0);
}

void CurvePage::Apply(const CurveRedraw& redraw) {
    const CurveViewState& view = state_.CurveView;
    if (redraw.ItemControls) {
        DrawCurveIcon(curveIcon_, view.SelectedCurveItem, ImageList24x24());
        Unit_L->setText(QString::fromUtf8(CurveItem(view.SelectedCurveItem).Unit));
        Unit_L->adjustSize();
        ShowItemName();
    }
    if (redraw.Axes || redraw.Curve) {
        HandlerTiming timing("curve redraw");
        if (redraw.Axes) {
            DrawAxes(view.Graph, curveImage_, view.ScrollPosition);
        }
        if (redraw.Curve) {
            DrawCurve(view.Graph, curveImage_, view.ScrollPosition, RecordInUse(state_));
        }
    }
    MirrorViewState();
}

void CurvePage::MirrorViewState() {
    const CurveViewState& view = state_.CurveView;
    {
        const QSignalBlocker blocker(TimeScalSelect);
        TimeScalSelect->setCurrentIndex(view.TimeScaleIndex);
    }
    {
        // The bar's last position is the first minute of the window that
        // ends the day.
        const QSignalBlocker blocker(TimeScrollBar);
        TimeScrollBar->setRange(0, MinutesPerDay - view.ScrollPageSize);
        TimeScrollBar->setPageStep(view.ScrollPageSize);
        TimeScrollBar->setValue(view.ScrollPosition);
    }
    History_Date->setText(QString::fromStdString(view.History_Date));
    History_Date->adjustSize();
    Item_Value_L->setText(QString::fromStdString(view.Item_Value_L));
    LoadCurveFileButton->setIcon(LoadButtonIcon(view.LoadButtonPicture));
}

void CurvePage::ShowItemName() {
    Item_Name_L->setText(QString::fromStdString(
        CurveItemName(state_.ItemTexts, state_.CurveView.SelectedCurveItem)));
    Item_Name_L->adjustSize();
}

void CurvePage::ButtonGroup1ItemClick(int button) {
    Apply(ChooseCurveItem(state_, button, *surface_));
}

void CurvePage::TimeScalSelectChange() {
    Apply(ChangeCurveWindow(state_, TimeScalSelect->currentIndex(), *surface_));
}

void CurvePage::TimeScrollBarScroll() {
    Apply(ScrollCurve(state_, TimeScrollBar->value()));
}

void CurvePage::LoadCurveFileButtonClick() {
    const LoadButtonAction action = ToggleCurveFile(state_, clock_);
    if (!action.OpenDialog) {
        Apply(action.Redraw);
        return;
    }
    const QString path = chooseFile_(this, initialFolder_);
    if (path.isEmpty()) {
        return;
    }
    const CurveFileLoadResult result = LoadCurveFile(state_, path.toStdString());
    Apply(result.Redraw);
    if (!result.Viewing) {
        // The page stays on the live record; the user learns why nothing
        // was shown.
        QMessageBox::warning(this, "Load History Record of Curve",
                             QString("The file could not be read:\n%1\n%2")
                                 .arg(path, QString::fromStdString(result.LoadError)));
    }
}

} // namespace vx30
