#include "app/utils/image_files.h"

#include <glib.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "toolkit/foundation/regexp.h"

namespace hf {
namespace {

bool startsWith(const ImageBytes& bytes, std::initializer_list<std::uint8_t> signature) {
  if (bytes.size() < signature.size()) return false;
  return std::equal(signature.begin(), signature.end(), bytes.begin());
}

const char* problemText(ImageFileProblem problem) {
  switch (problem) {
    case ImageFileProblem::notAnImage: return "ImageFileProblem.notAnImage";
    case ImageFileProblem::tooBig: return "ImageFileProblem.tooBig";
    case ImageFileProblem::unsupported: return "ImageFileProblem.unsupported";
  }
  return "ImageFileProblem.unsupported";
}

}  // namespace

std::optional<std::string> detectImageMimeType(const ImageBytes& bytes) {
  if (startsWith(bytes, {0xFF, 0xD8, 0xFF})) return "image/jpeg";
  if (startsWith(bytes, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})) return "image/png";
  if (startsWith(bytes, {0x47, 0x49, 0x46, 0x38})) return "image/gif";
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes.data() + 8, "WEBP", 4) == 0) {
    return "image/webp";
  }
  return std::nullopt;
}

std::string imageDataUri(const ImageBytes& bytes, std::string_view mimeType) {
  gchar* encoded = g_base64_encode(bytes.data(), bytes.size());
  std::string uri = "data:" + std::string(mimeType) + ";base64," + encoded;
  g_free(encoded);
  return uri;
}

std::string imageFileName(std::string_view pickedName, std::string_view mimeType) {
  static const ui::RegExp extension(R"(\.[^./\\]*$)");
  std::string base = extension.replaceFirst(pickedName, "");
  if (base.empty()) base = "image";
  if (mimeType == "image/jpeg") return base + ".jpg";
  if (mimeType == "image/png") return base + ".png";
  if (mimeType == "image/gif") return base + ".gif";
  if (mimeType == "image/webp") return base + ".webp";
  return base;
}

const ui::RegExp& base64DataUriHeadPattern() {
  static const ui::RegExp pattern("^data:[^,]*;base64,", "i");
  return pattern;
}

std::string ImageFileError::message() const { return problemText(problem_); }

ImageBytes readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file");
  ImageBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Cannot read file");
  return bytes;
}

}  // namespace hf
