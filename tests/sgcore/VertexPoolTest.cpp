// The vertex pool looks only into the cells that the tolerance box around a
// point meets. It must answer as a scan of all 27 cells around the point in
// the same order would: the same index for every point, on clusters of points
// about a tolerance apart laid across cell borders.
#include "src/VertexPool.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace {

// Every stored point in the order the 27-cell scan meets them: cell by cell
// (dx, then dy, then dz from -1 to 1), each cell's points in insertion order.
class ScanPool {
  public:
    int Index(const gp_Pnt& p) {
        const long long c[3] = {Cell(p.X()), Cell(p.Y()), Cell(p.Z())};
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz)
                    for (std::size_t i = 0; i < points_.size(); ++i)
                        if (cells_[i][0] == c[0] + dx && cells_[i][1] == c[1] + dy &&
                            cells_[i][2] == c[2] + dz && points_[i].Distance(p) < kTolerance)
                            return static_cast<int>(i);
        points_.push_back(p);
        cells_.push_back({c[0], c[1], c[2]});
        return static_cast<int>(points_.size()) - 1;
    }

  private:
    static constexpr double kTolerance = sgkernel::kJoinTolerance;
    static long long Cell(double v) {
        return static_cast<long long>(std::floor(v / (4 * kTolerance)));
    }
    std::vector<gp_Pnt> points_;
    std::vector<std::array<long long, 3>> cells_;
};

TEST(VertexPoolTest, AnswersAsTheFullScan) {
    const double tol = sgkernel::kJoinTolerance;
    const struct {
        const char* name;
        gp_Pnt centre;
    } cases[] = {
        {"at the origin", gp_Pnt(0, 0, 0)},
        {"on a cell corner", gp_Pnt(4 * tol, -8 * tol, 12 * tol)},
        {"far out", gp_Pnt(1234.5678, -987.654, 42.0)},
    };
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> offset(-2.5 * tol, 2.5 * tol);
    for (const auto& c : cases) {
        sgkernel::VertexPool pool;
        ScanPool scan;
        for (int i = 0; i < 400; ++i) {
            const gp_Pnt p(c.centre.X() + offset(random), c.centre.Y() + offset(random),
                           c.centre.Z() + offset(random));
            ASSERT_EQ(scan.Index(p), pool.Index(p)) << c.name << " point " << i;
        }
    }
}

// Points spread over many cells, each site met again and again with some
// jitter: the pool's table of cells grows while it answers.
TEST(VertexPoolTest, AnswersAsTheFullScanOverManyCells) {
    const double tol = sgkernel::kJoinTolerance;
    std::mt19937_64 random(23);
    std::uniform_int_distribution<int> site(0, 299);
    std::uniform_real_distribution<double> jitter(-0.6 * tol, 0.6 * tol);
    sgkernel::VertexPool pool;
    ScanPool scan;
    for (int i = 0; i < 1500; ++i) {
        const int s = site(random);
        const gp_Pnt p((s % 10) * 3 * tol + jitter(random),
                       (s / 10 % 10) * 3 * tol + jitter(random),
                       (s / 100) * 3 * tol + jitter(random));
        ASSERT_EQ(scan.Index(p), pool.Index(p)) << "point " << i;
    }
    EXPECT_GT(pool.Points().size(), 300u);
}

// Points met again exactly, both those the pool stored and those it merged
// into another: a merged point asked again may now lie nearer a point stored
// after it was first asked, which the scan finds first.
TEST(VertexPoolTest, AnswersAsTheFullScanForPointsMetAgain) {
    const double tol = sgkernel::kJoinTolerance;
    std::mt19937_64 random(37);
    std::uniform_int_distribution<int> site(0, 49);
    std::uniform_real_distribution<double> jitter(-0.9 * tol, 0.9 * tol);
    std::vector<gp_Pnt> asked;
    sgkernel::VertexPool pool;
    ScanPool scan;
    for (int i = 0; i < 3000; ++i) {
        gp_Pnt p;
        if (!asked.empty() && random() % 2 == 0) {
            p = asked[random() % asked.size()];
        } else {
            const int s = site(random);
            p = gp_Pnt((s % 5) * 1.5 * tol + jitter(random),
                       (s / 5 % 5) * 1.5 * tol + jitter(random),
                       (s / 25) * 1.5 * tol + jitter(random));
            asked.push_back(p);
        }
        ASSERT_EQ(scan.Index(p), pool.Index(p)) << "point " << i;
    }
}

} // namespace
