// A stand-in for the LAME library for the MP3 export tests. It appends each
// call to the file named by FAKE_LAME_LOG and follows FAKE_LAME_SCRIPT, a list
// of words such as "init_null", "params=-1", "encode=-3", "flush=-5" or
// "tag=0". Encoded blocks are bytes 0xAA (one per eight frames), the flush
// gives four bytes 0xBB and the LAME tag frame four bytes 0xCC. Built without
// lame_get_lametag_frame (FAKE_LAME_NO_TAG) or lame_encode_flush
// (FAKE_LAME_NO_FLUSH) for the loader's cases.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int handle_storage = 0;

void log_call(const std::string& line) {
  const char* path = std::getenv("FAKE_LAME_LOG");
  if (path == nullptr) return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

bool scripted(const char* word) {
  const char* script = std::getenv("FAKE_LAME_SCRIPT");
  return script != nullptr && std::strstr(script, word) != nullptr;
}

int scripted_value(const char* key, int fallback) {
  const char* script = std::getenv("FAKE_LAME_SCRIPT");
  const char* at = script != nullptr ? std::strstr(script, key) : nullptr;
  return at != nullptr ? std::atoi(at + std::strlen(key)) : fallback;
}

int set(const char* name, int value) {
  log_call(std::string(name) + " " + std::to_string(value));
  return 0;
}

}  // namespace

extern "C" {

#ifndef FAKE_LAME_NO_TAG
std::size_t lame_get_lametag_frame(void*, unsigned char* buffer, std::size_t size) {
  log_call("lame_get_lametag_frame " + std::to_string(size));
  const int n = scripted_value("tag=", 4);
  std::memset(buffer, 0xCC, static_cast<std::size_t>(n));
  return static_cast<std::size_t>(n);
}
#endif

void* lame_init() {
  log_call("lame_init");
  return scripted("init_null") ? nullptr : &handle_storage;
}

int lame_set_num_channels(void*, int value) { return set("lame_set_num_channels", value); }
int lame_set_in_samplerate(void*, int value) { return set("lame_set_in_samplerate", value); }
int lame_set_brate(void*, int value) { return set("lame_set_brate", value); }
int lame_set_quality(void*, int value) { return set("lame_set_quality", value); }
int lame_set_mode(void*, int value) { return set("lame_set_mode", value); }

int lame_init_params(void*) {
  log_call("lame_init_params");
  return scripted_value("params=", 0);
}

int lame_encode_buffer_ieee_float(void*, const float* left, const float* right, int frames,
                                  unsigned char* out, int out_size) {
  log_call("lame_encode_buffer_ieee_float " + std::to_string(frames) + " " + std::to_string(out_size) +
           (left == right ? " mono" : ""));
  const int result = scripted_value("encode=", 0);
  if (result < 0) return result;
  std::memset(out, 0xAA, static_cast<std::size_t>(frames / 8));
  return frames / 8;
}

#ifndef FAKE_LAME_NO_FLUSH
int lame_encode_flush(void*, unsigned char* out, int out_size) {
  log_call("lame_encode_flush " + std::to_string(out_size));
  const int result = scripted_value("flush=", 0);
  if (result < 0) return result;
  std::memset(out, 0xBB, 4);
  return 4;
}
#endif

int lame_close(void*) {
  log_call("lame_close");
  return 0;
}

}  // extern "C"
