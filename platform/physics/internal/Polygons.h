// Plane geometry for polygon colliders: cleaning outlines, orienting chain loops and cutting simple
// polygons into the small convex pieces Box2D can simulate. Results go into lists the caller keeps,
// so cutting the same shapes again (a respawned vehicle) takes no memory once they have held as much.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace platform::physics_internal {

using Loop = std::vector<Vec2>;

// Loops one after another in one list of points.
class LoopList {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::span<const Vec2> operator[](std::size_t i) const { return {points_.data() + start(i), length(i)}; }
    std::span<Vec2> operator[](std::size_t i) { return {points_.data() + start(i), length(i)}; }
    void clear() {
        points_.clear();
        ends_.clear();
    }
    void add(std::span<const Vec2> loop) {
        points_.insert(points_.end(), loop.begin(), loop.end());
        ends_.push_back(points_.size());
    }
    // Appends points to the last loop.
    void extendLast(std::span<const Vec2> more) {
        points_.insert(points_.end(), more.begin(), more.end());
        ends_.back() = points_.size();
    }

private:
    std::size_t start(std::size_t i) const { return i ? ends_[i - 1] : 0; }
    std::size_t length(std::size_t i) const { return ends_[i] - start(i); }

    std::vector<Vec2> points_;
    std::vector<std::size_t> ends_;
};

// Pieces are never larger than this, whatever the caller allows (Box2D's polygons hold 8 points).
constexpr int kMaxPieceVertices = 8;

// The working lists of a cut, kept by the caller from one cut to the next.
struct CutScratch {
    struct Piece {
        int size = 0;
        int at[kMaxPieceVertices];
    };
    Loop loop, poly;
    std::vector<int> idx;
    std::vector<Piece> pieces;
};

// Drops points closer than `weld` to the previous one (the closing point included) and points that lie
// on the straight line through their neighbours. `out` must not be `points`.
void cleanLoop(std::span<const Vec2> points, float weld, Loop& out);
// Positive for counter-clockwise loops.
float signedArea(std::span<const Vec2> loop);
bool pointInLoop(Vec2 p, std::span<const Vec2> loop);
// Outlines counter-clockwise, holes (loops inside an odd number of others) clockwise, as one-sided
// chains need them to collide from the outside of the solid.
void orientLoops(LoopList& loops);
// Convex pieces of at most `maxVertices` points, counter-clockwise, covering a simple loop of either
// winding (ear clipping, then merging neighbours while they stay convex), into `out`. False, with `out`
// empty, when the loop is not simple.
bool convexPieces(std::span<const Vec2> loop, int maxVertices, CutScratch& scratch, LoopList& out);
// Counter-clockwise convex hull without repeated or collinear points; `work` is scratch.
void convexHull(std::span<const Vec2> points, Loop& hull, Loop& work);
// A convex counter-clockwise polygon cut into fans of at most `maxVertices` points, into `out`.
void splitConvex(std::span<const Vec2> convex, int maxVertices, LoopList& out);

} // namespace platform::physics_internal
