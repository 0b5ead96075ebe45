// Two builds of the QUOLIX library side by side, and one request repeated for
// instruction counts (callgrind):
//   quolix_compare compare <old.so> <new.so> [count per family]
//     answers every random request (fixed seeds) with both libraries and
//     prints how many answers differ, and by how much at most;
//   quolix_compare run <lib.so> <case> <repeats>
//     repeats one benchmark request (window, curved36, windows<n>, facets<n>,
//     copied<n>: a curved wall of n facets whose faces were all written twice).
#include "RandomRequests.h"

#include <dlfcn.h>
#include <picojson.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace quolix_test;

using RequestFn = int32_t (*)(int32_t, const char*, char*, int32_t*);

// Holds one build of the library, opened with dlopen, and its three request exports. The
// destructor closes the handle, so copying is deleted to keep a single owner per handle.
class Library {
  public:
    explicit Library(const std::string& path) {
        // RTLD_NOW resolves every symbol at load, so a broken build fails here rather than on its
        // first request. RTLD_LOCAL keeps the old and new builds' symbols from being used to
        // resolve each other.
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            throw std::runtime_error("cannot load " + path + ": " + dlerror());
        wall_ = Bind("QUOLIX_GetWallPolygon");
        slab_ = Bind("QUOLIX_GetSlabPolygon");
        roof_ = Bind("QUOLIX_GetRoofPolygon");
    }
    ~Library() { dlclose(handle_); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    struct Result {
        int32_t code = 0;
        std::string answer;
    };

    // Asks twice: first with a null buffer so the export reports the answer's length, then with a
    // buffer of that size. The code kept is the first call's. Any kind other than Wall or Slab
    // goes to the roof export.
    Result Run(RequestKind kind, const std::string& request) const {
        const RequestFn fn = kind == RequestKind::Wall   ? wall_
                             : kind == RequestKind::Slab ? slab_
                                                         : roof_;
        Result r;
        int32_t length = 0;
        r.code = fn(1, request.c_str(), nullptr, &length);
        // At least one byte, so an answer length of 0 still leaves a NUL and the answer comes out
        // empty.
        std::vector<char> buffer(static_cast<size_t>(std::max(length, 1)), '\0');
        fn(1, request.c_str(), buffer.data(), &length);
        // Copies the buffer up to its first NUL byte.
        r.answer = buffer.data();
        return r;
    }

  private:
    // Throws when an export is missing, so a constructed Library always has all three pointers
    // set.
    RequestFn Bind(const char* name) {
        void* p = dlsym(handle_, name);
        if (!p)
            throw std::runtime_error(std::string("missing export ") + name);
        return reinterpret_cast<RequestFn>(p);
    }
    void* handle_ = nullptr;
    RequestFn wall_ = nullptr, slab_ = nullptr, roof_ = nullptr;
};

// Largest coordinate difference of two answers of the same shape; -1 when
// their polygons, loops or points do not pair up.
double AnswerDifference(const std::string& a, const std::string& b) {
    // picojson::parse returns an empty string on success. Any parse error or non-object root
    // counts as not pairing up.
    picojson::value va, vb;
    if (!picojson::parse(va, a).empty() || !picojson::parse(vb, b).empty())
        return -1;
    if (!va.is<picojson::object>() || !vb.is<picojson::object>())
        return -1;
    const picojson::array& pa = va.get("polygons").get<picojson::array>();
    const picojson::array& pb = vb.get("polygons").get<picojson::array>();
    if (pa.size() != pb.size())
        return -1;
    double worst = 0;
    for (size_t i = 0; i < pa.size(); ++i) {
        // Polygons are paired by position. A different outer loop index means their loops cannot
        // be compared point for point.
        if (pa[i].get("outerIndex").get<double>() != pb[i].get("outerIndex").get<double>())
            return -1;
        const picojson::array& la = pa[i].get("loops").get<picojson::array>();
        const picojson::array& lb = pb[i].get("loops").get<picojson::array>();
        if (la.size() != lb.size())
            return -1;
        for (size_t j = 0; j < la.size(); ++j) {
            const picojson::array& qa = la[j].get<picojson::array>();
            const picojson::array& qb = lb[j].get<picojson::array>();
            if (qa.size() != qb.size())
                return -1;
            // Largest absolute difference over x, y and z of every paired point; e.g. (1, 2, 0)
            // against (1, 2.003, 0) gives 0.003.
            for (size_t k = 0; k < qa.size(); ++k)
                for (const char* c : {"x", "y", "z"})
                    worst = std::max(
                        worst, std::fabs(qa[k].get(c).get<double>() - qb[k].get(c).get<double>()));
        }
    }
    return worst;
}

RandomRequest WallWithWindows(int count) {
    StraightWall w;
    w.length = 0.5 * count + 0.5;
    for (int i = 0; i < count; ++i)
        w.openings.push_back({0.1 + 0.5 * i, 1.0, 0.4 + 0.5 * i, 1.6});
    return {"windows" + std::to_string(count), RequestKind::Wall, WallRequest(w)};
}

RandomRequest RandomWindowRow(std::uint64_t seed) {
    RandomSource r(seed);
    StraightWall w;
    const int count = r.Int(1, 80);
    w.direction = r.Uniform(-kPi, kPi);
    w.length = 0.5 * count + r.Uniform(0.3, 2);
    w.flipped = r.Chance(0.5);
    for (int i = 0; i < count; ++i) {
        const double u0 = 0.5 * i + r.Uniform(0.05, 0.15);
        const double z0 = r.Chance(0.2) ? 0.0 : r.Uniform(0.3, 1.2);
        w.openings.push_back({u0, z0, u0 + r.Uniform(0.1, 0.3), z0 + r.Uniform(0.3, 1.5)});
    }
    return {"window row " + std::to_string(seed), RequestKind::Wall, WallRequest(w)};
}

// 90 to 400 facets on a radius of 3 to 12, with the arc's span drawn from 30 to 300 before it is
// passed to Degrees.
RandomRequest RandomManyFacets(std::uint64_t seed) {
    RandomSource r(seed);
    CurvedWall w;
    w.centre = {r.Uniform(-20, 20), r.Uniform(-20, 20)};
    w.radius = r.Uniform(3, 12);
    w.startAngle = r.Uniform(-kPi, kPi);
    w.endAngle = w.startAngle + Degrees(r.Uniform(30, 300));
    w.facets = r.Int(90, 400);
    return {"facets " + std::to_string(seed), RequestKind::Wall, WallRequest(w)};
}

RandomRequest CurvedWithFacets(int facets) {
    CurvedWall w = QuarterWall();
    w.facets = facets;
    return {"facets" + std::to_string(facets), RequestKind::Wall, WallRequest(w)};
}

// Every face of the body written twice, as a careless exporter might.
RandomRequest CopiedFaces(int facets) {
    CurvedWall w = QuarterWall();
    w.facets = facets;
    picojson::value v;
    picojson::parse(v, WallRequest(w));
    picojson::array& polygons = v.get<picojson::object>()["polygons"].get<picojson::array>();
    picojson::array& normals = v.get<picojson::object>()["normals"].get<picojson::array>();
    // The arrays are copied first because inserting a vector's own range into itself is not
    // allowed. Polygons and normals are doubled alike, so the normal at index i still goes with
    // polygon i.
    const picojson::array p0 = polygons, n0 = normals;
    polygons.insert(polygons.end(), p0.begin(), p0.end());
    normals.insert(normals.end(), n0.begin(), n0.end());
    return {"copied" + std::to_string(facets), RequestKind::Wall, v.serialize()};
}

RandomRequest NamedCase(const std::string& name) {
    // Reads the number that follows a prefix of the given length, e.g. "windows12" gives 12. atoi
    // gives 0 when no digits follow.
    auto number = [&](size_t prefix) { return std::atoi(name.c_str() + prefix); };
    if (name == "window")
        return {name, RequestKind::Wall, WallRequest(WindowWall())};
    if (name == "curved36")
        return {name, RequestKind::Wall, WallRequest(QuarterWall())};
    // rfind with position 0 is a prefix test. The bare name "window" was already matched exactly
    // above.
    if (name.rfind("windows", 0) == 0)
        return WallWithWindows(number(7));
    if (name.rfind("facets", 0) == 0)
        return CurvedWithFacets(number(6));
    if (name.rfind("copied", 0) == 0)
        return CopiedFaces(number(6));
    throw std::runtime_error("unknown case " + name);
}

// Every family is driven by seeds 1000, 1001, ..., so both libraries, and every run of the tool,
// see the same requests.
int Compare(const std::string& oldPath, const std::string& newPath, int count) {
    Library oldLib(oldPath), newLib(newPath);
    const std::vector<std::pair<const char*, std::function<RandomRequest(std::uint64_t)>>>
        families = {{"straight", RandomStraightWall},
                    {"curved", RandomCurvedWall},
                    {"slab", RandomSlab},
                    {"roof", RandomRoof},
                    {"window rows", RandomWindowRow},
                    {"many facets", RandomManyFacets}};
    int total = 0, differing = 0, unpaired = 0;
    double worst = 0;
    for (const auto& family : families) {
        int familyDiffering = 0;
        double familyWorst = 0;
        // The many-facets family runs on a tenth of the count, e.g. 100 requests for a count of
        // 1000.
        const int n = std::string(family.first) == "many facets" ? count / 10 : count;
        for (int i = 0; i < n; ++i) {
            const RandomRequest request = family.second(1000 + static_cast<std::uint64_t>(i));
            const Library::Result a = oldLib.Run(request.kind, request.text);
            const Library::Result b = newLib.Run(request.kind, request.text);
            ++total;
            // Identical codes and texts count as agreeing; anything else counts as differing.
            if (a.code == b.code && a.answer == b.answer)
                continue;
            ++familyDiffering;
            // Different codes are not measured. They count as not pairing up, along with the
            // answers AnswerDifference rejects.
            const double d = a.code == b.code ? AnswerDifference(a.answer, b.answer) : -1;
            if (d < 0) {
                ++unpaired;
                std::printf("  %s: answers do not pair up\n", request.name.c_str());
            } else {
                familyWorst = std::max(familyWorst, d);
            }
        }
        std::printf("%-12s %5d requests, %4d answers differ, largest coordinate difference %.3g\n",
                    family.first, n, familyDiffering, familyWorst);
        differing += familyDiffering;
        worst = std::max(worst, familyWorst);
    }
    std::printf("all          %5d requests, %4d answers differ (%d not pairing up), largest "
                "coordinate difference %.3g\n",
                total, differing, unpaired, worst);
    // Exits with 1 only when some answers do not pair up; coordinate differences alone still give
    // 0.
    return unpaired == 0 ? 0 : 1;
}

int Repeat(const std::string& path, const std::string& name, int repeats) {
    Library lib(path);
    const RandomRequest request = NamedCase(name);
    size_t bytes = 0;
    // Each repeat runs both export calls, but only the last answer's size is kept for the report.
    for (int i = 0; i < repeats; ++i)
        bytes = lib.Run(request.kind, request.text).answer.size();
    std::printf("%s: %d requests, answer %zu bytes\n", name.c_str(), repeats, bytes);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        // The count defaults to 1000 when it is not given.
        if (mode == "compare" && (argc == 4 || argc == 5))
            return Compare(argv[2], argv[3], argc == 5 ? std::atoi(argv[4]) : 1000);
        if (mode == "run" && argc == 5)
            return Repeat(argv[2], argv[3], std::atoi(argv[4]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // Load failures, missing exports and unknown case names all end here with code 2, the same
        // code as a usage error.
        return 2;
    }
    std::fprintf(stderr,
                 "usage: %s compare <old.so> <new.so> [count]\n"
                 "       %s run <lib.so> <case> <repeats>\n",
                 argv[0], argv[0]);
    return 2;
}
