#pragma once
// The field picture: the whole composition of the field (background, marked cells with the
// paths of the 2011 form, dotted grid with its labels, border, walls, target) onto any canvas,
// in pixels of the window's picture. The window composes it on its off-screen bitmap; the
// worksheet on a PDF page through a scaled painter, where it stays vector drawing. Reads the
// state it is given; painting changes nothing of the task.
#include "Canvas.h"
#include "FieldGeometry.h"
#include "robot_engine.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace FieldPicture {

// The picture's geometry, named here too for the code that draws it.
using FieldGeometry::CellCenter;
using FieldGeometry::CellSize;
using FieldGeometry::DeriveWallLine;
using FieldGeometry::Margin;
using FieldGeometry::PictureSize;

// What the picture shows besides the walls.
struct TFieldState {
    int W = 6, H = 6;
    const robot::TStrings* Results = nullptr; // marked cells with their paths; may be null
    bool Is2013 = true;                       // the target, or else the paths
    char16_t TargetCol = u'a';
    int TargetRow = 6;
};

// Layers of the window's own, each drawn when set: right after the background, right after
// the marked cells (before the grid), and over everything (after the target). A layer may
// also take room below the field's picture: RoomBelow gives its height for a picture of a
// given width (0 for none), and Below draws into it, Top being the room's first pixel row.
struct TExtraLayers {
    std::function<void(TCanvas&)> Beneath, AboveMarks, OnTop;
    std::function<int(int Width)> RoomBelow;
    std::function<void(TCanvas&, int Top, int Width)> Below;
};
// The picture of a W x H field with the room its layers take below it.
QSize PictureArea(int W, int H, std::span<const TExtraLayers* const> Layers);

// One result entry's path, start cell first (blue line through the cell centres, a dot on
// the last).
void DrawPath(TCanvas& Canvas, const std::vector<robot::TCellAddress>& Cells, int H);
// The red disc with a white rim on the target cell.
void DrawTarget(TCanvas& Canvas, char16_t Col, int Row, int H);

// The whole picture on Canvas, the background filling Area from (0, 0), with the given
// layers in their order. The walls are drawn from their texts (lower case); only those inside
// the field are drawn. Nothing of the task changes.
void Compose(TCanvas& Canvas, QSize Area, const TFieldState& State, const robot::TStrings& Walls,
             std::span<const TExtraLayers* const> Layers = {});

} // namespace FieldPicture
