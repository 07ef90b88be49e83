// The file info sheet: which files become the cover, the sheet's fields, its cover box, and what
// Done hands on.

#include "editor/sheets/info_sheet.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/sheet_window.h"
#include "texts/lookup.h"
#include "ui/test/encoded_images.h"
#include "ui/services/panels.h"
#include "widgets/toast.h"

namespace sound_app::editor::sheets {
namespace {

using Calls = std::vector<std::string>;

// A solid red picture; the pixel checks on the drawn cover rely on its strong red and weak green.
std::vector<std::uint8_t> png(int width, int height) { return ui::test::encoded_image("png", width, height, {200, 40, 40, 255}); }

// The bitwise, reflected CRC-32 that PNG chunks use. `0 - (crc & 1)` is all ones when the low bit
// is set and zero otherwise, so the polynomial is mixed in only for a set bit, without a branch.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (const std::uint8_t byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// A PNG whose header declares 100,000 × 100,000 pixels, with a valid header checksum.
std::vector<std::uint8_t> huge_png() {
  std::vector<std::uint8_t> bytes = png(1, 1);
  // The IHDR width and height, big-endian, right after the chunk's type at 12.
  for (const std::size_t at : {16u, 20u}) {
    // 0x000186A0 is 65,536 + 34,304 + 160 = 100,000, written with its highest byte first.
    bytes[at] = 0x00;
    bytes[at + 1] = 0x01;
    bytes[at + 2] = 0x86;
    bytes[at + 3] = 0xA0;
  }
  // A chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from offset
  // 12, which ends at 28. The checksum itself follows at 29 to 32, highest byte first. Without
  // this step the picture could be refused for a bad checksum instead of its size.
  const std::uint32_t crc = crc32(std::span(bytes).subspan(12, 17));
  for (std::size_t i = 0; i < 4; ++i) bytes[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return bytes;
}

// The signature and the start of the header of a PNG, without its pixels.
std::vector<std::uint8_t> truncated_png() {
  std::vector<std::uint8_t> bytes = png(8, 8);
  // The signature, length, type and header data take 8 + 4 + 4 + 13 = 29 bytes, so the cut falls
  // one byte into the header's checksum.
  bytes.resize(30);
  return bytes;
}

// Only the three bytes a JPEG starts with, padded with zeros to the wanted size, so that the size
// limit can be met to the byte. `size` must be at least 3.
std::vector<std::uint8_t> jpeg_head(std::size_t size) {
  std::vector<std::uint8_t> bytes(size, 0);
  bytes[0] = 0xFF;
  bytes[1] = 0xD8;
  bytes[2] = 0xFF;
  return bytes;
}

class InfoSheetTest : public ::testing::Test, public testing::SheetWindow {
 protected:
  // The scripted panels are installed before a sheet opens, so its file chooser takes its answers
  // from `open_answers`.
  InfoSheetTest() { ui::set_panels(h.app(), panels); }
  // Opens a sheet the way the tests need it: the cover is assigned before init_cover() runs, and
  // the album is left empty so that an empty field is covered too.
  ui::Entity<InfoSheet> open_info(std::optional<audio::Picture> cover, std::string title = "Title") {
    InfoSheet sheet;
    sheet.title_input = text_field(std::move(title));
    sheet.artist_input = text_field("Artist");
    sheet.album_input = text_field("");
    sheet.comment_input = text_field("A comment");
    sheet.cover = std::move(cover);
    sheet.init_cover();
    return open(std::move(sheet), SheetKind::Info);
  }
  std::filesystem::path file(std::string name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = folder.path() / name;
    base::testing::write_file(path, bytes);
    return path;
  }
  std::optional<std::string> toast() {
    // No toast state at all and a state with no current toast both give nullopt, so a test can ask
    // whether or not a toast has ever been shown.
    if (!h.app().has_global<ui::ToastState>()) return std::nullopt;
    const auto& current = h.app().global<ui::ToastState>().current;
    return current ? std::optional<std::string>(current->message) : std::nullopt;
  }

  base::testing::TempFolder folder;
  std::shared_ptr<editor::testing::ScriptedPanels> panels = std::make_shared<editor::testing::ScriptedPanels>();
};

TEST_F(InfoSheetTest, OnlyAJpegOrPngOfAtMost8MiBFromARegularFileIsTaken) {
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
  // Its name ends in .png to show that the name alone does not get a file taken.
  const std::filesystem::path fifo = folder.path() / "fifo.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Row {
    std::string name;
    std::filesystem::path path;
    bool taken;
  };
  for (const Row& row : {Row{"png", file("a.png", png(3, 2)), true},
                         Row{"jpeg", file("a.jpg", ui::test::encoded_image("jpeg", 4, 4, {1, 2, 3, 255})), true},
                         Row{"8 MiB", file("big.jpg", jpeg_head(audio::Picture::kMaxBytes)), true},
                         Row{"8 MiB and a byte", file("bigger.jpg", jpeg_head(audio::Picture::kMaxBytes + 1)), false},
                         Row{"gif", file("a.gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}), false},
                         Row{"truncated png", file("cut.png", truncated_png()), true},
                         Row{"huge png", file("huge.png", huge_png()), true},
                         Row{"fifo", fifo, false},
                         Row{"device", "/dev/zero", false},
                         Row{"missing", folder.path() / "none.png", false},
                         Row{"folder", folder.path(), false}}) {
    // Being taken does not mean being decodable: the cut PNG, the huge one and the zero-filled
    // JPEG all pass, while the GIF is refused although it is small and a regular file.
    EXPECT_EQ(read_cover(row.path).has_value(), row.taken) << row.name;
  }
}

TEST_F(InfoSheetTest, AnUndecodablePictureIsTheCoverWithAnEmptyBox) {
  const auto sheet = open_info(std::nullopt);
  // Both pictures go into the same open sheet, so the second also replaces an undecodable cover
  // with another.
  for (const std::vector<std::uint8_t>& bytes : {huge_png(), truncated_png()}) {
    in_window([&](ui::Window&, ui::App& a) {
      sheet.update(a, [&](InfoSheet& s, auto& c) {
        s.set_cover(audio::Picture::from_bytes(bytes), a);
        c.notify();
      });
    });
    EXPECT_TRUE(sheet.read(h.app()).cover.has_value());
    EXPECT_FALSE(sheet.read(h.app()).cover_thumbnail.has_value());
    // The remove button follows the cover and the picture element follows the thumbnail, so a
    // cover that cannot be drawn can still be taken away.
    EXPECT_NE(h.find("info-cover-remove"), nullptr);
    EXPECT_EQ(h.find("info-cover-picture"), nullptr);
  }
  EXPECT_EQ(toast(), std::nullopt);
}

TEST_F(InfoSheetTest, ARefusedPictureKeepsTheOldCoverAndSaysWhichAreTaken) {
  const auto sheet = open_info(audio::Picture::from_bytes(png(4, 4)));
  // The answer holds two paths although the panel is asked for a single file below. The valid PNG
  // in second place must not be used as a fallback for the refused GIF.
  panels->open_answers.push_back(std::vector<std::filesystem::path>{file("a.gif", {'G', 'I', 'F', '8'}), file("b.png", png(2, 2))});
  click_top("info-cover-choose");
  ASSERT_EQ(panels->open_options.size(), 1u);
  EXPECT_FALSE(panels->open_options[0].multiple);
  EXPECT_FALSE(panels->open_options[0].folders);
  EXPECT_EQ(toast(), std::string(l10n::texts<l10n::EditorTexts>().cover_picture_hint)) << "only the first path counts";
  EXPECT_TRUE(h.app().global<ui::ToastState>().current->is_error);
  EXPECT_EQ(sheet.read(h.app()).cover, audio::Picture::from_bytes(png(4, 4)));

  panels->open_answers.push_back(std::vector<std::filesystem::path>{file("c.png", png(6, 3))});
  click_top("info-cover-choose");
  EXPECT_EQ(sheet.read(h.app()).cover, audio::Picture::from_bytes(png(6, 3)));
  ASSERT_TRUE(sheet.read(h.app()).cover_thumbnail.has_value());
  // At 6 by 3 pixels the picture is smaller than the box, and the thumbnail keeps its width
  // instead of being enlarged.
  EXPECT_EQ(sheet.read(h.app()).cover_thumbnail->width(), 6u);

  // A cancelled panel changes nothing and says nothing more.
  click_top("info-cover-choose");
  EXPECT_EQ(sheet.read(h.app()).cover, audio::Picture::from_bytes(png(6, 3)));
}

TEST_F(InfoSheetTest, ACoverTaskForAClosedSheetChangesNothing) {
  // Only a weak handle is kept, so that closing the sheet can release it; a strong one held here
  // would keep it alive and defeat the test.
  const ui::WeakEntity<InfoSheet> weak = open_info(std::nullopt).downgrade();
  click_top("sheet-cancel");
  ASSERT_FALSE(weak.upgrade().has_value());
  // A refused picture would say so, were the sheet still open.
  ui::spawn(h.app(), load_cover_task(h.app(), {file("a.gif", {'G', 'I', 'F', '8'})}, weak)).detach(h.app());
  h.run_until_idle();
  EXPECT_EQ(toast(), std::nullopt);
  EXPECT_TRUE(starter->calls.empty());
}

TEST_F(InfoSheetTest, DoneTrimsTheTextsAndHandsTheCoverOn) {
  // The title ends in a space and a no-break space, so the trimming has to go beyond ASCII blanks.
  open_info(audio::Picture::from_bytes(png(4, 4)), "  Spaced \u00A0");
  click_top("sheet-ok");
  open_info(audio::Picture::from_bytes(png(4, 4)));
  click_top("info-cover-remove");
  EXPECT_EQ(h.find("info-cover-remove"), nullptr);
  click_top("sheet-ok");
  const std::size_t png_size = png(4, 4).size();
  // The fields are title, artist, album, comment and the cover's size in bytes. The empty album
  // shows as two bars in a row, and the removed cover as 0.
  EXPECT_EQ(starter->calls, (Calls{"apply_file_info(Spaced|Artist||A comment|" + std::to_string(png_size) + ")",
                                   "apply_file_info(Title|Artist||A comment|0)"}));
  EXPECT_EQ(starter->depths, (std::vector<std::size_t>{0, 0}));
}

TEST_F(InfoSheetTest, TheCoverBoxIs64PixelsWithAOnePixelBorder) {
  open_info(std::nullopt);
  EXPECT_EQ(h.find("info-cover-remove"), nullptr);
  const ui::Bounds box = h.bounds("info-cover");
  EXPECT_EQ(box.size.width, kCoverSide);
  EXPECT_EQ(box.size.height, kCoverSide);
  // The box's first pixel column is the border. The next column and the one 30 pixels in both lie
  // inside it and must match, while the column just left of it belongs to the sheet.
  const int left = static_cast<int>(box.origin.x);
  const int middle = static_cast<int>(box.origin.y + box.size.height / 2);
  EXPECT_NE(h.pixel(left, middle), h.pixel(left + 1, middle)) << "the border";
  EXPECT_EQ(h.pixel(left + 1, middle), h.pixel(left + 30, middle)) << "an empty box inside it";
  EXPECT_NE(h.pixel(left - 1, middle), h.pixel(left, middle));
}

TEST_F(InfoSheetTest, ACoverFillsTheBoxKeepingItsProportions) {
  open_info(audio::Picture::from_bytes(png(128, 64)));
  const ui::Bounds box = h.bounds("info-cover");
  const ui::Bounds picture = h.bounds("info-cover-picture");
  // Inside the 1 px border: 62 px high, twice as wide, its overhang cut evenly.
  EXPECT_EQ(picture.size.height, kCoverSide - 2);
  // A 128 by 64 picture scaled to 62 high is 124 wide, 62 more than the room inside the border.
  // Half of that, 31, hangs out on each side, so the picture starts at the box's left edge + 1 -
  // 31.
  EXPECT_EQ(picture.size.width, 2 * (kCoverSide - 2));
  EXPECT_EQ(picture.origin.x, box.origin.x + 1 - (kCoverSide - 2) / 2);
  const int middle = static_cast<int>(box.origin.y + box.size.height / 2);
  const ui::test::Pixel inside = h.pixel(static_cast<int>(box.origin.x) + 10, middle);
  // The limits are loose around the source colour of 200, 40, 40, so small changes from scaling
  // and drawing do not matter.
  EXPECT_GT(inside.r, 150);
  EXPECT_LT(inside.g, 100);
  // The picture's bounds begin 30 pixels left of the box, so this point lies within them and would
  // be red if the overhang were drawn.
  EXPECT_NE(h.pixel(static_cast<int>(box.origin.x) - 10, middle), inside) << "clipped to the box";
}

}  // namespace
}  // namespace sound_app::editor::sheets
