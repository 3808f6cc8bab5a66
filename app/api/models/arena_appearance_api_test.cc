// The arena appearance save: the court picture upload with its busy retry, the preparation
// of the artwork layers, the layer limit, the post with its reads dropped and the copy kept
// on this device, and the "InvalidImage" refusal that makes the next save upload again.
#include "app/api/models/arena_appearance_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/api/errors.h"
#include "app/api/models/arena_appearance_test_support.h"
#include "app/api/models/community_test_support.h"
#include "app/api/models/court_artwork.h"
#include "app/utils/scene_revisions.h"
#include "app/utils/image_files.h"

namespace hf {
namespace {

using hf::testing::dataUri;
using hf::testing::fakeLoop;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "rest-of-png";
const std::string kGif = "GIF89a-frames";
const std::string kWebp = std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16) + "data";
const std::vector<std::string> kWatched = {"/sportcity/GetArena", "/team/GetManagedTeam",
                                           "/sportcity/GetBuildings"};

// An appearance whose court design holds a wood colour, these layers and a logo index.
ArenaAppearance withLayers(const Json& layers) {
  return {.courtDesign = std::make_shared<const ui::Json>(
              Json{{"wood", "#111111"}, {"artworkLayers", layers}, {"logoLayerIndex", 1}})};
}

Json layerOf(const std::string& id, const char* key, const std::string& picture) {
  return {{"id", id}, {key, picture}};
}

class ArenaAppearanceApiTest : public testing::CommunityEndpointTest {
 protected:
  void SetUp() override {
    CommunityEndpointTest::SetUp();
    for (const char* team : {"t1", "t2"}) uploadedCourtPictures().forgetTeam(team);
  }

  // Every form field of the i-th request as name=value, files as name=fileName(type):bytes.
  std::vector<std::string> form(std::size_t i) const {
    std::vector<std::string> out;
    const auto& multipart = http_->requests.at(i)->request.multipart;
    if (!multipart) return out;
    for (const auto& f : multipart->fields()) {
      out.push_back(f.name + "=" +
                    (f.fileName ? *f.fileName + "(" + f.contentType + "):" + f.value : f.value));
    }
    return out;
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < http_->requests.size(); ++i) out.push_back(path(i));
    return out;
  }
  static const Json& layersOf(const ArenaAppearance& appearance) {
    return (*appearance.courtDesign)["artworkLayers"];
  }

  testing::TemporaryPreferences preferences_;
};

TEST_F(ArenaAppearanceApiTest, UploadsTheFileAsMultipartAndRetriesWhileBusy) {
  auto url = ArenaAppearanceApi().uploadCourtArtwork("t1", dataUri("image/png", kPng));
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 1u);
  EXPECT_EQ(path(0), "/sportcity/UploadCourtArtwork");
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

TEST_F(ArenaAppearanceApiTest, ABigPngIsUploadedScaledDownAsPng) {
  const std::string big = testing::noisePng(1024, 1024);
  ASSERT_GT(big.size(), kCourtArtworkMaxBytes);
  auto url = ArenaAppearanceApi().uploadCourtArtwork("t1", dataUri("image/png", big));
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 1u);
  const auto& file = http_->requests[0]->request.multipart->fields().at(1);
  EXPECT_EQ(file.fileName, std::optional<std::string>("court.png"));
  EXPECT_EQ(file.contentType, "image/png");
  EXPECT_LE(file.value.size(), kCourtArtworkMaxBytes);
  EXPECT_EQ(detectImageMimeType(ImageBytes(file.value.begin(), file.value.begin() + 8)),
            "image/png");
  answer(Json{{"url", "https://cdn/big.png"}});
  EXPECT_EQ(url.peek(), "https://cdn/big.png");
}

