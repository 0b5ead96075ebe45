// Object lifetime, lines, contours, groups and the scene.
#include "KernelState.h"
#include "ObjectsImpl.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <algorithm>
#include <cmath>

using sgkernel::Fail;
using sgkernel::Guarded;

// Handles object lifetime: lines, contours that consume their lines, solid objects that wrap a
// shape and an optional mesh, groups that own their pieces, and the single scene that holds
// attached objects. Public entry points run their bodies inside Guarded, so a thrown exception
// becomes a null or zero answer plus an error code, while Fail records the code for early exits.
// DeleteObject detaches an object from the scene before freeing it, so the scene never keeps a
// pointer to a deleted object.
sgCObject::~sgCObject() = default;

void sgCObject::SetAttribute(int kind, int value) {
    attrKind_ = kind;
    attrValue_ = value;
}

// Null is ignored.
void sgCObject::DeleteObject(sgCObject* obj) {
    if (!obj)
        return;
    if (obj->attached_)
        sgCScene::GetScene()->DetachObject(obj);
    delete obj;
}

namespace {

bool Finite(const SG_POINT& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

sgCLine* sgCLine::Create(double x1, double y1, double z1, double x2, double y2, double z2) {
    return Guarded<sgCLine*>(nullptr, [&]() -> sgCLine* {
        const SG_POINT a{x1, y1, z1}, b{x2, y2, z2};
        if (!Finite(a) || !Finite(b))
            return Fail<sgCLine*>(SG_ER_BAD_ARGUMENT, nullptr);
        // Uses the same negated test as the loop checks, so a NaN distance counts as degenerate.
        if (!(sgSpaceMath::PointsDistance(a, b) >= sgkernel::kJoinTolerance))
            return Fail<sgCLine*>(SG_ER_DEGENERATE, nullptr);
        sgCLine* line = new sgCLine;
        line->p1 = a;
        line->p2 = b;
        return line;
    });
}

sgCContour::sgCContour() = default;
sgCContour::~sgCContour() = default;

sgCContour* sgCContour::CreateContour(sgCObject** lines, int count) {
    return Guarded<sgCContour*>(nullptr, [&]() -> sgCContour* {
        if (!lines || count < 1)
            return Fail<sgCContour*>(SG_ER_BAD_ARGUMENT, nullptr);
        std::vector<const sgCLine*> run;
        run.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // Every entry must be a line, and no line may appear twice.
            if (!lines[i] || lines[i]->GetType() != SG_OT_LINE)
                return Fail<sgCContour*>(SG_ER_BAD_ARGUMENT, nullptr);
            const auto* line = static_cast<const sgCLine*>(lines[i]);
            if (std::find(run.begin(), run.end(), line) != run.end())
                return Fail<sgCContour*>(SG_ER_BAD_ARGUMENT, nullptr);
            run.push_back(line);
        }
        // Each line's end must meet the next line's start, wrapping from the last to the first;
        // with count 3 this checks 0->1, 1->2 and 2->0. A single line made by Create never closes,
        // because its ends lie at least kJoinTolerance apart.
        for (int i = 0; i < count; ++i) {
            const SG_POINT& end = run[i]->p2;
            const SG_POINT& next = run[(i + 1) % count]->p1;
            if (!(sgSpaceMath::PointsDistance(end, next) < sgkernel::kJoinTolerance))
                return Fail<sgCContour*>(SG_ER_CONTOUR_NOT_CLOSED, nullptr);
        }
        // Held in a unique_ptr so an exception before release frees it; the lines are deleted only
        // after every check has passed, so on failure the caller still owns them.
        auto contour = std::make_unique<sgCContour>();
        contour->impl = std::make_unique<Impl>();
        contour->impl->points.reserve(run.size());
        for (const sgCLine* line : run)
            contour->impl->points.push_back(line->p1);
        // On success the lines are consumed: each is deleted (and detached if attached) and its
        // slot in the caller's array is set to null.
        for (int i = 0; i < count; ++i) {
            sgCObject::DeleteObject(lines[i]);
            lines[i] = nullptr;
        }
        return contour.release();
    });
}

sgCFace::sgCFace() = default;
sgCFace::~sgCFace() = default;

sgC3DObject::sgC3DObject() = default;
sgC3DObject::~sgC3DObject() = default;

const SG_ALL_TRIANGLES* sgC3DObject::GetTriangles() const {
    // Null until the object has been triangulated.
    return impl && impl->triangulated ? &impl->triangles : nullptr;
}

double sgC3DObject::Volume() const {
    return Guarded<double>(0.0, [&]() {
        // An empty or missing shape gives 0, and so does any kernel exception, through Guarded.
        if (!impl || impl->shape.IsNull())
            return 0.0;
        GProp_GProps props;
        BRepGProp::VolumeProperties(impl->shape, props);
        return props.Mass();
    });
}

double sgC3DObject::SurfaceArea() const {
    return Guarded<double>(0.0, [&]() {
        if (!impl || impl->shape.IsNull())
            return 0.0;
        GProp_GProps props;
        BRepGProp::SurfaceProperties(impl->shape, props);
        return props.Mass();
    });
}

namespace sgkernel {

sgC3DObject* NewSolidObject(const DeferredShape& shape, std::shared_ptr<const PolyMesh> mesh) {
    auto object = std::make_unique<sgC3DObject>();
    object->impl = std::make_unique<sgC3DObject::Impl>();
    object->impl->shape = shape;
    object->impl->mesh = std::move(mesh);
    return object.release();
}

// An empty mesh is not kept, so the object gets null.
std::shared_ptr<const PolyMesh> KeptMesh(PolyMesh&& read) {
    if (read.faces.empty())
        return nullptr;
    return std::make_shared<const PolyMesh>(std::move(read));
}

sgC3DObject* BuiltSolidObject(int code, const DeferredShape& solid, PolyMesh&& read) {
    // A failure code is recorded and no object is made.
    if (code != SG_ER_SUCCESS)
        return Fail<sgC3DObject*>(code, nullptr);
    return NewSolidObject(solid, KeptMesh(std::move(read)));
}

} // namespace sgkernel

sgCGroup::~sgCGroup() {
    // Frees only the pieces still held; after BreakGroup the list is empty.
    for (sgC3DObject* piece : pieces)
        sgCObject::DeleteObject(piece);
}

const sgCGroup::ChildrenList* sgCGroup::GetChildrenList() const {
    return &list;
}

bool sgCGroup::BreakGroup(sgCObject** objects) {
    if (!objects) {
        sgkernel::SetLastError(SG_ER_BAD_ARGUMENT);
        return false;
    }
    // Writes one entry per piece, so objects needs room for all of them; the pieces pass to the
    // caller and the group is left empty.
    for (std::size_t i = 0; i < pieces.size(); ++i)
        objects[i] = pieces[i];
    pieces.clear();
    list.count = 0;
    sgkernel::SetLastError(SG_ER_SUCCESS);
    return true;
}

sgCScene* sgCScene::GetScene() {
    // Made on the first call and shared by every caller afterwards.
    static sgCScene scene;
    return &scene;
}

bool sgCScene::AttachObject(sgCObject* obj) {
    // The attached_ flag keeps an object from being listed twice.
    if (!obj || obj->attached_)
        return false;
    objects_.push_back(obj);
    obj->attached_ = true;
    return true;
}

bool sgCScene::DetachObject(sgCObject* obj) {
    if (!obj || !obj->attached_)
        return false;
    auto it = std::find(objects_.begin(), objects_.end(), obj);
    if (it != objects_.end())
        objects_.erase(it);
    // The flag is cleared even when the object is missing from the list.
    obj->attached_ = false;
    return true;
}

void sgCScene::Clear() {
    std::vector<sgCObject*> held;
    // The list is taken out first, so objects_ is already empty while the held objects are marked
    // detached and deleted.
    held.swap(objects_);
    for (sgCObject* obj : held) {
        obj->attached_ = false;
        delete obj;
    }
}
