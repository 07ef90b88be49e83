// A logo bitmap too large for the memory there is: the process runs under an address-space
// limit (which AddressSanitizer's shadow memory does not allow, so this runs in the release
// tree), and the bitmap fails like any other, logged once and kept, instead of ending the process.

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "widgets/logo/logo_cache.h"

namespace ui::logo {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;

// The process's address space now, in bytes.
std::uint64_t address_space() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Limits the address space to what is in use plus `headroom` while it lives.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(std::uint64_t headroom) {
    ::getrlimit(RLIMIT_AS, &previous_);
    const rlimit limit{address_space() + headroom, previous_.rlim_max};
    EXPECT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
  }
  ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &previous_); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

 private:
  rlimit previous_{};
};

const std::string kTile =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024">)"
    R"(<rect x="64" y="64" width="896" height="896" rx="200" fill="#3b5bdb"/></svg>)";

TEST(LogoMemory, ABitmapThatCannotBeAllocatedIsAKeptFailure) {
  // A 12000 px bitmap takes 549 MiB, drawn once by the renderer and copied once out of it: the
  // first headroom has no room for the drawing, the second none for the copy.
  for (const std::uint64_t headroom : {256 * kMiB, 800 * kMiB}) {
    base::testing::CapturedLog log(base::log::Level::Warn);
    LogoCache cache{kTile};
    ASSERT_TRUE(cache.bitmap(64));  // the small sizes still work
    {
      AddressSpaceLimit limit(headroom);
      EXPECT_FALSE(cache.bitmap(12000)) << headroom / kMiB;
      EXPECT_FALSE(cache.bitmap(12000)) << headroom / kMiB;
    }
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "[WARN ui::logo] brand logo at 12000 px: svg bitmap 12000x12000 does not fit in memory"})
        << headroom / kMiB;
    EXPECT_TRUE(cache.bitmap(64));
  }
}

}  // namespace
}  // namespace ui::logo
