/*
 * Turns a request's target into one of the api structs, or into a Refused that holds the status
 * and reason to answer with. ParseApiRequest cuts the target at its first question mark, reads the
 * query into a map and then chooses by path; player paths go on to PlayerRequest. Paths and
 * queries are split while still encoded and decoded afterwards, so an escaped separator stays part
 * of its name or value. A parameter that a page does not take is refused, not ignored.
 */
#include "server/archive_request.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "online/protocol.h"

namespace stackmate::server {

namespace {

// `%XX` escapes decoded; in a query (`plusIsBlank`) a `+` is a blank too.
std::optional<std::string> PercentDecoded(std::string_view text, bool plusIsBlank = false) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += plusIsBlank && text[i] == '+' ? ' ' : text[i];
            continue;
        }
        int value = 0;
        // An escape needs two characters after its percent sign: in "a%4" the sign is at 1, and 1
        // + 2 reaches the size of 3.
        if (i + 2 >= text.size()) return std::nullopt;
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
        // Escapes give raw bytes: "%41" becomes the one byte 65, "A", and a character of several
        // bytes comes from several escapes.
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

std::optional<int64_t> PositiveNumber(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "12a" stops early, and a value beyond int64_t sets the
    // error. 0 is refused as well, since in PlayerGames::before it means that no bound was given.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value <= 0)
        return std::nullopt;
    return value;
}

// The query's parameters; nothing when one is malformed or given twice.
std::optional<std::map<std::string, std::string>> Query(std::string_view query) {
    std::map<std::string, std::string> out;
    for (const std::string_view pair : online::SplitFields(query, '&')) {
        // Empty pieces are passed over, so a target without a query, or one with "&&" in it, is
        // still readable.
        if (pair.empty()) continue;
        const size_t equals = pair.find('=');
        if (equals == std::string_view::npos) return std::nullopt;
        auto key = PercentDecoded(pair.substr(0, equals), true);
        auto value = PercentDecoded(pair.substr(equals + 1), true);
        // emplace refuses a key that is already there. Keys are compared decoded, so
        // "limit=5&%6Cimit=6" counts as limit given twice.
        if (!key || !value || !out.emplace(std::move(*key), std::move(*value)).second)
            return std::nullopt;
    }
    return out;
}

api::Refused BadRequest(std::string reason) {
    return {400, std::move(reason)};
}

// Only the parameters `allowed` may be there.
bool OnlyParameters(const std::map<std::string, std::string>& query,
                    std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : query)
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) return false;
    return true;
}

ApiRequest PlayerRequest(std::string_view rest, const std::map<std::string, std::string>& query) {
    const size_t slash = rest.find('/');
    // Without a slash, npos as the length takes all of rest. Decoding after the cut lets a name
    // contain "%2F".
    const auto name = PercentDecoded(rest.substr(0, slash));
    if (!name || name->empty()) return BadRequest("the player's name is not readable");
    if (slash == std::string_view::npos) {
        if (!query.empty()) return BadRequest("a player takes no parameters");
        return api::Player{*name};
    }
    if (rest.substr(slash) != "/games") return api::Refused{404, "no such page"};
    if (!OnlyParameters(query, {"before", "limit"}))
        return BadRequest("games take only before and limit");
    api::PlayerGames games{*name};
    if (auto it = query.find("before"); it != query.end()) {
        const auto before = PositiveNumber(it->second);
        if (!before) return BadRequest("before is a game's number");
        games.before = *before;
    }
    if (auto it = query.find("limit"); it != query.end()) {
        const auto limit = PositiveNumber(it->second);
        // Compared as int64_t before the cast, so a huge number cannot be narrowed into the
        // allowed range.
        if (!limit || *limit > api::MAX_GAMES_PAGE) return BadRequest("limit is 1 to 100");
        games.limit = static_cast<int>(*limit);
    }
    return games;
}

}  // namespace

ApiRequest ParseApiRequest(std::string_view target) {
    const size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    const auto query =
        Query(mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1));
    // Tested before the path, so an unreadable query is a 400 even where the page does not exist.
    if (!query) return BadRequest("the query is not readable");
    constexpr std::string_view PLAYERS = "/api/players/", GAMES = "/api/games/";
    if (path.rfind(PLAYERS, 0) == 0) return PlayerRequest(path.substr(PLAYERS.size()), *query);
    if (path.rfind(GAMES, 0) == 0) {
        std::string_view id = path.substr(GAMES.size());
        api::Game game;
        // "12.rpl" becomes game 12 with replay set. A bare ".rpl" has no number before it, keeps
        // its suffix and is refused by PositiveNumber.
        if (id.size() > 4 && id.substr(id.size() - 4) == ".rpl") {
            game.replay = true;
            id.remove_suffix(4);
        }
        const auto number = PositiveNumber(id);
        if (!number) return BadRequest("a game is named by its number");
        if (!query->empty()) return BadRequest("a game takes no parameters");
        game.id = *number;
        return game;
    }
    if (path == "/api/leaderboard") {
        auto it = query->find("format");
        // A missing format and an extra parameter get the same refusal; past this line the
        // iterator is valid.
        if (it == query->end() || !OnlyParameters(*query, {"format"}))
            return BadRequest("the leaderboard takes format=0, 1 or 2");
        const auto format = online::ParseInt(it->second);
        if (!format || *format < 0 || *format >= online::VARIANTS)
            return BadRequest("format is 0, 1 or 2");
        return api::Leaderboard{*format};
    }
    return api::Refused{404, "no such page"};
}

std::string BearerToken(std::string_view authorization) {
    constexpr std::string_view BEARER = "Bearer ";
    // The prefix has to match exactly. What follows is returned unchecked; Viewer tests its form
    // before using it.
    if (authorization.rfind(BEARER, 0) != 0) return {};
    return std::string(authorization.substr(BEARER.size()));
}

}  // namespace stackmate::server
