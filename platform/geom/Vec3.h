// Points, vectors and 4x4 affine matrices shared by the solid kernel layer and
// the geometry library's extraction code. No kernel dependency.
#pragma once

#include <cmath>

struct SG_POINT {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

using SG_VECTOR = SG_POINT;

inline SG_POINT operator+(const SG_POINT& a, const SG_POINT& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline SG_POINT operator-(const SG_POINT& a, const SG_POINT& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline SG_POINT operator*(const SG_POINT& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}

namespace sgSpaceMath {

inline double PointsDistance(const SG_POINT& a, const SG_POINT& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline double VectorsScalarMult(const SG_POINT& a, const SG_POINT& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline SG_POINT VectorsVectorMult(const SG_POINT& a, const SG_POINT& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Scales v to unit length in place; a zero vector stays zero. Answers false then.
inline bool NormalVector(SG_POINT& v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(len > 0.0) || !std::isfinite(len))
        return false;
    v.x /= len;
    v.y /= len;
    v.z /= len;
    return true;
}

} // namespace sgSpaceMath

// Affine transformation of points and vectors. Multiply(R) appends R: the
// composed matrix applies this matrix first, then R.
class sgCMatrix {
  public:
    sgCMatrix() { Identity(); }

    void Identity() {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m_[r][c] = r == c ? 1.0 : 0.0;
    }

    void Translate(const SG_POINT& v) {
        sgCMatrix t;
        t.m_[0][3] = v.x;
        t.m_[1][3] = v.y;
        t.m_[2][3] = v.z;
        Multiply(t);
    }

    // Turn by angle (radians) about the axis through point along dir,
    // counter-clockwise when the axis points at the viewer.
    void Rotate(const SG_POINT& point, const SG_POINT& dir, double angle) {
        SG_POINT u = dir;
        if (!sgSpaceMath::NormalVector(u))
            return;
        const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
        sgCMatrix r;
        r.m_[0][0] = t * u.x * u.x + c;
        r.m_[0][1] = t * u.x * u.y - s * u.z;
        r.m_[0][2] = t * u.x * u.z + s * u.y;
        r.m_[1][0] = t * u.x * u.y + s * u.z;
        r.m_[1][1] = t * u.y * u.y + c;
        r.m_[1][2] = t * u.y * u.z - s * u.x;
        r.m_[2][0] = t * u.x * u.z - s * u.y;
        r.m_[2][1] = t * u.y * u.z + s * u.x;
        r.m_[2][2] = t * u.z * u.z + c;
        // Move the axis point to the origin, turn, move back.
        SG_POINT back = point;
        SG_POINT to = {-point.x, -point.y, -point.z};
        Translate(to);
        Multiply(r);
        Translate(back);
    }

    // Appends other: afterwards this applies itself first, then other.
    void Multiply(const sgCMatrix& other) {
        double res[4][4];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                double s = 0.0;
                for (int k = 0; k < 4; ++k)
                    s += other.m_[r][k] * m_[k][c];
                res[r][c] = s;
            }
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                m_[r][c] = res[r][c];
    }

    void SetMatrix(const sgCMatrix& other) { *this = other; }

    void ApplyMatrixToPoint(SG_POINT& p) const {
        const SG_POINT q = p;
        p.x = m_[0][0] * q.x + m_[0][1] * q.y + m_[0][2] * q.z + m_[0][3];
        p.y = m_[1][0] * q.x + m_[1][1] * q.y + m_[1][2] * q.z + m_[1][3];
        p.z = m_[2][0] * q.x + m_[2][1] * q.y + m_[2][2] * q.z + m_[2][3];
    }

    // Transforms the direction vec (anchored at point) in place; the
    // translation part does not act on it.
    void ApplyMatrixToVector(const SG_POINT& /*point*/, SG_POINT& vec) const {
        const SG_POINT q = vec;
        vec.x = m_[0][0] * q.x + m_[0][1] * q.y + m_[0][2] * q.z;
        vec.y = m_[1][0] * q.x + m_[1][1] * q.y + m_[1][2] * q.z;
        vec.z = m_[2][0] * q.x + m_[2][1] * q.y + m_[2][2] * q.z;
    }

    double At(int r, int c) const { return m_[r][c]; }

  private:
    double m_[4][4];
};
