// `stackmate-cli bots`: whole online games between computer players through a game server,
// each client a headless game with the real online client in a child process of its own.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/commands.h"
#include "app/cli/online_bot.h"
#include "game/battle_runner.h"

namespace stackmate::cli {

namespace {

// Plays online games by forking one process for each client and judging the games from the text
// lines those processes write into pipes. RunBots works in batches: Spawn starts the players and
// watchers, Collect reads them to the end and reaps them, then the players are grouped by the room
// they reported and Judge turns each group into a result line. Relay times and failures add up
// over the batches for the final summary. When accounts are asked for, RegisterAccounts first
// sends them through the same Spawn and Collect steps, and no game starts unless all succeed.
struct BotsArguments {
    // Several servers (nodes of one) take the clients of each game in turn.
    std::vector<std::string> servers;
    int games = 1;
    int concurrency = 1;
    std::string level = "2";
    int variant = 0;
    bool privateRoom = false;
    // The private rooms' name (game N's room is NAME, or NAME-N with several games), so that
    // others can watch; made up when empty.
    std::string room;
    int spectators = 0;
    // Players this command brings to each game: 2, or 1 that plays whoever the server pairs it
    // with in a quick match (a person, the page in a browser, the desktop game).
    int seats = 2;
    // In seconds; it also lengthens the time limit that RunBots gives each client.
    double sendDelay = 3;
    uint64_t seed = 1;
    int maxPlies = 600;
    // Accounts the players sign in as (registered first), and rated quick matches between them.
    int accounts = 0;
    bool rated = false;
    std::string accountPassword;
};

// Registration and play both build the name here, so they agree on it: seed 1 and account 0 give
// "bot1-0".
std::string AccountName(const BotsArguments& args, int account) {
    return "bot" + std::to_string(args.seed) + "-" + std::to_string(account);
}

// One child process and what it wrote.
struct Child {
    // Stays at or below 0 when no process was started, and Collect then has nothing to wait for.
    pid_t pid = -1;
    // The read end of the child's pipe, or -1 once closed or when there never was one.
    int fd = -1;
    bool spectator = false;
    int slot = 0;  // the game of the batch it was started for
    std::string output;
    // The exit code; -1 for a child that never started or did not exit normally, so that anything
    // but 0 counts as a failure.
    int status = -1;

    // Gives the rest of each line that starts with the prefix, in output order. Callers include
    // the trailing space in the prefix, so "end " yields just the fields.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
        return found;
    }
    std::string First(const std::string& prefix) const {
        const auto lines = Lines(prefix);
        return lines.empty() ? std::string() : lines.front();
    }
};

// A failed pipe or fork is not reported here: the child comes back with fd and status at -1, and
// the callers treat it like a client that failed.
Child Spawn(const BotRole& role, int slot) {
    Child child;
    child.spectator = role.spectator;
    child.slot = slot;
    int fds[2];
    if (::pipe(fds) != 0) return child;
    // The fork copies unwritten output too; flushing first leaves the child nothing of the
    // parent's to print a second time.
    std::cout.flush();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const int code = RunOnlineBot(role, fds[1]);
        ::close(fds[1]);
        // Ends the child at once, without running the exit handlers and static destructors it
        // inherited from the parent.
        std::_Exit(code);
    }
    ::close(fds[1]);
    child.pid = pid;
    // The parent has closed its write end by now, so children forked later do not inherit it, and
    // end of file arrives once this child has closed its own.
    child.fd = pid > 0 ? fds[0] : -1;
    if (pid < 0) ::close(fds[0]);
    return child;
}

