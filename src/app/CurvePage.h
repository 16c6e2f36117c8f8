#pragma once

#include "app/PicturePage.h"
#include "history/CurveViewState.h"
#include "platform/Canvas.h"

#include <QString>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollBar;
class QToolButton;

namespace vx30 {

class CanvasGraphSurface;
class CanvasView;
class Clock;
class ReorderableButtonColumn;
struct ProgramState;

// Asks the user for a day file to view, starting in folder; an empty text
// when the user cancels.
using CurveFileChooser = std::function<QString(QWidget* parent, const QString& folder)>;

// The "Record Curve" page: one recorded item against the time of day, live
// or from a day file. The history functions hold the logic; the page runs
// them from its controls and mirrors the view state back into the controls.
class CurvePage : public PicturePage {
    Q_OBJECT
public:
    CurvePage(ProgramState& state, const Clock& clock, QWidget* parent = nullptr);
    ~CurvePage() override;

    // The page's state at start: "30 Mins", item 1 applied to the live
    // record, the file dialog starting in recordFolder.
    void SetDefaults(const QString& recordFolder);

    // Runs a redraw the core asked for, then shows the view state.
    void Apply(const CurveRedraw& redraw);
    // Copies the view state into the controls without drawing.
    void MirrorViewState();
    // Item_Name_L from the item list, after a language change.
    void ShowItemName();

    // Handlers.
    void ButtonGroup1ItemClick(int button); // Items0Click .. Items7Click
    void TimeScalSelectChange();
    void TimeScrollBarScroll();
    void LoadCurveFileButtonClick();

    // OpenPictureDialog2; tests replace it so that no real dialog opens.
    void SetFileChooser(CurveFileChooser chooser) { chooseFile_ = std::move(chooser); }
    const QString& InitialFolder() const { return initialFolder_; }

    const Canvas& CurveDrawing() const { return curveImage_; }
    const Canvas& IconDrawing() const { return curveIcon_; }

    CanvasView* CurveImage;
    CanvasView* CurveIcon;
    QLabel* Item_Name_L;
    QLabel* History_Date;
    QLabel* Item_Value_L;
    QLabel* Unit_L;
    QComboBox* TimeScalSelect;
    ReorderableButtonColumn* ButtonGroup1;
    QToolButton* LoadCurveFileButton;
    QScrollBar* TimeScrollBar;

private:
    ProgramState& state_;
    const Clock& clock_;
    Canvas curveImage_;
    Canvas curveIcon_;
    std::unique_ptr<CanvasGraphSurface> surface_;
    CurveFileChooser chooseFile_;
    QString initialFolder_;
};

} // namespace vx30
