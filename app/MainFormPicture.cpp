// The window's field picture: composed on an off-screen bitmap from the task, the solve run's
// results and the features' layers, and shown by the paint box; the field view the features
// draw through.
#include "Unit1.h"

#include "Canvas.h"

#include <QTimer>
#include <algorithm>

void TMainForm::DrawField() {
    if (!FieldBitmap || FieldBitmap->isNull())
        return;
    {
        TCanvas canvas(*FieldBitmap);
        const FieldPicture::TFieldState state{Task.W(),      Task.H(),         &Solver.Results(),
                                              Task.Is2013(), Task.TargetCol(), Task.TargetRow()};
        FieldPicture::Compose(canvas, FieldPictureSize(), state, Task.Walls(), FLayers);
    }
    // 7. Straight onto the screen, also in the middle of a solve run.
    Field->repaint();
    if (FieldKeys)
        FieldKeys->FieldChanged();
}

QWidget* TMainForm::FieldWidget() const {
    return Field;
}

QString TMainForm::CellAt(QPoint Point) const {
    return CellAt(Point.x(), Point.y());
}

QPoint TMainForm::CellCenter(char16_t Col, int Row) const {
    return FieldGeometry::CellCenter(Col, Row, Task.H());
}

void TMainForm::Redraw() {
    // A layer may have taken or given back room below the field.
    if (FieldBitmap &&
        FieldPictureSize() != FieldPicture::PictureArea(Task.W(), Task.H(), FLayers)) {
        MakePicture();
        AlignFieldPane();
        return;
    }
    DrawField();
}

void TMainForm::MakePicture() {
    *FieldBitmap = MakeFieldBitmap(FieldPicture::PictureArea(Task.W(), Task.H(), FLayers));
    DrawField();
    Field->resize(FieldPictureSize());
}

void TMainForm::AddLayers(const FieldPicture::TExtraLayers* Layers) {
    FLayers.push_back(Layers);
}

void TMainForm::RemoveLayers(const FieldPicture::TExtraLayers* Layers) {
    std::erase(FLayers, Layers);
}

void TMainForm::FieldPaint(QPainter& Painter) {
    if (!FieldBitmap || FieldBitmap->isNull())
        return;
    Painter.drawImage(0, 0, *FieldBitmap);
    // On a screen of another density (the window was moved) the picture is composed again
    // for it, once this paint is over.
    if (FieldBitmap->devicePixelRatio() != std::max<qreal>(1, Field->devicePixelRatioF()) &&
        !FRecomposePending) {
        FRecomposePending = true;
        QTimer::singleShot(0, this, [this] {
            FRecomposePending = false;
            *FieldBitmap = MakeFieldBitmap(FieldPictureSize());
            DrawField();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Field editing and resizing

TWallLine TMainForm::LineAt(int X, int Y) const {
    return FieldGeometry::LineAt(X, Y, Task.W(), Task.H());
}

QString TMainForm::CellAt(int X, int Y) const {
    return FieldGeometry::CellAt(X, Y, Task.W(), Task.H());
}

QImage TMainForm::MakeFieldBitmap(QSize Size) const {
    // At one device pixel per pixel exactly the picture's own pixels; on a denser screen as
    // many device pixels as the screen has, so that lines and text stay sharp.
    const qreal ratio = std::max<qreal>(1, Field->devicePixelRatioF());
    if (ratio == 1)
        return QImage(Size, QImage::Format_RGB32);
    QImage image((QSizeF(Size) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

QSize TMainForm::FieldPictureSize() const {
    return FieldBitmap->deviceIndependentSize().toSize();
}
