#pragma once
// "Поле с картинки": a picture of a field, pasted with Ctrl+Shift+V while the clipboard holds an
// image or dropped on the window as an image file, read by the field reader
// (robot_field_image.h) and shown twice: as it came, with the frame found and its four corner
// handles (a corner dragged reads the field again at once; a click on another field of the
// picture reads that one), and straightened, with what was read drawn over it: the walls in
// blue, every doubtful place framed in orange, the target ringed in red. A click on a cell side of
// the picture puts a wall there or takes it away (and settles that side's doubt). OK sets the
// task's size, walls and target as one change; Cancel changes nothing. A picture in which no
// field is found shows why, and OK stays off.
#include "robot_image_decode.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class TTaskModel;

// The picture as it came, scaled to fit, with the frame of the field read drawn over it and
// four handles on its corners; the frames of the picture's other fields are drawn dashed. A
// corner dragged moves the frame (the field is read again at once); a click inside another
// field's frame asks for that field.
class TFieldImageFrame : public QWidget {
public:
    TFieldImageFrame(QWidget* Parent, const QImage& Picture);
    // The frame shown and the other fields' frames (Fields[Current] is the one read, or none
    // when Current is out of range).
    void SetFrames(const robot::fieldimage::TCorners& Corners,
                   const std::vector<robot::fieldimage::TCorners>& Fields, int Current);
    const robot::fieldimage::TCorners& Corners() const { return FCorners; }
    // The point of the widget at corner K of the frame (0 top left, clockwise).
    QPointF CornerPoint(int K) const;
    // A point of the widget in the middle of field I's frame.
    QPointF FieldPoint(int I) const;
    std::function<void(const robot::fieldimage::TCorners&)> OnCornersMoved;
    std::function<void(int Field)> OnFieldClicked;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    double Scale() const;
    QPointF ToWidget(const robot::fieldimage::TPoint& P) const;
    QImage FPicture;
    robot::fieldimage::TCorners FCorners{};
    std::vector<robot::fieldimage::TCorners> FFields;
    int FCurrent = -1;
    int FDragged = -1; // the corner being dragged
};

// The field straightened, scaled to fit, with the reading drawn over it.
class TFieldImagePreview : public QWidget {
public:
    TFieldImagePreview(QWidget* Parent, const QImage& Picture,
                       robot::fieldimage::TFieldReading& Reading);
    // The straightened picture of a new reading.
    void SetPicture(const QImage& Picture);

    // The index in the reading's sides of the side nearest to a point of the widget, within a
    // fifth of a cell of it and away from the crossings; -1 for none.
    int SideAt(QPointF Point) const;
    // The point of the widget in the middle of a side (for tests and the doubt frames).
    QPointF SideMiddle(int Side) const;
    // A click on a side, with its index.
    std::function<void(int Side)> OnSideClicked;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    // Pixels of the picture to pixels of the widget.
    double Scale() const;
    QPointF ToWidget(double X, double Y) const;
    QImage FPicture;
    robot::fieldimage::TFieldReading& FReading;
};

class TFieldImageDialog : public QDialog {
public:
    // Picture: the decoded picture; DecodeError: why the bytes gave none (then Picture is
    // empty).
    TFieldImageDialog(QWidget* Parent, robot::fieldimage::TImage Picture,
                      const QString& DecodeError = {});

    TFieldImagePreview* Preview = nullptr; // null when no field was found at first
    TFieldImageFrame* FrameView = nullptr; // null when there is no picture
    QLabel* SummaryLabel = nullptr;        // size, walls, target, doubts; or why no field
    QPushButton* OkButton = nullptr;

    const robot::fieldimage::TFieldReading& Reading() const { return FReading; }
    // Puts a wall on the side or takes it away.
    void ToggleSide(int Side);
    // The walls as now chosen, in run order of their cells.
    QStringList Walls() const;

    // Reads the field inside these corners of the picture (as a dragged corner does).
    void ReadInside(const robot::fieldimage::TCorners& Corners);
    // Reads the picture's field I (0 the largest), as a click on its frame does.
    void ReadFieldNumber(int I);

private:
    void Read();
    void ShowSummary();
    robot::fieldimage::TImage FPicture;
    robot::fieldimage::TReadOptions FOptions;
    std::vector<robot::fieldimage::TCorners> FFields; // of the first reading
    robot::fieldimage::TFieldReading FReading;
};

// The pixels of a Qt image as the field reader takes them (transparency laid over white).
robot::fieldimage::TImage FieldImageOf(const QImage& Image);

// Opens the dialog over Parent, not waiting for it (window-modal), for a picture from the
// clipboard or for the bytes of a file; on OK the field goes into the task.
void OpenFieldImageDialog(QWidget* Parent, TTaskModel& Task, const QImage& Picture);
void OpenFieldImageFile(QWidget* Parent, TTaskModel& Task, const QString& FileName);

// The file names among dropped URLs that name local pictures (.png, .jpg, .jpeg, .webp, .bmp, any
// letter case).
QStringList DroppedPictures(const QList<QUrl>& Urls);

// Puts an accepted reading into the task, in one change: the size, the walls as chosen and,
// when the picture marks one, the target.
void ApplyFieldImage(TTaskModel& Task, const TFieldImageDialog& Dialog);
