// The wall request's text against a literal reference: the request built as a
// picojson document and serialised, on randomized walls from fixed seeds with
// numbers at every edge of the number formats.
#include "../common/PortableRandom.h"

#include "Geometry/Arc2D.h"
#include "generation/WallRequest.h"

#include <picojson.h>

#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <limits>
#include <string>

namespace {

// Builds each request a second way, as a picojson document serialised, and compares it byte for
// byte with the writers in WallRequest.h over 3000 seeded snapshots. RandomSnapshot draws
// plausible walls, and for half the seeds it mixes in numbers from EdgyNumber that stress the
// number format. Non-finite numbers appear only for seeds divisible by 7. Each described wall's
// polygon request must equal the reference request reparsed with the depths set and "internal"
// false.
constexpr double Pi = 3.14159265358979323846;

// picojson objects are maps, so serialising writes keys in byte order, whatever order they were
// set in.
picojson::value Point2(const API_Coord& c) {
    picojson::object o;
    o["x"] = picojson::value(c.x);
    o["y"] = picojson::value(c.y);
    return picojson::value(o);
}

picojson::value Point3(const API_Coord3D& c) {
    picojson::object o;
    o["x"] = picojson::value(c.x);
    o["y"] = picojson::value(c.y);
    o["z"] = picojson::value(c.z);
    return picojson::value(o);
}

// picojson numbers are doubles, so integers pass through double.
picojson::value Whole(int32_t v) {
    return picojson::value(static_cast<double>(v));
}

// The request as a picojson document, serialised; "{}" for a wall of another
// body count or a number that is not finite.
std::string Reference(const WallSnapshot& s, double startDepth, double endDepth) {
    // A snapshot with other than one body is refused before anything is built.
    if (s.bodyCount != 1)
        return "{}";
    // picojson refuses a NaN or infinite number with std::overflow_error, and the catch turns that
    // into "{}".
    try {
        picojson::object doc;
        picojson::array vertices, edges, polygons, normals, skins, plan;
        for (const API_Coord3D& v : s.vertices)
            vertices.push_back(Point3(v));
        for (const API_EdgeType& e : s.edges) {
            picojson::object o;
            o["vert1"] = Whole(e.vert1);
            o["vert2"] = Whole(e.vert2);
            edges.push_back(picojson::value(o));
        }
        for (const auto& p : s.polygons) {
            picojson::array refs;
            for (int32_t r : p)
                refs.push_back(Whole(r));
            polygons.push_back(picojson::value(refs));
        }
        for (const API_Coord3D& n : s.normals)
            normals.push_back(Point3(n));
        doc["vertices"] = picojson::value(vertices);
        doc["edges"] = picojson::value(edges);
        doc["polygons"] = picojson::value(polygons);
        doc["normals"] = picojson::value(normals);
        const API_WallType& w = s.wall;
        picojson::object refline;
        refline["start"] = Point2(w.begC);
        refline["end"] = Point2(w.endC);
        doc["refline"] = picojson::value(refline);
        doc["offsetfromoutside"] = picojson::value(w.offsetFromOutside);
        doc["angle"] = picojson::value(w.angle);
        doc["thickness"] = picojson::value(w.thickness);
        doc["flipped"] = picojson::value(w.flipped);
        doc["height"] = picojson::value(w.height);
        doc["slantalpha"] = picojson::value(w.slantAlpha);
        doc["slantbeta"] = picojson::value(w.slantBeta);
        // Trapezoid and polygonal kinds keep their codes and any other kind becomes 0. Any |angle|
        // above 1e-6 then forces 3, e.g. 2e-6 gives 3 while 5e-7 keeps the kind.
        int32_t type = w.type == APIWtyp_Trapez || w.type == APIWtyp_Poly ? w.type : 0;
        if (std::fabs(w.angle) > 1e-6)
            type = 3;
        doc["walltype"] = Whole(type);
        if (type == 3) {
            API_Coord centre{0, 0};
            // The chord rule comes first. When it refuses a very small angle, ArcGetOrigo supplies
            // the exact centre.
            if (!ArcCentreFromChord(w.begC, w.endC, w.angle, centre))
                Geometry::ArcGetOrigo(&w.begC, &w.endC, w.angle, &centre);
            doc["origo"] = Point2(centre);
        }
        for (const WallSkin& k : s.composites) {
            picojson::object o;
            o["thickness"] = picojson::value(k.thickness);
            o["core"] = Whole(k.core);
            skins.push_back(picojson::value(o));
        }
        doc["composites"] = picojson::value(skins);
        for (double d : s.polygon2d)
            plan.push_back(picojson::value(d));
        doc["polygon2d"] = picojson::value(plan);
        doc["startdepth"] = picojson::value(startDepth);
        doc["enddepth"] = picojson::value(endDepth);
        return picojson::value(doc).serialize();
    } catch (const std::exception&) {
        return "{}";
    }
}

// The polygon request as it was made: the request parsed, its depths set,
// "internal" false, serialised again.
std::string ReferencePolygonRequest(const std::string& request, double startDepth,
                                    double endDepth) {
    picojson::value doc;
    // EXPECT is used because ASSERT cannot return from a function that returns a value.
    EXPECT_TRUE(picojson::parse(doc, request).empty());
    picojson::object& root = doc.get<picojson::object>();
    root["startdepth"] = picojson::value(startDepth);
    root["enddepth"] = picojson::value(endDepth);
    root["internal"] = picojson::value(false);
    return doc.serialize();
}

// A number from every corner of the two formats: whole and not, around
// 2^53, around the exponents where %.17g turns to exponent form, tiny,
// subnormal, huge, negative zero; rarely one that is not finite.
double EdgyNumber(testcommon::PortableRandom& r, bool allowNonFinite) {
    // Above 2^53 doubles are spaced 2 apart, so 2^53 plus an even step is exactly representable.
    const double two53 = 9007199254740992.0;
    // Of the 16 branches, 9 to 15 fall to the plain uniform draw.
    switch (r.Int(0, 15)) {
    case 0:
        return std::round(r.Uniform(-1e6, 1e6));
    case 1:
        return -0.0;
    case 2:
        return two53 + r.Int(-2, 2) * 2.0;
    case 3:
        // 1e-6 to 1e20 spans where %.17g switches to exponent form, below 1e-4 and from 1e17.
        return std::pow(10.0, r.Int(-6, 20)) * (r.Chance(0.5) ? 1 : -1);
    case 4:
        // Scales reach the subnormal range and approach the largest double.
        return r.Uniform(-1, 1) * std::pow(10.0, r.Int(-320, 308));
    case 5:
        return std::numeric_limits<double>::denorm_min() * r.Int(1, 1000);
    case 6:
        return std::numeric_limits<double>::max() * r.Uniform(-1, 1);
    case 7:
        return r.Int(-10, 10) / 10.0;
    case 8:
        // A non-finite number is drawn only when allowed and then one time in ten. Otherwise 0.2
        // is used, which prints with 17 digits.
        if (allowNonFinite && r.Chance(0.1))
            return r.Chance(0.5) ? std::numeric_limits<double>::quiet_NaN()
                                 : -std::numeric_limits<double>::infinity();
        return 0.2;
    default:
        return r.Uniform(-50, 50);
    }
}

WallSnapshot RandomSnapshot(uint64_t seed) {
    testcommon::PortableRandom r(seed);
    const bool edgy = r.Chance(0.5);
    const auto num = [&](double lo, double hi) {
        // Because of the short-circuit, Chance is drawn only for edgy seeds, and 30% of their
        // numbers are edgy.
        return edgy && r.Chance(0.3) ? EdgyNumber(r, seed % 7 == 0) : r.Uniform(lo, hi);
    };
    WallSnapshot s;
    // One seed in twenty gets a body count from 0 to 3, which may still be 1.
    s.bodyCount = r.Chance(0.05) ? r.Int(0, 3) : 1;
    API_WallType& w = s.wall;
    w.begC = {num(-30, 30), num(-30, 30)};
    w.endC = {num(-30, 30), num(-30, 30)};
    // Every element of the table is evaluated, so num(-3, 3) is drawn even when another angle is
    // picked. The fixed angles sit on both sides of the 1e-6 arc threshold and at plus and minus a
    // half turn.
    const double angles[] = {0.0, -0.0, 2e-6, 5e-7, Pi, -Pi, num(-3, 3)};
    w.angle = angles[r.Int(0, 6)];
    w.type = r.Int(0, 3);
    w.thickness = num(0.1, 0.6);
    w.height = num(2, 4);
    w.flipped = r.Chance(0.5);
    w.offsetFromOutside = num(-0.2, 0.2);
    w.slantAlpha = num(1.2, 1.9);
    w.slantBeta = num(1.2, 1.9);
    const int nv = r.Int(0, 12);
    for (int i = 0; i < nv; ++i)
        s.vertices.push_back({num(-30, 30), num(-30, 30), num(0, 4)});
    const int ne = r.Int(0, 12);
    for (int i = 0; i < ne; ++i)
        s.edges.push_back({r.Int(1, 1000000), r.Int(-5, 12)});
    const int np = r.Int(0, 5);
    for (int i = 0; i < np; ++i) {
        std::vector<int32_t> refs;
        for (int k = r.Int(0, 8); k > 0; --k)
            refs.push_back(r.Chance(0.1) ? 0 : r.Int(-2147483647, 2147483647) / 1000);
        s.polygons.push_back(refs);
        // Each polygon gets one normal, keeping the two lists the same length.
        s.normals.push_back({num(-1, 1), num(-1, 1), num(-1, 1)});
    }
    for (int i = r.Int(0, 4); i > 0; --i)
        s.composites.push_back({num(0.01, 0.3), r.Int(0, 1)});
    for (int i = r.Int(0, 6); i > 0; --i) {
        // Plan entries follow the host layout: a 0 with x and y, or a 1 with seven numbers ending
        // in the arc angle.
        if (r.Chance(0.5))
            s.polygon2d.insert(s.polygon2d.end(), {0.0, num(-30, 30), num(-30, 30)});
        else
            s.polygon2d.insert(s.polygon2d.end(), {1.0, num(-30, 30), num(-30, 30), num(-30, 30),
                                                   num(-30, 30), num(0, 40), num(-3, 3)});
    }
    return s;
}

TEST(WallRequestText, RandomizedWallsAsTheReferenceWritesThem) {
    int described = 0;
    for (uint64_t seed = 1; seed <= 3000; ++seed) {
        SCOPED_TRACE(seed);
        const WallSnapshot s = RandomSnapshot(seed);
        // The depths come from their own generator, so changing RandomSnapshot's draws does not
        // change them.
        testcommon::PortableRandom r(seed + 1000000);
        const double start = r.Chance(0.5) ? -1.0 : EdgyNumber(r, false);
        const double end = r.Chance(0.5) ? -1.0 : EdgyNumber(r, false);
        const std::string expected = Reference(s, -1.0, -1.0);
        ASSERT_EQ(WriteWallRequest(s, -1.0, -1.0), expected);
        // Half the time each depth stays -1, otherwise it is a finite edgy number.
        ASSERT_EQ(WriteWallRequest(s, start, end), Reference(s, start, end));
        const WallRequest request = MakeWallRequest(s);
        // IsDescribed must agree with the reference being non-empty.
        ASSERT_EQ(IsDescribed(request), expected != "{}");
        if (expected == "{}")
            continue;
        ++described;
        ASSERT_EQ(WritePolygonRequest(request, start, end),
                  ReferencePolygonRequest(expected, start, end));
    }
    // Requiring more than 2000 described seeds out of 3000 keeps the generator from drifting into
    // mostly empty documents.
    EXPECT_GT(described, 2000);
}

TEST(WallRequestText, PolygonRequestRefusesADepthThatIsNotFinite) {
    WallSnapshot s;
    s.bodyCount = 1;
    const WallRequest request = MakeWallRequest(s);
    // Unlike WriteWallRequest, which gives "{}", a NaN or infinite depth makes the polygon writer
    // throw std::overflow_error.
    EXPECT_THROW(WritePolygonRequest(request, std::nan(""), 0.5), std::overflow_error);
    EXPECT_THROW(WritePolygonRequest(request, 0.05, HUGE_VAL), std::overflow_error);
}

} // namespace
