// Court artwork before it is saved: which picked pictures become files and how big ones are
// scaled down, the upload key, the layer limit error and the memory of uploaded pictures.
#include "app/api/models/court_artwork.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/api/models/arena_appearance_test_support.h"
#include "app/i18n/i18n.h"
#include "app/utils/image_files.h"
#include "toolkit/painting/image_codec.h"

namespace hf {
namespace {

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-png";
const std::string kGif = "GIF89a-frames";
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jfif";
const std::string kWebp = std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16) + "data";

using testing::dataUri;
using testing::noisePng;

std::string base64(const std::string& bytes) {
  const std::string uri = testing::dataUri("", bytes);
  return uri.substr(uri.find(',') + 1);
}

ImageFileProblem problemOf(const std::string& uri) {
  try {
    courtArtworkFile(uri);
  } catch (const ImageFileError& e) {
    return e.problem();
  }
  ADD_FAILURE() << "accepted";
  return ImageFileProblem::notAnImage;
}

TEST(CourtArtworkFile, AcceptsJpegPngAndGifByTheirBytes) {
  struct Case {
    const char* name;
    std::string uri;
    const char* fileName;
    const char* contentType;
    std::string bytes;
  };
  const Case cases[] = {
      {"png", dataUri("image/png", kPng), "court.png", "image/png", kPng},
      {"gif", dataUri("image/gif", kGif), "court.gif", "image/gif", kGif},
      {"jpeg", dataUri("image/jpeg", kJpeg), "court.jpg", "image/jpeg", kJpeg},
      {"the URI's type is not trusted", dataUri("text/plain", kPng), "court.png", "image/png",
       kPng},
      {"upper-case scheme", "DATA:image/png;BASE64," + base64(kPng), "court.png", "image/png",
       kPng},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ApiMultipartFile file = courtArtworkFile(c.uri);
    EXPECT_EQ(file.fieldName, "File");
    EXPECT_EQ(file.fileName, c.fileName);
    EXPECT_EQ(file.contentType, std::optional<std::string>(c.contentType));
    EXPECT_EQ(file.bytes, c.bytes);
  }
}

TEST(CourtArtworkFile, RefusesWhatIsNoAllowedPicture) {
  struct Case {
    const char* name;
    std::string uri;
    ImageFileProblem problem;
  };
  const Case cases[] = {
      {"a file path", "/home/me/court.png", ImageFileProblem::notAnImage},
      {"a web address", "https://example.com/court.png", ImageFileProblem::notAnImage},
      {"webp", dataUri("image/webp", kWebp), ImageFileProblem::unsupported},
      {"svg text", "data:image/svg+xml,<svg/>", ImageFileProblem::unsupported},
      {"svg in base64", dataUri("image/svg+xml", "<svg xmlns='x'/>"),
       ImageFileProblem::unsupported},
      {"empty payload", "data:image/png;base64,", ImageFileProblem::unsupported},
      {"a 3 MiB gif", dataUri("image/gif", kGif + std::string(3 * 1024 * 1024, 'x')),
       ImageFileProblem::tooBig},
      {"a png over 2 MiB that does not decode",
       dataUri("image/png", kPng + std::string(kCourtArtworkMaxBytes, 'x')),
       ImageFileProblem::tooBig},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(problemOf(c.uri), c.problem);
  }
  // Exactly 2 MiB is still sent as it is.
  const std::string limit = kPng + std::string(kCourtArtworkMaxBytes - kPng.size(), 'x');
  EXPECT_EQ(courtArtworkFile(dataUri("image/png", limit)).bytes, limit);
}

TEST(CourtArtworkFile, ScalesABigPngDownByQuartersAndSendsItAsPng) {
  struct Case {
    const char* name;
    int width;
    int height;
    int sentWidth;
    int sentHeight;
  };
  const Case cases[] = {
      // About 3 MiB: one step to 768.
      {"square, one step", 1024, 1024, 768, 768},
      // About 4.6 MiB: 1200 x 750 is still too big, 900 x 563 fits.
      {"landscape, two steps", 1600, 1000, 900, 563},
      {"portrait keeps its longer side", 1000, 1600, 563, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string png = noisePng(c.width, c.height);
    ASSERT_GT(png.size(), kCourtArtworkMaxBytes);
    const ApiMultipartFile file = courtArtworkFile(dataUri("image/png", png));
    EXPECT_EQ(file.fileName, "court.png");
    EXPECT_EQ(file.contentType, std::optional<std::string>("image/png"));
    EXPECT_LE(file.bytes.size(), kCourtArtworkMaxBytes);
    const ui::DecodedImage sent =
        ui::decodeImage(std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end()));
    EXPECT_EQ(sent.frames.front().image->width(), c.sentWidth);
    EXPECT_EQ(sent.frames.front().image->height(), c.sentHeight);
  }
}

TEST(CourtArtworkUploadKey, IsTheTeamAndTheDigestOfTheDataText) {
  EXPECT_EQ(courtArtworkUploadKey("t1", "abc"),
            "t1:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_NE(courtArtworkUploadKey("t1", "abc"), courtArtworkUploadKey("t2", "abc"));
}

TEST(CourtArtworkLayerLimitError, TellsTheLimitInTheCurrentLanguage) {
  const CourtArtworkLayerLimitError error;
  EXPECT_EQ(error.max, 16u);
  EXPECT_EQ(error.message(),
            translate("other.courtArtworkTooManyLayers", ui::Json{{"max", 16}}));
  EXPECT_EQ(error.message(), "A court can hold at most 16 artwork layers.");
}

class CourtArtworkUploadsTest : public ::testing::Test {
 protected:
  std::int64_t now_ = 1'700'000'000'000;
  CourtArtworkUploads uploads_{[this] { return now_; }};

  std::optional<std::string> lookup(const std::string& team, const std::string& uri) {
    return uploads_.lookup(courtArtworkUploadKey(team, uri));
  }
};

TEST_F(CourtArtworkUploadsTest, RemembersPerTeamAndForgetsOneTeamOnly) {
  uploads_.remember("t1", "data:a", "https://cdn/a");
  uploads_.remember("t1", "data:b", "https://cdn/b");
  uploads_.remember("t10", "data:a", "https://cdn/a10");
  uploads_.remember("t2", "data:a", "https://cdn/a2");
  EXPECT_EQ(lookup("t1", "data:a"), "https://cdn/a");
  EXPECT_EQ(lookup("t2", "data:a"), "https://cdn/a2");
  EXPECT_EQ(lookup("t3", "data:a"), std::nullopt);

  // The key's length is the team, ":" and 64 hex digits.
  EXPECT_EQ(uploads_.usedChars(), (67u + 13) + (67 + 13) + (68 + 15) + (67 + 14));
  uploads_.forgetTeam("t1");
  EXPECT_EQ(lookup("t1", "data:a"), std::nullopt);
  EXPECT_EQ(lookup("t1", "data:b"), std::nullopt);
  EXPECT_EQ(lookup("t10", "data:a"), "https://cdn/a10");
  EXPECT_EQ(lookup("t2", "data:a"), "https://cdn/a2");
  EXPECT_EQ(uploads_.usedChars(), (68u + 15) + (67 + 14));
}

TEST_F(CourtArtworkUploadsTest, DropsTheOldestBeyondTheLimits) {
  for (int i = 0; i < 33; ++i) {
    uploads_.remember("t1", "data:" + std::to_string(i), "u" + std::to_string(i));
  }
  EXPECT_EQ(uploads_.size(), 32u);
  EXPECT_EQ(lookup("t1", "data:0"), std::nullopt);
  EXPECT_EQ(lookup("t1", "data:1"), "u1");

  // Remembering a key again makes it the newest.
  uploads_.remember("t1", "data:1", "u1-again");
  uploads_.remember("t1", "data:33", "u33");
  EXPECT_EQ(lookup("t1", "data:1"), "u1-again");
  EXPECT_EQ(lookup("t1", "data:2"), std::nullopt);

  // A long address pushes out as many old entries as the character budget needs.
  const std::size_t before = uploads_.usedChars();
  ASSERT_LE(before, CourtArtworkUploads::kMaxChars);
  uploads_.remember("t1", "data:long", std::string(CourtArtworkUploads::kMaxChars - 67, 'x'));
  EXPECT_EQ(uploads_.size(), 1u);
  EXPECT_EQ(uploads_.usedChars(), CourtArtworkUploads::kMaxChars);
  uploads_.remember("t1", "data:huge", std::string(CourtArtworkUploads::kMaxChars, 'x'));
  EXPECT_EQ(uploads_.size(), 0u);
  EXPECT_EQ(uploads_.usedChars(), 0u);
}

TEST_F(CourtArtworkUploadsTest, ForgetsUploadsAfterHalfAnHour) {
  uploads_.remember("t1", "data:old", "old");
  now_ += 1000;
  uploads_.remember("t1", "data:new", "new");
  now_ += CourtArtworkUploads::kMaxAgeMs - 1001;
  EXPECT_EQ(lookup("t1", "data:old"), "old");
  now_ += 1;
  EXPECT_EQ(lookup("t1", "data:old"), std::nullopt);
  EXPECT_EQ(lookup("t1", "data:new"), "new");
  EXPECT_EQ(uploads_.size(), 1u);
  now_ += 1000;
  uploads_.remember("t1", "data:other", "other");
  EXPECT_EQ(uploads_.size(), 1u);
}

}  // namespace
}  // namespace hf