// Reads every child's output until all have closed it, then reaps them.
void Collect(std::vector<Child>& children) {
    // These point into the caller's vector, which must not grow or move while they are in use.
    std::vector<Child*> open;
    for (Child& c : children)
        if (c.fd >= 0) open.push_back(&c);
    char buffer[4096];
    while (!open.empty()) {
        std::vector<pollfd> fds;
        for (Child* c : open)
            fds.push_back({c->fd, POLLIN, 0});
        // There is no time limit here: the wait ends when the children close their pipes, which
        // for game clients leans on the timeoutSeconds in their role.
        if (::poll(fds.data(), fds.size(), -1) < 0) break;
        for (size_t i = 0; i < fds.size(); ++i) {
            // A pipe closed with nothing left to read may report POLLHUP without POLLIN; the read
            // then returns 0 and the entry is closed.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(open[i]->fd, buffer, sizeof buffer);
            if (n > 0) {
                open[i]->output.append(buffer, static_cast<size_t>(n));
            } else {
                ::close(open[i]->fd);
                open[i]->fd = -1;
            }
        }
        // Closed entries are removed only after the pass, because fds[i] and open[i] must refer to
        // the same child throughout it.
        open.erase(std::remove_if(open.begin(), open.end(), [](Child* c) { return c->fd < 0; }),
                   open.end());
    }
    // Waiting comes after the reading: a child blocked on a full pipe could not exit, and waiting
    // for it first would hang both.
    for (Child& c : children) {
        if (c.pid <= 0) continue;
        int raw = 0;
        ::waitpid(c.pid, &raw, 0);
        c.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
}

// Nearest-rank percentile on a sorted copy, leaving the caller's order alone. With four values, p
// 0.5 gives ceil(2) - 1 = 1, the second smallest, and p 0.99 gives ceil(3.96) - 1 = 3, the
// largest. No values give 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t index = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

std::string Milliseconds(const char* name, const std::vector<double>& relays) {
    char text[96];
    std::snprintf(text, sizeof text, "%s_p50 %.2f %s_p99 %.2f", name, Percentile(relays, 0.5), name,
                  Percentile(relays, 0.99));
    return text;
}

// The relay times of moves one player sent and the other received, in milliseconds.
void AddRelayTimes(const Child& from, const Child& to, std::vector<double>& out) {
    // Send times in nanoseconds by turn number. A turn sent at 1000000000 and received at
    // 1002500000 adds 2.5 ms.
    std::map<long long, long long> sent;
    for (const std::string& line : from.Lines("sent ")) {
        long long turn = 0, ns = 0;
        if (std::sscanf(line.c_str(), "%lld %lld", &turn, &ns) == 2) sent[turn] = ns;
    }
    for (const std::string& line : to.Lines("recv ")) {
        long long turn = 0, ns = 0;
        if (std::sscanf(line.c_str(), "%lld %lld", &turn, &ns) != 2) continue;
        // A received turn without a readable send line is left out of the figures.
        auto it = sent.find(turn);
        if (it != sent.end()) out.push_back(static_cast<double>(ns - it->second) / 1e6);
    }
}

// The line is filled in for failed games as well, since RunBots prints it either way; why is set
// only on failure.
struct GameReport {
    bool failed = false;
    std::string why;
    std::string line;
};

// "end REASON WINNER PLIES BOARD" of each client of one game.
GameReport Judge(int number, size_t seats, const std::vector<const Child*>& players,
                 const std::vector<const Child*>& watchers, std::vector<double>& allRelays) {
    // Players are checked first, then their number, then their agreement, then the watchers. The
    // later comparisons run only while nothing has failed, which is also what makes indexing
    // ends[0] and ends[1] valid.
    GameReport report;
    std::vector<std::array<std::string, 4>> ends;
    for (const Child* c : players) {
        // A client without an "end" line leaves all four fields empty, and a cut-off line leaves
        // at least the last one empty, so testing e[3] covers both.
        std::istringstream in(c->First("end "));
        std::array<std::string, 4> e;
        in >> e[0] >> e[1] >> e[2] >> e[3];
        if (c->status != 0 || e[3].empty()) {
            report.failed = true;
            report.why = c->First("fail ");
            if (report.why.empty()) report.why = "a client ended without a result";
        }
        // Added even for a failed client, so that a group with players always has an entry in ends
        // for the result line below.
        ends.push_back(e);
    }
    // This replaces a client's own failure text: a lone player in a two-seat game is reported as
    // "no opponent".
    if (players.size() != seats) {
        report.failed = true;
        report.why = "no opponent";
    }
    // Only the plies and the board must match. Reason and winner may differ between the two sides,
    // as when one of them leaves.
    if (!report.failed && seats == 2 && (ends[0][2] != ends[1][2] || ends[0][3] != ends[1][3])) {
        report.failed = true;
        report.why = "the players' boards differ";
    }
    for (const Child* w : watchers) {
        std::istringstream in(w->First("end "));
        std::array<std::string, 4> e;
        in >> e[0] >> e[1] >> e[2] >> e[3];
        // Watchers are compared with the first player alone, which is enough because the players'
        // boards have already been found equal.
        if (!report.failed && (w->status != 0 || e[3] != ends[0][3])) {
            report.failed = true;
            report.why =
                w->status != 0 ? "spectator: " + w->First("fail ") : "a spectator's board differs";
        }
    }
    std::vector<double> relays;
    // Times need both ends of the relay, so a game with one local player adds none and its line
    // shows 0.00.
    if (players.size() == 2) {
        AddRelayTimes(*players[0], *players[1], relays);
        AddRelayTimes(*players[1], *players[0], relays);
    }
    allRelays.insert(allRelays.end(), relays.begin(), relays.end());
    // The reason as the players saw it; a leave seen by one side names the other's view.
    std::string reason = ends.empty() ? "LEAVE" : ends[0][0];
    std::string winner = ends.empty() ? "-1" : ends[0][1];
    // A reason other than LEAVE or CONCEDE takes precedence, together with its winner. If the
    // first player says LEAVE and the second MAXPLIES, the line shows MAXPLIES and the second
    // player's winner.
    for (const auto& e : ends)
        if (e[0] != "LEAVE" && e[0] != "CONCEDE" && !e[0].empty()) {
            reason = e[0];
            winner = e[1];
        }
    if (reason.empty()) reason = "LEAVE";
    const std::string plies = ends.empty() || ends[0][2].empty() ? "0" : ends[0][2];
    // Any winner other than "0" or "1" is printed as a draw, including the "-1" used when there
    // were no players.
    const char* side = winner == "0" ? "white" : winner == "1" ? "black" : "draw";
    report.line = "game " + std::to_string(number) + " winner " + side + " reason " + reason +
                  " plies " + plies + " " + Milliseconds("relay_ms", relays);
    return report;
}

// Registers the accounts (or signs them in, when they exist), a batch at a time; false, said
// on standard error, when one cannot be had.
bool RegisterAccounts(const BotsArguments& args) {
    // Two accounts for each concurrent game, so registering runs no more processes at once than a
    // batch of two-seat games. With concurrency 4, 20 accounts go in groups of 8, 8 and 4.
    const int batchSize = std::max(1, 2 * args.concurrency);
    for (int first = 0; first < args.accounts; first += batchSize) {
        std::vector<Child> children;
        for (int a = first; a < std::min(args.accounts, first + batchSize); ++a) {
            BotRole role;
            role.server = args.servers[static_cast<size_t>(a) % args.servers.size()];
            role.name = role.account = AccountName(args, a);
            role.password = args.accountPassword;
            role.registerOnly = true;
            // Here the slot carries the account number instead of a game, and the error message
            // below turns it back into a name.
            children.push_back(Spawn(role, a));
        }
        Collect(children);
        for (const Child& c : children)
            if (c.status != 0) {
                std::cerr << "stackmate-cli bots: account " << AccountName(args, c.slot)
                          << " could not be registered or signed in: " << c.First("fail ")
                          << " (the server's --registrations-per-minute may be too low)\n";
                return false;
            }
    }
    return true;
}

// The rated games' summary: how many games were rated, and the lowest and highest rating the
// accounts ended with.
struct RatedSummary {
    int games = 0;
    std::map<std::string, std::pair<int, int>> latest;  // account: (game, rating after)

    // Accounts are looked up by the address of the Child, so the map must be built from the same
    // vector the players point into.
    void Add(int game, const std::vector<const Child*>& players,
             const std::map<const Child*, std::string>& accountOf) {
        bool rated = false;
        for (const Child* c : players) {
            int before = 0, after = 0;
            // Both numbers must be present for the game to count as rated for this player; only
            // the rating after it is kept.
            if (std::sscanf(c->First("rated ").c_str(), "%d %d", &before, &after) != 2) continue;
            rated = true;
            auto it = accountOf.find(c);
            if (it == accountOf.end()) continue;
            auto& entry = latest[it->second];
            // The entry with the highest game number wins, so the summary shows each account's
            // last known rating and not its best.
            if (game >= entry.first) entry = {game, after};
        }
        // Adds 1 at most, even when both players report a rating.
        games += rated;
    }
    std::string Line() const {
        // A low of 0 means no rating seen yet, so the first entry sets it; with no rated games
        // both figures print as 0.
        int low = 0, high = 0;
        for (const auto& [account, entry] : latest) {
            low = low == 0 ? entry.second : std::min(low, entry.second);
            high = std::max(high, entry.second);
        }
        return "rated " + std::to_string(games) + " ratings_min " + std::to_string(low) +
               " ratings_max " + std::to_string(high);
    }
};

int RunBots(const BotsArguments& args) {
    int number = 0, failed = 0;
    std::vector<double> allRelays;
    if (args.accounts > 0 && !RegisterAccounts(args)) return 1;
    RatedSummary ratedSummary;
    // Two minutes plus, for each turn, the send delay and 2 seconds more. The defaults give 120 +
    // 600 * (3 + 2) = 3120 seconds.
    const double timeout = 120 + args.maxPlies * (args.sendDelay + 2);
    for (int first = 0; first < args.games; first += args.concurrency) {
        // The last batch may be smaller: 10 games at concurrency 4 run as 4, 4 and 2.
        const int batch = std::min(args.concurrency, args.games - first);
        std::vector<Child> children;
        // Keyed by index because children still grows here, and growing can move its elements;
        // pointers are taken only after Collect.
        std::map<size_t, std::string> accountOfChild;
        for (int slot = 0; slot < batch; ++slot) {
            const int game = first + slot + 1;
            BotRole role;
            role.rated = args.rated;
            role.password = args.accountPassword;
            role.privateRoom = args.privateRoom;
            // Players and watchers of one game share this name. Without --room it is made of the
            // seed, the game number and the process id, so that two runs at the same time on one
            // machine get different rooms even with equal seeds.
            role.secret =
                !args.room.empty()
                    ? (args.games == 1 ? args.room : args.room + "-" + std::to_string(game))
                    : "bots" + std::to_string(args.seed) + "g" + std::to_string(game) + "p" +
                          std::to_string(::getpid());
            role.level = args.level;
            role.variant = args.variant;
            role.sendDelay = args.sendDelay;
            role.maxPlies = args.maxPlies;
            role.timeoutSeconds = timeout;
            // Counts players and then watchers, starting again for each game. With two servers,
            // seat 0 goes to the first, seat 1 to the second and the first watcher to the first
            // again.
            size_t client = 0;
            for (int seat = 0; seat < args.seats; ++seat) {
                role.server = args.servers[client++ % args.servers.size()];
                role.name = "bot-" + std::to_string(game) + "-" + std::to_string(seat);
                // Differs for every seat in a run: with seed 1, game 1 uses 1002 and 1003, and
                // game 2 uses 1004 and 1005.
                role.seed = args.seed * 1000 + static_cast<uint64_t>(game) * 2 + seat;
                // With 5 accounts, game 3 takes accounts 4 and 0.
                if (args.accounts > 0) {
                    // Each game's two seats take the next two accounts, round the list.
                    role.account = AccountName(args, (2 * (game - 1) + seat) % args.accounts);
                    accountOfChild[children.size()] = role.account;
                }
                children.push_back(Spawn(role, slot));
            }
            if (args.privateRoom)
                for (int s = 0; s < args.spectators; ++s) {
                    role.spectator = true;
                    role.server = args.servers[client++ % args.servers.size()];
                    role.name = "watcher-" + std::to_string(game) + "-" + std::to_string(s);
                    children.push_back(Spawn(role, slot));
                    role.spectator = false;
                }
        }
        // From here on children must not change size, since the groups and maps below keep
        // pointers to its elements.
        Collect(children);
        std::map<const Child*, std::string> accountOf;
        for (const auto& [index, account] : accountOfChild)
            accountOf[&children[index]] = account;
        // Setting this environment variable, even to nothing, prints each child's exit status and
        // full output to standard error.
        if (std::getenv("STACKMATE_BOTS_TRACE") != nullptr)
            for (const Child& c : children)
                std::cerr << "child " << c.pid << " status " << c.status << ":\n" << c.output;
        // Public players pair in the server's queue, whoever comes first: a game is the two
        // players that report one room.
        std::map<std::string, std::vector<const Child*>> rooms;
        // Both are keyed by slot; unpaired holds the players that never reported a room.
        std::map<int, std::vector<const Child*>> watchers, unpaired;
        for (const Child& c : children) {
            if (c.spectator) {
                watchers[c.slot].push_back(&c);
                continue;
            }
            const std::string room = c.First("room ");
            if (room.empty())
                unpaired[c.slot].push_back(&c);
            else
                rooms[room].push_back(&c);
        }
        // A player without a room forms a group alone, which Judge fails as "no opponent" in a
        // two-seat run.
        std::vector<std::vector<const Child*>> games;
        for (auto& [room, players] : rooms)
            games.push_back(players);
        for (auto& [slot, players] : unpaired)
            for (const Child* c : players)
                games.push_back({c});
        // Rooms come out of the map in name order; sorting by the first player's slot brings the
        // results back to the order in which the games were started.
        std::sort(games.begin(), games.end(),
                  [](const auto& a, const auto& b) { return a.front()->slot < b.front()->slot; });
        // Exactly one report for each game of the batch, so numbering stays in step with --games.
        // Where there are too few groups, an empty one stands in and fails.
        for (size_t g = 0; g < static_cast<size_t>(batch); ++g) {
            std::vector<const Child*> players =
                g < games.size() ? games[g] : std::vector<const Child*>{};
            // The slot finds the watchers that were started with these players; without players
            // the index itself serves.
            const int slot = players.empty() ? static_cast<int>(g) : players.front()->slot;
            const GameReport report = Judge(++number, static_cast<size_t>(args.seats), players,
                                            watchers[slot], allRelays);
            if (args.rated) ratedSummary.Add(number, players, accountOf);
            std::cout << report.line << "\n";
            if (report.failed) {
                ++failed;
                std::cerr << "stackmate-cli bots: game " << number << " failed: " << report.why
                          << "\n";
            }
            std::cout.flush();
        }
    }
    std::cout << "summary games " << args.games << " finished " << args.games - failed << " failed "
              << failed << " " << Milliseconds("relay_ms", allRelays) << "\n";
    if (args.rated) std::cout << ratedSummary.Line() << "\n";
    // Every game is played and reported before a failure shows in the exit code.
    return failed > 0 ? 1 : 0;
}

const CLI::Validator WS_URL(
    [](const std::string& text) {
        return text.rfind("ws://", 0) == 0 && text.size() > 5 ? std::string()
                                                              : "'" + text + "' is not a ws:// URL";
    },
    "ws://HOST:PORT");

}  // namespace

