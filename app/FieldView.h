#pragma once
// TFieldView: what a feature of the window may ask of the field picture, without knowing the
// window: the widget the picture is shown in (its mouse events come in pixels of the
// picture), the cell under a point and the centre of a cell, a redraw, and layers of its own
// drawn into every picture. The window implements it; tests implement it on an image.
#include "FieldPicture.h"

#include <QPoint>
#include <QString>

class QWidget;

class TFieldView {
public:
    virtual ~TFieldView() = default;

    virtual QWidget* FieldWidget() const = 0;
    // The address of the cell under a point of the picture ("a6"), or an empty text.
    virtual QString CellAt(QPoint Point) const = 0;
    // The centre pixel of a cell (column letter, row number with 1 at the bottom).
    virtual QPoint CellCenter(char16_t Col, int Row) const = 0;
    // Composes the picture again from the task and shows it at once.
    virtual void Redraw() = 0;
    // Layers drawn into every picture from now on, in the order added, until removed. The
    // view does not own them.
    virtual void AddLayers(const FieldPicture::TExtraLayers* Layers) = 0;
    virtual void RemoveLayers(const FieldPicture::TExtraLayers* Layers) = 0;
};
