// Settings files with Windows profile semantics, and the standard folders.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::platform {

// The "Windows directory": $TARVO_WINDIR, else $XDG_CONFIG_HOME/tarvo, else ~/.config/tarvo.
std::filesystem::path WindowsDir();
// The temporary folder: $TEMP, else $TMPDIR, else /tmp.
std::filesystem::path TempDir();
// A settings file opened "by bare name": WindowsDir()/name (an existing file is matched without
// regard to case).
std::filesystem::path ProfileFile(std::string_view bareName);

// Sections and keys are found without regard to case (ASCII letters); a missing file, section or
// key gives defaultValue; bytes of names and values pass through unchanged; no handle is kept
// open between calls. Blanks around key and value are trimmed.
std::string GetProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                             std::string_view defaultValue);
// Rewrites only that one line (or adds the key/section); every other line stays byte for byte.
// The file is replaced atomically (temporary file + rename in the same folder) and keeps its
// permissions; a new file is readable and writable by its owner only. false on failure.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);

// Replaces the whole settings file with text, the way WriteProfileString replaces it (under the
// folder lock, atomically, keeping an existing file's permissions, owner-only for a new file;
// the folder is created). false on failure.
bool WriteProfileText(const std::filesystem::path& file, std::string_view text);

// Removes the temporary copies that interrupted writes of settings files left in folder (only
// files named as this writer names them; it waits for a running write to finish). Programs call
// it at start for the folder of their settings file. The number of files removed.
int RemoveProfileLeftovers(const std::filesystem::path& folder);

// The same two operations on the content of a settings file, without the file.
// The value GetProfileString gives; nullopt when the section or key is missing.
std::optional<std::string> ProfileTextValue(std::string_view text, std::string_view section, std::string_view key);
// The content after WriteProfileString; nullopt when it refuses the section, key or value.
std::optional<std::string> ProfileTextWithValue(std::string_view text, std::string_view section, std::string_view key,
                                                std::string_view value);

}  // namespace tarvo::platform
