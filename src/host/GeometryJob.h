// A geometry library job (QUOLIX_BeginJob), ended on every way out.
#pragma once

#include "QUOLIX.h"

#include <cstdint>

class GeometryJob {
  public:
    GeometryJob() { QUOLIX_BeginJob(&job_); }
    ~GeometryJob() { QUOLIX_EndJob(job_); }
    GeometryJob(const GeometryJob&) = delete;
    GeometryJob& operator=(const GeometryJob&) = delete;

  private:
    int32_t job_ = 0;
};