TEST_F(ArenaAppearanceApiTest, RefusedPictureFailsBeforeAnythingIsSent) {
  // The ImageFileError a failed future holds; none for another outcome.
  const auto problemIn = [](const std::exception_ptr& error) -> std::optional<ImageFileProblem> {
    try {
      if (error) std::rethrow_exception(error);
    } catch (const ImageFileError& e) {
      return e.problem();
    } catch (...) {
    }
    return std::nullopt;
  };
  struct Case {
    const char* name;
    std::string uri;
    ImageFileProblem problem;
  };
  const Case cases[] = {
      {"webp", dataUri("image/webp", kWebp), ImageFileProblem::unsupported},
      {"a 3 MiB gif", dataUri("image/gif", kGif + std::string(3 * 1024 * 1024, 'x')),
       ImageFileProblem::tooBig},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto refused = ArenaAppearanceApi().uploadCourtArtwork("t1", c.uri);
    auto saved = ArenaAppearanceApi().updateArenaAppearance(
        "t1", withLayers(Json::array({layerOf("l1", "dataUri", c.uri)})));
    refused.ignore();
    saved.ignore();
    fakeLoop().flushMicrotasks();
    EXPECT_TRUE(http_->requests.empty());
    EXPECT_EQ(problemIn(refused.errorOrNull()), c.problem);
    EXPECT_EQ(problemIn(saved.errorOrNull()), c.problem);
  }
  auto notAnImage = ArenaAppearanceApi().uploadCourtArtwork("t1", "/etc/passwd");
  notAnImage.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(problemIn(notAnImage.errorOrNull()), ImageFileProblem::notAnImage);
  EXPECT_TRUE(http_->requests.empty());
}

TEST_F(ArenaAppearanceApiTest, PreparingUploadsEachInlinePictureOnceAndKeepsTheRest) {
  const std::string picture = dataUri("image/png", kPng);
  const Json layers = Json::array({layerOf("a", "dataUri", picture),
                                   layerOf("b", "image", "https://cdn/old.png"),
                                   layerOf("c", "image", picture),
                                   {{"id", "d"}, {"image", 5}, {"dataUri", picture}},
                                   {{"id", "e"}},
                                   "not a layer"});
  auto prepared = prepareCourtArtwork("t1", withLayers(layers));
  fakeLoop().flushMicrotasks();
  ASSERT_EQ(http_->requests.size(), 1u);
  EXPECT_EQ(form(0).at(0), "TeamId=t1");
  answer(Json{{"url", "https://cdn/new.png"}});
  ASSERT_TRUE(prepared.isCompleted() && !prepared.hasError());
  EXPECT_EQ(http_->requests.size(), 1u);

  const ArenaAppearance& result = prepared.peek();
  EXPECT_EQ(*result.courtDesign, (Json{{"wood", "#111111"},
                                       {"artworkLayers", Json::array({
                                           {{"id", "a"}, {"dataUri", "https://cdn/new.png"},
                                            {"image", "https://cdn/new.png"}},
                                           {{"id", "b"}, {"image", "https://cdn/old.png"},
                                            {"dataUri", "https://cdn/old.png"}},
                                           {{"id", "c"}, {"image", "https://cdn/new.png"},
                                            {"dataUri", "https://cdn/new.png"}},
                                           {{"id", "d"}, {"image", "https://cdn/new.png"},
                                            {"dataUri", "https://cdn/new.png"}},
                                           {{"id", "e"}},
                                           "not a layer"})},
                                       {"logoLayerIndex", 1}}));

  // A design without a layer list comes back as it is, without a request.
  const ArenaAppearance plain{.courtDesign = std::make_shared<const ui::Json>(
                                  Json{{"artworkLayers", "none"}})};
  auto unchanged = prepareCourtArtwork("t1", plain);
  fakeLoop().flushMicrotasks();
  EXPECT_EQ(unchanged.peek().courtDesign, plain.courtDesign);
  EXPECT_EQ(http_->requests.size(), 1u);
}

