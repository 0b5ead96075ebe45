// Last error code and the guard that keeps kernel exceptions inside the layer.
#pragma once

#include "sgCore.h"

#include <Standard_Failure.hxx>

#include <exception>
#include <new>

namespace sgkernel {

void SetLastError(int code);

// Runs body; any exception becomes the answer fail with the matching error code.
template <class R, class F> R Guarded(R fail, F&& body) noexcept {
    try {
        SetLastError(SG_ER_SUCCESS);
        return body();
    } catch (const std::bad_alloc&) {
        SetLastError(SG_ER_OUT_OF_MEMORY);
    } catch (const Standard_Failure&) {
        SetLastError(SG_ER_KERNEL_FAILURE);
    } catch (const std::exception&) {
        SetLastError(SG_ER_KERNEL_FAILURE);
    } catch (...) {
        SetLastError(SG_ER_KERNEL_FAILURE);
    }
    return fail;
}

// Answers fail after recording code; for early exits inside a guarded body.
template <class R> R Fail(int code, R fail) {
    SetLastError(code);
    return fail;
}

} // namespace sgkernel
