#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <boost/asio/ip/address_v4.hpp>

namespace stackmate::load {

// The loopback addresses 127.0.0.1 ... 127.0.0.N the load's connections come from, dealt in
// turn, with the connections open from each counted: one source address reaches a server
// address through at most the local port range (about 28 000 ports), several reach more.
// Shared by the load's event loops.
class SourceSpread {
  public:
    static constexpr int MAX_SOURCES = 254;

    // `sources` is 1 to MAX_SOURCES.
    explicit SourceSpread(int sources);

    int Sources() const { return static_cast<int>(open_.size()); }
    // The next source in turn, counted open until Give.
    int Take();
    void Give(int source);
    boost::asio::ip::address_v4 Address(int source) const;
    // The most connections open from one source at any moment so far.
    int PeakPerSource() const { return peak_.load(); }

  private:
    std::vector<std::atomic<int>> open_;
    std::atomic<unsigned> next_{0};
    std::atomic<int> peak_{0};
};

}  // namespace stackmate::load