TEST_F(ArenaAppearanceApiTest, SixteenLayersAreSentSeventeenAreRefusedBeforeAnyUpload) {
  Json layers = Json::array();
  for (int i = 0; i < 17; ++i) {
    layers.push_back(layerOf("l" + std::to_string(i), "dataUri", dataUri("image/png", kPng)));
  }
  auto refused = ArenaAppearanceApi().updateArenaAppearance("t1", withLayers(layers));
  refused.ignore();
  fakeLoop().flushMicrotasks();
  EXPECT_TRUE(http_->requests.empty());
  const auto* error = errorAs<CourtArtworkLayerLimitError>(refused.errorOrNull());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->max, 16u);
  EXPECT_EQ(error->message(), "A court can hold at most 16 artwork layers.");

  layers.erase(layers.size() - 1);
  auto saved = ArenaAppearanceApi().updateArenaAppearance("t1", withLayers(layers));
  fakeLoop().flushMicrotasks();
  answer(Json{{"url", "https://cdn/one.png"}});  // the 16 layers share one picture
  EXPECT_EQ(paths(), std::vector<std::string>({"/sportcity/UploadCourtArtwork",
                                               "/sportcity/UpdateArenaAppearance"}));
  EXPECT_EQ(body(1)["appearance"]["courtArtworkLayers"].size(), 16u);
  answer(nullptr);
  EXPECT_TRUE(saved.isCompleted() && !saved.hasError());
}

TEST_F(ArenaAppearanceApiTest, SavingPostsThePreparedAppearanceThenDropsReadsAndRemembersIt) {
  const std::string picture = dataUri("image/png", kPng);
  const ArenaAppearance appearance = withLayers(Json::array({layerOf("l1", "dataUri", picture)}));
  holdReads(kWatched);
  http_->requests.clear();
  std::vector<std::vector<std::string>> droppedWhenTold;
  const auto unsubscribe =
      arenaAppearanceRevisions().subscribe([&] { droppedWhenTold.push_back(droppedOf(kWatched)); });

  auto saved = ArenaAppearanceApi().updateArenaAppearance("t1", appearance);
  fakeLoop().flushMicrotasks();
  answer(Json{{"url", "https://cdn/l1.png"}});
  ASSERT_EQ(paths(), std::vector<std::string>({"/sportcity/UploadCourtArtwork",
                                               "/sportcity/UpdateArenaAppearance"}));
  EXPECT_EQ(body(1)["teamId"], "t1");
  EXPECT_EQ(body(1)["appearance"]["courtArtworkLayers"][0]["image"], "https://cdn/l1.png");
  EXPECT_EQ(body(1)["appearance"]["courtWoodColor"], "#111111");
  EXPECT_EQ(body(1)["appearance"]["courtLogoLayerIndex"], 1);
  EXPECT_TRUE(droppedOf(kWatched).empty());
  EXPECT_TRUE(droppedWhenTold.empty());
  answer(nullptr);

  ASSERT_TRUE(saved.isCompleted() && !saved.hasError());
  EXPECT_EQ(layersOf(saved.peek())[0]["image"], "https://cdn/l1.png");
  EXPECT_EQ(layersOf(saved.peek())[0]["dataUri"], "https://cdn/l1.png");
  const std::vector<std::string> dropped = {"/sportcity/GetArena", "/team/GetManagedTeam"};
  EXPECT_EQ(droppedOf(kWatched), dropped);
  // The scenes are told once, after the stale reads are gone.
  EXPECT_EQ(droppedWhenTold, std::vector<std::vector<std::string>>({dropped}));
  const Json stored = Json::parse(*testing::TemporaryPreferences::text("hf.arenaAppearance"));
  EXPECT_EQ(stored, Json({{"t1", saved.peek().toJson()}}));

  // The same picture saved again for the team is not uploaded again; for another team it is.
  auto again = ArenaAppearanceApi().updateArenaAppearance("t1", appearance);
  fakeLoop().flushMicrotasks();
  answer(nullptr);
  EXPECT_TRUE(again.isCompleted() && !again.hasError());
  auto other = ArenaAppearanceApi().updateArenaAppearance("t2", appearance);
  fakeLoop().flushMicrotasks();
  answer(Json{{"url", "https://cdn/t2.png"}});
  answer(nullptr);
  EXPECT_TRUE(other.isCompleted() && !other.hasError());
  EXPECT_EQ(paths(), std::vector<std::string>({"/sportcity/UploadCourtArtwork",
                                               "/sportcity/UpdateArenaAppearance",
                                               "/sportcity/UpdateArenaAppearance",
                                               "/sportcity/UploadCourtArtwork",
                                               "/sportcity/UpdateArenaAppearance"}));
  // Saving what is already stored tells the scenes nothing new.
  EXPECT_EQ(droppedWhenTold.size(), 2u);
  unsubscribe();
}

