/*
 * Holds the kernel's last error code in one file-level variable; SetLastError writes it and
 * sgGetLastError reads it back.
 */
#include "KernelState.h"

namespace {
int lastError = SG_ER_SUCCESS;
}

namespace sgkernel {
void SetLastError(int code) {
    lastError = code;
}
} // namespace sgkernel

bool sgInitKernel() {
    sgkernel::SetLastError(SG_ER_SUCCESS);
    return true;
}

void sgFreeKernel(bool /*freeAll*/) {
    sgCScene::GetScene()->Clear();
    sgkernel::SetLastError(SG_ER_SUCCESS);
}

int sgGetLastError() {
    return lastError;
}
