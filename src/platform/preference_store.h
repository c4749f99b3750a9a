#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace stackmate::platform {

// The persistent key-value store: ints, reals and strings under string keys.
// A key never written reads as 0, 0.0 or "" (or the given fallback).
class PreferenceStore {
  public:
    using Value = std::variant<int, float, std::string>;

    // A store backed by `file`; loads it now. A missing file is an empty store; a truncated or
    // garbled file keeps every entry that reads well, is copied aside (SetFileAside:
    // "preferences.damaged", ...) so that nothing of it is lost, logs one error naming both
    // files, and is replaced only by the next successful Flush. When it cannot be copied aside
    // it is never replaced (Flush fails).
    explicit PreferenceStore(std::filesystem::path file);
    // A store that is never written to disk (tests).
    PreferenceStore() = default;

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the store atomically (temporary file, fsync, rename), creating its folder; false
    // on failure (logged with the cause), in which case the old file is untouched.
    bool Flush();

    // The store as the text of its file, and back: LoadText replaces every entry with those of
    // `content` that read well (a leading byte-order mark skipped) and is false when anything
    // did not (a damaged, cut or foreign file).
    std::string ToText() const;
    bool LoadText(std::string_view content);

    const std::filesystem::path& File() const { return file_; }
    // The file read was damaged (LoadText refused part of it).
    bool LoadedDamaged() const { return damaged_; }
    // Where the damaged file is kept: its copy aside, or the file itself when no copy could be
    // made (it is then left as it is).
    const std::filesystem::path& DamagedFile() const { return damagedFile_; }
    // Whether the player is still to be told of the damage, once.
    bool DamageNoticePending() const { return damaged_ && !damageNoticed_; }
    void DamageNoticeShown() { damageNoticed_ = true; }
    // The default location: $XDG_CONFIG_HOME/stackmate/preferences (or ~/.config/...).
    static std::filesystem::path DefaultFile();

  private:
    // Copies the damaged file aside; false (logged) when it cannot be.
    bool KeepDamagedFile();

    std::filesystem::path file_;
    bool damaged_ = false;
    bool damageNoticed_ = false;
    std::filesystem::path damagedFile_;
    bool damagedFileKept_ = false;  // copied aside: the file may be replaced
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace stackmate::platform
