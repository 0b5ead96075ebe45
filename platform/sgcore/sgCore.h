// Solid-modelling kernel layer with the shape the geometry library expects:
// scene, lines, contours, faces, sewing, extrusion, Boolean intersection and
// triangulation. Implemented on Open CASCADE; no kernel type leaks out of here.
// Every operation that fails answers none (nullptr / false) and sets the last
// error code; no exception leaves the layer.
#pragma once

#include "geom/Vec3.h"

#include <cstddef>
#include <memory>
#include <vector>

bool sgInitKernel();
void sgFreeKernel(bool freeAll = true);
int sgGetLastError();

enum SG_OBJECT_TYPE {
    SG_OT_BAD_OBJECT = 0,
    SG_OT_LINE = 2,
    SG_OT_CONTOUR = 5,
    SG_OT_FACE = 7,
    SG_OT_3D = 9,
    SG_OT_GROUP = 10
};

// Codes that sgGetLastError answers: the outcome of the last operation.
enum SG_ERROR_CODE {
    SG_ER_SUCCESS = 0,
    SG_ER_BAD_ARGUMENT = 1,       // missing object, wrong kind, non-finite number
    SG_ER_DEGENERATE = 2,         // zero-length line, contour without area, zero vector
    SG_ER_CONTOUR_NOT_CLOSED = 3, // lines do not join end to end
    SG_ER_NOT_PLANAR = 4,         // face contours not in one plane
    SG_ER_OPEN_SHELL = 5,         // faces do not close a solid
    SG_ER_EMPTY_RESULT = 6,       // Boolean result without a solid
    SG_ER_KERNEL_FAILURE = 7,     // the modelling kernel refused or threw
    SG_ER_OUT_OF_MEMORY = 8,
    SG_ER_UNSUPPORTED = 9
};

struct SG_ALL_TRIANGLES {
    // nTr triangles; vertexes and normals hold 3 * nTr entries, the three
    // corners of triangle i at 3i, 3i+1, 3i+2, counter-clockwise about the
    // outward normal.
    int nTr = 0;
    std::vector<SG_POINT> allVertex;
    std::vector<SG_POINT> allNormals;
};

class sgCScene;

class sgCObject {
  public:
    virtual ~sgCObject();
    virtual int GetType() const = 0;
    void SetAttribute(int kind, int value);
    int GetAttribute(int kind) const { return kind == attrKind_ ? attrValue_ : 0; }
    // Deletes an object; one attached to the scene is taken out of it first.
    static void DeleteObject(sgCObject* obj);

    sgCObject(const sgCObject&) = delete;
    sgCObject& operator=(const sgCObject&) = delete;

  protected:
    sgCObject() = default;
    int attrKind_ = 0;
    int attrValue_ = 0;

  private:
    friend class sgCScene;
    bool attached_ = false;
};

class sgCLine : public sgCObject {
  public:
    static sgCLine* Create(double x1, double y1, double z1, double x2, double y2, double z2);
    int GetType() const override { return SG_OT_LINE; }
    SG_POINT p1, p2;
};

