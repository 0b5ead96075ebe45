// The 3D model: the bodies of walls, slabs and roofs as 3D components.
//
// The model keeps each body in plan coordinates. A body is handed out in its
// own frame: turned by the wall's direction (other elements: not turned),
// moved to its first vertex and less the model offset; its matrix takes it
// back, so that matrix + offset gives plan coordinates again. Polygon normals
// are shared where two polygons have equal or opposite normals (a negative
// vector number for the opposite one).
#include "../ServiceCall.h"
#include "../Services.h"

#include <cmath>
#include <cstring>

namespace hostsim {

// Holds one body in its own frame. The vectors are 0-based, while the component indexes used to
// read them are 1-based. pedges holds, polygon after polygon, the edge numbers of each polygon.
struct Body3DView {
    API_BodyType body{};
    std::vector<API_VertType> vertices;
    std::vector<API_EdgeType> edges;
    std::vector<API_PgonType> polygons;
    std::vector<int32_t> pedges;
    std::vector<API_VectType> vectors;
};

namespace {

// Calls body(element, k) for every body of the model, numbered from 1 in the
// order of the floor plan's elements and then of each detail database's.
template <class F> void ForEachBody(const Model& model, F&& visit) {
    // Numbering continues from the floor plan into the detail databases. A visitor returning false
    // stops the whole walk, and when that happens in the floor plan the details are skipped.
    int32_t number = 0;
    auto walk = [&](const ElementList& elements) {
        for (const Element& e : elements)
            for (std::size_t k = 0; k < e.bodies.size(); ++k)
                if (!visit(e, k, ++number))
                    return false;
        return true;
    };
    if (walk(model.elements))
        for (const Database& d : model.details)
            if (!walk(d.elements))
                return;
}

// For a wall running from (0,0) to (0,5) the turn is π/2. Every non-wall element gets 0, so its
// body is only moved, not turned.
double BodyTurn(const Element& e) {
    if (e.type != API_WallID)
        return 0.0;
    return std::atan2(e.wall.endC.y - e.wall.begC.y, e.wall.endC.x - e.wall.begC.x);
}

// Each component is compared within 1e-12, and for each stored vector the equal test runs before
// the opposite test. For example, with (0,0,1) stored as 1, (0,0,-1) gives -1 and (1,0,0) is
// appended as 2.
int32_t VectorNumber(std::vector<API_VectType>& vectors, const API_VectType& n) {
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        const API_VectType& v = vectors[i];
        if (std::fabs(v.x - n.x) < 1e-12 && std::fabs(v.y - n.y) < 1e-12 &&
            std::fabs(v.z - n.z) < 1e-12)
            return static_cast<int32_t>(i + 1);
        if (std::fabs(v.x + n.x) < 1e-12 && std::fabs(v.y + n.y) < 1e-12 &&
            std::fabs(v.z + n.z) < 1e-12)
            return -static_cast<int32_t>(i + 1);
    }
    vectors.push_back(n);
    return static_cast<int32_t>(vectors.size());
}

std::shared_ptr<Body3DView> MakeView(const Element& e, const ElementBody& b,
                                     const API_Coord& offset) {
    auto view = std::make_shared<Body3DView>();
    const double a = BodyTurn(e), c = std::cos(a), s = std::sin(a);
    // The first vertex is the origin of the body's frame. An empty body uses the zero origin.
    const API_Coord3D origin = b.vertices.empty() ? API_Coord3D{0, 0, 0} : b.vertices.front();
    // The array is a row-major 3×4 matrix with R in the first three columns and origin minus
    // offset as translation. The offset is two-dimensional, so z is not shifted by it.
    const double m[12] = {c, -s, 0,       origin.x - offset.x, s, c, 0, origin.y - offset.y, 0,
                          0, 1,  origin.z};
    std::memcpy(view->body.tmx, m, sizeof m);
    // Local = R^T (plan - origin).
    for (const API_Coord3D& v : b.vertices) {
        const double dx = v.x - origin.x, dy = v.y - origin.y;
        // For example, with a=π/2 (c=0, s=1), origin (2,3,0) and vertex (2,5,1): dx=0 and dy=2,
        // giving local (2,0,1). R·local plus origin gives back (2,5).
        view->vertices.push_back({c * dx + s * dy, -s * dx + c * dy, v.z - origin.z});
    }
    for (const ElementBody::Edge& edge : b.edges)
        view->edges.push_back({edge.vert1, edge.vert2});
    for (std::size_t i = 0; i < b.polygons.size(); ++i) {
        // A polygon without a stored normal gets the upward normal (0,0,1).
        const API_Coord3D& n = i < b.normals.size() ? b.normals[i] : API_Coord3D{0, 0, 1};
        API_PgonType p{};
        // The normal is turned like the vertices but not moved, since it is a direction.
        p.ivect = VectorNumber(view->vectors, {c * n.x + s * n.y, -s * n.x + c * n.y, n.z});
        // The polygons' edge ranges follow one another. A 4-edge polygon takes 1..4 and a
        // following 3-edge polygon takes 5..7. A polygon with no edges gets lpedg = fpedg - 1.
        p.fpedg = static_cast<int32_t>(view->pedges.size()) + 1;
        view->pedges.insert(view->pedges.end(), b.polygons[i].begin(), b.polygons[i].end());
        p.lpedg = static_cast<int32_t>(view->pedges.size());
        view->polygons.push_back(p);
    }
    view->body.nVert = static_cast<int32_t>(view->vertices.size());
    view->body.nEdge = static_cast<int32_t>(view->edges.size());
    view->body.nPgon = static_cast<int32_t>(view->polygons.size());
    return view;
}

// Walks every body and keeps the first and last numbers carrying this GUID. An unknown element and
// an element without bodies both give APIERR_BADID.
GSErrCode GetElement3DInfo(HostToken token, const API_Guid* guid, Host3DInfoRecord* info) {
    return Serve<&HostNamedServices::GetElement3DInfo>(token, [&](HostInternals& in) -> GSErrCode {
        if (guid == nullptr || info == nullptr)
            return APIERR_BADPARS;
        int32_t first = 0, last = 0;
        ForEachBody(in.project, [&](const Element& e, std::size_t, int32_t number) {
            if (e.guid == *guid) {
                if (first == 0)
                    first = number;
                last = number;
            }
            return true;
        });
        if (first == 0)
            return APIERR_BADID;
        info->fbody = first;
        info->lbody = last;
        return NoError;
    });
}

// The index is 1-based. Zero, a negative index or one past the end gives APIERR_BADINDEX and
// leaves *out untouched.
template <class T> GSErrCode Pick(const std::vector<T>& list, int32_t index, T* out) {
    if (index < 1 || static_cast<std::size_t>(index) > list.size())
        return APIERR_BADINDEX;
    *out = list[static_cast<std::size_t>(index) - 1];
    return NoError;
}

// A body request builds its view and caches it. Every other component type reads from the body
// fetched last, so a body must be asked for first.
GSErrCode Get3DComponent(HostToken token, Host3DComponentRecord* comp) {
    return Serve<&HostNamedServices::Get3DComponent>(token, [&](HostInternals& in) -> GSErrCode {
        if (comp == nullptr)
            return APIERR_BADPARS;
        const int32_t index = comp->header.index;
        if (comp->header.typeID == API_BodyID) {
            std::shared_ptr<Body3DView> view;
            ForEachBody(in.project, [&](const Element& e, std::size_t k, int32_t number) {
                if (number != index)
                    return true;
                view = MakeView(e, e.bodies[k], in.project.modelOffset);
                return false;
            });
            // A body number that matches no body returns here, before the cache is touched, so the
            // previously cached view stays current.
            if (!view)
                return APIERR_BADINDEX;
            comp->body = view->body;
            in.views.current3DBody = std::move(view);
            return NoError;
        }
        const Body3DView* view = in.views.current3DBody.get();
        if (view == nullptr) {
            in.Misuse("Get3DComponent: a component asked before any body");
            return APIERR_BADPARS;
        }
        switch (comp->header.typeID) {
        case API_PgonID:
            return Pick(view->polygons, index, &comp->pgon);
        case API_PedgID: {
            // On a bad index r stays 0, and that 0 is still written into the record before the
            // error is returned.
            int32_t r = 0;
            const GSErrCode err = Pick(view->pedges, index, &r);
            comp->pedg.pedg = r;
            return err;
        }
        case API_EdgeID:
            return Pick(view->edges, index, &comp->edge);
        case API_VertID:
            return Pick(view->vertices, index, &comp->vert);
        case API_VectID:
            return Pick(view->vectors, index, &comp->vect);
        // Any type other than the body and the five component types gives APIERR_BADID.
        default:
            return APIERR_BADID;
        }
    });
}

} // namespace

// Service table for the two 3D model calls.
ServiceRows ModelViewServices() {
    return {
        Row<&HostNamedServices::GetElement3DInfo, &GetElement3DInfo>("GetElement3DInfo"),
        Row<&HostNamedServices::Get3DComponent, &Get3DComponent>("Get3DComponent"),
    };
}

} // namespace hostsim
