// Court artwork uploads: which picked pictures become files, the upload key, and the upload
// post with its busy retry.
#include "app/api/models/arena_appearance_api.h"

#include <gtest/gtest.h>

#include "app/api/api_test_support.h"
#include "app/utils/image_files.h"

namespace hf {
namespace {

using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-png";
const std::string kGif = "GIF89a-frames";
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jfif";
const std::string kWebp = std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16) + "data";

std::string base64(const std::string& bytes) {
  static const char* kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string dataUri(const std::string& type, const std::string& bytes) {
  return "data:" + type + ";base64," + base64(bytes);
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
      {"a picture over 2 MiB", dataUri("image/png", kPng + std::string(kCourtArtworkMaxBytes, 'x')),
       ImageFileProblem::tooBig},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      courtArtworkFile(c.uri);
      ADD_FAILURE() << "accepted";
    } catch (const ImageFileError& e) {
      EXPECT_EQ(e.problem(), c.problem);
    }
  }
  // Exactly 2 MiB is still sent.
  const std::string limit = kPng + std::string(kCourtArtworkMaxBytes - kPng.size(), 'x');
  EXPECT_EQ(courtArtworkFile(dataUri("image/png", limit)).bytes.size(), kCourtArtworkMaxBytes);
}

TEST(CourtArtworkUploadKey, IsTheTeamAndTheDigestOfTheDataText) {
  EXPECT_EQ(courtArtworkUploadKey("t1", "abc"),
            "t1:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_NE(courtArtworkUploadKey("t1", "abc"), courtArtworkUploadKey("t2", "abc"));
}

class ArenaAppearanceApiTest : public testing::EndpointTest {};

TEST_F(ArenaAppearanceApiTest, UploadsTheFileAsMultipartAndRetriesWhileBusy) {
  auto url = ArenaAppearanceApi().uploadCourtArtwork("t1", dataUri("image/png", kPng));
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 1u);
  EXPECT_EQ(path(0), "/sportcity/UploadCourtArtwork");
  // Every form field as name=value, files as name=fileName(contentType):bytes.
  const auto form = [&](std::size_t i) {
    std::vector<std::string> out;
    const auto& multipart = http_->requests.at(i)->request.multipart;
    if (!multipart) return out;
    for (const auto& f : multipart->fields()) {
      out.push_back(f.name + "=" +
                    (f.fileName ? *f.fileName + "(" + f.contentType + "):" + f.value : f.value));
    }
    return out;
  };
  const std::vector<std::string> expected = {"TeamId=t1", "File=court.png(image/png):" + kPng};
  EXPECT_EQ(form(0), expected);

  http_->answer(200, R"({"error":{"code":"Retry","retryInMilliseconds":50}})");
  fakeLoop().flushMicrotasks();
  fakeLoop().elapse(50ms);
  ASSERT_EQ(http_->requests.size(), 2u);
  EXPECT_EQ(form(1), expected);
  answer(Json::parse(R"({"url":"https://cdn.example/court/1.png"})"));
  ASSERT_TRUE(url.isCompleted() && !url.hasError());
  EXPECT_EQ(url.peek(), "https://cdn.example/court/1.png");

  auto noUrl = ArenaAppearanceApi().uploadCourtArtwork("t1", dataUri("image/gif", kGif));
  fakeLoop().flushMicrotasks();
  answer(Json::object());
  ASSERT_TRUE(noUrl.isCompleted() && !noUrl.hasError());
  EXPECT_EQ(noUrl.peek(), "");
}

TEST_F(ArenaAppearanceApiTest, RefusedPictureFailsBeforeAnythingIsSent) {
  auto refused = ArenaAppearanceApi().uploadCourtArtwork("t1", "/etc/passwd");
  refused.ignore();
  fakeLoop().flushMicrotasks();
  ASSERT_TRUE(refused.isCompleted() && refused.hasError());
  EXPECT_TRUE(http_->requests.empty());
  try {
    std::rethrow_exception(refused.errorOrNull());
  } catch (const ImageFileError& e) {
    EXPECT_EQ(e.problem(), ImageFileProblem::notAnImage);
  }
}

}  // namespace
}  // namespace hf
