// Switches the host's "suspend groups" on for the time of a command and
// back off afterwards when it was off before; leaves it alone when the host
// cannot tell its state. When switching it back off fails, the user is told
// that it is still on.
#pragma once

class SuspendGroupsOn {
  public:
    SuspendGroupsOn();
    ~SuspendGroupsOn();
    SuspendGroupsOn(const SuspendGroupsOn&) = delete;
    SuspendGroupsOn& operator=(const SuspendGroupsOn&) = delete;

    // Leaves the setting on when this goes.
    void LeaveOn() { switchedOn_ = false; }
    // Whether the setting is known to be on now.
    bool IsOn() const { return on_; }

  private:
    bool on_ = false;
    bool switchedOn_ = false;
};