TEST_F(ArenaAppearanceApiTest, AnInvalidImageRefusalMakesTheNextSaveUploadAgain) {
  const std::string picture = dataUri("image/png", kPng);
  const ArenaAppearance appearance = withLayers(Json::array({layerOf("l1", "dataUri", picture)}));
  uploadedCourtPictures().remember("t2", picture, "https://cdn/t2.png");
  holdReads(kWatched);
  http_->requests.clear();

  auto refused = ArenaAppearanceApi().updateArenaAppearance("t1", appearance);
  refused.ignore();
  fakeLoop().flushMicrotasks();
  answer(Json{{"url", "https://cdn/first.png"}});
  answerError({{"code", "InvalidImage"}, {"description", "Broken picture"}});
  const auto* error = errorAs<ApiError>(refused.errorOrNull());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code, "InvalidImage");
  EXPECT_TRUE(droppedOf(kWatched).empty());
  EXPECT_EQ(testing::TemporaryPreferences::text("hf.arenaAppearance"), std::nullopt);
  // Only the refused team's uploads are forgotten.
  EXPECT_EQ(uploadedCourtPictures().lookup(courtArtworkUploadKey("t2", picture)),
            "https://cdn/t2.png");

  auto retried = ArenaAppearanceApi().updateArenaAppearance("t1", appearance);
  fakeLoop().flushMicrotasks();
  answer(Json{{"url", "https://cdn/second.png"}});
  answer(nullptr);
  EXPECT_TRUE(retried.isCompleted() && !retried.hasError());
  EXPECT_EQ(paths(), std::vector<std::string>({"/sportcity/UploadCourtArtwork",
                                               "/sportcity/UpdateArenaAppearance",
                                               "/sportcity/UploadCourtArtwork",
                                               "/sportcity/UpdateArenaAppearance"}));
  EXPECT_EQ(body(3)["appearance"]["courtArtworkLayers"][0]["image"], "https://cdn/second.png");

  // Another refusal keeps the uploads: the same picture is not sent a third time.
  auto busy = ArenaAppearanceApi().updateArenaAppearance("t1", appearance);
  busy.ignore();
  fakeLoop().flushMicrotasks();
  answerError({{"code", "NotYourTeam"}});
  EXPECT_TRUE(busy.hasError());
  EXPECT_EQ(uploadedCourtPictures().lookup(courtArtworkUploadKey("t1", picture)),
            "https://cdn/second.png");
}

TEST_F(ArenaAppearanceApiTest, AFailedUploadFailsTheSaveBeforeThePost) {
  auto saved = ArenaAppearanceApi().updateArenaAppearance(
      "t1", withLayers(Json::array({layerOf("l1", "dataUri", dataUri("image/png", kPng))})));
  saved.ignore();
  fakeLoop().flushMicrotasks();
  answerError({{"code", "UploadRejected"}});
  const auto* error = errorAs<ApiError>(saved.errorOrNull());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code, "UploadRejected");
  EXPECT_EQ(paths(), std::vector<std::string>({"/sportcity/UploadCourtArtwork"}));
}

}  // namespace
}  // namespace hf
