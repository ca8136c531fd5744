/*
 * Draws a task into memory so that tests can check single pixels. Redraw takes the size, walls,
 * target and results from the task and the solver, which are held by reference and must outlive
 * the view, and passes on the registered layers in the order they were added. Adding or removing
 * layers does not redraw. Picture is null until the first Redraw, so Pixel needs one before it.
 */
#pragma once
// A field view without a window: the picture of a task composed on an image, with the layers
// the features add, and a count of redraws.
#include "FieldView.h"
#include "SolveRun.h"
#include "TaskModel.h"

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <vector>

class TFakeFieldView : public TFieldView {
public:
    TFakeFieldView(const TTaskModel& Task, const TSolveRun& Solver)
        : FTask(Task), FSolver(Solver) {}

    QWidget* FieldWidget() const override { return &FWidget; }
    QString CellAt(QPoint Point) const override {
        return FieldGeometry::CellAt(Point.x(), Point.y(), FTask.W(), FTask.H());
    }
    QPoint CellCenter(char16_t Col, int Row) const override {
        return FieldGeometry::CellCenter(Col, Row, FTask.H());
    }
    void Redraw() override {
        ++Redraws;
        Picture = QImage(FieldGeometry::PictureSize(FTask.W(), FTask.H()), QImage::Format_RGB32);
        TCanvas canvas(Picture);
        const FieldPicture::TFieldState state{FTask.W(),      FTask.H(),         &FSolver.Results(),
                                              FTask.Is2013(), FTask.TargetCol(), FTask.TargetRow()};
        FieldPicture::Compose(canvas, Picture.size(), state, FTask.Walls(), Layers);
    }
    void AddLayers(const FieldPicture::TExtraLayers* L) override { Layers.push_back(L); }
    // Takes out every entry equal to the pointer; one that was not added is ignored.
    void RemoveLayers(const FieldPicture::TExtraLayers* L) override { std::erase(Layers, L); }

    // Drops the alpha byte, so an opaque red 0xFFFF0000 compares equal to 0xFF0000.
    QRgb Pixel(int X, int Y) const { return Picture.pixel(X, Y) & 0xFFFFFF; }

    int Redraws = 0;
    QImage Picture;
    std::vector<const FieldPicture::TExtraLayers*> Layers;

private:
    const TTaskModel& FTask;
    const TSolveRun& FSolver;
    // Mutable because FieldWidget() is const and yet hands out a pointer through which the widget
    // can be changed.
    mutable QWidget FWidget;
};