void AddBotsCommand(CLI::App& app, int& status) {
    auto args = std::make_shared<BotsArguments>();
    CLI::App* bots = app.add_subcommand(
        "bots", "Play online games between computer players through a game server");
    bots->add_option("--server", args->servers,
                     "the game server, ws://HOST:PORT; given again, each game's players and "
                     "watchers connect to the servers in turn")
        ->required()
        ->check(WS_URL);
    bots->add_option("--games", args->games, "number of games (default 1)")
        ->check(CLI::Range(1, 100000));
    bots->add_option("--concurrency", args->concurrency, "games at a time (default 1)")
        ->check(CLI::Range(1, 1000));
    bots->add_option("--level", args->level,
                     "both sides: random, ai3, master (master:MS with its time a move) or a level "
                     "(default 2)")
        ->check(BattlePlayerValidator());
    bots->add_option("--variant", args->variant, "rule variant: 0, 1 (8x8) or 2 (revised)")
        ->check(CLI::IsMember({0, 1, 2}));
    bots->add_flag("--private", args->privateRoom,
                   "play in private rooms instead of quick matches");
    bots->add_option("--room", args->room,
                     "with --private: the rooms' name (NAME, or NAME-N for game N of several), "
                     "for others to watch")
        ->type_name("NAME");
    bots->add_option("--spectators", args->spectators,
                     "watchers of each private game, whose boards must equal the players'")
        ->check(CLI::Range(0, 100));
    bots->add_option("--seats", args->seats,
                     "players of each game: 2 (default), or 1 that plays whoever the server pairs "
                     "it with in a quick match")
        ->check(CLI::Range(1, 2));
    bots->add_option("--send-delay", args->sendDelay,
                     "seconds between a move and its send (default 3; 0 for load)")
        ->check(CLI::Range(0.0, 60.0));
    bots->add_option("--seed", args->seed, "seed of the computer players (default 1)");
    bots->add_option("--max-plies", args->maxPlies,
                     "a game still running after this many turns ends as MAXPLIES (default 600)")
        ->check(CLI::Range(1, 1000000));
    bots->add_option("--accounts", args->accounts,
                     "sign the players in as K accounts (bot<SEED>-0 ...), registered first; "
                     "the server must allow the registrations (--registrations-per-minute)")
        ->check(CLI::Range(2, 100000));
    bots->add_flag("--rated", args->rated,
                   "rated quick matches between the accounts (needs --accounts); the summary "
                   "gains a line 'rated R ratings_min A ratings_max B'");
    bots->add_option("--account-password", args->accountPassword,
                     "the accounts' password (default: one made of the seed)");
    // The checks on single options cannot see combinations, so these are tested here. Each refusal
    // sets the status and returns before any process is started.
    bots->callback([args, &status] {
        // The option itself accepts 2 or more, so fewer than 2 means that --accounts was not
        // given.
        if (args->rated && (args->accounts < 2 || args->privateRoom)) {
            std::cerr << "stackmate-cli bots: --rated needs --accounts K (2 or more) and no "
                         "--private\n";
            status = EXIT_BAD_INPUT;
            return;
        }
        // Made of the seed like the account names, so a later run with the same seed can sign in
        // to the accounts an earlier one registered.
        if (args->accountPassword.empty())
            args->accountPassword = "bots password " + std::to_string(args->seed);
        if (args->spectators > 0 && !args->privateRoom) {
            std::cerr << "stackmate-cli bots: --spectators needs --private\n";
            status = EXIT_BAD_INPUT;
            return;
        }
        if (!args->room.empty() && !args->privateRoom) {
            std::cerr << "stackmate-cli bots: --room needs --private\n";
            status = EXIT_BAD_INPUT;
            return;
        }
        if (args->seats == 1 && args->privateRoom) {
            std::cerr << "stackmate-cli bots: --seats 1 plays quick matches, not --private\n";
            status = EXIT_BAD_INPUT;
            return;
        }
        status = RunBots(*args);
    });
}

}  // namespace stackmate::cli
