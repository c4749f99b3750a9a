// Writes seeded positions in the CLI's position format for the golden corpus, with one manifest
// line per position: "NAME FORMAT SIDE TABLE". Standalone on purpose: it links nothing of the
// game, so a change to the game cannot change the positions it is checked on.
//
//   position_generator SEED COUNT OUTDIR
//
// The positions keep what a game can reach: one king per side, always on top of its tower;
// fortresses on the ground; towers of at most three tiers without gaps. Some are dense, some
// sparse, some are built around a king with a line piece aimed at it through one blocker (pins
// and checks), and some put a side at or next to the most pieces it may place.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Random {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % uint64_t(hi - lo + 1)); }
    bool Chance(int percent) { return Range(0, 99) < percent; }
};

constexpr int KING = 0, FORTRESS = 2, PROMOTED_PAWN = 13;
// Pieces a side owns (KING .. GENERAL), as the authored piece set has them.
constexpr std::array<int, 13> SET = {1, 10, 2, 2, 1, 2, 2, 2, 2, 2, 5, 4, 1};
// Kinds that move along lines in the authored tables, for aimed positions.
constexpr std::array<int, 5> LINE_KINDS = {5, 6, 9, 8, 13};

struct PieceLine {
    int type, owner, x, y, tier;
};

struct Position {
    int tiles;
    std::vector<std::vector<int>> height;  // pieces in each tower
    std::vector<std::vector<int>> topKind;
    std::vector<PieceLine> pieces;
    std::array<std::array<int, 14>, 2> used{};

    explicit Position(int n)
        : tiles(n), height(n, std::vector<int>(n, 0)), topKind(n, std::vector<int>(n, -1)) {}

    bool OnBoard(int x, int y) const { return x >= 0 && y >= 0 && x < tiles && y < tiles; }
    // Whether `type` may go on top of the tower at (x, y) under the kept invariants.
    bool Fits(int type, int x, int y) const {
        if (!OnBoard(x, y)) return false;
        const int h = height[x][y];
        if (h >= 3 || topKind[x][y] == KING) return false;
        if (type == FORTRESS && h != 0) return false;
        return true;
    }
    bool Put(int type, int owner, int x, int y) {
        if (!Fits(type, x, y)) return false;
        pieces.push_back({type, owner, x, y, height[x][y]});
        ++height[x][y];
        topKind[x][y] = type;
        ++used[owner][type];
        return true;
    }
    int Count(int owner) const {
        int n = 0;
        for (const PieceLine& p : pieces)
            n += p.owner == owner;
        return n;
    }
};

// A kind for `owner` that the piece set still has (promoted pawns only now and then).
int PickKind(Random& rng, const Position& pos, int owner, bool promotedAllowed) {
    for (int tries = 0; tries < 40; ++tries) {
        if (promotedAllowed && rng.Chance(4)) return PROMOTED_PAWN;
        const int kind = rng.Range(1, 12);
        if (pos.used[owner][kind] < SET[kind]) return kind;
    }
    return 1;
}

// Builds a tower of `below` random pieces at (x, y) and returns whether it was built.
void Underlay(Random& rng, Position& pos, int x, int y, int below, bool promotedAllowed) {
    for (int i = 0; i < below; ++i) {
        const int owner = rng.Range(0, 1);
        int kind = PickKind(rng, pos, owner, promotedAllowed);
        if (kind == FORTRESS && pos.height[x][y] != 0) kind = 1;
        pos.Put(kind, owner, x, y);
    }
}

void PlaceKing(Random& rng, Position& pos, int owner, int format, bool promotedAllowed) {
    const int raisedChance = format == 2 ? 45 : 12;
    for (int tries = 0; tries < 200; ++tries) {
        const int x = rng.Range(0, pos.tiles - 1), y = rng.Range(0, pos.tiles - 1);
        if (pos.height[x][y] != 0) continue;
        if (rng.Chance(raisedChance)) Underlay(rng, pos, x, y, rng.Range(1, 2), promotedAllowed);
        if (pos.Put(KING, owner, x, y)) return;
    }
}