class sgCContour : public sgCObject {
  public:
    // Takes ownership of the lines on success (they are deleted at once); on
    // failure they stay with the caller. The lines must join end to end and
    // close, each end within a micrometre of the next start.
    static sgCContour* CreateContour(sgCObject** lines, int count);
    int GetType() const override { return SG_OT_CONTOUR; }
    sgCContour();
    ~sgCContour() override;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Planar face: an outline with holes. Made by sgSurfaces::Face.
class sgCFace : public sgCObject {
  public:
    int GetType() const override { return SG_OT_FACE; }
    sgCFace();
    ~sgCFace() override;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

class sgC3DObject : public sgCObject {
  public:
    int GetType() const override { return SG_OT_3D; }
    sgC3DObject();
    ~sgC3DObject() override;
    // Fills the triangle record; answers false when the kernel cannot.
    bool Triangulate(int mode = 0, int flags = 0);
    // The triangle record, or none before a successful Triangulate.
    const SG_ALL_TRIANGLES* GetTriangles() const;
    double Volume() const;
    double SurfaceArea() const;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

class sgCGroup : public sgCObject {
  public:
    int GetType() const override { return SG_OT_GROUP; }
    ~sgCGroup() override;
    struct ChildrenList {
        int count = 0;
        int GetCount() const { return count; }
    };
    const ChildrenList* GetChildrenList() const;
    // Moves the pieces into objects (room for GetChildrenList()->GetCount());
    // the caller owns them afterwards.
    bool BreakGroup(sgCObject** objects);
    std::vector<sgC3DObject*> pieces;
    ChildrenList list;
};

// A planar face given straight as point loops, without line or contour
// objects. Each loop is a run of lines, each line a pair of indexes into a
// point array; the first loop is the outline, the others holes. Loop k holds
// lines[k == 0 ? 0 : loopEnds[k - 1]] up to lines[loopEnds[k]].
struct SG_LOOP_LINE {
    int from = 0;
    int to = 0;
};
struct SG_LOOP_FACE {
    const SG_LOOP_LINE* lines = nullptr;
    const int* loopEnds = nullptr;
    int loopCount = 0;
};

// Told what making faces from point loops left out, in the order the line,
// contour and face objects would have been made and refused.
class sgCLoopListener {
  public:
    virtual ~sgCLoopListener() = default;
    // A line sgCLine::Create refuses, with its error code; it is left out.
    virtual void LineRefused(int /*face*/, int /*loop*/, int /*line*/, int /*code*/) {}
    // A loop whose lines sgCContour::CreateContour refuses; a hole is left
    // out, a face without outline is not made (and not reported again).
    virtual void LoopRefused(int /*face*/, int /*loop*/, int /*code*/) {}
    // A face sgSurfaces::Face refuses, with its error code.
    virtual void FaceRefused(int /*face*/, int /*code*/) {}
};

namespace sgSurfaces {
// Planar face bounded by outer with holes; none when the contours are not planar.
sgCObject* Face(const sgCContour& outer, const sgCContour* const* holes, int holeCount);
// Closed solid from faces; none when the shell has free edges. A hole that
// touches its face's outline is a notch; where faces lie on each other, the
// common part belongs to neither.
sgC3DObject* SewSurfaces(sgCObject** faces, int count);
// The face Face makes of the contours of the loops' lines; the lines and
// loops it cannot make are left out as lines and contours would be. An index
// outside the points is a bad argument.
sgCObject* LoopFace(const SG_POINT* points, int pointCount, const SG_LOOP_FACE& face,
                    sgCLoopListener* listener = nullptr);
// The solid SewSurfaces makes of the faces LoopFace makes, faces it cannot
// make left out; listener learns of them (face numbers index faces).
sgC3DObject* SewLoops(const SG_POINT* points, int pointCount, const SG_LOOP_FACE* faces, int count,
                      sgCLoopListener* listener = nullptr);
} // namespace sgSurfaces

namespace sgKinematic {
// Solid swept by contour along vec, closed at both ends.
sgC3DObject* Extrude(const sgCContour& contour, const sgCContour* const* holes, int holeCount,
                     const SG_POINT& vec, bool closed);
// The same of the face LoopFace makes; none, with the loop's error code, when
// the outline is not made.
sgC3DObject* ExtrudeLoops(const SG_POINT* points, int pointCount, const SG_LOOP_FACE& face,
                          const SG_POINT& vec, bool closed, sgCLoopListener* listener = nullptr);
} // namespace sgKinematic

namespace sgBoolean {
// Common part of a and b, one child per separate solid; none when empty or failed.
sgCGroup* Intersection(const sgC3DObject& a, const sgC3DObject& b);
} // namespace sgBoolean

// The kernel's one scene: keeps attached objects until the next Clear.
class sgCScene {
  public:
    static sgCScene* GetScene();
    ~sgCScene() { Clear(); }
    // Takes ownership; false for none or an object already attached.
    bool AttachObject(sgCObject* obj);
    // Takes obj out of the scene without deleting it; false when not attached.
    bool DetachObject(sgCObject* obj);
    // Deletes every attached object.
    void Clear();
    std::size_t Count() const { return objects_.size(); }

  private:
    std::vector<sgCObject*> objects_;
};
