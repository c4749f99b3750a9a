#pragma once

#include <vector>

namespace stackmate::server {

// A few descriptors held back from the server's sockets: given up while accepting pauses for
// want of descriptors, so that the process still has some of its own then (the sanitizer
// build's checks open a pipe to read memory, and without one report every object they look at
// as invalid), and taken back before accepting again.
class DescriptorReserve {
  public:
    explicit DescriptorReserve(int count) : count_(count) {}
    ~DescriptorReserve() { GiveBack(); }
    DescriptorReserve(const DescriptorReserve&) = delete;
    DescriptorReserve& operator=(const DescriptorReserve&) = delete;

    // Holds all of them; false (holding none) when the process has not that many left.
    bool Take();
    void GiveBack();

  private:
    int count_;
    std::vector<int> held_;
};

}  // namespace stackmate::server