// A line piece of the other side aimed at `owner`'s king along a rank, file or diagonal, with
// zero, one or two pieces between them.
void Aim(Random& rng, Position& pos, int owner, bool promotedAllowed) {
    const PieceLine* king = nullptr;
    for (const PieceLine& p : pos.pieces)
        if (p.type == KING && p.owner == owner) king = &p;
    if (!king) return;
    static constexpr int DIRS[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                       {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const auto& d = DIRS[rng.Range(0, 7)];
    const int kx = king->x, ky = king->y;
    const int blockers = rng.Range(0, 2);
    int step = 1;
    for (int b = 0; b < blockers; ++b) {
        step += rng.Range(0, 1);
        const int x = kx + d[0] * step, y = ky + d[1] * step;
        const int blockOwner = rng.Chance(75) ? owner : 1 - owner;
        pos.Put(PickKind(rng, pos, blockOwner, promotedAllowed), blockOwner, x, y);
        ++step;
    }
    step += rng.Range(0, 2);
    const int x = kx + d[0] * step, y = ky + d[1] * step;
    if (!pos.OnBoard(x, y)) return;
    int kind = LINE_KINDS[rng.Range(0, static_cast<int>(LINE_KINDS.size()) - 1)];
    if (kind == PROMOTED_PAWN && !promotedAllowed) kind = 5;
    if (rng.Chance(50) && pos.height[x][y] == 0) Underlay(rng, pos, x, y, rng.Range(1, 2), false);
    pos.Put(kind, 1 - owner, x, y);
}

void Scatter(Random& rng, Position& pos, int count, bool promotedAllowed, int stackChance,
             int ownerLimit = 26) {
    for (int i = 0, tries = 0; i < count && tries < count * 20; ++tries) {
        const int owner = rng.Range(0, 1);
        if (pos.Count(owner) >= ownerLimit) continue;
        const int kind = PickKind(rng, pos, owner, promotedAllowed);
        const int x = rng.Range(0, pos.tiles - 1), y = rng.Range(0, pos.tiles - 1);
        if (pos.height[x][y] > 0 && !rng.Chance(stackChance)) continue;
        if (pos.Put(kind, owner, x, y)) ++i;
    }
}

// Fills `owner`'s side up to exactly `target` pieces, on its own half where there is room.
void FillTo(Random& rng, Position& pos, int owner, int target, bool promotedAllowed) {
    for (int tries = 0; tries < 2000 && pos.Count(owner) < target; ++tries) {
        const int half = pos.tiles / 2;
        const int x = owner == 0 ? rng.Range(0, half) : rng.Range(half, pos.tiles - 1);
        const int y = rng.Range(0, pos.tiles - 1);
        pos.Put(PickKind(rng, pos, owner, promotedAllowed), owner, x, y);
    }
}

std::string Write(const Position& pos, int side, int mode, Random& rng) {
    std::string text = std::to_string(pos.pieces.size()) + " " + std::to_string(side);
    if (mode >= 0) text += ' ' + std::to_string(mode);
    text += "\n";
    for (int owner = 0; owner < 2; ++owner) {
        // Reserve keeps: mostly everything, sometimes a few kinds or none.
        const int style = rng.Range(0, 9);
        for (int k = 0; k < 12; ++k) {
            int keep = style < 5 ? 10 : style < 8 ? rng.Range(0, 2) : 0;
            if (style == 9 && rng.Chance(10)) keep = -1;
            text += std::to_string(keep) + (k < 11 ? " " : "\n");
        }
    }
    // Pieces in tower order within each square, squares in a shuffled order.
    std::vector<size_t> order(pos.pieces.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[rng.Next() % i]);
    std::vector<bool> written(pos.pieces.size(), false);
    for (size_t start : order) {
        const PieceLine& first = pos.pieces[start];
        if (written[start]) continue;
        for (size_t j = 0; j < pos.pieces.size(); ++j) {
            const PieceLine& p = pos.pieces[j];
            if (p.x != first.x || p.y != first.y) continue;
            written[j] = true;
            text += std::to_string(p.type) + " " + std::to_string(p.owner) + " " +
                    std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.tier) +
                    "\n";
        }
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: position_generator SEED COUNT OUTDIR\n");
        return 2;
    }
    const uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const int count = std::atoi(argv[2]);
    const std::string dir = argv[3];
    std::ofstream manifest(dir + "/manifest.txt");
    if (!manifest) {
        std::fprintf(stderr, "position_generator: cannot write %s/manifest.txt\n", dir.c_str());
        return 1;
    }
    Random rng{seed * 1000003ull + 17};
    static const char* const TABLES[] = {"authored", "authored", "authored", "authored", "authored",
                                         "authored", "authored", "edge",     "ai",       "other"};
    for (int i = 0; i < count; ++i) {
        const int format = rng.Range(0, 2);
        const int tiles = format == 1 ? 8 : 9;
        const bool promotedAllowed = format == 1 || rng.Chance(10);
        Position pos(tiles);
        PlaceKing(rng, pos, 0, format, promotedAllowed);
        PlaceKing(rng, pos, 1, format, promotedAllowed);
        const int shape = rng.Range(0, 9);
        if (shape <= 2) {
            Scatter(rng, pos, rng.Range(0, 12), promotedAllowed, 40);  // sparse
        } else if (shape <= 5) {
            Scatter(rng, pos, rng.Range(12, 48), promotedAllowed, 60);  // dense
        } else if (shape <= 7) {
            const int owner = rng.Range(0, 1);  // pins and checks
            Scatter(rng, pos, rng.Range(0, 16), promotedAllowed, 50);
            Aim(rng, pos, owner, promotedAllowed);
            if (rng.Chance(50)) Aim(rng, pos, owner, promotedAllowed);
            if (rng.Chance(30)) Aim(rng, pos, 1 - owner, promotedAllowed);
        } else {
            const int owner = rng.Range(0, 1);  // at or next to the most placed pieces
            Scatter(rng, pos, rng.Range(4, 14), promotedAllowed, 50, 25);
            FillTo(rng, pos, owner, rng.Range(25, 26), promotedAllowed);
            if (rng.Chance(50)) Aim(rng, pos, owner, promotedAllowed);
        }
        const int side = rng.Range(0, 1);
        // The header's mode, when there is one, is the one mode the format knows: 2, a free game.
        const int mode = rng.Chance(70) ? 2 : -1;
        char name[32];
        std::snprintf(name, sizeof name, "p%05d", i);
        std::ofstream out(dir + "/" + name + ".pzl");
        out << Write(pos, side, mode, rng);
        const char* table = TABLES[rng.Range(0, 9)];
        manifest << name << " " << format << " " << rng.Range(0, 1) << " " << table << "\n";
    }
    return 0;
}
