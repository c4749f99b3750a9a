#pragma once

#include <array>
#include <vector>

#include "rules/rules_constants.h"
#include "rules/vec.h"

namespace stackmate {

// A map from square to a list of squares that keeps insertion order, on fixed slots: clearing
// keeps every list's capacity, so refilling it each recomputation allocates nothing.
class SquareListMap {
  public:
    // The list stored under `key`, or null.
    const std::vector<Vec2i>* Find(Vec2i key) const {
        if (!OnTable(key)) return nullptr;
        const Slot& s = slots_[key.x][key.y];
        return s.present ? &s.list : nullptr;
    }
    bool Contains(Vec2i key) const { return Find(key) != nullptr; }

    // The emptied list under `key`, entered at the end of the order when it is new.
    std::vector<Vec2i>& Insert(Vec2i key) {
        Slot& s = slots_[key.x][key.y];
        if (!s.present) {
            s.present = true;
            order_.push_back(key);
        }
        s.list.clear();
        return s.list;
    }
    // The list of `key` for filling in place, not yet entered; Commit enters it.
    std::vector<Vec2i>& Stage(Vec2i key) {
        Slot& s = slots_[key.x][key.y];
        s.list.clear();
        return s.list;
    }
    void Commit(Vec2i key) {
        Slot& s = slots_[key.x][key.y];
        if (!s.present) {
            s.present = true;
            order_.push_back(key);
        }
    }
    // Stores a copy of `list` under `key`.
    void Set(Vec2i key, const std::vector<Vec2i>& list) {
        std::vector<Vec2i>& dst = Insert(key);
        dst.assign(list.begin(), list.end());
    }

    void Clear() {
        for (const Vec2i k : order_)
            slots_[k.x][k.y].present = false;
        order_.clear();
    }
    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    // The keys in insertion order.
    const std::vector<Vec2i>& Keys() const { return order_; }
    const std::vector<Vec2i>& At(Vec2i key) const { return slots_[key.x][key.y].list; }

  private:
    struct Slot {
        bool present = false;
        std::vector<Vec2i> list;
    };
    static bool OnTable(Vec2i k) {
        return k.x >= 0 && k.y >= 0 && k.x < MAX_TILES && k.y < MAX_TILES;
    }

    std::array<std::array<Slot, MAX_TILES>, MAX_TILES> slots_{};
    std::vector<Vec2i> order_;
};

}  // namespace stackmate
