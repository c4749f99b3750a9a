/*
 * Keeps a player's reserve as one queue per kind, filled at the back and emptied from the front.
 * Taking by element number ends in taking by kind, so both remove pieces in the same order. The
 * queues hold plain pointers, and clearing them deletes no piece.
 */
#include "rules/unassigned_pieces.h"

namespace stackmate {

namespace {
// Guards the array index: a negative kind, or one from RESERVE_KINDS upwards, has no queue.
bool HasQueue(int type) {
    return type >= 0 && type < RESERVE_KINDS;
}
}  // namespace

void UnassignedPieces::Add(Piece* piece) {
    if (piece != nullptr && HasQueue(piece->type)) unassigned[piece->type].push_back(piece);
}

Piece* UnassignedPieces::GetByType(int type) {
    if (!HasQueue(type) || unassigned[type].empty()) return nullptr;
    std::vector<Piece*>& queue = unassigned[type];
    Piece* first = queue.front();
    queue.erase(queue.begin());
    return first;
}

Piece* UnassignedPieces::GetByElement(int element) {
    if (element < 1) return nullptr;
    int seen = 0;
    for (int k = 0; k < RESERVE_KINDS; ++k) {
        if (unassigned[k].empty()) continue;
        // With only queues 1 and 4 filled, element 2 passes queue 1 as the first and takes from
        // queue 4.
        if (++seen == element) return GetByType(k);
    }
    return nullptr;
}

// Queue 0 is not counted here but is in GetByElement, so the two numberings agree only while queue
// 0 is empty.
int UnassignedPieces::GetIdByType(int type) const {
    if (type <= 0) return 0;
    int id = 0;
    for (int k = 1; k <= type && k < RESERVE_KINDS; ++k)
        if (!unassigned[k].empty()) ++id;
    return id;
}

std::array<int, 12> UnassignedPieces::GetElementsCount() const {
    std::array<int, 12> counts{};
    // Shifted by one because queue 0 is left out: counts[0] is the size of queue 1.
    for (int i = 0; i < 12; ++i)
        counts[i] = static_cast<int>(unassigned[i + 1].size());
    return counts;
}

int UnassignedPieces::PiecesLeft(int type) const {
    return HasQueue(type) ? static_cast<int>(unassigned[type].size()) : 0;
}

int UnassignedPieces::PiecesLeft() const {
    int total = 0;
    for (int k = 1; k < RESERVE_KINDS; ++k)
        total += static_cast<int>(unassigned[k].size());
    return total;
}

std::vector<Piece*> UnassignedPieces::GetTypesList() const {
    std::vector<Piece*> list;
    for (int k = 1; k < RESERVE_KINDS; ++k)
        if (!unassigned[k].empty()) list.push_back(unassigned[k].front());
    return list;
}

void UnassignedPieces::Reset() {
    for (auto& queue : unassigned)
        queue.clear();
}

}  // namespace stackmate
