// The complex-element commands: a small command object of one kind
// (1 crowning, 2 beam, 3 column) handed to creation or editing.
#pragma once

#include <cstdint>

class ObjectCreator {
  public:
    explicit ObjectCreator(int32_t kind) : kind_(kind) {}
    virtual ~ObjectCreator() = default;
    int32_t Kind() const { return kind_; }

  private:
    int32_t kind_;
};

class ObjectModifier {
  public:
    explicit ObjectModifier(int32_t kind) : kind_(kind) {}
    virtual ~ObjectModifier() = default;
    int32_t Kind() const { return kind_; }

  private:
    int32_t kind_;
};

// Creation or editing of a complex element of the kind; each answers what
// creation or editing answered.
bool CreateComplexElementOfKind(int32_t kind);
bool EditComplexElementOfKind(int32_t kind);

bool CreateCrowning();
bool CreateBeam();
bool CreateColumn();
bool EditCrowning();
bool EditBeam();
bool EditColumn();
