// The frame of one wall: its reference line (straight or an arc), the
// lateral position of its two long faces at any height, and the plan point
// at a distance along the reference line. Checks the wall's fields once.
#pragma once

#include "model/ElementShapes.h"

namespace hostsim {

enum class WallSide { Right, Left };

class WallFrame {
  public:
    // Throws std::invalid_argument when the wall cannot be built.
    explicit WallFrame(const WallShape& wall);

    bool Curved() const { return curved_; }
    double Length() const { return length_; } // along the reference line
    double ArcAngle() const { return arcAngle_; }
    API_Coord Centre() const { return centre_; }

    // Lateral offset u (to the right of the reference line) of a long face
    // at height z above the base.
    double FaceOffset(WallSide side, double z) const;
    // Plan point at distance s along the reference line, u to its right.
    API_Coord At(double s, double u) const;
    // Unit tangent of the reference line at distance s.
    API_Coord Tangent(double s) const;
    // Radius of the arc that a point at lateral offset u runs on.
    double RadiusAt(double u) const;

  private:
    API_Coord begin_;
    API_Coord dir_{1, 0};
    double arcAngle_ = 0;
    bool curved_ = false;
    double length_ = 0;
    API_Coord centre_{0, 0};
    double radius_ = 0;                     // of the reference line
    double beginAngle_ = 0;                 // polar angle of begin about the centre
    double sign_ = 1;                       // sign of the arc angle
    double outside0_ = 0, outsideLean_ = 0; // outside face: u = outside0_ + z * outsideLean_
    double inside0_ = 0, insideLean_ = 0;
    bool flipped_ = false;
};

} // namespace hostsim
