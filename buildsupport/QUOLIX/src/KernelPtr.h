// Owning handle for kernel objects made by a request routine.
#pragma once

#include "sgcore/sgCore.h"

#include <memory>

namespace quolix {

struct KernelDeleter {
    void operator()(sgCObject* object) const {
        if (object)
            sgCObject::DeleteObject(object);
    }
};

template <class T> using KernelPtr = std::unique_ptr<T, KernelDeleter>;

} // namespace quolix
