// A shape that is made the first time it is asked for. Solids whose mesh is
// known from their making are often never looked at as shapes.
#pragma once

#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Shape.hxx>

#include <functional>
#include <utility>

namespace sgkernel {

class DeferredShape {
  public:
    DeferredShape() = default;
    DeferredShape(const TopoDS_Shape& shape) : shape_(shape) {}
    // make builds the shape; solid tells whether it will be a single solid.
    DeferredShape(std::function<TopoDS_Shape()> make, bool solid)
        : make_(std::move(make)), solid_(solid) {}

    bool IsNull() const { return !make_ && shape_.IsNull(); }
    bool IsSolid() const {
        return make_ ? solid_ : !shape_.IsNull() && shape_.ShapeType() == TopAbs_SOLID;
    }
    const TopoDS_Shape& Get() const {
        if (make_) {
            shape_ = make_();
            make_ = nullptr;
        }
        return shape_;
    }
    operator const TopoDS_Shape&() const { return Get(); }

  private:
    mutable TopoDS_Shape shape_;
    mutable std::function<TopoDS_Shape()> make_;
    bool solid_ = false;
};

} // namespace sgkernel
