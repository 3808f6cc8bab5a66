#include "app/utils/image_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "toolkit/foundation/regexp.h"

namespace hf {
namespace {

ImageBytes bytesOf(std::string_view text) { return ImageBytes(text.begin(), text.end()); }

TEST(ImageFiles, DetectsTypesBySignature) {
  struct Case {
    const char* name;
    ImageBytes bytes;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, "image/jpeg"},
      {"two jpeg bytes only", {0xFF, 0xD8}, std::nullopt},
      {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, "image/png"},
      {"gif89a", bytesOf("GIF89a"), "image/gif"},
      {"webp at 12 bytes", bytesOf("RIFF\x01\x02\x03\x04WEBP"), "image/webp"},
      {"11 bytes never webp", bytesOf("RIFF1234WEB"), std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detectImageMimeType(c.bytes), c.expected);
  }
}

TEST(ImageFiles, NamesUrisAndDigests) {
  EXPECT_EQ(imageFileName("my.photo.jpeg", "image/png"), "my.photo.png");
  EXPECT_EQ(imageFileName(".png", "image/gif"), "image.gif");
  EXPECT_EQ(imageFileName("", "text/plain"), "image");
  EXPECT_EQ(imageFileName("dir.v2/file", "image/webp"), "dir.v2/file.webp");
  EXPECT_EQ(imageDataUri(bytesOf("abc"), "image/png"), "data:image/png;base64,YWJj");
  EXPECT_TRUE(base64DataUriHeadPattern().test("DATA:image/png;BASE64,xx"));
  EXPECT_FALSE(base64DataUriHeadPattern().test("data:image/png,xx"));
  EXPECT_EQ(ImageFileError(ImageFileProblem::tooBig).problem(), ImageFileProblem::tooBig);
}

TEST(ImageFiles, ReadsFileBytes) {
  const std::string path = ::testing::TempDir() + "image_files_test.bin";
  {
    std::ofstream out(path, std::ios::binary);
    out << std::string("\0\1\2", 3);
  }
  EXPECT_EQ(readFileBytes(path), (ImageBytes{0, 1, 2}));
  std::remove(path.c_str());
  EXPECT_THROW(readFileBytes(path), std::runtime_error);
}

}  // namespace
}  // namespace hf
