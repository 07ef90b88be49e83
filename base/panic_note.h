#pragma once

// The panic note: in the application mode a fatal error leaves `last-panic.txt`
// in the data folder, "1.2.1 {pid}\n{scrambled location}\n{message}\n", and
// prints nothing. The location "file:line:column" is scrambled byte by byte
// with an xorshift64* keystream so that the note names no source paths in the
// clear; scramble_location undoes itself.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace base {

inline constexpr std::uint64_t kPanicLocationSeed = 0x5EED0F0A7C4B1E29ULL;
inline constexpr std::uint8_t kPanicLocationFirstByteKey = 0xA7;
inline constexpr std::string_view kNonStringPanicPayload = "non-string panic payload";

// XORs byte 0 with the first-byte key and every later byte with the top eight
// bits of the next xorshift64* output from the fixed seed.
std::vector<std::uint8_t> scramble_location(std::string_view location);

// "file:line:column" of a source location.
std::string location_text(const std::source_location& where);

// The whole note for this process id, location text and message.
std::string panic_note_text(std::int64_t process_id, std::string_view location, std::string_view message);

// Writes the note of this process into `data_folder`/last-panic.txt (the folder
// made 0700, the file 0600), replacing an earlier note. Every failure is silent.
void write_panic_note(const std::filesystem::path& data_folder, std::string_view location,
                      std::string_view message);

// From now on, fatal() and an unhandled exception write the note into
// `data_folder` (none: nothing) and end the process without any output.
// Call once, before other threads start.
void install_panic_note(std::optional<std::filesystem::path> data_folder);

// Leaves the note of a failure that does not end the process (a thread's body
// that threw), when the panic note is installed: the exception's text, or
// "non-string panic payload", without a location.
void note_panic(std::exception_ptr failure);

// Ends the process: with the panic note installed it writes the note and prints
// nothing; else it prints "{message} at {location}" on standard error.
[[noreturn]] void fatal(std::string_view message,
                        std::source_location where = std::source_location::current());

}  // namespace base
