// Switches the host's "suspend groups" on for the time of a command and
// back off afterwards when it was off before.
#pragma once

class SuspendGroupsOn {
  public:
    SuspendGroupsOn();
    ~SuspendGroupsOn();
    SuspendGroupsOn(const SuspendGroupsOn&) = delete;
    SuspendGroupsOn& operator=(const SuspendGroupsOn&) = delete;

    bool SwitchedOn() const { return switchedOn_; }
    // Leaves the setting as it is now when the guard goes.
    void Keep() { switchedOn_ = false; }

  private:
    bool switchedOn_ = false;
};
