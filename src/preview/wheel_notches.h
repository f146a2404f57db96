#pragma once
// Whole notches of a mouse wheel from the deltas the toolkit reports
// (eighths of a degree, 120 to a notch). A fine-grained wheel or a touchpad
// sends smaller deltas, which add up to a notch; turning the other way starts
// afresh, so the first notch back counts at once.

namespace kelvaron::preview {

class WheelNotches {
  public:
    static constexpr int kNotch = 120;

    // The whole notches completed by `delta`: positive away from the user.
    int add(int delta) {
        if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0)) pending_ = 0;
        pending_ += delta;
        const int notches = pending_ / kNotch;  // towards zero: a part notch waits
        pending_ -= notches * kNotch;
        return notches;
    }

  private:
    int pending_ = 0;
};

}  // namespace kelvaron::preview
