/*
 * Ends the process on a fatal error and records why. install_panic_note stores the folder and
 * registers a terminate handler; after that both fatal and the handler go through end_with_note,
 * while note_panic writes the same kind of note and returns. All of them share one slot, whose
 * flag tells whether the note replaces the line on standard error.
 */
#include "base/panic_note.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

#include <fmt/format.h>

#include "base/private_folder.h"
#include "base/version.h"

namespace base {

namespace {

struct PanicNoteSlot {
  std::optional<std::filesystem::path> data_folder;
  std::atomic<bool> installed{false};
};

PanicNoteSlot& note_slot() {
  static PanicNoteSlot* const slot = new PanicNoteSlot;  // outlives every static
  return *slot;
}

// Rethrowing is how the stored exception's type is found. A null pointer, a null C string and any
// other thrown type all give the fixed payload text.
std::string exception_message(std::exception_ptr exception) {
  if (!exception) {
    return std::string(kNonStringPanicPayload);
  }
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    return error.what();
  } catch (const std::string& text) {
    return text;
  } catch (const char* text) {
    return text != nullptr ? std::string(text) : std::string(kNonStringPanicPayload);
  } catch (...) {
    return std::string(kNonStringPanicPayload);
  }
}

[[noreturn]] void end_with_note(std::string_view location, std::string_view message) {
  if (const auto& folder = note_slot().data_folder) {
    write_panic_note(*folder, location, message);
  }
  // Restores the default action first, so that a SIGABRT handler set elsewhere does not run and
  // abort ends the process directly.
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

// std::terminate can also be called with no exception in flight; current_exception is then null
// and the fixed payload text is written.
[[noreturn]] void terminate_with_note() {
  end_with_note("", exception_message(std::current_exception()));
}

}  // namespace

std::vector<std::uint8_t> scramble_location(std::string_view location) {
  std::vector<std::uint8_t> bytes(location.begin(), location.end());
  std::uint64_t state = kPanicLocationSeed;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The first byte does not advance the generator, so byte 1 takes the first output. The
    // keystream depends on position alone, which is why a second pass restores the text.
    if (i == 0) {
      bytes[i] ^= kPanicLocationFirstByteKey;
      continue;
    }
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    bytes[i] ^= static_cast<std::uint8_t>((state * 0x2545F4914F6CDD1DULL) >> 56);
  }
  return bytes;
}

std::string location_text(const std::source_location& where) {
  return fmt::format("{}:{}:{}", where.file_name(), where.line(), where.column());
}

std::string panic_note_text(std::int64_t process_id, std::string_view location, std::string_view message) {
  std::string hex;
  // Two digits per byte, zero-padded: a 10-byte location gives 20 characters on one line.
  for (const std::uint8_t byte : scramble_location(location)) {
    hex += fmt::format("{:02x}", byte);
  }
  return fmt::format("{} {}\n{}\n{}\n", kVersion, process_id, hex, message);
}

void write_panic_note(const std::filesystem::path& data_folder, std::string_view location,
                      std::string_view message) {
  const std::string note = panic_note_text(::getpid(), location, message);
  (void)make_private_folders(data_folder);
  (void)write_private_file(data_folder / "last-panic.txt", note);
}

void install_panic_note(std::optional<std::filesystem::path> data_folder) {
  note_slot().data_folder = std::move(data_folder);
  // Set after the folder, so a thread that sees the flag also sees the folder.
  note_slot().installed.store(true);
  std::set_terminate(terminate_with_note);
}

void note_panic(std::exception_ptr failure) {
  if (!note_slot().installed.load()) {
    return;
  }
  if (const auto& folder = note_slot().data_folder) {
    write_panic_note(*folder, "", exception_message(failure));
  }
}

void fatal(std::string_view message, std::source_location where) {
  const std::string location = location_text(where);
  if (note_slot().installed.load()) {
    // Does not return, so the code below runs only when no note is installed.
    end_with_note(location, message);
  }
  const std::string line = fmt::format("{} at {}\n", message, location);
  (void)!::write(STDERR_FILENO, line.data(), line.size());
  std::abort();
}

}  // namespace base
